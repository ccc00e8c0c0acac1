// LIKE without regard to case or accents, with sets and ESCAPE.
#include "sqlitefixture.h"

namespace {

using testsupport::ExpressionTest;
using testsupport::ValueCase;

// Each case wraps a LIKE in CASE so the result reads as 1 or 0. NULL on either side of LIKE gives
// NULL, which takes no WHEN branch, so the Null case expects 0.
class LikeFunction : public ExpressionTest {};
TEST_P(LikeFunction, MatchesAsSqlServerDoes) {
    expectValue();
}

// In RangeOut, 'd' falls outside [a-c], so 'dz' does not match. With ESCAPE '!', the pattern
// '50!%' stands for the literal text 50%, so '500' fails on its third character. In Underscores,
// each '_' matches any single character, the underscores themselves included.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LikeFunction,
    ::testing::Values(
        ValueCase{"AnyCase", "CASE WHEN 'Euro' LIKE '%EURO%' THEN 1 ELSE 0 END", "1"},
        ValueCase{"Accents", "CASE WHEN 'Ñandú' LIKE 'nandu' THEN 1 ELSE 0 END", "1"},
        ValueCase{"Underscores", "CASE WHEN 'AGENTE_RETPERC_UN_0001' LIKE 'AGENTE_RETPERC_UN_%' THEN 1 ELSE 0 END",
                  "1"},
        ValueCase{"RangeIn", "CASE WHEN 'bz' LIKE '[a-c]_' THEN 1 ELSE 0 END", "1"},
        ValueCase{"RangeOut", "CASE WHEN 'dz' LIKE '[a-c]_' THEN 1 ELSE 0 END", "0"},
        ValueCase{"NegatedRange", "CASE WHEN 'dz' LIKE '[^a-c]z' THEN 1 ELSE 0 END", "1"},
        ValueCase{"EscapedPercent", "CASE WHEN '50%' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", "1"},
        ValueCase{"EscapedPercentIsNoWildcard", "CASE WHEN '500' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", "0"},
        ValueCase{"NotLike", "CASE WHEN 'abc' NOT LIKE 'a%c' THEN 1 ELSE 0 END", "0"},
        ValueCase{"Null", "CASE WHEN NULL LIKE 'a' THEN 1 WHEN 'a' LIKE NULL THEN 2 ELSE 0 END", "0"}),
    testsupport::valueCaseName);

class LikeFunctionRefuse : public ExpressionTest {};
TEST_P(LikeFunctionRefuse, AsSqlServerDoes) {
    expectRefused();
}

// The ESCAPE clause must be a single character, so 'xy' is expected to be refused. Here the case's
// third string holds the error's text rather than a value.
INSTANTIATE_TEST_SUITE_P(Errors, LikeFunctionRefuse,
                         ::testing::Values(ValueCase{"LongEscape", "CASE WHEN 'a' LIKE 'a' ESCAPE 'xy' THEN 1 END",
                                                     "The invalid escape character \"xy\""}),
                         testsupport::valueCaseName);

} // namespace
