#include "sqlitebuild.h"

#include "platform/sqlite/sqlitefunctions.h"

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

QString addLengthChecks(sqlite3* db) {
    static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList tables =
        column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    for (const QString& table : tables) {
        QStringList checks;
        const QStringList cols = column(db, QStringLiteral("SELECT name, type FROM pragma_table_info('") +
                                                QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                                QStringLiteral("')"));
        for (const QString& c : cols) {
            const QString name = c.section(QLatin1Char('\t'), 0, 0);
            const auto m = sized.match(c.section(QLatin1Char('\t'), 1));
            if (!m.hasMatch()) continue;
            const QString q = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"');
            checks << QStringLiteral("length(NEW.") + q + QStringLiteral(") > ") + m.captured(2);
        }
        if (checks.isEmpty()) continue;
        const QString t = QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QString cond = checks.join(QStringLiteral(" OR "));
        for (const char* when : {"INSERT", "UPDATE"}) {
            const QString err = exec(db, QStringLiteral("CREATE TRIGGER \"trunc_") + t + QLatin1Char('_') +
                                             QLatin1String(when) + QStringLiteral("\" BEFORE ") + QLatin1String(when) +
                                             QStringLiteral(" ON \"") + t + QStringLiteral("\" WHEN ") + cond +
                                             QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'String or binary data would "
                                                            "be truncated.'); END"));
            if (!err.isEmpty()) return err;
        }
    }
    return {};
}

} // namespace

QString createSqliteDatabaseFromText(const QString& path, const QStringList& scripts) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const QString err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return err;
    }
    platform::sqlite::registerFunctions(db);
    // A new file that is removed when anything fails: no journal and no waiting for the disk.
    QString error = exec(db, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    for (const QString& script : scripts) {
        if (!error.isEmpty()) break;
        error = exec(db, script);
    }
    if (error.isEmpty()) error = addLengthChecks(db);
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
