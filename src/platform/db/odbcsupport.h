#pragma once

// Pieces of the ODBC engine that tests reach without a server.

#include "dberrors.h"

#include <QList>

#include <sql.h>

namespace platform::db::odbc {

// Every diagnostic record of an ODBC handle, in order: the first is the one that counts, as in
// the provider's error collection ("The statement has been terminated." comes after 2627).
QList<ErrorItem> diagnostics(SQLSMALLINT type, SQLHANDLE handle);

// The failure of a statement: its own diagnostics, else the connection's (a statement that could
// not even be allocated has none), else a lost connection, never an empty list.
QList<ErrorItem> failure(SQLHSTMT statement, SQLHDBC connection);

// A statement handle on `connection`, or the failure that prevented it.
SQLHSTMT allocateStatement(SQLHDBC connection, QList<ErrorItem>& failure);

} // namespace platform::db::odbc
