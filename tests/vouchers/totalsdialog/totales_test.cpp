// The totals dialog set up from its public variables: the figures each voucher shows, worked
// out by hand, and how they follow discounts, rates and perceptions.
#include "dialogofixture.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

class Totales : public testsupport::DialogoTotalesDemo {};

TEST_F(Totales, FacturaDeVentaContado) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // 1200 taxed at 21 % is 252; 50 untaxed: 1502.
    EXPECT_EQ(texto("Parcial"), QStringLiteral("1250,00"));
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("1200,00"));
    EXPECT_EQ(texto("NetoNoGravado"), QStringLiteral("50,00"));
    EXPECT_EQ(texto("AlicIva"), QStringLiteral("21,00"));
    EXPECT_EQ(texto("ImporteIVA"), QStringLiteral("252,00"));
    EXPECT_EQ(texto("AlicIVARec"), QStringLiteral("0")); // a registered customer bears no surcharge VAT
    EXPECT_EQ(texto("ImpIVARec"), QStringLiteral("0,00"));
    EXPECT_EQ(texto("SubTOTAL"), QStringLiteral("1250,00"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.502,00"));
    EXPECT_EQ(d->pTotal, importe("1502"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("1502,00"));
    EXPECT_EQ(d->pAlicIVARec, QStringLiteral("0"));
    // A cash invoice opens on the payment tab with the default cash row proposed.
    EXPECT_EQ(d->SSTab1.Tab(), 1);
    EXPECT_EQ(d->Caption.Caption(), QStringLiteral("Totales - Carga de Medios de Pago"));
    EXPECT_EQ(d->LBLTOTAL.Caption(), QStringLiteral("Total :   1502,00"));
    EXPECT_EQ(d->TxtAux1.Text(), QStringLiteral("EF"));
    EXPECT_EQ(d->LblDescAux.Caption(), QStringLiteral("CAJA PESOS"));
    EXPECT_EQ(d->TxtAux2.Text(), QStringLiteral("1502"));
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Faltante: 1502,00"));
    EXPECT_EQ(d->lblVuelto.BackColor(), colores::Negro);
    EXPECT_EQ(d->Label2.Caption(), QStringLiteral("Medios de Pago"));
    EXPECT_EQ(d->Label2.BackColor(), colores::Cian);
    // Sale: no second rate, no cascaded discounts, no section discounts without the setting.
    EXPECT_FALSE(d->Campo(QStringLiteral("AlicIVA2")).Visible());
    EXPECT_FALSE(d->Frame1.Visible());
    EXPECT_FALSE(d->Campo(QStringLiteral("PorcentDescuento1")).Visible());
    EXPECT_TRUE(d->Campo(QStringLiteral("ImporteIVA")).Locked());
    EXPECT_FALSE(d->Campo(QStringLiteral("Parcial")).Enabled());
    EXPECT_EQ(d->MSFlexGrid2.rows(), 2);
    // The quick-pick panel: the first ten payment accounts with a short code, by description.
    EXPECT_EQ(d->ImgMP[0].Tag, QStringLiteral("BN"));
    EXPECT_EQ(d->LblCod[0].Caption(), QStringLiteral("BN  "));
    EXPECT_EQ(d->LblMPDesc[0].Caption(), QStringLiteral("  BANCO NACION CTA. CTE."));
    EXPECT_EQ(d->ImgMP[2].Tag, QStringLiteral("EF"));
    EXPECT_EQ(d->ImgMP[9].Tag, QStringLiteral("VI"));

    // A 10 % discount: 125 off the partial, 1080 taxed, 45 untaxed, 226,80 of VAT.
    d->Campo(QStringLiteral("PorcentDescuento")).setText(QStringLiteral("10"));
    d->CampoValida(d->Campo(QStringLiteral("PorcentDescuento")));
    EXPECT_FALSE(d->mErrorCampo);
    EXPECT_EQ(texto("ImpDescuento"), QStringLiteral("125,00"));
    EXPECT_EQ(texto("SubTOTAL"), QStringLiteral("1125,00"));
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("1080,00"));
    EXPECT_EQ(texto("NetoNoGravado"), QStringLiteral("45,00"));
    EXPECT_EQ(texto("ImporteIVA"), QStringLiteral("226,80"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.351,80"));
    EXPECT_EQ(d->pTotal, importe("1351,80"));
}

TEST_F(Totales, CompraConDescuentosEnCascada) {
    ajuste("USAMULTIPLESDESCUENTOSCOMPRAS", "SI");
    ScriptedOperator op;
    d->pEsProveedores = true;
    d->pCondicionIVA = QStringLiteral("1");
    d->pParcial = importe("1000");
    d->pNetoGravado = importe("1000");
    d->pNetoGravado1 = importe("1000");
    d->pAlicIVA = QStringLiteral("21");
    d->pImporteIVA = importe("210");
    d->pRepuestosSinIVA = importe("1000");
    d->pNetoGravadoInsumos = importe("1000");
    d->pCotizacion = Currency::fromInteger(1);
    d->PorcMDescuento1 = 10;
    d->PorcMDescuento2 = 10;
    ASSERT_TRUE(d->Cargar());
    // 10 % of 1000 is 100, then 10 % of 900 is 90: the partial goes 900, 810.
    EXPECT_EQ(d->ImpMDescuento1, importe("100"));
    EXPECT_EQ(d->ImpMDescuento2, importe("90"));
    EXPECT_EQ(texto("ImpMDescuento1"), QStringLiteral("900"));
    EXPECT_EQ(texto("ImpMDescuento2"), QStringLiteral("810"));
    EXPECT_EQ(texto("ImpMDescuento5"), QStringLiteral("810"));
    EXPECT_EQ(d->lblTotalDescontado.Caption(), QStringLiteral("190"));
    EXPECT_EQ(texto("PorcMDescuento1"), QStringLiteral("10"));
    // The taxed net and the VAT on it: 810 and 170,10.
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("810,00"));
    EXPECT_EQ(texto("ImporteIVA"), QStringLiteral("170,10"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("980,10"));
    EXPECT_EQ(texto("Parcial"), QStringLiteral("1000,00")); // the cascade does not show in the partial
    EXPECT_TRUE(d->Frame1.Visible());
    EXPECT_TRUE(d->CmdCargaPercepciones.Visible());
    EXPECT_TRUE(d->ChkNoPasarACosto.Visible());
    EXPECT_FALSE(d->Campo(QStringLiteral("ImporteIVA")).Locked());
    EXPECT_TRUE(d->Campo(QStringLiteral("Parcial")).Enabled());
    EXPECT_FALSE(d->lblVuelto.Visible());
    // A purchase gets no default payment row.
    EXPECT_EQ(d->TxtAux1.Text(), QString());
}

TEST_F(Totales, ComprobanteEnMonedaExtranjera) {
    ScriptedOperator op;
    d->pCondicionIVA = QStringLiteral("1");
    d->pParcial = importe("100");
    d->pNetoGravado = importe("100");
    d->pNetoGravado1 = importe("100");
    d->pAlicIVA = QStringLiteral("21");
    d->pRepuestosSinIVA = importe("100");
    d->pEsFacturaContado = true;
    d->pCotizacion = importe("1062,5");
    ASSERT_TRUE(d->Cargar());
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("121,00"));
    // 121 dollars at 1062,5 are 128562,50 pesos to collect.
    EXPECT_EQ(d->pTotalCobrarComanda, importe("128562,5"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("128562,5"));
    EXPECT_EQ(d->LBLTOTAL.Caption(), QStringLiteral("Total :   128562,50"));
    EXPECT_EQ(d->Label2.Caption(), QStringLiteral("Medios de Pago - Cotizacion Moneda: 1062,5"));
    EXPECT_EQ(d->Label2.BackColor(), colores::Rojo);
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Faltante: 128562,50"));

    // Shown by the totals engine, which marks the amount to collect as applied.
    d->YaPaso = true;
    // Paid in dollars: the rate proposed is the day's (the last before today, 1043,5); the
    // operator takes the voucher's.
    operador().cantidad = QStringLiteral("121");
    operador().cotizacion = QStringLiteral("1062,5");
    entradaRapida("US");
    ASSERT_FALSE(d->mErrorCampo);
    EXPECT_EQ(operador().cotizacionPropuesta, QStringLiteral("1043,5"));
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QStringLiteral("  US"));
    EXPECT_EQ(celda(1, ColPagos::Moneda), QStringLiteral("2"));
    EXPECT_EQ(celda(1, ColPagos::Cotizacion), QStringLiteral("1062,5"));
    EXPECT_EQ(celda(1, ColPagos::Importe), QStringLiteral("128562,50"));
    EXPECT_EQ(d->TxtAux2.Text(), QStringLiteral("128562,50"));
    short enter = 13;
    d->TxtAux2_KeyPress(enter);
    EXPECT_EQ(d->TxtTot_Cobrado.Text(), QStringLiteral("128562,50"));
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Su vuelto: 0,00"));
}

TEST_F(Totales, PercepcionesSiguenAlNetoYVuelvenAlQuitarElDescuento) {
    ModGlobal::gMaxDto = Currency::fromInteger(100);
    ScriptedOperator op;
    d->pCondicionIVA = QStringLiteral("1");
    d->pParcial = importe("2000");
    d->pNetoGravado = importe("2000");
    d->pNetoGravado1 = importe("2000");
    d->pAlicIVA = QStringLiteral("21");
    d->pRepuestosSinIVA = importe("2000");
    d->pNetoGravadoInsumos = importe("2000");
    d->pIdPercepIVA = QStringLiteral("1");  // 3 % above a net of 1000
    d->pIdPercepIB = QStringLiteral(" 2 "); // 2,5 % above 500
    d->pPercepcionIVA = importe("60");
    d->pPercepcionIBrutos = importe("50");
    d->pCotizacion = Currency::fromInteger(1);
    ASSERT_TRUE(d->Cargar());
    EXPECT_EQ(texto("PercepIVA"), QStringLiteral("60,00"));
    EXPECT_EQ(texto("PercepIb"), QStringLiteral("50,00"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("2.530,00"));

    CajaTexto& descuento = d->Campo(QStringLiteral("PorcentDescuento"));
    const auto descontar = [&](const char* pct) {
        descuento.setText(QString::fromUtf8(pct));
        d->CampoValida(descuento);
        ASSERT_FALSE(d->mErrorCampo) << pct;
    };
    struct Caso {
        const char* descuento;
        const char* percepIva;
        const char* percepIb;
        const char* total;
    } const casos[] = {
        {"10", "54", "45", "2277"}, // net 1800: 3 % and 2,5 % of it
        {"60", "0", "20", "988"},   // net 800: under the VAT perception's minimum
        {"90", "0", "0", "242"},    // net 200: under both minimums
        {"0", "60", "50", "2530"},  // no discount: both perceptions come back
    };
    for (const Caso& c : casos) {
        descontar(c.descuento);
        EXPECT_EQ(d->pPercepcionIVA, importe(c.percepIva)) << c.descuento;
        EXPECT_EQ(d->pPercepcionIBrutos, importe(c.percepIb)) << c.descuento;
        EXPECT_EQ(d->pTotal, importe(c.total)) << c.descuento;
        EXPECT_EQ(ModGlobal::FmtMoneda(texto("TOTAL"), -1, false),
                  ModGlobal::FmtMoneda(QString::fromUtf8(c.total)))
            << c.descuento;
    }
}

// Loaded with a discount, the perception follows the discounted net before the payment side
// takes the total: every figure to collect is the total shown.
TEST_F(Totales, PercepcionAlCargarSeCobraComoSeMuestra) {
    ScriptedOperator op;
    ventaConPercepcion(*d);
    ASSERT_TRUE(d->Cargar());
    // 900 taxed, 189 of VAT and 2,5 % of 900.
    EXPECT_EQ(texto("PercepIb"), QStringLiteral("22,50"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.111,50"));
    EXPECT_EQ(d->pTotal, importe("1111,5"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("1111,50"));
    EXPECT_EQ(d->LBLTOTAL.Caption(), QStringLiteral("Total :   1111,50"));
    EXPECT_EQ(d->TxtAux2.Text(), QStringLiteral("1111,5"));
    EXPECT_EQ(d->lblVuelto.Caption(), QStringLiteral("Faltante: 1111,50"));

    // Another discount: the perception and the amount of the vouchers to collect follow.
    d->Campo(QStringLiteral("PorcentDescuento")).setText(QStringLiteral("5"));
    d->CampoValida(d->Campo(QStringLiteral("PorcentDescuento")));
    ASSERT_FALSE(d->mErrorCampo);
    EXPECT_EQ(texto("PercepIb"), QStringLiteral("23,75"));
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.173,25"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("1173,25"));
}

// A perception whose rate applies needs its minimum: a Null one is an error of the set-up,
// not a minimum of 0.
TEST_F(Totales, PercepcionSinMinimoCargadoEsUnError) {
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) "
        "VALUES ('  11', 'SIN MINIMO CARGADO', 3, NULL)"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("La percepción \"11\" no tiene cargado su mínimo no imponible."),
                    platform::answer::Abort);
    ventaConPercepcion(*d);
    d->pIdPercepIB = QStringLiteral("11");
    EXPECT_FALSE(d->Cargar());
    EXPECT_EQ(d->pPercepcionIBrutos, importe("25"));
}

// The gross-income rate is taken as an amount: a Null one is an error of the set-up, unless
// another rate replaces it; a Null VAT rate perceives nothing.
TEST_F(Totales, PercepcionSinAlicuotaCargada) {
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) "
        "VALUES ('  13', 'SIN ALICUOTA CARGADA', NULL, 0)"));
    struct {
        const char* iva;
        const char* ib;
        const char* alicuotaIb;
        bool error;
        const char* percepIva;
        const char* percepIb;
    } const casos[] = {
        {"", "13", "", true, "30", "25"},
        // 2,5 % of the 900 taxed after the 10 % discount.
        {"", "13", "2,5", false, "30", "22,5"},
        {"13", "", "", false, "0", "25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.iva) + "/" + c.ib + "/" + c.alicuotaIb);
        ModIIBBRetPercOnLine::gAlicuotaPercepcionIB = QString::fromUtf8(c.alicuotaIb);
        ScriptedOperator op;
        if (c.error)
            op.expectMsgBox(QStringLiteral("La percepción \"13\" no tiene cargada su alícuota."),
                            platform::answer::Abort);
        d = std::make_unique<TotalesDialogo>();
        ventaConPercepcion(*d);
        d->pIdPercepIB = QString::fromUtf8(c.ib);
        d->pIdPercepIVA = QString::fromUtf8(c.iva);
        d->pPercepcionIVA = importe("30");
        EXPECT_EQ(d->Cargar(), !c.error);
        EXPECT_EQ(d->pPercepcionIBrutos, importe(c.percepIb));
        if (!c.error) {
            EXPECT_EQ(d->pPercepcionIVA, importe(c.percepIva));
        }
    }
    ModIIBBRetPercOnLine::gAlicuotaPercepcionIB.clear();
}

// The total is the sum of what the boxes show, never a total kept from before.
TEST_F(Totales, ElTotalEsLaSumaDeSusPartesSinTolerancia) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // A total left in the debits box within 0,02 of the new one is not taken for it.
    d->TxtTot_Debitos.setText(QStringLiteral("1502,02"));
    d->CalcularTotales(true, true);
    EXPECT_EQ(d->pTotal, importe("1502"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("1502,00"));
    // Amounts that round at the second decimal: the total adds the figures as shown.
    d->pNetoGravado = importe("100,004");
    d->pNetoGravado1 = importe("100,004");
    d->pNetoNoGravado = importe("0,005");
    d->pAlicIVA = QStringLiteral("10,5");
    d->mRecalcularIVA = true;
    d->CalcularTotales(true, true);
    EXPECT_EQ(texto("NetoGravado"), QStringLiteral("100,00"));
    EXPECT_EQ(texto("NetoNoGravado"), QStringLiteral("0,00"));
    EXPECT_EQ(texto("ImporteIVA"), QStringLiteral("10,50"));
    EXPECT_EQ(d->pTotal, importe("110,50"));
}

// The company's condition from the one source (the engine's when it hands one over): 5 and 7
// sell without VAT and buy with it.
TEST_F(Totales, CondicionesDeIvaYAjustesDeLaCarga) {
    struct Caso {
        const char* nombre;
        const char* condEmpresa; // the setting
        const char* entregada;   // handed over by the totals engine
        bool compra;
        const char* condCliente;
        const char* alicIva;
        const char* esperadaIva;
        const char* esperadaRec;
    } const casos[] = {
        {"empresa exenta", "5", "", false, "2", "21", "0", "0"},
        {"empresa monotributo", "7", "", false, "2", "0", "0", "0"},
        {"compra de una empresa exenta", "5", "", true, "2", "21", "21", "10,5"},
        {"condicion del motor", "1", "7", false, "1", "21", "0", "0"},
        {"no inscripto", "1", "", false, "2", "0", "21", "10,5"},
        {"no categorizado con blancos", "1", "", false, " 6 ", "27", "27", "10,5"},
        {"inscripto", "1", "", false, "1", "21", "21", "0"},
        {"sin condicion", "1", "", false, "", "21", "21", "0"},
    };
    for (const Caso& c : casos) {
        ScriptedOperator op;
        ajuste("CONDIVAEMPRESA", c.condEmpresa);
        TotalesDialogo t;
        facturaContado(t);
        t.pEsProveedores = c.compra;
        t.pCondicionIvaEmpresa = QString::fromUtf8(c.entregada);
        t.pCondicionIVA = QString::fromUtf8(c.condCliente);
        t.pAlicIVA = QString::fromUtf8(c.alicIva);
        ASSERT_TRUE(t.Cargar()) << c.nombre;
        EXPECT_EQ(t.pAlicIVA, QString::fromUtf8(c.esperadaIva)) << c.nombre;
        EXPECT_EQ(t.pAlicIVARec, QString::fromUtf8(c.esperadaRec)) << c.nombre;
    }
}

TEST_F(Totales, LeyendasYPanelRapidoDesdeAjustes) {
    ajuste("SOLAPAARTICULOS", "  REPUESTOS y accesorios ");
    ajuste("USADESCUENTODIFERENCIALPORSOLAPA", "si");
    ajuste("MPMASUTILIZADOS3", "VI");
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'SOLAPASERVICIOS'"));
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    EXPECT_EQ(d->lbldescArticulos.Caption(), QStringLiteral("Repuestos Y Accesorios"));
    EXPECT_EQ(d->lbldescServicios.Caption(), QString());
    EXPECT_TRUE(d->Campo(QStringLiteral("PorcentDescuento2")).Visible());
    EXPECT_TRUE(d->lblPorcDto[0].Visible());
    // Only slot 3 configured: it alone, no fall-back list.
    EXPECT_EQ(d->ImgMP[3].Tag, QStringLiteral("VI"));
    EXPECT_EQ(d->LblMPDesc[3].Caption(), QStringLiteral(" TARJETA VISA"));
    EXPECT_EQ(d->ImgMP[0].Tag, QString());
    EXPECT_EQ(d->LblCod[0].Caption(), QString());
    EXPECT_EQ(d->LblMPDesc[0].Caption(), QStringLiteral("..."));
}

} // namespace
