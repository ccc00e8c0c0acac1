// VAT of an amount, prices with or without VAT by letter, and what the totals engine does
// around the grids: removing the card surcharge, showing the totals.
#include "vouchers/totals/clstotales.h"

#include "totalesdemo.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;
using platform::Currency;

// ImporteIVA returns an unrounded double. Without a rate it uses 21, so 100 gives 21. With a rate
// of 21, 0,01 gives 0.0021, well below a cent. A negative rate passes straight through: 100 at -5
// gives -5.
TEST_F(TotalesDemo, ImporteIvaSinRedondear) {
    clsTotales tot;
    EXPECT_DOUBLE_EQ(tot.ImporteIVA(importe("100")), 21);
    EXPECT_DOUBLE_EQ(tot.ImporteIVA(importe("100"), 10.5), 10.5);
    EXPECT_DOUBLE_EQ(tot.ImporteIVA(importe("0,01"), 21), 0.0021);
    EXPECT_DOUBLE_EQ(tot.ImporteIVA(importe("100"), -5), -5);
}

// An amount and a letter, the expected result of each conversion, and the case's flags. exento
// marks the line as exempt and clienteExento the customer. ajuste names a setting the test turns
// to "SI"; when it is empty, the fixture's settings are left as they are.
struct CasoLetra {
    const char* nombre;
    const char* importe;
    const char* letra;
    const char* sinIva;
    const char* conIva;
    bool exento = false;
    bool clienteExento = false;
    const char* ajuste = "";
};

// Traced for 121 at the general 21%. With B, without VAT is 121 / 1,21 = 100 and with VAT is 121 ×
// 1,21 = 146,41. With C, 121 counts as already with VAT (100 and 121). With A, it is left as 121
// both ways. An exempt line or customer keeps 121 unless final prices apply. In CienSinIva, 100 /
// 1,21 keeps four decimals: 82,6446.
const CasoLetra casosLetra[] = {
    {"LetraB", "121", "B", "100", "146,41"},
    {"LetraBMinuscula", "121", "b", "100", "146,41"},
    {"LetraC", "121", "C", "100", "121"},
    {"LetraA", "121", "A", "121", "121"},
    {"LetraAConPreciosFinales", "121", "A", "100", "121", false, false, "PRECIOSFINALES"},
    {"LineaExenta", "121", "B", "121", "121", true},
    {"PreciosFinalesNetos", "121", "B", "121", "146,41", false, false, "PRECIOSFINALESNETO"},
    {"ClienteExento", "121", "B", "121", "121", false, true},
    {"ClienteExentoConPreciosFinales", "121", "B", "100", "121", false, true, "PRECIOSFINALES"},
    {"CienSinIva", "100", "B", "82,6446", "121"},
};

void PrintTo(const CasoLetra& c, std::ostream* os) {
    *os << c.nombre;
}

class SegunLetra : public TotalesDemo, public ::testing::WithParamInterface<CasoLetra> {};

// Both conversions run on the same amount, letter and flags, with one totals object built after
// the setting is switched.
TEST_P(SegunLetra, ConYSinIva) {
    const CasoLetra& c = GetParam();
    if (*c.ajuste) ajuste(c.ajuste, "SI");
    clsTotales tot;
    const QString letra = t(c.letra);
    EXPECT_EQ(tot.ImporteSinIvaSegunLetra(importe(c.importe), letra, c.exento, c.clienteExento),
              importe(c.sinIva));
    EXPECT_EQ(tot.ImporteConIvaSegunLetra(importe(c.importe), letra, c.exento, c.clienteExento),
              importe(c.conIva));
}

// Test names come from nombre, e.g. Iva/SegunLetra.LetraBMinuscula, so they must be unique valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Iva, SegunLetra, ::testing::ValuesIn(casosLetra),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// The condition is changed only after tot is built, yet the next call sees it. Under condition 5,
// 121 in B stays 121 and gAlicIVA drops to 0, so the call reads the condition again itself. An
// explicit rate of 10 still applies: 121 / 1,10 = 110.
TEST_F(TotalesDemo, SinIvaReleeLaCondicionDeLaEmpresa) {
    clsTotales tot;
    ajuste("CONDIVAEMPRESA", "5");
    EXPECT_EQ(tot.ImporteSinIvaSegunLetra(importe("121"), QStringLiteral("B")), importe("121"));
    EXPECT_EQ(tot.gAlicIVA, 0);
    EXPECT_EQ(tot.ImporteSinIvaSegunLetra(importe("121"), QStringLiteral("B"), false, false, 10),
              importe("110"));
}

// ---- around the grids

TEST_F(TotalesDemo, EliminaRecargoDeLaGrillaRecibida) {
    // Four lines. Row 2 holds the card surcharge account with spaces around it, and row 3 has no
    // detail but the same account. Both must be emptied in every column. Row 1 (another account)
    // and row 4 (43102) stay as they are.
    clsTotales tot;
    auto otros = grillaOtros({{"Flete", "10", "41101"},
                              {"Recargo tarjeta", "7", " 43101 "},
                              {"", "3", "43101"},
                              {"Recargo otro", "2", "43102"}});
    // Row 0 is the header. It holds the same account, yet must come through untouched.
    otros->setTextMatrix(0, ColOtros::Cuenta, QStringLiteral("43101")); // a header is never blanked
    tot.EliminaRecargoTjt(otros.get());
    EXPECT_EQ(otros->textMatrix(1, ColOtros::Detalle), QStringLiteral("Flete"));
    for (int f : {2, 3})
        for (int col = 0; col < ColOtros::NumColumnas; ++col)
            EXPECT_TRUE(otros->textMatrix(f, col).isEmpty());
    EXPECT_EQ(otros->textMatrix(4, ColOtros::Cuenta), QStringLiteral("43102"));
    EXPECT_EQ(otros->textMatrix(0, ColOtros::Cuenta), QStringLiteral("43101"));
    // Lines are blanked in place, not removed: the grid still has its five rows.
    EXPECT_EQ(otros->rows(), 5);
    // A null grid is accepted and nothing is done.
    tot.EliminaRecargoTjt(nullptr);

    // Once the surcharge account setting names 43102, row 4 is the one emptied.
    ajuste("CTARECARGO", "43102");
    tot.EliminaRecargoTjt(otros.get());
    EXPECT_TRUE(otros->textMatrix(4, ColOtros::Cuenta).isEmpty());
}

TEST_F(TotalesDemo, MuestraImporteEnLaBarraYLaEtiqueta) {
    clsTotales tot;
    tot.mTotalM3 = importe("1,5");
    tot.mTotalBL = importe("12");
    tot.mTotalKG = importe("3,25");
    // Panels are found by their key text. The fifth panel's existing "x" must be overwritten, and
    // the last panel, with an empty key, must end up empty.
    QList<clsTotales::PanelEstado> barra = {{QStringLiteral("m3"), {}},
                                            {QStringLiteral("BL"), {}},
                                            {QStringLiteral("KG"), {}},
                                            {QStringLiteral("NETO"), {}},
                                            {QStringLiteral("otro"), QStringLiteral("x")},
                                            {QString(), {}}};
    QString etiqueta;
    // With a net of 1000 given, m3, BL, KG and NETO get their label and two decimals. The total
    // "1234,5" goes to the panel before the last (index 4 of 6) as 1234,50. The label gets it with
    // a thousands dot: 1.234,50.
    tot.MuestraImporte(QStringLiteral("1234,5"), &barra, &etiqueta, QStringLiteral("1000"));
    EXPECT_EQ(barra[0].Text, QStringLiteral("M3: 1,50"));
    EXPECT_EQ(barra[1].Text, QStringLiteral("BL: 12,00"));
    EXPECT_EQ(barra[2].Text, QStringLiteral("KG: 3,25"));
    EXPECT_EQ(barra[3].Text, QStringLiteral("NETO: 1000,00"));
    EXPECT_EQ(barra[4].Text, QStringLiteral("1234,50")) << "with a net, the total goes before the last panel";
    EXPECT_EQ(barra[5].Text, QString());
    EXPECT_EQ(etiqueta, QStringLiteral("1.234,50"));

    // Without a net the total goes to the last panel, and NETO shows 0,00.
    QList<clsTotales::PanelEstado> sinNeto = {{QStringLiteral("NETO"), {}}, {QStringLiteral("KG"), {}}};
    tot.MuestraImporte(QStringLiteral("10"), &sinNeto);
    EXPECT_EQ(sinNeto[1].Text, QStringLiteral("10,00")) << "the total panel ends with the total";
    EXPECT_EQ(sinNeto[0].Text, QStringLiteral("NETO: 0,00"));

    // A single panel with a net leaves no panel before the last for the total, and the call must
    // throw platform::Error.
    QList<clsTotales::PanelEstado> uno = {{QString(), {}}};
    EXPECT_THROW(tot.MuestraImporte(QStringLiteral("10"), &uno, nullptr, QStringLiteral("5")),
                 platform::Error);
}

} // namespace
