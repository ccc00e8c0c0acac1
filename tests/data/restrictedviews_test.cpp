#include "data/restrictedviews.h"

#include <gtest/gtest.h>

namespace {

using restricted::ProgramasExcluidos;
using restricted::SS_TSinonimos;

const QString kPrograma = QStringLiteral("cotizaciones");

struct Case {
    const char* sql;
    const char* expected;
};

QString rewriteAsUser(const QString& sql, bool confidencialidad = true) {
    return SS_TSinonimos(sql, false, confidencialidad, kPrograma, ProgramasExcluidos{});
}

void expectAll(const std::vector<Case>& cases, bool esAdmin, bool confidencialidad) {
    for (const auto& c : cases)
        EXPECT_EQ(SS_TSinonimos(QString::fromUtf8(c.sql), esAdmin, confidencialidad, kPrograma,
                                ProgramasExcluidos{}),
                  QString::fromUtf8(c.expected))
            << c.sql;
}

TEST(RestrictedViews, AdministratorOnlyLosesThePlaceholder) {
    expectAll(
        {
            {"SELECT * FROM @Admin_MA_CUENTAS WHERE X = 1", "SELECT * FROM MA_CUENTAS WHERE X = 1"},
            {"SELECT * FROM MA_CUENTAS C, V_TA_CAJAS K", "SELECT * FROM MA_CUENTAS C, V_TA_CAJAS K"},
            {"SELECT * FROM @ADMIN_TA_USUARIOS, @admin_X", "SELECT * FROM TA_USUARIOS, X"},
            {"", ""},
        },
        true, false);
}

TEST(RestrictedViews, OrdinaryUserReadsTheViews) {
    expectAll(
        {
            {"SELECT C.NOMBRE FROM MA_CUENTAS C WHERE C.CODIGO = '1'",
             "SELECT C.NOMBRE FROM SS_MA_CUENTAS C WHERE C.CODIGO = '1'"},
            {"select * from ma_cuentas c", "select * from SS_MA_CUENTAS c"},
            {"SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
            {"SELECT * FROM MA_CUENTAS C, @Admin_TA_USUARIOS U", "SELECT * FROM MA_CUENTAS C, TA_USUARIOS U"},
            {"SELECT * FROM V_TA_DEPOSITO D", "SELECT * FROM SS_V_TA_DEPOSITO D"},
            {"SELECT * FROM MV_ASIENTOS A", "SELECT * FROM SS_MV_ASIENTOS A"},
            {"SELECT * FROM V_TA_FAMILIAS F", "SELECT * FROM SS_V_TA_FAMILIAS F"},
            {"SELECT * FROM V_TA_CAJAS K", "SELECT * FROM SS_V_TA_CAJAS K"},
            {"SELECT * FROM AC_CUENTASDIARIO A", "SELECT * FROM SS_AC_CUENTASDIARIO A"},
            {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO A", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO A"},
            {"", ""},
        },
        false, true);
}

// A quoted value names nothing: "@Admin_" and the protected names in it stay as typed, so that
// a setting key or a text is stored and found as written.
TEST(RestrictedViews, QuotedValuesStayAsTyped) {
    const Case cases[] = {
        {"INSERT INTO T (K, V) VALUES ('@ADMIN_K', '@Admin_H') SELECT * FROM @Admin_X",
         "INSERT INTO T (K, V) VALUES ('@ADMIN_K', '@Admin_H') SELECT * FROM X"},
        {"UPDATE @Admin_T SET V = 'it''s @admin_ MA_CUENTAS C' WHERE K = ' MV_ASIENTOS A'",
         "UPDATE T SET V = 'it''s @admin_ MA_CUENTAS C' WHERE K = ' MV_ASIENTOS A'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restricted::sinAdmin(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(rewriteAsUser(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    }
    EXPECT_EQ(rewriteAsUser(QStringLiteral("SELECT 'MA_CUENTAS C' FROM MA_CUENTAS C")),
              QStringLiteral("SELECT 'MA_CUENTAS C' FROM SS_MA_CUENTAS C"));
}

TEST(RestrictedViews, PositionsAroundTheName) {
    expectAll(
        {
            {"X V_TA_CAJAS Y", "X SS_V_TA_CAJAS Y"},
            {"X (V_TA_CAJAS Y", "X (SS_V_TA_CAJAS Y"},
            {"X V_TA_CAJAS.Y", "X SS_V_TA_CAJAS.Y"},
            {"X (V_TA_CAJAS.Y", "X (SS_V_TA_CAJAS.Y"},
            {"X ,V_TA_CAJAS.Y", "X ,SS_V_TA_CAJAS.Y"},
            {"X {MA_CUENTAS.Y", "X {SS_MA_CUENTAS.Y"},
            // "{" counts only for the chart of accounts.
            {"X {V_TA_CAJAS.Y", "X {V_TA_CAJAS.Y"},
            // Followed by a comma, a parenthesis, a line break or the end: left alone.
            {"FROM V_TA_CAJAS, T", "FROM V_TA_CAJAS, T"},
            {"IN (SELECT 1 FROM V_TA_CAJAS)", "IN (SELECT 1 FROM V_TA_CAJAS)"},
            {"FROM V_TA_CAJAS\r\nWHERE 1 = 1", "FROM V_TA_CAJAS\r\nWHERE 1 = 1"},
            {"FROM V_TA_CAJAS", "FROM V_TA_CAJAS"},
            // Names that only end with a protected name.
            {"FROM V_MA_CUENTAS M", "FROM V_MA_CUENTAS M"},
            {"SELECT XV_TA_CAJAS.A FROM XV_TA_CAJAS", "SELECT XV_TA_CAJAS.A FROM XV_TA_CAJAS"},
            {"FROM SS_V_TA_CAJAS K", "FROM SS_V_TA_CAJAS K"},
            // The cost-centre view in every position; the plain daily table's patterns miss it.
            {"A AC_CUENTASDIARIO_CCOSTO B (AC_CUENTASDIARIO_CCOSTO C AC_CUENTASDIARIO_CCOSTO.D "
             "(AC_CUENTASDIARIO_CCOSTO.E ,AC_CUENTASDIARIO_CCOSTO.F",
             "A SS_AC_CUENTAS_DIARIO_CCOSTO B (SS_AC_CUENTAS_DIARIO_CCOSTO C SS_AC_CUENTAS_DIARIO_CCOSTO.D "
             "(SS_AC_CUENTAS_DIARIO_CCOSTO.E ,SS_AC_CUENTAS_DIARIO_CCOSTO.F"},
            // A name inside a quoted value is a text, not a name: it stays as typed.
            {"WHERE A = ' V_TA_CAJAS '", "WHERE A = ' V_TA_CAJAS '"},
            // Two names sharing one blank: the first match takes it.
            {"FROM V_TA_CAJAS V_TA_CAJAS X", "FROM SS_V_TA_CAJAS V_TA_CAJAS X"},
        },
        false, true);
}

TEST(RestrictedViews, EntriesWithoutConfidentialityLeaveTheWholeTextAlone) {
    const QString join =
        QStringLiteral("SELECT * FROM MV_ASIENTOS A JOIN MA_CUENTAS C ON A.CUENTA = C.CODIGO");
    EXPECT_EQ(rewriteAsUser(join, false), join);
    EXPECT_EQ(rewriteAsUser(join, true),
              QStringLiteral("SELECT * FROM SS_MV_ASIENTOS A JOIN SS_MA_CUENTAS C ON A.CUENTA = C.CODIGO"));
    // The placeholder still goes, and the name counts anywhere, in any case.
    EXPECT_EQ(
        rewriteAsUser(QStringLiteral("SELECT * FROM V_TA_CAJAS K, @Admin_T WHERE X = 'mv_asientos'"), false),
        QStringLiteral("SELECT * FROM V_TA_CAJAS K, T WHERE X = 'mv_asientos'"));
    // Without the entries the setting changes nothing.
    EXPECT_EQ(rewriteAsUser(QStringLiteral("SELECT * FROM V_TA_CAJAS K"), false),
              QStringLiteral("SELECT * FROM SS_V_TA_CAJAS K"));
}

TEST(RestrictedViews, AdministrationDatabaseReadsTheChartOfAccountsItself) {
    expectAll(
        {
            // The placeholder in front of the chart of accounts, and the view written by the caller.
            {"SELECT * FROM @Admin_MA_CUENTAS A, SS_MA_CUENTAS B, V_TA_CAJAS K",
             "SELECT * FROM MA_CUENTAS A, MA_CUENTAS B, SS_V_TA_CAJAS K"},
            // A lower-case placeholder anywhere undoes the view the rewrite had just put in.
            {"SELECT * FROM MA_CUENTAS C JOIN @admin_TA_USUARIOS U ON 1 = 1",
             "SELECT * FROM MA_CUENTAS C JOIN TA_USUARIOS U ON 1 = 1"},
            // The other tables keep their views.
            {"SELECT * FROM MA_CUENTAS C, V_TA_DEPOSITO D, @Admin_X",
             "SELECT * FROM MA_CUENTAS C, SS_V_TA_DEPOSITO D, X"},
        },
        false, true);
}

TEST(RestrictedViews, ProgramsThatReadTheirTablesDirectly) {
    const ProgramasExcluidos listas{{QStringLiteral("FichaStock"), QStringLiteral("InfStock")},
                                    {QStringLiteral("MaeArticulos")}};
    const QString sql = QStringLiteral("SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F, V_TA_CAJAS K");
    struct ProgramCase {
        const char* executable;
        const char* expected;
    } cases[] = {
        {"fichastock", "SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"},
        {"INFSTOCK", "SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"},
        {"MaeArticulos", "SELECT * FROM SS_V_TA_DEPOSITO D, V_TA_FAMILIAS F, SS_V_TA_CAJAS K"},
        {"cotizaciones", "SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"},
        {"FichaStock2", "SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SS_TSinonimos(sql, false, true, QString::fromUtf8(c.executable), listas),
                  QString::fromUtf8(c.expected))
            << c.executable;

    // The short form reads the configured lists: empty unless set.
    EXPECT_EQ(SS_TSinonimos(sql, false, true, QStringLiteral("FichaStock")),
              QStringLiteral("SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"));
    restricted::setProgramasExcluidos(listas);
    EXPECT_EQ(SS_TSinonimos(sql, false, true, QStringLiteral("FichaStock")),
              QStringLiteral("SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F, SS_V_TA_CAJAS K"));
    restricted::setProgramasExcluidos(ProgramasExcluidos{});
}

} // namespace
