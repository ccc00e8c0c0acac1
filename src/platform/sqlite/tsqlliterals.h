#pragma once

// Quoted texts and numbers of a SQL Server text, as the translator reads them.

#include <QString>
#include <QStringView>

namespace platform::sqlite::tsql {

// Writes `value` with at least `width` digits, zeros in front.
void appendNumber(QString& out, int value, int width);

// A quoted date in day/month/year form ('14/12/26', '14/12/2026 10:30[:15]') or ISO form
// ('2026-12-14[ 10:30:15]') as the stored text 'YYYY-MM-DD HH:MM:SS'; empty when it is no date.
QString dateLiteral(QStringView s);

// Digits with an optional sign and decimal point: such a text compares the same under any collation.
bool numericText(QStringView s);

// Whether a data type (VARCHAR(10), NCHAR, TEXT...) holds characters.
bool isCharType(QStringView type);

} // namespace platform::sqlite::tsql
