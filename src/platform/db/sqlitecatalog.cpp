// The embedded engine's catalogue: its tables and views, their columns and keys, read from
// SQLite's own tables.
#include "sqliteengine.h"

#include "platform/fieldtypes.h"

namespace platform::db::embedded {

QStringList SqliteEngine::tableNames(bool views) {
    std::optional<ResultSet> rs;
    runGenerated(
        views ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name "
                               "NOT LIKE 'sqlite_%' ORDER BY name")
              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite_%' ORDER BY name"),
        &rs);
    QStringList out;
    for (const auto& row : rs->rows)
        out << row.value(0).toString();
    return out;
}

// One name asked for, matched as SQLite matches a name in a statement (ASCII case ignored).
bool SqliteEngine::hasTable(const QString& name, bool views) {
    std::optional<ResultSet> rs;
    runGenerated(views ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name "
                                        "NOT LIKE 'sqlite_%' AND name = ? COLLATE NOCASE LIMIT 1")
                       : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite_%' AND name = ? COLLATE NOCASE LIMIT 1"),
                 &rs, {name.trimmed()});
    return !rs->rows.isEmpty();
}

QList<FieldInfo> SqliteEngine::columns(const QString& table) {
    std::optional<ResultSet> rs;
    runGenerated(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), &rs, {table});
    QList<FieldInfo> out;
    for (const auto& row : rs->rows) {
        FieldInfo f = fieldFromDeclaredType(row.value(0).toString(), row.value(1).toString());
        f.baseTable = table;
        f.baseColumn = f.name;
        out << f;
    }
    return out;
}

QStringList SqliteEngine::primaryKey(const QString& table) {
    std::optional<ResultSet> rs;
    runGenerated(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), &rs,
                 {table});
    QStringList out;
    for (const auto& row : rs->rows)
        out << row.value(0).toString();
    return out;
}

QString SqliteEngine::quoteIdentifier(const QString& name) const {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace platform::db::embedded
