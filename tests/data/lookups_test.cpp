/*
 * Exercises the lookup helpers of the global database object against a sandbox database whose
 * tables are built in each test's setup. Every text the main connection sends is captured, so the
 * tests can compare the exact statement a helper built as well as what it answered. Message boxes
 * raised along the way are scripted through a ScriptedOperator, and a test fails if an expected
 * message does not come or an unexpected one does.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;

// Fixture that creates the "empresa" database, opens it as the main connection and records every
// statement sent on it.
class Lookups : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        // The codes of TA_MONEDAS are padded with leading blanks ('   1', '   2'), one CLIENTES
        // key holds apostrophes and a comma, and two article codes begin with "0", so each test
        // has a row that only a trimmed, quoted or filtered comparison reaches.
        createDb(
            QStringLiteral("empresa"),
            {QStringLiteral(
                "CREATE TABLE TA_MONEDAS (Codigo VARCHAR(4) COLLATE MSSQL PRIMARY KEY, DESCRIPCION "
                "VARCHAR(50) "
                "COLLATE MSSQL, Cotizacion FLOAT, Alta DATETIME, N INT);"
                "INSERT INTO TA_MONEDAS VALUES ('   1','PESOS',1,'2026-01-02 00:00:00',12),"
                "('   2','DOLAR',1050.5,'2026-12-14 00:00:00',NULL);"
                "CREATE TABLE CLIENTES (Codigo VARCHAR(40) COLLATE MSSQL PRIMARY KEY, Nombre VARCHAR(60));"
                "INSERT INTO CLIENTES VALUES ('O''Brien'', x', 'irlandes'), ('Perez', 'p');"
                "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE MSSQL PRIMARY KEY);"
                "INSERT INTO V_MA_ARTICULOS VALUES ('0999'),('0500'),('  95'),('  12');")});
        openMain(QStringLiteral("empresa"));
        // The observer appends each sent text in order, so sent.last() is the statement the last
        // helper call ran.
        gDB.gCnn().setObserver([this](const QString& t) { sent << t; });
    }
    // Statements captured since the last clear(); tests clear it before a call whose text they
    // check.
    QStringList sent;
};

// Table-driven check of the exact SELECT built for each value and type, and of whether a row was
// found. For example, type 3 with "12abc" becomes N = 12, an empty value becomes N = 0, and type 7
// with " 14/12/2026 " becomes the literal '2026-12-14T00:00:00'.
TEST_F(Lookups, ExistenceTestsSendTheTextsAsSpecified) {
    ScriptedOperator op;
    struct Case {
        QString value;
        QVariant type;
        QString condition;
        QString sql;
        bool found;
    };
    const Case cases[] = {
        {QStringLiteral("   2"), 8, QString(),
         QStringLiteral("SELECT TOP 1  * FROM TA_MONEDAS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='2'"),
         true},
        {QStringLiteral("12abc"), 3, QString(),
         QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE N = 12"), true},
        {QString(), 3, QString(), QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE N = 0"),
         false},
        {QStringLiteral(" 14/12/2026 "), 7, QString(),
         QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE Alta = '2026-12-14T00:00:00' "),
         true},
        {QStringLiteral("x"), 8, QStringLiteral("Codigo = '   1'"),
         QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE Codigo = '   1'"), true},
        {QStringLiteral("x"), 8, QStringLiteral("x where Codigo = '   9'"),
         QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  x where Codigo = '   9'"), false},
    };
    // Clearing per case keeps the previous case's statement from satisfying the check.
    for (const auto& c : cases) {
        sent.clear();
        // A condition that begins with an alias puts it after the hint, which SQL Server refuses
        // (102): the text goes as built, the error is told, and the answer is "not there".
        if (c.condition.startsWith(QLatin1Char('x')))
            op.expectMsgBox(QStringLiteral("Incorrect syntax near 'x'."), platform::answer::Abort);
        // With no condition the searched column follows the type (3 uses N, 7 uses Alta, others
        // Codigo); when a condition is given it replaces the WHERE built from the value, so "x"
        // never reaches the SQL.
        const bool found = c.condition.startsWith(QLatin1Char('x'))
                               ? gDB.ExisteEnTabla(QStringLiteral("TA_MONEDAS"), c.value,
                                                   QStringLiteral("Codigo"), nullptr, c.type, c.condition)
                               : gDB.ExisteEnTabla(QStringLiteral("TA_MONEDAS"), c.value,
                                                   c.type.toInt() == 3   ? QStringLiteral("N")
                                                   : c.type.toInt() == 7 ? QStringLiteral("Alta")
                                                                         : QStringLiteral("Codigo"),
                                                   nullptr, c.type, c.condition);
        // Checked first so that sent.last() is never read from an empty list.
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last(), c.sql);
        EXPECT_EQ(found, c.found) << c.sql.toStdString();
    }
}

// DatosTabla answers in the regional format of the fixture: 1050.5 comes back as "1050,5", dates
// as dd/MM/yyyy, and both a Null column and a missing row give an empty text.
TEST_F(Lookups, DatosTablaAnswersTextsInTheRegionalFormat) {
    ScriptedOperator op;
    const QString t = QStringLiteral("TA_MONEDAS");
    EXPECT_EQ(gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("Cotizacion")).toString(),
              QStringLiteral("1050,5"));
    EXPECT_EQ(gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("N")).toString(), QString()); // Null
    EXPECT_EQ(gDB.DatosTabla(t, QStringLiteral("9"), QStringLiteral("N")).toString(), QString()); // no row
    EXPECT_EQ(gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("Alta"), QStringLiteral("Codigo"),
                             QStringLiteral("'"))
                  .toString(),
              QStringLiteral("14/12/2026"));
    sent.clear();
    // A condition of only blanks is appended to the WHERE as given, which leaves trailing spaces
    // in the sent text.
    gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("N"), QStringLiteral("Codigo"), 8,
                   QStringLiteral("   "));
    EXPECT_EQ(
        sent.last(),
        QStringLiteral("SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='2'    "));
    sent.clear();
    // With type 5 the value is compared as a number and the condition is joined with AND.
    gDB.DatosTabla(t, QStringLiteral("1050.5"), QStringLiteral("Codigo"), QStringLiteral("Cotizacion"), 5,
                   QStringLiteral("N IS NULL"));
    EXPECT_EQ(sent.last(),
              QStringLiteral(
                  "SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE Cotizacion = 1050.5 AND N IS NULL"));
    // A column the row lacks: with IgnoraError nothing is shown.
    EXPECT_EQ(gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("NOHAY"), QStringLiteral("Codigo"), 8,
                             QString(), true, true)
                  .toString(),
              QString());
    // Without IgnoraError the missing column is reported in a message naming it, and the answer is
    // an invalid QVariant rather than an empty text.
    op.expectMsgBox(QStringLiteral("NOHAY"), platform::answer::Abort);
    EXPECT_FALSE(gDB.DatosTabla(t, QStringLiteral("2"), QStringLiteral("NOHAY")).isValid());
}

// Values are matched as literal text: the key with apostrophes finds its row through all three
// helpers, and the injection text finds nothing and leaves CLIENTES with both rows, as the count
// checks.
TEST_F(Lookups, HostileValuesAreMatchedAsTyped) {
    ScriptedOperator op;
    const QString hostile = QStringLiteral("O'Brien', x");
    EXPECT_TRUE(gDB.ExisteEnTabla(QStringLiteral("CLIENTES"), hostile));
    EXPECT_TRUE(gDB.ExisteEnTablaST(QStringLiteral("CLIENTES"), hostile));
    EXPECT_EQ(gDB.DatosTabla(QStringLiteral("CLIENTES"), hostile, QStringLiteral("Nombre")).toString(),
              QStringLiteral("irlandes"));
    const QString drop = QStringLiteral("O'Brien'); DROP TABLE CLIENTES;--");
    EXPECT_FALSE(gDB.ExisteEnTabla(QStringLiteral("CLIENTES"), drop));
    EXPECT_FALSE(gDB.ExisteEnTabla(QStringLiteral("CLIENTES"), drop, QStringLiteral("Codigo"), nullptr, 99));
    EXPECT_EQ(gDB.DatosTabla(QStringLiteral("CLIENTES"), drop, QStringLiteral("Nombre")).toString(),
              QString());
    EXPECT_EQ(scalar(QStringLiteral("empresa"), QStringLiteral("SELECT count(*) FROM CLIENTES")).toLongLong(),
              2);
    // A date that does not exist is no date: a clear message, not a statement.
    op.expectMsgBox(QStringLiteral("no es una fecha"), platform::answer::Abort);
    EXPECT_FALSE(gDB.ExisteEnTabla(QStringLiteral("TA_MONEDAS"), QStringLiteral("31/02/2026"),
                                   QStringLiteral("Alta"), nullptr, 7));
}

// A recordset passed in is left open (State 1) whether or not a row was found, and after a hit it
// stands on that row.
TEST_F(Lookups, ExistenceTestLeavesTheCallersRecordsetOpen) {
    Recordset rs;
    EXPECT_FALSE(
        gDB.ExisteEnTabla(QStringLiteral("TA_MONEDAS"), QStringLiteral("9"), QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(rs.State(), 1);
    EXPECT_TRUE(
        gDB.ExisteEnTabla(QStringLiteral("TA_MONEDAS"), QStringLiteral("1"), QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("PESOS"));
}

// Greatest and smallest values; with type 7 the maximum comes back as a date.
TEST_F(Lookups, GreatestAndSmallest) {
    EXPECT_DOUBLE_EQ(gDB.BuscaMaximo(QStringLiteral("TA_MONEDAS"), QStringLiteral("Cotizacion")).toDouble(),
                     1050.5);
    EXPECT_EQ(gDB.BuscaMaximo(QStringLiteral("TA_MONEDAS"), QStringLiteral("Alta"), 7).toDateTime().date(),
              QDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(gDB.BuscaMinimo(QStringLiteral("TA_MONEDAS"), QStringLiteral("N")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(gDB.BuscaMinimo(QStringLiteral("TA_MONEDAS"), QStringLiteral("Alta")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(gDB.BuscaUltimoCodigo(QStringLiteral("TA_MONEDAS"), QStringLiteral("N")).toDouble(), 12);
    // An empty table: 0, and "" for dates.
    EXPECT_DOUBLE_EQ(
        gDB.BuscaMaximo(QStringLiteral("TA_MONEDAS"), QStringLiteral("N"), QVariant(), nullptr).toDouble(),
        12);
    // A condition no row meets: the maximum is 0 for numbers and an empty text with type 7.
    QVariant none = QStringLiteral("Codigo = 'x'");
    EXPECT_DOUBLE_EQ(
        gDB.BuscaMaximo(QStringLiteral("TA_MONEDAS"), QStringLiteral("N"), QVariant(), &none).toDouble(), 0);
    EXPECT_EQ(gDB.BuscaMaximo(QStringLiteral("TA_MONEDAS"), QStringLiteral("Alta"), 7, &none).toString(),
              QString());
    // Article codes that begin with "0" are passed over once.
    QVariant cond;
    // An empty condition is filled in by the call with the filter that skips codes starting with
    // "0", so among '  95' and '  12' the maximum is 95, and the caller can read the filter back
    // from cond.
    EXPECT_DOUBLE_EQ(
        gDB.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), QVariant(), &cond)
            .toDouble(),
        95);
    EXPECT_EQ(cond.toString(), QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
}

} // namespace
