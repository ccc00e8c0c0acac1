// The embedded engine reads and refuses what a SQL Server session of the program reads and refuses:
// the session reads dates day-first (SET DATEFORMAT dmy, which the ODBC engine sets).
#include "embeddeddb.h"

#include <sqlite3.h>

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
        create(
            QStringLiteral("CREATE TABLE S (ID INT PRIMARY KEY, T VARCHAR(20) COLLATE MSSQL, F DATETIME, "
                           "N INT, B BIT, M MONEY, R FLOAT);"
                           "CREATE TABLE BN (ID INT PRIMARY KEY, N INT, BI BIGINT, SI SMALLINT, TI TINYINT, "
                           "BT BIT, B VARBINARY(20));"
                           "CREATE TABLE DT (ID INT PRIMARY KEY, D DATE, D2 DATETIME2, D7 DATETIME2(7), "
                           "F DATETIME, SF SMALLDATETIME, DO DATETIMEOFFSET);"));
    }
    // What the file holds, read past the engine: the value's storage class and its text ("null").
    std::string stored(const char* sql) {
        sqlite3* db = nullptr;
        std::string out = "no row";
        if (sqlite3_open_v2(path(QStringLiteral("BASE")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) out = sqlite3_errmsg(db);
            if (st && sqlite3_step(st) == SQLITE_ROW) {
                static const char* const kClasses[] = {"", "integer", "real", "text", "blob", "null"};
                const int kind = sqlite3_column_type(st, 0);
                out = std::string(kClasses[kind]) + ":";
                if (kind == SQLITE_BLOB) {
                    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
                    for (int k = 0; k < sqlite3_column_bytes(st, 0); ++k)
                        out += "0123456789ABCDEF"[bytes[k] >> 4], out += "0123456789ABCDEF"[bytes[k] & 15];
                } else if (const auto* text = sqlite3_column_text(st, 0)) {
                    out += reinterpret_cast<const char*>(text);
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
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

// A binary constant (0x...) that meets a whole number is that number, as SQL Server converts it:
// in arithmetic, in a bitwise operation, compared with a number, a whole-number column or an
// expression, and cast or converted to a whole-number type. It reads as a big-endian whole number
// of the type's width (the last 4 bytes for an INT, 8 for a BIGINT, 2 for a SMALLINT, 1 for a
// TINYINT). Where it meets bytes it stays bytes.
TEST_F(AsOnSqlServer, ABinaryConstantThatMeetsAWholeNumberIsThatNumber) {
    ASSERT_EQ(
        execute("INSERT INTO BN (ID, N, BI, SI, TI, BT, B) VALUES (1, 16, 4294967296, 1, 255, 1, 0x0A0B)\r"
                "INSERT INTO BN (ID, N, BI, SI, TI, BT) VALUES (2, 17, -1, -1, 0, 0)"),
        0);
    const struct {
        const char* name;
        const char* sql;
        const char* value; // as SQL Server answers
    } cases[] = {
        {"and", "SELECT 5 & 0x01", "1"},
        {"or", "SELECT 16 | 0x04", "20"},
        {"plus", "SELECT 0x10 + 1", "17"},
        {"minus", "SELECT 20 - 0x10", "4"},
        {"times", "SELECT 0x0A * 2", "20"},
        {"divided", "SELECT 0x10 / 4", "4"},
        {"modulo", "SELECT 0x11 % 2", "1"},
        {"cast", "SELECT CAST(0x10 AS INT)", "16"},
        {"cast of two bytes", "SELECT CAST(0x0102 AS INT)", "258"},
        {"convert", "SELECT CONVERT(INT, 0x0102)", "258"},
        {"an INT keeps the last four bytes", "SELECT CAST(0x0100000010 AS INT)", "16"},
        {"an INT is signed", "SELECT CAST(0xFFFFFFFF AS INT)", "-1"},
        {"a BIGINT keeps eight", "SELECT CAST(0xFFFFFFFF AS BIGINT)", "4294967295"},
        {"a SMALLINT keeps two", "SELECT CAST(0x00010002 AS SMALLINT)", "2"},
        {"a TINYINT keeps one, unsigned", "SELECT CAST(0x01FF AS TINYINT)", "255"},
        {"a short constant is padded on the left", "SELECT CAST(0x1 AS INT)", "1"},
        {"compared with a number", "SELECT CASE WHEN 16 = 0x10 THEN 1 ELSE 0 END", "1"},
        {"the number after it", "SELECT CASE WHEN 0x10 = 16 THEN 1 ELSE 0 END", "1"},
        {"compared with a column", "SELECT COUNT(*) FROM BN WHERE N = 0x10", "1"},
        {"the column after it", "SELECT COUNT(*) FROM BN WHERE 0x11 = N", "1"},
        {"compared with an expression", "SELECT COUNT(*) FROM BN WHERE N & 0x01 = 0x01", "1"},
        {"a BIGINT column", "SELECT COUNT(*) FROM BN WHERE BI = 0x0100000000", "1"},
        {"a BIGINT column, signed", "SELECT COUNT(*) FROM BN WHERE BI = 0xFFFFFFFFFFFFFFFF", "1"},
        {"a SMALLINT column, signed", "SELECT COUNT(*) FROM BN WHERE SI = 0xFFFF", "1"},
        {"a TINYINT column", "SELECT COUNT(*) FROM BN WHERE TI = 0xFF", "1"},
        {"in a list", "SELECT COUNT(*) FROM BN WHERE N IN (0x10, 0x11)", "2"},
        {"in a range", "SELECT COUNT(*) FROM BN WHERE N BETWEEN 0x0F AND 0x10", "1"},
        {"a sum of two columns", "SELECT N + 0x01 FROM BN WHERE ID = 1", "17"},
        // where it meets bytes: a binary column, another constant
        {"compared with a binary column", "SELECT COUNT(*) FROM BN WHERE B = 0x0A0B", "1"},
        {"other bytes", "SELECT COUNT(*) FROM BN WHERE B = 0x0A0C", "0"},
        {"a binary column first", "SELECT COUNT(*) FROM BN WHERE 0x0A0B = B", "1"},
    };
    for (const auto& k : cases) {
        std::string got;
        try {
            got = scalar(k.sql).toStdString();
        } catch (const platform::Error& e) {
            got = "fails: " + e.description().toStdString();
        }
        EXPECT_EQ(got, k.value) << k.name << ": " << k.sql;
    }

    // Written into a whole-number column it is the column's number; into a binary one, bytes.
    const struct {
        const char* name;
        const char* sql;
        const char* stored; // what the file holds: storage class and value
        const char* read;
    } writes[] = {
        {"a bitwise update", "UPDATE BN SET N = N | 0x04 WHERE ID = 1", "integer:20",
         "SELECT N FROM BN WHERE ID = 1"},
        {"an arithmetic update", "UPDATE BN SET N = 0x10 + N WHERE ID = 2", "integer:33",
         "SELECT N FROM BN WHERE ID = 2"},
        {"into an INT", "INSERT INTO BN (ID, N) VALUES (3, 0x0102)", "integer:258",
         "SELECT N FROM BN WHERE ID = 3"},
        {"into an INT, signed", "UPDATE BN SET N = 0xFFFFFFFF WHERE ID = 3", "integer:-1",
         "SELECT N FROM BN WHERE ID = 3"},
        {"into a BIGINT", "UPDATE BN SET BI = 0xFFFFFFFF WHERE ID = 3", "integer:4294967295",
         "SELECT BI FROM BN WHERE ID = 3"},
        {"into a BIT", "UPDATE BN SET BT = 0x02 WHERE ID = 3", "integer:1", "SELECT BT FROM BN WHERE ID = 3"},
        {"into a VARBINARY", "INSERT INTO BN (ID, B) VALUES (4, 0x0A0B)", "blob:0A0B",
         "SELECT B FROM BN WHERE ID = 4"},
        {"bytes that start with 00", "UPDATE BN SET B = 0x00FF WHERE ID = 4", "blob:00FF",
         "SELECT B FROM BN WHERE ID = 4"},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(execute(w.sql), 0) << w.name;
        EXPECT_EQ(stored(w.read), w.stored) << w.name;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BN WHERE B = 0x00FF"), u8("1"));
    // In the select list it stays bytes.
    platform::db::Recordset rs;
    rs.Open(u8("SELECT 0x0A0B"), &c);
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(QByteArray("\x0a\x0b", 2)));
}

// A year-first text ('2024-01-05', maybe with a time after a blank) is year-month-day in a DATE
// or DATETIME2 column under any date order; a DATETIME or SMALLDATETIME reads it by the session's
// (day-month-year: year, day, month). A DATETIMEOFFSET keeps it as written. The "T" form and the
// day-first form read alike everywhere.
TEST_F(AsOnSqlServer, AYearFirstTextIsReadByTheColumnsType) {
    // Row 1 holds 5 January 2024 in every date column, written day first.
    ASSERT_EQ(execute("INSERT INTO DT (ID, D, D2, D7, F, SF) VALUES (1, '05/01/2024', '05/01/2024', "
                      "'05/01/2024', '05/01/2024', '05/01/2024')"),
              0);
    const struct {
        const char* name;
        const char* column;
        const char* text;
        const char* stored; // nullptr: refused with 242
        const char* found;  // the rows the text finds in the column (nullptr: not checked)
    } cases[] = {
        {"a DATE", "D", "2024-01-05", "text:2024-01-05 00:00:00", "1,2"},
        {"a DATE, a day past 12", "D", "2024-01-13", "text:2024-01-13 00:00:00", "2"},
        {"a DATETIME2", "D2", "2024-01-05", "text:2024-01-05 00:00:00", "1,2"},
        {"a DATETIME2 with a time", "D2", "2024-01-05 12:00:00", "text:2024-01-05 12:00:00", "2"},
        {"a DATETIME2(7) with a time", "D7", "2024-01-05 12:00:00", "text:2024-01-05 12:00:00", "2"},
        {"a DATETIME", "F", "2024-01-05", "text:2024-05-01 00:00:00", "2"},
        {"a DATETIME with a time", "F", "2024-01-05 12:00:00", "text:2024-05-01 12:00:00", "2"},
        {"a DATETIME, a day past 12", "F", "2024-01-13", nullptr, ""},
        {"a SMALLDATETIME", "SF", "2024-01-05", "text:2024-05-01 00:00:00", "2"},
        // compared, it is read as a DATETIME as before (not found): left as it was
        {"a DATETIMEOFFSET", "DO", "2024-01-05", "text:2024-01-05", nullptr},
        {"day first in a DATE", "D", "05/01/2024", "text:2024-01-05 00:00:00", "1,2"},
        {"day first in a DATETIME2", "D2", "05/01/2024", "text:2024-01-05 00:00:00", "1,2"},
        {"day first in a DATETIME", "F", "05/01/2024", "text:2024-01-05 00:00:00", "1,2"},
        {"the T form in a DATE", "D", "2024-01-05T00:00:00", "text:2024-01-05 00:00:00", "1,2"},
        {"the T form in a DATETIME", "F", "2024-01-05T00:00:00", "text:2024-01-05 00:00:00", "1,2"},
        {"the T form in a SMALLDATETIME", "SF", "2024-01-05T00:00:00", "text:2024-01-05 00:00:00", "1,2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString column = QLatin1String(k.column), text = QLatin1String(k.text);
        const int written =
            execute(QStringLiteral("INSERT INTO DT (ID, %1) VALUES (2, '%2')").arg(column, text));
        const QString find =
            QStringLiteral("SELECT ID FROM DT WHERE %1 = '%2' ORDER BY ID").arg(column, text);
        if (!k.stored) {
            EXPECT_EQ(written, 242);
            EXPECT_EQ(execute(find), 242);
        } else if (written != 0) {
            ADD_FAILURE() << "refused with " << written;
        } else {
            EXPECT_EQ(
                stored(QStringLiteral("SELECT %1 FROM DT WHERE ID = 2").arg(column).toUtf8().constData()),
                k.stored);
            if (k.found) {
                EXPECT_EQ(ids(find), k.found);
            }
            // An update of the column reads the text alike, and so does a list of values.
            ASSERT_EQ(execute(QStringLiteral("UPDATE DT SET %1 = NULL WHERE ID = 2").arg(column)), 0);
            ASSERT_EQ(execute(QStringLiteral("UPDATE DT SET %1 = '%2' WHERE ID = 2").arg(column, text)), 0);
            EXPECT_EQ(
                stored(QStringLiteral("SELECT %1 FROM DT WHERE ID = 2").arg(column).toUtf8().constData()),
                k.stored);
            if (k.found) {
                EXPECT_EQ(
                    ids(QStringLiteral("SELECT ID FROM DT WHERE %1 IN ('%2') ORDER BY ID").arg(column, text)),
                    k.found);
            }
        }
        ASSERT_EQ(execute("DELETE FROM DT WHERE ID = 2"), 0);
    }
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
