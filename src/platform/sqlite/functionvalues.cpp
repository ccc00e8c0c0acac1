// What every function family shares: reading arguments, giving results, registering.
#include "functionfamilies.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace platform::sqlite::fn {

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

// A whole number argument (lengths, counts, positions): reals are cut toward zero, and held at the
// ends of the range beyond them (a double out of range has no whole number to become).
qint64 integerOf(sqlite3_value* v) {
    if (sqlite3_value_numeric_type(v) != SQLITE_FLOAT) return sqlite3_value_int64(v);
    const double d = std::trunc(sqlite3_value_double(v));
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

void add(sqlite3* db, std::initializer_list<Entry> entries) {
    for (const Entry& f : entries)
        sqlite3_create_function(db, f.name, f.args,
                                SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0),
                                nullptr, f.fn, nullptr, nullptr);
}

} // namespace platform::sqlite::fn
