#include "rt_articulos.h"

#include "clstotales.h"
#include "stock_unidades.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QObject>
#include <QVariant>

#include <cmath>
#include <memory>

using platform::Currency;
namespace answer = platform::answer;

namespace RT_ARTICULOS {

QString gMonedaActualizada;

namespace {

std::unique_ptr<clsTotales> totales;

constexpr int kUsoInvalidoDeNull = 94;

// A value that takes part in the cost. A Null stops the article: a cost worked out from a
// missing quantity or price would be wrong, not merely smaller.
double numero(const QVariant& v, const char* campo) {
    if (v.isNull())
        throw platform::Error(kUsoInvalidoDeNull,
                              QStringLiteral("Uso no válido de Null (") + QLatin1String(campo) +
                                  QLatin1Char(')'),
                              QStringLiteral("ActualizaCostosArticulos"));
    return v.toDouble();
}

// A set whose opening failed has been reported already; reading it must not pass for empty.
void exigirAbierto(const Recordset& rs) {
    if (rs.State() == 0)
        throw platform::Error(
            3704, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
            QStringLiteral("ActualizaCostosArticulos"));
}

void barra(QObject* pb, const char* propiedad, qint64 valor) {
    if (pb) pb->setProperty(propiedad, int(valor));
}

// The sum of the input lines of one article.
Currency totalInsumos(const QString& IdArticulo, const QString& MonedaArticulo) {
    const Utiles util;
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT V_MA_INSUMOS.*,V_MA_ARTICULOS.Moneda AS Moneda,V_MA_ARTICULOS.COSTO AS Costo "
                       "FROM V_MA_ARTICULOS INNER JOIN V_MA_INSUMOS ON "
                       "V_MA_ARTICULOS.IDARTICULO = V_MA_INSUMOS.IdArticuloInsumo "
                       "WHERE V_MA_INSUMOS.IDARTICULO = ") +
            DB_Dll::SQLValue(util.AlineaDerecha(IdArticulo, 25), QStringLiteral("'")),
        rs);
    exigirAbierto(rs);
    const QString cambiada = platform::trimBlanks(gMonedaActualizada);
    Currency total;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString insumo = util.ValorCampo(rs.value(QStringLiteral("IdArticuloInsumo"))).toString();
        const QString unidadInsumo = util.ValorCampo(rs.value(QStringLiteral("IdUnidadInsumo"))).toString();
        QString operacion, unidadBase;
        double coeficiente = 0;
        bool sinUnidad = false;
        const bool equivale = Stock::IdArticuloTieneEquivalencias(insumo, unidadInsumo, operacion, unidadBase,
                                                                  coeficiente, sinUnidad);

        Currency unitario;
        if (platform::trimBlanks(util.ValorCampo(rs.value(QStringLiteral("Moneda"))).toString()) ==
            cambiada) {
            qint16 clase = 0;
            QString codigo = insumo;
            bool tieneIva = false;
            Currency conIva, precioLista;
            QString fecha = platform::formatDate(platform::clock::now().date());
            QString codArtPro;
            unitario = gTotales().ImporteLista(QString(), clase, codigo, &tieneIva, &conIva,
                                               QStringLiteral("V"), 0, &fecha, 0, MonedaArticulo, &codArtPro,
                                               &precioLista, false, nullptr, false, 0, nullptr);
        } else {
            unitario = Currency::fromDouble(numero(rs.value(QStringLiteral("Costo")), "Costo"));
        }
        if (equivale) unitario = Stock::ImporteEquivalente(unitario, operacion, coeficiente);
        total += Currency::fromDouble(numero(rs.value(QStringLiteral("Cantidad")), "Cantidad") *
                                      unitario.toDouble());
    }
    return total;
}

// The hours of the article's tasks at their cost per hour.
Currency totalTareas(const QString& IdArticulo) {
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT V_MA_INSUMOSTAREAS.*, V_TA_Tareas.ValorCosto AS ValorCosto "
                       "FROM V_MA_INSUMOSTAREAS INNER JOIN "
                       "V_TA_Tareas ON V_MA_INSUMOSTAREAS.IdTarea = V_TA_Tareas.IdTarea "
                       "WHERE V_MA_INSUMOSTAREAS.IDARTICULO = ") +
            DB_Dll::SQLValue(Utiles().AlineaDerecha(IdArticulo, 25), QStringLiteral("'")),
        rs);
    exigirAbierto(rs);
    Currency total;
    for (; !rs.Eof(); rs.MoveNext()) {
        Currency minutos = Currency::fromDouble(numero(rs.value(QStringLiteral("Minutos")), "Minutos"));
        const double s = std::nearbyint(numero(rs.value(QStringLiteral("Segundos")), "Segundos"));
        if (s < -32768 || s > 32767)
            throw platform::Error(platform::err::Overflow, QStringLiteral("Desbordamiento (Segundos)"),
                                  QStringLiteral("ActualizaCostosArticulos"));
        qint16 segundos = qint16(s);
        const Currency horas = SumaHoras(minutos, segundos);
        const double valor = numero(rs.value(QStringLiteral("ValorCosto")), "ValorCosto");
        total = Currency::fromDouble(total.toDouble() + valor * horas.toDouble());
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return total;
}

// Works out and writes the cost of the current article. Errors reach the caller with the
// row's edit undone.
void recalcular(Recordset& articulos) {
    const Utiles util;
    const QString id = util.ValorCampo(articulos.value(QStringLiteral("IdArticulo"))).toString();
    if (!ModGlobal::gDB.ExisteEnTabla(QStringLiteral("V_MA_INSUMOS"), id, QStringLiteral("IDARTICULO"),
                                      nullptr, 8, QString(), true))
        return;
    const QString moneda = util.ValorCampo(articulos.value(QStringLiteral("Moneda"))).toString();
    const Currency insumos = totalInsumos(id, moneda);
    const Currency tareas = totalTareas(id);
    try {
        articulos.Fields(QStringLiteral("Costo")).setValue(QVariant::fromValue(insumos + tareas));
        articulos.Update();
    } catch (...) {
        if (articulos.EditMode() != 0) articulos.CancelUpdate();
        throw;
    }
}

} // namespace

clsTotales& gTotales() {
    if (!totales) totales = std::make_unique<clsTotales>();
    return *totales;
}

void LiberarTotales() {
    totales.reset();
}

bool ActualizaCostosArticulos(QObject* Formulario) {
    QObject* pb = Formulario ? Formulario->findChild<QObject*>(QStringLiteral("PBActualizando")) : nullptr;
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ActualizaCosto = 1 and Moneda = '   1'"), rs,
        nullptr, platform::db::cursor::Dynamic, platform::db::lock::Optimistic);
    barra(pb, "minimum", 0);
    barra(pb, "maximum", 100);
    // The opening was reported already; nothing was recalculated.
    if (rs.State() == 0) return false;
    const qint64 n = rs.RecordCount();
    if (n == 0) return true;

    bool completo = true;
    qint64 k = 0;
    while (!rs.Eof()) {
        ++k;
        barra(pb, "value", k * 100 / n);
        for (;;) {
            try {
                recalcular(rs);
                break;
            } catch (const platform::Error& e) {
                const short a =
                    ModGlobal::gDB.TratamientoErrores(e, 18, QStringLiteral("ActualizaCostosArticulos"));
                if (a == answer::Retry) continue;
                if (a == answer::Ignore) {
                    completo = false;
                    break;
                }
                return false;
            }
        }
        rs.MoveNext();
    }
    return completo;
}

Currency SumaHoras(Currency& Minutos, qint16& Segundos) {
    Minutos += Currency::fromDouble(double(Segundos) / 60.0);
    return Currency::fromDouble(Minutos.toDouble() / 60.0);
}

} // namespace RT_ARTICULOS
