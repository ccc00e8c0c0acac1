#pragma once

// What the database says of a table or view, asked in SQL: on SQLite (the embedded engine and
// the SQLite ODBC driver alike) and on SQL Server.

#include "engine.h"

#include <functional>

namespace platform::db {

// Runs a catalogue query with "?" markers and hands back its rows; failures raise as DbFailure.
using CatalogQuery = std::function<ResultSet(const QString& sql, const QVariantList& values)>;

// `schema` is the database SQLite finds the name in ("" to look as SQLite looks: temp, then main).
CatalogObject describeSqlite(const CatalogQuery& query, const QString& schema, const QString& name);

// `nameSql`: the name as the statement's text would reach it ("[otra].[dbo].[T]").
CatalogObject describeSqlServer(const CatalogQuery& query, const ObjectName& name, const QString& nameSql);

// A name of one, two or three parts, each quoted by `quote`, the parts not written left out.
QString joinedName(const ObjectName& name, const std::function<QString(const QString&)>& quote);

} // namespace platform::db
