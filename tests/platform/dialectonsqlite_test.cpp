// Translated statements run on SQLite: what they store, find and return.
#include "sqlitefixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::column;
using testsupport::u8;

class DialectOnSqlite : public ::testing::Test, public testsupport::SqliteFixture {};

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
                  "'2026-12-15T09:00:00'"),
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

TEST_F(DialectOnSqlite, ParenthesizedQueriesJoinAsOnSqlServer) {
    run("CREATE TABLE T (A INT) CREATE TABLE U (B INT)");
    run("INSERT INTO T VALUES (1) INSERT INTO T VALUES (2) INSERT INTO U VALUES (2) INSERT INTO U VALUES "
        "(3)");
    EXPECT_EQ(run("(SELECT A FROM T) UNION (SELECT B FROM U) ORDER BY 1"), column({"1", "2", "3"}));
    EXPECT_EQ(run("(SELECT TOP 1 A FROM T ORDER BY A DESC) INTERSECT (SELECT B FROM U)"), column({"2"}));
    EXPECT_EQ(scalar("(SELECT COUNT(*) FROM T)"), u8("2"));
}

} // namespace
