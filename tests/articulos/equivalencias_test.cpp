/*
 * Tests the Stock unit-equivalence functions on a sandbox company. IdArticuloTieneEquivalencias
 * finds how an article's base unit relates to another unit as an operation "/" or "*" with a
 * coefficient. CantidadEquivalente and CantidadEquivalenteInversa convert quantities along that
 * relation, and ImporteEquivalente applies an operation and coefficient to an amount. The fixture
 * adds S_TA_EQUIV rows for article 9001 and records every SQL text sent, so a test can show that a
 * table was never queried.
 */
#include "articulos/equivalencias.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::ScriptedOperator;

// The demo articles, plus a sweet counted by the unit, the pack (4 units) and the kilogram
// (2 units), one article without a base unit and a unit pair with a zero coefficient.
class UnidadesEquivalentes : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        const auto leer = &testsupport::scriptDb;
        createDb(QStringLiteral("EMPRESA"), {leer("company.sql"), leer("demo.sql"), QStringLiteral(R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES
    ('                     9001', 'CARAMELO', '  UN'),
    ('                     9002', 'SIN UNIDAD', '    ');
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     9001', '  PK', '  UN', 4),
    ('                     9001', '  KG', '  UN', 2),
    ('                     9001', '  CJ', '  UN', 3),
    ('                     9001', '  BL', '  UN', 0);)")});
        openMain(QStringLiteral("EMPRESA"));
        // Names the kilogram, the only unit reached through the base unit: 9001 from pack to
        // kilogram gives "/" with 4 / 2 = 2.
        ModGlobal::gUnidadKG = QStringLiteral("KG");
        // Captures each statement sent, so tests can check which tables were queried.
        ModGlobal::gDB.gCnn().setObserver([this](const QString& t) { enviadas << t; });
    }
    void TearDown() override {
        ModGlobal::gUnidadKG.clear();
        DbSandbox::TearDown();
    }
    QStringList enviadas;
};

TEST_F(UnidadesEquivalentes, LookupFindsTheRouteOperationAndCoefficient) {
    struct Caso {
        const char* articulo;
        const char* referencia; // empty: the base unit, written back
        const char* otra;
        bool hallada;
        const char* operacion;
        double coeficiente;
        const char* referenciaDespues;
    };
    // Units are compared trimmed, and an empty referencia comes back as the trimmed base unit. A
    // miss leaves operacion empty and coeficiente 0; sinUnidad stays false whenever the article
    // has a base unit.
    const Caso casos[] = {
        {"1001", "", "  CM", true, "/", 100, "MT"},       // stored row, from the base unit (trimmed)
        {"1001", "  CM", "  MT", true, "*", 100, "  CM"}, // only stored the other way round
        {"1001", "", "  MT", false, "", 0, "MT"},         // the base unit itself
        {"1002", "", "  CJ", false, "", 0, "UN"},         // no row at all
        {"9001", "  PK", "  KG", true, "/", 2, "  PK"},   // through the base unit: 4 / 2 kilograms
        {"9001", "  PK", "KG", true, "/", 2, "  PK"},     // a trimmed code reaches it too
        {"9001", "  CJ", "  BL", false, "", 0, "  CJ"},   // the kilogram route is for kilograms only
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        QString operacion, referencia = QLatin1String(c.referencia);
        // The presets differ from every expected value, so each write is visible.
        double coeficiente = -1;
        bool sinUnidad = true;
        const bool hallada = Stock::IdArticuloTieneEquivalencias(
            QLatin1String(c.articulo), QLatin1String(c.otra), operacion, referencia, coeficiente, sinUnidad);
        SCOPED_TRACE(std::string(c.articulo) + " " + c.referencia + " -> " + c.otra);
        EXPECT_EQ(hallada, c.hallada);
        EXPECT_EQ(operacion, QLatin1String(c.operacion));
        EXPECT_DOUBLE_EQ(coeficiente, c.coeficiente);
        EXPECT_EQ(referencia, QLatin1String(c.referenciaDespues));
        EXPECT_FALSE(sinUnidad);
    }
}

TEST_F(UnidadesEquivalentes, ABlankBaseUnitAsksNothingOfTheEquivalences) {
    ScriptedOperator op;
    QString operacion = QStringLiteral("?"), referencia;
    double coeficiente = 5;
    bool sinUnidad = false;
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("9002"), QStringLiteral("  UN"),
                                                     operacion, referencia, coeficiente, sinUnidad));
    // A base unit of spaces sets sinUnidad, zeroes coeficiente, leaves operacion as given and
    // returns before S_TA_EQUIV is queried.
    EXPECT_TRUE(sinUnidad);
    EXPECT_EQ(coeficiente, 0);
    EXPECT_EQ(operacion, QStringLiteral("?"));
    for (const QString& t : enviadas)
        EXPECT_FALSE(t.contains(QLatin1String("S_TA_EQUIV"))) << t.toStdString();
}

TEST_F(UnidadesEquivalentes, AMissingArticleIsReportedAndIgnoringItFindsNothing) {
    ScriptedOperator op;
    // An unknown article raises a box titled with the function's name; after Ignore the call
    // returns false with sinUnidad set.
    op.expectMsgBox(QString(), platform::answer::Ignore);
    QString operacion, referencia;
    double coeficiente = 0;
    bool sinUnidad = false;
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("9999"), QStringLiteral("  CM"),
                                                     operacion, referencia, coeficiente, sinUnidad));
    EXPECT_TRUE(sinUnidad);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_TRUE(op.shown[0].title.contains(QLatin1String("IdArticuloTieneEquivalencias")));
}

TEST_F(UnidadesEquivalentes, QuantityConversionsBothWays) {
    struct Caso {
        const char* articulo;
        const char* unidad;
        const char* equiv;
        double cantidad;
        double directa; // CantidadEquivalente
        double inversa; // CantidadEquivalenteInversa
    };
    // For example, 3 MT is 300 CM and 3 CM is 0.03 MT. With no equivalence or a zero coefficient
    // the direct conversion gives 0 while the inverse returns the quantity unchanged. A unit equal
    // to the other, ignoring case, returns the quantity both ways, and 0 stays 0.
    const Caso casos[] = {
        {"1001", "  MT", "  CM", 3, 300, 0.03},
        {"9001", "  UN", "  CJ", 1, 0.3333, 3}, // reverse route "*" with 3: rounded one way only
        {"9001", "  CJ", "  UN", 1, 3, 1.0 / 3},
        {"1002", "  UN", "  CJ", 7, 0, 7}, // no equivalence
        {"9001", "  BL", "  UN", 5, 0, 5}, // a zero coefficient relates nothing
        {"9001", "  UN", "  BL", 5, 0, 5},
        {"1001", "  mt", "  MT", 2.5, 2.5, 2.5}, // the same unit
        {"1001", "  MT", "  CM", 0, 0, 0},
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.articulo) + c.unidad + "->" + c.equiv);
        QString unidad = QLatin1String(c.unidad);
        EXPECT_DOUBLE_EQ(
            Stock::CantidadEquivalente(QLatin1String(c.articulo), unidad, c.cantidad, QLatin1String(c.equiv)),
            c.directa);
        EXPECT_DOUBLE_EQ(Stock::CantidadEquivalenteInversa(QLatin1String(c.articulo), unidad, c.cantidad,
                                                           QLatin1String(c.equiv)),
                         c.inversa);
    }
}

TEST(ImporteEquivalente, AmountPerTheOtherUnit) {
    struct Caso {
        double importe;
        const char* operacion;
        double coeficiente;
        double esperado;
    };
    // "/" divides and "*" multiplies, and the result is rounded to four decimals: 1 / 3 gives
    // 0.3333 and 0.0003 * 0.5 gives 0.0002. A zero coefficient returns the amount, and an unknown
    // operation gives 0.
    const Caso casos[] = {
        {60, "/", 12, 5}, {5, "*", 12, 60}, {1, "/", 3, 0.3333}, {0.0003, "*", 0.5, 0.0002}, // half to even
        {60, "/", 0, 60}, {0, "/", 12, 0},  {60, "x", 12, 0},    {120.40, "/", 10, 12.04},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.importe) + c.operacion + std::to_string(c.coeficiente));
        const Currency r = Stock::ImporteEquivalente(Currency::fromDouble(c.importe),
                                                     QLatin1String(c.operacion), c.coeficiente);
        EXPECT_EQ(r, Currency::fromDouble(c.esperado));
    }
}

} // namespace
