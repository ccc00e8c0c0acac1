// Look-ups of the stock posting: the automatic lot, the dispatch data of a lot and the stock
// balance of an article in a unit.
#include "rangos.h"
#include "stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/clock.h"
#include "platform/db/dberrors.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include "shell/globales.h"

using namespace stockdb;

namespace {

// The counter's key in TA_NUMERADORES, and also the detail text ocupado reports.
const QString kClaveLote = QStringLiteral("LOTE_AUTOMATICO");

// A lot is automatic when it is a whole number right-aligned in 25 characters.
qint64 numeroDeLote(const QString& lote) {
    // Leading blanks are dropped, so "   42" gives 42. Anything with a non-digit, or more than 18
    // digits, gives 0; the limit keeps toLongLong within qint64.
    const QString t = lote.trimmed();
    if (t.isEmpty() || t.size() > 18) return 0;
    for (const QChar c : t)
        if (!c.isDigit()) return 0;
    return t.toLongLong();
}

// The largest automatic lot already stored, for a counter that does not exist yet.
qint64 mayorLoteNumerico() {
    qint64 mayor = 0;
    // Only stock lots starting with a blank are scanned, as right-aligned numbers do, plus every
    // lot already handed out; both reads run inside the caller's transaction.
    for (const char* sql : {"SELECT DISTINCT NroLote FROM V_MV_STOCK WHERE SUBSTRING(NroLote, 1, 1) = ' '",
                            "SELECT NROLOTE AS NroLote FROM STK_LOTES_AUTOMATICOS"}) {
        for (Recordset rs = consultaDirecta(QString::fromLatin1(sql)); !rs.Eof(); rs.MoveNext())
            mayor = qMax(mayor, numeroDeLote(campo(rs, QStringLiteral("NroLote"))));
    }
    return mayor;
}

bool loteExiste(const QString& lote) {
    // A lot counts as taken when it was handed out before or appears in the stock movements; both
    // compare the full 25-character text.
    if (!consultaDirecta(QStringLiteral("SELECT NROLOTE FROM STK_LOTES_AUTOMATICOS WHERE NROLOTE = ") + texto(lote))
             .Bof())
        return true;
    return !consultaDirecta(QStringLiteral("SELECT NroLote FROM V_MV_STOCK WHERE NroLote = ") + texto(lote)).Bof();
}

} // namespace

QString Stock::ReservarLoteAutomatico() {
    const QString clave = QStringLiteral(" WHERE CLAVE = ") + texto(kClaveLote);
    qint64 numero = 0;
    const bool hecho = enTransaccion(QStringLiteral("ObtieneLoteAutomatico"), [&](Connection&) {
        // The update comes first and holds the counter row until the transaction ends; zero rows
        // means the counter does not exist yet.
        if (ejecutaDirecta(QStringLiteral("UPDATE TA_NUMERADORES SET ULTIMO = ULTIMO + 1") + clave) == 0) {
            try {
                // A new counter starts one past the largest automatic lot found, and that value is
                // the first lot returned.
                ejecutaDirecta(QStringLiteral("INSERT INTO TA_NUMERADORES (CLAVE, ULTIMO) VALUES (") + texto(kClaveLote) +
                               QLatin1Char(',') + entero(mayorLoteNumerico() + 1) + QLatin1Char(')'));
            } catch (const platform::Error& e) {
                if (e.number() == platform::db::code::IntegrityViolation) ocupado(kClaveLote);
                throw;
            }
        }
        Recordset leido = consultaDirecta(QStringLiteral("SELECT ULTIMO FROM TA_NUMERADORES") + clave);
        if (leido.Bof()) ocupado(kClaveLote);
        const qint64 tomado = qint64(campoNumero(leido, QStringLiteral("ULTIMO")));
        qint64 n = tomado;
        while (loteExiste(alinea(QString::number(n), 25))) ++n;
        // The counter is moved only if it still holds the value read; otherwise another
        // workstation took it and the transaction aborts.
        if (n != tomado && ejecutaDirecta(QStringLiteral("UPDATE TA_NUMERADORES SET ULTIMO = ") + entero(n) + clave +
                                          QStringLiteral(" AND ULTIMO = ") + entero(tomado)) != 1)
            ocupado(kClaveLote);
        ejecutaDirecta(
            QStringLiteral("INSERT INTO STK_LOTES_AUTOMATICOS (NROLOTE, FECHAHORA_GRABACION) VALUES (") +
            texto(alinea(QString::number(n), 25)) + QLatin1Char(',') +
            DB_Dll::dateLiteral(ModGlobal::AhoraAlMinuto()) + QLatin1Char(')'));
        numero = n;
    });
    // The lot comes back bare, without the 25-character alignment it was stored with, and empty
    // when nothing was reserved.
    return hecho ? QString::number(numero) : QString();
}

void ModGlobal::DatosDespacho(const QString& Lote, QString& ControladoPor, QString& IdOrigen) {
    // The lot is compared trimmed on both sides, so stored padding does not matter; only the first
    // matching dispatch is read.
    Recordset rs = consulta(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") +
                            texto(Lote.trimmed()));
    if (rs.Bof()) return;
    const QString controlado = campo(rs, QStringLiteral("ControladoPor")).trimmed();
    // The outputs keep the caller's values unless the row supplies them: ControladoPor needs a
    // non-blank value, and IdOrigen is copied only when Descripcion is non-blank.
    if (!controlado.isEmpty()) ControladoPor = controlado;
    if (!campo(rs, QStringLiteral("Descripcion")).trimmed().isEmpty()) IdOrigen = campo(rs, QStringLiteral("IdOrigen"));
}

double Stock::ControlStock(const QString& Deposito, const QString& IdArticulo, const QString& Unidad) {
    // A blank article gives 0 without any query.
    if (IdArticulo.trimmed().isEmpty()) return 0;
    const QString articulo = texto(alinea(IdArticulo, 25));
    const QString unidad = texto(alinea(Unidad, 4));
    const QString deposito = texto(alinea(Deposito, 4));
    QString sql;
    // In the UdKg mode the unit is not used; without a depot, the balances of every depot are
    // summed for the unit.
    if (ModGlobal::gUsaStockUdKg)
        sql = QStringLiteral("SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") + articulo +
              QStringLiteral(" AND IDDEPOSITO = ") + deposito;
    else if (!Deposito.trimmed().isEmpty())
        sql = QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") +
              articulo + QStringLiteral(" AND EQUIVALENCIA = ") + unidad + QStringLiteral(" AND IDDEPOSITO = ") + deposito;
    else
        sql = QStringLiteral("SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") +
              articulo + QStringLiteral(" AND EQUIVALENCIA = ") + unidad + QLatin1Char(' ');
    double saldo = 0;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ControlStock")).soloPaso([&] {
        Recordset rs = consulta(sql);
        // saldo stays 0 when no row comes back.
        if (!rs.Bof()) saldo = campoNumero(rs, QStringLiteral("Stock"));
    });
    return saldo;
}
