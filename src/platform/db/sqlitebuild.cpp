#include "sqlitebuild.h"

#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqlschema.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

namespace platform::db {

namespace {

QString exec(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    const QString text = QString::fromUtf8(message ? message : "error");
    sqlite3_free(message);
    return text;
}

QStringList column(sqlite3* db, const QString& sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out << row.join(QLatin1Char('\t'));
    }
    sqlite3_finalize(st);
    return out;
}

QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A trigger before INSERT and UPDATE of `columns` that stops the write with `message` when
// `condition` (on NEW) holds.
QString addCheck(sqlite3* db, const QString& prefix, const QString& table, const QStringList& columns,
                 const QString& condition, const char* message) {
    for (const char* when : {"INSERT", "UPDATE"}) {
        QString event = QLatin1String(when);
        if (event == QLatin1String("UPDATE"))
            event += QStringLiteral(" OF ") + columns.join(QLatin1Char(','));
        const QString err = exec(db, QStringLiteral("CREATE TRIGGER ") +
                                         quotedName(prefix + table + QLatin1Char('_') + QLatin1String(when)) +
                                         QStringLiteral(" BEFORE ") + event + QStringLiteral(" ON ") +
                                         quotedName(table) + QStringLiteral(" WHEN ") + condition +
                                         QStringLiteral(" BEGIN SELECT RAISE(ABORT, '") +
                                         QLatin1String(message) + QStringLiteral("'); END"));
        if (!err.isEmpty()) return err;
    }
    return {};
}

// What SQL Server checks of every value and SQLite does not: texts longer than their column's
// declared size (8152), and values of a date column that are not a date in the stored form (241),
// however they arrive (a bound value, INSERT ... SELECT, an expression).
QString addChecks(sqlite3* db) {
    static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList tables = column(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    for (const QString& table : tables) {
        QStringList lengths, sizedColumns, dates, dateColumns;
        const QStringList cols = column(
            db, QStringLiteral("SELECT name, type FROM pragma_table_info('") +
                    QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("')"));
        for (const QString& c : cols) {
            const QString name = c.section(QLatin1Char('\t'), 0, 0);
            const QString type = c.section(QLatin1Char('\t'), 1);
            const QString q = quotedName(name);
            if (const auto m = sized.match(type); m.hasMatch()) {
                lengths << QStringLiteral("length(NEW.") + q + QStringLiteral(") > ") + m.captured(2);
                sizedColumns << q;
            }
            if (platform::sqlite::kindOfDeclaredType(type) == platform::sqlite::ColumnKind::Date) {
                const QString v = QStringLiteral("NEW.") + q;
                dates << QStringLiteral("(") + v + QStringLiteral(" IS NOT NULL AND (typeof(") + v +
                             QStringLiteral(") <> 'text' OR ") + v +
                             QStringLiteral(" NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                                            "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' OR datetime(") +
                             v + QStringLiteral(") IS NOT ") + v + QStringLiteral("))");
                dateColumns << q;
            }
        }
        QString err;
        if (!lengths.isEmpty())
            err = addCheck(db, QStringLiteral("trunc_"), table, sizedColumns,
                           lengths.join(QStringLiteral(" OR ")), "String or binary data would be truncated.");
        if (err.isEmpty() && !dates.isEmpty())
            err =
                addCheck(db, QStringLiteral("date_"), table, dateColumns, dates.join(QStringLiteral(" OR ")),
                         "Conversion failed when converting date and/or time from character string.");
        if (!err.isEmpty()) return err;
    }
    return {};
}

} // namespace

QString createSqliteDatabaseFromText(const QString& path, const QStringList& scripts) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return err;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    platform::sqlite::registerFunctions(db);
    // A new file that is removed when anything fails: no journal and no waiting for the disk.
    QString error = exec(db, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    for (const QString& script : scripts) {
        if (!error.isEmpty()) break;
        error = exec(db, script);
    }
    if (error.isEmpty()) error = addChecks(db);
    sqlite3_close(db);
    if (!error.isEmpty()) QFile::remove(path);
    return error;
}

QString createSqliteDatabase(const QString& path, const QStringList& scriptFiles) {
    QStringList scripts;
    for (const QString& file : scriptFiles) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("No se puede leer ") + file;
        scripts << QString::fromUtf8(f.readAll());
    }
    return createSqliteDatabaseFromText(path, scripts);
}

} // namespace platform::db
