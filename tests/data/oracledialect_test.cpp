/*
 * Checks the helpers that carry SQL Server text over to Oracle: detecting an Oracle connection
 * string, rewriting one statement (Dicc), running a whole batch through a ScriptTarget
 * (EjecutaScriptOracle), removing SET NOCOUNT (DepuraSentencia) and the narrower TOP rewrite
 * (AdaptaSQLOracle). Quoted dates are recognised by the regional date order, so each fixture sets
 * the Argentine settings before its test. A fake target logs every execute, guard query and
 * transaction call, and the batch tests compare that log, the affected-row count and what is left
 * of the batch text after the run.
 */
#include "data/oracledialect.h"

#include "platform/regional.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One statement and the exact text Dicc must produce for it, blanks included.
struct Case {
    const char* sql;
    const char* expected;
};

// Test literals are UTF-8; converting them here keeps the case tables in plain char pointers.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

// SetUp and TearDown both restore the Argentine settings, so a test that switches the regional
// order cannot affect the next one.
class OracleDicc : public ::testing::Test {
protected:
    void SetUp() override { platform::setRegional(platform::RegionalSettings::argentina()); }
    void TearDown() override { platform::setRegional(platform::RegionalSettings::argentina()); }

    // The failing statement is streamed with the failure so a table case can be found.
    static void expectAll(const std::vector<Case>& cases) {
        for (const auto& c : cases)
            EXPECT_EQ(oracle::Dicc(q(c.sql)), q(c.expected)) << c.sql;
    }
};

// By default "oracle" is found anywhere and in any case. FromSecondCharacter ignores a match at
// the very start: "ORACLE" alone is rejected, while "oracle;xORACLE" passes through its second
// occurrence. An empty string never matches.
TEST(OracleConnection, WhereTheNameIsLookedFor) {
    using oracle::OracleMatch;
    struct {
        const char* connString;
        bool anywhere;
        bool fromSecond;
    } cases[] = {
        {"Provider=OraOLEDB.Oracle.1;Password=EMPRESA;User ID=EMPRESA;Data Source=SRV", true, true},
        {"provider=oraoledb.oracle.1", true, true},
        {"Provider=SQLOLEDB.1;Data Source=SRV;Initial Catalog=EMPRESA", false, false},
        {"ORACLE", true, false},
        {"oracle;xORACLE", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oracle::isOracleConnString(q(c.connString)), c.anywhere) << c.connString;
        EXPECT_EQ(oracle::isOracleConnString(q(c.connString), OracleMatch::FromSecondCharacter), c.fromSecond)
            << c.connString;
    }
}

// A single word is looked up whole: LEN in any case becomes LENGTH with its blanks kept, while
// LENX and a bracketed name are returned unchanged.
TEST_F(OracleDicc, OneWordTexts) {
    expectAll({
        {"LEN", "LENGTH"},
        {"len", "LENGTH"},
        {" Len ", " LENGTH "},
        {"LENX", "LENX"},
        {"CODIGO", "CODIGO"},
        {"", ""},
        {"[A]", "[A]"},
    });
}

// Without ORDER BY or GROUP BY the TOP n is removed, leaving two blanks, and the limit is appended
// as " AND ROWNUM <= n  " when the query has its own WHERE, or " WHERE ROWNUM <= n  " otherwise. A
// parenthesised limit keeps its parentheses, and a subquery's limit is placed before its closing
// parenthesis.
TEST_F(OracleDicc, TopWithoutOrderingBecomesARownumCondition) {
    expectAll({
        {"SELECT TOP 10 CODIGO FROM MA_ARTICULOS WHERE ACTIVO = 1",
         "SELECT  CODIGO FROM MA_ARTICULOS WHERE ACTIVO = 1  AND ROWNUM <= 10  "},
        {"select top 3 * from T", "select  * from T  WHERE ROWNUM <= 3  "},
        {"SELECT TOP (5) A FROM T", "SELECT  A FROM T  WHERE ROWNUM <= (5)  "},
        // The TOP of a subquery is limited inside its parentheses.
        {"UPDATE T SET STOPPED = 1 WHERE ID IN (SELECT TOP 1 ID FROM T)",
         "UPDATE T SET STOPPED = 1 WHERE ID IN (SELECT  ID FROM T  WHERE ROWNUM <= 1  )"},
        // A WHERE of a subquery is not the query's own.
        {"SELECT TOP 2 A FROM (SELECT A FROM T WHERE B = 1) X",
         "SELECT  A FROM (SELECT A FROM T WHERE B = 1) X  WHERE ROWNUM <= 2  "},
        {"DELETE TOP (10) FROM T WHERE A = 1", "DELETE  FROM T WHERE A = 1  AND ROWNUM <= (10)  "},
    });
}

// Here the whole query, without its TOP, becomes the inner SELECT of "SELECT * FROM (...) WHERE
// ROWNUM <= n", so the limit applies after sorting or grouping.
TEST_F(OracleDicc, TopWithOrderingOrGroupingLimitsTheSortedRows) {
    // ROWNUM is given before rows are sorted or grouped: the limit goes around the query.
    expectAll({
        {"SELECT TOP 10 CODIGO, NOMBRE FROM MA_ARTICULOS WHERE ACTIVO = 1 ORDER BY NOMBRE",
         "SELECT * FROM (SELECT CODIGO, NOMBRE FROM MA_ARTICULOS WHERE ACTIVO = 1 ORDER BY NOMBRE) WHERE "
         "ROWNUM <= 10"},
        {"SELECT TOP 5 RUBRO, COUNT(*) FROM MA_ARTICULOS GROUP BY RUBRO ORDER BY RUBRO",
         "SELECT * FROM (SELECT RUBRO, COUNT(*) FROM MA_ARTICULOS GROUP BY RUBRO ORDER BY RUBRO) WHERE "
         "ROWNUM <= 5"},
        {"SELECT DISTINCT TOP 3 A FROM T ORDER BY A",
         "SELECT * FROM (SELECT DISTINCT A FROM T ORDER BY A) WHERE ROWNUM <= 3"},
        {"SELECT * FROM T WHERE ID = (SELECT TOP 1 ID FROM U ORDER BY FECHA DESC)",
         "SELECT * FROM T WHERE ID = (SELECT * FROM (SELECT ID FROM U ORDER BY FECHA DESC) WHERE ROWNUM <= "
         "1)"},
        // An ORDER BY inside a subquery does not make the outer query an ordered one.
        {"SELECT TOP 1 A FROM (SELECT A FROM T ORDER BY A) X",
         "SELECT  A FROM (SELECT A FROM T ORDER BY A) X  WHERE ROWNUM <= 1  "},
    });
}

// The last case shows the inner TOP rewritten inside its parentheses and the outer limit appended
// after them, so both limits apply.
TEST_F(OracleDicc, TopIsAWholeWordOutsideLiterals) {
    expectAll({
        // "top" inside a name or a quoted text is no TOP.
        {"SELECT STOPPED, TOPE FROM T WHERE NOTA = 'top 5 del mes'",
         "SELECT STOPPED, TOPE FROM T WHERE NOTA = 'top 5 del mes'"},
        {"SELECT ESTOP FROM T", "SELECT ESTOP FROM T"},
        // The real TOP after a name that holds the letters.
        {"SELECT STOPPED FROM T WHERE ID IN (SELECT TOP 2 ID FROM U)",
         "SELECT STOPPED FROM T WHERE ID IN (SELECT  ID FROM U  WHERE ROWNUM <= 2  )"},
        // Every TOP of the text, not only the first.
        {"SELECT TOP 1 A FROM T WHERE B IN (SELECT TOP 2 B FROM U)",
         "SELECT  A FROM T WHERE B IN (SELECT  B FROM U  WHERE ROWNUM <= 2  )  AND ROWNUM <= 1  "},
    });
}

// A TOP whose limit is the end of the text leaves nothing to attach the condition to, and Dicc
// throws InvalidCall.
TEST_F(OracleDicc, TopLimitThatEndsTheTextIsAnInvalidArgument) {
    for (const char* sql : {"SELECT TOP 5", "SELECT TOP (5)"}) {
        try {
            oracle::Dicc(q(sql));
            ADD_FAILURE() << "no error for " << sql;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::err::InvalidCall) << sql;
        }
    }
}

// LEN becomes LENGTH only as a call: the blanks before its parenthesis are dropped, and a
// qualified column T.LEN, LENX or a quoted LEN( is not touched. In the same pass [NOMBRE] = ''
// becomes a quoted name tested with IS NULL.
TEST_F(OracleDicc, LenBecomesLength) {
    expectAll({
        {"SELECT CODIGO FROM MA_ARTICULOS WHERE LEN(CODIGO) > 3 AND [NOMBRE] = ''",
         "SELECT CODIGO FROM MA_ARTICULOS WHERE LENGTH(CODIGO) > 3 AND \"NOMBRE\"  IS NULL "},
        {"SELECT LEN    (A) FROM T", "SELECT LENGTH(A) FROM T"},
        {"select len (a) from t", "select LENGTH(a) from t"},
        // Right after a parenthesis or a comma as well.
        {"SELECT MAX(LEN(A)),LEN(B) FROM T", "SELECT MAX(LENGTH(A)),LENGTH(B) FROM T"},
        // Not a call, not the word, or quoted: unchanged.
        {"SELECT LENX(A), T.LEN FROM T WHERE B = 'LEN(C)'",
         "SELECT LENX(A), T.LEN FROM T WHERE B = 'LEN(C)'"},
    });
}

// Brackets inside an apostrophe literal are data and stay.
TEST_F(OracleDicc, BracketsBecomeDoubleQuotesOutsideLiterals) {
    expectAll({
        {"SELECT [A B], [C] FROM [T]", "SELECT \"A B\", \"C\" FROM \"T\""},
        {"INSERT INTO T (A) VALUES ('Caja [1]')", "INSERT INTO T (A) VALUES ('Caja [1]')"},
    });
}

// Only quoted texts with a day, a month and a year of 2 or 4 digits separated by slashes that form
// a real date become TO_DATE with zero-padded parts. Two-digit years split at 49/50: '5/6/49' is
// 2049 and '5/6/50' is 1950. A time gains seconds and the HH24:MI:SS mask.
TEST_F(OracleDicc, QuotedDatesBecomeToDate) {
    expectAll({
        {"SELECT * FROM TA_COTIZACION WHERE FECHA >= '01/03/2024' AND FECHA <= '31/03/2024'",
         "SELECT * FROM TA_COTIZACION WHERE FECHA >= TO_DATE('01/03/2024','DD/MM/YYYY') AND FECHA <= "
         "TO_DATE('31/03/2024','DD/MM/YYYY')"},
        // The same literal twice: one plain conversion at each.
        {"SELECT * FROM T WHERE A = '01/03/2024' OR B = '01/03/2024'",
         "SELECT * FROM T WHERE A = TO_DATE('01/03/2024','DD/MM/YYYY') OR B = "
         "TO_DATE('01/03/2024','DD/MM/YYYY')"},
        // Short forms; two-digit years read as the server reads them.
        {"WHERE A = '1/3/24' AND B = '5/6/49' AND C = '5/6/50'",
         "WHERE A = TO_DATE('01/03/2024','DD/MM/YYYY') AND B = TO_DATE('05/06/2049','DD/MM/YYYY') AND C = "
         "TO_DATE('05/06/1950','DD/MM/YYYY')"},
        // A written time is kept.
        {"WHERE FECHA_HORA >= '14/12/2026 10:30'",
         "WHERE FECHA_HORA >= TO_DATE('14/12/2026 10:30:00','DD/MM/YYYY HH24:MI:SS')"},
        // No date: a day that does not exist, other separators, codes, text.
        {"WHERE A = '31/02/2024' AND B = '1-2-3' AND C = '   1' AND D = '2024' AND E = '1/2/345'",
         "WHERE A = '31/02/2024' AND B = '1-2-3' AND C = '   1' AND D = '2024' AND E = '1/2/345'"},
        // A doubled apostrophe stays inside its literal.
        {"WHERE A = 'O''Brien 01/03/2024' AND B = ''", "WHERE A = 'O''Brien 01/03/2024' AND B  IS NULL "},
    });
}

// Under the C settings the month comes first: '03/01/2024' is read as 1 March and written
// day-first, while '13/01/2024' has no month 13 and stays a text.
TEST_F(OracleDicc, QuotedDatesFollowTheRegionalOrder) {
    platform::setRegional(platform::RegionalSettings::c());
    expectAll({{"WHERE A = '03/01/2024' AND B = '13/01/2024'",
                "WHERE A = TO_DATE('01/03/2024','DD/MM/YYYY') AND B = '13/01/2024'"}});
}

// An apostrophe that is never closed makes the statement unreadable and Dicc throws InvalidCall
// instead of guessing where the literal ends.
TEST_F(OracleDicc, UnclosedApostropheIsAnInvalidArgument) {
    try {
        oracle::Dicc(QStringLiteral("SELECT * FROM T WHERE A = 'abc"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::InvalidCall);
    }
}

// CONVERT to NVARCHAR with style 103 becomes TO_CHAR with a DD/MM/YYYY mask, CONVERT to INT
// becomes TO_NUMBER, ISNULL becomes NVL and SUBSTRING becomes SUBSTR. CHARINDEX has its first two
// arguments swapped into InStr, nested calls included. Commas and parentheses inside literals do
// not split arguments.
TEST_F(OracleDicc, FunctionsAndTheirArguments) {
    expectAll({
        {"SELECT CONVERT(NVARCHAR,FECHA,103), ISNULL(MONEDA2,0), SUBSTRING(NOMBRE,1,3) FROM T WHERE "
         "Charindex('A',NOMBRE) > 0",
         "SELECT TO_CHAR(FECHA,'DD/MM/YYYY'), NVL(MONEDA2,0), SUBSTR(NOMBRE,1,3) FROM T WHERE "
         "InStr(NOMBRE,'A') > 0"},
        // CHARINDEX(find, in, start) is INSTR(in, find, start); blanks stay where they were.
        {"WHERE CHARINDEX('-', CODIGO, 2) > 0", "WHERE InStr(CODIGO, '-', 2) > 0"},
        {"WHERE charindex ( 'B', SUBSTRING(X, CHARINDEX('A', X), 5)) > 0",
         "WHERE InStr( SUBSTR(X, InStr(X, 'A'), 5), 'B') > 0"},
        {"WHERE CHARINDEX('(,)', X) > 0", "WHERE InStr(X, '(,)') > 0"},
        {"WHERE A = 'CHARINDEX(x,y)'", "WHERE A = 'CHARINDEX(x,y)'"},
        {"SELECT CONVERT(INT,CODIGO) FROM T", "SELECT TO_NUMBER(CODIGO) FROM T"},
        {"select isnull(a,0), substring(b,1,2) from t", "select NVL(a,0), SUBSTR(b,1,2) from t"},
        {"INSERT INTO T (A) VALUES ('ISNULL(x) SUBSTRING(y')",
         "INSERT INTO T (A) VALUES ('ISNULL(x) SUBSTRING(y')"},
    });
}

// 103 becomes the date mask only as the whole third argument of CONVERT; as a value, a longer
// number or the converted expression it is left as written.
TEST_F(OracleDicc, DateStyleOnlyAsTheFormatOfToChar) {
    expectAll({
        {"SELECT CONVERT(NVARCHAR,GETDATE(),103) FROM T", "SELECT TO_CHAR(GETDATE(),'DD/MM/YYYY') FROM T"},
        {"SELECT CONVERT(NVARCHAR,F, 103 ) FROM T", "SELECT TO_CHAR(F, 'DD/MM/YYYY' ) FROM T"},
        // 103 elsewhere is a number.
        {"SELECT CONVERT(NVARCHAR,A) FROM T WHERE B = 103", "SELECT TO_CHAR(A) FROM T WHERE B = 103"},
        {"SELECT CONVERT(NVARCHAR,A,1030) FROM T", "SELECT TO_CHAR(A,1030) FROM T"},
        {"SELECT CONVERT(NVARCHAR,103) FROM T", "SELECT TO_CHAR(103) FROM T"},
    });
}

// Only "= ''" after a WHERE outside literals turns into IS NULL. The blank before "=" is kept, so
// "B = ''" becomes "B  IS NULL " while "C=''" becomes "C IS NULL ". Other operators and
// assignments in SET are left alone.
TEST_F(OracleDicc, EmptyTextComparisonsInTheWherePart) {
    expectAll({
        {"UPDATE T SET A = '' WHERE B = '' AND C=''", "UPDATE T SET A = '' WHERE B  IS NULL  AND C IS NULL "},
        {"SELECT * FROM T where B = ''", "SELECT * FROM T where B  IS NULL "},
        // Not an equality with a whole empty text: left alone.
        {"SELECT * FROM T WHERE A >= '' AND B <> '' AND C != '' AND D <= ''",
         "SELECT * FROM T WHERE A >= '' AND B <> '' AND C != '' AND D <= ''"},
        {"SELECT * FROM T WHERE A = '''A'", "SELECT * FROM T WHERE A = '''A'"},
        {"SELECT * FROM T WHERE A = 'X=''Y'", "SELECT * FROM T WHERE A = 'X=''Y'"},
        // WHERE inside a literal does not open the WHERE part.
        {"UPDATE T SET A = 'WHERE ', B = ''", "UPDATE T SET A = 'WHERE ', B = ''"},
    });
}

// A connection that records what the batch runner asks of it.
class FakeTarget : public oracle::ScriptTarget {
public:
    // Every call in order; statements are prefixed with "EXEC ", guard queries with "ROWS? ".
    QStringList log;
    // Each successful execute reports this many rows, which the runner adds to the caller's count.
    int rowsPerStatement = 3;
    QString failOn;            // a statement containing this text fails
    bool queryHasRows = false; // what every guard query finds
    // Number of times the runner said the batch finished.
    int ended = 0;

    // Throws before logging, so a failing statement never shows in the log and adds nothing to the
    // affected count.
    int execute(const QString& statement) override {
        if (!failOn.isEmpty() && statement.contains(failOn))
            throw platform::Error(942, QStringLiteral("ORA-00942: table or view does not exist"));
        log << QStringLiteral("EXEC ") + statement;
        return rowsPerStatement;
    }
    // The answer decides a guard: IF EXISTS runs its statement when this is true, IF NOT EXISTS
    // when it is false.
    bool returnsRows(const QString& query) override {
        log << QStringLiteral("ROWS? ") + query;
        return queryHasRows;
    }
    void beginTrans() override { log << QStringLiteral("BEGIN"); }
    void commitTrans() override { log << QStringLiteral("COMMIT"); }
    void rollbackTrans() override { log << QStringLiteral("ROLLBACK"); }
    void batchEnded() override { ++ended; }
};

// Builds an expected log from UTF-8 literals.
QStringList lines(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

// One batch, what its guard queries find, and the full log expected.
struct BatchCase {
    const char* batch;
    bool queryHasRows;
    QStringList expected;
};

// Batch tests under the Argentine date order, so the dates in the batches are recognised.
class OracleScript : public ::testing::Test {
protected:
    void SetUp() override { platform::setRegional(platform::RegionalSettings::argentina()); }

    // Starting from 0, the affected count must equal 3 per logged EXEC. A finished batch leaves
    // the text empty and reports its end exactly once.
    static void runAll(const std::vector<BatchCase>& cases) {
        for (const auto& c : cases) {
            FakeTarget target;
            target.queryHasRows = c.queryHasRows;
            QString batch = q(c.batch);
            int affected = 0;
            oracle::EjecutaScriptOracle(batch, affected, target);
            EXPECT_EQ(target.log, c.expected) << c.batch;
            EXPECT_EQ(affected, 3 * int(target.log.filter(QStringLiteral("EXEC ")).size())) << c.batch;
            EXPECT_TRUE(batch.isEmpty()) << c.batch;
            EXPECT_EQ(target.ended, 1) << c.batch;
        }
    }
};

// Transaction words become begin, commit and rollback calls. SET NOCOUNT and anything before the
// first statement are dropped, GO separates statements, and each statement goes through the same
// date rewrite as Dicc.
TEST_F(OracleScript, StatementsAndTransactions) {
    runAll({
        {"BEGIN TRANSACTION\r\nUPDATE T SET A = 1\r\nCOMMIT TRANSACTION", false,
         lines({"BEGIN", "EXEC UPDATE T SET A = 1", "COMMIT"})},
        {"begin trans UPDATE T SET A = 1 ROLLBACK TRANSACTION", false,
         lines({"BEGIN", "EXEC UPDATE T SET A = 1", "ROLLBACK"})},
        {"SET NOCOUNT ON\r\nINSERT INTO T (A) VALUES (1)", false,
         lines({"EXEC INSERT INTO T (A) VALUES (1)"})},
        // What stands before the first statement is dropped.
        {"DECLARE @X INT DELETE FROM T", false, lines({"EXEC DELETE FROM T"})},
        {"UPDATE A SET X = 1\r\nGO\r\nUPDATE B SET X = '01/03/2024'\r\nGO", false,
         lines({"EXEC UPDATE A SET X = 1", "EXEC UPDATE B SET X = TO_DATE('01/03/2024','DD/MM/YYYY')"})},
        // A SET NOCOUNT that was not removed whole is taken out of its statement, which still runs.
        {"UPDATE A SET X = 1 SET NOCOUNT  OFF", false, lines({"EXEC UPDATE A SET X = 1 "})},
    });
}

// A keyword starts a new statement only at the top level: not in a literal, not as part of a
// longer name and not inside parentheses, as the ON DELETE of a REFERENCES clause shows.
TEST_F(OracleScript, KeywordsCutOnlyWhereAStatementBegins) {
    runAll({
        // Inside a literal, inside a name, inside parentheses: no new statement.
        {"INSERT INTO LOG (TEXTO) VALUES ('DELETE FROM X; UPDATE Y')", false,
         lines({"EXEC INSERT INTO LOG (TEXTO) VALUES ('DELETE FROM X; UPDATE Y')"})},
        {"UPDATE T SET FECHA_UPDATE = 1, COMMITTED = 0", false,
         lines({"EXEC UPDATE T SET FECHA_UPDATE = 1, COMMITTED = 0"})},
        {"CREATE TABLE H (A INT REFERENCES P(A) ON DELETE CASCADE) DROP TABLE Z", false,
         lines({"EXEC CREATE TABLE H (A INT REFERENCES P(A) ON DELETE CASCADE)", "EXEC DROP TABLE Z"})},
        // A line break inside a literal is data.
        {"INSERT INTO T (A) VALUES ('x\r\ny')\r\nDELETE FROM U", false,
         lines({"EXEC INSERT INTO T (A) VALUES ('x\r\ny')", "EXEC DELETE FROM U"})},
    });
}

// A guard's query is asked through returnsRows, and only the statement that follows it depends on
// the answer. When an outer guard skips, the inner guard and its statement are both skipped
// without being asked.
TEST_F(OracleScript, GuardsDecideWhetherTheirStatementRuns) {
    const char* ifNotExists = "IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)";
    const char* ifExists = "if exists(select * from c_mv_cpte where TC='OC' and fecharecepcion is null)  "
                           "UPDATE c_mv_cpte set FechaRecepcion='14/12/2026' where TC='OC'";
    runAll({
        {ifNotExists, false,
         lines({"ROWS? SELECT 1 FROM T WHERE A = 1", "EXEC INSERT INTO T (A) VALUES (1)"})},
        {ifNotExists, true, lines({"ROWS? SELECT 1 FROM T WHERE A = 1"})},
        {ifExists, true,
         lines(
             {"ROWS? select * from c_mv_cpte where TC='OC' and fecharecepcion is null",
              "EXEC UPDATE c_mv_cpte set FechaRecepcion=TO_DATE('14/12/2026','DD/MM/YYYY') where TC='OC'"})},
        {ifExists, false, lines({"ROWS? select * from c_mv_cpte where TC='OC' and fecharecepcion is null"})},
        // Only the next statement is guarded.
        {"IF NOT EXISTS (SELECT 1 FROM T) INSERT INTO T VALUES (1) UPDATE U SET B = 2", true,
         lines({"ROWS? SELECT 1 FROM T", "EXEC UPDATE U SET B = 2"})},
        // A skipped guard takes its own statement with it.
        {"IF EXISTS (SELECT 1 FROM A) IF NOT EXISTS (SELECT 1 FROM B) INSERT INTO B VALUES (1) DELETE FROM C",
         false, lines({"ROWS? SELECT 1 FROM A", "EXEC DELETE FROM C"})},
        // The guard's query is rewritten too.
        {"IF EXISTS (SELECT TOP 1 A FROM T WHERE B = '01/03/2024') DELETE FROM T", false,
         lines({"ROWS? SELECT  A FROM T WHERE B = TO_DATE('01/03/2024','DD/MM/YYYY')  AND ROWNUM <= 1  "})},
        // A guard with nothing after it guards nothing.
        {"UPDATE A SET X = 1 IF EXISTS (SELECT 1 FROM A)", true,
         lines({"EXEC UPDATE A SET X = 1", "ROWS? SELECT 1 FROM A"})},
    });
}

// A batch with nothing the runner executes calls nothing, leaves the affected count as it was, and
// only has its CR LF pairs turned into blanks: "EXEC sp_Proceso 1\r\n" is left as "EXEC sp_Proceso
// 1 ".
TEST_F(OracleScript, BatchWithoutStatementsRunsNothing) {
    for (const char* sql : {"SELECT * FROM T", "EXEC sp_Proceso 1\r\n", ""}) {
        FakeTarget target;
        QString batch = q(sql);
        int affected = 7;
        oracle::EjecutaScriptOracle(batch, affected, target);
        EXPECT_TRUE(target.log.isEmpty()) << sql;
        EXPECT_EQ(affected, 7) << sql;
        EXPECT_EQ(batch, q(sql).replace(QStringLiteral("\r\n"), QStringLiteral(" "))) << sql;
    }
}

// The error reaches the caller with its number. The count keeps the 3 rows of the statement that
// ran (10 + 3 = 13), and the batch keeps the rest from the failing statement on, with line breaks
// as blanks and the end written as "COMMIT". The end is not reported, and a second run on the same
// target resumes there: 13 + 2 × 3 = 19.
TEST_F(OracleScript, FailureStopsTheBatchAndASecondRunResumesThere) {
    FakeTarget target;
    target.failOn = QStringLiteral("UPDATE B");
    QString batch = QStringLiteral(
        "BEGIN TRANSACTION\r\nUPDATE A SET X = 1\r\nUPDATE B SET X = 2\r\nUPDATE C SET X = 3\r\n"
        "COMMIT TRANSACTION");
    int affected = 10;
    try {
        oracle::EjecutaScriptOracle(batch, affected, target);
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 942);
    }
    EXPECT_EQ(target.log, lines({"BEGIN", "EXEC UPDATE A SET X = 1"})); // the transaction stays open
    EXPECT_EQ(affected, 13);
    EXPECT_EQ(batch, QStringLiteral("UPDATE B SET X = 2 UPDATE C SET X = 3 COMMIT"));
    EXPECT_EQ(target.ended, 0);

    target.failOn.clear();
    oracle::EjecutaScriptOracle(batch, affected, target);
    EXPECT_EQ(target.log, lines({"BEGIN", "EXEC UPDATE A SET X = 1", "EXEC UPDATE B SET X = 2",
                                 "EXEC UPDATE C SET X = 3", "COMMIT"}));
    EXPECT_EQ(affected, 19);
    EXPECT_TRUE(batch.isEmpty());
    EXPECT_EQ(target.ended, 1);
}

// When a guarded statement fails, the text kept starts at its guard, so the next run asks the
// guard again before retrying the statement.
TEST_F(OracleScript, FailedGuardedStatementResumesAtItsGuard) {
    FakeTarget target;
    target.queryHasRows = true;
    target.failOn = QStringLiteral("UPDATE A");
    QString batch = QStringLiteral("DELETE FROM Z IF EXISTS (SELECT 1 FROM A) UPDATE A SET X = 1");
    int affected = 0;
    EXPECT_THROW(oracle::EjecutaScriptOracle(batch, affected, target), platform::Error);
    EXPECT_EQ(batch, QStringLiteral("IF EXISTS (SELECT 1 FROM A) UPDATE A SET X = 1"));
}

// A guard followed by a BEGIN ... END block stops the run with InvalidCall. Statements before it
// have already run, and the batch keeps the guard and its block.
TEST_F(OracleScript, GuardItCannotReadStopsTheBatch) {
    FakeTarget target;
    const QString guarded =
        QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T) BEGIN INSERT INTO T VALUES (1) END");
    QString batch = QStringLiteral("UPDATE A SET X = 1 ") + guarded;
    int affected = 0;
    try {
        oracle::EjecutaScriptOracle(batch, affected, target);
        ADD_FAILURE() << "an unreadable guard let the batch go on";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::InvalidCall);
    }
    EXPECT_EQ(target.log, lines({"EXEC UPDATE A SET X = 1"}));
    EXPECT_EQ(batch, guarded);
}

// SET NOCOUNT ON or OFF is removed in any case and with extra blanks, both as the whole statement
// and at the end of one. Inside a literal it stays. The result is returned and also written back
// into the argument.
TEST(OracleDepuraSentencia, TakesOutOnlyTheNocountOption) {
    struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"SET NOCOUNT ON", ""},
        {"  set nocount  off ", ""},
        {"UPDATE T SET A = 1 SET NOCOUNT  ON", "UPDATE T SET A = 1 "},
        {"UPDATE T SET B = 'SET NOCOUNT ON'", "UPDATE T SET B = 'SET NOCOUNT ON'"},
        {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (1)"},
    };
    for (const auto& c : cases) {
        QString statement = q(c.statement);
        EXPECT_EQ(oracle::DepuraSentencia(statement), q(c.expected)) << c.statement;
        EXPECT_EQ(statement, q(c.expected)) << c.statement; // written back into the argument
    }
}

// AdaptaSQLOracle handles only TOP n followed by a star: the TOP goes away and " WHERE ROWNUM <=
// n " is appended with that spacing. A TOP without a star makes it throw InvalidCall, and LEN
// alone becomes LENGTH.
TEST(OracleAdaptaSQL, TopBeforeTheStar) {
    struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"Select TOP 1 * from Control_Acceso  with(nolock) ",
         "Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "},
        {"LEN", "LENGTH"},
        {"SELECT * FROM T", "SELECT * FROM T"},
        // "top " inside a name is no TOP.
        {"SELECT ISTOP FROM T", "SELECT ISTOP FROM T"},
        {"SELECT A FROM T WHERE B = 'top 1 *'", "SELECT A FROM T WHERE B = 'top 1 *'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oracle::AdaptaSQLOracle(q(c.sql)), q(c.expected)) << c.sql;

    try {
        oracle::AdaptaSQLOracle(QStringLiteral("SELECT TOP 1 CODIGO FROM T"));
        ADD_FAILURE() << "no error without a star";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::InvalidCall);
    }
}

} // namespace
