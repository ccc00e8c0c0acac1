#pragma once

// Quoted texts and numbers of a SQL Server text, as the translator reads them.

#include <QString>
#include <QStringView>

namespace platform::sqlite::tsql {

// A day/month/year text ('14/12/26', '14/12/2026 10:30[:15]') or one with the year first
// ('2026-12-14[T10:30:15]'), as a day-month-year session of SQL Server reads it into a DATETIME
// ('2026-01-02 10:30' is 1 February), or with `yearMonthDay` into a DATE or DATETIME2, where a
// year first is followed by month and day; quoted in the stored form 'YYYY-MM-DD HH:MM:SS'; empty
// when it is no such text or no date that exists.
QString dateLiteral(QStringView s, bool yearMonthDay = false);

// Whether a text begins (after blanks) with four digits and something after them: a year first,
// the one form whose reading depends on the date type it meets.
bool beginsWithYear(QStringView s);

// Whether a column of the declared type reads a year-first text as year-month-day under any date
// order: DATE and DATETIME2 do; DATETIME and SMALLDATETIME read it by the session's order.
bool readsYearMonthDay(QStringView type);

// Digits with an optional sign and decimal point: such a text compares the same under any collation.
bool numericText(QStringView s);

// Whether a data type (VARCHAR(10), NCHAR, TEXT...) holds characters.
bool isCharType(QStringView type);

// Whether a data type (VARBINARY(20), BINARY, IMAGE) holds bytes.
bool isBinaryType(QStringView type);

} // namespace platform::sqlite::tsql
