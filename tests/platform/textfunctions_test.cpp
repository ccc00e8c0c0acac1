// LEN, CHARINDEX, SUBSTRING, LEFT, RIGHT, UPPER, LOWER, REPLACE, SPACE, REPLICATE and ISNULL.
#include "sqlitefixture.h"

namespace {

using testsupport::ExpressionTest;
using testsupport::ValueCase;

// Each ValueCase holds a test name, a T-SQL expression and the text expected from it; a NULL
// result is expected as the word NULL.
class TextFunctions : public ExpressionTest {};
TEST_P(TextFunctions, GiveSqlServersResult) {
    expectValue();
}

// Worked positions: CHARINDEX('a', 'banana', 3) starts looking at position 3, the 'n', so the next
// 'a' is at 4, while a start of 0 counts as 1 and finds the 'a' at 2. SUBSTRING('abc', -1, 3)
// covers positions -1, 0 and 1, of which only 1 exists, so it gives 'a'. LEN(12.5) measures the
// text 12.5, four characters.
INSTANTIATE_TEST_SUITE_P(
    Values, TextFunctions,
    ::testing::Values(
        // CHARINDEX(find, in [, start]), without regard to case or accents
        ValueCase{"CharindexFound", "CHARINDEX('b', 'abc')", "2"},
        ValueCase{"CharindexCase", "CHARINDEX('B', 'abc')", "2"},
        ValueCase{"CharindexStart", "CHARINDEX('a', 'banana', 3)", "4"},
        ValueCase{"CharindexStartZero", "CHARINDEX('a', 'banana', 0)", "2"},
        ValueCase{"CharindexAccent", "CHARINDEX('é', 'cafe')", "4"},
        ValueCase{"CharindexAbsent", "CHARINDEX('z', 'abc')", "0"},
        ValueCase{"CharindexEmpty", "CHARINDEX('', 'abc')", "0"},
        // LEN leaves out trailing blanks only
        ValueCase{"LenTrailing", "LEN('ab  ')", "2"}, ValueCase{"LenLeading", "LEN('  ab')", "4"},
        ValueCase{"LenEmpty", "LEN('')", "0"}, ValueCase{"LenAccents", "LEN('año')", "3"},
        ValueCase{"LenNumber", "LEN(12.5)", "4"},
        // SUBSTRING counts positions before 1
        ValueCase{"SubstringPastEnd", "SUBSTRING('abc', 2, 10)", "bc"},
        ValueCase{"SubstringZero", "SUBSTRING('abc', 0, 2)", "a"},
        ValueCase{"SubstringNegative", "SUBSTRING('abc', -1, 3)", "a"},
        ValueCase{"SubstringBeyond", "SUBSTRING('abc', 5, 1)", ""},
        ValueCase{"SubstringBlank", "SUBSTRING('   1', 1, 1)", " "},
        ValueCase{"LeftPlusRight", "LEFT('abc', 2) + RIGHT('xyz', 1)", "abz"},
        ValueCase{"LeftLonger", "LEFT('abc', 10)", "abc"}, ValueCase{"Upper", "UPPER('ñandú')", "ÑANDÚ"},
        ValueCase{"Lower", "LOWER('ÁRBOL')", "árbol"},
        ValueCase{"ReplaceAnyCase", "REPLACE('Peso PESO peso', 'peso', 'x')", "x x x"},
        ValueCase{"ReplaceEmpty", "REPLACE('Peso', '', 'x')", "Peso"},
        ValueCase{"Space", "'[' + SPACE(3) + ']'", "[   ]"}, ValueCase{"Replicate", "REPLICATE('ab', 3)", "ababab"},
        ValueCase{"Isnull", "ISNULL(NULL, 'x')", "x"},
        // NULL in, NULL out
        ValueCase{"LenNull", "LEN(NULL)", "NULL"}, ValueCase{"CharindexNull", "CHARINDEX(NULL, 'a')", "NULL"},
        ValueCase{"CharindexNullIn", "CHARINDEX('a', NULL, 1)", "NULL"},
        ValueCase{"SubstringNull", "SUBSTRING(NULL, 1, 1)", "NULL"},
        ValueCase{"SubstringNullStart", "SUBSTRING('a', NULL, 1)", "NULL"},
        ValueCase{"LeftNull", "LEFT(NULL, 1)", "NULL"}, ValueCase{"UpperNull", "UPPER(NULL)", "NULL"},
        ValueCase{"ReplaceNull", "REPLACE('a', NULL, 'b')", "NULL"}, ValueCase{"SpaceNull", "SPACE(NULL)", "NULL"},
        ValueCase{"ReplicateNull", "REPLICATE('a', NULL)", "NULL"}, ValueCase{"PlusNull", "'a' + NULL", "NULL"}),
    testsupport::valueCaseName);

// The same fixture, where the third field of each case is the message SQL Server refuses the
// expression with, not a value.
class TextFunctionsRefuse : public ExpressionTest {};
TEST_P(TextFunctionsRefuse, AsSqlServerDoes) {
    expectRefused();
}

// A start before 1 is taken (see SubstringNegative above), so what these cases refuse is a
// negative length.
INSTANTIATE_TEST_SUITE_P(
    Errors, TextFunctionsRefuse,
    ::testing::Values(ValueCase{"SubstringNegativeLength", "SUBSTRING('abc', 1, -1)",
                                "Invalid length parameter passed to the substring function."},
                      ValueCase{"LeftNegative", "LEFT('abc', -1)",
                                "Invalid length parameter passed to the left function."}),
    testsupport::valueCaseName);

} // namespace
