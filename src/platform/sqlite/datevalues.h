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

// The order of day, month and year in a text such as '01/02/2020'.
enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

std::optional<Moment> parseMoment(QStringView s, Order order);

enum class Read { Null, Ok, Bad };

// A date argument: the stored text, a day/month/year text, or a number of days since 1900-01-01.
Read readMoment(sqlite3_value* v, Moment& m, Order order = Order::DayMonthYear);

extern const QString kBadDate;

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
