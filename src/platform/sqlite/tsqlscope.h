#pragma once

// What the translator knows of a statement's names: the tables it reads or writes (with their
// aliases), the kind of each column it names, of each operand around a comparison, and of each
// value it writes straight into a column.

#include "tsqlschema.h"
#include "tsqltokens.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <unordered_map>

namespace platform::sqlite::tsql {

using Kind = ColumnKind;

// The column a value is written straight into: its kind and declared type (empty when unknown).
// `end`: where the value ends when it is an expression (npos for a literal or a "?" marker).
struct Target {
    Kind kind = Kind::Unknown;
    QString type;
    size_t end = npos;
};

class Scope {
public:
    Scope(const TokenList& tokens, const Schema* schema) : t_(tokens), schema_(schema) {}

    // Columns of a table that CREATE TABLE declares earlier in the same batch.
    void declare(const QString& table, const QList<Column>& columns) {
        declared_.insert(key(table), columns);
    }
    // Reads the tables that the statement b..e names: after FROM, JOIN, UPDATE, INTO and DELETE.
    void enter(size_t b, size_t e);

    // The kind of the column whose name is at i ("alias." or "table." before it chooses the table).
    Kind column(size_t i) const;
    // The declared type of the plain column (maybe qualified) that ends at j or begins at j;
    // empty for anything else or when the tables do not say.
    QString typeEndingAt(size_t j, size_t b) const;
    QString typeStartingAt(size_t j, size_t e) const;
    // The kind of the operand that ends at j (b: where the statement begins), or begins at j.
    Kind endingAt(size_t j, size_t b) const;
    Kind startingAt(size_t j, size_t e) const;
    // What the function called at i (its name, "(" at i + 1) returns.
    Kind call(size_t i) const;
    // Each value that INSERT or UPDATE (the keyword at `head`) writes into a column: the value's
    // first token and the column. A literal or a "?" marker always; an expression (maybe followed
    // by its alias) when the column holds numbers.
    std::unordered_map<size_t, Target> writeTargets(size_t head, size_t e) const;

    // A table's name as it is looked up: the last part of a dotted name, without "@Admin_".
    static QString tableName(QStringView name);
    // Whole numbers are Integer, others (12.5, 1e3) Decimal.
    static Kind numberKind(QStringView number);

private:
    struct TableRef {
        QString name; // empty for a derived table
        QString alias;
    };
    static QString key(QStringView name) { return name.toString().toLower(); }
    const QList<Column>& columnsOf(const QString& table) const;
    std::optional<Kind> valueKind(size_t j) const;
    std::optional<Column> find(const QString& table, QStringView column) const;
    // The column whose name is at i, when the statement's tables tell it.
    std::optional<Column> columnAt(size_t i) const;
    // The table ref at i (a name or a derived table), with its alias; returns the index after it.
    size_t readRef(size_t i, size_t e);
    // The dotted name at i as a table name; `next` gets the index after it.
    QString readName(size_t i, size_t e, size_t& next) const;
    // The table that a qualifier (alias or name) means in this statement.
    QString tableOf(QStringView qualifier) const;

    const TokenList& t_;
    const Schema* schema_;
    QHash<QString, QList<Column>> declared_;
    mutable QHash<QString, QList<Column>> read_;
    QList<TableRef> refs_;
};

} // namespace platform::sqlite::tsql
