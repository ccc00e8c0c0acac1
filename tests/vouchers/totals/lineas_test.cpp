// The line totalisers: the money cells of one line from its price and quantity.
#include "vouchers/totals/clstotales.h"

#include "totalesdemo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace pruebas;
using Celdas = std::map<int, const char*>;

// A one-line grid holding `celdas`.
std::unique_ptr<platform::Grid> unaLinea(int columnas, const Celdas& celdas) {
    // Row 0 is the header and row 1 the line under test. Columns not named in celdas stay empty.
    auto g = std::make_unique<platform::Grid>(2, columnas);
    for (const auto& [col, texto] : celdas)
        g->setTextMatrix(1, col, t(texto));
    return g;
}

// Only the named columns are checked, so a case says nothing about cells it leaves out.
void comparar(const platform::Grid& g, const Celdas& esperadas) {
    for (const auto& [col, texto] : esperadas)
        EXPECT_EQ(g.textMatrix(1, col), t(texto)) << "columna " << col;
}

// ---- articles

struct CasoArticulo {
    // Test name, used for printing and as the test's name.
    const char* nombre;
    const char* letra;
    Celdas celdas;
    Celdas esperadas;
    // Passed to the engine as its rounding switch. EquivalenciaSinRedondearTresDecimales turns it
    // off to get three decimals.
    bool redondear = true;
    // Voucher type passed to the engine. Empty unless the case is about a type, as the proforma
    // "FP" is.
    const char* tc = "";
    // Turns the PRECIOSFINALES setting on before the line is totalled.
    bool preciosFinales = false;
};

// In LetraANetaConDescuento, A shows the net 100,00, and the discount is 2 × 100 × 10% = 20,
// giving a total of 180 and a VAT price of 90 × 1,21 = 108,9. A credit-note quantity of -2 keeps
// 121,00 shown and gives -242. C at 10,5% shows 110,50, and 3 units make 331,5. Unrounded, 10,1234
// × 1,21 = 12,2493…, shown as 12,249. Final prices show 121 + 1,5 + 0,5 = 123,00.
const CasoArticulo casosArticulo[] = {
    {.nombre = "LetraBConDescuentoEImpuestos",
     .letra = "B",
     .celdas = {{ColArt::Codigo, "1001"},
                {ColArt::Cantidad, "2"},
                {ColArt::PorcDtoArticulo, "10"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"},
                {ColArt::Impuestos, "1,5"},
                {ColArt::Itc, "0,5"},
                {ColArt::RedondeoLinea, "0,01"}},
     // 121 shown; 10 off with VAT 12,1 per unit; 242 - 24,2; then 2 x (1,5 + 0,5) and the adjustment
     .esperadas = {{ColArt::Importe, "121,00"},
                   {ColArt::ImporteDescuentoArticulo, "24,2"},
                   {ColArt::Total, "217,8"},
                   {ColArt::TotalFinal, "221,81"}}},
    {.nombre = "LetraANetaConDescuento",
     .letra = "A",
     .celdas = {{ColArt::Cantidad, "2"},
                {ColArt::PorcDtoArticulo, "10"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"}},
     .esperadas = {{ColArt::Importe, "100,00"},
                   {ColArt::PrecioSinIva, "100,00"},
                   {ColArt::ImporteDescuentoArticulo, "20"},
                   {ColArt::Total, "180"},
                   {ColArt::PrecioConIva, "108,9"},
                   {ColArt::TotalFinal, "180"}}},
    {.nombre = "CantidadNegativaDeUnaNotaDeCredito",
     .letra = "B",
     // a delivery note loaded as a credit note: the price stays, the totals turn negative
     .celdas = {{ColArt::Cantidad, "-2"}, {ColArt::PrecioSinIva, "100"}, {ColArt::TasaIva, "21"}},
     .esperadas = {{ColArt::Importe, "121,00"}, {ColArt::Total, "-242"}, {ColArt::TotalFinal, "-242"}}},
    {.nombre = "LetraCMuestraElPrecioConIva",
     .letra = "C",
     .celdas = {{ColArt::Cantidad, "3"}, {ColArt::PrecioSinIva, "100"}, {ColArt::TasaIva, "10,5"}},
     .esperadas = {{ColArt::Importe, "110,50"}, {ColArt::Total, "331,5"}}},
    {.nombre = "SinTasaEnLaLineaLaGeneral",
     .letra = "A",
     // the price with VAT takes the line's rate, which without one is the general rate
     .celdas = {{ColArt::Cantidad, "1"}, {ColArt::PrecioSinIva, "100"}},
     .esperadas = {{ColArt::Importe, "100,00"}, {ColArt::PrecioConIva, "121"}}},
    {.nombre = "ExentaSinIva",
     .letra = "A",
     .celdas = {{ColArt::Cantidad, "1"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"},
                {ColArt::EsExento, "1"}},
     .esperadas = {{ColArt::Importe, "100,00"}, {ColArt::PrecioConIva, "100"}}},
    {.nombre = "ExentaEnLetraBPrecioNeto",
     .letra = "B",
     .celdas = {{ColArt::Cantidad, "2"},
                {ColArt::PorcDtoArticulo, "10"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"},
                {ColArt::EsExento, "1"}},
     .esperadas = {{ColArt::Importe, "100,00"},
                   {ColArt::ImporteDescuentoArticulo, "20"},
                   {ColArt::Total, "180"}}},
    {.nombre = "ProformaSinTasaNoLlevaIva",
     .letra = "B",
     .celdas = {{ColArt::Cantidad, "1"}, {ColArt::PrecioSinIva, "100"}},
     .esperadas = {{ColArt::Importe, "100,00"}},
     .tc = "FP"},
    {.nombre = "ListaConIvaCopiaElPrecio",
     .letra = "B",
     .celdas = {{ColArt::Cantidad, "1"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"},
                {ColArt::ListaConIva, "-1"},
                {ColArt::PrecioConIva, "121,004"}},
     .esperadas = {{ColArt::Importe, "121,00"}}},
    {.nombre = "EquivalenciaSinRedondearTresDecimales",
     .letra = "B",
     .celdas = {{ColArt::Cantidad, "1"},
                {ColArt::CantidadEquiv, "12"},
                {ColArt::PrecioSinIva, "10,1234"},
                {ColArt::TasaIva, "21"}},
     .esperadas = {{ColArt::Importe, "12,249"}},
     .redondear = false},
    {.nombre = "PreciosFinalesConImpuestosPorUnidad",
     .letra = "A",
     .celdas = {{ColArt::Cantidad, "1"},
                {ColArt::PrecioSinIva, "100"},
                {ColArt::TasaIva, "21"},
                {ColArt::Impuestos, "1,5"},
                {ColArt::Itc, "0,5"}},
     .esperadas = {{ColArt::Importe, "123,00"}, {ColArt::Total, "121"}, {ColArt::TotalFinal, "123"}},
     .preciosFinales = true},
};

void PrintTo(const CasoArticulo& c, std::ostream* os) {
    *os << c.nombre;
}

class LineaArticulos : public TotalesDemo, public ::testing::WithParamInterface<CasoArticulo> {};

TEST_P(LineaArticulos, Celdas) {
    const CasoArticulo& c = GetParam();
    // Switched before tot is built, so that the setting is in place when the line is totalled.
    if (c.preciosFinales) ajuste("PRECIOSFINALES", "SI");
    clsTotales tot;
    auto g = unaLinea(ColArt::NumColumnas, c.celdas);
    // The grid is rebuilt for each case. The code "1001" and both false flags are the same in
    // every case.
    tot.TotalizaLineaArticulos(*g, 1, t(c.letra), QStringLiteral("1001"), false, false, c.redondear, t(c.tc));
    comparar(*g, c.esperadas);
}

INSTANTIATE_TEST_SUITE_P(Lineas, LineaArticulos, ::testing::ValuesIn(casosArticulo),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Under final prices the price shown carries the per-unit taxes: totalling the line again
// from it must not add them once more.
TEST_F(TotalesDemo, ArticuloPreciosFinalesOtraVezDaLoMismo) {
    // First pass: shown 121 + 1,5 + 0,5 = 123,00, total 2 × 121 = 242, and the final total 242 + 2
    // × (1,5 + 0,5) = 246.
    ajuste("PRECIOSFINALES", "SI");
    clsTotales tot;
    auto g = unaLinea(ColArt::NumColumnas, {{ColArt::Cantidad, "2"},
                                            {ColArt::PrecioSinIva, "100"},
                                            {ColArt::TasaIva, "21"},
                                            {ColArt::Impuestos, "1,5"},
                                            {ColArt::Itc, "0,5"}});
    tot.TotalizaLineaArticulos(*g, 1, QStringLiteral("B"), QString(), false, false, true);
    const Celdas primera = {{ColArt::Importe, "123,00"}, {ColArt::Total, "242"}, {ColArt::TotalFinal, "246"}};
    comparar(*g, primera);
    // Two more passes, now with the fifth argument true, must leave all three cells as the first
    // pass wrote them. The taxes already in 123 are not added on top a second time.
    for (int vez = 0; vez < 2; ++vez) {
        tot.TotalizaLineaArticulos(*g, 1, QStringLiteral("B"), QString(), true, false, true);
        comparar(*g, primera);
    }
}

TEST_F(TotalesDemo, ArticuloConCantidadIlegibleQuedaComoEstaba) {
    testsupport::ScriptedOperator op;
    // A bad quantity is reported with the grid, line and column, and answered OK.
    op.expectMsgBox(QStringLiteral("Artículos, línea 1, columna \"Cant.\": no es un número: \"dos\""),
                    platform::answer::OK);
    clsTotales tot;
    auto g = unaLinea(ColArt::NumColumnas, {{ColArt::Cantidad, "dos"},
                                            {ColArt::PrecioSinIva, "100"},
                                            {ColArt::Importe, "7"},
                                            {ColArt::Total, "9"}});
    tot.TotalizaLineaArticulos(*g, 1, QStringLiteral("B"), QString(), false, false, true);
    // Nothing is rewritten: Importe 7 and Total 9 stay, and the price keeps "100" without being
    // reformatted to "100,00".
    comparar(*g, {{ColArt::Importe, "7"}, {ColArt::Total, "9"}, {ColArt::PrecioSinIva, "100"}});
}

// ---- tasks

struct CasoTarea {
    const char* nombre;
    const char* letra;
    // Task code the engine looks up, to find whether the task is exempt.
    const char* tarea;
    Celdas celdas;
    Celdas esperadas;
    // Passed as the engine's total-final switch. TotalFinalSinLeerLaTarea sets it with a task code
    // that is not in the table.
    bool totalFinal = false;
    bool clienteExento = false;
};

// A time of 1:30 is 1,5 h, and at 100 per hour that is 150. B adds 21%: shown 121,00 and total
// 181,50. Both "1,5" and "2.5" read as hours, and no time gives 0,00. COST is exempt in the table,
// so it gets no VAT and EsExento is "1". A rate of 27 gives 127. With the total-final switch, the
// shown 200 is kept, and 0:45 = 0,75 h × 200 = 150.
const CasoTarea casosTarea[] = {
    {.nombre = "LetraBConIva",
     .letra = "B",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1:30"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Importe, "121,00"},
                   {ColTareas::EsExento, "0"},
                   {ColTareas::Total, "181,50"},
                   {ColTareas::ImporteSinIva, "100"}}},
    {.nombre = "LetraASinIva",
     .letra = "A",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1:30"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Importe, "100,00"}, {ColTareas::Total, "150,00"}}},
    {.nombre = "LetraCSinIva",
     .letra = "C",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1:30"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Importe, "100,00"}, {ColTareas::Total, "150,00"}}},
    {.nombre = "HorasConComa",
     .letra = "A",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1,5"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Total, "150,00"}}},
    {.nombre = "HorasConPunto",
     .letra = "A",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "2.5"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Total, "250,00"}}},
    {.nombre = "SinTiempoTotalCero",
     .letra = "B",
     .tarea = "CORT",
     .celdas = {{ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Total, "0,00"}}},
    {.nombre = "TareaExentaEnLaTabla",
     .letra = "B",
     .tarea = "COST",
     .celdas = {{ColTareas::Cantidad, "1"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Importe, "100,00"}, {ColTareas::EsExento, "1"}, {ColTareas::Total, "100,00"}}},
    {.nombre = "ClienteExentoEnServicios",
     .letra = "B",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1"}, {ColTareas::ImporteSinIva, "100"}},
     .esperadas = {{ColTareas::Importe, "100,00"}, {ColTareas::EsExento, "0"}},
     .clienteExento = true},
    {.nombre = "TasaPropia",
     .letra = "B",
     .tarea = "CORT",
     .celdas = {{ColTareas::Cantidad, "1"}, {ColTareas::ImporteSinIva, "100"}, {ColTareas::TasaIva, "27"}},
     .esperadas = {{ColTareas::Importe, "127,00"}, {ColTareas::Total, "127,00"}}},
    {.nombre = "TotalFinalSinLeerLaTarea",
     .letra = "B",
     .tarea = "NOEXISTE",
     .celdas = {{ColTareas::Cantidad, "0:45"},
                {ColTareas::ImporteSinIva, "100"},
                {ColTareas::Importe, "200"}},
     .esperadas = {{ColTareas::Importe, "200"}, {ColTareas::Total, "150,00"}},
     .totalFinal = true},
};

void PrintTo(const CasoTarea& c, std::ostream* os) {
    *os << c.nombre;
}

class LineaTareas : public TotalesDemo, public ::testing::WithParamInterface<CasoTarea> {};

TEST_P(LineaTareas, Celdas) {
    const CasoTarea& c = GetParam();
    // Marks COST as exempt in the task table before each case. Only TareaExentaEnLaTabla asks for
    // COST.
    sql(QStringLiteral("UPDATE V_TA_TAREAS SET Exento = 1 WHERE IdTarea = 'COST'"));
    clsTotales tot;
    auto g = unaLinea(ColTareas::NumColumnas, c.celdas);
    tot.TotalizaLineaTareas(*g, 1, t(c.letra), t(c.tarea), c.totalFinal, c.clienteExento);
    comparar(*g, c.esperadas);
}

// Test names come from nombre, e.g. Lineas/LineaTareas.TasaPropia.
INSTANTIATE_TEST_SUITE_P(Lineas, LineaTareas, ::testing::ValuesIn(casosTarea),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A task code not in the table is reported with its code, and answered OK.
TEST_F(TotalesDemo, TareaInexistenteSeAvisaYLaLineaQuedaComoEstaba) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("La tarea \"XXXX\" no existe."), platform::answer::OK);
    clsTotales tot;
    auto g =
        unaLinea(ColTareas::NumColumnas, {{ColTareas::Cantidad, "1"}, {ColTareas::ImporteSinIva, "100"}});
    tot.TotalizaLineaTareas(*g, 1, QStringLiteral("B"), QStringLiteral("XXXX"));
    // Importe, EsExento and Total stay empty, as unaLinea left them.
    comparar(*g, {{ColTareas::Importe, ""}, {ColTareas::EsExento, ""}, {ColTareas::Total, ""}});
}

// ---- other concepts

struct CasoOtro {
    const char* nombre;
    Celdas celdas;
    // Expected text of the Importe column once the line has been totalled.
    const char* conIva; // column 2 afterwards
    // Marks the customer as exempt. It is passed as the call's last argument.
    bool exentoIva = false;
};

// 100 at the general 21% gives 121,00, and "-1" in the Exento column makes the line exempt
// (100,00). An exempt customer also gives 100,00. A rate of 10,5 in the same column gives 110,50.
// The net is always rewritten as 100,00.
const CasoOtro casosOtro[] = {
    {"TasaGeneral", {{ColOtros::ImporteSinIva, "100"}}, "121,00"},
    {"Exenta", {{ColOtros::ImporteSinIva, "100"}, {ColOtros::Exento, "-1"}}, "100,00"},
    {"ClienteExento", {{ColOtros::ImporteSinIva, "100"}}, "100,00", true},
    {"TasaPropia", {{ColOtros::ImporteSinIva, "100"}, {ColOtros::Exento, "10,5"}}, "110,50"},
};

void PrintTo(const CasoOtro& c, std::ostream* os) {
    *os << c.nombre;
}

class LineaOtros : public TotalesDemo, public ::testing::WithParamInterface<CasoOtro> {};

TEST_P(LineaOtros, ImporteConIva) {
    const CasoOtro& c = GetParam();
    clsTotales tot;
    // The result must be the same for A, B and C: the letter does not change an other-concept
    // line.
    for (const char* letra : {"A", "B", "C"}) {
        // A new grid for each letter, since the call rewrites the line's cells.
        auto g = unaLinea(ColOtros::NumColumnas, c.celdas);
        tot.TotalizaLineaOtrosConceptos(*g, 1, t(letra), false, c.exentoIva);
        comparar(*g, {{ColOtros::ImporteSinIva, "100,00"}, {ColOtros::Importe, c.conIva}});
    }
}

INSTANTIATE_TEST_SUITE_P(Lineas, LineaOtros, ::testing::ValuesIn(casosOtro),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// With the total-final switch, neither cell is rewritten: 100,123 keeps three decimals and the 5
// shown stays.
TEST_F(TotalesDemo, OtroConceptoTotalFinalNoCambiaNada) {
    clsTotales tot;
    auto g =
        unaLinea(ColOtros::NumColumnas, {{ColOtros::ImporteSinIva, "100,123"}, {ColOtros::Importe, "5"}});
    tot.TotalizaLineaOtrosConceptos(*g, 1, QStringLiteral("A"), true);
    comparar(*g, {{ColOtros::ImporteSinIva, "100,123"}, {ColOtros::Importe, "5"}});
}

} // namespace
