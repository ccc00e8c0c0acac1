/*
 * Tests the process-wide regional settings read by platform date parsing, number and date
 * formatting, and standard-text comparison. setRegional changes global state that every parse and
 * format call reads, so each test that switches to the C settings sets Argentina back at its end.
 * Number formatting is checked against a reference built here from QString::number. Comparison is
 * checked by requiring sameStandardText to agree with equality of the two standardText results,
 * case by case.
 */
#include "platform/regional.h"

#include "support/diassinmedianoche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::RegionalSettings;

// An invalid expected value marks a text that parseDateTime must reject, returning no value.
struct DateCase {
    const char* text;
    QDateTime expected; // invalid: no date
};

TEST(Regional, ParsesShortDatesInTheWorkstationsOrder) {
    platform::setRegional(RegionalSettings::argentina());
    // Argentina reads the day first, so "1/2/26" is 1 February. Two-digit years give 2026 and 1999
    // as listed, and the ISO text is read as well. 29 February parses in 2024 but not in 2026, and
    // month 13 or hour 25 is refused.
    const DateCase cases[] = {
        {"14/12/2026", testsupport::diaHora(QDate(2026, 12, 14), QTime(0, 0))},
        {"1/2/26", testsupport::diaHora(QDate(2026, 2, 1), QTime(0, 0))},
        {"01/02/99", testsupport::diaHora(QDate(1999, 2, 1), QTime(0, 0))},
        {"14/12/26 17:05", testsupport::diaHora(QDate(2026, 12, 14), QTime(17, 5))},
        {"2026-12-14 08:00:01", testsupport::diaHora(QDate(2026, 12, 14), QTime(8, 0, 1))},
        {"29/02/2024", testsupport::diaHora(QDate(2024, 2, 29), QTime(0, 0))},
        {"29/02/2026", QDateTime()}, // no such day
        {"31/04/2026", QDateTime()},
        {"12/13/2026", QDateTime()},
        {"14/12/26 25:00", QDateTime()},
        {"hoy", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        const auto got = platform::parseDateTime(QString::fromUtf8(c.text));
        if (!c.expected.isValid()) {
            EXPECT_FALSE(got.has_value()) << c.text;
        } else {
            // ASSERT ends the test when no value comes back, since got is dereferenced on the next
            // line.
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, c.expected) << c.text;
        }
    }
    // Under the C settings the month comes first, so "12/13/2026", refused above as month 13, now
    // gives 13 December. The arrow dereference relies on it parsing.
    platform::setRegional(RegionalSettings::c());
    EXPECT_EQ(platform::parseDateTime(QStringLiteral("12/13/2026"))->date(), QDate(2026, 12, 13));
    platform::setRegional(RegionalSettings::argentina());
}

TEST(Regional, FormatsNumbersAndDatesPerLocale) {
    platform::setRegional(RegionalSettings::argentina());
    // Argentina writes a comma as its decimal symbol and groups no thousands. 1e20 comes out as
    // its full digits, not an exponent.
    EXPECT_EQ(platform::formatNumber(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(platform::formatNumber(-0.25), QStringLiteral("-0,25"));
    EXPECT_EQ(platform::formatNumber(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(platform::formatDate(QDate(2026, 1, 2)), QStringLiteral("02/01/2026"));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 5))),
              QStringLiteral("02/01/2026 09:05:00"));
    platform::setRegional(RegionalSettings::c());
    EXPECT_EQ(platform::formatNumber(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(platform::formatDate(QDate(2026, 1, 2)), QStringLiteral("01/02/2026"));
    // With the C settings a comma in the input is read as grouping, so "1,000.25" gives 1000.25.
    EXPECT_EQ(*platform::parseNumber(QStringLiteral("1,000.25")), 1000.25);
    platform::setRegional(RegionalSettings::argentina());
}

// Numbers are written as fifteen significant digits give them (ten fixed decimals for those
// that would need an exponent), whatever way the text is made: whole numbers, amounts of a few
// decimals, their sums and products, and values at the edges of the digits.
TEST(Regional, WritesNumbersAsFifteenSignificantDigitsGiveThem) {
    // The reference first tries 15 significant digits. When that form holds an exponent, it
    // switches to ten fixed decimals and drops trailing zeros and a bare point. For example, 1e-5
    // gives "1e-05" first and then "0.00001". The point is finally swapped for the region's
    // decimal symbol.
    const auto general = [](double v) {
        QString t = QString::number(v, 'g', 15);
        if (t.contains(QLatin1Char('e'))) {
            t = QString::number(v, 'f', 10);
            // Zeros are chopped only while a point remains, so 1e20 keeps all its zeros and ends
            // as "100000000000000000000".
            while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        }
        return t.replace(QLatin1Char('.'), platform::regional().decimalSymbol);
    };
    // Chosen edge values: binary rounding such as 0.1 + 0.2, magnitudes of fifteen and sixteen
    // digits (999999999999999 and 1e15), and small values that push the 15-digit form into an
    // exponent.
    std::vector<double> valores = {0.0,
                                   1.0,
                                   -1.0,
                                   121.0,
                                   0.5,
                                   -0.25,
                                   0.1,
                                   0.0001,
                                   -0.0001,
                                   0.00015,
                                   0.1 + 0.2,
                                   1.1 * 3,
                                   2.675,
                                   1e14,
                                   999999999999999.0,
                                   1e15,
                                   99999999999.9999,
                                   123456789012.3456,
                                   0.3 - 0.1,
                                   1e-5,
                                   1e20,
                                   -1234.5678,
                                   0.1 * 3,
                                   100.0 / 3};
    // Amounts of up to six decimals worked as the loader works them.
    unsigned semilla = 12345;
    // A fixed seed and unsigned wrap-around make the 80,000 generated values the same on every
    // run.
    const auto siguiente = [&semilla] { return semilla = semilla * 1103515245u + 12345u; };
    for (int i = 0; i < 20000; ++i) {
        // base is a whole number from -1000000 to 999999. It is divided by 10 to a power from 0 to
        // 6, giving up to six decimals, and each amount adds its product by 1.21, its third, and a
        // whole multiple below 50.
        const double base = double(siguiente() % 2000000) - 1000000;
        const double v = base / std::pow(10.0, siguiente() % 7);
        valores.insert(valores.end(), {v, v * 1.21, v / 3, v * (siguiente() % 50)});
    }
    // Both settings run, so the swap to a comma and the plain point are both checked.
    for (const RegionalSettings& r : {RegionalSettings::argentina(), RegionalSettings::c()}) {
        platform::setRegional(r);
        for (double v : valores)
            ASSERT_EQ(platform::formatNumber(v), general(v)) << QString::number(v, 'g', 17).toStdString();
    }
    platform::setRegional(RegionalSettings::argentina());
}

// Values compared as their standard texts, the type telling where it can: the answer is always
// the one the texts give.
TEST(Regional, ValuesAreComparedAsTheirStandardTexts) {
    platform::setRegional(RegionalSettings::argentina());
    // The seconds are whole here, so adding 5 ms stays inside the shown second while adding one
    // second does not.
    const QDateTime dia(QDate(2026, 12, 14), QTime(10, 30, 15));
    // Expected flags follow the formatter above. 1e-12 and 2e-12 both show as 0 at ten decimals,
    // but 5e-5 and 6e-5 do not. 1e15 + 1 needs sixteen digits, so its fixed text differs from that
    // of 1e15.
    const struct {
        const char* name;
        QVariant a, b;
        bool same;
    } cases[] = {
        {"equal rates", 950.25, 950.25, true},
        {"another rate", 950.25, 950.26, false},
        {"equal to fifteen digits", 0.1 + 0.2, 0.3, true},
        {"below the ten decimals shown", 1e-12, 2e-12, true},
        {"zero and minus zero", 0.0, -0.0, true},
        {"a number that is none", std::nan(""), 0.0, true},
        {"whole and decimal", 3, 3.0, true},
        {"two whole numbers", qlonglong(5), qlonglong(6), false},
        {"case alone", QStringLiteral("abc"), QStringLiteral("ABC"), false},
        {"Null and empty text", QVariant(), QString(), true},
        {"Null and zero", QVariant(), 0.0, false},
        {"Null and Null", QVariant(), QVariant(), true},
        {"milliseconds are not shown", dia, dia.addMSecs(5), true},
        {"another second", dia, dia.addSecs(1), false},
        {"a date and its text", dia, QStringLiteral("14/12/2026 10:30:15"), true},
        {"past fifteen digits", 1e15, 1e15 + 1, false},
        {"small, ten decimals shown", 5e-5, 6e-5, false},
        {"apart in the fifteenth digit", 1.23456789012345, 1.23456789012346, false},
        {"both infinite", HUGE_VAL, HUGE_VAL, true},
        {"infinite and finite", HUGE_VAL, 1e300, false},
    };
    for (const auto& k : cases) {
        // The function is checked twice: against the expected flag and against plain equality of
        // the two texts, so it may never disagree with comparing them.
        const bool textos = platform::standardText(k.a) == platform::standardText(k.b);
        EXPECT_EQ(platform::sameStandardText(k.a, k.b), k.same) << k.name;
        EXPECT_EQ(platform::sameStandardText(k.a, k.b), textos) << k.name;
        // Two numbers compared as numbers answer as their texts do, when they answer.
        if (k.a.typeId() == QMetaType::Double && k.b.typeId() == QMetaType::Double) {
            // Only pairs that both hold doubles are tried, so "whole and decimal", with an int 3,
            // is skipped. sameStandardNumber may give no answer, and only an answer it does give
            // must match the texts.
            if (const std::optional<bool> igual =
                    platform::sameStandardNumber(k.a.toDouble(), k.b.toDouble())) {
                EXPECT_EQ(*igual, textos) << k.name;
            }
        }
    }
}

} // namespace
