/*
 * Pins down the SQL literal text that DB_Dll produces: SQLValue under each marker, dates, numbers,
 * typed search values and the field-type classifiers. The marker chooses the form. "@" gives a
 * bare number read under the current regional settings, "'" gives quoted text with quotes doubled,
 * and an empty marker gives the value unquoted. The regional settings are global, so
 * LiteralsPerMarker puts back the Argentine settings it started with before it ends.
 */
#include "data/db_dll.h"

#include "platform/currency.h"
#include "platform/regional.h"

#include "support/regionales.h"

#include <QDate>

#include <limits>

#include <gtest/gtest.h>

namespace {

struct Case {
    QVariant value;
    QString marker;
    QString literal;
};

TEST(SQLValue, LiteralsPerMarker) {
    // Under these settings "1.234,5" has a dot for thousands and a comma for decimals, so it reads
    // as 1234.5.
    platform::setRegional(platform::RegionalSettings::argentina());
    const QString q = QStringLiteral("'");
    const QString at = QStringLiteral("@");
    // A null gives 0 under "@" but NULL under every other marker. "@" rounds 12.34567 to 12.3457,
    // and a raw currency of -5 comes out as -0.0005. The marker "@ " with its trailing space
    // leaves text unconverted. Doubling quotes keeps the injection text inside one literal.
    const Case cases[] = {
        {QVariant(), at, QStringLiteral("0")},
        {QVariant(), q, QStringLiteral("NULL")},
        {QVariant(), QString(), QStringLiteral("NULL")},
        {QVariant(), QStringLiteral("x"), QStringLiteral("NULL")},
        {QVariant(12.5), at, QStringLiteral("12.5")},
        {QVariant(12.34567), at, QStringLiteral("12.3457")},
        {QStringLiteral("1.234,5"), at, QStringLiteral("1234.5")},
        {QVariant::fromValue(platform::Currency::fromRaw(-5)), at, QStringLiteral("-0.0005")},
        {QStringLiteral("abc"), q, QStringLiteral("'abc'")},
        {QStringLiteral("abc"), QString(), QStringLiteral("abc")},
        {QStringLiteral("O'Brien"), q, QStringLiteral("'O''Brien'")},
        {QStringLiteral("O'Brien'); DROP TABLE x;--"), q, QStringLiteral("'O''Brien''); DROP TABLE x;--'")},
        {QVariant(12.5), q, QStringLiteral("'12.5'")},
        {QVariant(7), QStringLiteral("@ "), QStringLiteral("7")},
        {QStringLiteral("1,5"), QStringLiteral("@ "), QStringLiteral("1,5")}, // bare and unconverted
        {QVariant(12.5), QString(), QStringLiteral("12.5")},
        {QDate(2026, 12, 14), q, QStringLiteral("'2026-12-14T00:00:00'")},
        // Bytes are a binary literal whatever the marker: as a text, bytes that are no UTF-8 are lost.
        {QByteArray::fromHex("00FFFE80C328"), q, QStringLiteral("0x00FFFE80C328")},
        {QByteArray::fromHex("00FFFE80C328"), QString(), QStringLiteral("0x00FFFE80C328")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DB_Dll::SQLValue(c.value, c.marker), c.literal)
            << c.value.toString().toStdString() << " with [" << c.marker.toStdString() << "]";
    EXPECT_EQ(DB_Dll::SQLValue(QStringLiteral("x")), QStringLiteral("'x'")); // the default marker quotes
    EXPECT_EQ(DB_Dll::SQLValue2(QVariant(), QStringLiteral("@")), QStringLiteral("0"));

    // Under C settings the comma is the thousands separator, so "1,234.5" still gives 1234.5.
    platform::setRegional(platform::RegionalSettings::c());
    EXPECT_EQ(DB_Dll::SQLValue(QVariant(12.5), q), QStringLiteral("'12.5'"));
    EXPECT_EQ(DB_Dll::SQLValue(QStringLiteral("1,234.5"), at), QStringLiteral("1234.5"));
    // Restores the settings the test began with, so later tests are not affected.
    platform::setRegional(platform::RegionalSettings::argentina());
}

// A date enters a statement as ISO 8601 with its "T", which every session reads alike, whatever
// order the workstation writes dates in.
TEST(SQLValue, DatesAreTheSameUnderEveryDateOrder) {
    const struct {
        QVariant valor;
        const char* literal;
    } casos[] = {
        {QDate(2026, 12, 14), "'2026-12-14T00:00:00'"},
        {QDate(2026, 12, 3), "'2026-12-03T00:00:00'"},
        {QDateTime(QDate(2026, 12, 3), QTime(10, 30, 15)), "'2026-12-03T10:30:15'"},
        {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "'2026-12-14T00:00:00'"},
    };
    // The same cases run under each of the regional setups, with r.ajustes in force through
    // ajustes.
    for (const testsupport::Regional& r : testsupport::tresRegionales()) {
        const testsupport::RegionalDelCaso ajustes(r.ajustes);
        for (const auto& c : casos) {
            EXPECT_EQ(DB_Dll::SQLValue(c.valor, QStringLiteral("'")), QLatin1String(c.literal)) << r.nombre;
            // A date converted to a datetime falls at midnight, hence T00:00:00.
            EXPECT_EQ(DB_Dll::dateLiteral(c.valor.toDateTime()), QLatin1String(c.literal)) << r.nombre;
        }
        EXPECT_EQ(DB_Dll::dateLiteral(QDate(2026, 12, 3)), QStringLiteral("'2026-12-03T00:00:00'"))
            << r.nombre;
    }
}

// Every number written into SQL reads back as the same number, or the call fails: no "inf", no
// digits lost to a display format.
TEST(SQLValue, NumbersAreExactLiterals) {
    // Each literal is the shortest text that reads back to the same double. 0.1 + 0.2 needs
    // seventeen digits. 123456789012345678 has no exact double, and its nearest double prints as
    // ...680. 5e-324 is the smallest positive double.
    const struct {
        double value;
        const char* literal;
    } cases[] = {
        {12.5, "12.5"},
        {1.2345678e-5, "1.2345678e-05"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345678.0, "123456789012345680"},
        {1e300, "1e+300"},
        {-0.5, "-0.5"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DB_Dll::SQLValue(QVariant(c.value), QString()), QLatin1String(c.literal));
        EXPECT_EQ(QString::fromLatin1(c.literal).toDouble(), c.value) << c.literal;
    }
    // A searched number typed in full keeps every digit.
    for (const char* typed : {"0.000012345678", "12345678901234567", "-0.1", "7"}) {
        // The literal must read back to the same double as the typed text itself, so no digits are
        // cut.
        const QString literal = DB_Dll::valorBuscado(QLatin1String(typed), 5);
        EXPECT_EQ(literal.toDouble(), QString::fromLatin1(typed).toDouble())
            << typed << " as " << literal.toStdString();
    }
    // Infinities and NaN throw error 6 instead of producing text such as "inf".
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        try {
            DB_Dll::SQLValue(QVariant(bad), QStringLiteral("'"));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    try {
        DB_Dll::valorBuscado(QString(400, QLatin1Char('9')), 5); // more than a double holds
        ADD_FAILURE() << "no error for a 400-digit number";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// Date and text codes take the quote marker and numeric codes take an empty one. The single checks
// show 6 is currency but not numeric, 11 is boolean, 139 is neither numeric nor text, and adodate
// also accepts a string.
TEST(SQLValue, FieldTypeClassifiers) {
    for (int code : {7, 64, 133, 134, 135, 137}) {
        EXPECT_TRUE(DB_Dll::adodate(code)) << code;
        EXPECT_EQ(DB_Dll::ADOComilla(code), QStringLiteral("'")) << code;
    }
    for (int code : {8, 129, 130, 200, 201, 202, 203}) {
        EXPECT_TRUE(DB_Dll::ADOText(code)) << code;
        EXPECT_EQ(DB_Dll::ADOComilla(code), QStringLiteral("'")) << code;
    }
    for (int code : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) {
        EXPECT_TRUE(DB_Dll::ADONumeric(code)) << code;
        EXPECT_EQ(DB_Dll::ADOComilla(code), QString()) << code;
    }
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    EXPECT_FALSE(DB_Dll::ADONumeric(139));
    EXPECT_FALSE(DB_Dll::ADOText(139));
    EXPECT_FALSE(DB_Dll::adodate(QStringLiteral("no")));
}

} // namespace
