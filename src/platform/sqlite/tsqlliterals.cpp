#include "tsqlliterals.h"

#include "tsqltokens.h"

#include <QDate>

namespace platform::sqlite::tsql {

void appendNumber(QString& out, int value, int width) {
    char16_t buf[8];
    int n = 0;
    do {
        buf[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0)
        out += QChar(buf[--n]);
}

// A quoted date in day/month/year form ('14/12/26', '14/12/2026 10:30[:15]') or ISO form
// ('2026-12-14[ 10:30:15]') as the stored text 'YYYY-MM-DD HH:MM:SS'; empty when it is no date.
QString dateLiteral(QStringView s) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i >= n || !isDigit(s[i].unicode())) return QString();
    auto number = [&](int minDigits, int maxDigits, int& value) {
        const qsizetype begin = i;
        value = 0;
        while (i < n && i - begin < maxDigits && isDigit(s[i].unicode()))
            value = value * 10 + (s[i++].unicode() - '0');
        return i - begin >= minDigits && !(i < n && isDigit(s[i].unicode()));
    };
    auto expect = [&](char c) {
        if (i < n && s[i] == QLatin1Char(c)) {
            ++i;
            return true;
        }
        return false;
    };
    int first = 0, day = 0, month = 0, year = 0;
    const qsizetype firstBegin = i;
    if (!number(1, 4, first)) return QString();
    bool iso = false;
    if (i - firstBegin == 4) {
        iso = true;
        year = first;
        if (!expect('-') || !number(2, 2, month) || !expect('-') || !number(2, 2, day)) return QString();
    } else if (i - firstBegin <= 2) {
        day = first;
        if (!expect('/') || !number(1, 2, month) || !expect('/')) return QString();
        const qsizetype yearBegin = i;
        if (!number(2, 4, year) || i - yearBegin == 3) return QString();
        if (i - yearBegin == 2) year += year < 50 ? 2000 : 1900;
    } else {
        return QString();
    }
    int hour = 0, minute = 0, second = 0;
    if (i < n && (s[i] == QLatin1Char(' ') || (iso && s[i] == QLatin1Char('T')))) {
        ++i;
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
        if (i < n) {
            if (!number(1, 2, hour) || !expect(':') || !number(2, 2, minute)) return QString();
            if (expect(':')) {
                if (!number(2, 2, second)) return QString();
                if (expect('.')) {
                    int fraction = 0;
                    if (!number(1, 7, fraction)) return QString();
                }
            }
            while (i < n && s[i] == QLatin1Char(' '))
                ++i;
            if (i + 1 < n && (s[i + 1] == QLatin1Char('M') || s[i + 1] == QLatin1Char('m'))) {
                const char16_t m = s[i].unicode();
                const bool pm = m == 'P' || m == 'p';
                if (!pm && m != 'A' && m != 'a') return QString();
                if (hour < 1 || hour > 12) return QString();
                hour = hour % 12 + (pm ? 12 : 0);
                i += 2;
            }
            while (i < n && s[i] == QLatin1Char(' '))
                ++i;
        }
    }
    if (i != n || !QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return QString();
    QString out;
    out.reserve(21);
    out += QLatin1Char('\'');
    appendNumber(out, year, 4);
    out += QLatin1Char('-');
    appendNumber(out, month, 2);
    out += QLatin1Char('-');
    appendNumber(out, day, 2);
    out += QLatin1Char(' ');
    appendNumber(out, hour, 2);
    out += QLatin1Char(':');
    appendNumber(out, minute, 2);
    out += QLatin1Char(':');
    appendNumber(out, second, 2);
    out += QLatin1Char('\'');
    return out;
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
