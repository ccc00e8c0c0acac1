#pragma once

#include "error.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// The workstation's regional settings. Everything that turns numbers or dates into text, or
// back, reads them from here, so tests can fix them.
struct RegionalSettings {
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    QChar decimalSymbol = QLatin1Char(',');
    QChar thousandsSeparator = QLatin1Char('.');
    DateOrder dateOrder = DateOrder::DayMonthYear;
    QChar dateSeparator = QLatin1Char('/');
    int currencyDigits = 2; // decimals of the local currency format

    static RegionalSettings argentina(); // decimal comma, day/month/year
    static RegionalSettings c();         // decimal point, month/day/year
    static RegionalSettings fromSystem();

    // The short date pattern in QDate's notation ("dd/MM/yyyy").
    QString shortDatePattern() const;
};

const RegionalSettings& regional();
void setRegional(const RegionalSettings& settings);

// Text forms the platform gives values, as the original's standard conversion does.
QString formatNumber(double value);          // regional decimal symbol, no thousands, up to 15 digits
QString formatDate(const QDate& date);       // regional short date
QString formatDateTime(const QDateTime& dt); // short date, then the time when it is not midnight
// Any value's standard text, as the workstation shows it: regional numbers and dates, amounts
// without thousands, "Verdadero"/"Falso", Null as the empty text.
QString standardText(const QVariant& value);
// Whether two values have the same standard text, told from the values themselves when their
// types allow (equal numbers, texts, dates) and from their texts only when they do not.
bool sameStandardText(const QVariant& a, const QVariant& b);
// The same for two numbers read as doubles; nothing when only their texts can tell.
std::optional<bool> sameStandardNumber(double x, double y);

// Regional number text: optional sign, digits with thousands separators, decimal symbol.
// Surrounding blanks are allowed. Anything else gives nothing.
std::optional<double> parseNumber(const QString& text);
// The same read as an exact decimal: the digits as written, and the number of decimals.
struct DecimalText {
    bool negative = false;
    QString digits;  // integer and fraction digits, no separators
    int decimals = 0; // how many of the digits are after the decimal symbol
};
std::optional<DecimalText> parseDecimal(const QString& text);

// How the workstation writes a day, for the operator: "dd/mm/aaaa", "mm/dd/aaaa", "aaaa-mm-dd".
QString shortDateForm();
// Error 13 for a date text the workstation cannot read, naming the form it expects.
Error notADate(const QString& text);

// Regional short date (and optional time), a day and a time in no zone (fechaHora): a day that
// does not exist gives nothing.
// Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999, as the workstation reads them.
std::optional<QDateTime> parseDateTime(const QString& text);
// The same in a fixed order, for a date text stored so (the suite's settings keep dates day
// first, as the server reads them), whatever order the workstation writes dates in.
std::optional<QDateTime> parseDateTime(const QString& text, RegionalSettings::DateOrder order);

} // namespace platform
