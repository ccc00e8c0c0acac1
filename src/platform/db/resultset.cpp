/*
 * Maps declared SQL column types to ADO type codes and sizes, and converts dates to and from the
 * fixed "YYYY-MM-DD HH:MM:SS" text the embedded engine stores. Declared types are parsed once per
 * thread and kept in a cache. Date values from an engine, whether stored text, QDateTime or QDate,
 * pass through dateOf, which rejects invalid values and years outside 1 to 9999. storedDateText,
 * storedDateForms and storedDateSeconds build on dateOf so that dates can be compared as text or
 * as seconds. shownWhole and shownStored turn a stored whole number into the kind a field type
 * reads as, but only when that kind holds it exactly.
 */
#include "resultset.h"

#include "dberrors.h"

#include "platform/fechahora.h"
#include "platform/fieldtypes.h"

#include <QDateTime>
#include <QHash>

#include <limits>

#include <utility>

namespace platform::db {

namespace {

// The type and size a declared type stands for.
std::pair<int, int> tipoDeclarado(const QString& declared) {
    // Upper-casing makes the match case-insensitive. For example, "nvarchar(40)" becomes
    // "NVARCHAR(40)", its size becomes 40 and its base becomes "NVARCHAR".
    QString base = declared.trimmed().toUpper();
    int size = 0;
    if (const auto open = base.indexOf(QLatin1Char('(')); open >= 0) {
        const auto close = base.indexOf(QLatin1Char(')'), open);
        const QString args = base.mid(open + 1, close < 0 ? -1 : close - open - 1);
        // Only the first argument counts: "DECIMAL(10,2)" gives 10, and the table's fixed 19 then
        // overrides it. Text that is not a number gives 0 from toInt.
        size = args.section(QLatin1Char(','), 0, 0).trimmed() == QStringLiteral("MAX")
                   ? 2147483647
                   : args.section(QLatin1Char(','), 0, 0).trimmed().toInt();
        base = base.left(open).trimmed();
    }
    // Drop a trailing COLLATE or similar words the declared type may carry.
    base = base.section(QLatin1Char(' '), 0, 0);
    using namespace platform::adtype;
    struct Map {
        const char* name;
        int type;
        int size;
    };
    static const Map maps[] = {
        {"VARCHAR", VarChar, 0},         {"NVARCHAR", VarWChar, 0},  {"CHAR", Char, 0},
        {"NCHAR", WChar, 0},             {"TEXT", LongVarChar, 2147483647}, {"NTEXT", LongVarWChar, 1073741823},
        {"DATETIME", DBTimeStamp, 16},   {"SMALLDATETIME", DBTimeStamp, 16}, {"DATE", DBDate, 16},
        {"TIME", DBTime, 16},            {"MONEY", Currency, 8},     {"SMALLMONEY", Currency, 8},
        {"FLOAT", Double, 8},            {"REAL", Single, 4},        {"DOUBLE", Double, 8},
        {"INT", Integer, 4},             {"INTEGER", Integer, 4},    {"SMALLINT", SmallInt, 2},
        {"TINYINT", UnsignedTinyInt, 1}, {"BIGINT", BigInt, 8},      {"BIT", Boolean, 2},
        {"BOOLEAN", Boolean, 2},         {"DECIMAL", Numeric, 19},   {"NUMERIC", Numeric, 19},
        {"BLOB", LongVarBinary, 2147483647}, {"IMAGE", LongVarBinary, 2147483647},
        {"VARBINARY", VarBinary, 0},     {"BINARY", Binary, 0},      {"UNIQUEIDENTIFIER", GUID, 16},
    };
    for (const auto& m : maps)
        if (base == QLatin1String(m.name)) return {m.type, m.size ? m.size : (size > 0 ? size : 1)};
    // Type 0 is not among the codes in the table.
    return {0, size}; // unknown: decided from the values
}

} // namespace

FieldInfo fieldFromDeclaredType(const QString& name, const QString& declared) {
    // Every query reads the declared types of all its columns, and a database has few of them.
    thread_local QHash<QString, std::pair<int, int>> leidos;
    auto it = leidos.constFind(declared);
    if (it == leidos.constEnd()) it = leidos.insert(declared, tipoDeclarado(declared));
    FieldInfo f;
    f.name = name;
    f.type = it->first;
    f.definedSize = it->second;
    return f;
}

namespace {

// "YYYY-MM-DD HH:MM:SS", written by hand: every date bound or compared goes through here.
template <typename C> void writeStored(const QDate& d, const QTime& t, C (&out)[19]) {
    // Writes digits from the right and pads with zeros: put(0, 987, 4) writes "0987". Higher
    // digits are dropped, which is why callers check writable first.
    const auto put = [&out](int at, int value, int digits) {
        for (int k = digits - 1; k >= 0; --k, value /= 10)
            out[at + k] = C('0' + value % 10);
    };
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd); // the calendar worked out once, not once per part
    put(0, y, 4);
    out[4] = C('-');
    put(5, m, 2);
    out[7] = C('-');
    put(8, dd, 2);
    out[10] = C(' ');
    put(11, t.hour(), 2);
    out[13] = C(':');
    put(14, t.minute(), 2);
    out[16] = C(':');
    put(17, t.second(), 2);
}

QString storedForm(const QDate& d, const QTime& t) {
    // The array has no terminator, so the QString is built with an explicit length of 19.
    char16_t out[19];
    writeStored(d, t, out);
    return QString(reinterpret_cast<const QChar*>(out), 19);
}

bool writable(const QDate& d, const QTime& t) {
    if (!d.isValid() || !t.isValid()) return false;
    const int y = d.year();
    // Only years 1 to 9999 fit the four digits that put writes.
    return y >= 1 && y <= 9999;
}

// "YYYY-MM-DD" with an optional " HH:MM:SS", read by hand: this runs for every date cell read.
// Older files and other tools also leave the time after a "T", and milliseconds (".mmm").
bool readStored(const QString& s, QDate& date, QTime& time) {
    // Fails at the first character that is not a digit and leaves out holding a partial value.
    auto num = [&](int from, int len, int& out) {
        out = 0;
        for (int i = from; i < from + len; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            out = out * 10 + (c - u'0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    const qsizetype n = s.size();
    // The length is tested first, so the indexing that follows stays inside the string. Only 10,
    // 19 or 23 characters are accepted.
    if ((n != 10 && n != 19 && n != 23) || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') ||
        !num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d))
        return false;
    if (n >= 19 && !((s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T')) && num(11, 2, h) &&
                     s[13] == QLatin1Char(':') && num(14, 2, mi) && s[16] == QLatin1Char(':') && num(17, 2, se)))
        return false;
    if (n == 23 && !(s[19] == QLatin1Char('.') && num(20, 3, ms))) return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, se, ms);
    // QDate and QTime reject out-of-range parts, so "2000-02-30" passes the digit checks but
    // returns false here.
    return date.isValid() && time.isValid();
}

// The day and time of a date however an engine handed it over (its stored text, a date), to the
// second; false when the value is no date that can be stored.
bool dateOf(const QVariant& value, QDate& d, QTime& t) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return readStored(*static_cast<const QString*>(value.constData()), d, t);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        d = dt.date();
        t = dt.time();
        // Unlike the text path, milliseconds stay in t here and are dropped later by the writers.
        return writable(d, t);
    }
    case QMetaType::QDate:
        d = value.toDate();
        t = QTime(0, 0);
        return writable(d, t);
    default:
        return false;
    }
}

} // namespace

QString isoDateTime(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Out-of-range or invalid values fall back to Qt's own formatting instead of the hand-written
    // one.
    if (!writable(d, t)) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return storedForm(d, t);
}

bool isoDateTimeUtf8(const QDateTime& dt, char (&out)[19]) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (!writable(d, t)) return false;
    writeStored(d, t, out);
    return true;
}

QString storedDateText(const QVariant& value) {
    QDate d;
    QTime t;
    if (!dateOf(value, d, t)) return QString();
    // A stored text in full is its own form.
    if (value.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(value.constData());
        // Other accepted forms are rebuilt. "2000-01-31T08:05:00.250" comes back as "2000-01-31
        // 08:05:00", with its milliseconds dropped.
        if (s.size() == 19 && s[10] == QLatin1Char(' ')) return s;
    }
    return storedForm(d, t);
}

QStringList storedDateForms(const QVariant& value) {
    QDate d;
    QTime t;
    if (!dateOf(value, d, t)) return {};
    // The milliseconds are stripped here and added back below as a separate suffix.
    const QTime second(t.hour(), t.minute(), t.second());
    const QString full = storedForm(d, second);
    const QString ms = QLatin1Char('.') + QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
    QString withT = full;
    withT[10] = QLatin1Char('T');
    QStringList out;
    // At 08:05:00.250 only the two ".250" forms are returned. At exact midnight five are returned:
    // the day alone, both full forms, and both forms with ".000".
    if (t.msec() == 0) {
        if (second == QTime(0, 0)) out << full.left(10);
        out << full << withT;
    }
    out << full + ms << withT + ms;
    return out;
}

std::optional<qint64> storedDateSeconds(const QVariant& value) {
    QDate d;
    QTime t;
    if (!dateOf(value, d, t)) return std::nullopt;
    // Integer division drops milliseconds: 08:05:00.250 is 29100250 ms, which gives 29100 seconds
    // past the day's start.
    return d.toJulianDay() * 86400 + t.msecsSinceStartOfDay() / 1000;
}

} // namespace platform::db

namespace platform::db {

bool isDateType(int type) {
    using namespace platform::adtype;
    return type == Date || type == DBDate || type == DBTime || type == DBTimeStamp;
}

void refuseNoDate(const QVariant& value) {
    const platform::Error e = platform::sinFecha(value);
    // The error carries sinFecha's number and description, with 0 in the second field and the
    // default source.
    throw DbFailure{{ErrorItem{e.number(), 0, e.description(), QString(), platform::defaultErrorSource()}}};
}

QVariant shownWhole(int type, qint64 value) {
    using namespace platform::adtype;
    // Every whole number whose magnitude is at most 2^53 (9007199254740992) has an exact double.
    constexpr qint64 kExactInDouble = qint64(1) << 53;
    switch (type) {
    case Integer:
    case SmallInt:
    case TinyInt:
    case UnsignedTinyInt:
        // 3000000000 in an Integer field falls outside int, so it is returned as a qlonglong.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return QVariant(int(value));
        break;
    case Boolean:
        // Any other value, such as 2, stays a whole number and is not forced into a flag.
        if (value == 0 || value == 1) return QVariant(value == 1);
        break;
    case platform::adtype::Currency:
    case Double:
    case Single:
    case Numeric:
    case Decimal:
        if (value >= -kExactInDouble && value <= kExactInDouble) return QVariant(double(value));
        break;
    default:
        break;
    }
    return QVariant(qlonglong(value));
}

QVariant shownStored(int type, const QVariant& value) {
    // Only these integer kinds are reshaped. Doubles, texts, bytes and Null come back unchanged.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return shownWhole(type, value.toLongLong());
    default:
        return value;
    }
}

QVariant dateFromStored(const QVariant& value) {
    // Values that are not text, and texts that readStored rejects, are handed back untouched.
    if (value.typeId() != QMetaType::QString) return value;
    QDate date;
    QTime time;
    if (!readStored(*static_cast<const QString*>(value.constData()), date, time)) return value;
    // The day and time stored, in no zone: local time has no midnight on some days.
    return platform::fechaHora(date, time);
}

} // namespace platform::db
