#pragma once

#include "dberrors.h"
#include "objectname.h"
#include "resultset.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform::db {

// A stored-procedure parameter (the ADO numbers for direction and type).
struct Parameter {
    QString Name;
    int Type = 0;
    int Direction = 1; // 1 input, 2 output, 3 input and output, 4 return value
    int Size = 0;
    QVariant Value;
};
namespace direction {
constexpr int Input = 1, Output = 2, InputOutput = 3, ReturnValue = 4;
}

// Where a connection goes, read from its connection string.
struct ConnectionTarget {
    enum class Kind { SQLite, SqlServer, Oracle, Access, Unknown };
    Kind kind = Kind::SqlServer;
    QString server;   // SQL Server host text, or the SQLite folder
    QString database; // database name, or a file path for Access / SQLite files
    QString user;
    QString password;
    QString provider;
};

// The rows of a query handed over as they are read, so that a long list can show its first
// rows before the rest is read. Every failure throws DbFailure.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual const QList<FieldInfo>& fields() const = 0;
    // Appends up to `max` more rows to `out`; false once every row has been handed over.
    virtual bool fetch(int max, QList<QVariantList>& out) = 0;
};

// What the database says of a table or view named in a statement.
struct CatalogObject {
    enum class Kind { Missing, Table, View };
    Kind kind = Kind::Missing;
    QStringList columns; // in their order
    QStringList key;     // the primary key's columns, in order; none for a view or a table without one
    QString definition;  // a view's CREATE VIEW text, when the database gives it
};

// How generated write-back statements are written for the database behind an engine.
enum class WriteDialect {
    None,      // not known: nothing is written back
    SQLite,    // INSERT ... RETURNING, SAVEPOINT
    SqlServer, // SCOPE_IDENTITY(), OUTPUT INSERTED, SAVE TRANSACTION
};

// How generated INSERT and UPDATE statements begin on SQLite. OR ABORT overrides a table's own
// ON CONFLICT REPLACE or IGNORE: a write that meets a key held fails, as SQL Server's does, and
// never removes or skips a row.
inline QLatin1String sqliteInsertHead() {
    return QLatin1String("INSERT OR ABORT INTO ");
}
inline QLatin1String sqliteUpdateHead() {
    return QLatin1String("UPDATE OR ABORT ");
}
// The same statement as SQL Server would take it, for reading what its markers meet.
inline QString withoutConflictClause(const QString& sql) {
    if (sql.startsWith(sqliteInsertHead()))
        return QLatin1String("INSERT INTO ") + sql.mid(sqliteInsertHead().size());
    if (sql.startsWith(sqliteUpdateHead()))
        return QLatin1String("UPDATE ") + sql.mid(sqliteUpdateHead().size());
    return sql;
}

// One database engine behind a connection. Every failure throws DbFailure with the entries
// the connection's error list gets.
class Engine {
public:
    virtual ~Engine() = default;
    // Opens a query whose rows are read as they are fetched. This one reads the whole result at
    // once and hands it over in pieces; an engine that can read as it goes does better.
    virtual std::unique_ptr<RowSource> openRows(const QString& text);
    // Runs a statement or a batch: the first result with columns goes to `rows`.
    virtual void execute(const QString& text, std::optional<ResultSet>* rows, long* affected) = 0;
    // Runs generated SQL with "?" placeholders; the text needs no dialect work. With `rows`, the
    // first result with columns goes there.
    virtual long executeBound(const QString& sql, const QVariantList& values,
                              std::optional<ResultSet>* rows = nullptr) = 0;
    // Runs a text command whose "?" markers take the parameters' values, in order.
    virtual void executeCommand(const QString& text, QList<Parameter>& params, std::optional<ResultSet>* rows,
                                long* affected) = 0;
    virtual void callProcedure(const QString& name, QList<Parameter>& params, std::optional<ResultSet>* rows) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual QStringList tableNames(bool views) = 0;
    // Whether a table (or view) of that name is there, blanks around it and case ignored. This
    // one lists them all; an engine that can ask for the one name does better.
    virtual bool hasTable(const QString& name, bool views);
    virtual QList<FieldInfo> columns(const QString& table) = 0;
    virtual QStringList primaryKey(const QString& table) = 0;
    // The table or view a statement names so, as this engine reads that name.
    virtual CatalogObject describe(const ObjectName& name) = 0;
    // The same name as generated SQL writes it, reaching the object the statement reached.
    virtual QString objectSql(const ObjectName& name) const = 0;
    virtual WriteDialect writeDialect() const = 0;
    // Whether a date field arrives as the text the file stores (the embedded engine), so that a
    // write finds its row by that very text; otherwise as a date.
    virtual bool datesAsStored() const { return false; }
    virtual void setDefaultDatabase(const QString& database) = 0;
    virtual void setTimeout(int seconds) = 0;
    // A plain identifier quoted for generated SQL.
    virtual QString quoteIdentifier(const QString& name) const = 0;
    // Texts translated and prepared so far (an engine that keeps them counts only the first
    // time a text comes).
    virtual long compilations() const { return 0; }
};

std::unique_ptr<Engine> openSqlite(const ConnectionTarget& target);
// An ODBC diagnostic (SQL state, native error, text) as the provider's error entry.
ErrorItem odbcErrorItem(const QString& state, int native, const QString& message);
std::unique_ptr<Engine> openOdbc(const ConnectionTarget& target);

} // namespace platform::db
