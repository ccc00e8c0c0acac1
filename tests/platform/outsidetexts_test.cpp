// T-SQL written outside this project (the kind of statement a transpiler's test suite holds):
// each one answers as SQL Server does, or is refused with a clear message. None may answer
// differently without a word.
#include "embeddeddb.h"

#include <cmath>

namespace {

using testsupport::u8;

// One corpus case. The name becomes the test's suffix, the statement runs against table T from
// SetUp, and the first character of answer picks how the outcome is checked in the switch below.
struct OutsideText {
    const char* name;
    const char* tsql;
    // "=text": the first value of the last result; "~number": the same, within 1e-9;
    // "#n": SQL Server's error n; "!words": refused, the message holds the words.
    const char* answer;
    // Lets gtest print a failing case as its T-SQL text instead of the struct's bytes.
    friend void PrintTo(const OutsideText& t, std::ostream* os) { *os << t.tsql; }
};

// gtest builds a new fixture for each parameter and SetUp runs create for it, so each case starts
// from the two rows of T.
class OutsideTexts : public testsupport::EmbeddedDb, public ::testing::WithParamInterface<OutsideText> {
protected:
    // The expected answers come from these rows. AVG(M) of 10 and 5 is 7.5, while AVG(N) of 1 and
    // 2 stays whole at 1, and only ID 1 has a date, 2026-12-14.
    void SetUp() override {
        create(QStringLiteral(
            "CREATE TABLE T (ID INT PRIMARY KEY, N INT, A VARCHAR(10) COLLATE MSSQL, F DATETIME, M MONEY);"
            "INSERT INTO T VALUES (1, 1, 'xx', '2026-12-14 00:00:00', 10), (2, 2, 'yy', NULL, 5);"));
    }
};

TEST_P(OutsideTexts, AnswerAsSqlServerOrAreRefused) {
    const OutsideText& t = GetParam();
    const QString answer = u8(t.answer);
    QString value, error;
    int native = 0;
    // Only platform::Error is caught. Value stays empty when no row comes back, and native stays 0
    // when nothing fails.
    try {
        platform::db::Recordset rs;
        rs.Open(u8(t.tsql), &c);
        // Only the first column of the first row is read. A recordset with no rows, or whose
        // State() is 0, leaves value empty.
        if (rs.State() != 0 && !rs.Eof()) value = testsupport::comoTexto(rs.Fields(0).Value());
    } catch (const platform::Error& e) {
        // The native number is taken from the first entry of the connection's error collection,
        // while the message comes from the exception itself.
        native = c.errors().first().nativeError;
        error = e.description();
    }
    // front() needs a non-empty answer, and every corpus row starts with one of '=', '~', '#' or
    // '!'. '!' falls to the default case, which only checks that the message contains the rest, so
    // "!IDENTITY is supported only" also matches a longer message.
    switch (answer.front().unicode()) {
    case u'=':
        EXPECT_EQ(error, QString());
        // "=" needs no error and an exact text match, so "=-1" for -7 % 3 compares value with
        // "-1".
        EXPECT_EQ(value, answer.mid(1));
        break;
    case u'~':
        EXPECT_EQ(error, QString());
        // "~" compares as doubles within 1e-9, so "~0.3" passes only if the returned text parses
        // close to 0.3. The text itself is streamed on failure.
        EXPECT_NEAR(value.toDouble(), answer.mid(1).toDouble(), 1e-9) << value.toStdString();
        break;
    case u'#':
        // "#" checks only the native number. The message is streamed only to explain a mismatch.
        EXPECT_EQ(native, answer.mid(1).toInt()) << error.toStdString();
        break;
    default:
        EXPECT_TRUE(error.contains(answer.mid(1))) << error.toStdString();
    }
}

// The lambda at the end turns each case's name into the test name, so names must be unique and
// made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Corpus, OutsideTexts,
    ::testing::Values(
        // a misspelt name is an error, never a text that matches every row
        OutsideText{"UnknownBracketedColumn", "SELECT [nosuch] FROM T", "#207"},
        OutsideText{"UnknownQuotedColumn", "SELECT \"nosuch\" FROM T", "#207"},
        OutsideText{"UnknownColumnInCondition", "UPDATE T SET N = 0 WHERE [nosuch] = 'nosuch'", "#207"},
        // functions and operators
        OutsideText{"LogIsNatural", "SELECT LOG(100)", "~4.605170185988091"},
        OutsideText{"LogWithBase", "SELECT LOG(100, 2)", "~6.643856189774724"},
        OutsideText{"LogOfZero", "SELECT LOG(0)", "#3623"},
        OutsideText{"RoundToTens", "SELECT ROUND(748.58, -1)", "~750"},
        OutsideText{"RoundHalfAwayFromZero", "SELECT ROUND(2.675, 2)", "~2.68"},
        OutsideText{"RoundWholeNumber", "SELECT ROUND(748, -2)", "=700"},
        OutsideText{"RoundCut", "SELECT ROUND(748.58, 1, 1)", "~748.5"},
        OutsideText{"RemainderOfDecimal", "SELECT 5.5 % 2", "~1.5"},
        OutsideText{"RemainderOfWholeNumbers", "SELECT -7 % 3", "=-1"},
        OutsideText{"DivideByZero", "SELECT 1/0", "#8134"},
        OutsideText{"RemainderByZero", "SELECT N % 0 FROM T", "#8134"},
        OutsideText{"WholeDivisionIsWhole", "SELECT 7 / 2", "=3"},
        OutsideText{"MoneyDivisionKeepsDecimals", "SELECT M / 4 FROM T WHERE ID = 1", "~2.5"},
        OutsideText{"AverageOfWholeNumbers", "SELECT AVG(N) FROM T", "=1"},
        OutsideText{"AverageOfMoney", "SELECT AVG(M) FROM T", "~7.5"},
        OutsideText{"PowerOfWholeNumber", "SELECT POWER(2, -2)", "=0"},
        OutsideText{"PowerOfDecimal", "SELECT POWER(2.0, -2)", "~0.3"},
        OutsideText{"PowerOfFloat", "SELECT POWER(CAST(2 AS FLOAT), -2)", "~0.25"},
        OutsideText{"TextPlusNumber", "SELECT 'a' + 1", "#245"},
        OutsideText{"NumericTextPlusNumber", "SELECT CAST(1 AS VARCHAR) + 1", "=2"},
        OutsideText{"TextColumnsJoin", "SELECT A + A FROM T WHERE ID = 1", "=xxxx"},
        OutsideText{"TextSubqueriesJoin",
                    "SELECT (SELECT A FROM T WHERE ID = 1) + (SELECT A FROM T WHERE ID = 2)", "=xxyy"},
        OutsideText{"DatePlusDays", "SELECT F + 1 FROM T WHERE ID = 1", "=2026-12-15T00:00:00.000"},
        OutsideText{"DateMinusDays", "SELECT COUNT(*) FROM T WHERE F > GETDATE() - 1", "=1"},
        OutsideText{"Format", "SELECT FORMAT(1, 'N2')", "!FORMAT is not supported"},
        // names, variables, styles
        OutsideText{"AliasBeforeEquals", "SELECT a = N + 1 FROM T WHERE ID = 1", "=2"},
        OutsideText{"UndeclaredVariable", "SELECT @x", "#137"},
        OutsideText{"UndeclaredVariableWritten", "UPDATE T SET N = @v", "#137"},
        OutsideText{"ConvertStyle101", "SELECT CONVERT(DATETIME, '01/02/2020', 101)",
                    "=2020-01-02T00:00:00.000"},
        OutsideText{"ConvertStyle103", "SELECT CONVERT(DATETIME, '01/02/2020', 103)",
                    "=2020-02-01T00:00:00.000"},
        OutsideText{"NoSuchDayIntoADate", "UPDATE T SET F = '31/02/2026' WHERE ID = 1", "#242"},
        OutsideText{"NoSuchMonthIntoADate", "INSERT INTO T (ID, F) VALUES (3, '14/13/2026')", "#242"},
        OutsideText{"WordIntoADate", "UPDATE T SET F = 'hoy'", "#241"},
        OutsideText{"WordComparedWithADate", "SELECT COUNT(*) FROM T WHERE F = 'hoy'", "#241"},
        OutsideText{"Identity",
                    "CREATE TABLE I (ID INT IDENTITY(1,1) PRIMARY KEY, X VARCHAR(5))\n"
                    "INSERT INTO I (X) VALUES ('a')\nINSERT INTO I (X) VALUES ('b')\nSELECT MAX(ID) FROM I",
                    "=2"},
        OutsideText{"IdentityNotTheKey", "CREATE TABLE J (ID INT IDENTITY(1,1), X INT PRIMARY KEY)",
                    "!IDENTITY is supported only"},
        OutsideText{"IdentityOtherSeed", "CREATE TABLE K (ID INT IDENTITY(100,1) PRIMARY KEY)",
                    "!IDENTITY is supported only as IDENTITY(1,1)"},
        OutsideText{"TemporaryTable", "CREATE TABLE #t (X INT)\nINSERT INTO #t VALUES (7)\nSELECT X FROM #t",
                    "=7"},
        OutsideText{"GlobalTemporaryTable", "CREATE TABLE ##g (X INT)", "!Global temporary tables"},
        OutsideText{"SelectInto", "SELECT N INTO #copy FROM T", "!SELECT ... INTO is not supported"},
        OutsideText{"CommonTableExpression", "WITH c AS (SELECT N FROM T) SELECT MAX(N) + 1 FROM c", "=3"},
        OutsideText{"CommonTableExpressionBeforeUpdate",
                    "WITH t (k) AS (SELECT 1) UPDATE T SET N = 9 WHERE ID IN (SELECT k FROM t)\n"
                    "SELECT N FROM T WHERE ID = 1",
                    "=9"},
        OutsideText{"TopOfASubquery", "SELECT TOP (SELECT 1) N FROM T ORDER BY N DESC", "=2"},
        OutsideText{"ParenthesizedQuery", "(SELECT N FROM T WHERE ID = 2)", "=2"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
