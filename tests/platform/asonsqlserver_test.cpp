// The embedded engine reads and refuses what a SQL Server session of the program reads and refuses:
// the session reads dates day-first (SET DATEFORMAT dmy, which the ODBC engine sets).
#include "embeddeddb.h"

namespace {

using testsupport::u8;

class AsOnSqlServer : public testsupport::EmbeddedDb {
protected:
    // The IDs a query finds, joined by commas; read whole and read as it goes (as long lists are),
    // which must agree.
    std::string ids(const QString& sql) {
        QStringList found[2];
        for (int asItGoes : {0, 1}) {
            platform::db::Recordset rs;
            if (asItGoes) rs.setFetchSize(1);
            rs.Open(sql, &c);
            for (; !rs.Eof(); rs.MoveNext())
                found[asItGoes] << rs.Fields(0).Value().toString();
        }
        EXPECT_EQ(found[1].join(QLatin1Char(',')).toStdString(),
                  found[0].join(QLatin1Char(',')).toStdString())
            << sql.toStdString();
        return found[0].join(QLatin1Char(',')).toStdString();
    }
    void SetUp() override {
        create(QStringLiteral("CREATE TABLE S (ID INT PRIMARY KEY, T VARCHAR(20) COLLATE MSSQL, F DATETIME, "
                              "N INT, B BIT, M MONEY, R FLOAT);"));
    }
};

// A date text written into a DATETIME column and compared with it. `stored` is what a
// day-month-year session keeps; nullptr when it refuses the text with `native` (241: no date,
// 242: out of range).
struct DateText {
    const char* name;
    const char* text;
    const char* stored;
    int native;
};
void PrintTo(const DateText& d, std::ostream* os) {
    *os << d.name;
}

class DateTexts : public AsOnSqlServer, public ::testing::WithParamInterface<DateText> {};

TEST_P(DateTexts, AreStoredAndComparedAsADayMonthYearSessionReadsThem) {
    const DateText& d = GetParam();
    ASSERT_EQ(execute("INSERT INTO S (ID, F) VALUES (1, '02/03/2026')"), 0);
    const QString text = u8(d.text);
    const int written = execute(QStringLiteral("INSERT INTO S (ID, F) VALUES (2, '%1')").arg(text));
    // The comparison reads the text as the write did: it finds the row, or fails alike.
    const QString compare = QStringLiteral("SELECT COUNT(*) FROM S WHERE F = '%1'").arg(text);
    if (!d.stored) {
        EXPECT_EQ(written, d.native);
        EXPECT_EQ(execute(compare), d.native);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM S"), u8("1"));
        return;
    }
    ASSERT_EQ(written, 0);
    platform::db::Recordset rs;
    rs.Open(u8("SELECT F FROM S WHERE ID = 2"), &c);
    EXPECT_EQ(rs.Fields(0).Value().toDateTime().toString(u8("yyyy-MM-dd HH:mm:ss")).toStdString(), d.stored);
    EXPECT_EQ(scalar(compare).toStdString(), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateTexts,
    ::testing::Values(
        // what the program writes: day first, two- or four-digit years, maybe a time to the minute
        DateText{"DayMonthTwoDigitYear", "14/12/26", "2026-12-14 00:00:00", 0},
        DateText{"DayMonthFourDigitYear", "14/12/2026", "2026-12-14 00:00:00", 0},
        DateText{"DayBeforeMonth", "01/11/2026", "2026-11-01 00:00:00", 0},
        DateText{"OneDigitDayAndMonth", "1/2/26", "2026-02-01 00:00:00", 0},
        DateText{"TwoDigitYearWithTime", "14/12/26 10:30", "2026-12-14 10:30:00", 0},
        DateText{"FourDigitYearWithSeconds", "14/12/2026 10:30:15", "2026-12-14 10:30:15", 0},
        DateText{"Afternoon", "14/12/2026 10:30 PM", "2026-12-14 22:30:00", 0},
        // two-digit years by the server's cut-off
        DateText{"Year49", "31/12/49", "2049-12-31 00:00:00", 0},
        DateText{"Year50", "01/01/50", "1950-01-01 00:00:00", 0},
        DateText{"Dashes", "14-12-2026", "2026-12-14 00:00:00", 0},
        DateText{"Dots", "14.12.2026", "2026-12-14 00:00:00", 0},
        DateText{"LeapDay", "29/02/2028", "2028-02-29 00:00:00", 0},
        // days, months and hours that do not exist, and years before DATETIME's first
        DateText{"NoLeapDay", "29/02/2027", nullptr, 242},
        DateText{"ThirtyFirstOfNovember", "31/11/2026", nullptr, 242},
        DateText{"MonthFirst", "12/14/2026", nullptr, 242},
        DateText{"Hour25", "14/12/2026 25:00", nullptr, 242},
        DateText{"Before1753", "31/12/1752", nullptr, 242}, DateText{"NoDate", "mañana", nullptr, 241},
        DateText{"Blank", "", "1900-01-01 00:00:00", 0},
        // year first: ISO 8601 with its "T" and the unseparated form are read alike under any
        // setting; with no "T" a DATETIME takes year, day, month under day-month-year
        DateText{"IsoWithT", "2026-12-14T10:30:00", "2026-12-14 10:30:00", 0},
        DateText{"Unseparated", "20261214", "2026-12-14 00:00:00", 0},
        DateText{"UnseparatedWithTime", "20261214 10:30:00", "2026-12-14 10:30:00", 0},
        DateText{"YearDayMonth", "2026-01-02", "2026-02-01 00:00:00", 0},
        DateText{"YearDayMonthWithTime", "2026-01-02 10:30:00", "2026-02-01 10:30:00", 0},
        DateText{"YearDayMonthFourteen", "2026-12-14", nullptr, 242}),
    [](const auto& row) { return std::string(row.param.name); });

// A whole-number column compared with a text: SQL Server converts the text to a number, and a
// text that is no whole number ends the statement with 245 instead of finding nothing.
TEST_F(AsOnSqlServer, AWholeNumberComparedWithATextTakesItAsANumberOrFails) {
    ASSERT_EQ(execute("INSERT INTO S (ID, N, B) VALUES (1, 7, 1)\rINSERT INTO S (ID, N, B) VALUES (2, 0, 0)\r"
                      "INSERT INTO S (ID, N, B) VALUES (3, -3, 0)"),
              0);
    const struct {
        const char* name;
        const char* where;
        const char* ids; // the rows found, or nullptr when the statement fails with 245
    } cases[] = {
        {"a number", "N = '7'", "1"},
        {"blanks around it", "N = ' 7 '", "1"},
        {"a sign", "N = '-3'", "3"},
        {"nothing is zero", "N = ''", "2"},
        {"the text first", "'7' = N", "1"},
        {"a list", "N IN ('7', '-3')", "1,3"},
        {"a range", "N BETWEEN '-3' AND '0'", "2,3"},
        {"the key", "ID = '2'", "2"},
        {"a bit", "B = '1'", "1"},
        {"a condition in the text", "N = '0 OR 1=1'", nullptr},
        {"a decimal", "N = '7.0'", nullptr},
        {"words", "ID = 'uno'", nullptr},
        {"one of a list", "N IN ('7', 'x')", nullptr},
        {"a bit of a word", "B = 'si'", nullptr},
    };
    for (const auto& k : cases) {
        const QString sql =
            QStringLiteral("SELECT ID FROM S WHERE %1 ORDER BY ID").arg(QLatin1String(k.where));
        if (k.ids) {
            EXPECT_EQ(ids(sql), k.ids) << k.name;
        } else {
            EXPECT_EQ(execute(sql), 245) << k.name;
        }
    }
    EXPECT_EQ(execute("SELECT ID FROM S WHERE N = '0 OR 1=1'"), 245);
    EXPECT_EQ(c.errors().first().description.toStdString(),
              "Conversion failed when converting the varchar value '0 OR 1=1' to data type int.");
}

// LIKE matches text: SQL Server writes a money, float or date column as text in its default style
// first (money with two decimals, a float to six digits, 'Dec 14 2026 12:00AM'), and so the same
// filter finds the same rows here.
TEST_F(AsOnSqlServer, LikeMatchesANumberOrDateAsSqlServerWritesIt) {
    ASSERT_EQ(execute("INSERT INTO S (ID, M, R, F) VALUES (1, 10.5, 1234567, '14/12/2026')\r"
                      "INSERT INTO S (ID, M, R, F) VALUES (2, 1050, 0.1 + 0.2, '01/12/2026 09:05')\r"
                      "INSERT INTO S (ID, M, R, F) VALUES (3, -0.125, 0.00001, '31/12/2026 23:59')"),
              0);
    const struct {
        const char* name;
        const char* where;
        const char* ids;
    } cases[] = {
        {"money with two decimals", "M LIKE '%.50'", "1"},
        {"money not as stored", "M LIKE '10.5'", ""},
        {"whole money", "M LIKE '1050.00'", "2"},
        {"money rounded to cents", "M LIKE '-0.13'", "3"},
        {"not like", "M NOT LIKE '%.50'", "2,3"},
        {"a qualified column", "s.M LIKE '%50%'", "1,2"},
        {"a float to six digits", "R LIKE '1.23457e+006'", "1"},
        {"a float as its figure", "R LIKE '0.3'", "2"},
        {"a small float", "R LIKE '1e-005'", "3"},
        {"a date", "F LIKE 'Dec 14 2026%'", "1"},
        {"a date not as stored", "F LIKE '2026-12-14%'", ""},
        {"a day and an hour of one digit", "F LIKE 'Dec  1 2026  9:05AM'", "2"},
        {"the afternoon", "F LIKE '%11:59PM'", "3"},
        {"a month by name", "F LIKE '%dec%'", "1,2,3"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM S s WHERE %1 ORDER BY ID").arg(QLatin1String(k.where))),
                  k.ids)
            << k.name;
}

// A table's alias goes before its hints: "FROM T WITH (NOLOCK) x", as the existence queries
// build it when a condition begins with an alias, is a syntax error (102) on SQL Server.
TEST_F(AsOnSqlServer, AnAliasAfterTheTableHintsIsRefused) {
    ASSERT_EQ(execute("INSERT INTO S (ID, T) VALUES (1, 'a')"), 0);
    const struct {
        const char* name;
        const char* sql;
        int native;
    } cases[] = {
        {"an alias after the hint", "SELECT TOP 1 * FROM S with(nolock) x where x.ID = 1", 102},
        {"AS and an alias after the hint", "SELECT * FROM S WITH (NOLOCK) AS x WHERE x.ID = 1", 102},
        {"a bracketed alias after the hint", "SELECT * FROM S WITH (NOLOCK) [x]", 102},
        {"a joined table's alias after its hint",
         "SELECT * FROM S a WITH (NOLOCK) JOIN S WITH (NOLOCK) b ON b.ID = a.ID", 102},
        {"the alias before the hint", "SELECT * FROM S x WITH (NOLOCK) WHERE x.ID = 1", 0},
        {"AS and the alias before the hint", "SELECT * FROM S AS x WITH (NOLOCK, INDEX(0)) WHERE x.ID = 1",
         0},
        {"no alias", "SELECT TOP 1 * FROM S with(nolock)  WHERE ID = 1", 0},
        {"a join after the hint", "SELECT * FROM S WITH (NOLOCK) INNER JOIN S b WITH (NOLOCK) ON b.ID = S.ID",
         0},
        {"a list after the hint", "SELECT * FROM S a WITH (NOLOCK), S b WITH (NOLOCK) WHERE a.ID = b.ID", 0},
        {"an update", "UPDATE S WITH (ROWLOCK) SET T = 'b' WHERE ID = 1", 0},
        {"a subquery", "SELECT * FROM (SELECT ID FROM S WITH (NOLOCK)) q ORDER BY ID", 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(execute(k.sql), k.native) << k.name;
    EXPECT_EQ(execute("SELECT TOP 1 * FROM S with(nolock) x where x.ID = 1"), 102);
    EXPECT_EQ(c.errors().first().description.toStdString(), "Incorrect syntax near 'x'.");
}

} // namespace
