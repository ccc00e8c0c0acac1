// CONVERT and CAST: tsql_convert(type, value [, style]) and tsql_cast(value, type).
#include "datevalues.h"
#include "functionfamilies.h"
#include "numbervalues.h"
#include "sqlitefunctions.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sqlite::fn {

namespace {

enum class Family { Text, Integer, Bit, Decimal, Float, DateTime };

struct Type {
    Family family = Family::Text;
    QString name;
    qint64 length = 30; // texts: CONVERT's default length
    bool max = false;
    bool fixed = false; // CHAR and NCHAR are filled with blanks
    int scale = 0;
    bool dateOnly = false, minutes = false;
    NumberType number = {}; // a number type, read
};

std::optional<Type> typeOf(const QString& typeText) {
    Type t;
    const qsizetype paren = typeText.indexOf(QLatin1Char('('));
    t.name = (paren < 0 ? typeText : typeText.left(paren)).trimmed().toUpper();
    if (const auto number = numberType(typeText)) {
        using NF = NumberType::Family;
        t.number = *number;
        t.scale = number->scale;
        t.family = number->family == NF::Integer ? Family::Integer
                   : number->family == NF::Bit   ? Family::Bit
                   : number->family == NF::Float ? Family::Float
                                                 : Family::Decimal;
        return t;
    }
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

// A value of any storage class as a column of a number type stores it.
StoredNumber storedNumber(const NumberType& type, sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT:
        return numberFromText(type, textOf(value));
    case SQLITE_INTEGER:
        return numberFromWhole(type, sqlite3_value_int64(value));
    case SQLITE_BLOB:
        // Bytes as a whole number, as SQL Server converts binary to a whole-number type.
        if (type.family == NumberType::Family::Integer || type.family == NumberType::Family::Bit)
            return numberFromBytes(type, static_cast<const uchar*>(sqlite3_value_blob(value)),
                                   sqlite3_value_bytes(value));
        return numberFromReal(type, sqlite3_value_double(value));
    default:
        return numberFromReal(type, sqlite3_value_double(value));
    }
}

void numberResult(sqlite3_context* ctx, const StoredNumber& n) {
    if (!n.error.isEmpty()) return resultError(ctx, n.error);
    if (n.whole) return sqlite3_result_int64(ctx, n.integer);
    sqlite3_result_double(ctx, n.real);
}

// A value as a date of SQL Server's types: DATE keeps the day, SMALLDATETIME rounds to the minute.
void dateTimeResult(sqlite3_context* ctx, sqlite3_value* value, Order order, bool dateOnly = false,
                    bool minutes = false) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Moment m;
    DateError error = DateError::NoDate;
    if (sqlite3_value_type(value) == SQLITE_TEXT && textOf(value).trimmed().isEmpty()) {
        m.date = QDate(1900, 1, 1); // SQL Server reads a blank text as its first day
    } else if (readMoment(value, m, order, &error) != Read::Ok) {
        return resultError(ctx, error == DateError::OutOfRange ? kDateOutOfRange : kBadDate);
    }
    if (dateOnly) m.msecs = 0;
    if (minutes) {
        m.msecs = (m.msecs + 29999) / 60000 * 60000;
        if (m.msecs >= 86400000) m.date = m.date.addDays(1), m.msecs -= 86400000;
    }
    resultText(ctx, storedText(m));
}

void convertValue(sqlite3_context* ctx, sqlite3_value* typeArg, sqlite3_value* value,
                  sqlite3_value* styleArg) {
    if (sqlite3_value_type(value) == SQLITE_NULL || (styleArg && sqlite3_value_type(styleArg) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    const QString typeText = textOf(typeArg);
    const auto type = typeOf(typeText);
    if (!type) return resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(typeText));
    const bool styled = styleArg != nullptr;
    // A style past an int is no style: held at the end of the range, not wrapped into a valid one.
    const int style = styled ? int(std::clamp<qint64>(integerOf(styleArg), std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()))
                             : 0;
    const int kind = sqlite3_value_type(value);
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
    case Family::Integer:
    case Family::Bit:
    case Family::Decimal:
    case Family::Float:
        return numberResult(ctx, storedNumber(type->number, value));
    case Family::DateTime:
        return dateTimeResult(ctx, value, styled ? orderOfStyle(style) : Order::DayMonthYear, type->dateOnly,
                              type->minutes);
    }
}

// tsql_number(type, value): a value written into a number column of that declared type, stored as
// SQL Server stores it (a fraction cut, rounded to the scale, a bit as 0 or 1) or refused with its
// error. The type is read once per statement: SQLite keeps it with the constant argument.
void fnNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[1];
    if (sqlite3_value_type(value) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* kept = static_cast<const NumberType*>(sqlite3_get_auxdata(ctx, 0));
    if (kept) return numberResult(ctx, storedNumber(*kept, value));
    const auto type = numberType(textOf(argv[0]));
    if (!type) return sqlite3_result_value(ctx, value);
    numberResult(ctx, storedNumber(*type, value));
    // SQLite may let it go at once: nothing reads it after this.
    sqlite3_set_auxdata(ctx, 0, new NumberType(*type), [](void* p) { delete static_cast<NumberType*>(p); });
}

// tsql_convert(type, value [, style])
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    convertValue(ctx, argv[0], argv[1], argc > 2 ? argv[2] : nullptr);
}
// tsql_cast(value, type)
void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    convertValue(ctx, argv[1], argv[0], nullptr);
}
// tsql_text(value, type): the value of a column of that declared type as SQL Server writes it as
// text when it must (LIKE), in the default style: money with two decimals, a decimal with its
// scale, a float to six significant digits, a date as 'Dec 14 2026 12:00AM'.
void fnText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    const int kind = sqlite3_value_type(value);
    if (kind == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto type = typeOf(textOf(argv[1]));
    if (!type || (type->family != Family::DateTime && (kind == SQLITE_TEXT || kind == SQLITE_BLOB)))
        return resultText(ctx, textOf(value));
    switch (type->family) {
    case Family::DateTime: {
        Moment m;
        if (readMoment(value, m) != Read::Ok) return resultText(ctx, textOf(value));
        if (type->dateOnly) return resultText(ctx, storedText(m).left(10));
        return resultText(ctx, *styledDate(m, 0));
    }
    case Family::Decimal: {
        const int places = type->name.endsWith(QLatin1String("MONEY")) ? 2 : type->scale;
        // From the figure the column holds (money: four places), rounded half away from zero.
        const int held = std::max(places, 4);
        const double figure = std::round(sqlite3_value_double(value) * std::pow(10.0, held));
        const double rounded = std::round(figure / std::pow(10.0, held - places));
        return resultText(ctx, QString::number(rounded / std::pow(10.0, places), 'f', places));
    }
    case Family::Float: {
        // Six significant digits; scientific notation with a three-digit exponent when shorter.
        QString out = QString::asprintf("%.6g", sqlite3_value_double(value));
        const qsizetype e = out.indexOf(QLatin1Char('e'));
        if (e >= 0 && out.size() - e - 2 < 3)
            out.insert(e + 2, QString(3 - (out.size() - e - 2), QLatin1Char('0')));
        return resultText(ctx, out);
    }
    default:
        return resultText(ctx, textOf(value));
    }
}

// tsql_datetime(value [, yearMonthDay]): a value written in a statement where a DATETIME is
// meant, read as a day-month-year session reads it, and refused as it refuses it; with a second
// argument not 0, where a DATE or DATETIME2 is meant, which reads a year first as year-month-day.
void fnDatetime(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const bool yearMonthDay = argc > 1 && sqlite3_value_int(argv[1]) != 0;
    dateTimeResult(ctx, argv[0], yearMonthDay ? Order::DayMonthYear : Order::Written);
}

} // namespace

void registerConvertFunctions(sqlite3* db) {
    add(db, {
                {"tsql_convert", 2, fnConvert},
                {"tsql_convert", 3, fnConvert},
                {"tsql_cast", 2, fnCast},
                {"tsql_datetime", 1, fnDatetime},
                {"tsql_datetime", 2, fnDatetime},
                {"tsql_text", 2, fnText},
                {"tsql_number", 2, fnNumber},
            });
}

} // namespace platform::sqlite::fn
