#include "tsqlliterals.h"

#include "tsqltokens.h"

#include "datevalues.h"

#include <initializer_list>

namespace platform::sqlite::tsql {

namespace {

// Whether a declared type (VARCHAR(10), DATETIME2(7)...) is named one of `names`.
bool namedOneOf(QStringView type, std::initializer_list<const char*> names) {
    const qsizetype paren = type.indexOf(QLatin1Char('('));
    const QStringView name = (paren < 0 ? type : type.left(paren)).trimmed();
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The digits a text begins with (after blanks), and the character after them.
qsizetype leadingDigits(QStringView s, QChar& after) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    qsizetype digits = 0;
    while (i + digits < s.size() && isDigit(s[i + digits].unicode()))
        ++digits;
    after = i + digits < s.size() ? s[i + digits] : QChar();
    return digits;
}

} // namespace

QString dateLiteral(QStringView s, bool yearMonthDay) {
    QChar sep;
    const qsizetype digits = leadingDigits(s, sep);
    const bool shaped =
        ((digits == 1 || digits == 2) && sep == QLatin1Char('/')) || (digits == 4 && sep == QLatin1Char('-'));
    if (!shaped) return QString();
    const auto moment = fn::parseMoment(s, yearMonthDay ? fn::Order::DayMonthYear : fn::Order::Written);
    if (!moment) return QString();
    return QLatin1Char('\'') + fn::storedText(*moment) + QLatin1Char('\'');
}

bool beginsWithYear(QStringView s) {
    QChar after;
    return leadingDigits(s, after) == 4 && !after.isNull();
}

bool readsYearMonthDay(QStringView type) {
    return namedOneOf(type, {"DATE", "DATETIME2"});
}

// Digits with an optional sign and decimal point: such a text compares the same under any collation,
// and next to "+" it is a number for SQL Server.
bool numericText(QStringView s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool isCharType(QStringView type) {
    return namedOneOf(type, {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT", "NTEXT", "SYSNAME"});
}

bool isBinaryType(QStringView type) {
    return namedOneOf(type, {"BINARY", "VARBINARY", "IMAGE"});
}

} // namespace platform::sqlite::tsql
