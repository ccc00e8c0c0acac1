/*
 * Checks platform::sqlite::translate, which turns a T-SQL batch into a list of Statement for
 * SQLite. It compares that list with the one expected, or, for refused batches, checks the error
 * text and SQL Server error number. The helpers sql, when and changing build expected statements,
 * and kBegin, kCommit and kRollback stand for transaction control. TestSchema and TypedSchema
 * answer the translator's questions about columns, so cases can show choices that depend on a
 * column being text, date, whole or decimal, or on its declared type.
 */
#include "sqlitefixture.h"

#include "platform/sqlite/tsqldialect.h"

#include <gtest/gtest.h>

namespace {

using platform::sqlite::Statement;
using platform::sqlite::translate;
using Kind = Statement::Kind;

using testsupport::u8;

// An expected statement with no IF: the second field holds the SQLite text, and the condition and
// ELSE fields stay empty, in the order when() below relies on.
Statement sql(const char* text) {
    return Statement{Kind::Sql, u8(text), {}, {}};
}
// An IF becomes one statement holding the condition as a query of its own, then the branch to run
// when it holds, then the ELSE branch. A branch is empty when there is none or when it runs
// nothing, as in IF 1 = 0 SET NOCOUNT ON ELSE DELETE FROM T.
Statement when(const char* condition, const char* then, const char* otherwise = "") {
    return Statement{Kind::Sql, u8(then), u8(condition), u8(otherwise)};
}
// A statement that changes tables (CREATE, DROP, ALTER), in either branch.
Statement changing(Statement s) {
    // The translator sets this on CREATE, DROP and ALTER, and on a whole IF when either branch
    // holds one, so each such expectation goes through here.
    s.changesTables = true;
    return s;
}
// Transaction control carries no SQL text: BEGIN, COMMIT and ROLLBACK, written with TRAN or
// TRANSACTION, with or without a name, come back as these kinds.
const Statement kBegin{Kind::Begin, {}, {}, {}};
const Statement kCommit{Kind::Commit, {}, {}, {}};
const Statement kRollback{Kind::Rollback, {}, {}, {}};

// One batch and every statement expected from it, in order; an empty list means the batch runs
// nothing, as with only blanks and semicolons.
struct Case {
    const char* tsql;
    QList<Statement> expected;
};

// A few tables whose columns the translator may ask about.
class TestSchema : public platform::sqlite::Schema {
public:
    // Answers by table name without regard to case. A table not listed gets an empty list, and its
    // columns are then of unknown type, which for a date-like text means a date (see X in
    // DatesOnlyWhereTheyMeetADate).
    QList<platform::sqlite::Column> columns(const QString& table) const override {
        using platform::sqlite::ColumnKind;
        const struct {
            const char* table;
            const char* column;
            ColumnKind kind;
        } kColumns[] = {
            {"T", "A", ColumnKind::Text},          {"T", "B", ColumnKind::Text},
            {"T", "CODIGO", ColumnKind::Text},     {"T", "NOMBRE", ColumnKind::Text},
            {"T", "N", ColumnKind::Integer},       {"T", "M", ColumnKind::Decimal},
            {"T", "F", ColumnKind::Date},          {"LOTES", "LOTE", ColumnKind::Text},
            {"LOTES", "VENCE", ColumnKind::Date},  {"LOTES", "CANT", ColumnKind::Integer},
            {"c_mv_cpte", "TC", ColumnKind::Text}, {"c_mv_cpte", "FechaRecepcion", ColumnKind::Date},
        };
        QList<platform::sqlite::Column> out;
        for (const auto& c : kColumns)
            if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
                out.append({QLatin1String(c.column), c.kind});
        return out;
    }
};

// Translates each case with a call of its own and needs the error to be empty as well as the
// statements to be equal. Both failures print the T-SQL, so the failing case can be found. With no
// schema, nothing is known of any column.
void expectTranslations(const std::vector<Case>& cases, const platform::sqlite::Schema* schema = nullptr) {
    for (const auto& c : cases) {
        const auto t = translate(u8(c.tsql), schema);
        EXPECT_EQ(t.error, QString()) << c.tsql;
        EXPECT_EQ(t.statements, c.expected) << c.tsql;
    }
}

// ---------------------------------------------------------------------------------------------
// Text translation

TEST(TsqlDialect, DropsLockHintsAndTurnsTopIntoLimit) {
    // Lock hints go whole in every spelling shown: with(nolock), WITH (NOLOCK), a bare (NOLOCK),
    // and lists such as (NOLOCK, INDEX(IX_T)). TOP n or TOP(n) moves to a LIMIT n at the end of
    // its own SELECT, so a subquery keeps its own limit. Runs of blanks shrink to one, a trailing
    // blank goes, and an INSERT gains OR ABORT.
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
        {"INSERT INTO H (A) SELECT TOP 10 A FROM T",
         {sql("INSERT OR ABORT INTO H (A) SELECT A FROM T LIMIT 10")}},
        // a word that merely contains the hint is left alone
        {"SELECT NOLOCKS FROM T WITH (NOLOCK)", {sql("SELECT NOLOCKS FROM T")}},
    });
}

TEST(TsqlDialect, RewritesFunctionsNamesAndPrefixes) {
    // CONVERT and CAST become tsql_convert and tsql_cast with the type quoted in capitals and, in
    // CAST, without blanks: decimal(18, 2) gives 'DECIMAL(18,2)'. LEFT( and RIGHT( calls become
    // functions while LEFT JOIN and RIGHT OUTER JOIN stay. Brackets become double quotes, with ]]
    // turning into ] and a double quote doubled. Database, dbo and @admin_ prefixes go. @@IDENTITY
    // and SCOPE_IDENTITY() become last_insert_rowid(), and @@ROWCOUNT becomes changes().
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
         {sql("INSERT OR ABORT INTO T VALUES (1)"),
          sql("SELECT last_insert_rowid(), last_insert_rowid(), changes()")}},
        {"SELECT * FROM T WHERE A !< 3 AND B !> 4", {sql("SELECT * FROM T WHERE A >= 3 AND B <= 4")}},
    });
}

TEST(TsqlDialect, DeleteGetsItsFromAndAJoinedDeleteGoesByRowid) {
    // A DELETE without FROM gains one. A DELETE whose table or alias is followed by a second FROM
    // with a join becomes a delete by rowid, the rowid taken through that alias: DELETE a FROM T a
    // ... gives SELECT a.rowid FROM T a .... The '  FC' literal is compared with TC, so it is
    // collated even with no schema.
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

// Without a schema, a compared literal gets COLLATE MSSQL unless it reads as a number, as '5'
// does, or as a date, which is rewritten day first: '01/03/2024' becomes '2024-03-01 00:00:00'.
// With IN, the collation goes on the left side instead; the lists here holding a number or a
// subquery get none. Latin1_General_CS_AS maps to BINARY and Modern_Spanish_CI_AI to MSSQL.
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
        {"INSERT INTO T (A,B) VALUES ('x','y')", {sql("INSERT OR ABORT INTO T (A,B) VALUES ('x','y')")}},
        // SQL Server's own collation names
        {"SELECT * FROM T WHERE A = 'x' COLLATE Latin1_General_CS_AS OR B = 'y' COLLATE Modern_Spanish_CI_AI",
         {sql("SELECT * FROM T WHERE A = 'x' COLLATE BINARY OR B = 'y' COLLATE MSSQL")}},
        {"CREATE TABLE X (A VARCHAR(10) DEFAULT 'a' CHECK (A <> 'b'))",
         {changing(sql("CREATE TABLE X (A VARCHAR(10) DEFAULT 'a' CHECK (A <> 'b'))"))}},
    });
}

// "+" joins two texts and adds two numbers; when the translator cannot tell, tsql_add decides by
// the values. "/" and "%" go to functions that refuse zero and keep whole numbers whole.
TEST(TsqlDialect, OperatorsFollowTheOperandsTypes) {
    // With TestSchema, A and B are text, N whole, M decimal and F a date. So A + B gives A || B
    // and N + 1 stays, while A + N, F + 1 and F - 1 mix kinds and go to tsql_add or tsql_sub. U
    // has no listed columns, so X + 1 is left to tsql_add, yet UPPER(X) + 'y' joins, UPPER giving
    // text.
    const TestSchema schema;
    // tsql_div and tsql_mod get a third argument of 0 when both sides are whole and 1 otherwise: N
    // / 2 gives 0, while M / 2 and 5.5 % 2 give 1. Two quoted texts join, with the left one
    // collated where it is compared.
    expectTranslations(
        {
            {"SELECT 'Cod: ' + LTRIM(CODIGO) + ' - ' + NOMBRE FROM T",
             {sql("SELECT 'Cod: ' || LTRIM(CODIGO) || ' - ' || NOMBRE FROM T")}},
            {"SELECT A + B, N + 1, M * N + 1, A + N, F + 1, F - 1, N - M, T.A+T.B FROM T",
             {sql("SELECT A || B, N + 1, M * N + 1, tsql_add(A, N), tsql_add(F, 1), tsql_sub(F, 1), N - M, "
                  "T.A||T.B FROM T")}},
            {"SELECT (SELECT A FROM T) + (SELECT B FROM T), X + 1, UPPER(X) + 'y' FROM U",
             {sql("SELECT tsql_add((SELECT A FROM T), (SELECT B FROM T)), tsql_add(X, 1), UPPER(X) || 'y' "
                  "FROM U")}},
            {"SELECT N / 2, M / 2, N % 3, 5.5 % 2, -N + 1, 2 * (N + 1) / 3 FROM T",
             {sql("SELECT tsql_div(N, 2, 0), tsql_div(M, 2, 1), tsql_mod(N, 3, 0), tsql_mod(5.5, 2, 1), -N + "
                  "1, "
                  "tsql_div(2 * (N + 1), 3, 0) FROM T")}},
            {"SELECT CASE WHEN N = 1 THEN A ELSE B END + 'x', 1 + CASE N WHEN 1 THEN N + 1 END FROM T",
             {sql("SELECT tsql_add(CASE WHEN N = 1 THEN A ELSE B END, 'x'), tsql_add(1, CASE N WHEN 1 THEN N "
                  "+ 1 "
                  "END) FROM T")}},
            // a name right after an expression is its alias
            {"SELECT A + B TOTAL, A + N AS C2 FROM T",
             {sql("SELECT A || B TOTAL, tsql_add(A, N) AS C2 FROM T")}},
            {"UPDATE T SET M = M + 12.5, A = 'C' + '1' WHERE A = 'C' + '1'",
             {sql("UPDATE OR ABORT T SET M = M + 12.5, A = 'C' COLLATE MSSQL || '1' WHERE A = 'C' COLLATE "
                  "MSSQL || "
                  "'1'")}},
            // unary plus; a quoted number is a text, which SQL Server adds to a number as a number
            {"SELECT A FROM T WHERE N = +2 AND A = '5' + 1",
             {sql("SELECT A FROM T WHERE N = +2 AND A = tsql_add('5', 1)")}},
            {"SELECT CONVERT(varchar(10), F, 103) + ' ' + CAST(N AS varchar) FROM T",
             {sql("SELECT tsql_convert('VARCHAR(10)', F, 103) || ' ' || tsql_cast(N,'VARCHAR') FROM T")}},
        },
        &schema);
}

// A date text becomes the stored form only where it meets a date; elsewhere it stays as typed.
TEST(TsqlDialect, DatesOnlyWhereTheyMeetADate) {
    // LOTE is text, VENCE a date and CANT whole. The same '01/12/26' stays as typed into LOTE and
    // becomes '2026-12-01 00:00:00' into VENCE, and '5' into CANT becomes 5. An ISO text such as
    // '2026-12-14', or a non-date such as 'hoy' or 0, going into VENCE is wrapped in tsql_datetime
    // rather than rewritten. A CONVERT with a style keeps its text for tsql_convert.
    const TestSchema schema;
    // The last case creates #N in the batch: it becomes a TEMP table with a quoted name. The
    // INSERT after it already knows F as DATETIME and L as VARCHAR, so only the first value is
    // rewritten.
    expectTranslations(
        {
            {"INSERT INTO LOTES (LOTE, VENCE) VALUES ('01/12/26', '01/12/26'), (N'2026-12-14', "
             "N'2026-12-14')",
             {sql("INSERT OR ABORT INTO LOTES (LOTE, VENCE) VALUES ('01/12/26', '2026-12-01 00:00:00'), "
                  "('2026-12-14', "
                  "tsql_datetime('2026-12-14'))")}},
            {"INSERT LOTES VALUES ('14/12/26', '14/12/26', '5')",
             {sql("INSERT OR ABORT INTO LOTES VALUES ('14/12/26', '2026-12-14 00:00:00', 5)")}},
            {"INSERT INTO LOTES (CANT, VENCE) SELECT 1, '14/12/26' AS V FROM U",
             {sql("INSERT OR ABORT INTO LOTES (CANT, VENCE) SELECT 1, '2026-12-14 00:00:00' AS V FROM U")}},
            // not a date, into a date: converted, so that it fails as on SQL Server
            {"UPDATE LOTES SET LOTE = '14/12/26', VENCE = 'hoy' WHERE LOTE = '01/12/26' AND VENCE >= "
             "'01/12/26'",
             {sql("UPDATE OR ABORT LOTES SET LOTE = '14/12/26', VENCE = tsql_datetime('hoy') WHERE LOTE = "
                  "'01/12/26' COLLATE MSSQL AND VENCE >= '2026-12-01 00:00:00'")}},
            {"UPDATE l SET VENCE = 0 FROM LOTES l",
             {sql("UPDATE OR ABORT l SET VENCE = tsql_datetime(0) FROM LOTES l")}},
            {"SELECT '14/12/26', CONVERT(datetime, '01/02/2020', 101) FROM LOTES l WHERE l.VENCE BETWEEN "
             "'01/12/26' "
             "AND '31/12/26' AND CONVERT(varchar, l.VENCE, 103) = '14/12/2026' AND LTRIM(l.LOTE) IN "
             "('14/12/26') AND "
             "'1/3/24' = l.VENCE",
             {sql(
                 "SELECT '14/12/26', tsql_convert('DATETIME', '01/02/2020', 101) FROM LOTES l WHERE l.VENCE "
                 "BETWEEN "
                 "'2026-12-01 00:00:00' AND '2026-12-31 00:00:00' AND tsql_convert('VARCHAR', l.VENCE, 103) "
                 "= "
                 "'14/12/2026' COLLATE MSSQL AND LTRIM(l.LOTE) COLLATE MSSQL IN ('14/12/26') AND '2024-03-01 "
                 "00:00:00' = l.VENCE")}},
            // compared with something of unknown type: taken as a date, as before
            {"SELECT * FROM X WHERE F = '14/12/26' AND G IN ('14/12/26')",
             {sql("SELECT * FROM X WHERE F = '2026-12-14 00:00:00' AND G IN ('2026-12-14 00:00:00')")}},
            // a table created in the batch is known to the statements after it
            {"CREATE TABLE #N (F DATETIME, L VARCHAR(8))\nINSERT INTO #N VALUES ('14/12/26', '14/12/26')",
             {changing(sql("CREATE TEMP TABLE \"#N\" (F DATETIME, L VARCHAR(8))")),
              sql("INSERT OR ABORT INTO \"#N\" VALUES ('2026-12-14 00:00:00', '14/12/26')")}},
        },
        &schema);
}

// A statement ends where the next statement's first word begins, whether lines end in CR, CRLF or
// LF or not at all. A keyword inside a text, as in 'x\r\nUPDATE', or a clause such as UNION ALL,
// keeps the statement going, and the first SET after UPDATE belongs to it. Transaction names are
// dropped; SET options, GO and comments run nothing. A BEGIN ... END block gives its statements,
// and blanks outside texts shrink to one space.
TEST(TsqlDialect, SplitsBatchesWhereANewStatementBegins) {
    expectTranslations({
        // the one-transaction script: BEGIN TRANSACTION, CR CR, statements each after a CR
        {"BEGIN TRANSACTION \r\r\rINSERT INTO T (TC,NUMERO) VALUES ('   1',5)\rUPDATE T SET TC = '   "
         "1',NUMERO = 5  "
         "WHERE ID = 7\r",
         {kBegin, sql("INSERT OR ABORT INTO T (TC,NUMERO) VALUES ('   1',5)"),
          sql("UPDATE OR ABORT T SET TC = '   1',NUMERO = 5 WHERE ID = 7")}},
        {"COMMIT TRANSACTION", {kCommit}},
        {"ROLLBACK TRANSACTION", {kRollback}},
        {"BEGIN TRAN x\nUPDATE T SET A = 1\nCOMMIT TRAN x\nBEGIN TRANSACTION\nROLLBACK",
         {kBegin, sql("UPDATE OR ABORT T SET A = 1"), kCommit, kBegin, kRollback}},
        {"UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 58 WHERE CODIGO = '  FC' AND TALONARIO=1\r\n INSERT INTO "
         "V_MV_CTROL_CPTE "
         "(TC,SUCURSAL,NUMERO,LETRA) VALUES ('  FC','0001','00000057','A')\r\n",
         {sql("UPDATE OR ABORT V_TA_CPTE SET A_ULTIMO_NRO = 58 WHERE CODIGO = '  FC' COLLATE MSSQL AND "
              "TALONARIO=1"),
          sql("INSERT OR ABORT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  "
              "FC','0001','00000057','A')")}},
        // one statement over several lines, and line breaks inside a text, stay one statement
        {"SELECT A,\r\n  B\r\nFROM T\r\nWHERE C = 'x\r\nUPDATE'\r\nORDER BY A",
         {sql("SELECT A, B FROM T WHERE C = 'x\r\nUPDATE' COLLATE MSSQL ORDER BY A")}},
        {"INSERT INTO T (A)\nSELECT A FROM U\nUNION ALL\nSELECT B FROM V",
         {sql("INSERT OR ABORT INTO T (A) SELECT A FROM U UNION ALL SELECT B FROM V")}},
        {"UPDATE T\nSET A = 1\nSET NOCOUNT OFF", {sql("UPDATE OR ABORT T SET A = 1")}},
        {"INSERT INTO T VALUES (1) SELECT 2; SELECT 3",
         {sql("INSERT OR ABORT INTO T VALUES (1)"), sql("SELECT 2"), sql("SELECT 3")}},
        // options and separators run nothing
        {"SET NOCOUNT ON\r\nSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r\nSET DATEFORMAT dmy\r\nSELECT "
         "1\r\nGO\r\n"
         "SET NOCOUNT OFF",
         {sql("SELECT 1")}},
        {"SELECT A -- note: it's 'x'\nFROM T /* a /* nested */ comment */ WHERE B = 1",
         {sql("SELECT A FROM T WHERE B = 1")}},
        {"BEGIN\nINSERT INTO T VALUES (1)\nINSERT T VALUES (2)\nEND",
         {sql("INSERT OR ABORT INTO T VALUES (1)"), sql("INSERT OR ABORT INTO T VALUES (2)")}},
        {"  \r\n ; ", {}},
    });
}

// The condition is asked as SELECT followed by the condition as written, with lock hints dropped
// and texts collated. A CASE's own ELSE is not the IF's. A BEGIN ... END branch and a semicolon
// before ELSE are taken, and what follows the IF's branches is a statement of its own.
TEST(TsqlDialect, IfBecomesAConditionNeverDropped) {
    const TestSchema schema;
    expectTranslations(
        {
            {"IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1)",
             {when("SELECT NOT EXISTS (SELECT 1 FROM T WHERE A = 1)",
                   "INSERT OR ABORT INTO T (A) VALUES (1)")}},
            {"if exists(select * from c_mv_cpte  with(nolock)  where TC='  OC' and fecharecepcion is null)  "
             "UPDATE c_mv_cpte "
             "set FechaRecepcion='14/12/26' where TC='  OC'",
             {when(
                 "SELECT exists(select * from c_mv_cpte where TC='  OC' COLLATE MSSQL and fecharecepcion is "
                 "null)",
                 "UPDATE OR ABORT c_mv_cpte set FechaRecepcion='2026-12-14 00:00:00' where TC='  OC' COLLATE "
                 "MSSQL")}},
            // the CASE's ELSE belongs to the CASE; the batch goes on after the IF
            {"SET NOCOUNT ON\nIF EXISTS (SELECT 1 FROM T WHERE A = 1)\n  UPDATE T SET B = CASE WHEN C = 1 "
             "THEN 2 "
             "ELSE 3 END\n"
             "ELSE\n  INSERT INTO T (A, B)\n  SELECT 1, 2\nUPDATE U SET X = 1",
             {when("SELECT EXISTS (SELECT 1 FROM T WHERE A = 1)",
                   "UPDATE OR ABORT T SET B = CASE WHEN C = 1 THEN 2 ELSE 3 END",
                   "INSERT OR ABORT INTO T (A, B) SELECT 1, 2"),
              sql("UPDATE OR ABORT U SET X = 1")}},
            {"IF (SELECT COUNT(*) FROM T) > 2 BEGIN DELETE T END; ELSE BEGIN UPDATE T SET A = 2; END",
             {when("SELECT (SELECT COUNT(*) FROM T) > 2", "DELETE FROM T", "UPDATE OR ABORT T SET A = 2")}},
            {"IF 1 = 0 SET NOCOUNT ON ELSE DELETE FROM T", {when("SELECT 1 = 0", "", "DELETE FROM T")}},
        },
        &schema);
}

// A text written straight into a number column is converted as SQL Server converts it: a whole
// number is written as one, a decimal text stays for SQLite to read, anything else goes through the
// conversion of the column's type (INT, FLOAT when the schema does not say), which refuses it.
TEST(TsqlDialect, TextsWrittenIntoNumberColumnsAreConverted) {
    // With TestSchema, N is INT and M, a decimal with no declared type, converts as FLOAT. 'x'
    // into N gives tsql_convert('INT', 'x'), ' -7 ' is trimmed to -7, '1.5' stays for SQLite, and
    // '5' into text A stays. A column or subquery that may hold text goes through tsql_number; M *
    // 2 and NULL do not. SELECT * hides which value meets which column, so nothing there is
    // converted.
    const TestSchema schema;
    expectTranslations(
        {
            {"UPDATE T SET N = 'x', M = '1.5', A = '5', N = ' -7 '",
             {sql("UPDATE OR ABORT T SET N = tsql_convert('INT', 'x'), M = '1.5', A = '5', N = -7")}},
            {"INSERT INTO T (N, M, B) VALUES ('', 'doce', '')",
             {sql("INSERT OR ABORT INTO T (N, M, B) VALUES (tsql_convert('INT', ''), tsql_convert('FLOAT', "
                  "'doce'), "
                  "'')")}},
            {"INSERT INTO T (M, N) SELECT ' 2.5 ', 'x' FROM U",
             {sql("INSERT OR ABORT INTO T (M, N) SELECT ' 2.5 ', tsql_convert('INT', 'x') FROM U")}},
            // a value that may be a text goes through the conversion when it runs; numbers do not
            {"UPDATE T SET N = A, M = M * 2, N = (SELECT MAX(A) FROM U), N = NULL",
             {sql("UPDATE OR ABORT T SET N = tsql_number('INT', A), M = M * 2, N = tsql_number('INT', "
                  "(SELECT MAX(A) "
                  "FROM U)), N = NULL")}},
            {"INSERT INTO T (N, M, A) SELECT A AS X, M, N FROM T",
             {sql("INSERT OR ABORT INTO T (N, M, A) SELECT tsql_number('INT', A) AS X, M, N FROM T")}},
            {"INSERT INTO T (N, M) SELECT *, A FROM T",
             {sql("INSERT OR ABORT INTO T (N, M) SELECT *, A FROM T")}},
            {"SELECT A FROM T WHERE M = 'x' AND M IN ('1', 'y') AND M BETWEEN '' AND '2'",
             {sql("SELECT A FROM T WHERE M = tsql_convert('FLOAT', 'x') AND M IN ('1', tsql_convert('FLOAT', "
                  "'y')) AND M BETWEEN tsql_convert('FLOAT', '') AND '2'")}},
        },
        &schema);
}

// A table with the declared types of its number columns.
class TypedSchema : public platform::sqlite::Schema {
public:
    // Only table N, matched without regard to case, has columns. Each entry is a name and a
    // declared type split at its single blank; none of the types holds a blank, so parts always
    // has two items. The kind is derived from the type by kindOfDeclaredType, and the type itself
    // is kept as well.
    QList<platform::sqlite::Column> columns(const QString& table) const override {
        QList<platform::sqlite::Column> out;
        if (table.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0) return out;
        for (const char* type : {"I INT", "TI TINYINT", "BI BIGINT", "D DECIMAL(5,2)", "M MONEY", "F FLOAT",
                                 "B BIT", "V VARBINARY(20)"}) {
            const QStringList parts = u8(type).split(QLatin1Char(' '));
            out.append({parts[0], platform::sqlite::kindOfDeclaredType(parts[1]), parts[1]});
        }
        return out;
    }
};

// A number written into a number column stays as written only when the column holds it so; any
// other goes through tsql_number, which cuts, rounds or refuses it as the column's type asks. So
// does an expression, but another column whose values the column holds as they are.
TEST(TsqlDialect, NumbersTheColumnDoesNotHoldAsWrittenAreConverted) {
    const TypedSchema schema;
    expectTranslations(
        {
            {"INSERT INTO N (I, TI, D, M, F, B) VALUES (7, 255, 999.99, 12.3457, 1e300, 1)",
             {sql("INSERT OR ABORT INTO N (I, TI, D, M, F, B) VALUES (7, 255, 999.99, 12.3457, 1e300, 1)")}},
            {"INSERT INTO N (I, TI, D, M, B) VALUES (2.5, 256, 12.345, 12.345678, 5)",
             {sql("INSERT OR ABORT INTO N (I, TI, D, M, B) VALUES (tsql_number('INT', 2.5), "
                  "tsql_number('TINYINT', 256), tsql_number('DECIMAL(5,2)', 12.345), "
                  "tsql_number('MONEY', 12.345678), tsql_number('BIT', 5))")}},
            {"INSERT INTO N (TI, I) VALUES (-1, -1)",
             {sql("INSERT OR ABORT INTO N (TI, I) VALUES (tsql_number('TINYINT',-1), -1)")}},
            {"UPDATE N SET BI = I, I = TI, M = I, F = M, B = B, D = 2",
             {sql("UPDATE OR ABORT N SET BI = I, I = TI, M = I, F = M, B = B, D = 2")}},
            {"UPDATE N SET I = BI, TI = I, D = M, B = I, I = I + 1",
             {sql("UPDATE OR ABORT N SET I = tsql_number('INT', BI), TI = tsql_number('TINYINT', I), "
                  "D = tsql_number('DECIMAL(5,2)', M), B = tsql_number('BIT', I), "
                  "I = tsql_number('INT', I + 1)")}},
            {"UPDATE N SET I = '300', TI = '300', M = '$12', M = '12.50'",
             {sql("UPDATE OR ABORT N SET I = 300, TI = tsql_convert('TINYINT', '300'), "
                  "M = tsql_convert('MONEY', '$12'), M = '12.50'")}},
        },
        &schema);
}

// 0x... is binary in SQL Server: a blob, byte for byte, except where it meets a whole number,
// where it is that number of the type it meets (written in, so that a negative one stays apart
// from the operator before it).
TEST(TsqlDialect, BinaryLiteralsAreBlobs) {
    // Each 0x literal becomes an X'...' blob with its digits kept, with a leading 0 added when
    // their count is odd (0x123 gives X'0123'); 0x alone gives X''. Meeting a whole number, it
    // becomes a number read at that side's width. Into INT, 0xFFFFFFFF is -1, written (-1) so that
    // 5-0xFFFFFFFF gives 5-(-1). Beside TINYINT TI, 0x0101 keeps its last byte and gives 1; beside
    // BIGINT BI, 0xFFFFFFFF is 4294967295.
    const TypedSchema schema;
    expectTranslations({{"INSERT INTO T (A) VALUES (0x00FFFE80C328)",
                         {sql("INSERT OR ABORT INTO T (A) VALUES (X'00FFFE80C328')")}},
                        {"SELECT 0x123, 0x", {sql("SELECT X'0123', X''")}},
                        {"UPDATE N SET I = 0x10", {sql("UPDATE OR ABORT N SET I = 16")}},
                        {"UPDATE N SET I = 0xFFFFFFFF", {sql("UPDATE OR ABORT N SET I = (-1)")}},
                        {"SELECT 5-0xFFFFFFFF, 1 + 0x0A0B", {sql("SELECT 5-(-1), 1 + 2571")}},
                        // beside a binary column it stays bytes; beside a whole-number column it
                        // is read at that column's width
                        {"SELECT V & 0x0F, TI + 0x0101, BI | 0xFFFFFFFF FROM N",
                         {sql("SELECT V & X'0F', TI + 1, BI | 4294967295 FROM N")}}},
                       &schema);
}

// A value bound to a marker is converted by the engine, which learns from the translation which
// markers are written into number columns, and which are compared with one ("=" before its type),
// and of what type.
TEST(TsqlDialect, MarkersMeetingNumberColumnsAreTold) {
    // Each case lists, for each marker in order, the type of the number column it is written into,
    // that type after = when it is only compared, or an empty text when it meets no number column.
    // In arithmetic, as in the last case, the translation reports no markers at all, so the
    // expected list is empty.
    const TestSchema schema;
    const struct {
        const char* tsql;
        QStringList types;
    } cases[] = {
        {"INSERT INTO T (A, N, M) VALUES (?, ?, ?)", {QString(), u8("INT"), u8("FLOAT")}},
        {"UPDATE T SET A = ?, M = ? WHERE N = ?", {QString(), u8("FLOAT"), u8("=INT")}},
        {"INSERT INTO T (N) SELECT ? FROM U", {u8("INT")}},
        {"UPDATE T SET A = ? WHERE N = ?", {QString(), u8("=INT")}},
        {"SELECT ? FROM T WHERE ? = N", {QString(), u8("=INT")}},
        {"INSERT INTO \"T\" (\"N\",\"A\") VALUES (?,?)", {u8("INT"), QString()}},
        {"SELECT A FROM T WHERE M IN (?, ?) AND N BETWEEN ? AND ?",
         {u8("=FLOAT"), u8("=FLOAT"), u8("=INT"), u8("=INT")}},
        // within arithmetic the value goes through tsql_number; a text column converts nothing
        {"UPDATE T SET N = N - ? WHERE A = ? AND N = ? + 1", {}},
    };
    for (const auto& k : cases) {
        const auto t = translate(u8(k.tsql), &schema);
        ASSERT_EQ(t.statements.size(), 1) << k.tsql;
        QStringList types;
        for (const auto& m : t.statements.first().markers)
            types << (m.written || m.type.isEmpty() ? m.type : QLatin1Char('=') + m.type);
        EXPECT_EQ(types, k.types) << k.tsql;
    }
}

// The engine compiles what follows a change of tables against the tables as the change left them:
// the change is told wherever the batch holds it, and each statement's own text translates to it
// again.
TEST(TsqlDialect, AChangeOfTablesIsToldWhereverTheBatchHoldsIt) {
    // CREATE, DROP and ALTER are flagged wherever they stand: alone, in either branch of an IF
    // (where the flag goes on the whole IF), or in a BEGIN ... END block. Statements after them
    // are not flagged. Each ALTER on its own line is one statement, and its DROP COLUMN or DROP
    // CONSTRAINT clause stays in it.
    const TestSchema schema;
    expectTranslations(
        {
            {"CREATE TABLE N (X INT)\rDROP TABLE N\rINSERT INTO T (A) VALUES ('x')",
             {changing(sql("CREATE TABLE N (X INT)")), changing(sql("DROP TABLE N")),
              sql("INSERT OR ABORT INTO T (A) VALUES ('x')")}},
            {"IF EXISTS (SELECT 1 FROM T) SELECT 1 ELSE ALTER TABLE LOTES ADD N INT",
             {changing(when("SELECT EXISTS (SELECT 1 FROM T)", "SELECT 1", "ALTER TABLE LOTES ADD N INT"))}},
            {"IF NOT EXISTS (SELECT 1 FROM T) CREATE TABLE N (X INT) ELSE SELECT 1",
             {changing(when("SELECT NOT EXISTS (SELECT 1 FROM T)", "CREATE TABLE N (X INT)", "SELECT 1"))}},
            {"IF 1 = 0 SELECT 1 ELSE BEGIN DROP TABLE IF EXISTS N END",
             {changing(when("SELECT 1 = 0", "SELECT 1", "DROP TABLE IF EXISTS N"))}},
            {"BEGIN\nALTER TABLE LOTES ADD N INT\nEND\nUPDATE T SET A = 'x'",
             {changing(sql("ALTER TABLE LOTES ADD N INT")), sql("UPDATE OR ABORT T SET A = 'x'")}},
            {"IF EXISTS (SELECT 1 FROM T) UPDATE T SET A = 'x' ELSE DELETE FROM T",
             {when("SELECT EXISTS (SELECT 1 FROM T)", "UPDATE OR ABORT T SET A = 'x'", "DELETE FROM T")}},
            // one ALTER per line; the clauses of one (DROP COLUMN, ALTER COLUMN) stay in it
            {"ALTER TABLE LOTES DROP COLUMN VENCE\rALTER TABLE LOTES ADD VENCE VARCHAR(20)\r"
             "ALTER TABLE T DROP CONSTRAINT PK_T\nDROP TABLE N",
             {changing(sql("ALTER TABLE LOTES DROP COLUMN VENCE")),
              changing(sql("ALTER TABLE LOTES ADD VENCE VARCHAR(20)")),
              changing(sql("ALTER TABLE T DROP CONSTRAINT PK_T")), changing(sql("DROP TABLE N"))}},
        },
        &schema);
    // For each batch, a Sql statement's from and to mark its source within the batch text;
    // translating that slice alone must give that one statement back.
    for (const char* text : {
             "INSERT INTO LOTES (LOTE, VENCE) VALUES ('A', '01/12/26')\rIF EXISTS (SELECT 1 FROM T) SELECT 1 "
             "ELSE ALTER TABLE LOTES ADD N INT;  SELECT * FROM LOTES WHERE VENCE = '01/12/26'",
             "BEGIN TRANSACTION\nBEGIN UPDATE T SET N = '7' END\nIF 1 = 1 BEGIN DELETE FROM T END ELSE "
             "SELECT 2\n"
             "COMMIT",
         }) {
        const QString batch = u8(text);
        const auto whole = translate(batch, &schema);
        ASSERT_EQ(whole.error, QString()) << text;
        for (const Statement& s : whole.statements) {
            // Only Sql statements are checked; the BEGIN and COMMIT here carry no SQL text.
            if (s.kind != Kind::Sql) continue;
            const auto alone = translate(batch.mid(s.from, s.to - s.from), &schema);
            EXPECT_EQ(alone.statements, QList<Statement>{s})
                << batch.mid(s.from, s.to - s.from).toStdString();
        }
    }
}

// A statement or UNION, EXCEPT operand that opens with a parenthesis becomes SELECT * FROM (...),
// and its TOP moves inside as LIMIT. A scalar subquery such as ((SELECT 1)) and a derived table in
// FROM stay as written.
TEST(TsqlDialect, AStatementMayBeginWithAParenthesis) {
    expectTranslations({
        {"(SELECT 1)", {sql("SELECT * FROM (SELECT 1)")}},
        {"(SELECT A FROM T) UNION (SELECT B FROM U) ORDER BY 1",
         {sql("SELECT * FROM (SELECT A FROM T) UNION SELECT * FROM (SELECT B FROM U) ORDER BY 1")}},
        {"SELECT 1 UNION ALL (SELECT TOP 1 B FROM U ORDER BY B)\nSELECT 2",
         {sql("SELECT 1 UNION ALL SELECT * FROM (SELECT B FROM U ORDER BY B LIMIT 1)"), sql("SELECT 2")}},
        {"SELECT * FROM T WHERE A IN ((SELECT B FROM U) EXCEPT (SELECT C FROM V)) AND D = ((SELECT 1))",
         {sql("SELECT * FROM T WHERE A IN (SELECT * FROM (SELECT B FROM U) EXCEPT SELECT * FROM (SELECT C "
              "FROM "
              "V)) AND D = ((SELECT 1))")}},
        // a derived table stays one
        {"DELETE a FROM T a JOIN (SELECT ID FROM U) x ON a.ID = x.ID",
         {sql("DELETE FROM T WHERE rowid IN (SELECT a.rowid FROM T a JOIN (SELECT ID FROM U) x ON a.ID = "
              "x.ID)")}},
    });
}

// Parentheses that the statement's end or a block's end would cut through once made the writer
// leave its own levels.
TEST(TsqlDialect, ParenthesesNeverSplitAcrossStatementsOrBlocks) {
    // Each text has a parenthesis that would close past a semicolon or END, that closes before it
    // opens, or that wraps an UPDATE. Each is refused with SQL Server's syntax error 102 and no
    // statements.
    for (const char* text : {"(;)", "BEGIN ( END )", "(UPDATE T SET A = 1)", "BEGIN (SELECT 1 END)", ")("}) {
        const auto t = translate(u8(text));
        EXPECT_EQ(t.nativeError, 102) << text;
        EXPECT_FALSE(t.error.isEmpty()) << text;
        EXPECT_TRUE(t.statements.isEmpty()) << text;
    }
    // Balanced inside a block, the same forms are taken.
    expectTranslations({{"BEGIN (SELECT 1) END", {sql("SELECT * FROM (SELECT 1)")}},
                        {"IF 1 = 1 BEGIN SELECT (CASE WHEN 1 = 1 THEN 1 END) END",
                         {when("SELECT 1 = 1", "SELECT (CASE WHEN 1 = 1 THEN 1 END)")}}});
}

TEST(TsqlDialect, RefusesWhatItCannotTranslate) {
    // Each of these is refused with an error and no statements: unclosed texts, names and
    // comments; unbalanced parentheses; TOP on a UNION, with PERCENT other than 100, WITH TIES, in
    // UPDATE or without a number; variables; EXEC; an IF branch of two statements, @@TRANCOUNT,
    // nested IF, an IF without a branch or an ELSE without an IF; a BEGIN without END; a CONVERT
    // whose first argument is not a type; and a DELETE of an alias no FROM defines.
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
    // An ADD that names a type, or that adds a constraint rather than a column, is taken and
    // flagged as a change of tables.
    expectTranslations({
        {"ALTER TABLE dbo.TA_MONEDAS ADD SIMBOLO varchar(5) Not Null  CONSTRAINT DF_TA_MONEDAS_SIMBOLO "
         "DEFAULT ('$')",
         {changing(
             sql("ALTER TABLE TA_MONEDAS ADD SIMBOLO varchar(5) Not Null CONSTRAINT DF_TA_MONEDAS_SIMBOLO "
                 "DEFAULT ('$')"))}},
        {"ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)",
         {changing(sql("ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)"))}},
    });
}

} // namespace
