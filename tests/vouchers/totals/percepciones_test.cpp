// Perceptions of a sales voucher: who perceives, on what base, under final prices, and their
// share over the voucher's lines.
#include "vouchers/totals/clstotales.h"

#include "totalesdemo.h"

#include "vouchers/totalsdialog/totalesdialogo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace pruebas;
using platform::Currency;

// One row of the parameterised table. The amounts are written the way a person writes them
// ("1000,01") and are parsed by importe. Its ids, letter and branch go straight into Totalizar.
// Its four amounts are the expected total, taxed net and the two perception rates.
struct CasoPercepcion {
    const char* nombre;
    std::vector<Articulo> articulos = {};
    std::vector<Otro> otros = {};
    const char* total;
    const char* netoGravado;
    const char* porcRetIva;
    const char* porcRetIb;
    // Each pair is saved with ajuste before the totals object is created. A case that lists its
    // own pairs replaces this default entirely, so those cases repeat AGENTEDERETENCION.
    std::vector<std::pair<const char*, const char*>> ajustes = {{"AGENTEDERETENCION", "SI"}};
    const char* idPercIva = "";
    const char* idPercIb = "";
    const char* letra = "A";
    const char* sucursal = "";
    const char* alicuotaIb = "";
    // When true, every configuration key starting with AGENTE_RETGAN is deleted before totalling.
    // This leaves the perception agent flag set but not the income-tax one.
    bool sinAgenteGanancias = false;
};

// Ten units at 150 at 21 %: net 1500, VAT 315, total 1815 with no perception. A 3 % perception
// adds 45, giving 1860.
const Articulo mil500 = {"1001", "10", "150", "150", "21"};

// Each entry becomes its own test, named after its nombre field.
const CasoPercepcion casos[] = {
    // The VAT perception follows the perception agent flag, not the income-tax one.
    {.nombre = "SinAgenteDePercepcionNoSePercibeIva",
     .articulos = {mil500},
     .total = "1815",
     .netoGravado = "1500",
     .porcRetIva = "0",
     .porcRetIb = "0",
     .ajustes = {{"AGENTEDERETENCION", "NO"}},
     .idPercIva = "1"},
    {.nombre = "AgenteDePercepcionSinSerloDeGanancias",
     .articulos = {mil500},
     .total = "1860",
     .netoGravado = "1500",
     .porcRetIva = "3",
     .porcRetIb = "0",
     .idPercIva = "1",
     .sinAgenteGanancias = true},
    {.nombre = "NetoIgualAlMinimoDescartaLaPercepcionTipeada",
     .articulos = {{"1001", "10", "100", "100", "21"}},
     .otros = {{"Percepcion IVA", "5", "", "RI"}},
     .total = "1210",
     .netoGravado = "1000",
     .porcRetIva = "0",
     .porcRetIb = "0",
     .idPercIva = "1"},
    {.nombre = "UnCentavoSobreElMinimoSumaALaTipeada",
     // 30,0003 on 1000,01 plus the 5 typed, rounded to 35
     .articulos = {{"1001", "1", "1000,01", "1000,01", "21"}},
     .otros = {{"Percepcion IVA", "5", "", "RI"}},
     .total = "1245,01",
     .netoGravado = "1000,01",
     .porcRetIva = "3",
     .porcRetIb = "0",
     .idPercIva = "1"},
    {.nombre = "BaseConImpuestosSinRecargoDeTarjeta",
     // net 93 + card surcharge 7, internal taxes 5, fuel tax 2: 2 % of 100
     .articulos = {{"1001", "1", "93", "93", "21", "", false, "5", "2"}},
     .otros = {{"Recargo tarjeta", "7", "43101"}},
     .total = "130",
     .netoGravado = "100",
     .porcRetIva = "2",
     .porcRetIb = "0",
     .idPercIva = "6"},
    {.nombre = "ExcluidaDeIvaNoSePercibeNiConPreciosFinales",
     .articulos = {{"1001", "1", "100", "121", "21"}},
     .total = "121",
     .netoGravado = "100",
     .porcRetIva = "0",
     .porcRetIb = "0",
     .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}},
     .idPercIva = "4",
     .letra = "B"},
    {.nombre = "AlicuotaDeIngresosBrutosImpuesta",
     .articulos = {mil500},
     .total = "1860",
     .netoGravado = "1500",
     .porcRetIva = "0",
     .porcRetIb = "3",
     .idPercIb = "2",
     .alicuotaIb = "3"},
    {.nombre = "SinFilaNoSeImponeLaAlicuota",
     .articulos = {mil500},
     .total = "1815",
     .netoGravado = "1500",
     .porcRetIva = "0",
     .porcRetIb = "0",
     .idPercIb = "9",
     .alicuotaIb = "3"},
    {.nombre = "IngresosBrutosConSuPropioMinimo",
     // the rate-0 row has no minimum of its own: the typed 10 stays, whatever the VAT row's
     .articulos = {{"1001", "5", "100", "100", "21"}},
     .otros = {{"Percepcion IIBB", "10", "", "RB"}},
     .total = "615",
     .netoGravado = "500",
     .porcRetIva = "0",
     .porcRetIb = "0",
     .idPercIva = "1",
     .idPercIb = "7"},
    {.nombre = "NotaDeCreditoPercibeEnNegativo",
     // -1500 is above both minimums by its size: -45 of VAT perception (3 %), -30 of gross
     // income (2 %), as the sale it reverses
     .articulos = {{"1001", "-10", "150", "150", "21"}},
     .total = "-1890",
     .netoGravado = "-1500",
     .porcRetIva = "3",
     .porcRetIb = "2",
     .idPercIva = "1",
     .idPercIb = "8"},
    {.nombre = "PreciosFinalesPuntoDeVentaInscripto",
     // 124 holds net, VAT, 1 of internal taxes and 2 % of (net + 1)
     .articulos = {{"1001", "1", "100", "124", "21", "", false, "1"}},
     .total = "124",
     .netoGravado = "99,9837",
     .porcRetIva = "0",
     .porcRetIb = "2",
     .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}, {"PUNTOVENTARENTAS", "0002"}},
     .idPercIb = "8",
     .letra = "B",
     .sucursal = "2"},
    {.nombre = "PreciosFinalesOtroPuntoDeVenta",
     // elsewhere the perception is on the net alone: 100 + 21 + 1 + 2
     .articulos = {{"1001", "1", "100", "124", "21", "", false, "1"}},
     .total = "124",
     .netoGravado = "100",
     .porcRetIva = "0",
     .porcRetIb = "2",
     .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}, {"PUNTOVENTARENTAS", "0002"}},
     .idPercIb = "8",
     .letra = "B",
     .sucursal = "3"},
    {.nombre = "PreciosFinalesParaPercepcionesInscripto",
     // the perception goes on top of the final price: 2 % of 102,6529
     .articulos = {{"1001", "1", "100", "124", "21", "", false, "1"}},
     .total = "126,05",
     .netoGravado = "101,6529",
     .porcRetIva = "0",
     .porcRetIb = "2",
     .ajustes = {{"AGENTEDERETENCION", "SI"},
                 {"PRECIOSFINALES", "SI"},
                 {"PRECIOSFINALESPERC", "SI"},
                 {"PUNTOVENTARENTAS", "0002"}},
     .idPercIb = "8",
     .letra = "B",
     .sucursal = "2"},
    {.nombre = "PreciosFinalesAmbasPercepcionesSobreElNuevoNeto",
     // 126 = 100 + 21 + 3 % + 2 %: both perceptions on the same net
     .articulos = {{"1001", "1", "100", "126", "21"}},
     .total = "126",
     .netoGravado = "100",
     .porcRetIva = "3",
     .porcRetIb = "2",
     .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}},
     .idPercIva = "5",
     .idPercIb = "8",
     .letra = "B",
     .sucursal = "3"},
    {.nombre = "DosAlicuotasSinRecalcular",
     .articulos = {{"1001", "1", "100", "121", "21"}, {"1002", "1", "100", "110,5", "10,5"}},
     .total = "237,5",
     .netoGravado = "200",
     .porcRetIva = "3",
     .porcRetIb = "0",
     .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}},
     .idPercIva = "5",
     .letra = "B"},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoPercepcion& c, std::ostream* os) {
    *os << c.nombre;
}

// The demo company with perceptions without minimum, of no rate, and a second VAT one.
class ConPercepciones : public TotalesDemo {
protected:
    // Adds four perception rows to the demo data: '   5' is VAT at 3 % with minimum 0, '   6' is
    // VAT at 2 %, '   7' has rate 0 and minimum 50000, and '   8' is gross income at 2 % with
    // minimum 0. The codes are padded with leading spaces to four characters.
    void SetUp() override {
        TotalesDemo::SetUp();
        sql(QStringLiteral(
            "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, "
            "CIVA_Excluir3) VALUES ('   5', 'IVA SIN MINIMO', 3, 0, '0'), "
            "('   6', 'IVA 2', 2, 0, '0'), ('   7', 'IIBB SIN ALICUOTA', 0, 50000, '0'), "
            "('   8', 'IIBB SIN MINIMO', 2, 0, '0')"));
    }
    // The tests assign the global imposed gross-income rate. Clearing it here stops one test's
    // rate from reaching the next.
    void TearDown() override {
        ModIIBBRetPercOnLine::gAlicuotaPercepcionIB.clear();
        TotalesDemo::TearDown();
    }
};

// The fixture with its extra perception rows, driven by one CasoPercepcion per instance.
class Percepciones : public ConPercepciones, public ::testing::WithParamInterface<CasoPercepcion> {};

TEST_P(Percepciones, TotalNetoYAlicuotas) {
    const CasoPercepcion& c = GetParam();
    // Settings are saved before clsTotales is constructed at the line below, because the class
    // reads them when it is created.
    for (const auto& [clave, valor] : c.ajustes)
        ajuste(clave, valor);
    if (c.sinAgenteGanancias)
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'AGENTE_RETGAN%'"));
    // Assigned in every case, even when empty, so a rate imposed by an earlier case is never
    // reused.
    ModIIBBRetPercOnLine::gAlicuotaPercepcionIB = t(c.alicuotaIb);
    testsupport::ScriptedOperator op;
    clsTotales tot;
    auto articulos = grillaArticulos(c.articulos);
    auto otros = grillaOtros(c.otros);
    // The branch argument comes last. With ASSERT, a failed totalling stops the case before the
    // amount checks run.
    ASSERT_TRUE(tot.Totalizar(nullptr, articulos.get(), otros.get(), QStringLiteral("1"), t(c.letra), false,
                              false, false, true, QStringLiteral("NOENVIADO"), QString(), true, t(c.idPercIb),
                              t(c.idPercIva), nullptr, QString(), t(c.sucursal)));
    // For example, AgenteDePercepcionSinSerloDeGanancias gives 1815 + 3 % of 1500 = 1860 and a VAT
    // perception rate of 3.
    EXPECT_EQ(tot.mTotal, importe(c.total));
    EXPECT_EQ(tot.mNetoGravado, importe(c.netoGravado));
    EXPECT_EQ(tot.mPorcentajeRetIVA, importe(c.porcRetIva));
    EXPECT_EQ(tot.mPorcentajeRetIB, importe(c.porcRetIb));
}

// The name generator gives each instance its nombre, so a failure names the case directly.
INSTANTIATE_TEST_SUITE_P(Ventas, Percepciones, ::testing::ValuesIn(casos),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A perception row the run reads needs its data: a Null minimum where its rate applies, or a
// Null rate where it is taken (the VAT rate once the taxed net is not zero, the gross-income rate
// unless another rate replaces it), is told once and nothing is totalled; a row whose rate does
// not apply is not asked for its minimum.
TEST_F(ConPercepciones, FilaDePercepcionIncompletaTerminaLaCorrida) {
    // With the agent flag on, the VAT perception rows are actually read.
    ajuste("AGENTEDERETENCION", "SI");
    // '  11' has a Null minimum, '  12' has rate 0 and a Null minimum, and '  13' has a Null rate.
    sql(QStringLiteral(
        "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, "
        "CIVA_Excluir3) VALUES ('  11', 'SIN MINIMO CARGADO', 3, NULL, '0'), "
        "('  12', 'SIN ALICUOTA NI MINIMO', 0, NULL, '0'), ('  13', 'SIN ALICUOTA CARGADA', NULL, 0, '0')"));
    // These texts must match the shown message exactly, accents and quotes included.
    const char* sinMinimo = "La percepción \"11\" no tiene cargado su mínimo no imponible.";
    const char* sinAlicuota = "La percepción \"13\" no tiene cargada su alícuota.";
    // Same quantities as mil500, but with the seventh field true. The line counts as exempt, so
    // there is no taxed net and the total is 1500.
    const Articulo exento = {"1001", "10", "150", "150", "21", "", true};
    // A nullptr mensaje means the run must total to the given amount. Otherwise exactly that
    // message is expected and nothing is totalled.
    struct {
        const char* iva;
        const char* ib;
        const char* mensaje; // nullptr: totalled
        const char* total;
        const char* alicuotaIb = "";
        bool sinGravado = false; // an exempt line only: no taxed net
    } const codigos[] = {
        {"11", "", sinMinimo, nullptr},
        {"", "11", sinMinimo, nullptr},
        {"12", "12", nullptr, "1815"},
        {"13", "", sinAlicuota, nullptr},
        {"", "13", sinAlicuota, nullptr},
        // Another gross-income rate takes the place of the missing one: 2,5 % of 1500.
        {"", "13", nullptr, "1852,5", "2,5"},
        // Without taxed net the VAT rate is never taken.
        {"13", "", nullptr, "1500", "", true},
    };
    // Each code pair gets a fresh grid, operator and clsTotales, so one pair's messages and state
    // never reach the next.
    for (const auto& c : codigos) {
        SCOPED_TRACE(std::string(c.iva) + "/" + c.ib + "/" + c.alicuotaIb);
        ModIIBBRetPercOnLine::gAlicuotaPercepcionIB = t(c.alicuotaIb);
        auto articulos = grillaArticulos({c.sinGravado ? exento : mil500});
        testsupport::ScriptedOperator op;
        // The message is scripted to be answered with OK. A case without a message scripts none.
        if (c.mensaje) op.expectMsgBox(t(c.mensaje), platform::answer::OK);
        clsTotales tot;
        // Preset so the failing cases can show that mTotal is left untouched when the run stops.
        tot.mTotal = importe("999");
        const auto total = tot.ObtieneImporte(nullptr, articulos.get(), nullptr, QStringLiteral("1"),
                                              QStringLiteral("A"), t(c.ib), t(c.iva));
        if (c.mensaje) {
            EXPECT_FALSE(total);
            EXPECT_EQ(tot.mTotal, importe("999"));
            // Exactly one message: the missing data is reported once, not once per place it is
            // read.
            EXPECT_EQ(op.shown.size(), 1u);
            if (!op.shown.empty()) {
                EXPECT_EQ(op.shown[0].buttons, platform::mb::OKOnly | platform::mb::Critical);
            }
        } else {
            EXPECT_TRUE(total);
            if (total) {
                // For example, row '  12' has rate 0, so its missing minimum is never asked for,
                // and the total stays at the plain 1815.
                EXPECT_EQ(*total, importe(c.total));
            }
        }
    }
}

// ---- the even share over the lines

TEST_F(TotalesDemo, ProporcionalReparteTodoEntreLasLineasConTotal) {
    // Four lines carry a Total: the task (10), two articles (5 and 0) and the freight (3,63). The
    // share goes only to lines with a non-zero total, so there are three parts.
    clsTotales tot;
    auto tareas = grillaTareas({{"CORT", "1", "10"}});
    tareas->setTextMatrix(1, ColTareas::Total, QStringLiteral("10"));
    auto articulos = grillaArticulos({{"1001", "1", "5", "5"}, {"1002", "1", "0", "0"}});
    articulos->setTextMatrix(1, ColArt::Total, QStringLiteral("5"));
    // The zero total keeps this article out of the share.
    articulos->setTextMatrix(2, ColArt::Total, QStringLiteral("0"));
    auto otros = grillaOtros({{"Flete", "3"}});
    otros->setTextMatrix(1, ColOtros::Importe, QStringLiteral("3,63"));

    // The amount shared is the VAT plus gross-income perception. cada is the unrounded amount per
    // line, and partes are the rounded amounts in line order.
    struct {
        const char* iva;
        const char* ib;
        const char* cada;
        std::vector<const char*> partes;
    } const reparto[] = {
        {"60", "30", "30", {"30", "30", "30"}},
        {"100", "0", "33,3333", {"33,34", "33,33", "33,33"}},
        {"0,005", "0", "0,0017", {"0", "0", "0,005"}},
        {"0", "0", "0", {}},
    };
    for (const auto& c : reparto) {
        SCOPED_TRACE(c.iva);
        // For example, 60 + 30 = 90 over three lines gives 30 each. 100 gives 33,3333 each,
        // rounded to 33,34, 33,33 and 33,33, with the extra cent on the first line. 0,005 rounds
        // to 0 on the first two lines, and the whole 0,005 lands on the last.
        tot.mPercepcionIVA = importe(c.iva);
        tot.mPercepcionIBrutos = importe(c.ib);
        QList<Currency> partes;
        // Returns the per-line amount and fills partes. When nothing is shared, partes stays
        // empty.
        EXPECT_EQ(tot.ImporteProporcionalPercep(tareas.get(), articulos.get(), otros.get(), &partes),
                  importe(c.cada));
        // Checked with ASSERT before the loop indexes the expected parts.
        ASSERT_EQ(partes.size(), qsizetype(c.partes.size()));
        Currency suma;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], importe(c.partes[size_t(i)]));
            suma += partes[i];
        }
        // The rounded parts must add back to the exact perception, e.g. 33,34 + 33,33 + 33,33 =
        // 100.
        if (!partes.isEmpty()) {
            EXPECT_EQ(suma, importe(c.iva) + importe(c.ib));
        }
    }
    tot.mPercepcionIVA = importe("90");
    tot.mPercepcionIBrutos = Currency();
    // Without grids there is no line with a total, so even a perception of 90 gives zero. The
    // partes argument is left out here.
    EXPECT_EQ(tot.ImporteProporcionalPercep(nullptr, nullptr, nullptr), Currency()) << "no line with a total";
    EXPECT_EQ(tot.ImportePercep5329(), Currency());
}

} // namespace
