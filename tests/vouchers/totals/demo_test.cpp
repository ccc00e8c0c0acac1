// The demo company's stored vouchers, loaded into the grids as a voucher program loads them and
// totalled silently: every result against the lines worked out by hand.
#include "vouchers/totals/clstotales.h"

#include "cargado.h"
#include "totalesdemo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using pruebas::t;

struct Guardado {
    const char* nombre;
    const char* tc;
    const char* cpte;
    const char* destino; // the type it is turned into; empty: loaded as it is
    bool enPesos;        // a foreign-currency voucher shown in pesos
    const char* total;
    const char* netoGravado;
    const char* servicios;
    const char* repuestos;
    const char* otros;
    const char* ivaInsumos;
    const char* ivaOtros;
    const char* bultos;
};

const Guardado guardados[] = {
    // Tasks 1:30 at 4800 and 0:45 at 6000 (VAT 1512 + 945); coats 2 x 42000, oil 3 x 2500 with 50
    // of internal taxes each, drills 2 x 100000 less 10 % at 10,5 %; concepts 1000, 500 and 250.
    {"FacturaConTareasLotesYSeries", "FC", "000100000101A", "", false, "326039,5", "284950", "11700",
     "271500", "1750", "38115", "367,5", "7"},
    // In dollars at 350: a task hour of 7000, 2 x 21000, freight 3500, all at 21 %.
    {"FacturaEnDolaresEnPesos", "FC", "000100000106A", "", true, "63525", "52500", "7000", "42000", "3500",
     "8820", "735", "2"},
    // What is left to deliver of the order: 6 coats, 5 backpacks at 21 %, 3 bulks of rice at 10,5 %.
    {"PedidoHechoFactura", "NP", "000100000102X", "FC", false, "554832,5", "467000", "0", "467000", "0",
     "87832,5", "0", "14"},
};

void PrintTo(const Guardado& g, std::ostream* os) {
    *os << g.nombre;
}

class ComprobantesDeLaDemo : public TotalesDemo, public ::testing::WithParamInterface<Guardado> {};

TEST_P(ComprobantesDeLaDemo, TotalSilencioso) {
    const Guardado& g = GetParam();
    testsupport::ScriptedOperator op;
    pruebas::Cargado c(g.tc, g.cpte, g.destino, g.enPesos);

    clsTotales tot;
    const auto total = tot.ObtieneImporte(&c.tareas, &c.articulos, &c.otros, QStringLiteral("1"), c.letra);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, importe(g.total));
    EXPECT_EQ(tot.mTotalDebitos, importe(g.total));
    EXPECT_EQ(tot.mNetoGravado, importe(g.netoGravado));
    EXPECT_EQ(tot.mNetoNoGravado, platform::Currency());
    EXPECT_EQ(tot.mServiciosSinIVA, importe(g.servicios));
    EXPECT_EQ(tot.mRepuestosSinIVA, importe(g.repuestos));
    EXPECT_EQ(tot.mOtrosSinIVA, importe(g.otros));
    EXPECT_EQ(tot.mImporteIVAInsumos, importe(g.ivaInsumos));
    EXPECT_EQ(tot.mImporteIVAOtros, importe(g.ivaOtros));
    EXPECT_EQ(tot.mTotalBL, importe(g.bultos));
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("21,00"));
}

INSTANTIATE_TEST_SUITE_P(Totales, ComprobantesDeLaDemo, ::testing::ValuesIn(guardados),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
