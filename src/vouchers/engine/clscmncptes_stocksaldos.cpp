// Stock balances of an article by deposit, unit, lot, serial and position.
#include "clscmncptes.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/utiles.h"

using namespace stockdb;

namespace {

// "Ignorar", in any case, is the value that switches a filter off.
bool ignorar(const QString& valor) {
    return valor.compare(QLatin1String("Ignorar"), Qt::CaseInsensitive) == 0;
}

// A filter applies only when it is non-blank and not "Ignorar".
bool dado(const QString& valor) {
    return !valor.trimmed().isEmpty() && !ignorar(valor);
}

// Returns 0 when the query's recordset is at Bof.
double sumaSaldo(const QString& sql) {
    Recordset rs = consulta(sql);
    return rs.Bof() ? 0 : campoNumero(rs, QStringLiteral("SaldoStock"));
}

} // namespace

// With both lot and serial set to "Ignorar", the balance comes from Stock::ControlStock. An
// ignored deposit is replaced by the configured default, and an ignored unit by the article's own
// unit, both written back to the caller. Otherwise STK_SERIES_Y_LOTES is summed with each given
// filter.
double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad) {
    double saldo = 0;
    const QString articulo = texto(alinea(IdArticulo.trimmed(), 25));
    if (ignorar(NroLote) && ignorar(NroSerie)) {
        pasosTratamiento(ModGlobal::gDB, QStringLiteral("ObtieneStock")).soloPaso([&] {
            if (ignorar(IdDeposito))
                IdDeposito = alinea(ModGlobal::Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4);
            if (ignorar(IdUnidad))
                IdUnidad = alinea(ModGlobal::gDB
                                      .DatosTabla(QStringLiteral("v_ma_articulos"), IdArticulo.trimmed(),
                                                  QStringLiteral("IdUnidad"), QStringLiteral("IdArticulo"))
                                      .toString()
                                      .trimmed(),
                                  4);
        });
        // ControlStock runs after the step, outside soloPaso.
        return Stock::ControlStock(IdDeposito, IdArticulo, IdUnidad);
    }
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ObtieneStock")).soloPaso([&] {
        Recordset art = consulta(QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                                 articulo + QLatin1Char(' '));
        // An article not found counts as using neither serials nor lots.
        const bool usaSerie = !art.Bof() && art.value(QStringLiteral("USASERIE")).toBool();
        const bool usaLote = !art.Bof() && art.value(QStringLiteral("USALOTE")).toBool();
        QString sql = QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = ") +
                      articulo;
        if (dado(IdDeposito))
            sql += QStringLiteral(" AND IdDeposito = ") + texto(alinea(IdDeposito, 4)) + QLatin1Char(' ');
        if (dado(NroLote))
            sql += QStringLiteral(" AND NroLote = ") + texto(alinea(NroLote.trimmed(), 25)) + QLatin1Char(' ');
        if (dado(NroSerie))
            sql += QStringLiteral(" AND NroSerie = ") + texto(alinea(NroSerie.trimmed(), 25)) + QLatin1Char(' ');
        // Positions are compared trimmed on both sides, whatever width they were stored with.
        if (dado(IdPosicion))
            sql += QStringLiteral(" AND LTRIM(RTRIM(IdPosicion)) = ") + texto(IdPosicion.trimmed()) +
                   QLatin1Char(' ');
        // Serial-only articles count only rows without a lot, and lot-only articles only rows
        // without a serial. Articles using both or neither get no such filter.
        if (usaSerie && !usaLote) sql += QStringLiteral(" AND NroLote is NULL ");
        if (usaLote && !usaSerie) sql += QStringLiteral(" AND NroSerie is NULL ");
        saldo = sumaSaldo(sql);
    });
    return saldo;
}

double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote) {
    double saldo = 0;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ObtieneStockLOTE")).soloPaso([&] {
        QString sql = QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = ") +
                      texto(alinea(IdArticulo.trimmed(), 25)) + QStringLiteral(" AND IdDeposito = ") +
                      texto(alinea(IdDeposito, 4)) + QLatin1Char(' ');
        // An empty lot matches rows whose lot is '' or Null.
        if (NroLote.isEmpty())
            sql += QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)");
        else
            sql += QStringLiteral(" AND NroLote = ") + texto(alinea(NroLote.trimmed(), 25)) + QLatin1Char(' ');
        saldo = sumaSaldo(sql);
    });
    return saldo;
}

// Base-unit stock comes from ControlStock. An empty target unit sets StockEquiv to 0 without
// converting. Otherwise the base stock is converted, passing a local copy of the unit because
// CantidadEquivalente takes it by non-const reference.
void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                                     const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv) {
    StockUdBase = Stock::ControlStock(IdDeposito, IdArticulo, UdBase);
    if (udEquivBuscada.isEmpty()) {
        StockEquiv = 0;
        return;
    }
    QString unidad = UdBase;
    StockEquiv = Stock::CantidadEquivalente(IdArticulo, unidad, StockUdBase, udEquivBuscada);
}
