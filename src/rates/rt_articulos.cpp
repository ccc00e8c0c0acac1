#include "rt_articulos.h"

#include "articulos/equivalencias.h"
#include "articulos/precios.h"
#include "articulos/redondeo.h"
#include "pasostasas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/db/transaccion.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using platform::Currency;
using platform::PasoAbandonado;
namespace mb = platform::mb;

namespace RT_ARTICULOS {

QString gMonedaActualizada;

namespace {

std::unique_ptr<PreciosArticulos> totales;

constexpr int kUsoInvalidoDeNull = 94;
const QString kRutina = QStringLiteral("ActualizaCostosArticulos");

// A value that takes part in the cost. A Null stops the run: a cost worked out from a missing
// quantity or price would be wrong, not merely smaller.
double numero(const QVariant& v, const char* campo) {
    if (v.isNull())
        throw platform::Error(
            kUsoInvalidoDeNull,
            QStringLiteral("Uso no válido de Null (") + QLatin1String(campo) + QLatin1Char(')'), kRutina);
    return v.toDouble();
}

void barra(QObject* pb, const char* propiedad, qint64 valor) {
    if (pb) pb->setProperty(propiedad, int(valor));
}

// Article codes compare as the database compares them: trimmed, without regard to case.
QString clave(const QVariant& codigo) {
    return platform::trimBlanks(Utiles().ValorCampo(codigo).toString()).toCaseFolded();
}

struct Insumo {
    QString articulo; // IdArticuloInsumo as read
    QString unidad;   // IdUnidadInsumo
    QVariant cantidad;
    QString moneda; // the input article's currency, trimmed
    QVariant costo; // the input article's stored cost
};

struct Tarea {
    QVariant minutos;
    QVariant segundos;
    QVariant valorCosto;
};

struct Equivalencia {
    bool hay = false;
    QString operacion;
    double coeficiente = 0;
};

// What does not change while the run works: read once, with the run's transaction open, so
// every article is worked out from the same rows.
class Datos {
public:
    explicit Datos(const platform::Pasos& paso) : paso_(paso) {}

    void leer() {
        paso_([&] {
            conInsumos_.clear();
            platform::db::Recordset rs;
            Cotizaciones::abrir(QStringLiteral("SELECT DISTINCT IDARTICULO FROM V_MA_INSUMOS"), rs);
            for (; !rs.Eof(); rs.MoveNext())
                conInsumos_.insert(clave(rs.value(0)));
        });
        paso_([&] {
            insumos_.clear();
            platform::db::Recordset rs;
            Cotizaciones::abrir(
                QStringLiteral(
                    "SELECT V_MA_INSUMOS.*,V_MA_ARTICULOS.Moneda AS Moneda,V_MA_ARTICULOS.COSTO AS Costo "
                    "FROM V_MA_ARTICULOS INNER JOIN V_MA_INSUMOS ON "
                    "V_MA_ARTICULOS.IDARTICULO = V_MA_INSUMOS.IdArticuloInsumo "
                    "ORDER BY V_MA_INSUMOS.IDARTICULO, V_MA_INSUMOS.IdArticuloInsumo"),
                rs);
            const Utiles util;
            const int id = rs.indexOf(QStringLiteral("IDARTICULO"));
            const int insumo = rs.indexOf(QStringLiteral("IdArticuloInsumo"));
            const int unidad = rs.indexOf(QStringLiteral("IdUnidadInsumo"));
            const int cantidad = rs.indexOf(QStringLiteral("Cantidad"));
            const int moneda = rs.indexOf(QStringLiteral("Moneda"));
            const int costo = rs.indexOf(QStringLiteral("Costo"));
            for (; !rs.Eof(); rs.MoveNext())
                insumos_[clave(rs.value(id))].append(Insumo{
                    util.ValorCampo(rs.value(insumo)).toString(),
                    util.ValorCampo(rs.value(unidad)).toString(), rs.value(cantidad),
                    platform::trimBlanks(util.ValorCampo(rs.value(moneda)).toString()), rs.value(costo)});
        });
        paso_([&] {
            tareas_.clear();
            platform::db::Recordset rs;
            Cotizaciones::abrir(
                QStringLiteral("SELECT V_MA_INSUMOSTAREAS.*, V_TA_Tareas.ValorCosto AS ValorCosto "
                               "FROM V_MA_INSUMOSTAREAS INNER JOIN "
                               "V_TA_Tareas ON V_MA_INSUMOSTAREAS.IdTarea = V_TA_Tareas.IdTarea "
                               "ORDER BY V_MA_INSUMOSTAREAS.IDARTICULO, V_MA_INSUMOSTAREAS.IdTarea"),
                rs);
            const int id = rs.indexOf(QStringLiteral("IDARTICULO"));
            const int minutos = rs.indexOf(QStringLiteral("Minutos"));
            const int segundos = rs.indexOf(QStringLiteral("Segundos"));
            const int valor = rs.indexOf(QStringLiteral("ValorCosto"));
            for (; !rs.Eof(); rs.MoveNext())
                tareas_[clave(rs.value(id))].append(
                    Tarea{rs.value(minutos), rs.value(segundos), rs.value(valor)});
        });
    }

    bool tieneInsumos(const QString& id) const { return conInsumos_.contains(clave(id)); }
    QList<Insumo> insumos(const QString& id) const { return insumos_.value(clave(id)); }
    QList<Tarea> tareas(const QString& id) const { return tareas_.value(clave(id)); }

    // The equivalence between an input's unit and its article's base unit, looked up once per
    // pair. A lookup that failed stops the run: "no equivalence" would then be a guess.
    const Equivalencia& equivalencia(const Insumo& i) {
        const QString k = clave(i.articulo) + QLatin1Char('\x1f') + clave(i.unidad);
        if (const auto it = equivalencias_.constFind(k); it != equivalencias_.constEnd()) return *it;
        Equivalencia e;
        QString unidadBase;
        bool sinUnidad = false;
        bool fallo = false;
        e.hay = Stock::IdArticuloTieneEquivalencias(i.articulo, i.unidad, e.operacion, unidadBase,
                                                    e.coeficiente, sinUnidad, &fallo);
        if (fallo)
            throw PasoAbandonado{platform::Error(
                platform::err::InvalidCall, QStringLiteral("No se pudo leer la equivalencia de unidades."))};
        return *equivalencias_.insert(k, e);
    }

    // The cost per base unit of an input held in a foreign currency, in the article's
    // currency, priced once per input article. A lookup that met an error stops the run.
    Currency precio(const Insumo& i, const QString& monedaArticulo) {
        const QString k = clave(i.articulo);
        if (const auto it = precios_.constFind(k); it != precios_.constEnd()) return *it;
        // The input's own row goes to the pricing, which needs no search for it.
        platform::db::Recordset fila;
        Cotizaciones::abrir(
            QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = ") +
                DB_Dll::SQLValue(i.articulo, QStringLiteral("'")),
            fila);
        // Settings that could not be read make every price a guess: the run leaves, and the
        // next one reads them again.
        if (gTotales().FalloConfiguracion()) {
            LiberarTotales();
            throw PasoAbandonado{platform::Error(
                platform::err::InvalidCall, QStringLiteral("No se pudieron leer los ajustes de precios."))};
        }
        qint16 clase = 0;
        QString codigo = i.articulo;
        bool tieneIva = false;
        Currency conIva, precioLista;
        QString fecha = platform::formatDate(platform::clock::now().date());
        QString codArtPro;
        const Currency unitario = gTotales().ImporteLista(
            QString(), clase, codigo, &tieneIva, &conIva, QStringLiteral("V"), 0, &fecha, 0, monedaArticulo,
            &codArtPro, &precioLista, false, nullptr, false, 0, fila.Bof() ? nullptr : &fila);
        if (gTotales().FalloImporteLista())
            throw PasoAbandonado{platform::Error(platform::err::InvalidCall,
                                                 QStringLiteral("No se pudo obtener el precio del insumo."))};
        return *precios_.insert(k, unitario);
    }

private:
    const platform::Pasos& paso_;
    QSet<QString> conInsumos_;
    QHash<QString, QList<Insumo>> insumos_;
    QHash<QString, QList<Tarea>> tareas_;
    QHash<QString, Equivalencia> equivalencias_;
    QHash<QString, Currency> precios_;
};

// An input held in the local currency enters at its stored cost; one held in any other
// currency is priced at that currency's rate of the day, so an article's cost does not depend on
// which rate changed last.
bool monedaLocal(const QString& moneda) {
    return DB_Dll::leadingNumber(moneda) <= 1;
}

// The sum of the input lines of one article.
Currency totalInsumos(Datos& datos, const QString& IdArticulo, const QString& MonedaArticulo) {
    Currency total;
    for (const Insumo& i : datos.insumos(IdArticulo)) {
        const Equivalencia& e = datos.equivalencia(i);
        Currency unitario = monedaLocal(i.moneda) ? Currency::fromDouble(numero(i.costo, "Costo"))
                                                  : datos.precio(i, MonedaArticulo);
        if (e.hay) unitario = Stock::ImporteEquivalente(unitario, e.operacion, e.coeficiente);
        total += redondeo::importe(numero(i.cantidad, "Cantidad") * unitario.toDouble());
    }
    return total;
}

// The hours of the article's tasks at their cost per hour.
Currency totalTareas(const Datos& datos, const QString& IdArticulo) {
    Currency total;
    for (const Tarea& t : datos.tareas(IdArticulo)) {
        Currency minutos = Currency::fromDouble(numero(t.minutos, "Minutos"));
        const double s = std::nearbyint(numero(t.segundos, "Segundos"));
        if (s < -32768 || s > 32767)
            throw platform::Error(platform::err::Overflow, QStringLiteral("Desbordamiento (Segundos)"),
                                  kRutina);
        qint16 segundos = qint16(s);
        const Currency horas = SumaHoras(minutos, segundos);
        const double valor = numero(t.valorCosto, "ValorCosto");
        total = redondeo::importe(total.toDouble() + valor * horas.toDouble());
    }
    return total;
}

} // namespace

PreciosArticulos& gTotales() {
    if (!totales) totales = std::make_unique<PreciosArticulos>();
    return *totales;
}

void LiberarTotales() {
    totales.reset();
}

namespace {

// The articles whose cost follows their inputs and tasks: those held in the local currency.
const QString kArticulos =
    QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ActualizaCosto = 1 and Moneda = '   1'");

// A step that fails is told once; Retry runs it again, Cancel leaves. Queries that did not
// open have been told by the database class, and lookups by their own routines: those leave
// at once.
platform::Pasos pasos() {
    return Cotizaciones::pasosTratamientoTasas(kRutina, mb::RetryCancel | mb::Critical);
}

// Works out the cost of every article of `rs` (opened on kArticulos) that has inputs, and
// hands to `cambio` those whose cost differs from the stored one, with `rs` on their row. The
// confirmation and the recalculation both go through here, so the articles listed are the
// articles written.
void recorrer(const platform::Pasos& paso, platform::db::Recordset& rs, QObject* pb,
              const std::function<void(const Currency& nuevo)>& cambio) {
    barra(pb, "minimum", 0);
    barra(pb, "maximum", 100);
    const qint64 n = rs.RecordCount();
    if (n <= 0) return;
    Datos datos(paso);
    datos.leer();
    const Utiles util;
    qint64 k = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++k;
        barra(pb, "value", k * 100 / n);
        const QString id = util.ValorCampo(rs.value(QStringLiteral("IdArticulo"))).toString();
        if (!datos.tieneInsumos(id)) continue;
        const QString moneda = util.ValorCampo(rs.value(QStringLiteral("Moneda"))).toString();
        paso([&] {
            const Currency nuevo = totalInsumos(datos, id, moneda) + totalTareas(datos, id);
            const QVariant guardado = rs.value(QStringLiteral("Costo"));
            if (guardado.isNull() || Currency::fromDouble(guardado.toDouble()) != nuevo) cambio(nuevo);
        });
    }
}

} // namespace

std::optional<QList<CambioDeCosto>> ArticulosARecalcular() {
    const platform::Pasos paso = pasos();
    platform::db::Recordset rs;
    QList<CambioDeCosto> cambios;
    try {
        paso([&] { Cotizaciones::abrir(kArticulos, rs); });
        const Utiles util;
        recorrer(paso, rs, nullptr, [&](const Currency& nuevo) {
            cambios.append(CambioDeCosto{util.ValorCampo(rs.value(QStringLiteral("IdArticulo"))).toString(),
                                         util.ValorCampo(rs.value(QStringLiteral("Descripcion"))).toString(),
                                         Currency::fromDouble(rs.value(QStringLiteral("Costo")).toDouble()),
                                         nuevo});
        });
    } catch (const PasoAbandonado&) {
        ModGlobal::gDB.CierraRecordset(rs);
        return std::nullopt;
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return cambios;
}

bool ActualizaCostosArticulos(QObject* Formulario) {
    QObject* pb = Formulario ? Formulario->findChild<QObject*>(QStringLiteral("PBActualizando")) : nullptr;
    // All the costs or none: one transaction.
    const platform::Pasos paso = pasos();
    platform::db::Recordset rs;
    try {
        std::optional<platform::db::Transaccion> transaccion;
        paso([&] { transaccion.emplace(ModGlobal::gDB.gCnn()); });
        paso([&] {
            Cotizaciones::abrir(kArticulos, rs, platform::db::cursor::Dynamic,
                                platform::db::lock::Optimistic);
        });
        recorrer(paso, rs, pb, [&](const Currency& nuevo) {
            try {
                rs.Fields(QStringLiteral("Costo")).setValue(QVariant::fromValue(nuevo));
                rs.Update();
            } catch (...) {
                if (rs.EditMode() != 0) rs.CancelUpdate();
                throw;
            }
        });
        paso([&] { transaccion->confirmar(); });
    } catch (const PasoAbandonado&) {
        // The transaction guard has put every cost back.
        ModGlobal::gDB.CierraRecordset(rs);
        return false;
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return true;
}

Currency SumaHoras(Currency& Minutos, qint16& Segundos) {
    Minutos += redondeo::importe(double(Segundos) / 60.0);
    return redondeo::importe(Minutos.toDouble() / 60.0);
}

} // namespace RT_ARTICULOS
