/*
 * Tests platform::Currency, whose raw() integer counts ten-thousandths of a unit (12.5 is 125000).
 * The tests cover rounding from double at the fourth decimal, overflow errors, parsing regional
 * text, splitting a total into shares with reparte and reparteIgual, and text output. The regional
 * settings are global state that parse and toString read. So each test that parses or prints sets
 * them first, and the last test puts the Argentine settings back before it ends.
 */
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using platform::Currency;

namespace {

// One rounding case: the double passed to fromDouble and the raw() it must give.
struct FromDoubleCase {
    double value;
    qint64 raw;
};

TEST(Currency, FromDoubleRoundsHalfToEvenAtTheFourthDecimal) {
    // Worked ties: 0.00015 scales to 1.5 and rounds to 2, and 0.00025 scales to 2.5 and also
    // rounds to 2. 2.00005 scales to 20000.5 and stays 20000, while CAST to money in the
    // expression tests gives 2.0001. 0.1 + 0.2 is not exactly 0.3 in binary, yet it still gives
    // 3000.
    const FromDoubleCase cases[] = {
        {12.5, 125000},
        {0.00005, 0}, // a tie goes to the even neighbour
        {0.00015, 2},
        {0.00025, 2},
        {2.00005, 20000},
        {2.00015, 20002},
        {1.23456, 12346}, // above the tie
        {-0.00015, -2},   // negatives mirror positives
        {-1.23454, -12345},
        {0.1 + 0.2, 3000}, // binary noise is not a tie
        {1050, 10500000},
        {950.25, 9502500},
        {123456789.1234, 1234567891234},
        {99999999999.9999, 999999999999999},
        {-4321.0001, -43210001},
        {922337203685477.0, 9223372036854770000},
        // tiny values are 0, however long their fixed text
        {1e-47, 0},
        {-1e-47, 0},
        {1e-300, 0},
        {5e-324, 0},
        {0.000049999, 0},
        {0.000051, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(Currency, OutOfRangeIsAnOverflowError) {
    // Values of ±1e16 lie past the largest amount, about 9.22e14 units, as do infinity and NaN,
    // and each must report err::Overflow rather than saturate.
    for (double v :
         {1e16, -1e16, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            Currency::fromDouble(v);
            ADD_FAILURE() << "no error for " << v;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::err::Overflow);
        }
    }
    // Arithmetic is checked too: adding raw 1 to the largest raw value throws instead of wrapping.
    EXPECT_THROW(Currency::fromRaw(std::numeric_limits<qint64>::max()) + Currency::fromRaw(1),
                 platform::Error);
}

struct ParseCase {
    const char* text;
    // The expected raw amount for the text.
    std::optional<qint64> raw; // nothing: not a number
};

TEST(Currency, ParsesRegionalTextUnderArgentineSettings) {
    // Under these settings "," is the decimal mark and "." groups thousands. So "1.234,5678" reads
    // as 1234.5678, which is raw 12345678.
    platform::setRegional(platform::RegionalSettings::argentina());
    // The text one past qint64 max is refused, not wrapped. Digits past the fourth decimal round
    // half to even: ",00035" gives 4, while "1,000050001" lies just above a tie and gives 10001.
    const ParseCase cases[] = {
        {"1.234,5678", 12345678},
        {"  -12,5 ", -125000},
        {"+3", 30000},
        {"0,00005", 0},
        {"0,00015", 2},
        {"922.337.203.685.477,5807", std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", std::numeric_limits<qint64>::min()},
        {"922337203685477,5808", std::nullopt}, // one past the largest amount
        {"12.5", 1250000},                      // "." is the thousands separator here
        {"abc", std::nullopt},
        {"12,3,4", std::nullopt},
        {"", std::nullopt},
        {"1e5", std::nullopt},
        // leading zeros, a bare fraction, ties beyond the fourth decimal
        {"0000000000000000000000012,5", 125000},
        {",5", 5000},
        {"0,00025", 2},
        {"0,00035", 4},
        {"1,000050001", 10001},
        {"-0,00025", -2},
        {"--1", std::nullopt},
        {",", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Currency::parse(QString::fromUtf8(c.text));
        if (!c.raw) {
            EXPECT_FALSE(got.has_value()) << c.text;
        } else {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(got->raw(), *c.raw) << c.text;
        }
    }
}

// Shares of a total: in proportion to the weights, in whole steps but the last, adding up to
// the total exactly.
TEST(Currency, SharesAddUpToTheTotal) {
    // All amounts are raw; paso is the step that every share but the last must be a whole multiple
    // of.
    const struct {
        const char* nombre;
        qint64 total;
        std::vector<qint64> pesos;
        qint64 paso;
        std::vector<qint64> partes;
    } casos[] = {
        {"EqualThirdsGiveTheExtraToTheFirst", 100000, {1, 1, 1}, 1, {33334, 33333, 33333}},
        {"TwoExtraStepsToTheFirstTwo", 20000, {1, 1, 1}, 1, {6667, 6667, 6666}},
        {"LargestRemainderFirst", 100000, {10000, 20000}, 1, {33333, 66667}},
        {"ExactProportionsStayExact", 90000, {10000, 20000, 30000}, 1, {15000, 30000, 45000}},
        {"NegativeTotalNegativeShares", -100000, {1, 1, 1}, 1, {-33334, -33333, -33333}},
        {"WeightsTakenBySize", 100000, {-10000, -20000}, 1, {33333, 66667}},
        {"StepsOfACentTheRestToTheLast", 1000000, {1, 1, 1}, 100, {333400, 333300, 333300}},
        {"FinerThanAStepGoesToTheLast", 50, {1, 1, 1}, 100, {0, 0, 50}},
        {"NoWeightAtAllSharesEqually", 30000, {0, 0}, 1, {15000, 15000}},
        {"OneShareTakesAll", 123457, {0}, 1, {123457}},
        {"NothingToShare", 0, {5, 7}, 1, {0, 0}},
        {"NoShares", 100, {}, 1, {}},
        {"TheLowestAmount",
         std::numeric_limits<qint64>::min(),
         {1, 1},
         1,
         {std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::min() / 2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<Currency> pesos;
        for (qint64 p : c.pesos)
            pesos << Currency::fromRaw(p);
        const QList<Currency> partes =
            platform::reparte(Currency::fromRaw(c.total), pesos, Currency::fromRaw(c.paso));
        ASSERT_EQ(partes.size(), qsizetype(c.partes.size()));
        for (qsizetype i = 0; i < partes.size(); ++i)
            EXPECT_EQ(partes[i].raw(), c.partes[size_t(i)]) << i;
    }
    // reparteIgual splits 10 into three shares and the first gets 4; zero shares give an empty
    // list.
    EXPECT_EQ(platform::reparteIgual(Currency::fromRaw(10), 3).size(), 3);
    EXPECT_EQ(platform::reparteIgual(Currency::fromRaw(10), 3)[0].raw(), 4);
    EXPECT_TRUE(platform::reparteIgual(Currency::fromRaw(10), 0).isEmpty());
}

TEST(Currency, TextFormsFollowTheRegionalSymbolExceptForSql) {
    platform::setRegional(platform::RegionalSettings::argentina());
    // Output drops trailing zeros (125000 is "12,5", 10500000 is "1050") and uses the regional
    // decimal mark. toSqlText always writes "." whatever the settings.
    EXPECT_EQ(Currency::fromRaw(125000).toString(), QStringLiteral("12,5"));
    EXPECT_EQ(Currency::fromRaw(-1).toString(), QStringLiteral("-0,0001"));
    EXPECT_EQ(Currency::fromRaw(10500000).toString(), QStringLiteral("1050"));
    EXPECT_EQ(Currency::fromRaw(std::numeric_limits<qint64>::min()).toSqlText(),
              QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Currency::fromRaw(125000).toSqlText(), QStringLiteral("12.5"));
    platform::setRegional(platform::RegionalSettings::c());
    // Under C settings the separators swap roles, so "1,234.5" is raw 12345000.
    EXPECT_EQ(Currency::parse(QStringLiteral("1,234.5"))->raw(), 12345000);
    EXPECT_EQ(Currency::fromRaw(125000).toString(), QStringLiteral("12.5"));
    platform::setRegional(platform::RegionalSettings::argentina());
}

} // namespace
