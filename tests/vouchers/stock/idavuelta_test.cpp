// A stored voucher loaded into the grids by the loader and posted to stock from them.
#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"
#include "vouchers/engine/vouchertestsupport.h"

#include <gtest/gtest.h>

namespace {

class IdaYVuelta : public stocktest::StockDemo {};

TEST_F(IdaYVuelta, TheLoadedInvoiceIsPostedWithItsInputs) {
    ClsCmnCptes cls;
    vouchertest::Grillas g;
    g.disponer(cls, QStringLiteral("FC"));
    // The invoice in dollars: two export bags, made of 1.2 metres of fabric each.
    cls.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000106A"), QStringLiteral("0"), &g.tareas,
                                &g.articulos, &g.otros);
    ASSERT_EQ(g.articulos.textMatrix(1, ColArt::Codigo).trimmed(), QStringLiteral("2005"));

    ClsCmnCptes::ParametrosStock p;
    p.IdDeposito = QStringLiteral("1");
    cls.ActualizaStock(g.articulos, QStringLiteral("FC"), QStringLiteral("000100000106A"), QStringLiteral("0"),
                       QStringLiteral("12/12/26"), p);
    ASSERT_FALSE(p.HayError);
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(l, ' / ') FROM (SELECT TC || ' ' || trim(IDARTICULO) || ' ' || "
                                   "printf('%.10g', CANTIDAD) || ' ' || coalesce(trim(IDUNIDAD), '') || ' ' || "
                                   "printf('%.10g %.10g %.10g', PRECIOVENTA, IMPORTE_S_IVA, COSTO) AS l FROM V_MV_Stock "
                                   "WHERE IDCOMPROBANTE = '000100000106A' OR IDCOMPROBANTE_ORIGEN = '000100000106A' "
                                   "ORDER BY TC, SECUENCIA)"))
                  .toString(),
              QStringLiteral("FC 2005 -2 UN 60 60 25 / PE 1001 -2.4 MT 0 0 4.8"));
    // An invoice has no stock entry; its cost of goods sold is another call.
    EXPECT_EQ(cuenta(QStringLiteral("NUMERO = '00000106'"), QStringLiteral("MV_ASIENTOS")), 0);
}

} // namespace
