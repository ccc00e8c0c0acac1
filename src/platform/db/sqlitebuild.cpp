#include "sqlitebuild.h"

#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqlschema.h"

#include <QFile>
#include <QMap>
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

// A number column by the way SQL Server converts a text into it.
enum class Numbers { None, Whole, Bit, Decimal, Money, Float };
struct NumberColumn {
    Numbers kind = Numbers::None;
    QString name; // the type as SQL Server names it in its messages
};
NumberColumn numberColumn(const QString& declared) {
    const QString type = declared.section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    for (const char* whole : {"INT", "INTEGER", "SMALLINT", "TINYINT", "BIGINT"})
        if (type == QLatin1String(whole))
            return {Numbers::Whole,
                    type == QLatin1String("INTEGER") ? QStringLiteral("int") : type.toLower()};
    if (type == QLatin1String("BIT")) return {Numbers::Bit, QStringLiteral("bit")};
    if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC") || type == QLatin1String("DEC"))
        return {Numbers::Decimal, QStringLiteral("numeric")};
    if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
        return {Numbers::Money, QStringLiteral("money")};
    if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL"))
        return {Numbers::Float, type.toLower()};
    return {};
}

// One table's checks, gathered column by column.
struct Checks {
    QStringList columns;   // an UPDATE that sets one of them runs the checks
    QStringList problems;  // any of these on NEW: the checks look closer
    QStringList body;      // statements that stop the write
    QStringList settled;   // "col = CASE ... END": texts SQL Server takes as numbers, made numbers
    QStringList unsettled; // and when any is there

    void refuse(const QStringList& conditions, const QString& message) {
        if (!conditions.isEmpty())
            body << QStringLiteral("SELECT RAISE(ABORT, '") + message + QStringLiteral("') WHERE ") +
                        conditions.join(QStringLiteral(" OR "));
    }
    // A number column; `takes`: some texts are numbers to SQL Server (blank ones 0, or as
    // `whenOne` tells 1).
    void number(const QString& q, bool takes, const QString& whenOne = QString()) {
        columns << q;
        problems << QStringLiteral("typeof(NEW.") + q + QStringLiteral(") = 'text'");
        if (!takes) return;
        settled << q + QStringLiteral(" = CASE WHEN typeof(") + q + QStringLiteral(") <> 'text' THEN ") + q +
                       (whenOne.isEmpty() ? QString()
                                          : QStringLiteral(" WHEN ") + whenOne + QStringLiteral(" THEN 1")) +
                       QStringLiteral(" ELSE 0 END");
        unsettled << problems.last();
    }
};

// What SQL Server checks of every value and SQLite does not, however the value arrives (a bound
// value, INSERT ... SELECT, an expression): a text longer than its column's declared size (8152);
// a value of a date column that is no date in the stored form (241); a text in a number column
// that is no number (245 naming the value, 8114, 235). A blank text there ('true' and 'false' in a
// bit column) is stored as the number SQL Server makes of it. One trigger after each INSERT and
// UPDATE does it all: SQLite runs each trigger as a program of its own for every row, and RAISE
// undoes the statement's rows. Only SQLite's own functions, so that any tool can write.
QString addChecks(sqlite3* db) {
    static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString money =
        QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax.");
    const QStringList tables = column(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    for (const QString& table : tables) {
        Checks c;
        QStringList lengths, dates;
        QMap<QString, QStringList> refusals; // message -> conditions on NEW
        const QStringList cols = column(
            db, QStringLiteral("SELECT name, type FROM pragma_table_info('") +
                    QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("')"));
        for (const QString& col : cols) {
            const QString name = col.section(QLatin1Char('\t'), 0, 0);
            const QString type = col.section(QLatin1Char('\t'), 1);
            const QString q = quotedName(name);
            const QString v = QStringLiteral("NEW.") + q;
            if (const auto m = sized.match(type); m.hasMatch()) {
                lengths << QStringLiteral("length(") + v + QStringLiteral(") > ") + m.captured(2);
                c.columns << q;
            }
            if (platform::sqlite::kindOfDeclaredType(type) == platform::sqlite::ColumnKind::Date) {
                dates << QStringLiteral("(") + v + QStringLiteral(" IS NOT NULL AND (typeof(") + v +
                             QStringLiteral(") <> 'text' OR ") + v +
                             QStringLiteral(" NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                                            "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' OR datetime(") +
                             v + QStringLiteral(") IS NOT ") + v + QStringLiteral("))");
                c.columns << q;
            }
            // SQLite has made a number of every text that reads as one: a text left is none, but
            // for a blank one (and a bit's 'true' and 'false').
            const QString text = QStringLiteral("typeof(") + v + QStringLiteral(") = 'text'");
            const QString notBlank = QStringLiteral(" AND trim(") + v + QStringLiteral(") <> ''");
            const NumberColumn number = numberColumn(type);
            switch (number.kind) {
            case Numbers::Whole:
            case Numbers::Bit: {
                const bool bit = number.kind == Numbers::Bit;
                // SQL Server names the value, which RAISE cannot: the message goes as a path that
                // the JSON look-up refuses, and the engine reads it back out of the error.
                c.body << QStringLiteral(
                              "SELECT json_extract('{}', 'Conversion failed when converting the varchar "
                              "value ''' || ") +
                              v + QStringLiteral(" || ''' to data type ") + number.name +
                              QStringLiteral(".') WHERE ") + text +
                              (bit ? QStringLiteral(" AND upper(trim(") + v +
                                         QStringLiteral(")) NOT IN ('TRUE', 'FALSE')")
                                   : notBlank);
                c.number(q, true,
                         bit ? QStringLiteral("upper(trim(") + q + QStringLiteral(")) = 'TRUE'") : QString());
                break;
            }
            case Numbers::Decimal:
                refusals[QStringLiteral("Error converting data type varchar to numeric.")] << text;
                c.number(q, false);
                break;
            case Numbers::Money:
            case Numbers::Float:
                refusals[number.kind == Numbers::Money
                             ? money
                             : QStringLiteral("Error converting data type varchar to %1.").arg(number.name)]
                    << QLatin1Char('(') + text + notBlank + QLatin1Char(')');
                c.number(q, true);
                break;
            case Numbers::None:
                break;
            }
        }
        c.problems = lengths + dates + c.problems;
        if (c.problems.isEmpty()) continue;
        QStringList numbers = c.body;
        c.body.clear();
        c.refuse(lengths, QStringLiteral("String or binary data would be truncated."));
        c.refuse(dates,
                 QStringLiteral("Conversion failed when converting date and/or time from character string."));
        c.body += numbers;
        for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
            c.refuse(it.value(), it.key());
        if (!c.settled.isEmpty())
            c.body << QStringLiteral("UPDATE ") + quotedName(table) + QStringLiteral(" SET ") +
                          c.settled.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE rowid = NEW.rowid AND (") +
                          c.unsettled.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        for (const char* when : {"INSERT", "UPDATE"}) {
            QString event = QLatin1String(when);
            if (event == QLatin1String("UPDATE"))
                event += QStringLiteral(" OF ") + c.columns.join(QLatin1Char(','));
            const QString err = exec(
                db,
                QStringLiteral("CREATE TRIGGER ") +
                    quotedName(QStringLiteral("check_") + table + QLatin1Char('_') + QLatin1String(when)) +
                    QStringLiteral(" AFTER ") + event + QStringLiteral(" ON ") + quotedName(table) +
                    QStringLiteral(" WHEN ") + c.problems.join(QStringLiteral(" OR ")) +
                    QStringLiteral(" BEGIN ") + c.body.join(QStringLiteral("; ")) + QStringLiteral("; END"));
            if (!err.isEmpty()) return err;
        }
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
