#pragma once

// What the translator asks of the database: the columns of a table or view and the kind of value
// each holds, by its declared type. With it, a date text becomes a date only where it meets a date
// column, and "+" joins texts or adds numbers as the operands' types say.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

enum class ColumnKind : quint8 { Unknown, Text, Integer, Decimal, Date };

// CHAR/VARCHAR/TEXT... Text; INT/BIT... Integer; DECIMAL/MONEY/FLOAT... Decimal; DATETIME/DATE... Date.
ColumnKind kindOfDeclaredType(QStringView declared);

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Unknown;
    QString type = {}; // as declared: MONEY, DECIMAL(18,4), BIT...; empty when not known
};

class Schema {
public:
    virtual ~Schema() = default;
    // The columns of a table or view, in order; empty when there is no such object.
    virtual QList<Column> columns(const QString& table) const = 0;
    // A batch is about to be translated: what was learnt may be checked again.
    virtual void newBatch() const {}
};

// The schema of an SQLite handle (temporary tables first), kept until the database's schema
// changes. It must go before the handle closes.
class SqliteSchema final : public Schema {
public:
    explicit SqliteSchema(sqlite3* db) : db_(db) {}
    ~SqliteSchema() override;
    SqliteSchema(const SqliteSchema&) = delete;
    SqliteSchema& operator=(const SqliteSchema&) = delete;
    QList<Column> columns(const QString& table) const override;
    void newBatch() const override { changed(); }
    // Reads the schema's version (of the main and the temporary schema); true when it is not the
    // one read last time, and then what was learnt is forgotten.
    bool changed() const;

private:
    sqlite3* db_;
    mutable QHash<QString, QList<Column>> cache_;
    mutable qint64 version_ = -1;
    // The two version reads stay prepared: every batch asks.
    mutable sqlite3_stmt* versions_[2] = {nullptr, nullptr};
};

} // namespace platform::sqlite
