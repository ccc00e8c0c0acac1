// What the discharge of production inputs asks: the id of its stock voucher, the inputs of an
// article and the allocation of a quantity over the lots of a deposit.
#include "rangos.h"
#include "stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/operator.h"
#include "platform/utiles.h"

#include "shell/globales.h"

using namespace stockdb;

namespace Stock {
QList<RegArticuloCantidad> gInsumos;
}

namespace {

// A deposit given as an SQL literal (a quoted code) back to its code, so that it is quoted
// again here and nothing else can reach the statement.
QString codigoDeLiteral(const QString& literal) {
    // Strips one pair of surrounding quotes and undoubles inner quotes, e.g. "'A''B'" becomes
    // "A'B". Text without both quotes is returned trimmed as it is.
    QString t = literal.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        t = t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
}

} // namespace

// Reserves through ReservarNumeroComprobante with the global business unit and joins branch,
// number and letter, e.g. "0001" + "00000057" + "A" gives "000100000057A". On failure the result
// is an empty string.
QString Stock::AsignarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Letra) {
    QString numero;
    if (!ReservarNumeroComprobante(TC, Sucursal, numero, Letra, ModGlobal::gUNegocio)) return QString();
    return Sucursal + numero + Letra;
}

bool Stock::IdArticuloTieneInsumos(const QString& IdArticulo, QList<RegArticuloCantidad>& Insumos, bool SoloVerifica) {
    bool tiene = false;
    // The list always ends with one blank record: each row fills the last record and appends a new
    // blank one, so an article without inputs leaves just the single blank.
    Insumos = {RegArticuloCantidad()};
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("IdArticuloTieneInsumos")).soloPaso([&] {
        Recordset rs = consulta(QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = ") +
                                texto(alinea(IdArticulo.trimmed(), 25)));
        tiene = !rs.Bof();
        // SoloVerifica answers only whether any input row exists, leaving the list with its single
        // blank record.
        if (!tiene || SoloVerifica) return;
        for (; !rs.Eof(); rs.MoveNext()) {
            RegArticuloCantidad& r = Insumos.last();
            r.Codigo = campo(rs, QStringLiteral("IdArticuloInsumo"));
            r.Unidad = campo(rs, QStringLiteral("IdUnidadInsumo"));
            r.Cantidad = campoNumero(rs, QStringLiteral("Cantidad"));
            r.Asignado = true;
            Insumos.append(RegArticuloCantidad());
        }
    });
    return tiene;
}

bool Stock::ArticuloTieneLotes(const QString& IdArticulo, const QString& Deposito, QList<RegArticuloCantidad>& Lotes,
                               double Cantidad) {
    // The deposit name "ELDELGRID" returns false at once, and Lotes is left as the caller passed
    // it.
    if (Deposito.trimmed().compare(QLatin1String("ELDELGRID"), Qt::CaseInsensitive) == 0) return false;
    bool tiene = false;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ArticuloTieneLotes")).soloPaso([&] {
        Recordset rs = consulta(QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
                                texto(alinea(IdArticulo, 25)) + QStringLiteral(" AND CANTIDAD > 0  AND IDDEPOSITO = ") +
                                texto(alinea(codigoDeLiteral(Deposito), 4)) +
                                QStringLiteral(" and not nrolote is null ORDER BY NROLOTE"));
        Lotes = {RegArticuloCantidad()};
        tiene = !rs.Bof();
        double asignado = 0;
        if (!tiene) {
            // With no lots, the first record carries the whole quantity with no lot code.
            Lotes[0] = {QString(), QString(), Cantidad, true};
        } else {
            for (; !rs.Eof(); rs.MoveNext()) {
                RegArticuloCantidad& r = Lotes.last();
                r.Codigo = campo(rs, QStringLiteral("NroLote"));
                r.Asignado = true;
                const double disponible = campoNumero(rs, QStringLiteral("Cantidad"));
                // Lots are used in NROLOTE order until the quantity is covered. Example: Cantidad
                // 10 with lots of 4 and 8 gives 4 from the first and 6 from the second, then
                // stops.
                if (asignado + disponible > Cantidad) {
                    r.Cantidad = Cantidad - asignado;
                    asignado = Cantidad;
                    break;
                }
                r.Cantidad = disponible;
                asignado += disponible;
                Lotes.append(RegArticuloCantidad());
            }
        }
        // When the lots hold less than asked, the rest is appended as a record with no lot code,
        // e.g. 10 asked over lots of 3 and 2 adds a record of 5.
        if (Cantidad > asignado) Lotes.append({QString(), QString(), Cantidad - asignado, true});
    });
    return tiene;
}
