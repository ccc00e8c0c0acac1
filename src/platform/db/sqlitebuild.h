#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// Builds an embedded database file from SQL script files (plain SQLite statements, text
// columns declared COLLATE MSSQL, "..." only for names). Afterwards every table gets triggers
// that refuse what SQL Server refuses and SQLite would keep: a text longer than its declared size
// (error 8152), and a value of a date column that is not a date in the stored form (241). They
// use SQLite's own functions only, so the checks hold in any tool that opens the file. An existing
// file is replaced. Returns an empty text, or what went wrong.
QString createSqliteDatabase(const QString& path, const QStringList& scriptFiles);
// The same from script texts.
QString createSqliteDatabaseFromText(const QString& path, const QStringList& scripts);

} // namespace platform::db
