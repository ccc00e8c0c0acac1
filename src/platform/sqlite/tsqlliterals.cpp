#include "tsqlliterals.h"

#include "tsqltokens.h"

#include "datevalues.h"

namespace platform::sqlite::tsql {

// A day/month/year text ('14/12/26', '14/12/2026 10:30[:15]') or one with the year first
// ('2026-12-14[T10:30:15]'), as a day-month-year session reads it into a DATETIME, in the stored
// form; empty when it is no such text or no date that exists.
QString dateLiteral(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    qsizetype digits = 0;
    while (i + digits < s.size() && isDigit(s[i + digits].unicode()))
        ++digits;
    const QChar sep = i + digits < s.size() ? s[i + digits] : QChar();
    const bool shaped =
        ((digits == 1 || digits == 2) && sep == QLatin1Char('/')) || (digits == 4 && sep == QLatin1Char('-'));
    if (!shaped) return QString();
    const auto moment = fn::parseMoment(s, fn::Order::Written);
    if (!moment) return QString();
    return QLatin1Char('\'') + fn::storedText(*moment) + QLatin1Char('\'');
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
    static const char* const kTypes[] = {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT", "NTEXT", "SYSNAME"};
    const qsizetype paren = type.indexOf(QLatin1Char('('));
    const QStringView name = paren < 0 ? type : type.left(paren);
    for (const char* t : kTypes)
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace platform::sqlite::tsql
