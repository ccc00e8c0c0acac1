// Every validated totals field and payment cell, on a table of good and bad values: the
// message each refusal shows, and a refused value accepted nowhere.
#include "dialogofixture.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

// One row of the table below. `compra` selects a purchase instead of a sale, and `mensaje` is the
// exact text of the expected refusal. `desbloquear` unlocks the totals box before typing: the same
// -5 in TOTAL passes with no message while the box stays locked, and is refused once it is
// unlocked.
struct Caso {
    const char* nombre;
    bool compra;
    const char* campo;  // a totals DataField, or the payment column's editor DataField
    int columna;        // the payment column, -1 for a totals box
    const char* cuenta; // account of the payment row
    const char* texto;
    const char* mensaje; // "" when accepted
    // Defaults to false, so rows written with seven values leave the box as loading left it.
    bool desbloquear = false;
};

// googletest prints a failing parameter through this overload, found by argument-dependent lookup,
// so a failure names the row instead of dumping the struct's bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

// Rows grouped by field kind. Some pairs differ only in voucher kind: a 20 % discount is refused
// on a sale but accepted on a purchase, so the maximum is checked only on sales. Others differ
// only in account: an empty number passes on EF but is refused on CH.
const Caso kCasos[] = {
    // VAT rates
    {"AlicuotaValida", false, "AlicIva", -1, "", "10,5", ""},
    {"AlicuotaCero", false, "AlicIva", -1, "", "0", ""},
    {"AlicuotaLetras", false, "AlicIva", -1, "", "abc", "El campo debe ser numerico!!!"},
    {"AlicuotaVacia", false, "AlicIva", -1, "", "", ""},
    {"RecargoVacio", false, "AlicIVARec", -1, "", "", "El campo debe ser numerico!!!"},
    {"AlicuotaNegativa", false, "AlicIva", -1, "", "-5",
     "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
    {"AlicuotaMayorA100", false, "AlicIva", -1, "", "100,01",
     "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
    {"RecargoLetras", false, "AlicIVARec", -1, "", "abc", "El campo debe ser numerico!!!"},
    {"RecargoFueraDeRango", false, "AlicIVARec", -1, "", "150",
     "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
    {"SegundaAlicuota", false, "AlicIVA2", -1, "", "27", ""},
    {"SegundaAlicuotaLetras", false, "AlicIVA2", -1, "", "x", "El campo debe ser numerico!!!"},
    // amounts
    {"IvaDeCompra", true, "ImporteIVA", -1, "", "210,50", ""},
    {"IvaConLetras", true, "ImporteIVA", -1, "", "a1", "El campo debe ser numerico!!!"},
    {"IvaEnorme", true, "ImporteIVA", -1, "", "99999999999999999", "El campo debe ser numerico!!!"},
    {"ImpuestosInternos", true, "ImpuestoInt", -1, "", "12", ""},
    {"PercepcionIva", true, "PercepIVA", -1, "", "15", ""},
    {"PercepcionConLetras", true, "PercepIB", -1, "", "z", "El Campo debe ser numerico"},
    {"TotalBloqueadoNegativo", false, "TOTAL", -1, "", "-5", ""},
    {"TotalNegativo", false, "TOTAL", -1, "", "-5", "Debe ingresar un positivo.", true},
    {"TotalConLetras", false, "TOTAL", -1, "", "abc", "Debe Ingresar un valor numérico.", true},
    {"SubtotalDeCompraConLetras", true, "SubArticulos", -1, "", "abc", "El Campo debe ser numerico"},
    {"SubtotalDeCompra", true, "SubArticulos", -1, "", "500", ""},
    // discounts
    {"Descuento", false, "PorcentDescuento", -1, "", "10", ""},
    {"DescuentoConComa", false, "PorcentDescuento", -1, "", "10,5", ""},
    {"DescuentoConLetras", false, "PorcentDescuento", -1, "", "abc", "El Campo debe ser numerico"},
    {"DescuentoNegativo", false, "PorcentDescuento", -1, "", "-1", "El Porcentaje debe ser >= 0 y <= 100"},
    {"DescuentoMayorA100", false, "PorcentDescuento", -1, "", "101", "El Porcentaje debe ser >= 0 y <= 100"},
    {"DescuentoSobreElMaximo", false, "PorcentDescuento", -1, "", "20",
     "* No se puede ingresar un descuento mayor al 15 %"},
    {"DescuentoTotalSobreElMaximo", false, "PorcentDescuento", -1, "", "100",
     "* No se puede ingresar un descuento mayor al 15 %"},
    {"DescuentoDeCompraSinMaximo", true, "PorcentDescuento", -1, "", "20", ""},
    {"DescuentoEnImporte", false, "ImpDescuento", -1, "", "150,18", ""},
    {"DescuentoEnImporteConLetras", false, "ImpDescuento", -1, "", "x", "El Campo debe ser numerico"},
    {"DescuentoDeSeccion", false, "PorcentDescuento2", -1, "", "5", ""},
    {"DescuentoDeSeccionVacia", false, "PorcentDescuento3", -1, "", "5",
     "No puede descontar Otros Conceptos porque el Importe es 0.00"},
    {"DescuentoEnCascada", true, "PorcMDescuento1", -1, "", "10", ""},
    {"DescuentoEnCascadaSobre100", true, "PorcMDescuento1", -1, "", "150",
     "El Porcentaje debe ser >= 0 y <= 100"},
    {"DescuentoEnCascadaConLetras", true, "PorcMDescuento2", -1, "", "x", "El Campo debe ser numerico"},
    // payment cells
    {"CuentaDePago", false, "MP_Cuenta", ColPagos::Cuenta, "", "EF", ""},
    {"CuentaVacia", false, "MP_Cuenta", ColPagos::Cuenta, "", "",
     "Debe informar el Medio de Pago\nBN: BANCO NACION"},
    {"CuentaInexistente", false, "MP_Cuenta", ColPagos::Cuenta, "", "ZZ",
     "Tipo de Movimiento Incorrecto!!!\n\nPosibles Valores:\n"},
    {"ImporteNegativoDeVenta", false, "MP_Importe", ColPagos::Importe, "EF", "-150", ""},
    {"ImporteConComaYPunto", false, "MP_Importe", ColPagos::Importe, "EF", "1.234,5", ""},
    {"ImporteVacio", false, "MP_Importe", ColPagos::Importe, "EF", "", "Debe informar el Importe"},
    {"ImporteConLetras", false, "MP_Importe", ColPagos::Importe, "EF", "abc",
     "Campo Importe: Se requiere un valor numerico"},
    {"ImporteEnorme", false, "MP_Importe", ColPagos::Importe, "EF", "999999999999999999",
     "Campo Importe: Se requiere un valor numerico"},
    {"ImporteDeCompraConLetras", true, "MP_Importe", ColPagos::Importe, "EF", "12a",
     "Campo Importe: Se requiere un valor numerico"},
    {"Clearing", false, "MP_CLEARING", ColPagos::Clearing, "CH", "72", ""},
    {"ClearingIncorrecto", false, "MP_CLEARING", ColPagos::Clearing, "CH", "60",
     "Campo Clearing: Valor incorrecto"},
    {"ClearingConLetras", false, "MP_CLEARING", ColPagos::Clearing, "CH", "x",
     "Campo Clearing: Se requiere un valor numerico"},
    {"ClearingNegativo", false, "MP_CLEARING", ColPagos::Clearing, "CH", "-48",
     "Campo Clearing: Se requiere un valor numerico"},
    {"NumeroDeCheque", false, "MP_Comprobante", ColPagos::Numero, "CH", "12345", ""},
    {"NumeroDeChequeConLetras", false, "MP_Comprobante", ColPagos::Numero, "CH", "12a45",
     "Numero Comprobante: Se requiere un valor numerico"},
    {"ChequeSinNumero", false, "MP_Comprobante", ColPagos::Numero, "CH", "",
     "Numero Comprobante: Se requiere un valor"},
    {"EfectivoSinNumero", false, "MP_Comprobante", ColPagos::Numero, "EF", "", ""},
    {"Banco", false, "MP_Banco", ColPagos::CodBanco, "CH", "7", ""},
    {"BancoInexistente", false, "MP_Banco", ColPagos::CodBanco, "CH", "99", "Codigo de Banco Inexistente!!1"},
    {"BancoConComilla", false, "MP_Banco", ColPagos::CodBanco, "CH", "7' OR '1'='1",
     "Codigo de Banco Inexistente!!1"},
    {"ChequeSinBanco", false, "MP_Banco", ColPagos::CodBanco, "CH", "",
     "Codigo de Banco: Se requiere un valor"},
    {"Vencimiento", false, "MP_Vencimiento", ColPagos::Vencimiento, "CH", "14/12/2026", ""},
    {"VencimientoVencido", false, "MP_Vencimiento", ColPagos::Vencimiento, "CH", "13/12/2026",
     "Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (14/12/2026)"},
    {"VencimientoInexistente", false, "MP_Vencimiento", ColPagos::Vencimiento, "CH", "31/02/2026",
     "Campo Vencimiento: Se requiere una Fecha"},
    {"ChequeSinVencimiento", false, "MP_Vencimiento", ColPagos::Vencimiento, "CH", "",
     "Campo Vencimiento: Se requiere una Fecha"},
};

// Each row of kCasos runs as its own test on a freshly set-up demo dialog.
class Validacion : public testsupport::DialogoTotalesDemo, public ::testing::WithParamInterface<Caso> {};

TEST_P(Validacion, MensajeYNadaAceptado) {
    const Caso& c = GetParam();
    ScriptedOperator op;
    // After the cash-invoice set-up, the three untaxed amounts are reset to an empty Currency
    // before loading, so the rows start from taxed amounts only.
    facturaContado();
    d->pOtrosSinIVA = Currency();
    d->pNetoNoGravado = Currency();
    d->pNetoNOGravadoOtrosC = Currency();
    // A purchase row is never a cash invoice and a sale row always is, so the two flags move
    // together from the single `compra` flag.
    d->pEsProveedores = c.compra;
    d->pEsFacturaContado = !c.compra;
    // The voucher date that the due-date rows are compared against: a due date one day earlier is
    // refused, and the same day is accepted.
    d->pFechaCpte = QStringLiteral("14/12/2026");
    // Loading must succeed first; every check below reads state that Cargar sets up.
    ASSERT_TRUE(d->Cargar());
    CajaTexto* caja = nullptr;
    // A negative column means a totals box, looked up by its DataField; otherwise the test types
    // into the payment grid's cell editor.
    if (c.columna < 0) {
        caja = &d->Campo(QLatin1String(c.campo));
        if (c.desbloquear) caja->setLocked(false);
    } else {
        // Row 1 is the first payment row. Its account is written before the editor is configured,
        // because the cheque rows (number, bank, clearing, due date) are judged against the
        // account already on the row.
        d->MSFlexGrid2.setRow(1);
        d->MSFlexGrid2.setCol(c.columna);
        d->MSFlexGrid2.setTextMatrix(1, ColPagos::Cuenta, QString::fromUtf8(c.cuenta));
        caja = &d->txtEdit2;
        // TextPropiedades prepares the shared editor for the chosen column; the assertion then
        // checks that the editor's DataField is the one the row names. The comparison ignores
        // case, so the table can spell MP_CLEARING and MP_Cuenta as it likes.
        d->TextPropiedades(*caja, c.columna);
        ASSERT_EQ(caja->DataField.compare(QLatin1String(c.campo), Qt::CaseInsensitive), 0);
    }
    // Snapshots taken before typing, so that after a refusal the test can show that the discount,
    // rate, VAT, cascade and row description are unchanged.
    const double descuento = d->pDescuento;
    const QString alicuota = d->pAlicIVA;
    const Currency iva = d->pImporteIVA;
    const double cascada = d->PorcMDescuento1;
    const QString fila = d->MSFlexGrid2.textMatrix(1, ColPagos::Descripcion);
    // A non-empty message marks a refused value; only its first character is read.
    const bool rehusado = *c.mensaje != '\0';
    // Registered before typing because the refusal appears inside CampoValida; it is answered with
    // OK.
    if (rehusado) op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
    caja->setText(QString::fromUtf8(c.texto));
    d->CampoValida(*caja);
    // Must match both ways: an accepted value has to leave mErrorCampo false, not merely show no
    // message.
    EXPECT_EQ(d->mErrorCampo, rehusado);
    if (!rehusado) return;
    // Every refusal in the table shares one title and an OK-only critical box, whatever its text.
    EXPECT_EQ(op.shown.back().title, QStringLiteral("Aviso al operador!!"));
    EXPECT_EQ(op.shown.back().buttons, platform::mb::OKOnly | platform::mb::Critical);
    // Nothing of a refused value is taken.
    EXPECT_EQ(d->pDescuento, descuento);
    EXPECT_EQ(d->pAlicIVA, alicuota);
    EXPECT_EQ(d->pImporteIVA, iva);
    EXPECT_EQ(d->PorcMDescuento1, cascada);
    EXPECT_EQ(d->MSFlexGrid2.textMatrix(1, ColPagos::Descripcion), fila);
}

// The generator turns each row's `nombre` into the test name. googletest needs these names to be
// unique and made only of letters, digits and underscores, which every row keeps.
INSTANTIATE_TEST_SUITE_P(Campos, Validacion, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// Single cases that do not fit the table's one-field, one-message shape.
class CamposSueltos : public testsupport::DialogoTotalesDemo {};

TEST_F(CamposSueltos, UsuarioNoAutorizadoParaLaCuenta) {
    // Logs in a user who is refused the US account. It is set before the operator is scripted and
    // before the voucher loads.
    ModGlobal::gUsuarioLogeado = QStringLiteral("OPERADOR");
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    op.expectMsgBox(QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"),
                    platform::answer::OK);
    entradaRapida("US");
    // The refusal sets the error flag but clears only the grid cell, so the operator can correct
    // the code without retyping it.
    EXPECT_TRUE(d->mErrorCampo);
    EXPECT_EQ(celda(1, ColPagos::Cuenta), QString());   // the row keeps no code
    EXPECT_EQ(d->TxtAux1.Text(), QStringLiteral("US")); // the code stays for the operator
}

// A failure inside a check is no acceptance, whatever the operator answers.
TEST_F(CamposSueltos, UnErrorInesperadoNoPasaElValor) {
    // The check runs once per answer, each time on a new local dialog, so state left by the first
    // answer cannot mask the second.
    for (int respuesta : {platform::answer::Abort, platform::answer::Ignore}) {
        ScriptedOperator op;
        TotalesDialogo t;
        facturaContado(t);
        ASSERT_TRUE(t.Cargar());
        CajaTexto& caja = t.Campo(QStringLiteral("ImpDescuento"));
        // A total of 0,01 makes turning the amount discount into a percentage give a value out of
        // range, which raises the failure inside the check.
        t.Campo(QStringLiteral("TOTAL")).setText(QStringLiteral("0,01"));
        // The percentage of 900 billion on a total of 0,01 is beyond any amount.
        op.expectMsgBox(QStringLiteral("(6)"), respuesta);
        caja.setText(QStringLiteral("900000000000"));
        t.CampoValida(caja);
        EXPECT_TRUE(t.mErrorCampo) << respuesta;
        // The title names the routine where the failure was caught.
        EXPECT_NE(op.shown.back().title.indexOf(QStringLiteral("CampoValida")), -1);
    }
}

// With a total of 0 there is no base for the percentage, so the amount is refused before any
// division and the discount stays at 0.
TEST_F(CamposSueltos, DescuentoEnImporteSobreUnTotalCero) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    d->Campo(QStringLiteral("TOTAL")).setText(QStringLiteral("0"));
    op.expectMsgBox(QStringLiteral("El total es cero"), platform::answer::OK);
    d->Campo(QStringLiteral("ImpDescuento")).setText(QStringLiteral("100"));
    d->CampoValida(d->Campo(QStringLiteral("ImpDescuento")));
    EXPECT_TRUE(d->mErrorCampo);
    EXPECT_EQ(d->pDescuento, 0);
}

// The amount discount is turned back into a percentage of the total: 150,20 / 1502 = 0,10, so 10
// %. The total then follows as for a typed 10 %: a subtotal of 1125 plus 226,80 of VAT gives
// 1351,80.
TEST_F(CamposSueltos, DescuentoEnImporteSeVuelvePorcentajeDelTotal) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    // 150,20 of a total of 1502 is 10 %.
    d->Campo(QStringLiteral("ImpDescuento")).setText(QStringLiteral("150,2"));
    d->CampoValida(d->Campo(QStringLiteral("ImpDescuento")));
    EXPECT_FALSE(d->mErrorCampo);
    EXPECT_EQ(texto("PorcentDescuento"), QStringLiteral("10,00"));
    EXPECT_EQ(d->pDescuento, 10);
    EXPECT_EQ(texto("TOTAL"), QStringLiteral("1.351,80"));
}

} // namespace
