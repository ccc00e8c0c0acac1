// Demo vouchers totalled silently: every result of the run against figures worked out by hand.
#include "vouchers/totals/clstotales.h"

#include "casos.h"
#include "totalesdemo.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;

// The fixture runs once for each Caso in casos(), with a fresh TotalesDemo each time.
class CasosSilenciosos : public TotalesDemo, public ::testing::WithParamInterface<Caso> {};

TEST_P(CasosSilenciosos, CadaResultadoAlCentavo) {
    const Caso& c = GetParam();
    // The case's settings are applied before the totals run reads them.
    for (const auto& [clave, valor] : c.ajustes)
        ajuste(clave, valor);
    // The perception with id '   5' has no minimum; the case PreciosFinalesConPercepcionYExento
    // selects it through idPercIva.
    sql(QStringLiteral(
        "INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, "
        "CIVA_Excluir3) VALUES ('   5', 'PERCEPCION IVA SIN MINIMO', 3, 0, '0')"));
    testsupport::ScriptedOperator op;
    clsTotales tot;
    tot.mEsProveedores = c.compra;
    // Aceptar is set to true beforehand, so the final check shows that a silent run leaves it
    // unchanged.
    tot.Aceptar = true;
    auto tareas = grillaTareas(c.tareas);
    auto articulos = grillaArticulos(c.articulos);
    auto otros = grillaOtros(c.otros);

    // If Totalizar returns false, the test stops here and no results are compared.
    ASSERT_TRUE(tot.Totalizar(tareas.get(), articulos.get(), otros.get(), t(c.condicionIva), t(c.letra),
                              false, c.exArticulos, false, true, QStringLiteral("NOENVIADO"), QString(), true,
                              t(c.idPercIb), t(c.idPercIva)));

    const Esperado& e = c.esperado;
    EXPECT_EQ(tot.mTotal, importe(e.total));
    // The debit total is expected to equal the voucher total in every case.
    EXPECT_EQ(tot.mTotalDebitos, importe(e.total));
    EXPECT_EQ(tot.mServiciosSinIVA, importe(e.servicios));
    EXPECT_EQ(tot.mRepuestosSinIVA, importe(e.repuestos));
    EXPECT_EQ(tot.mOtrosSinIVA, importe(e.otros));
    EXPECT_EQ(tot.mAlicIVA, t(e.alicIva));
    EXPECT_EQ(tot.mNetoGravado, importe(e.netoGravado));
    EXPECT_EQ(tot.mNetoNoGravado, importe(e.netoNoGravado));
    EXPECT_EQ(tot.mImporteIVAInsumos, importe(e.ivaInsumos));
    EXPECT_EQ(tot.mImporteIVAOtros, importe(e.ivaOtros));
    EXPECT_EQ(tot.mTotalBL, importe(e.bultos));
    // Esperado has no fields for volume or weight, so both are expected to keep the default
    // Currency value.
    EXPECT_EQ(tot.mTotalM3, platform::Currency());
    EXPECT_EQ(tot.mTotalKG, platform::Currency());
    EXPECT_EQ(tot.mPorcentajeRetIVA, importe(e.porcRetIva));
    EXPECT_EQ(tot.mPorcentajeRetIB, importe(e.porcRetIb));
    EXPECT_EQ(tot.mPorcentajeRetGan, platform::Currency());
    EXPECT_TRUE(tot.Aceptar) << "a silent run leaves the answer as it was";
}

// Each instance is named after its case's nombre, so every nombre must be unique and a valid test
// name.
INSTANTIATE_TEST_SUITE_P(Comprobantes, CasosSilenciosos, ::testing::ValuesIn(casos()),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
