// What a totals run cannot total: a clear message, and the caller's results as they were.
#include "vouchers/totals/clstotales.h"

#include "totalesdemo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;
using platform::Currency;

// Results a run writes, with values no run of these grids would give.
void marcar(clsTotales& tot) {
    // Sets every result a run writes to a value no grid in these tests can produce (a rate text of
    // "x", totals of 999 and 998). A run that writes even one of them before failing then shows up
    // in sinCambios. A field added here needs its own check there.
    tot.mTotal = importe("999");
    tot.mTotalDebitos = importe("998");
    tot.mRepuestosSinIVA = importe("5");
    tot.mNetoGravado = importe("4");
    tot.mAlicIVA = QStringLiteral("x");
    tot.mTotalBL = importe("7");
    tot.mImporteIVAInsumos = importe("3");
    tot.mPorcentajeRetGan = importe("2");
    tot.mImprimirRecibo = true;
}

// Checks the same nine fields marcar sets, against the same values. Both tests below call it after
// each failed call, so a failing run must leave all of them as they were.
void sinCambios(const clsTotales& tot) {
    EXPECT_EQ(tot.mTotal, importe("999"));
    EXPECT_EQ(tot.mTotalDebitos, importe("998"));
    EXPECT_EQ(tot.mRepuestosSinIVA, importe("5"));
    EXPECT_EQ(tot.mNetoGravado, importe("4"));
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("x"));
    EXPECT_EQ(tot.mTotalBL, importe("7"));
    EXPECT_EQ(tot.mImporteIVAInsumos, importe("3"));
    EXPECT_EQ(tot.mPorcentajeRetGan, importe("2"));
    EXPECT_TRUE(tot.mImprimirRecibo);
}

// One bad input: the lines of the three grids, the message the operator must be shown, and the
// voucher letter ("A" unless the case is about another letter). Several messages hold only part of
// the full text, such as the column and the reason without the grid and line.
struct Malo {
    const char* nombre;
    std::vector<Tarea> tareas;
    std::vector<Articulo> articulos;
    std::vector<Otro> otros;
    const char* mensaje;
    const char* letra = "A";
};

const Articulo bien = {"1001", "1", "100", "100", "21"};

// Each case breaks one thing. A cell is empty, not a number, negative or too large, or a rate is
// unknown. CuartaAlicuota uses four lines, each with a different known rate (21, 10,5, 27, 2,5),
// and expects all four named once a fourth distinct rate appears.
const Malo malos[] = {
    {"CantidadVacia",
     {},
     {bien, {"1002", "", "10", "10"}},
     {},
     "Artículos, línea 2, columna \"Cant.\": está vacía."},
    {"CantidadNoNumerica",
     {},
     {{"1002", "dos", "10", "10"}},
     {},
     "columna \"Cant.\": no es un número: \"dos\"."},
    {"PrecioNegativo",
     {},
     {{"1002", "1", "-10", "10"}},
     {},
     "columna \"AuxPrecioSinIVA\": no puede ser negativa"},
    // Letter "B" works the line's net back from the price shown: it must be there.
    {"PrecioMostradoVacioEnLetraB",
     {},
     {{"1002", "1", "10", "", "21"}},
     {},
     "columna \"Importe\": está vacía.",
     "B"},
    {"PrecioDemasiadoGrande",
     {},
     {{"1002", "1", "1000000000000000", "10"}},
     {},
     "columna \"AuxPrecioSinIVA\": es demasiado grande: 1000000000000000."},
    {"InternosNoNumericos",
     {},
     {{"1002", "1", "10", "10", "21", "", false, "1,5x"}},
     {},
     "columna \"Impuestos\""},
    {"TiempoIlegible",
     {{"CORT", "1h30", "100"}},
     {},
     {},
     "Tareas, línea 1, columna \"Cantidad\": no es un número"},
    {"PrecioPorHoraVacio", {{"CORT", "1:30", ""}}, {}, {}, "columna \"ImporteSinIVA\": está vacía."},
    {"ImporteDeOtroConceptoVacio",
     {},
     {},
     {{"Flete", ""}},
     "Otros conceptos, línea 1, columna \"Importe S/Iva\""},
    {"AlicuotaDesconocida",
     {},
     {{"1002", "1", "10", "10", "12"}},
     {},
     "la alícuota de IVA 12 no es conocida."},
    {"AlicuotaDeTareaDesconocida",
     {{"CORT", "1", "100", "19"}},
     {},
     {},
     "la alícuota de IVA 19 no es conocida."},
    {"AlicuotaDeOtroConceptoDesconocida",
     {},
     {},
     {{"Flete", "10", "", "", "3"}},
     "la alícuota de IVA 3 no es conocida."},
    {"CuartaAlicuota",
     {},
     {{"1", "1", "10", "10", "21"},
      {"2", "1", "10", "10", "10,5"},
      {"3", "1", "10", "10", "27"},
      {"4", "1", "10", "10", "2,5"}},
     {},
     "más de tres alícuotas de IVA distintas: 21, 10,5, 27 y 2,5."},
    {"LetraFueraDeLaLista", {}, {bien}, {}, "La letra del comprobante no es válida: \"Z\"", "Z"},
    {"LetraDeDosCaracteres", {}, {bien}, {}, "La letra del comprobante no es válida: \"AB\"", "AB"},
};

// Lets gtest show a failing case by its name instead of a dump of the struct's bytes.
void PrintTo(const Malo& m, std::ostream* os) {
    *os << m.nombre;
}

// Joins the totals fixture with the case parameter, so each case of malos runs as its own test.
class DatosMalos : public TotalesDemo, public ::testing::WithParamInterface<Malo> {};

TEST_P(DatosMalos, SeAvisaYNadaCambia) {
    const Malo& m = GetParam();
    // Two boxes are expected with the same message, both answered OK: one from Totalizar and one
    // from ObtieneImporte, which are both given the same bad grids.
    testsupport::ScriptedOperator op;
    op.expectMsgBox(t(m.mensaje), platform::answer::OK);
    op.expectMsgBox(t(m.mensaje), platform::answer::OK);
    clsTotales tot;
    // Marked before any call, so that whatever a failing call writes is caught by sinCambios.
    marcar(tot);
    auto tareas = grillaTareas(m.tareas);
    auto articulos = grillaArticulos(m.articulos);
    auto otros = grillaOtros(m.otros);

    // A run that cannot total returns false. The letter goes through t, so that cases like "Z" and
    // "AB" reach the engine as typed.
    EXPECT_FALSE(tot.Totalizar(tareas.get(), articulos.get(), otros.get(), QStringLiteral("1"), t(m.letra),
                               false, false, false, true, QStringLiteral("NOENVIADO"), QString(), true));
    sinCambios(tot);
    // ObtieneImporte gives a value that tests false when nothing could be totalled, and it must
    // not touch the results either.
    EXPECT_FALSE(
        tot.ObtieneImporte(tareas.get(), articulos.get(), otros.get(), QStringLiteral("1"), t(m.letra)));
    sinCambios(tot);
    // Exactly two boxes: one per call. Neither call shows its message twice or adds a second box.
    ASSERT_EQ(op.shown.size(), 2u);
    // Told once, with nothing to retry or ignore.
    EXPECT_EQ(op.shown[0].buttons, platform::mb::OKOnly | platform::mb::Critical);
}

// Test names come from nombre, e.g. Totales/DatosMalos.CantidadVacia, so each nombre must be
// unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Totales, DatosMalos, ::testing::ValuesIn(malos),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A failure that is not the data's (here a grid narrower than the articles grid) may be tried
// again; anything but a successful retry ends the run with nothing changed, Ignore included.
TEST_F(TotalesDemo, UnErrorTerminaLaCorridaAunqueSeIgnore) {
    // The second box is answered in each of the three ways in turn. Each pass builds its own
    // operator and totals, so nothing from one answer carries into the next.
    for (int respuesta : {platform::answer::Ignore, platform::answer::Cancel, platform::answer::Abort}) {
        testsupport::ScriptedOperator op;
        // The first box is answered Retry, and the same failure comes up again as a second box
        // with the same "(381)" text. Only that second answer varies, and none of the three may
        // let the run succeed.
        op.expectMsgBox(QStringLiteral("(381)"), platform::answer::Retry);
        op.expectMsgBox(QStringLiteral("(381)"), respuesta);
        clsTotales tot;
        marcar(tot);
        // Two rows (a header plus one line) but only 10 columns, fewer than the articles grid has,
        // so reading the line's columns fails. This is not a data error.
        platform::Grid angosta(2, 10);
        // Row 1 gets a code and a quantity so that it is a filled article line rather than an
        // empty row.
        angosta.setTextMatrix(1, ColArt::Codigo, QStringLiteral("1001"));
        angosta.setTextMatrix(1, ColArt::Cantidad, QStringLiteral("1"));
        EXPECT_FALSE(tot.Totalizar(nullptr, &angosta, nullptr, QStringLiteral("1"), QStringLiteral("A"),
                                   false, false, false, true, QStringLiteral("NOENVIADO"), QString(), true));
        sinCambios(tot);
        ASSERT_EQ(op.shown.size(), 2u);
        // Unlike the data errors' OK-only box, this one offers Retry and Cancel.
        EXPECT_EQ(op.shown[0].buttons, platform::mb::RetryCancel | platform::mb::Critical);
    }
}

// With no grid at all the call still succeeds. The total is a zero Currency, the rate text is
// "0,00", and services and the non-taxed net are zero. Nothing in this fixture adds a perception,
// so the total is zero.
TEST_F(TotalesDemo, SinGrillasSoloLoQueSumanLasPercepciones) {
    testsupport::ScriptedOperator op;
    clsTotales tot;
    const auto total =
        tot.ObtieneImporte(nullptr, nullptr, nullptr, QStringLiteral("1"), QStringLiteral("b"));
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, Currency());
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("0,00"));
    EXPECT_EQ(tot.mServiciosSinIVA, Currency());
    EXPECT_EQ(tot.mNetoNoGravado, Currency());
}

TEST_F(TotalesDemo, ImporteNetoSinIvaNiPercepciones) {
    // Turns the withholding-agent setting on, to show it does not change the net.
    ajuste("AGENTEDERETENCION", "SI");
    testsupport::ScriptedOperator op;
    clsTotales tot;
    // Two lines: 10 × 150 = 1500, and an exempt line (the `true` is its exento field) of 1 × 40 =
    // 40. The expected net 1540 is their sum, with no VAT and nothing added for perceptions.
    auto articulos =
        grillaArticulos({{"1001", "10", "150", "150", "21"}, {"1002", "1", "40", "40", "21", "", true}});
    const auto neto = tot.ObtieneImporteNeto(nullptr, articulos.get(), nullptr, QStringLiteral("1"),
                                             QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_TRUE(neto);
    EXPECT_EQ(*neto, importe("1540"));
}

} // namespace
