/*
 * Converts date arguments, whether numbers or texts, into a Moment (a QDate and milliseconds since
 * midnight), and turns a Moment back into the stored 'YYYY-MM-DD HH:MM:SS' text. readMoment
 * chooses by SQLite value type: numbers count days from 1900-01-01, and everything else goes to
 * parseMoment. parseMoment walks the text once with a shared cursor and reports through an
 * optional DateError whether the text was no date at all or a date out of range. storedText builds
 * the stored form with appendNumber, isStoredDate checks that exact shape, and unitOf and badUnit
 * resolve or reject the unit names that DATEPART, DATEADD and DATEDIFF take.
 */
#include "datevalues.h"

#include "functionfamilies.h"

#include <cmath>

namespace platform::sqlite::fn {

// why stays NoDate (241) for any failure while the text's shape is being read. It becomes
// OutOfRange (242) only once the whole text has been consumed as a date, so range failures report
// 242.
std::optional<Moment> parseMoment(QStringView s, Order order, DateError* error) {
    DateError ignored;
    DateError& why = error ? *error : ignored;
    why = DateError::NoDate;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto blanks = [&] {
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
    };
    // Reads at most maxDigits ASCII digits into value. It fails when fewer than minDigits were
    // read or when another digit follows, so reading '123' with a limit of 2 fails instead of
    // splitting the number.
    auto number = [&](int minDigits, int maxDigits, int& value) {
        const qsizetype begin = i;
        value = 0;
        while (i < n && i - begin < maxDigits && s[i].isDigit() && s[i].unicode() < 128)
            value = value * 10 + (s[i++].unicode() - '0');
        return i - begin >= minDigits && !(i < n && s[i].isDigit());
    };
    // 49 becomes 2049 and 50 becomes 1950.
    const auto century = [](int twoDigits) { return twoDigits + (twoDigits < 50 ? 2000 : 1900); };
    blanks();
    int a = 0, b = 0, c = 0;
    int year = 0, month = 0, day = 0;
    bool iso = false;    // yyyy-mm-ddThh:mm:ss
    bool inRange = true; // a text of a date's form whose parts do not make one is out of range
    const qsizetype begin = i;
    // The digit count of the first number picks the layout: 8 is yyyymmdd, 6 is yymmdd, and 4 or
    // at most 2 is a separated date. 3, 5 or 7 digits are no date.
    if (!number(1, 8, a)) return std::nullopt;
    const qsizetype digits = i - begin;
    if (digits == 8) { // yyyymmdd
        // 20240315 splits into year 2024, month 3 and day 15.
        year = a / 10000, month = a / 100 % 100, day = a % 100;
    } else if (digits == 6) { // yymmdd
        year = century(a / 10000), month = a / 100 % 100, day = a % 100;
    } else if (digits == 4 || digits <= 2) {
        // A separated date needs the same separator twice, '/', '-' or '.', as in '15.03.2024'.
        // Mixing separators, as in '15.03/2024', is no date.
        if (i >= n) return std::nullopt;
        const QChar sep = s[i];
        if (sep != QLatin1Char('/') && sep != QLatin1Char('-') && sep != QLatin1Char('.'))
            return std::nullopt;
        ++i;
        if (!number(1, 2, b) || i >= n || s[i] != sep) return std::nullopt;
        ++i;
        const qsizetype third = i;
        if (!number(1, 4, c)) return std::nullopt;
        const qsizetype thirdDigits = i - third;
        if (digits == 4) {
            // After a four-digit year the third part may have at most two digits. A longer part
            // keeps the text a date in shape but makes it out of range.
            inRange = thirdDigits <= 2;
            year = a;
            // The ISO form needs '-' followed directly by 'T'. Only then does Written read month
            // before day after a four-digit year.
            iso = sep == QLatin1Char('-') && i < n && s[i] == QLatin1Char('T');
            if (order == Order::Written && !iso)
                day = b, month = c;
            else
                month = b, day = c;
        } else {
            // With DayMonthYear, '15/03/24' is 15 March 2024. '15/03/124' has the right shape but
            // is out of range.
            if (thirdDigits == 2) c = century(c);
            inRange = thirdDigits == 2 || thirdDigits == 4;
            if (order == Order::MonthDayYear)
                month = a, day = b, year = c;
            else
                day = a, month = b, year = c;
        }
    } else {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0, millis = 0;
    bool badHour = false;
    // A time follows a space, or follows the 'T' of the ISO form. A date followed only by spaces
    // is accepted, because the cursor reaches the end with nothing after it, while a bare 'T' is
    // rejected.
    if (i < n && (s[i] == QLatin1Char(' ') || (iso && s[i] == QLatin1Char('T')))) {
        ++i;
        blanks();
        if (i < n) {
            if (!number(1, 2, hour) || i >= n || s[i++] != QLatin1Char(':') || !number(2, 2, minute))
                return std::nullopt;
            if (i < n && s[i] == QLatin1Char(':')) {
                ++i;
                if (!number(2, 2, second)) return std::nullopt;
                if (i < n && s[i] == QLatin1Char('.')) {
                    ++i;
                    const qsizetype f = i;
                    int fraction = 0;
                    if (!number(1, 7, fraction)) return std::nullopt;
                    // The fraction is scaled by its own digit count. '5' gives 500, and '1234567'
                    // gives lround(1234567 × 10⁻⁴) = 123. '9996' rounds to 1000 and later fails
                    // the millis check as out of range.
                    millis = int(std::lround(fraction * std::pow(10.0, 3 - double(i - f))));
                }
            }
            blanks();
            // A suffix is recognised by 'M' or 'm' in the second position. The hour must then be 1
            // to 12: 12 AM becomes 0, 12 PM stays 12 (0 + 12) and 3 PM becomes 15.
            if (i + 1 < n && (s[i + 1] == QLatin1Char('M') || s[i + 1] == QLatin1Char('m'))) {
                const bool pm = s[i] == QLatin1Char('P') || s[i] == QLatin1Char('p');
                if (!pm && s[i] != QLatin1Char('A') && s[i] != QLatin1Char('a')) return std::nullopt;
                badHour = hour < 1 || hour > 12;
                hour = hour % 12 + (pm ? 12 : 0);
                i += 2;
            }
        } else if (iso) {
            return std::nullopt; // a "T" with no time after it
        }
    }
    blanks();
    // Any character left after the date, the time and trailing spaces makes the text no date.
    if (i != n) return std::nullopt;
    why = DateError::OutOfRange;
    if (!inRange || badHour || hour > 23 || minute > 59 || second > 59 || millis > 999) return std::nullopt;
    const QDate date(year, month, day);
    // QDate rejects days that do not exist, such as 31 April. Those days, like years before 1753,
    // are reported as out of range.
    if (!date.isValid() || year < 1753) return std::nullopt; // DATETIME begins in 1753
    // For 13:05:07.250 the value is ((13 × 60 + 5) × 60 + 7) × 1000 + 250 = 47107250.
    return Moment{date, ((hour * 60LL + minute) * 60 + second) * 1000 + millis};
}

// A date argument: the stored text, a day/month/year text, or a number of days since 1900-01-01.
Read readMoment(sqlite3_value* v, Moment& m, Order order, DateError* error) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Read::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // The floor is the day and the fraction is the time, so negative fractions count back from
        // the next day. -0.25 floors to -1, which gives 1899-12-31 with 0.75 of a day, 18:00.
        const double days = sqlite3_value_double(v);
        const double whole = std::floor(days);
        if (error) *error = DateError::NoDate;
        // Whole parts over three million days either way are rejected before the QDate arithmetic,
        // and they count as no date.
        if (std::abs(whole) > 3e6) return Read::Bad;
        m.date = QDate(1900, 1, 1).addDays(qint64(whole));
        m.msecs = std::llround((days - whole) * 86400000.0);
        // Rounding the fraction to milliseconds can reach a full day, as 0.9999999999 does. The
        // time then wraps to 00:00 of the next day.
        if (m.msecs >= 86400000) {
            m.date = m.date.addDays(1);
            m.msecs -= 86400000;
        }
        return Read::Ok;
    }
    default: {
        // Text and any other value type are read as text, in the caller's order, which is
        // DayMonthYear by default.
        const auto parsed = parseMoment(textOf(v), order, error);
        if (!parsed) return Read::Bad;
        m = *parsed;
        return Read::Ok;
    }
    }
}

const QString kBadDate =
    QStringLiteral("Conversion failed when converting date and/or time from character string.");
const QString kDateOutOfRange = QStringLiteral(
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.");

// Digits are collected in reverse in buf and padded with fill up to width. They are then appended
// back to front, so 7 with width 2 becomes "07".
void appendNumber(QString& out, qint64 value, int width, char fill) {
    char buf[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 u = negative ? quint64(-value) : quint64(value);
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative) buf[n++] = '-';
    while (n < width)
        buf[n++] = fill;
    while (n > 0)
        out += QLatin1Char(buf[--n]);
}

// Only whole seconds are written; the milliseconds of m.msecs are dropped. Years below 1000 are
// padded to four digits.
QString storedText(const Moment& m) {
    QString out;
    out.reserve(19);
    appendNumber(out, m.date.year(), 4);
    out += QLatin1Char('-');
    appendNumber(out, m.date.month(), 2);
    out += QLatin1Char('-');
    appendNumber(out, m.date.day(), 2);
    out += QLatin1Char(' ');
    const qint64 secs = m.msecs / 1000;
    appendNumber(out, secs / 3600, 2);
    out += QLatin1Char(':');
    appendNumber(out, secs / 60 % 60, 2);
    out += QLatin1Char(':');
    appendNumber(out, secs % 60, 2);
    return out;
}

// The stored form of a date, exactly: 'YYYY-MM-DD HH:MM:SS' with optional milliseconds.
bool isStoredDate(const QString& s) {
    // The length decides whether the ".ddd" tail is present. The template is compared only up to
    // the text's length, so a 19-character text is checked against the template's first 19
    // positions.
    if (s.size() != 19 && s.size() != 23) return false;
    static const char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (qsizetype k = 0; k < s.size(); ++k) {
        const bool digit = shape[k] == 'd';
        if (digit ? !(s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9')) : s[k] != QLatin1Char(shape[k]))
            return false;
    }
    return true;
}

// Matching ignores case and surrounding spaces, and takes the first entry whose name matches. Note
// the one-letter names: 'y' is day of year, 'w' is weekday and 'n' is minute.
std::optional<DateUnit> unitOf(sqlite3_value* v) {
    static const struct {
        const char* name;
        DateUnit unit;
    } kUnits[] = {
        {"year", DateUnit::Year},       {"yy", DateUnit::Year},
        {"yyyy", DateUnit::Year},       {"quarter", DateUnit::Quarter},
        {"qq", DateUnit::Quarter},      {"q", DateUnit::Quarter},
        {"month", DateUnit::Month},     {"mm", DateUnit::Month},
        {"m", DateUnit::Month},         {"dayofyear", DateUnit::DayOfYear},
        {"dy", DateUnit::DayOfYear},    {"y", DateUnit::DayOfYear},
        {"day", DateUnit::Day},         {"dd", DateUnit::Day},
        {"d", DateUnit::Day},           {"week", DateUnit::Week},
        {"wk", DateUnit::Week},         {"ww", DateUnit::Week},
        {"weekday", DateUnit::Weekday}, {"dw", DateUnit::Weekday},
        {"w", DateUnit::Weekday},       {"hour", DateUnit::Hour},
        {"hh", DateUnit::Hour},         {"minute", DateUnit::Minute},
        {"mi", DateUnit::Minute},       {"n", DateUnit::Minute},
        {"second", DateUnit::Second},   {"ss", DateUnit::Second},
        {"s", DateUnit::Second},        {"millisecond", DateUnit::Millisecond},
        {"ms", DateUnit::Millisecond},
    };
    const QString name = textOf(v).trimmed();
    for (const auto& p : kUnits)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return p.unit;
    return std::nullopt;
}

// The message quotes the argument as given, before trimming.
void badUnit(sqlite3_context* ctx, sqlite3_value* v, const char* function) {
    resultError(
        ctx, QStringLiteral("'%1' is not a recognized %2 option.").arg(textOf(v), QLatin1String(function)));
}

} // namespace platform::sqlite::fn
