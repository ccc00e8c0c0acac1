#include "sqlitefunctions.h"

#include "platform/clock.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace platform::sqlite {

namespace {

// ---------------------------------------------------------------------------------------------
// Folding: case and accents away, so that 'Á', 'á' and 'a' are one letter.

constexpr char32_t kTableSize = 0x250; // Latin-1 and Latin Extended-A/B: what Spanish text uses

char32_t foldSlow(char32_t c) {
    while (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) break;
        const char32_t base = d.front().isHighSurrogate() && d.size() > 1
                                  ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                  : char32_t(d.front().unicode());
        if (base == c) break;
        c = base;
    }
    return QChar::toCaseFolded(c);
}

const std::array<char16_t, kTableSize>& foldTable() {
    static const std::array<char16_t, kTableSize> table = [] {
        std::array<char16_t, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c)
            t[c] = char16_t(foldSlow(c));
        return t;
    }();
    return table;
}

char32_t fold(char32_t c) {
    return c < kTableSize ? foldTable()[c] : foldSlow(c);
}

// Sort weight of a folded character: blanks and controls, then punctuation, then digits, then
// letters, as SQL Server orders ASCII; everything else after, by code.
const std::array<quint16, 128>& asciiWeights() {
    static const std::array<quint16, 128> weights = [] {
        std::array<quint16, 128> w{};
        quint16 next = 0;
        for (int c = 0; c <= ' '; ++c)
            w[c] = next++;
        for (int c = '!'; c < 127; ++c)
            if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) w[c] = next++;
        w[127] = next++;
        for (int c = '0'; c <= '9'; ++c)
            w[c] = next++;
        for (int c = 'a'; c <= 'z'; ++c)
            w[c] = w[c - 32] = next++;
        return w;
    }();
    return weights;
}

quint32 weight(char32_t folded) {
    return folded < 128 ? asciiWeights()[folded] : quint32(folded) + 0x100;
}

char32_t decodeUtf8(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    if (extra == 0) return c; // a stray continuation byte stands for itself
    while (extra-- > 0 && i < n && (s[i] & 0xC0) == 0x80)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

int compareMssql(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const auto& ascii = asciiWeights();
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        quint32 wa, wb;
        if (a[i] < 0x80 && b[j] < 0x80) {
            wa = ascii[a[i++]];
            wb = ascii[b[j++]];
        } else {
            wa = weight(fold(decodeUtf8(a, n1, i)));
            wb = weight(fold(decodeUtf8(b, n2, j)));
        }
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return i < n1 ? 1 : j < n2 ? -1 : 0;
}

// Folded copy of a text, one unit for one unit, so that positions stay the same.
QString folded(const QString& s) {
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype k = 0; k < s.size(); ++k) {
        const char16_t c = s[k].unicode();
        o[k] = QChar(c < kTableSize ? foldTable()[c] : char16_t(QChar(c).isSurrogate() ? c : fold(c)));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Values in and out

bool anyNull(int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return true;
    return false;
}

QString textOf(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray u = message.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// A whole number argument (lengths, counts, positions): reals are cut toward zero.
qint64 integerOf(sqlite3_value* v) {
    if (sqlite3_value_numeric_type(v) == SQLITE_FLOAT) return qint64(std::trunc(sqlite3_value_double(v)));
    return sqlite3_value_int64(v);
}

// ---------------------------------------------------------------------------------------------
// Dates: a day and the milliseconds into it, with no time zone.

struct Moment {
    QDate date;
    qint64 msecs = 0;
};

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

std::optional<Moment> parseMoment(QStringView s, Order order) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto blanks = [&] {
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
    };
    auto number = [&](int minDigits, int maxDigits, int& value) {
        const qsizetype begin = i;
        value = 0;
        while (i < n && i - begin < maxDigits && s[i].isDigit() && s[i].unicode() < 128)
            value = value * 10 + (s[i++].unicode() - '0');
        return i - begin >= minDigits && !(i < n && s[i].isDigit());
    };
    blanks();
    int a = 0, b = 0, c = 0;
    int year = 0, month = 0, day = 0;
    const qsizetype begin = i;
    if (!number(1, 8, a)) return std::nullopt;
    const qsizetype digits = i - begin;
    if (digits == 8) { // yyyymmdd
        year = a / 10000, month = a / 100 % 100, day = a % 100;
    } else if (digits == 4 || digits <= 2) {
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
            year = a, month = b, day = c;
        } else {
            if (thirdDigits != 2 && thirdDigits != 4) return std::nullopt;
            if (thirdDigits == 2) c += c < 50 ? 2000 : 1900;
            switch (order) {
            case Order::MonthDayYear:
                month = a, day = b, year = c;
                break;
            case Order::DayMonthYear:
            case Order::YearMonthDay:
                day = a, month = b, year = c;
                break;
            }
        }
    } else {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0, millis = 0;
    if (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('T'))) {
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
                    millis = int(std::lround(fraction * std::pow(10.0, 3 - double(i - f))));
                }
            }
            blanks();
            if (i + 1 < n && (s[i + 1] == QLatin1Char('M') || s[i + 1] == QLatin1Char('m'))) {
                const bool pm = s[i] == QLatin1Char('P') || s[i] == QLatin1Char('p');
                if (!pm && s[i] != QLatin1Char('A') && s[i] != QLatin1Char('a')) return std::nullopt;
                if (hour < 1 || hour > 12) return std::nullopt;
                hour = hour % 12 + (pm ? 12 : 0);
                i += 2;
            }
        }
    }
    blanks();
    if (i != n || hour > 23 || minute > 59 || second > 59 || millis > 999) return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return Moment{date, ((hour * 60LL + minute) * 60 + second) * 1000 + millis};
}

enum class Read { Null, Ok, Bad };

// A date argument: the stored text, a day/month/year text, or a number of days since 1900-01-01.
Read readMoment(sqlite3_value* v, Moment& m, Order order = Order::DayMonthYear) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Read::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = sqlite3_value_double(v);
        const double whole = std::floor(days);
        if (std::abs(whole) > 3e6) return Read::Bad;
        m.date = QDate(1900, 1, 1).addDays(qint64(whole));
        m.msecs = std::llround((days - whole) * 86400000.0);
        if (m.msecs >= 86400000) {
            m.date = m.date.addDays(1);
            m.msecs -= 86400000;
        }
        return Read::Ok;
    }
    default: {
        const auto parsed = parseMoment(textOf(v), order);
        if (!parsed) return Read::Bad;
        m = *parsed;
        return Read::Ok;
    }
    }
}

const QString kBadDate =
    QStringLiteral("Conversion failed when converting date and/or time from character string.");

void appendNumber(QString& out, qint64 value, int width, char fill = '0') {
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
    if (s.size() != 19 && s.size() != 23) return false;
    static const char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (qsizetype k = 0; k < s.size(); ++k) {
        const bool digit = shape[k] == 'd';
        if (digit ? !(s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9')) : s[k] != QLatin1Char(shape[k]))
            return false;
    }
    return true;
}

// Date parts of DATEADD, DATEDIFF and DATEPART, with their abbreviations.
enum class DateUnit {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond
};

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

void badUnit(sqlite3_context* ctx, sqlite3_value* v, const char* function) {
    resultError(
        ctx, QStringLiteral("'%1' is not a recognized %2 option.").arg(textOf(v), QLatin1String(function)));
}

// ---------------------------------------------------------------------------------------------
// Functions

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = platform::clock::now();
    resultText(ctx, storedText(Moment{now.date(), now.time().msecsSinceStartOfDay()}));
}

void fnGetutcdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = platform::clock::now().toUTC();
    resultText(ctx, storedText(Moment{now.date(), now.time().msecsSinceStartOfDay()}));
}

// LEN: characters without the trailing blanks.
void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    qint64 units = 0;
    for (int k = 0; k < n; ++k) {
        if ((s[k] & 0xC0) != 0x80) ++units;
        if (s[k] >= 0xF0) ++units; // outside the BMP: two UTF-16 units, as SQL Server counts them
    }
    sqlite3_result_int64(ctx, units);
}

// CHARINDEX(find, in [, start]): position from 1, 0 when absent; without regard to case or accents.
void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString find = folded(textOf(argv[0]));
    const QString in = folded(textOf(argv[1]));
    const qint64 start = argc > 2 ? std::max<qint64>(integerOf(argv[2]), 1) : 1;
    if (find.isEmpty() || start > in.size()) return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, in.indexOf(find, start - 1) + 1);
}

// SUBSTRING(text, start, length): characters start..start+length-1, positions before 1 count.
void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 start = integerOf(argv[1]);
    const qint64 length = integerOf(argv[2]);
    if (length < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
    const QString s = textOf(argv[0]);
    const qint64 from = std::max<qint64>(start, 1) - 1;
    const qint64 to = std::min<qint64>(
        start > std::numeric_limits<qint64>::max() - length ? s.size() : start + length - 1, s.size());
    resultText(ctx, to > from ? s.mid(from, to - from) : QString());
}

void leftOrRight(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                    .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const QString s = textOf(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}
void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    leftOrRight(ctx, argc, argv, true);
}
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    leftOrRight(ctx, argc, argv, false);
}

void fnUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toUpper());
}
void fnLower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toLower());
}

// REPLACE(text, find, with), finding without regard to case or accents.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    if (find.isEmpty()) return resultText(ctx, s);
    const QString with = textOf(argv[2]);
    const QString fs = folded(s), ff = folded(find);
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = fs.indexOf(ff, from)) >= 0; from = at + find.size()) {
        out += QStringView(s).mid(from, at - from);
        out += with;
    }
    out += QStringView(s).mid(from);
    resultText(ctx, out);
}

constexpr qint64 kMaxText = 8000; // SQL Server's longest varchar that is not (max)

void fnSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    resultText(ctx, QString(std::min(n, kMaxText), QLatin1Char(' ')));
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    if (s.isEmpty()) return resultText(ctx, s);
    resultText(ctx, s.repeated(std::min(n, kMaxText / s.size() + 1)).left(kMaxText));
}

void dateField(sqlite3_context* ctx, sqlite3_value* v, DateUnit unit) {
    Moment m;
    switch (readMoment(v, m)) {
    case Read::Null:
        return sqlite3_result_null(ctx);
    case Read::Bad:
        return resultError(ctx, kBadDate);
    case Read::Ok:
        break;
    }
    const qint64 secs = m.msecs / 1000;
    qint64 value = 0;
    switch (unit) {
    case DateUnit::Year:
        value = m.date.year();
        break;
    case DateUnit::Quarter:
        value = (m.date.month() - 1) / 3 + 1;
        break;
    case DateUnit::Month:
        value = m.date.month();
        break;
    case DateUnit::DayOfYear:
        value = m.date.dayOfYear();
        break;
    case DateUnit::Day:
        value = m.date.day();
        break;
    case DateUnit::Hour:
        value = secs / 3600;
        break;
    case DateUnit::Minute:
        value = secs / 60 % 60;
        break;
    case DateUnit::Second:
        value = secs % 60;
        break;
    case DateUnit::Millisecond:
        value = m.msecs % 1000;
        break;
    case DateUnit::Week:
    case DateUnit::Weekday:
        // They depend on the server's first day of the week, which the system never sets.
        return resultError(ctx, QStringLiteral("DATEPART week and weekday are not supported."));
    }
    sqlite3_result_int64(ctx, value);
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateField(ctx, argv[0], DateUnit::Year);
}
void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateField(ctx, argv[0], DateUnit::Month);
}
void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    dateField(ctx, argv[0], DateUnit::Day);
}

void fnDatepart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto unit = unitOf(argv[0]);
    if (!unit) return badUnit(ctx, argv[0], "datepart");
    dateField(ctx, argv[1], *unit);
}

void fnDateadd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto unit = unitOf(argv[0]);
    if (!unit) return badUnit(ctx, argv[0], "dateadd");
    const qint64 n = integerOf(argv[1]);
    Moment m;
    if (readMoment(argv[2], m) != Read::Ok) return resultError(ctx, kBadDate);
    qint64 step = 0; // milliseconds of one unit, for the units of a day
    switch (*unit) {
    case DateUnit::Year:
        m.date = m.date.addYears(int(n));
        break;
    case DateUnit::Quarter:
        m.date = m.date.addMonths(int(n * 3));
        break;
    case DateUnit::Month:
        m.date = m.date.addMonths(int(n));
        break;
    case DateUnit::DayOfYear:
    case DateUnit::Day:
    case DateUnit::Weekday:
        m.date = m.date.addDays(n);
        break;
    case DateUnit::Week:
        m.date = m.date.addDays(n * 7);
        break;
    case DateUnit::Hour:
        step = 3600000;
        break;
    case DateUnit::Minute:
        step = 60000;
        break;
    case DateUnit::Second:
        step = 1000;
        break;
    case DateUnit::Millisecond:
        step = 1;
        break;
    }
    if (step != 0) {
        const qint64 total = m.msecs + n * step;
        qint64 days = total / 86400000, rest = total % 86400000;
        if (rest < 0) rest += 86400000, --days;
        m.date = m.date.addDays(days);
        m.msecs = rest;
    }
    if (!m.date.isValid() || m.date.year() < 1 || m.date.year() > 9999)
        return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    resultText(ctx, storedText(m));
}

// DATEDIFF counts the boundaries of the unit crossed between the two dates, as SQL Server does.
void fnDatediff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto unit = unitOf(argv[0]);
    if (!unit) return badUnit(ctx, argv[0], "datediff");
    Moment a, b;
    if (readMoment(argv[1], a) != Read::Ok || readMoment(argv[2], b) != Read::Ok)
        return resultError(ctx, kBadDate);
    const qint64 ja = a.date.toJulianDay(), jb = b.date.toJulianDay();
    auto floorDiv = [](qint64 x, qint64 d) { return x >= 0 ? x / d : -((-x + d - 1) / d); };
    qint64 value = 0;
    switch (*unit) {
    case DateUnit::Year:
        value = b.date.year() - a.date.year();
        break;
    case DateUnit::Quarter:
        value =
            (b.date.year() * 4 + (b.date.month() - 1) / 3) - (a.date.year() * 4 + (a.date.month() - 1) / 3);
        break;
    case DateUnit::Month:
        value = (b.date.year() * 12 + b.date.month()) - (a.date.year() * 12 + a.date.month());
        break;
    case DateUnit::DayOfYear:
    case DateUnit::Day:
    case DateUnit::Weekday:
        value = jb - ja;
        break;
    case DateUnit::Week:
        value = floorDiv(jb + 1, 7) - floorDiv(ja + 1, 7);
        break; // weeks start on Sunday
    case DateUnit::Hour:
        value = (jb * 24 + b.msecs / 3600000) - (ja * 24 + a.msecs / 3600000);
        break;
    case DateUnit::Minute:
        value = (jb * 1440 + b.msecs / 60000) - (ja * 1440 + a.msecs / 60000);
        break;
    case DateUnit::Second:
        value = (jb * 86400 + b.msecs / 1000) - (ja * 86400 + a.msecs / 1000);
        break;
    case DateUnit::Millisecond:
        value = (jb - ja) * 86400000 + (b.msecs - a.msecs);
        break;
    }
    sqlite3_result_int64(ctx, value);
}

// ---------------------------------------------------------------------------------------------
// CONVERT and CAST

enum class Family { Text, Integer, Bit, Decimal, Float, DateTime };

struct Type {
    Family family = Family::Text;
    QString name;
    qint64 length = 30; // texts: CONVERT's default length
    bool max = false;
    bool fixed = false; // CHAR and NCHAR are filled with blanks
    int scale = 0;
    qint64 low = 0, high = 0;
    bool dateOnly = false, minutes = false;
};

std::optional<Type> typeOf(const QString& typeText) {
    Type t;
    const qsizetype paren = typeText.indexOf(QLatin1Char('('));
    t.name = (paren < 0 ? typeText : typeText.left(paren)).trimmed().toUpper();
    QList<QStringView> args;
    if (paren >= 0) {
        const qsizetype close = typeText.indexOf(QLatin1Char(')'), paren);
        if (close < 0) return std::nullopt;
        for (QStringView a : QStringView(typeText).mid(paren + 1, close - paren - 1).split(QLatin1Char(',')))
            args.append(a.trimmed());
    }
    auto arg = [&](int k, qint64 fallback) {
        bool ok = false;
        const qint64 v = k < args.size() ? args[k].toLongLong(&ok) : fallback;
        return ok || k >= args.size() ? v : fallback;
    };
    const QString& n = t.name;
    if (n == QLatin1String("VARCHAR") || n == QLatin1String("NVARCHAR") || n == QLatin1String("CHAR") ||
        n == QLatin1String("NCHAR") || n == QLatin1String("TEXT") || n == QLatin1String("NTEXT") ||
        n == QLatin1String("SYSNAME")) {
        t.family = Family::Text;
        t.fixed = n == QLatin1String("CHAR") || n == QLatin1String("NCHAR");
        t.max = n == QLatin1String("TEXT") || n == QLatin1String("NTEXT") ||
                (!args.isEmpty() && args[0].compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0);
        t.length = n == QLatin1String("SYSNAME") ? 128 : arg(0, 30);
    } else if (n == QLatin1String("INT") || n == QLatin1String("INTEGER")) {
        t.family = Family::Integer, t.low = std::numeric_limits<qint32>::min(),
        t.high = std::numeric_limits<qint32>::max();
    } else if (n == QLatin1String("BIGINT")) {
        t.family = Family::Integer, t.low = std::numeric_limits<qint64>::min(),
        t.high = std::numeric_limits<qint64>::max();
    } else if (n == QLatin1String("SMALLINT")) {
        t.family = Family::Integer, t.low = -32768, t.high = 32767;
    } else if (n == QLatin1String("TINYINT")) {
        t.family = Family::Integer, t.low = 0, t.high = 255;
    } else if (n == QLatin1String("BIT")) {
        t.family = Family::Bit;
    } else if (n == QLatin1String("DECIMAL") || n == QLatin1String("NUMERIC") || n == QLatin1String("DEC")) {
        t.family = Family::Decimal, t.scale = int(arg(1, 0));
    } else if (n == QLatin1String("MONEY") || n == QLatin1String("SMALLMONEY")) {
        t.family = Family::Decimal, t.scale = 4;
    } else if (n == QLatin1String("FLOAT") || n == QLatin1String("REAL")) {
        t.family = Family::Float;
    } else if (n == QLatin1String("DATETIME") || n == QLatin1String("DATETIME2") ||
               n == QLatin1String("SMALLDATETIME") || n == QLatin1String("DATE")) {
        t.family = Family::DateTime, t.dateOnly = n == QLatin1String("DATE"),
        t.minutes = n == QLatin1String("SMALLDATETIME");
    } else {
        return std::nullopt;
    }
    return t;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A date as text in one of CONVERT's styles; nothing for a style SQL Server does not have.
std::optional<QString> styledDate(const Moment& m, int style) {
    const int y = m.date.year(), mo = m.date.month(), d = m.date.day();
    const qint64 secs = m.msecs / 1000, ms = m.msecs % 1000;
    const int h = int(secs / 3600), mi = int(secs / 60 % 60), s = int(secs % 60);
    const bool century = style >= 100;
    const int yy = century ? y : y % 100;
    const int yw = century ? 4 : 2;
    QString out;
    auto date3 = [&](qint64 p1, int w1, char sep, qint64 p2, int w2, qint64 p3, int w3) {
        appendNumber(out, p1, w1);
        if (sep) out += QLatin1Char(sep);
        appendNumber(out, p2, w2);
        if (sep) out += QLatin1Char(sep);
        appendNumber(out, p3, w3);
    };
    auto time = [&](bool millis, char msSep) {
        date3(h, 2, ':', mi, 2, s, 2);
        if (millis) {
            out += QLatin1Char(msSep);
            appendNumber(out, ms, 3);
        }
    };
    switch (style) {
    case 0:
    case 100: // mon dd yyyy hh:miAM
        out += QLatin1String(kMonths[mo - 1]);
        out += QLatin1Char(' ');
        appendNumber(out, d, 2, ' ');
        out += QLatin1Char(' ');
        appendNumber(out, y, 4);
        out += QLatin1Char(' ');
        appendNumber(out, h % 12 == 0 ? 12 : h % 12, 2, ' ');
        out += QLatin1Char(':');
        appendNumber(out, mi, 2);
        out += QLatin1String(h < 12 ? "AM" : "PM");
        break;
    case 1:
    case 101:
        date3(mo, 2, '/', d, 2, yy, yw);
        break;
    case 2:
    case 102:
        date3(yy, yw, '.', mo, 2, d, 2);
        break;
    case 3:
    case 103:
        date3(d, 2, '/', mo, 2, yy, yw);
        break;
    case 4:
    case 104:
        date3(d, 2, '.', mo, 2, yy, yw);
        break;
    case 5:
    case 105:
        date3(d, 2, '-', mo, 2, yy, yw);
        break;
    case 10:
    case 110:
        date3(mo, 2, '-', d, 2, yy, yw);
        break;
    case 11:
    case 111:
        date3(yy, yw, '/', mo, 2, d, 2);
        break;
    case 12:
    case 112:
        date3(yy, yw, 0, mo, 2, d, 2);
        break;
    case 8:
    case 108:
        time(false, 0);
        break;
    case 14:
    case 114:
        time(true, ':');
        break;
    case 20:
    case 120:
        date3(y, 4, '-', mo, 2, d, 2);
        out += QLatin1Char(' ');
        time(false, 0);
        break;
    case 21:
    case 121:
        date3(y, 4, '-', mo, 2, d, 2);
        out += QLatin1Char(' ');
        time(true, '.');
        break;
    case 23:
        date3(y, 4, '-', mo, 2, d, 2);
        break;
    case 126:
        date3(y, 4, '-', mo, 2, d, 2);
        out += QLatin1Char('T');
        time(ms != 0, '.');
        break;
    default:
        return std::nullopt;
    }
    return out;
}

Order orderOfStyle(int style) {
    switch (style % 100) {
    case 1:
    case 10:
        return Order::MonthDayYear;
    case 2:
    case 11:
        return Order::YearMonthDay;
    default:
        return Order::DayMonthYear; // the server's day/month/year, and every ISO form
    }
}

std::optional<double> numberOf(const QString& text, bool allowExponent) {
    const QString t = text.trimmed();
    if (!allowExponent && (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E')))) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

void convertValue(sqlite3_context* ctx, sqlite3_value* typeArg, sqlite3_value* value,
                  sqlite3_value* styleArg) {
    if (sqlite3_value_type(value) == SQLITE_NULL || (styleArg && sqlite3_value_type(styleArg) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    const QString typeText = textOf(typeArg);
    const auto type = typeOf(typeText);
    if (!type) return resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeText));
    const bool styled = styleArg != nullptr;
    const int style = styled ? int(integerOf(styleArg)) : 0;
    const int kind = sqlite3_value_type(value);
    const QString typeName = type->name.toLower();
    auto failText = [&](const QString& text) {
        resultError(
            ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                     .arg(text, typeName));
    };
    switch (type->family) {
    case Family::Text: {
        QString out = textOf(value);
        if (kind == SQLITE_TEXT && isStoredDate(out)) {
            Moment m;
            readMoment(value, m);
            const auto styledText = styledDate(m, style);
            if (!styledText)
                return resultError(
                    ctx, QStringLiteral("%1 is not a valid style number when converting from datetime "
                                        "to a character string.")
                             .arg(style));
            out = *styledText;
        }
        if (!type->max) {
            out.truncate(type->length);
            if (type->fixed && out.size() < type->length)
                out += QString(type->length - out.size(), QLatin1Char(' '));
        }
        return resultText(ctx, out);
    }
    case Family::Integer: {
        qint64 v = 0;
        if (kind == SQLITE_INTEGER) {
            v = sqlite3_value_int64(value);
        } else if (kind == SQLITE_FLOAT) {
            const double d = std::trunc(sqlite3_value_double(value));
            if (!(d >= double(type->low) && d <= double(type->high))) break;
            v = qint64(d);
        } else {
            const QString text = textOf(value);
            const QString t = text.trimmed();
            bool ok = t.isEmpty();
            if (!ok) v = t.toLongLong(&ok);
            if (!ok) return failText(text);
        }
        if (v < type->low || v > type->high) break;
        return sqlite3_result_int64(ctx, v);
    }
    case Family::Bit: {
        if (kind == SQLITE_TEXT) {
            const QString t = textOf(value).trimmed();
            if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return sqlite3_result_int(ctx, 1);
            if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                return sqlite3_result_int(ctx, 0);
            const auto n = numberOf(t, false);
            if (!n) return failText(textOf(value));
            return sqlite3_result_int(ctx, *n != 0);
        }
        return sqlite3_result_int(ctx, sqlite3_value_double(value) != 0);
    }
    case Family::Decimal:
    case Family::Float: {
        double v = 0;
        if (kind == SQLITE_TEXT) {
            const QString text = textOf(value);
            const auto n = numberOf(text, type->family == Family::Float);
            if (!n) {
                if (text.trimmed().isEmpty() && type->family == Family::Float)
                    return sqlite3_result_double(ctx, 0);
                return resultError(ctx,
                                   QStringLiteral("Error converting data type varchar to %1.").arg(typeName));
            }
            v = *n;
        } else {
            v = sqlite3_value_double(value);
        }
        if (type->family == Family::Float) return sqlite3_result_double(ctx, v);
        const double scale = std::pow(10.0, type->scale);
        const double rounded = std::round(v * scale) / scale; // half away from zero, as SQL Server rounds
        if (type->scale == 0 && std::abs(rounded) < 9.2e18) return sqlite3_result_int64(ctx, qint64(rounded));
        return sqlite3_result_double(ctx, rounded);
    }
    case Family::DateTime: {
        Moment m;
        if (readMoment(value, m, styled ? orderOfStyle(style) : Order::DayMonthYear) != Read::Ok)
            return resultError(ctx, kBadDate);
        if (type->dateOnly) m.msecs = 0;
        if (type->minutes) {
            m.msecs = (m.msecs + 29999) / 60000 * 60000;
            if (m.msecs >= 86400000) m.date = m.date.addDays(1), m.msecs -= 86400000;
        }
        return resultText(ctx, storedText(m));
    }
    }
    resultError(
        ctx,
        QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(typeName));
}

// tsql_convert(type, value [, style])
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    convertValue(ctx, argv[0], argv[1], argc > 2 ? argv[2] : nullptr);
}
// tsql_cast(value, type)
void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    convertValue(ctx, argv[1], argv[0], nullptr);
}

// ---------------------------------------------------------------------------------------------
// LIKE: %, _, [abc], [a-z], [^a-z] and ESCAPE, without regard to case or accents.

struct Pattern {
    enum class Kind : quint8 { Char, One, Any, Set };
    struct Item {
        Kind kind;
        char16_t c = 0;
        int set = -1;
    };
    struct Set {
        bool negated = false;
        std::vector<std::pair<char16_t, char16_t>> ranges;
    };
    std::vector<Item> items;
    std::vector<Set> sets;
    QString source;
    QString escape;

    bool inSet(const Set& s, char16_t c) const {
        bool found = false;
        for (const auto& [low, high] : s.ranges)
            if (c >= low && c <= high) found = true;
        return found != s.negated;
    }
    bool matches(const Item& item, char16_t c) const {
        switch (item.kind) {
        case Kind::Char:
            return item.c == c;
        case Kind::One:
            return true;
        case Kind::Set:
            return inSet(sets[size_t(item.set)], c);
        case Kind::Any:
            return false;
        }
        return false;
    }
    bool match(const QString& subject) const {
        const QChar* s = subject.constData();
        const size_t n = size_t(subject.size()), m = items.size();
        size_t i = 0, p = 0, starP = size_t(-1), starI = 0;
        while (i < n) {
            if (p < m && items[p].kind != Kind::Any && matches(items[p], s[i].unicode())) {
                ++i, ++p;
            } else if (p < m && items[p].kind == Kind::Any) {
                starP = p++;
                starI = i;
            } else if (starP != size_t(-1)) {
                p = starP + 1;
                i = ++starI;
            } else {
                return false;
            }
        }
        while (p < m && items[p].kind == Kind::Any)
            ++p;
        return p == m;
    }
};

Pattern compile(const QString& source, const QString& escape) {
    Pattern p;
    p.source = source;
    p.escape = escape;
    const QString f = folded(source);
    const qsizetype n = f.size();
    const bool hasEscape = !escape.isEmpty();
    const QChar esc = hasEscape ? escape.front() : QChar();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar raw = source[k];
        if (hasEscape && raw == esc && k + 1 < n) {
            p.items.push_back({Pattern::Kind::Char, f[++k].unicode()});
            continue;
        }
        if (raw == QLatin1Char('%')) {
            if (p.items.empty() || p.items.back().kind != Pattern::Kind::Any)
                p.items.push_back({Pattern::Kind::Any});
        } else if (raw == QLatin1Char('_')) {
            p.items.push_back({Pattern::Kind::One});
        } else if (raw == QLatin1Char('[') && f.indexOf(QLatin1Char(']'), k + 1) > k + 1) {
            const qsizetype close = f.indexOf(QLatin1Char(']'), k + 1);
            Pattern::Set set;
            qsizetype j = k + 1;
            if (f[j] == QLatin1Char('^') && j + 1 < close) set.negated = true, ++j;
            for (; j < close; ++j) {
                if (j + 2 < close && f[j + 1] == QLatin1Char('-')) {
                    set.ranges.emplace_back(f[j].unicode(), f[j + 2].unicode());
                    j += 2;
                } else {
                    set.ranges.emplace_back(f[j].unicode(), f[j].unicode());
                }
            }
            p.sets.push_back(std::move(set));
            p.items.push_back({Pattern::Kind::Set, 0, int(p.sets.size() - 1)});
            k = close;
        } else {
            p.items.push_back({Pattern::Kind::Char, f[k].unicode()});
        }
    }
    return p;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString escape = argc > 2 ? textOf(argv[2]) : QString();
    if (argc > 2 && escape.size() != 1)
        return resultError(
            ctx, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.")
                     .arg(escape));
    // The pattern is usually the same for every row: compile it once per statement. The cache is
    // handed to SQLite last, since SQLite may free it at once.
    const auto* cached = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (cached && cached->escape == escape) {
        sqlite3_result_int(ctx, cached->match(folded(textOf(argv[1]))) ? 1 : 0);
        return;
    }
    auto* pattern = new Pattern(compile(textOf(argv[0]), escape));
    sqlite3_result_int(ctx, pattern->match(folded(textOf(argv[1]))) ? 1 : 0);
    sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
}

} // namespace

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "MSSQL", SQLITE_UTF8, nullptr, compareMssql, nullptr);
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    const struct {
        const char* name;
        int args;
        Fn fn;
        bool deterministic;
    } functions[] = {
        {"getdate", 0, fnGetdate, false},
        {"getutcdate", 0, fnGetutcdate, false},
        {"len", 1, fnLen, true},
        {"charindex", 2, fnCharindex, true},
        {"charindex", 3, fnCharindex, true},
        {"substring", 3, fnSubstring, true},
        {"tsql_left", 2, fnLeft, true},
        {"tsql_right", 2, fnRight, true},
        {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},
        {"replace", 3, fnReplace, true},
        {"space", 1, fnSpace, true},
        {"replicate", 2, fnReplicate, true},
        {"year", 1, fnYear, true},
        {"month", 1, fnMonth, true},
        {"day", 1, fnDay, true},
        {"datepart", 2, fnDatepart, true},
        {"dateadd", 3, fnDateadd, true},
        {"datediff", 3, fnDatediff, true},
        {"tsql_convert", 2, fnConvert, true},
        {"tsql_convert", 3, fnConvert, true},
        {"tsql_cast", 2, fnCast, true},
        {"like", 2, fnLike, true},
        {"like", 3, fnLike, true},
    };
    for (const auto& f : functions)
        sqlite3_create_function(db, f.name, f.args,
                                SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0),
                                nullptr, f.fn, nullptr, nullptr);
}

} // namespace platform::sqlite
