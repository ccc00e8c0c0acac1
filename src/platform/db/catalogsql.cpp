#include "catalogsql.h"

#include <algorithm>

namespace platform::db {

namespace {

QString sqliteQuoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

CatalogObject describeSqlite(const CatalogQuery& query, const QString& schema, const QString& name) {
    CatalogObject out;
    const QStringList schemas = schema.isEmpty() ? QStringList{QStringLiteral("temp"), QStringLiteral("main")}
                                                 : QStringList{schema};
    for (const QString& s : schemas) {
        const ResultSet found =
            query(QStringLiteral("SELECT type, sql FROM ") + sqliteQuoted(s) +
                      QStringLiteral(".sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"),
                  {name});
        if (found.rows.isEmpty()) continue;
        const bool view = found.rows.first().value(0).toString() == QLatin1String("view");
        out.kind = view ? CatalogObject::Kind::View : CatalogObject::Kind::Table;
        if (view) out.definition = found.rows.first().value(1).toString();
        const ResultSet columns =
            query(QStringLiteral("SELECT name, pk FROM pragma_table_info(?, ?) ORDER BY cid"), {name, s});
        QList<std::pair<int, QString>> key;
        for (const QVariantList& row : columns.rows) {
            out.columns << row.value(0).toString();
            if (const int pk = row.value(1).toInt(); pk > 0) key.append({pk, row.value(0).toString()});
        }
        std::sort(key.begin(), key.end());
        for (const auto& k : key)
            out.key << k.second;
        return out;
    }
    return out;
}

CatalogObject describeSqlServer(const CatalogQuery& query, const ObjectName& name, const QString& nameSql) {
    // The catalogue of the database the name is in.
    const QString sys = name.database.isEmpty()
                            ? QStringLiteral("sys.")
                            : QLatin1Char('[') + QString(name.database).replace(QLatin1Char(']'), QStringLiteral("]]")) +
                                  QStringLiteral("].sys.");
    const ResultSet rows = query(
        QStringLiteral("SELECT 0 AS k, CAST(o.type AS nvarchar(4)) AS a, m.definition AS b, 0 AS n FROM ") + sys +
            QStringLiteral("objects o LEFT JOIN ") + sys +
            QStringLiteral("sql_modules m ON m.object_id = o.object_id WHERE o.object_id = OBJECT_ID(?) "
                           "UNION ALL SELECT 1, c.name, NULL, c.column_id FROM ") +
            sys + QStringLiteral("columns c WHERE c.object_id = OBJECT_ID(?) UNION ALL SELECT 2, c.name, NULL, "
                                 "ic.key_ordinal FROM ") +
            sys + QStringLiteral("indexes i JOIN ") + sys +
            QStringLiteral("index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id JOIN ") +
            sys +
            QStringLiteral("columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id WHERE "
                           "i.object_id = OBJECT_ID(?) AND i.is_primary_key = 1 ORDER BY k, n"),
        {nameSql, nameSql, nameSql});
    CatalogObject out;
    for (const QVariantList& row : rows.rows) {
        switch (row.value(0).toInt()) {
        case 0: {
            const QString type = row.value(1).toString().trimmed();
            if (type == QLatin1String("U")) out.kind = CatalogObject::Kind::Table;
            if (type == QLatin1String("V")) {
                out.kind = CatalogObject::Kind::View;
                out.definition = row.value(2).toString();
            }
            break;
        }
        case 1:
            out.columns << row.value(1).toString();
            break;
        default:
            out.key << row.value(1).toString();
        }
    }
    if (out.kind == CatalogObject::Kind::Missing) return CatalogObject{};
    return out;
}

QString joinedName(const ObjectName& name, const std::function<QString(const QString&)>& quote) {
    QString out;
    if (!name.database.isEmpty()) out = quote(name.database) + QLatin1Char('.');
    if (!name.schema.isEmpty())
        out += quote(name.schema) + QLatin1Char('.');
    else if (!name.database.isEmpty())
        out += QLatin1Char('.');
    return out + quote(name.name);
}

} // namespace platform::db
