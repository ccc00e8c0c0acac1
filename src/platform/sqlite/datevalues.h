#pragma once

// Dates as the functions take and give them: a day and the milliseconds into it, with no time
// zone; stored as the text 'YYYY-MM-DD HH:MM:SS'.

#include "sqliteapi.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform::sqlite::fn {

struct Moment {
    QDate date;
    qint64 msecs = 0;
};

// The order of day, month and year in a text such as '01/02/2020'. With DayMonthYear a four-digit
// year first is followed by month and day, as the stored form is. Written is a text written in a
// statement, read as a day-month-year session of SQL Server reads it into a DATETIME: day first,
// and after a four-digit year the day too ('2026-01-02' is 1 February), except in ISO 8601 with
// its "T" ('2026-01-02T00:00:00').
enum class Order { DayMonthYear, MonthDayYear, YearMonthDay, Written };

// Why a text is no date, by SQL Server's numbers: 241 it is none at all, 242 a date whose day,
// month, year (before 1753) or time does not exist.
enum class DateError { NoDate = 241, OutOfRange = 242 };

std::optional<Moment> parseMoment(QStringView s, Order order, DateError* error = nullptr);

enum class Read { Null, Ok, Bad };

// A date argument: the stored text, a day/month/year text, or a number of days since 1900-01-01.
Read readMoment(sqlite3_value* v, Moment& m, Order order = Order::DayMonthYear, DateError* error = nullptr);

extern const QString kBadDate;
extern const QString kDateOutOfRange;

void appendNumber(QString& out, qint64 value, int width, char fill = '0');
QString storedText(const Moment& m);
// The stored form of a date, exactly: 'YYYY-MM-DD HH:MM:SS' with optional milliseconds.
bool isStoredDate(const QString& s);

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

std::optional<DateUnit> unitOf(sqlite3_value* v);
void badUnit(sqlite3_context* ctx, sqlite3_value* v, const char* function);

} // namespace platform::sqlite::fn
