// CONVERT and CAST.
#include "sqlitefixture.h"

namespace {

using testsupport::ExpressionTest;
using testsupport::ValueCase;

// Each ValueCase holds a case name, an expression and the text expected for it; the check itself
// is the fixture's expectValue.
class ConvertFunctions : public ExpressionTest {};
TEST_P(ConvertFunctions, GiveSqlServersResult) {
    expectValue();
}

// A length cuts text (varchar(4) keeps "abcd") and char(5) pads "ab" with three spaces. INT drops
// the fraction toward zero, so 12.9 gives 12 and -12.9 gives -12. Decimal and money round to their
// scale: 12.345 at two places gives 12.35, and 1.23456 at four gives 1.2346. In the Bit case,
// 'true' and 5 each become 1, so their sum is 2. 214748.3647 is smallmoney's highest value, and
// the refused cases start one step past it. A style number applied to plain text leaves it
// unchanged. The last three cases show that NULL anywhere, even as the style, yields NULL.
INSTANTIATE_TEST_SUITE_P(
    Values, ConvertFunctions,
    ::testing::Values(
        ValueCase{"Style103", "CONVERT(NVARCHAR, '2026-12-14 10:30:15', 103)", "14/12/2026"},
        ValueCase{"Style101", "CONVERT(varchar(10), '2026-12-14 10:30:15', 101)", "12/14/2026"},
        ValueCase{"Style112", "CONVERT(varchar, '2026-12-14 10:30:15', 112)", "20261214"},
        ValueCase{"Style108", "CONVERT(varchar, '2026-12-14 10:30:15', 108)", "10:30:15"},
        ValueCase{"Style120", "CONVERT(varchar, '2026-12-14 10:30:15', 120)", "2026-12-14 10:30:15"},
        ValueCase{"Style3", "CONVERT(varchar, '2026-12-14 10:30:15', 3)", "14/12/26"},
        ValueCase{"DefaultStyle", "CONVERT(varchar, '2026-12-04 09:05:00')", "Dec  4 2026  9:05AM"},
        ValueCase{"CutToLength", "CONVERT(varchar(4), 'abcdef')", "abcd"},
        ValueCase{"CharFilled", "CONVERT(char(5), 'ab') + '|'", "ab   |"},
        ValueCase{"StyleOfAText", "CONVERT(varchar, 'texto', 103)", "texto"},
        ValueCase{"StyleOfANumberFarOut",
                  "CONVERT(DECIMAL(38), 01, '12345678901234567890123456.7890123456789')", "1"},
        ValueCase{"NumberToText", "CONVERT(varchar(5), 12)", "12"},
        ValueCase{"IntTrimmed", "CONVERT(INT, ' 42 ')", "42"}, ValueCase{"IntEmpty", "CONVERT(INT, '')", "0"},
        ValueCase{"IntTruncates", "CONVERT(INT, 12.9)", "12"},
        ValueCase{"IntTruncatesNegative", "CONVERT(INT, -12.9)", "-12"},
        ValueCase{"DecimalRounds", "CONVERT(decimal(10,2), '12.345')", "12.35"},
        ValueCase{"Money", "CONVERT(money, 1.23456)", "1.2346"},
        ValueCase{"MoneyText", "CONVERT(money, '$1,000.50')", "1000.5"},
        ValueCase{"MoneyHalfHeldBelow", "CAST(2.00005 AS money)", "2.0001"},
        ValueCase{"SmallmoneyAtItsTop", "CONVERT(smallmoney, 214748.3647)", "214748.3647"},
        ValueCase{"Bit", "CONVERT(bit, 'true') + CONVERT(bit, 5)", "2"},
        ValueCase{"DateStyle101", "CONVERT(datetime, '12/14/2026', 101)", "2026-12-14 00:00:00"},
        ValueCase{"DateStyle103", "CONVERT(datetime, '14/12/2026', 103)", "2026-12-14 00:00:00"},
        ValueCase{"DateCompact", "CONVERT(datetime, '20261214')", "2026-12-14 00:00:00"},
        ValueCase{"DateOnly", "CONVERT(date, GETDATE())", "2026-12-14 00:00:00"},
        ValueCase{"SmallDatetime", "CONVERT(smalldatetime, '2026-12-14 10:30:45')", "2026-12-14 10:31:00"},
        ValueCase{"CastPlusOne", "CAST('7' AS int) + 1", "8"},
        ValueCase{"CastDateToText", "CAST(GETDATE() AS varchar(11))", "Dec 14 2026"},
        // NULL in, NULL out
        ValueCase{"NullValue", "CONVERT(varchar, NULL, 103)", "NULL"},
        ValueCase{"NullStyle", "CONVERT(varchar, GETDATE(), NULL)", "NULL"},
        ValueCase{"CastNull", "CAST(NULL AS int)", "NULL"}),
    testsupport::valueCaseName);

// The third field of each case is the error text the fixture's expectRefused checks for.
class ConvertFunctionsRefuse : public ExpressionTest {};
TEST_P(ConvertFunctionsRefuse, AsSqlServerDoes) {
    expectRefused();
}

// Text going to INT must be a whole number, so '12.5' is refused even though the number 12.9 is
// truncated. decimal(5,2) holds three integer digits, so 12345.67 overflows. Money refuses amounts
// that smallmoney's limits or its own range cannot hold. A valid-looking date that does not exist,
// like the 31st of February, gets an out-of-range error rather than a format error.
INSTANTIATE_TEST_SUITE_P(
    Errors, ConvertFunctionsRefuse,
    ::testing::Values(
        ValueCase{"IntFromDecimalText", "CONVERT(INT, '12.5')",
                  "Conversion failed when converting the varchar"},
        ValueCase{"IntFromWord", "CONVERT(INT, 'abc')", "Conversion failed when converting the varchar"},
        ValueCase{"TinyintOverflow", "CONVERT(TINYINT, 300)", "Arithmetic overflow error"},
        ValueCase{"SmallmoneyOverItsTop", "CONVERT(smallmoney, 214748.3648)", "Arithmetic overflow error"},
        ValueCase{"SmallmoneyUnderItsBottom", "CONVERT(smallmoney, -214748.3649)",
                  "Arithmetic overflow error"},
        ValueCase{"MoneyOverflow", "CONVERT(money, 1000000000000000)", "Arithmetic overflow error"},
        ValueCase{"DecimalOverflow", "CAST(12345.67 AS decimal(5,2))",
                  "Arithmetic overflow error converting numeric to data type numeric."},
        ValueCase{"DecimalFromWord", "CONVERT(decimal(10,2), 'x')", "Error converting data type varchar"},
        ValueCase{
            "NoSuchDay", "CONVERT(datetime, '31/02/2026')",
            "The conversion of a varchar data type to a datetime data type resulted in an out-of-range"},
        ValueCase{"NoDate", "CONVERT(datetime, 'hoy')", "Conversion failed when converting date"},
        ValueCase{"NoSuchStyle", "CONVERT(varchar, GETDATE(), 999)", "999 is not a valid style number"},
        // A style past an int is no style, not one wrapped into range (2^32 + 1 would read as 1).
        ValueCase{"StylePastAnInt", "CONVERT(varchar, GETDATE(), 4294967297)",
                  "2147483647 is not a valid style number"},
        ValueCase{"StylePastAWholeNumber", "CONVERT(varchar, GETDATE(), 1e30)",
                  "2147483647 is not a valid style number"},
        ValueCase{"NoSuchType", "CONVERT(nosuchtype, 1)", "Type NOSUCHTYPE is not a defined system type."}),
    testsupport::valueCaseName);

} // namespace
