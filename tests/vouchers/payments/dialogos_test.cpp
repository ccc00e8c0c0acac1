/*
 * Tests the payment helpers and dialogs without windows. Card-number masking and stripe parsing
 * run on their own. The instalment, card-data and currency dialogs run on the EmpresaDemo
 * fixture's data, with a ScriptedOperator answering their message boxes. Each dialog test sets the
 * dialog's public inputs, calls Form_Load first, then writes box texts and calls the handlers that
 * an operator's keys and clicks would reach, checking boxes and outputs after each. Every expected
 * message box is registered with expectMsgBox before the call that shows it. The last test builds
 * the payments grid through InicializaGridsMP, passing in the text-width function.
 */
#include "vouchers/engine/grillas.h"
#include "vouchers/payments/cotizmoneda.h"
#include "vouchers/payments/cuotas.h"
#include "vouchers/payments/datostarjeta.h"
#include "vouchers/payments/modmediosdepago.h"
#include "vouchers/payments/tarjeta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::ScriptedOperator;

// The parse result is dereferenced without a check, so every literal passed here must parse; only
// fixed amounts such as "1000" are used.
Currency importe(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

// ---- card numbers

TEST(Tarjeta, UnNumeroDeTarjetaSoloConservaSusUltimosCuatroDigitos) {
    // The expected text has one asterisk for every digit but the last four and drops every other
    // character, digits after words included: the "vto 12/27" case has 20 digits, so 16 asterisks
    // and "1227".
    struct Caso {
        const char* entrada;
        const char* guardado;
    } const casos[] = {
        {"4509950000003704", "************3704"},
        {"4509 9500 0000 3704", "************3704"},
        {"4509-9500-0000-3704", "************3704"},
        // Whatever stands between the digits.
        {"4111.1111.1111.1111", "************1111"},
        {"4111/1111/1111/1111", "************1111"},
        {"4111_1111*1111,1111", "************1111"},
        {" 4111 . 1111 / 1111 - 1111 ", "************1111"},
        {"(4111) 1111-1111.1111", "************1111"},
        {"VISA 4111111111111111", "************1111"},
        {"4111111111111111 vto 12/27", "****************1227"},
        {"３７８２８２２４６３１０００５", "***********０００５"}, // full-width digits are digits
        {"37828224631", "*******4631"},                            // 11 digits
        {"3.7.8.2.8.2.2.4.6.3.1", "*******4631"},
        // Ten digits or fewer stay as typed: member numbers.
        {"1234567890", "1234567890"},
        {"12.345.678/90", "12.345.678/90"},
        {"SOCIO-77", "SOCIO-77"},
        {"", ""},
    };
    // The input is streamed on failure so that a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(tarjeta::Enmascarar(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.guardado))
            << c.entrada;
}

// The expected format is a "%B" or "%b" prefix, then '&'-separated fields: the card number first,
// the holder second; the third field is not checked.
TEST(Tarjeta, LaBandaDejaElNumeroEnmascaradoYElTitular) {
    tarjeta::Lectura l;
    // The first field has 16 digits: twelve asterisks and the last four, as Enmascarar would give.
    ASSERT_TRUE(tarjeta::LeerBanda(QStringLiteral("%B4509950000003704&PEREZ/JUAN&2712101000000"), l));
    EXPECT_EQ(l.numero, QStringLiteral("************3704")); // all 16 digits counted, none kept
    EXPECT_EQ(l.titular, QStringLiteral("PEREZ/JUAN"));
    // A stripe with no third field is still read.
    ASSERT_TRUE(tarjeta::LeerBanda(QStringLiteral("%b4509950000003704&GOMEZ ANA"), l));
    EXPECT_EQ(l.titular, QStringLiteral("GOMEZ ANA"));
    // A number that a reader types with separators is masked all the same.
    ASSERT_TRUE(tarjeta::LeerBanda(QStringLiteral("%B4111.1111.1111.1111&GOMEZ ANA&2712"), l));
    EXPECT_EQ(l.numero, QStringLiteral("************1111"));
    EXPECT_FALSE(tarjeta::LeerBanda(QStringLiteral("%B4&X&Y"), l)); // first field of one character
    // No '&' after the number: there is no holder field, so the read fails.
    EXPECT_FALSE(tarjeta::LeerBanda(QStringLiteral("%B4509950000003704"), l));
    // Without the leading '%B' the text is not taken as a stripe.
    EXPECT_FALSE(tarjeta::LeerBanda(QStringLiteral("4509950000003704"), l));
}

// The demo company's data with no setup of its own; each test declares its own ScriptedOperator.
class DialogosDePago : public testsupport::EmpresaDemo {};

// ---- instalments

TEST_F(DialogosDePago, CuotasEligeElPlanYCalculaElRecargo) {
    // Declared before the dialog so it is in place for everything the dialog shows during the
    // test.
    ScriptedOperator op;
    DialogoCuotas d;
    d.pCuenta = QStringLiteral("1130101");
    d.pTotalTjt = importe("1000");
    d.pTotalPer = importe("100");
    // Form_Load reads the plans of account 1130101: box 3 tops out at 12 instalments and box 4 is
    // empty, so this account has four plans.
    d.Form_Load();
    EXPECT_EQ(d.LBLTARJETA.Caption(), QStringLiteral("TARJETA DE CREDITO 1130101"));
    EXPECT_EQ(d.TxtBilletes[3].Text(), QStringLiteral("12"));
    EXPECT_EQ(d.TxtBilletes[4].Text(), QString());
    // The expected surcharges are 0, 10, 20 and 35 % of the 1000 card total, and the amount is
    // total plus surcharge. 4 instalments already fall in plan 2, so a plan covers a range of
    // counts; the plan found is painted yellow.
    struct Caso {
        const char* cuotas;
        int plan;
        const char* recargo;
        const char* importe;
    } const casos[] = {{"1", 0, "0,00", "1000"},
                       {"3", 1, "100,00", "1100"},
                       {"4", 2, "200,00", "1200"},
                       {"12", 3, "350,00", "1350"}};
    for (const Caso& c : casos) {
        // The count is set in the box and then Enter's handler is called, as an operator would do.
        d.TxtFields[DialogoCuotas::Cuotas]->setText(QString::fromUtf8(c.cuotas));
        ASSERT_TRUE(d.TeclaNavegacion(DialogoCuotas::Cuotas)) << c.cuotas;
        EXPECT_EQ(d.TxtBilletes[c.plan].BackColor(), colores::Amarillo) << c.cuotas;
        EXPECT_EQ(d.TxtFields[DialogoCuotas::Recargo]->Text(), QString::fromUtf8(c.recargo)) << c.cuotas;
        EXPECT_EQ(d.TxtFields[DialogoCuotas::Importe]->Text(), QString::fromUtf8(c.importe)) << c.cuotas;
    }
    // The card pays only 500 at 10 %: the surcharge follows.
    d.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("3"));
    // Picks plan 1 (10 %) first, so the amount typed next is charged at that rate.
    d.TeclaNavegacion(DialogoCuotas::Cuotas);
    d.TxtFields[DialogoCuotas::Importe]->setText(QStringLiteral("500"));
    EXPECT_TRUE(d.TeclaNavegacion(DialogoCuotas::Importe));
    // 500 × 10 % = 50. This path gives "50" with no decimals, while the instalment path gives
    // "100,00".
    EXPECT_EQ(d.TxtFields[DialogoCuotas::Recargo]->Text(), QStringLiteral("50"));
    EXPECT_EQ(d.TxtFields[DialogoCuotas::Importe]->Text(), QStringLiteral("500"));
}

TEST_F(DialogosDePago, CuotasSinPercepcionesEnElCoeficiente) {
    // With this key set, the expected surcharge is 10 % of 900: the 1000 total less the 100 of
    // pTotalPer. The amount is 1000 + 90.
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                       "('NOINCLUIRPERCEPCIONENCOEFTJT', 'DATOS', 'si')"));
    ScriptedOperator op;
    DialogoCuotas d;
    d.pCuenta = QStringLiteral("1130101");
    d.pTotalTjt = importe("1000");
    d.pTotalPer = importe("100");
    d.Form_Load();
    d.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("3"));
    ASSERT_TRUE(d.TeclaNavegacion(DialogoCuotas::Cuotas));
    EXPECT_EQ(d.TxtFields[DialogoCuotas::Recargo]->Text(), QStringLiteral("90,00"));
    EXPECT_EQ(d.TxtFields[DialogoCuotas::Importe]->Text(), QStringLiteral("1090"));
}

// Each case builds a new operator and dialog, so the one expected message belongs to that case
// alone.
TEST_F(DialogosDePago, CuotasRechazadasConSuMensaje) {
    struct Caso {
        const char* nombre;
        int caja;
        const char* texto;
        const char* mensaje;
    } const casos[] = {
        {"mas cuotas que el plan", DialogoCuotas::Cuotas, "13", "Cantidad de Cuotas incorrecto"},
        {"cero cuotas", DialogoCuotas::Cuotas, "0", "Debe ingresar un valor mayor a cero!!!"},
        {"cuotas negativas", DialogoCuotas::Cuotas, "-3", "Debe ingresar un valor mayor a cero!!!"},
        {"cuotas con letras", DialogoCuotas::Cuotas, "tres", "Debe ingresar un valor mayor a cero!!!"},
        {"importe de mas", DialogoCuotas::Importe, "1100,01",
         "Importe Incorrecto, no puede superar el total mas recargos"},
        {"importe cero", DialogoCuotas::Importe, "0", "Debe ingresar un valor mayor a cero!!!"},
    };
    // pTotalPer is left unset in these cases, so the 3-instalment surcharge is 10 % of the full
    // 1000.
    for (const Caso& c : casos) {
        ScriptedOperator op;
        op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
        DialogoCuotas d;
        d.pCuenta = QStringLiteral("1130101");
        d.pTotalTjt = importe("1000");
        d.Form_Load();
        d.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("3"));
        // Validating 3 instalments first picks plan 1. That makes the amount limit 1000 + 100 =
        // 1100, so "1100,01" is one cent over.
        d.CuotaValida();
        d.TxtFields[c.caja]->setText(QString::fromUtf8(c.texto));
        EXPECT_FALSE(d.TeclaNavegacion(c.caja)) << c.nombre;
        // shown.back() is the last box shown; each rejection must carry the operator-warning
        // title.
        EXPECT_EQ(op.shown.back().title, QStringLiteral("Aviso al operador...")) << c.nombre;
    }
}

// Aceptar takes no instalments that no plan has, and no amount beyond the total.
TEST_F(DialogosDePago, AceptarCuotasValidaAntes) {
    // Cuotas is empty at first, so Aceptar gives the same message as zero instalments; 24 is
    // beyond the plan boxes, whose last count is 12.
    ScriptedOperator op;
    DialogoCuotas d;
    d.pCuenta = QStringLiteral("1130101");
    d.pTotalTjt = importe("1000");
    d.Form_Load();
    op.expectMsgBox(QStringLiteral("Debe ingresar un valor mayor a cero!!!"), platform::answer::OK);
    EXPECT_FALSE(d.CmdAceptar_Click());
    EXPECT_FALSE(d.pAceptar);
    d.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("24"));
    op.expectMsgBox(QStringLiteral("Cantidad de Cuotas incorrecto"), platform::answer::OK);
    EXPECT_FALSE(d.CmdAceptar_Click());
    d.TxtFields[DialogoCuotas::Cuotas]->setText(QStringLiteral("6"));
    d.TxtFields[DialogoCuotas::Socio]->setText(QStringLiteral("4509950000003704"));
    // 6 instalments fall in the 20 % plan, as 4 did above: 20 % of 1000 gives the 200 surcharge.
    EXPECT_TRUE(d.CmdAceptar_Click());
    EXPECT_TRUE(d.pAceptar);
    EXPECT_EQ(d.pRecargoTjt, importe("200"));
    // Accepting masks the member number left in the box.
    EXPECT_EQ(d.TxtFields[DialogoCuotas::Socio]->Text(), QStringLiteral("************3704"));
    // Cancel clears both pAceptar and the surcharge an earlier accept had set.
    d.CmdCancelar_Click();
    EXPECT_FALSE(d.pAceptar);
    EXPECT_EQ(d.pRecargoTjt, Currency());
}

// ---- card data

TEST_F(DialogosDePago, DatosDeTarjetaPreguntaPorLosQueFaltan) {
    // SocioNro is given with blanks around it; Form_Load shows it masked.
    ScriptedOperator op;
    DialogoTarjeta d;
    d.pCodigoCta = QStringLiteral("1130101");
    d.pDescripcionCta = QStringLiteral("TARJETA VISA");
    d.SocioNro = QStringLiteral(" 4509950000003704 ");
    d.Cuotas = QStringLiteral("3");
    d.Form_Load();
    EXPECT_EQ(d.lblTarjeta.Caption(), QStringLiteral("1130101 - TARJETA VISA"));
    EXPECT_EQ(d.Caja("SOCIO").Text(), QStringLiteral("************3704"));
    // Cupon and other data are missing. Answering Yes keeps the dialog open, so Aceptar returns
    // false.
    op.expectMsgBox(QStringLiteral("¿Desea completarlos ahora?"), platform::answer::Yes);
    EXPECT_FALSE(d.CmdAceptar_Click());
    // Answering No accepts with the missing data left blank, as CuponNro shows.
    op.expectMsgBox(QStringLiteral("son Obligatorios"), platform::answer::No);
    EXPECT_TRUE(d.CmdAceptar_Click());
    EXPECT_TRUE(d.Aceptado);
    EXPECT_EQ(d.CuponNro, QString());
    EXPECT_EQ(op.shown.back().buttons, platform::mb::YesNo | platform::mb::Question);
    EXPECT_EQ(op.shown.back().title, QStringLiteral("Confirmación"));
}

// Cancelling gives back what the row had, not blanks.
TEST_F(DialogosDePago, CancelarDatosDeTarjetaDevuelveLoQueHabia) {
    ScriptedOperator op;
    QString socio = QStringLiteral("777"), cupon = QStringLiteral("12"), cuotas = QStringLiteral("3"),
            autorizacion = QStringLiteral("A1"), obs = QStringLiteral("nota");
    // Without a window the dialog cannot be shown: a cancel.
    EXPECT_FALSE(ModMediosDePago::PideDatosTarjetaCredito(
        QStringLiteral("1130101"), QStringLiteral("TARJETA VISA"), socio, cupon, cuotas, autorizacion, obs));
    // All five by-reference values keep what they had when passed in.
    EXPECT_EQ(socio, QStringLiteral("777"));
    EXPECT_EQ(cupon, QStringLiteral("12"));
    EXPECT_EQ(cuotas, QStringLiteral("3"));
    EXPECT_EQ(autorizacion, QStringLiteral("A1"));
    EXPECT_EQ(obs, QStringLiteral("nota"));
}

// ---- currency and amount

TEST_F(DialogosDePago, ImporteEsCantidadPorCotizacion) {
    // The currency list comes from the demo data, in this order.
    ScriptedOperator op;
    DialogoCotiz d;
    d.Form_Load();
    EXPECT_EQ(d.CmbMoneda.Items(), (QStringList{QStringLiteral("PESO"), QStringLiteral("DOLAR"),
                                                QStringLiteral("EURO"), QStringLiteral("REAL")}));
    // The comma is the decimal mark: 3,5 × 100 = 350,00.
    d.TxtCotiz.setText(QStringLiteral("3,5"));
    d.TxtCantidad.setText(QStringLiteral("100"));
    d.ObtieneTxtImporte();
    EXPECT_EQ(d.TxtImporte.Text(), QStringLiteral("350,00"));
    // An empty quantity counts as zero.
    d.TxtCantidad.setText(QString());
    d.ObtieneTxtImporte();
    EXPECT_EQ(d.TxtImporte.Text(), QStringLiteral("0,00"));
    // The keypad writes into the box that last had the focus.
    d.TxtCantidad_GotFocus();
    // With the quantity box focused, the keypad text "20" becomes the quantity, and the amount is
    // 20 × 3,5 = 70,00.
    d.UCPadlix1_CambioTexto(QStringLiteral("20"));
    EXPECT_EQ(d.TxtCantidad.Text(), QStringLiteral("20"));
    EXPECT_EQ(d.TxtImporte.Text(), QStringLiteral("70,00"));
    // Focusing the rate box loads its text into the keypad display.
    d.TxtCotiz_GotFocus();
    EXPECT_EQ(d.UCPadlix1.Text(), QStringLiteral("3,5"));
}

TEST_F(DialogosDePago, CotizacionRechazada) {
    struct Caso {
        const char* nombre;
        const char* cotizacion;
        const char* cantidad;
        const char* mensaje;
    } const casos[] = {
        {"letras", "abc", "10", "El campo cotización debe ser numérico"},
        {"cero", "0", "10", "La cotización no puede ser un Cero (0)"},
        {"negativa", "-3,5", "10", "La cotización no puede ser negativa"},
        {"cantidad con letras", "3,5", "diez", "El campo cantidad debe ser numérico"},
        {"enorme", "999999999999", "999999999999", "El importe excede el máximo admitido"},
    };
    // A new operator and dialog per case; currency index 1 is chosen so that only the rate and
    // quantity are at fault.
    for (const Caso& c : casos) {
        ScriptedOperator op;
        op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
        DialogoCotiz d;
        d.Form_Load();
        d.CmbMoneda.setListIndex(1);
        d.TxtCotiz.setText(QString::fromUtf8(c.cotizacion));
        d.TxtCantidad.setText(QString::fromUtf8(c.cantidad));
        // Every rejection leaves Moneda empty and Cotizacion at its default.
        EXPECT_FALSE(d.CmdOK_Click()) << c.nombre;
        EXPECT_EQ(d.Moneda, QString()) << c.nombre;
        EXPECT_EQ(d.Cotizacion, Currency()) << c.nombre;
    }
}

// A cancelled currency prompt changes nothing the caller holds.
TEST_F(DialogosDePago, CancelarCotizacionNoDevuelveNada) {
    // With no window the prompt fails, and the padded "   2" comes back untouched; an accepted
    // prompt returns it trimmed.
    ScriptedOperator op;
    QString moneda = QStringLiteral("   2"), cotizacion, cantidad = QStringLiteral("5"),
            monto = QStringLiteral("1");
    EXPECT_FALSE(ModMediosDePago::PideCotizacionMoneda(moneda, cotizacion, cantidad, monto,
                                                       QStringLiteral("11/12/2026")));
    EXPECT_EQ(moneda, QStringLiteral("   2"));
    EXPECT_EQ(cotizacion, QString());
    EXPECT_EQ(cantidad, QStringLiteral("5"));
    EXPECT_EQ(monto, QStringLiteral("1"));
}

// The width function gives 100 per title character, and the grid is sized wide enough to test both
// layouts.
TEST(GrillaDePagos, DieciochoColumnasConSusTitulosYAnchos) {
    platform::Grid g;
    const auto ancho = [](const QString& t) { return int(t.size()) * 100; };
    g.setSize(8000, 2000);
    ModMediosDePago::InicializaGridsMP(g, ancho);
    // One fixed header row plus one data row.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), ColPagos::NumColumnas);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 0);
    EXPECT_EQ(g.textMatrix(0, ColPagos::Cuenta), QStringLiteral("Cpte"));
    EXPECT_EQ(g.textMatrix(0, ColPagos::Autorizacion), QStringLiteral("Autorizacion/Bco.Destino"));
    EXPECT_EQ(g.textMatrix(0, ColPagos::Cotizacion), QStringLiteral("Cotizacion"));
    // At a width of exactly 8000 the narrow layout still applies; 8001 switches to the wider
    // widths checked below.
    EXPECT_EQ(g.colWidth(ColPagos::Numero), 500); // narrow at exactly 8000
    // The member-number column is hidden by zero width.
    EXPECT_EQ(g.colWidth(ColPagos::SocioNro), 0);
    EXPECT_EQ(g.colWidth(ColPagos::Autorizacion), 2100);
    g.setSize(8001, 2000);
    // Text put in the data row before the second call is cleared by it, so re-initialising also
    // resets the row.
    g.setTextMatrix(1, 0, QStringLiteral("EF"));
    ModMediosDePago::InicializaGridsMP(g, ancho);
    EXPECT_EQ(g.colWidth(ColPagos::Numero), 800);
    EXPECT_EQ(g.colWidth(ColPagos::Banco), 1600);
    EXPECT_EQ(g.textMatrix(1, 0), QString());
}

} // namespace
