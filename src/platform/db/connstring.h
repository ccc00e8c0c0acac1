#pragma once

#include "engine.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {

// "key=value;" pairs of a connection string. Keys are trimmed ("Database =" is "Database");
// a value may be quoted with "..." or '...' when it holds ";".
QList<QPair<QString, QString>> parseConnectionString(const QString& text);
// The value of a key, without regard to case; the first of several wins.
QString connectionValue(const QList<QPair<QString, QString>>& pairs, std::initializer_list<const char*> keys);
// A value as it may stand in a connection string: quoted when it holds ";", "=", quotes or
// blanks at its ends, so that it can never add or change a key.
QString quoteConnectionValue(const QString& value);

// Where a connection string leads. User and password given to Open override the string's.
ConnectionTarget targetFor(const QString& connString, const QString& user, const QString& password);

// The ODBC string for a SQL Server target: FreeTDS unless COTIZACIONES_ODBC_DRIVER names another
// driver. "host,port" and "host\instance" server texts are understood. A value holding ";", "=",
// "{" or blanks at its ends goes between braces. A value with "}" (or a NUL) is refused with
// DbFailure: the driver manager ends a braced value at "}" unless it is doubled, and FreeTDS never
// undoes the doubling but ends the value at "};", so no spelling of "}" reaches the server as
// typed, and some would add or change a key.
QString odbcConnectionString(const ConnectionTarget& target);

} // namespace platform::db
