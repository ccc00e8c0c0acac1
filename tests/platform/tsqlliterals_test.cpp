/*
 * Tests the text checks in tsqlliterals. dateLiteral turns a date text into the quoted form a
 * DATETIME is stored in, or into a null QString when the text is no date. Each date row runs
 * through one parameterized test. numericText and isCharType are checked against short lists of
 * texts that must pass and texts that must fail.
 */
#include "sqlitefixture.h"

#include "platform/sqlite/tsqlliterals.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sqlite::tsql;
using testsupport::u8;

// One row of the date test. name becomes the test's name, literal is the text given to
// dateLiteral, and stored is the expected text without its quotes.
struct DateCase {
    const char* name;
    const char* literal;
    const char* stored; // nullptr: no date
};
// Lets gtest show a failing row by its name rather than by the bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class DateLiteral : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateLiteral, TakesTheStoredFormOrIsNoDate) {
    const DateCase& c = GetParam();
    // A stored form is wrapped in single quotes, so "2026-12-14 00:00:00" is expected as
    // '2026-12-14 00:00:00'. A nullptr row expects the null QString.
    const QString expected = c.stored ? QLatin1Char('\'') + u8(c.stored) + QLatin1Char('\'') : QString();
    EXPECT_EQ(dateLiteral(u8(c.literal)), expected) << c.literal;
}

// Every stored form is filled out to seconds, and milliseconds are dropped: "08:00:01.997" stores
// as "08:00:01". Day-first reading makes "12/13/2026" month 13, so it is refused, and "2026-12-14"
// read year-day-month is month 14. A leap day passes only in a leap year. Hour 24, one-digit and
// three-digit years, dashes after a day, eight bare digits, blanks before a digit and the empty
// text are all no date. The lambda gives each instance its row's name, so names must stay unique
// and use letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateLiteral,
    ::testing::Values(DateCase{"TwoDigitYear", "14/12/26", "2026-12-14 00:00:00"},
                      DateCase{"FourDigitYear", "14/12/2026", "2026-12-14 00:00:00"},
                      DateCase{"OneDigitDayAndMonth", "1/2/26", "2026-02-01 00:00:00"},
                      DateCase{"HoursAndMinutes", "14/12/26 17:05", "2026-12-14 17:05:00"},
                      DateCase{"Seconds", "14/12/2026 10:30:15", "2026-12-14 10:30:15"},
                      DateCase{"Pm", "14/12/2026 10:30:15 PM", "2026-12-14 22:30:15"},
                      DateCase{"MidnightAm", "14/12/2026 12:00 am", "2026-12-14 00:00:00"},
                      // the server's cut-off, not the workstation's
                      DateCase{"Year49", "01/01/49", "2049-01-01 00:00:00"},
                      DateCase{"Year50", "01/01/50", "1950-01-01 00:00:00"},
                      DateCase{"Year99", "31/12/99", "1999-12-31 00:00:00"},
                      // a four-digit year first: year, day, month, as SQL Server reads a DATETIME
                      // under day-month-year, unless ISO 8601's "T" follows
                      DateCase{"YearDayMonth", "2026-01-02", "2026-02-01 00:00:00"},
                      DateCase{"YearDayMonthMilliseconds", "2026-01-02 08:00:01.997", "2026-02-01 08:00:01"},
                      DateCase{"YearDayMonthFourteen", "2026-12-14", nullptr},
                      DateCase{"IsoT", "2026-12-14T08:00", "2026-12-14 08:00:00"},
                      DateCase{"IsoTSeconds", "2026-01-02T08:00:01", "2026-01-02 08:00:01"},
                      DateCase{"Before1753", "31/12/1752", nullptr},
                      DateCase{"LeapDay", "29/02/2024", "2024-02-29 00:00:00"},
                      DateCase{"NoLeapDay", "29/02/2026", nullptr},
                      DateCase{"MonthThirteen", "12/13/2026", nullptr},
                      DateCase{"Hour24", "14/12/2026 24:00", nullptr},
                      DateCase{"OneDigitYear", "1/2/3", nullptr},
                      DateCase{"ThreeDigitYear", "14/12/202", nullptr},
                      DateCase{"Dashes", "14-12-2026", nullptr}, DateCase{"Compact", "20261214", nullptr},
                      DateCase{"Code", "   1", nullptr}, DateCase{"Empty", "", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// A number text is an optional sign, digits and at most one point, with at least one digit.
// Exponents, blanks and letters fail, as do a lone sign or a lone point.
TEST(NumericText, DigitsWithSignAndOnePoint) {
    for (const char* yes : {"5", "-5", "+1.5", ".5", "12."})
        EXPECT_TRUE(numericText(u8(yes))) << yes;
    for (const char* no : {"", "-", ".", "1.2.3", "1e5", " 1", "a1"})
        EXPECT_FALSE(numericText(u8(no))) << no;
}

// The whole type name must match, ignoring case and any length in parentheses. "VARCHARX" fails
// because only its first letters match.
TEST(CharType, TypesThatHoldCharacters) {
    for (const char* yes : {"VARCHAR(10)", "nvarchar", "CHAR(1)", "NCHAR", "TEXT", "ntext", "SYSNAME"})
        EXPECT_TRUE(isCharType(u8(yes))) << yes;
    for (const char* no : {"INT", "DECIMAL(18,2)", "DATETIME", "VARCHARX", "MONEY"})
        EXPECT_FALSE(isCharType(u8(no))) << no;
}

} // namespace
