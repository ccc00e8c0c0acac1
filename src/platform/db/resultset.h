#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {

// What a field is: name, type code (the ADO numbers) and defined size.
struct FieldInfo {
    QString name;
    int type = 0;
    int definedSize = 0;
};

// The rows of a query, held in memory.
struct ResultSet {
    QList<FieldInfo> fields;
    QList<QVariantList> rows;
};

// Type code and size from a declared column type ("VARCHAR(25)", "MONEY", "DATETIME").
FieldInfo fieldFromDeclaredType(const QString& name, const QString& declared);

// Text forms stored by the embedded engine: dates as "YYYY-MM-DD HH:MM:SS".
QString isoDateTime(const QDateTime& dt);
// The same text in UTF-8 without a QString, for binding; false (nothing written) for a date
// that has no stored form, which isoDateTime writes otherwise.
bool isoDateTimeUtf8(const QDateTime& dt, char (&out)[19]);
// A date's value, however an engine handed it over (its stored text, a date), in that stored
// form: equal texts are equal dates to the second. Empty when the value is no date.
QString storedDateText(const QVariant& value);
// Every text that the stored forms read as this date to the millisecond: the day alone (at
// midnight), the day and time with " " or "T", and either with milliseconds.
QStringList storedDateForms(const QVariant& value);
// The same date as a number of seconds: two values give the same number exactly when they give
// the same stored text. Nothing when the value is no date.
std::optional<qint64> storedDateSeconds(const QVariant& value);
// A date field's value as engines may hand it: the stored text becomes its day and time in no
// zone (platform::fechaHora); anything else (a date already, Null, a text that is no stored
// date) comes back as it is.
QVariant dateFromStored(const QVariant& value);
bool isDateType(int type);
// A value bound where a date is due that holds no day and time: refused before the statement
// runs (a DbFailure with platform::sinFecha), never bound as an empty text.
[[noreturn]] void refuseNoDate(const QVariant& value);

// What a field of `type` shows for a whole number the file stores: the kind the type is read as
// (an int, a flag, a double) when that kind holds the number exactly, else the whole number
// itself, so that what is shown, compared and written back is what is stored.
QVariant shownWhole(int type, qint64 value);
// A value as an engine hands it over in its own kind (a whole number, a double, a text, bytes),
// as a field of `type` shows it; see shownWhole.
QVariant shownStored(int type, const QVariant& value);

} // namespace platform::db
