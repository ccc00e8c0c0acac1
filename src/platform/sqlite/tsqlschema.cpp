#include "tsqlschema.h"

#include <sqlite3.h>

namespace platform::sqlite {

ColumnKind kindOfDeclaredType(QStringView declared) {
    QStringView name = declared.trimmed();
    // The name ends at the first "(" or blank, so "DECIMAL(18,4)" gives "DECIMAL" and "DOUBLE
    // PRECISION" gives "DOUBLE".
    for (qsizetype k = 0; k < name.size(); ++k)
        if (name[k] == QLatin1Char('(') || name[k] == QLatin1Char(' ')) {
            name = name.left(k);
            break;
        }
    static const struct {
        const char* name;
        ColumnKind kind;
    } kTypes[] = {
        {"CHAR", ColumnKind::Text},          {"VARCHAR", ColumnKind::Text},
        {"NCHAR", ColumnKind::Text},         {"NVARCHAR", ColumnKind::Text},
        {"TEXT", ColumnKind::Text},          {"NTEXT", ColumnKind::Text},
        {"SYSNAME", ColumnKind::Text},       {"INT", ColumnKind::Integer},
        {"INTEGER", ColumnKind::Integer},    {"BIGINT", ColumnKind::Integer},
        {"SMALLINT", ColumnKind::Integer},   {"TINYINT", ColumnKind::Integer},
        {"BIT", ColumnKind::Integer},        {"DECIMAL", ColumnKind::Decimal},
        {"NUMERIC", ColumnKind::Decimal},    {"DEC", ColumnKind::Decimal},
        {"MONEY", ColumnKind::Decimal},      {"SMALLMONEY", ColumnKind::Decimal},
        {"FLOAT", ColumnKind::Decimal},      {"REAL", ColumnKind::Decimal},
        {"DOUBLE", ColumnKind::Decimal},     {"DATETIME", ColumnKind::Date},
        {"SMALLDATETIME", ColumnKind::Date}, {"DATETIME2", ColumnKind::Date},
        {"DATE", ColumnKind::Date},
    };
    for (const auto& t : kTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return t.kind;
    // Any name not in the table, including an empty declaration, gives Unknown.
    return ColumnKind::Unknown;
}

SqliteSchema::~SqliteSchema() {
    for (sqlite3_stmt* st : versions_)
        sqlite3_finalize(st);
}

// The versions of the main and the temporary schema together: either changes with any CREATE,
// ALTER or DROP.
bool SqliteSchema::changed() const {
    static const char* const kPragmas[] = {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
    qint64 version = 0;
    for (int k = 0; k < 2; ++k) {
        sqlite3_stmt*& st = versions_[k];
        if (!st) sqlite3_prepare_v3(db_, kPragmas[k], -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        qint64 v = -1;
        if (st && sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
        if (st) sqlite3_reset(st);
        // The two versions are packed into one number, main shifted left 32 bits and temp XORed
        // in; a read that fails counts as -1. For example, main 5 and temp 2 give (5 << 32) ^ 2.
        version = (version << 32) ^ v;
    }
    if (version == version_) return false;
    cache_.clear();
    version_ = version;
    return true;
}

QList<Column> SqliteSchema::columns(const QString& table) const {
    const QString key = table.toLower();
    // A hit is served without touching the database; since the key is lowercased, "Orders" and
    // "ORDERS" share an entry.
    if (const auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
    QList<Column> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) ==
        SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                         sqlite3_column_bytes(st, c));
            };
            out.append(Column{text(0), kindOfDeclaredType(text(1)), text(1)});
        }
    }
    sqlite3_finalize(st);
    // An empty list is cached too, so a missing table is not queried again until changed() clears
    // the cache.
    cache_.insert(key, out);
    return out;
}

} // namespace platform::sqlite
