#pragma once

#include "engine.h"

#include <QList>
#include <QString>

#include <vector>

namespace platform::db {

// Where an updatable recordset writes one of its fields.
struct FieldTarget {
    int table = -1;    // index into WriteTargets::tables; -1 when the field is never written
    QString column;    // the table's column, as the table names it
    QString quoted;    // the column as the engine's statements name it
    bool twin = false; // an earlier field writes the same column ("SELECT NOTA, *")
    bool key = false;  // the column is part of its table's primary key
    QString why;       // when never written: why, for the message that refuses it
};

// A table that fields are written to: its name as the statement wrote it, and its columns and key.
struct TargetTable {
    ObjectName name;
    CatalogObject catalog;
    bool outer = false; // read on the outer side of an outer join: a row may hold none of it
};

struct WriteTargets {
    std::vector<FieldTarget> fields;
    std::vector<TargetTable> tables;
    bool twins = false; // some column is read by two fields
};

// Where each of `fields` (the columns of the result of `sql`, in order) is written back. A field
// is written only to the one base column of the one base table it reads, as the statement says
// (through views, by their definitions): never a field of an expression, a subquery, a union, a
// grouping, a derived table, or of a table the statement reads more than once. The catalogue is
// read through `engine`; its failures raise as DbFailure.
WriteTargets resolveWriteTargets(Engine& engine, const QString& sql, const QList<FieldInfo>& fields);

} // namespace platform::db
