#include "platform/clock.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace platform::sqlite {
// Readable failures: the statement as it would run.
void PrintTo(const Statement& s, std::ostream* os) {
    static const char* const kinds[] = {"Sql", "Begin", "Commit", "Rollback"};
    *os << kinds[int(s.kind)] << " {" << s.sql.toStdString() << "}";
    if (!s.condition.isEmpty())
        *os << " if {" << s.condition.toStdString() << "} else {" << s.elseSql.toStdString() << "}";
}
} // namespace platform::sqlite

namespace {

using platform::sqlite::Statement;
using platform::sqlite::translate;
using Kind = Statement::Kind;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

Statement sql(const char* text) {
    return Statement{Kind::Sql, u8(text), {}, {}};
}
Statement when(const char* condition, const char* then, const char* otherwise = "") {
    return Statement{Kind::Sql, u8(then), u8(condition), u8(otherwise)};
}
const Statement kBegin{Kind::Begin, {}, {}, {}};
const Statement kCommit{Kind::Commit, {}, {}, {}};
const Statement kRollback{Kind::Rollback, {}, {}, {}};

struct Case {
    const char* tsql;
    QList<Statement> expected;
};

void expectTranslations(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const auto t = translate(u8(c.tsql));
        EXPECT_EQ(t.error, QString()) << c.tsql;
        EXPECT_EQ(t.statements, c.expected) << c.tsql;
    }
}

// ---------------------------------------------------------------------------------------------
// Text translation

TEST(TsqlDialect, DropsLockHintsAndTurnsTopIntoLimit) {
    expectTranslations({
        {"SELECT TOP 1 * FROM TA_MONEDAS with(nolock)  WHERE CODIGO = 1",
         {sql("SELECT * FROM TA_MONEDAS WHERE CODIGO = 1 LIMIT 1")}},
        {"SELECT TOP 1  * FROM T WITH (NOLOCK) ORDER BY A", {sql("SELECT * FROM T ORDER BY A LIMIT 1")}},
        {"select  top 1 * from AUX_ERR  with(nolock) ", {sql("select * from AUX_ERR LIMIT 1")}},
        {"SELECT TOP(5)* FROM T with ( NoLock )WHERE A = 1", {sql("SELECT * FROM T WHERE A = 1 LIMIT 5")}},
        {"SELECT DISTINCT TOP 3 A FROM T (NOLOCK)", {sql("SELECT DISTINCT A FROM T LIMIT 3")}},
        {"SELECT * FROM T WITH (NOLOCK, INDEX(IX_T)) JOIN U WITH(ROWLOCK) ON T.A = U.A",
         {sql("SELECT * FROM T JOIN U ON T.A = U.A")}},
        // TOP of a subquery limits the subquery; TOP 100 PERCENT limits nothing
        {"SELECT     TOP 100 PERCENT IdFamilia, (SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a   "
         "Where "
         "a.IdFamilia < b.IdFamilia ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b ORDER BY "
         "IdFamilia",
         {sql("SELECT IdFamilia, (SELECT idfamilia FROM v_ta_familias a Where a.IdFamilia < b.IdFamilia "
              "ORDER BY "
              "idfamilia DESC LIMIT 1) AS \"relative\" FROM V_TA_FAMILIAS b ORDER BY IdFamilia")}},
        {"SELECT * FROM (SELECT TOP 2 A FROM T ORDER BY A) x WHERE A IN (SELECT TOP 1 B FROM U)",
         {sql("SELECT * FROM (SELECT A FROM T ORDER BY A LIMIT 2) x WHERE A IN (SELECT B FROM U LIMIT 1)")}},
        {"INSERT INTO H (A) SELECT TOP 10 A FROM T", {sql("INSERT INTO H (A) SELECT A FROM T LIMIT 10")}},
        // a word that merely contains the hint is left alone
        {"SELECT NOLOCKS FROM T WITH (NOLOCK)", {sql("SELECT NOLOCKS FROM T")}},
    });
}

TEST(TsqlDialect, RewritesFunctionsNamesAndPrefixes) {
    expectTranslations({
        {"SELECT CONVERT(NVARCHAR,FECHA,103), ISNULL(MONEDA2,0), SUBSTRING(NOMBRE,1,3) FROM T WHERE "
         "Charindex('A',NOMBRE) > 0",
         {sql("SELECT tsql_convert('NVARCHAR',FECHA,103), IFNULL(MONEDA2,0), SUBSTRING(NOMBRE,1,3) FROM T "
              "WHERE "
              "Charindex('A',NOMBRE) > 0")}},
        {"SELECT (ISNULL(SALDO,0)) AS SALDO, convert ( varchar(10) , F ) FROM T WHERE A IS NULL",
         {sql("SELECT (IFNULL(SALDO,0)) AS SALDO, tsql_convert('VARCHAR(10)', F ) FROM T WHERE A IS NULL")}},
        {"SELECT CAST(A AS decimal(18, 2)), CAST((SELECT B AS C FROM U) AS int) FROM T",
         {sql("SELECT tsql_cast(A,'DECIMAL(18,2)'), tsql_cast((SELECT B AS C FROM U),'INT') FROM T")}},
        {"SELECT DATEADD(dd, -1, F), DATEDIFF(Month, F, GETDATE()), DATEPART('yy', F), CURRENT_TIMESTAMP "
         "FROM T",
         {sql("SELECT dateadd('dd', -1, F), datediff('month', F, GETDATE()), datepart('yy', F), getdate() "
              "FROM T")}},
        {"SELECT LEFT(A, 2), RIGHT(A,1) FROM T LEFT JOIN U ON T.X = U.X RIGHT OUTER JOIN V ON 1 = 1",
         {sql("SELECT tsql_left(A, 2), tsql_right(A,1) FROM T LEFT JOIN U ON T.X = U.X RIGHT OUTER JOIN V ON "
              "1 = 1")}},
        {"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE [DEBE-HABER] = 'D'",
         {sql("SELECT MAX(\"NUMERO ASIENTO\") AS \"NRO_ASIENTO\" FROM MV_ASIENTOS WHERE \"DEBE-HABER\" = 'D' "
              "COLLATE "
              "MSSQL")}},
        {"SELECT [a]]b], [q\"q] FROM @admin_T", {sql("SELECT \"a]b\", \"q\"\"q\" FROM T")}},
        {"SELECT dbo.V_MV_Stock.TC FROM dbo.V_MV_Stock WHERE dbo.V_MV_Stock.TC = N'RM'",
         {sql("SELECT V_MV_Stock.TC FROM V_MV_Stock WHERE V_MV_Stock.TC = 'RM' COLLATE MSSQL")}},
        {"SELECT A FROM [EMPRESA1].DBO.TA_COTIZACION, db..T, [db].[dbo].[U]",
         {sql("SELECT A FROM TA_COTIZACION, T, \"U\"")}},
        {"INSERT T VALUES (1) SELECT @@IDENTITY, SCOPE_IDENTITY(), @@ROWCOUNT",
         {sql("INSERT INTO T VALUES (1)"),
          sql("SELECT last_insert_rowid(), last_insert_rowid(), changes()")}},
        {"SELECT * FROM T WHERE A !< 3 AND B !> 4", {sql("SELECT * FROM T WHERE A >= 3 AND B <= 4")}},
    });
}

TEST(TsqlDialect, DeleteGetsItsFromAndAJoinedDeleteGoesByRowid) {
    expectTranslations({
        {"DELETE V_MV_CTROL_CPTE WHERE TC = '  FC'",
         {sql("DELETE FROM V_MV_CTROL_CPTE WHERE TC = '  FC' COLLATE MSSQL")}},
        {"DELETE TA_COTIZACION  WHERE ID = 7", {sql("DELETE FROM TA_COTIZACION WHERE ID = 7")}},
        {"delete from dbo.T", {sql("DELETE FROM T")}},
        {"DELETE a FROM T a INNER JOIN U ON a.ID = U.ID WHERE U.X = 1",
         {sql("DELETE FROM T WHERE rowid IN (SELECT a.rowid FROM T a INNER JOIN U ON a.ID = U.ID WHERE U.X = "
              "1)")}},
        {"DELETE FROM T FROM T JOIN U ON T.ID = U.ID",
         {sql("DELETE FROM T WHERE rowid IN (SELECT T.rowid FROM T JOIN U ON T.ID = U.ID)")}},
    });
}

TEST(TsqlDialect, QuotedDatesTakeTheStoredForm) {
    const struct {
        const char* literal;
        const char* stored; // nullptr: left as a text
    } cases[] = {
        {"14/12/26", "2026-12-14 00:00:00"},
        {"14/12/2026", "2026-12-14 00:00:00"},
        {"1/2/26", "2026-02-01 00:00:00"},
        {"14/12/26 17:05", "2026-12-14 17:05:00"},
        {"14/12/2026 10:30:15", "2026-12-14 10:30:15"},
        {"14/12/2026 10:30:15 PM", "2026-12-14 22:30:15"},
        {"14/12/2026 12:00 am", "2026-12-14 00:00:00"},
        {"01/01/49", "2049-01-01 00:00:00"}, // the server's cut-off, not the workstation's
        {"01/01/50", "1950-01-01 00:00:00"},
        {"31/12/99", "1999-12-31 00:00:00"},
        {"2026-12-14", "2026-12-14 00:00:00"},
        {"2026-12-14 08:00:01.997", "2026-12-14 08:00:01"},
        {"2026-12-14T08:00", "2026-12-14 08:00:00"},
        {"29/02/2024", "2024-02-29 00:00:00"},
        {"29/02/2026", nullptr}, // no such day
        {"12/13/2026", nullptr},
        {"14/12/2026 24:00", nullptr},
        {"1/2/3", nullptr},
        {"14/12/202", nullptr},
        {"14-12-2026", nullptr},
        {"20261214", nullptr},
        {"   1", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QString tsql = QStringLiteral("INSERT INTO T VALUES ('%1')").arg(u8(c.literal));
        const QString expected =
            QStringLiteral("INSERT INTO T VALUES ('%1')").arg(u8(c.stored ? c.stored : c.literal));
        const auto t = translate(tsql);
        ASSERT_EQ(t.statements.size(), 1) << c.literal;
        EXPECT_EQ(t.statements[0].sql, expected);
    }
}

TEST(TsqlDialect, ComparedTextsGetTheCollation) {
    expectTranslations({
        // compared: either side, both bounds of BETWEEN, simple CASE; a list of values is compared with the
        // collation of its left side
        {"SELECT * FROM T WHERE LTRIM(RTRIM(C)) ='x ' AND 'y' <> D",
         {sql("SELECT * FROM T WHERE LTRIM(RTRIM(C)) ='x ' COLLATE MSSQL AND 'y' COLLATE MSSQL <> D")}},
        {"SELECT * FROM T WHERE A IN ('a', N'b') AND B BETWEEN 'c' AND 'd' AND (C > 'e')",
         {sql("SELECT * FROM T WHERE A COLLATE MSSQL IN ('a', 'b') AND B BETWEEN 'c' COLLATE MSSQL AND 'd' "
              "COLLATE "
              "MSSQL AND (C > 'e' COLLATE MSSQL)")}},
        {"SELECT * FROM T WHERE UPPER(A) NOT IN ('x', 'y') AND N IN (1, '2') AND D IN ('14/12/26') AND B IN "
         "(SELECT "
         "C FROM U)",
         {sql("SELECT * FROM T WHERE UPPER(A) COLLATE MSSQL NOT IN ('x', 'y') AND N IN (1, '2') AND D IN "
              "('2026-12-14 "
              "00:00:00') AND B IN (SELECT C FROM U)")}},
        {"SELECT CASE A WHEN 'x' THEN 'y' ELSE 'z' END FROM T",
         {sql("SELECT CASE A WHEN 'x' COLLATE MSSQL THEN 'y' ELSE 'z' END FROM T")}},
        // a word that touched the closing quote stays apart from the collation's name
        {"SELECT * FROM V WHERE TC = '  RM'AND NOMBRE LIKE 'a%'",
         {sql("SELECT * FROM V WHERE TC = '  RM' COLLATE MSSQL AND NOMBRE LIKE 'a%'")}},
        // not compared, or nothing for a collation to change: numbers, dates, patterns, values, DDL
        {"SELECT 'a' AS X FROM T WHERE C LIKE 'A%' AND N = '5' AND F >= '01/03/2024' AND E = ''",
         {sql(
             "SELECT 'a' AS X FROM T WHERE C LIKE 'A%' AND N = '5' AND F >= '2024-03-01 00:00:00' AND E = '' "
             "COLLATE MSSQL")}},
        {"INSERT INTO T (A,B) VALUES ('x','y')", {sql("INSERT INTO T (A,B) VALUES ('x','y')")}},
        // SQL Server's own collation names
        {"SELECT * FROM T WHERE A = 'x' COLLATE Latin1_General_CS_AS OR B = 'y' COLLATE Modern_Spanish_CI_AI",
         {sql("SELECT * FROM T WHERE A = 'x' COLLATE BINARY OR B = 'y' COLLATE MSSQL")}},
        {"CREATE TABLE X (A VARCHAR(10) DEFAULT 'a' CHECK (A <> 'b'))",
         {sql("CREATE TABLE X (A VARCHAR(10) DEFAULT 'a' CHECK (A <> 'b'))")}},
    });
}

TEST(TsqlDialect, PlusJoinsTextsOnlyNextToATextOperand) {
    expectTranslations({
        {"SELECT 'Cod: ' + LTRIM(CODIGO) + ' - ' + NOMBRE FROM T",
         {sql("SELECT 'Cod: ' || LTRIM(CODIGO) || ' - ' || NOMBRE FROM T")}},
        {"SELECT A + B, A + 1, UPPER(A) + B, (A + 'x') + B FROM T",
         {sql("SELECT A + B, A + 1, UPPER(A) || B, (A || 'x') + B FROM T")}},
        {"SELECT CONVERT(varchar(10), F, 103) + ' ' + CAST(N AS varchar) FROM T",
         {sql("SELECT tsql_convert('VARCHAR(10)', F, 103) || ' ' || tsql_cast(N,'VARCHAR') FROM T")}},
        {"UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 12.5 WHERE CUENTA = 'C' + '1'",
         {sql("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 12.5 WHERE CUENTA = 'C' COLLATE MSSQL || '1'")}},
        // unary plus, and a quoted number, which SQL Server adds as a number
        {"SELECT A FROM T WHERE B = +2 AND C = '5' + 1",
         {sql("SELECT A FROM T WHERE B = +2 AND C = '5' + 1")}},
    });
}

TEST(TsqlDialect, SplitsBatchesWhereANewStatementBegins) {
    expectTranslations({
        // the one-transaction script: BEGIN TRANSACTION, CR CR, statements each after a CR
        {"BEGIN TRANSACTION \r\r\rINSERT INTO T (TC,NUMERO) VALUES ('   1',5)\rUPDATE T SET TC = '   "
         "1',NUMERO = 5  "
         "WHERE ID = 7\r",
         {kBegin, sql("INSERT INTO T (TC,NUMERO) VALUES ('   1',5)"),
          sql("UPDATE T SET TC = '   1' COLLATE MSSQL,NUMERO = 5 WHERE ID = 7")}},
        {"COMMIT TRANSACTION", {kCommit}},
        {"ROLLBACK TRANSACTION", {kRollback}},
        {"BEGIN TRAN x\nUPDATE T SET A = 1\nCOMMIT TRAN x\nBEGIN TRANSACTION\nROLLBACK",
         {kBegin, sql("UPDATE T SET A = 1"), kCommit, kBegin, kRollback}},
        {"UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 58 WHERE CODIGO = '  FC' AND TALONARIO=1\r\n INSERT INTO "
         "V_MV_CTROL_CPTE "
         "(TC,SUCURSAL,NUMERO,LETRA) VALUES ('  FC','0001','00000057','A')\r\n",
         {sql("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 58 WHERE CODIGO = '  FC' COLLATE MSSQL AND TALONARIO=1"),
          sql("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  "
              "FC','0001','00000057','A')")}},
        // one statement over several lines, and line breaks inside a text, stay one statement
        {"SELECT A,\r\n  B\r\nFROM T\r\nWHERE C = 'x\r\nUPDATE'\r\nORDER BY A",
         {sql("SELECT A, B FROM T WHERE C = 'x\r\nUPDATE' COLLATE MSSQL ORDER BY A")}},
        {"INSERT INTO T (A)\nSELECT A FROM U\nUNION ALL\nSELECT B FROM V",
         {sql("INSERT INTO T (A) SELECT A FROM U UNION ALL SELECT B FROM V")}},
        {"UPDATE T\nSET A = 1\nSET NOCOUNT OFF", {sql("UPDATE T SET A = 1")}},
        {"INSERT INTO T VALUES (1) SELECT 2; SELECT 3",
         {sql("INSERT INTO T VALUES (1)"), sql("SELECT 2"), sql("SELECT 3")}},
        // options and separators run nothing
        {"SET NOCOUNT ON\r\nSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r\nSET DATEFORMAT dmy\r\nSELECT "
         "1\r\nGO\r\n"
         "SET NOCOUNT OFF",
         {sql("SELECT 1")}},
        {"SELECT A -- note: it's 'x'\nFROM T /* a /* nested */ comment */ WHERE B = 1",
         {sql("SELECT A FROM T WHERE B = 1")}},
        {"BEGIN\nINSERT INTO T VALUES (1)\nINSERT T VALUES (2)\nEND",
         {sql("INSERT INTO T VALUES (1)"), sql("INSERT INTO T VALUES (2)")}},
        {"  \r\n ; ", {}},
    });
}

TEST(TsqlDialect, IfBecomesAConditionNeverDropped) {
    expectTranslations({
        {"IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)",
         {when("SELECT NOT EXISTS (SELECT 1 FROM T WHERE A = 1)", "INSERT INTO T (A) VALUES (1)")}},
        {"if exists(select * from c_mv_cpte  with(nolock)  where TC='  OC' and fecharecepcion is null)  "
         "UPDATE c_mv_cpte "
         "set FechaRecepcion='14/12/26' where TC='  OC'",
         {when("SELECT exists(select * from c_mv_cpte where TC='  OC' COLLATE MSSQL and fecharecepcion is "
               "null)",
               "UPDATE c_mv_cpte set FechaRecepcion='2026-12-14 00:00:00' where TC='  OC' COLLATE MSSQL")}},
        // the CASE's ELSE belongs to the CASE; the batch goes on after the IF
        {"SET NOCOUNT ON\nIF EXISTS (SELECT 1 FROM T WHERE A = 1)\n  UPDATE T SET B = CASE WHEN C = 1 THEN 2 "
         "ELSE 3 END\n"
         "ELSE\n  INSERT INTO T (A, B)\n  SELECT 1, 2\nUPDATE U SET X = 1",
         {when("SELECT EXISTS (SELECT 1 FROM T WHERE A = 1)",
               "UPDATE T SET B = CASE WHEN C = 1 THEN 2 ELSE 3 END", "INSERT INTO T (A, B) SELECT 1, 2"),
          sql("UPDATE U SET X = 1")}},
        {"IF (SELECT COUNT(*) FROM T) > 2 BEGIN DELETE T END; ELSE BEGIN UPDATE T SET A = 2; END",
         {when("SELECT (SELECT COUNT(*) FROM T) > 2", "DELETE FROM T", "UPDATE T SET A = 2")}},
        {"IF 1 = 0 SET NOCOUNT ON ELSE DELETE FROM T", {when("SELECT 1 = 0", "", "DELETE FROM T")}},
    });
}

TEST(TsqlDialect, RefusesWhatItCannotTranslate) {
    const char* const texts[] = {
        "SELECT * FROM T WHERE A = 'unterminated",
        "SELECT * FROM T WHERE A = N'it''s",
        "SELECT [A FROM T",
        "SELECT A FROM T /* never closed",
        "SELECT (A FROM T",
        "SELECT A) FROM T",
        "SELECT TOP 1 A FROM T UNION SELECT B FROM U",
        "SELECT TOP 10 PERCENT A FROM T",
        "SELECT TOP 5 WITH TIES A FROM T ORDER BY A",
        "UPDATE TOP (1) T SET A = 1",
        "SELECT TOP A FROM T",
        "DECLARE @x INT",
        "SET @x = 1",
        "EXEC sp_ObtenerCotizacion",
        "IF 1 = 1 BEGIN UPDATE T SET A = 1 UPDATE T SET B = 1 END",
        "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION",
        "IF 1 = 1 IF 2 = 2 DELETE FROM T",
        "IF EXISTS (SELECT 1 FROM T)",
        "ELSE DELETE FROM T",
        "BEGIN UPDATE T SET A = 1",
        "SELECT CONVERT(1, A) FROM T",
        "DELETE x FROM T JOIN U ON T.A = U.A",
    };
    for (const char* text : texts) {
        const auto t = translate(u8(text));
        EXPECT_FALSE(t.error.isEmpty()) << text;
        EXPECT_TRUE(t.statements.isEmpty()) << text;
    }
    // What SQL Server refuses too comes with its error number.
    const struct {
        const char* text;
        int native;
        const char* message;
    } refusedBySqlServer[] = {
        {"SELECT 'abc", 105, "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT [abc", 105, "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT * FROM T /* x", 113, "Missing end comment mark '*/'."},
        {"SELECT A) FROM T", 102, "Incorrect syntax near ')'."},
        {"ALTER TABLE dbo.TA_MONEDAS ADD SIMBOLO  Not Null ", 173,
         "The definition for column 'SIMBOLO' must include a data type."},
        {"ALTER TABLE T ADD A int NULL, [B] DEFAULT 0", 173,
         "The definition for column 'B' must include a data type."},
        {"DECLARE @x INT", 0, "Variables are not supported: DECLARE."},
    };
    for (const auto& r : refusedBySqlServer) {
        const auto t = translate(u8(r.text));
        EXPECT_EQ(t.nativeError, r.native) << r.text;
        EXPECT_EQ(t.error, u8(r.message)) << r.text;
    }
    expectTranslations({
        {"ALTER TABLE dbo.TA_MONEDAS ADD SIMBOLO varchar(5) Not Null  CONSTRAINT DF_TA_MONEDAS_SIMBOLO "
         "DEFAULT ('$')",
         {sql("ALTER TABLE TA_MONEDAS ADD SIMBOLO varchar(5) Not Null CONSTRAINT DF_TA_MONEDAS_SIMBOLO "
              "DEFAULT ('$')")}},
        {"ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)",
         {sql("ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)")}},
    });
}

// ---------------------------------------------------------------------------------------------
// Running translated statements on SQLite

class DialectOnSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)));
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        platform::sqlite::registerFunctions(db_);
    }
    void TearDown() override {
        sqlite3_close(db_);
        platform::clock::reset();
    }

    // Runs one SQLite statement: its rows as texts ("NULL" for null), or the error in `error`.
    QList<QStringList> sqlite(const QString& text, QString* error = nullptr) {
        QList<QStringList> rows;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = text.toUtf8();
        int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << (sqlite3_column_type(st, c) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            rows << row;
        }
        const QString message = rc == SQLITE_DONE || (rc == SQLITE_OK && !st)
                                    ? QString()
                                    : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        if (error)
            *error = message;
        else
            EXPECT_EQ(message, QString()) << text.toStdString();
        return rows;
    }

    // Runs a T-SQL batch statement by statement, as the engine does; the rows of the last result.
    QList<QStringList> run(const char* tsql) {
        const auto t = translate(u8(tsql));
        EXPECT_EQ(t.error, QString()) << tsql;
        QList<QStringList> rows;
        for (const auto& s : t.statements) {
            switch (s.kind) {
            case Kind::Begin:
                sqlite(QStringLiteral("BEGIN"));
                break;
            case Kind::Commit:
                sqlite(QStringLiteral("COMMIT"));
                break;
            case Kind::Rollback:
                sqlite(QStringLiteral("ROLLBACK"));
                break;
            case Kind::Sql: {
                const bool yes = s.condition.isEmpty() || sqlite(s.condition).value(0).value(0) == u8("1");
                const QString& text = yes ? s.sql : s.elseSql;
                if (!text.isEmpty()) rows = sqlite(text);
            }
            }
        }
        return rows;
    }
    QString scalar(const char* tsql) { return run(tsql).value(0).value(0); }
    // The error SQLite gives for a translated single statement.
    QString failure(const char* tsql) {
        const auto t = translate(u8(tsql));
        QString error;
        if (t.statements.size() == 1) sqlite(t.statements[0].sql, &error);
        return error;
    }

    sqlite3* db_ = nullptr;
};

QList<QStringList> column(std::initializer_list<const char*> values) {
    QList<QStringList> rows;
    for (const char* v : values)
        rows << QStringList{u8(v)};
    return rows;
}

TEST_F(DialectOnSqlite, TextsCompareAndSortAsOnSqlServer) {
    run("CREATE TABLE T (C TEXT COLLATE MSSQL)");
    run("INSERT INTO T VALUES ('b') INSERT INTO T VALUES ('ab') INSERT INTO T VALUES ('AB  ') "
        "INSERT INTO T VALUES ('áb') INSERT INTO T VALUES ('C') INSERT INTO T VALUES ('   ') "
        "INSERT INTO T VALUES ('a-b') INSERT INTO T VALUES ('a1') INSERT INTO T VALUES ('ac')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE C = 'AB'"), u8("3"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE C = 'Áb   '"), u8("3"));
    // a function's result has no collation of its own: the literal brings it
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE LTRIM(RTRIM(C)) = 'ab '"), u8("3"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE UPPER(C) IN ('Ab', 'c')"), u8("4"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE C NOT IN ('Ab', 'c', '')"), u8("4"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE C <> ''"), u8("8")); // the blank row equals ''
    EXPECT_EQ(run("SELECT C FROM T WHERE C > 'a' ORDER BY C, rowid"),
              column({"a-b", "a1", "ab", "AB  ", "áb", "ac", "b", "C"}));
    EXPECT_EQ(run("SELECT COUNT(DISTINCT C) FROM T"), column({"7"}));
}

TEST_F(DialectOnSqlite, DatesStoreAndCompareInOneForm) {
    run("CREATE TABLE TA_COTIZACION (ID INTEGER PRIMARY KEY, FECHA_HORA DATETIME, MONEDA2 REAL)");
    run("insert into ta_cotizacion (Fecha_hora,moneda2) values ('13/12/26',1000)\r"
        "insert into ta_cotizacion (Fecha_hora,moneda2) values ('14/12/2026',1050)\r"
        "insert into ta_cotizacion (Fecha_hora,moneda2) values ('15/12/26 09:00',1100)");
    EXPECT_EQ(run("select moneda2 from ta_cotizacion where fecha_hora = '14/12/26'"), column({"1050.0"}));
    EXPECT_EQ(run("Select TOP 1 FECHA_HORA from TA_COTIZACION where Fecha_Hora <= '14/12/26' order by "
                  "Fecha_hora Desc"),
              column({"2026-12-14 00:00:00"}));
    EXPECT_EQ(run("SELECT COUNT(*) FROM TA_COTIZACION WHERE FECHA_HORA >= '14/12/2026' AND FECHA_HORA <= "
                  "'2026-12-15 09:00:00'"),
              column({"2"}));
    EXPECT_EQ(run("SELECT CONVERT(NVARCHAR, FECHA_HORA, 103) FROM TA_COTIZACION WHERE MONEDA2 = 1100"),
              column({"15/12/2026"}));
    EXPECT_EQ(scalar("select  getDate() as fecha"), u8("2026-12-14 10:30:15"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TA_COTIZACION WHERE FECHA_HORA < GETDATE()"), u8("2"));
}

TEST_F(DialectOnSqlite, TopLimitsItsOwnSubquery) {
    // The family tree query: each family's parent is the longest shorter code before it.
    run("CREATE TABLE V_TA_FAMILIAS (IdFamilia TEXT COLLATE MSSQL, Descripcion TEXT)");
    run("INSERT INTO V_TA_FAMILIAS VALUES ('1','a') INSERT INTO V_TA_FAMILIAS VALUES ('11','b') "
        "INSERT INTO V_TA_FAMILIAS VALUES ('12','c') INSERT INTO V_TA_FAMILIAS VALUES ('2','d') "
        "INSERT INTO V_TA_FAMILIAS VALUES ('21','e')");
    const auto rows = run("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia "
                          "FROM @Admin_v_ta_familias a  "
                          " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                          "Len(LTrim(RTrim(b.IdFamilia))))  "
                          " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where "
                          "IdFamilia<>'' ORDER BY IdFamilia");
    const QList<QStringList> expected{{u8("1"), u8("a"), u8("NULL")},
                                      {u8("11"), u8("b"), u8("1")},
                                      {u8("12"), u8("c"), u8("1")},
                                      {u8("2"), u8("d"), u8("NULL")},
                                      {u8("21"), u8("e"), u8("2")}};
    EXPECT_EQ(rows, expected);
}

TEST_F(DialectOnSqlite, IfNotExistsInsertsOnceAndElseRunsOtherwise) {
    run("CREATE TABLE T (A INT, B INT)");
    const char* upsert = "IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A, B) VALUES (1, 0) "
                         "ELSE UPDATE T SET B = B + 1 WHERE A = 1";
    run(upsert);
    run(upsert);
    run(upsert);
    EXPECT_EQ(run("SELECT A, B FROM T"), (QList<QStringList>{{u8("1"), u8("2")}}));
}

TEST_F(DialectOnSqlite, RolledBackScriptLeavesNothing) {
    run("CREATE TABLE T (A INT)");
    run("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\rINSERT INTO T VALUES (2)\r");
    run("ROLLBACK TRANSACTION");
    run("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (3)\r");
    run("COMMIT TRANSACTION");
    EXPECT_EQ(run("SELECT A FROM T"), column({"3"}));
}

TEST_F(DialectOnSqlite, DeleteWithAJoinRemovesOnlyTheJoinedRows) {
    run("CREATE TABLE T (ID INT, X TEXT) CREATE TABLE U (ID INT, FLAG INT)");
    run("INSERT INTO T VALUES (1,'a') INSERT INTO T VALUES (2,'b') INSERT INTO T VALUES (3,'c') "
        "INSERT INTO U VALUES (1,1) INSERT INTO U VALUES (2,0)");
    run("DELETE t FROM T t INNER JOIN U ON t.ID = U.ID WHERE U.FLAG = 1");
    run("DELETE T WHERE ID = 3");
    EXPECT_EQ(run("SELECT X FROM T"), column({"b"}));
}

struct ValueCase {
    const char* expression;
    const char* expected; // "NULL" for null
};

TEST_F(DialectOnSqlite, FunctionsGiveSqlServersResults) {
    const ValueCase cases[] = {
        // CHARINDEX(find, in [, start]), without regard to case or accents
        {"CHARINDEX('b', 'abc')", "2"},
        {"CHARINDEX('B', 'abc')", "2"},
        {"CHARINDEX('a', 'banana', 3)", "4"},
        {"CHARINDEX('a', 'banana', 0)", "2"},
        {"CHARINDEX('é', 'cafe')", "4"},
        {"CHARINDEX('z', 'abc')", "0"},
        {"CHARINDEX('', 'abc')", "0"},
        // LEN leaves out trailing blanks only
        {"LEN('ab  ')", "2"},
        {"LEN('  ab')", "4"},
        {"LEN('')", "0"},
        {"LEN('año')", "3"},
        {"LEN(12.5)", "4"},
        // SUBSTRING counts positions before 1
        {"SUBSTRING('abc', 2, 10)", "bc"},
        {"SUBSTRING('abc', 0, 2)", "a"},
        {"SUBSTRING('abc', -1, 3)", "a"},
        {"SUBSTRING('abc', 5, 1)", ""},
        {"SUBSTRING('   1', 1, 1)", " "},
        {"LEFT('abc', 2) + RIGHT('xyz', 1)", "abz"},
        {"LEFT('abc', 10)", "abc"},
        {"UPPER('ñandú')", "ÑANDÚ"},
        {"LOWER('ÁRBOL')", "árbol"},
        {"REPLACE('Peso PESO peso', 'peso', 'x')", "x x x"},
        {"REPLACE('Peso', '', 'x')", "Peso"},
        {"'[' + SPACE(3) + ']'", "[   ]"},
        {"REPLICATE('ab', 3)", "ababab"},
        {"ISNULL(NULL, 'x')", "x"},
        // CONVERT and CAST
        {"CONVERT(NVARCHAR, '2026-12-14 10:30:15', 103)", "14/12/2026"},
        {"CONVERT(varchar(10), '2026-12-14 10:30:15', 101)", "12/14/2026"},
        {"CONVERT(varchar, '2026-12-14 10:30:15', 112)", "20261214"},
        {"CONVERT(varchar, '2026-12-14 10:30:15', 108)", "10:30:15"},
        {"CONVERT(varchar, '2026-12-14 10:30:15', 120)", "2026-12-14 10:30:15"},
        {"CONVERT(varchar, '2026-12-14 10:30:15', 3)", "14/12/26"},
        {"CONVERT(varchar, '2026-12-04 09:05:00')", "Dec  4 2026  9:05AM"},
        {"CONVERT(varchar(4), 'abcdef')", "abcd"},
        {"CONVERT(char(5), 'ab') + '|'", "ab   |"},
        {"CONVERT(varchar, 'texto', 103)", "texto"},
        {"CONVERT(varchar(5), 12)", "12"},
        {"CONVERT(INT, ' 42 ')", "42"},
        {"CONVERT(INT, '')", "0"},
        {"CONVERT(INT, 12.9)", "12"},
        {"CONVERT(INT, -12.9)", "-12"},
        {"CONVERT(decimal(10,2), '12.345')", "12.35"},
        {"CONVERT(money, 1.23456)", "1.2346"},
        {"CONVERT(bit, 'true') + CONVERT(bit, 5)", "2"},
        {"CONVERT(datetime, '12/14/2026', 101)", "2026-12-14 00:00:00"},
        {"CONVERT(datetime, '14/12/2026', 103)", "2026-12-14 00:00:00"},
        {"CONVERT(datetime, '20261214')", "2026-12-14 00:00:00"},
        {"CONVERT(date, GETDATE())", "2026-12-14 00:00:00"},
        {"CONVERT(smalldatetime, '2026-12-14 10:30:45')", "2026-12-14 10:31:00"},
        {"CAST('7' AS int) + 1", "8"},
        {"CAST(GETDATE() AS varchar(11))", "Dec 14 2026"},
        // dates
        {"YEAR('14/12/26') * 10000 + MONTH('14/12/26') * 100 + DAY('14/12/26')", "20261214"},
        {"DATEPART(hh, GETDATE())", "10"},
        {"DATEADD(month, 1, '31/01/2026')", "2026-02-28 00:00:00"},
        {"DATEADD(yy, 1, '29/02/2024')", "2025-02-28 00:00:00"},
        {"DATEADD(day, -14, GETDATE())", "2026-11-30 10:30:15"},
        {"DATEADD(hour, 14, GETDATE())", "2026-12-15 00:30:15"},
        {"DATEADD(minute, -631, GETDATE())", "2026-12-13 23:59:15"},
        {"DATEDIFF(day, '31/12/2025 23:59', '01/01/2026 00:01')", "1"},
        {"DATEDIFF(year, '31/12/2025', '01/01/2026')", "1"},
        {"DATEDIFF(month, '01/01/2026', '31/01/2026')", "0"},
        {"DATEDIFF(week, '12/12/2026', '13/12/2026')", "1"}, // Saturday to Sunday crosses a week
        {"DATEDIFF(week, '13/12/2026', '19/12/2026')", "0"},
        {"DATEDIFF(dd, GETDATE(), '01/12/2026')", "-13"},
        {"DATEDIFF(second, '14/12/2026 10:30', GETDATE())", "15"},
        // LIKE, without regard to case or accents, with sets
        {"CASE WHEN 'Euro' LIKE '%EURO%' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'Ñandú' LIKE 'nandu' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'AGENTE_RETPERC_UN_0001' LIKE 'AGENTE_RETPERC_UN_%' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'bz' LIKE '[a-c]_' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN 'dz' LIKE '[a-c]_' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN 'dz' LIKE '[^a-c]z' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN '50%' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", "1"},
        {"CASE WHEN '500' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", "0"},
        {"CASE WHEN 'abc' NOT LIKE 'a%c' THEN 1 ELSE 0 END", "0"},
        // NULL in, NULL out
        {"LEN(NULL)", "NULL"},
        {"CHARINDEX(NULL, 'a')", "NULL"},
        {"CHARINDEX('a', NULL, 1)", "NULL"},
        {"SUBSTRING(NULL, 1, 1)", "NULL"},
        {"SUBSTRING('a', NULL, 1)", "NULL"},
        {"LEFT(NULL, 1)", "NULL"},
        {"UPPER(NULL)", "NULL"},
        {"REPLACE('a', NULL, 'b')", "NULL"},
        {"SPACE(NULL)", "NULL"},
        {"REPLICATE('a', NULL)", "NULL"},
        {"'a' + NULL", "NULL"},
        {"CONVERT(varchar, NULL, 103)", "NULL"},
        {"CONVERT(varchar, GETDATE(), NULL)", "NULL"},
        {"CAST(NULL AS int)", "NULL"},
        {"YEAR(NULL)", "NULL"},
        {"DATEADD(day, NULL, GETDATE())", "NULL"},
        {"DATEADD(day, 1, NULL)", "NULL"},
        {"DATEDIFF(day, NULL, GETDATE())", "NULL"},
        {"DATEPART(year, NULL)", "NULL"},
        {"CASE WHEN NULL LIKE 'a' THEN 1 WHEN 'a' LIKE NULL THEN 2 ELSE 0 END", "0"},
    };
    for (const auto& c : cases) {
        const QString select = QStringLiteral("SELECT ") + u8(c.expression);
        EXPECT_EQ(scalar(select.toUtf8().constData()), u8(c.expected)) << c.expression;
    }
}

TEST_F(DialectOnSqlite, FunctionsRefuseWhatSqlServerRefuses) {
    const char* const expressions[] = {
        "SELECT SUBSTRING('abc', 1, -1)",
        "SELECT LEFT('abc', -1)",
        "SELECT CONVERT(INT, '12.5')",
        "SELECT CONVERT(INT, 'abc')",
        "SELECT CONVERT(TINYINT, 300)",
        "SELECT CONVERT(decimal(10,2), 'x')",
        "SELECT CONVERT(datetime, '31/02/2026')",
        "SELECT CONVERT(varchar, GETDATE(), 999)",
        "SELECT CONVERT(nosuchtype, 1)",
        "SELECT YEAR('someday')",
        "SELECT DATEADD(fortnight, 1, GETDATE())",
        "SELECT DATEPART(weekday, GETDATE())",
        "SELECT CASE WHEN 'a' LIKE 'a' ESCAPE 'xy' THEN 1 END",
    };
    for (const char* e : expressions)
        EXPECT_FALSE(failure(e).isEmpty()) << e;
    EXPECT_EQ(failure("SELECT SUBSTRING('abc', 1, -1)"),
              u8("Invalid length parameter passed to the substring function."));
}

} // namespace
