// The embedded engine's catalogue: its tables and views, their columns and keys, read from
// SQLite's own tables.
#include "sqliteengine.h"

#include "catalogsql.h"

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

namespace {

// The translator reads "dbo.T", "db.dbo.T" and "db..T" as T; any other schema is a database
// attached under that name. The write-back reads them alike.
QString attachedSchema(const ObjectName& name) {
    if (!name.database.isEmpty() || name.schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
        return QString();
    return name.schema;
}

} // namespace

CatalogObject SqliteEngine::describe(const ObjectName& name) {
    return describeSqlite(
        [this](const QString& sql, const QVariantList& values) {
            std::optional<ResultSet> rows;
            runGenerated(sql, &rows, values);
            return rows ? std::move(*rows) : ResultSet();
        },
        attachedSchema(name), name.name);
}

QString SqliteEngine::objectSql(const ObjectName& name) const {
    const QString schema = attachedSchema(name);
    return schema.isEmpty() ? quoteIdentifier(name.name)
                            : quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(name.name);
}

} // namespace platform::db::embedded
