#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// Builds an embedded database file from SQL script files (plain SQLite statements, text
// columns declared COLLATE MSSQL). Afterwards every table gets triggers that refuse a text
// longer than its declared size, as SQL Server refuses it (error 8152), since SQLite keeps
// any length. An existing file is replaced. Returns an empty text, or what went wrong.
QString createSqliteDatabase(const QString& path, const QStringList& scriptFiles);
// The same from script texts.
QString createSqliteDatabaseFromText(const QString& path, const QStringList& scripts);

} // namespace platform::db
