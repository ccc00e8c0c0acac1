// The write-back of an updatable recordset: each field to the column it reads, the row found by
// its table's key (or, without one, by every value read), one row or none.
#include "connection.h"
#include "engine.h"
#include "recordset.h"
#include "writeback.h"

#include "platform/currency.h"
#include "platform/fieldtypes.h"
#include "platform/regional.h"

#include <algorithm>

namespace platform::db {

namespace {

[[noreturn]] void refuse(const QString& text) {
    throw platform::Error(3251, text, QStringLiteral("ADODB.Recordset"));
}

// A text put into a date field is read as the workstation reads dates, as the provider does.
QVariant storedForm(int type, const QVariant& value) {
    if (!isDateType(type) || value.typeId() != QMetaType::QString) return value;
    if (value.toString().trimmed().isEmpty()) return QVariant();
    if (const auto dt = platform::parseDateTime(value.toString())) return *dt;
    throw platform::Error(platform::err::TypeMismatch,
                          QStringLiteral("No coinciden los tipos: \"") + value.toString() +
                              QStringLiteral("\" no es una fecha"),
                          QStringLiteral("ADODB.Field"));
}

// Whether the table may keep another value than `v` in a field of this type: the embedded engine
// stores a number as its column's type does (2.5 in an integer is 2, a decimal is rounded to its
// scale, 5 in a bit is 1, a text is converted). A whole number, or an amount into money, is kept
// as it is sent.
bool keptOtherwise(int type, const QVariant& v) {
    using namespace platform::adtype;
    if (v.isNull()) return false;
    const int id = v.typeId();
    const bool whole = id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
                       id == QMetaType::ULongLong || id == QMetaType::Short || id == QMetaType::UShort;
    switch (type) {
    case Boolean:
        return id != QMetaType::Bool;
    case Integer:
    case SmallInt:
    case TinyInt:
    case UnsignedTinyInt:
    case BigInt:
    case Numeric:
    case Decimal:
        return !whole;
    case platform::adtype::Currency:
        return !whole && id != qMetaTypeId<platform::Currency>();
    case Double:
    case Single:
        return !whole && id != QMetaType::Double && id != QMetaType::Float;
    default:
        return false;
    }
}

bool sameValue(const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

ErrorItem rowError(const QString& description) {
    return ErrorItem{-2147217864, 0, description, QStringLiteral("HY000"), QStringLiteral("ADODB.Recordset")};
}

// "col = ?" for a value, "col IS NULL" for Null: the condition that finds the value read, as the
// row stores it (the embedded engine hands every value over so, a date as its text). A date that
// another engine read out of SQLite's text is compared as a date (`datesAsText`): it is any of
// the texts read as that date (older files hold the day alone, other tools a "T" or milliseconds).
void condition(const QString& quoted, const QVariant& value, bool datesAsText, QStringList& conds,
               QVariantList& values) {
    if (value.isNull()) {
        conds << quoted + QStringLiteral(" IS NULL");
        return;
    }
    if (datesAsText) {
        if (const QStringList forms = storedDateForms(value); !forms.isEmpty()) {
            QString in = quoted + QStringLiteral(" IN (");
            for (qsizetype k = 0; k < forms.size(); ++k) {
                in += k ? QStringLiteral(",?") : QStringLiteral("?");
                values << forms[k];
            }
            conds << in + QLatin1Char(')');
            return;
        }
    }
    conds << quoted + QStringLiteral(" = ?");
    values << value;
}

} // namespace

const WriteTargets& Recordset::requireWritable() {
    requireUpdatable();
    if (!targets_) {
        Engine& engine = conn_->engine();
        targets_ = std::make_shared<const WriteTargets>(
            conn_->guarded([&] { return resolveWriteTargets(engine, source_, fields_); }, source_));
    }
    return *targets_;
}

void Field::setValue(const QVariant& value) {
    const WriteTargets& targets = rs_->requireWritable();
    rs_->requireRow();
    const FieldTarget& target = targets.fields[size_t(index_)];
    if (target.table < 0)
        refuse(QStringLiteral("El campo \"") + rs_->fields_.at(index_).name +
               QStringLiteral("\" no se puede actualizar: ") + target.why + QLatin1Char('.'));
    // A row of an outer join that found nothing on this side reads no row to write to.
    if (rs_->edit_ != Recordset::Edit::Adding &&
        !rs_->readRowOf(target.table, rs_->edit_ == Recordset::Edit::None ? rs_->rows_[rs_->pos_] : rs_->original_))
        refuse(QStringLiteral("El campo \"") + rs_->fields_.at(index_).name +
               QStringLiteral("\" no se puede actualizar: esta fila no leyó ninguna fila de ") +
               targets.tables[size_t(target.table)].name.text() + QLatin1Char('.'));
    const QVariant stored = storedForm(rs_->fields_.at(index_).type, value);
    if (rs_->edit_ == Recordset::Edit::None) {
        rs_->original_ = rs_->rows_[rs_->pos_];
        rs_->edit_ = Recordset::Edit::Editing;
    }
    rs_->rows_[rs_->pos_][index_] = stored;
    // A column read twice ("SELECT NOTA, *") shows the one value it will hold in both fields.
    if (targets.twins)
        for (size_t i = 0; i < targets.fields.size(); ++i)
            if (targets.fields[i].table == target.table &&
                targets.fields[i].column.compare(target.column, Qt::CaseInsensitive) == 0)
                rs_->rows_[rs_->pos_][int(i)] = stored;
}

int Recordset::soleTable(const char* what) {
    const WriteTargets& targets = requireWritable();
    if (targets.tables.size() == 1) return 0;
    if (targets.tables.empty()) {
        const QString why =
            targets.fields.empty() ? QStringLiteral("no tiene campos") : targets.fields.front().why;
        refuse(QStringLiteral("El conjunto de registros no admite ") + QLatin1String(what) +
               QStringLiteral(": ninguno de sus campos es una columna de una tabla (") + why +
               QStringLiteral(")."));
    }
    refuse(QStringLiteral("El conjunto de registros no admite ") + QLatin1String(what) +
           QStringLiteral(": sus campos vienen de más de una tabla (") + targets.tables[0].name.text() +
           QStringLiteral(", ") + targets.tables[1].name.text() + QStringLiteral(")."));
}

// Without every column of the key among its fields a recordset cannot tell its row from others.
void Recordset::requireKey(int table) {
    const WriteTargets& targets = *targets_;
    const TargetTable& t = targets.tables[size_t(table)];
    for (const QString& key : t.catalog.key) {
        bool found = false;
        for (const FieldTarget& f : targets.fields)
            found = found || (f.table == table && f.column.compare(key, Qt::CaseInsensitive) == 0);
        if (!found)
            refuse(QStringLiteral("El conjunto de registros no admite cambios en ") + t.name.text() +
                   QStringLiteral(": le falta la columna \"") + key +
                   QStringLiteral("\" de la clave de la tabla, que distingue su fila de las demás."));
    }
}

bool Recordset::readRowOf(int table, const QVariantList& row) const {
    const WriteTargets& targets = *targets_;
    if (!targets.tables[size_t(table)].outer) return true;
    for (int i = 0; i < fields_.size(); ++i)
        if (targets.fields[size_t(i)].table == table && !row[i].isNull()) return true;
    return false;
}

void Recordset::AddNew() {
    soleTable("altas");
    leaveRow();
    QVariantList row;
    for (int i = 0; i < fields_.size(); ++i)
        row.append(QVariant());
    rows_.append(row);
    beforeAdd_ = pos_;
    pos_ = long(rows_.size()) - 1;
    original_ = row;
    edit_ = Edit::Adding;
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (edit_ == Edit::Adding) {
        // Back to the row that was current before AddNew.
        rows_.removeAt(pos_);
        pos_ = std::min(beforeAdd_, long(rows_.size()));
    } else if (edit_ == Edit::Editing) {
        rows_[pos_] = original_;
    }
    edit_ = Edit::None;
    original_.clear();
}

void Recordset::Update() {
    requireWritable();
    if (edit_ == Edit::None) return;
    if (edit_ == Edit::Adding)
        insertRow(soleTable("altas"));
    else
        updateRow();
    edit_ = Edit::None;
    original_.clear();
}

// Runs a write that must touch one row. By a key that keeps its rows apart it touches one or
// none; otherwise (`guarded`: no key, or one that SQLite may hold twice) it runs inside a
// savepoint and is undone unless it touched exactly one. With `back`, the row as the write left it
// (UPDATE ... RETURNING), when the engine hands it over.
void Recordset::writeOneRow(int table, const QString& sql, const QVariantList& values, bool guarded,
                            std::optional<ResultSet>* back) {
    Engine& engine = conn_->engine();
    const bool sqlServer = engine.writeDialect() == WriteDialect::SqlServer;
    const QString name = QStringLiteral("cotiz_fila");
    bool began = false; // SQL Server outside a transaction: one of our own
    const auto run = [&](const QString& text) {
        conn_->guarded([&] { return engine.executeBound(text, {}); }, text);
    };
    if (guarded) {
        if (sqlServer) {
            std::optional<ResultSet> count;
            const QString q = QStringLiteral("SELECT @@TRANCOUNT");
            conn_->guarded([&] { return engine.executeBound(q, {}, &count); }, q);
            began = !count || count->rows.isEmpty() || count->rows.first().value(0).toInt() == 0;
            run(began ? QStringLiteral("BEGIN TRANSACTION") : QStringLiteral("SAVE TRANSACTION ") + name);
        } else {
            run(QStringLiteral("SAVEPOINT ") + name);
        }
    }
    const auto undo = [&] {
        if (!guarded) return;
        if (sqlServer) {
            run(began ? QStringLiteral("ROLLBACK TRANSACTION")
                      : QStringLiteral("ROLLBACK TRANSACTION ") + name);
        } else {
            run(QStringLiteral("ROLLBACK TO ") + name);
            run(QStringLiteral("RELEASE ") + name);
        }
    };
    long n = 0;
    try {
        n = conn_->guarded([&] { return engine.executeBound(sql, values, back); }, sql);
    } catch (...) {
        try {
            undo();
        } catch (const platform::Error&) {
            // The first failure is the one told.
        }
        throw;
    }
    if (n != 1) {
        undo();
        const QString where = targets_->tables[size_t(table)].name.text();
        QString text;
        if (n == 0) {
            text =
                QStringLiteral("No se encuentra la fila para actualizar en ") + where +
                QStringLiteral(". Algunos valores pueden haber cambiado desde la última lectura, o la fila "
                               "se eliminó.");
        } else {
            // Said as it is: only a guarded write was undone.
            text = QStringLiteral(
                       "La información de columna clave es insuficiente o incorrecta: la escritura ") +
                   (guarded ? QString(QStringLiteral("alcanzaba a ") + QString::number(n) +
                                      QStringLiteral(" filas de ") + where +
                                      QStringLiteral("; no se cambió ninguna."))
                            : QString(QStringLiteral("cambió ") + QString::number(n) +
                                      QStringLiteral(" filas de ") + where +
                                      QStringLiteral(" en lugar de una.")));
        }
        conn_->raise(DbFailure{{rowError(text)}}, sql);
    }
    if (guarded) {
        if (!sqlServer)
            run(QStringLiteral("RELEASE ") + name);
        else if (began)
            run(QStringLiteral("COMMIT TRANSACTION"));
    }
}

// SQLite keeps a date as text, and one moment in several forms ("2024-01-05", a "T", ".000") are
// different values to a key: the condition that finds the moment may reach each of them. A
// primary key other than a rowid also takes Null more than once. Such a write must not be trusted
// to touch one row. A SQL Server key is unique as the server compares it.
bool Recordset::keyMayReachMore(int table, const QVariantList& row) const {
    if (conn_->engine().writeDialect() != WriteDialect::SQLite) return false;
    const WriteTargets& targets = *targets_;
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldTarget& f = targets.fields[size_t(i)];
        if (f.table == table && f.key && (isDateType(fields_.at(i).type) || row[i].isNull())) return true;
    }
    return false;
}

// Whether the engine reads SQLite's dates into dates, so that a date read stands for each of its
// stored forms.
bool Recordset::datesAsText() const {
    const Engine& engine = conn_->engine();
    return engine.writeDialect() == WriteDialect::SQLite && !engine.datesAsStored();
}

// The conditions that find the row read: its key, or every column read when the table has none
// (each column once; those in `seen` have theirs already).
void Recordset::findRow(int table, const QVariantList& row, QStringList& seen, QStringList& conds,
                        QVariantList& values) {
    const WriteTargets& targets = *targets_;
    const QStringList& key = targets.tables[size_t(table)].catalog.key;
    const bool textDates = datesAsText();
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldTarget& f = targets.fields[size_t(i)];
        if (f.table != table || f.twin || seen.contains(f.column, Qt::CaseInsensitive)) continue;
        if (!key.isEmpty() && !f.key) continue;
        seen << f.column;
        condition(f.quoted, row[i], textDates && isDateType(fields_.at(i).type), conds, values);
    }
}

void Recordset::updateRow() {
    const WriteTargets& targets = *targets_;
    Engine& engine = conn_->engine();
    const bool sqlite = engine.writeDialect() == WriteDialect::SQLite;
    const bool textDates = datesAsText();
    QVariantList& row = rows_[pos_];
    // The fields changed, each column once; all of one table.
    int table = -1;
    QStringList sets, seen;
    QVariantList values;
    QStringList conds;
    QVariantList condValues;
    std::vector<int> changed;
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldTarget& f = targets.fields[size_t(i)];
        // A twin holds the value its first field holds.
        if (f.table < 0 || f.twin || sameValue(row[i], original_[i])) continue;
        changed.push_back(i);
        if (table >= 0 && f.table != table)
            refuse(QStringLiteral("El conjunto de registros no admite cambios en dos tablas a la vez (") +
                   targets.tables[size_t(table)].name.text() + QStringLiteral(", ") +
                   targets.tables[size_t(f.table)].name.text() + QStringLiteral(")."));
        table = f.table;
        seen << f.column;
        sets << f.quoted + QStringLiteral(" = ?");
        values << row[i];
        // A value changed by someone else since it was read is not written over.
        condition(f.quoted, original_[i], textDates && isDateType(fields_.at(i).type), conds, condValues);
    }
    if (table < 0) return;
    requireKey(table);
    const TargetTable& t = targets.tables[size_t(table)];
    const QStringList& key = t.catalog.key;
    findRow(table, original_, seen, conds, condValues);
    QString sql = (sqlite ? QString(sqliteUpdateHead()) : QStringLiteral("UPDATE ")) +
                  engine.objectSql(t.name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    // A value the table may keep otherwise is read back in the same statement, and the recordset
    // shows what is stored. Only those: RETURNING makes SQLite's UPDATE half again as slow.
    std::vector<int> readBack;
    if (sqlite) {
        QStringList cols;
        for (int i : changed)
            if (keptOtherwise(fields_.at(i).type, row[i])) {
                readBack.push_back(i);
                cols << targets.fields[size_t(i)].quoted;
            }
        if (!cols.isEmpty()) sql += QStringLiteral(" RETURNING ") + cols.join(QLatin1Char(','));
    }
    std::optional<ResultSet> back;
    writeOneRow(table, sql, values + condValues, key.isEmpty() || keyMayReachMore(table, original_),
                readBack.empty() ? nullptr : &back);
    if (!back || back->rows.size() != 1) return;
    const QVariantList& stored = back->rows.first();
    for (size_t k = 0; k < readBack.size(); ++k) {
        const int i = readBack[k];
        row[i] = shownStored(fields_.at(i).type, stored.value(qsizetype(k)));
        if (targets.twins)
            for (size_t j = 0; j < targets.fields.size(); ++j)
                if (targets.fields[j].twin && targets.fields[j].table == table &&
                    targets.fields[j].column.compare(targets.fields[size_t(i)].column, Qt::CaseInsensitive) == 0)
                    row[int(j)] = row[i];
    }
}

void Recordset::Delete() {
    const int table = soleTable("bajas");
    requireRow();
    // A row being added was never saved: it is dropped, and the table is not touched.
    if (edit_ == Edit::Adding) {
        edit_ = Edit::None;
        original_.clear();
        deleted_ = true;
        return;
    }
    const QVariantList& read = edit_ == Edit::None ? rows_[pos_] : original_;
    if (!readRowOf(table, read))
        refuse(QStringLiteral("El conjunto de registros no admite bajas en esta fila: no leyó ninguna fila de ") +
               targets_->tables[size_t(table)].name.text() + QLatin1Char('.'));
    requireKey(table);
    const WriteTargets& targets = *targets_;
    Engine& engine = conn_->engine();
    const TargetTable& t = targets.tables[size_t(table)];
    const QStringList& key = t.catalog.key;
    QStringList conds, seen;
    QVariantList values;
    findRow(table, read, seen, conds, values);
    const QString sql = QStringLiteral("DELETE FROM ") + engine.objectSql(t.name) +
                        QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    writeOneRow(table, sql, values, key.isEmpty() || keyMayReachMore(table, read));
    // The deleted row stays current until a move, with the values it had.
    if (edit_ == Edit::Editing) rows_[pos_] = original_;
    edit_ = Edit::None;
    original_.clear();
    deleted_ = true;
}

struct Recordset::InsertText {
    int table = -1;
    std::vector<bool> given;
    QString sql;
    QString again;             // the SQLite ODBC driver's way to read the row back
    std::vector<qsizetype> at; // each field's column among those read back, or -1
    std::vector<int> keyGiven; // SQL Server: the fields whose values find the row again
};

std::shared_ptr<const Recordset::InsertText> Recordset::insertText(int table,
                                                                   const std::vector<bool>& given) {
    const WriteTargets& targets = *targets_;
    Engine& engine = conn_->engine();
    const TargetTable& t = targets.tables[size_t(table)];
    auto out = std::make_shared<InsertText>();
    out->table = table;
    out->given = given;
    out->at.assign(size_t(fields_.size()), -1);
    QStringList cols, marks, read;
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldTarget& f = targets.fields[size_t(i)];
        if (f.table != table) continue;
        if (f.twin) {
            out->at[size_t(i)] = read.indexOf(f.quoted);
            continue;
        }
        out->at[size_t(i)] = read.size();
        read << f.quoted;
        if (!given[size_t(i)]) continue;
        cols << f.quoted;
        marks << QStringLiteral("?");
    }
    const QString into = (engine.writeDialect() == WriteDialect::SQLite ? QString(sqliteInsertHead())
                                                                        : QStringLiteral("INSERT INTO ")) +
                         engine.objectSql(t.name);
    const QString list =
        cols.isEmpty() ? QString() : QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString rowValues =
        cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                       : QStringLiteral(" VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    switch (engine.writeDialect()) {
    case WriteDialect::SQLite:
        out->sql = into + list + rowValues + QStringLiteral(" RETURNING ") + read.join(QLatin1Char(','));
        out->again = QStringLiteral("SELECT ") + read.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                     engine.objectSql(t.name) + QStringLiteral(" WHERE rowid = last_insert_rowid()");
        break;
    case WriteDialect::SqlServer:
        if (t.catalog.key.isEmpty()) {
            QStringList inserted;
            for (const QString& c : read)
                inserted << QStringLiteral("INSERTED.") + c;
            out->sql = into + list + QStringLiteral(" OUTPUT ") + inserted.join(QLatin1Char(',')) + rowValues;
        } else {
            // Found again by its key: the values given, or the identity the insert made.
            QStringList conds;
            for (const QString& k : t.catalog.key) {
                int field = -1;
                for (int i = 0; i < fields_.size() && field < 0; ++i)
                    if (targets.fields[size_t(i)].table == table && given[size_t(i)] &&
                        targets.fields[size_t(i)].column.compare(k, Qt::CaseInsensitive) == 0)
                        field = i;
                if (field >= 0) {
                    conds << engine.quoteIdentifier(k) + QStringLiteral(" = ?");
                    out->keyGiven.push_back(field);
                } else {
                    conds << engine.quoteIdentifier(k) + QStringLiteral(" = SCOPE_IDENTITY()");
                }
            }
            out->sql = into + list + rowValues + QStringLiteral("; SELECT ") + read.join(QLatin1Char(',')) +
                       QStringLiteral(" FROM ") + engine.objectSql(t.name) + QStringLiteral(" WHERE ") +
                       conds.join(QStringLiteral(" AND "));
        }
        break;
    case WriteDialect::None:
        refuse(QStringLiteral(
            "El conjunto de registros no admite altas: no se sabe escribir en esta base de datos."));
    }
    return out;
}

// The new row is read back as the table keeps it: defaults, identities, what triggers left.
void Recordset::insertRow(int table) {
    const WriteTargets& targets = *targets_;
    Engine& engine = conn_->engine();
    QVariantList& row = rows_[pos_];
    std::vector<bool> given(size_t(fields_.size()));
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldTarget& f = targets.fields[size_t(i)];
        if (f.table != table || f.twin || row[i].isNull()) continue;
        given[size_t(i)] = true;
        values << row[i];
    }
    if (!insert_ || insert_->table != table || insert_->given != given) insert_ = insertText(table, given);
    const std::shared_ptr<const InsertText> text = insert_;
    for (int k : text->keyGiven)
        values << row[k];
    std::optional<ResultSet> back;
    conn_->guarded([&] { return engine.executeBound(text->sql, values, &back); }, text->sql);
    if (!back && !text->again.isEmpty())
        conn_->guarded([&] { return engine.executeBound(text->again, {}, &back); }, text->again);
    if (!back || back->rows.size() != 1)
        conn_->raise(DbFailure{{rowError(QStringLiteral("La fila agregada a ") +
                                         targets.tables[size_t(table)].name.text() +
                                         QStringLiteral(" no se pudo leer de nuevo."))}},
                     text->sql);
    const QVariantList& stored = back->rows.first();
    for (int i = 0; i < fields_.size(); ++i)
        if (text->at[size_t(i)] >= 0)
            row[i] = shownStored(fields_.at(i).type, stored.value(text->at[size_t(i)]));
}

} // namespace platform::db
