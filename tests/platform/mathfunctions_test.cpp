// Arithmetic as SQL Server does it: "+", "-", "/", "%" by the operands' types, ROUND, LOG, POWER.
#include "sqlitefixture.h"

namespace {

using testsupport::ExpressionTest;
using testsupport::ValueCase;

class MathFunctions : public ExpressionTest {};
TEST_P(MathFunctions, GiveSqlServersResult) {
    expectValue();
}

INSTANTIATE_TEST_SUITE_P(
    Values, MathFunctions,
    ::testing::Values(
        ValueCase{"TextsJoin", "tsql_add('ab', 'cd')", "abcd"},
        ValueCase{"NumbersAdd", "tsql_add(2, 3)", "5"},
        ValueCase{"TextTakesTheIntegersType", "tsql_add(' 5 ', 1)", "6"},
        ValueCase{"TextTakesTheFloatsType", "tsql_add('1.5', 1.25)", "2.75"},
        ValueCase{"BlankTextIsZero", "tsql_add('', 1)", "1"},
        ValueCase{"DatePlusDays", "tsql_add('2026-12-14 10:30:15', 1.5)", "2026-12-15 22:30:15"},
        ValueCase{"DaysPlusDate", "tsql_add(-14, '2026-12-14 00:00:00')", "2026-11-30 00:00:00"},
        ValueCase{"DateMinusDays", "tsql_sub('2026-03-01 00:00:00', 1)", "2026-02-28 00:00:00"},
        ValueCase{"NumbersSubtract", "tsql_sub(2, 3.5)", "-1.5"},
        ValueCase{"AddNull", "tsql_add(NULL, 'a')", "NULL"},
        ValueCase{"WholeDivisionCutsTowardZero", "tsql_div(-7, 2, 0)", "-3"},
        ValueCase{"DecimalDivision", "tsql_div(10, 4, 1)", "2.5"},
        ValueCase{"FloatDivision", "tsql_div(10.0, 4, 0)", "2.5"},
        ValueCase{"TextDivided", "tsql_div('9', 2, 0)", "4"},
        ValueCase{"DivideNull", "tsql_div(NULL, 0, 0)", "NULL"},
        ValueCase{"WholeRemainder", "tsql_mod(7, -3, 0)", "1"},
        ValueCase{"DecimalRemainder", "tsql_mod(5.5, 2, 1)", "1.5"},
        ValueCase{"RoundTens", "ROUND(748.58, -1)", "750.0"},
        ValueCase{"RoundHundredsCarry", "ROUND(999.5, -3)", "1000.0"},
        ValueCase{"RoundBeyondTheNumber", "ROUND(748.58, -4)", "0.0"},
        ValueCase{"RoundAsTyped", "ROUND(2.675, 2)", "2.68"},
        ValueCase{"RoundNegativeHalf", "ROUND(-2.5, 0)", "-3.0"},
        ValueCase{"RoundTiny", "ROUND(1.2345678e-5, 6)", "1.2e-05"},
        ValueCase{"RoundKeepsWholeNumbers", "ROUND(15, -1)", "20"},
        ValueCase{"RoundCuts", "ROUND(-748.58, 1, 1)", "-748.5"},
        ValueCase{"LogNatural", "ROUND(LOG(EXP(2)), 9)", "2.0"}, ValueCase{"LogBase", "LOG(8, 2)", "3.0"},
        ValueCase{"PowerWhole", "tsql_power(2, 10, -2)", "1024"},
        ValueCase{"PowerWholeNegative", "tsql_power(2, -2, -2)", "0"},
        ValueCase{"PowerDecimalPlaces", "tsql_power(2.0, -2, 1)", "0.3"},
        ValueCase{"PowerFloat", "tsql_power(2, 0.5, -1)", "1.4142135623731"}),
    testsupport::valueCaseName);

class MathFunctionsRefuse : public ExpressionTest {};
TEST_P(MathFunctionsRefuse, AsSqlServerDoes) {
    expectRefused();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MathFunctionsRefuse,
    ::testing::Values(
        ValueCase{"WordPlusNumber", "tsql_add('a', 1)",
                  "Conversion failed when converting the varchar value 'a' to data type int."},
        ValueCase{"DecimalTextPlusInteger", "tsql_add('1.5', 1)",
                  "Conversion failed when converting the varchar value '1.5' to data type int."},
        ValueCase{"WordPlusFloat", "tsql_add('a', 1.5)", "Error converting data type varchar to float."},
        ValueCase{"TextMinusText", "tsql_sub('b', 'a')", "Operand data type varchar is invalid for subtract"},
        ValueCase{"Overflow", "tsql_add(9223372036854775807, 1)", "Arithmetic overflow error"},
        ValueCase{"DivideByZero", "tsql_div(1, 0, 0)", "Divide by zero error encountered."},
        ValueCase{"DivideByZeroFloat", "tsql_div(1.5, 0.0, 1)", "Divide by zero error encountered."},
        ValueCase{"RemainderByZero", "tsql_mod(1, 0, 0)", "Divide by zero error encountered."},
        ValueCase{"LogOfNegative", "LOG(-1)", "An invalid floating point operation occurred."},
        ValueCase{"LogBaseOne", "LOG(8, 1)", "An invalid floating point operation occurred."},
        ValueCase{"PowerOfNegativeRoot", "tsql_power(-2, 0.5, -1)", "An invalid floating point operation"},
        ValueCase{"DateOutOfRange", "tsql_add('9999-12-31 00:00:00', 1)", "Adding a value to a 'datetime'"}),
    testsupport::valueCaseName);

TEST(MathAverage, WholeNumbersGiveAWholeAverage) {
    testsupport::SqliteFixture db;
    db.sqlite(QStringLiteral("CREATE TABLE T (N INT)"));
    EXPECT_EQ(db.sqlite(QStringLiteral("SELECT tsql_intavg(N) FROM T")).value(0).value(0),
              QStringLiteral("NULL"));
    db.sqlite(QStringLiteral("INSERT INTO T VALUES (1), (2), (NULL), (-8)"));
    EXPECT_EQ(db.sqlite(QStringLiteral("SELECT tsql_intavg(N) FROM T")).value(0).value(0),
              QStringLiteral("-1"));
}

} // namespace
