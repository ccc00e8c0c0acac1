// The MSSQL collation: case, accents and trailing blanks ignored, SQL Server's order.
#include "sqlitefixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::column;
using testsupport::u8;

class Collation : public ::testing::Test, public testsupport::SqliteFixture {};

TEST_F(Collation, TextsCompareAndSortAsOnSqlServer) {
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

} // namespace
