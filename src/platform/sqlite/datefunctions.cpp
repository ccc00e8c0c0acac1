// Date functions: GETDATE, YEAR, MONTH, DAY, DATEPART, DATEADD and DATEDIFF.
#include "datevalues.h"
#include "functionfamilies.h"

#include "platform/clock.h"

#include <QDateTime>

namespace platform::sqlite::fn {

namespace {

// Reads the local clock, but storedText writes only whole seconds, so the milliseconds of the
// current time are dropped from the result.
void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = platform::clock::now();
    resultText(ctx, storedText(Moment{now.date(), now.time().msecsSinceStartOfDay()}));
}

void fnGetutcdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = platform::clock::nowUtc();
    resultText(ctx, storedText(Moment{now.date(), now.time().msecsSinceStartOfDay()}));
}

// Every DATEPART-style field goes through here. A NULL argument gives NULL and unreadable text
// gives the conversion error. The time fields come from the milliseconds since midnight: 45296789
// ms is 12:34:56.789, so secs is 45296, the hour is 12, the minute is 45296 / 60 % 60 = 754 % 60 =
// 34, the second is 56 and the millisecond is 789.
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
        // August gives (8 - 1) / 3 + 1 = 3.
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

// Any NULL argument gives NULL before the unit name is checked, so DATEPART(NULL, x) is NULL and
// not an error.
void fnDatepart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto unit = unitOf(argv[0]);
    if (!unit) return badUnit(ctx, argv[0], "datepart");
    dateField(ctx, argv[1], *unit);
}

// Units of a day or longer change the date with QDate arithmetic. Hours to milliseconds are added
// to the time of day and carried into days below. QDate::addMonths and addYears move a day that
// the target month lacks to that month's last day, so 31 January plus one month gives the end of
// February.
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
    // C++ division rounds toward zero, so a negative rest is moved into the previous day. For
    // 01:00 minus two hours, total is -3600000, which gives days 0 and rest -3600000. After the
    // correction rest is 82800000 (23:00) and days is -1.
    if (step != 0) {
        const qint64 total = m.msecs + n * step;
        qint64 days = total / 86400000, rest = total % 86400000;
        if (rest < 0) rest += 86400000, --days;
        m.date = m.date.addDays(days);
        m.msecs = rest;
    }
    // Both the calendar and the time units can carry the date outside years 1 to 9999. The result
    // is then an error instead of text.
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
    // Julian day numbers turn day counts across months and years into one subtraction, and the
    // finer units build on them.
    const qint64 ja = a.date.toJulianDay(), jb = b.date.toJulianDay();
    // Rounds toward negative infinity for negative x as well. Numeric arguments far before 1900
    // can give Julian days below zero, and truncation would then shift the week boundary.
    auto floorDiv = [](qint64 x, qint64 d) { return x >= 0 ? x / d : -((-x + d - 1) / d); };
    qint64 value = 0;
    switch (*unit) {
    case DateUnit::Year:
        // Only the year numbers count, so 2020-12-31 to 2021-01-01 is 1.
        value = b.date.year() - a.date.year();
        break;
    case DateUnit::Quarter:
        // Each date becomes a quarter index, year × 4 + quarter − 1. November 2020 is 8080 + 3 =
        // 8083 and February 2021 is 8084 + 0 = 8084, so the difference is 1.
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
        // Julian day 0 is a Monday, so jd + 1 is a multiple of 7 exactly on Sundays. A Saturday
        // followed by the next day gives 1.
        value = floorDiv(jb + 1, 7) - floorDiv(ja + 1, 7);
        break; // weeks start on Sunday
    case DateUnit::Hour:
        // Counts hour boundaries, not elapsed hours: 10:59 to 11:01 on one day gives 1, and the
        // minute and second cases work the same way.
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

} // namespace

// getdate and getutcdate pass deterministic false, so add() registers them without
// SQLITE_DETERMINISTIC and SQLite does not treat one call's result as a constant. With fixed
// argument counts, a call with the wrong number of arguments fails when the statement is prepared.
void registerDateFunctions(sqlite3* db) {
    add(db, {
                {"getdate", 0, fnGetdate, false},
                {"getutcdate", 0, fnGetutcdate, false},
                {"year", 1, fnYear},
                {"month", 1, fnMonth},
                {"day", 1, fnDay},
                {"datepart", 2, fnDatepart},
                {"dateadd", 3, fnDateadd},
                {"datediff", 3, fnDatediff},
            });
}

} // namespace platform::sqlite::fn
