#include "recordset.h"

#include "connection.h"
#include "engine.h"
#include "dberrors.h"

#include "platform/fieldtypes.h"
#include "platform/regional.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::db {

namespace {
[[noreturn]] void fail(int number, const QString& text) {
    throw platform::Error(number, text, QStringLiteral("ADODB.Recordset"));
}
[[noreturn]] void noCurrentRecord() {
    fail(code::NoCurrentRecord, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación "
                                               "solicitada requiere un registro actual."));
}
} // namespace

namespace {
// A text put into a date field is read as the workstation reads dates, as the provider does.
QVariant storedForm(int type, const QVariant& value) {
    using namespace platform::adtype;
    const bool dateField = type == Date || type == DBDate || type == DBTime || type == DBTimeStamp;
    if (!dateField || value.typeId() != QMetaType::QString) return value;
    if (value.toString().trimmed().isEmpty()) return QVariant();
    if (const auto dt = platform::parseDateTime(value.toString())) return *dt;
    throw platform::Error(platform::err::TypeMismatch,
                          QStringLiteral("No coinciden los tipos: \"") + value.toString() + QStringLiteral("\" no es una fecha"),
                          QStringLiteral("ADODB.Field"));
}
} // namespace

QString Field::Name() const {
    return rs_->fields_.at(index_).name;
}
int Field::Type() const {
    return rs_->fields_.at(index_).type;
}
int Field::DefinedSize() const {
    return rs_->fields_.at(index_).definedSize;
}

QVariant Field::Value() const {
    rs_->requireRow();
    return rs_->cell(rs_->pos_, index_);
}

// The field descriptions may be shared with the engine's kept statement: read, never written.
// So may the rows (rows handed over whole): a read leaves them shared.
QVariant Recordset::cell(long row, int index) {
    const QVariant& c = std::as_const(rows_).at(row).at(index);
    // Dates arrive as their stored text and become dates when first read.
    if (isDateType(fields_.at(index).type) && c.typeId() == QMetaType::QString) {
        const QVariant fecha = dateFromStored(c);
        rows_[row][index] = fecha;
        return fecha;
    }
    return c;
}

void Recordset::requireCell(long row, int index) const {
    requireOpen();
    if (row < 0 || row >= rows_.size()) noCurrentRecord();
    if (index < 0 || index >= fields_.size())
        fail(code::ItemNotFound, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                                "nombre o el ordinal pedido."));
}

QVariant Recordset::valueAt(long row, int index) {
    requireCell(row, index);
    return cell(row, index);
}

const QVariant& Recordset::storedAt(long row, int index) const {
    requireCell(row, index);
    return rows_.at(row).at(index);
}

bool Recordset::Eof() const {
    if (!open_) return false;
    if (pos_ < rows_.size()) return false;
    return !readMore(fetchSize_);
}

long Recordset::RecordCount() const {
    if (!open_) return -1;
    readMore(-1);
    return long(rows_.size());
}

bool Recordset::fetchMore(int rows) {
    requireOpen();
    return readMore(rows);
}

bool Recordset::readMore(int rows) const {
    if (!pending_) return false;
    const qsizetype before = rows_.size();
    const int max = rows < 0 ? std::numeric_limits<int>::max() : std::max(rows, 1);
    // The source stays with the recordset while it is read: a failure raises through the
    // connection, which puts it on the error list.
    const std::shared_ptr<RowSource> source = pending_;
    const bool any = conn_->guarded([&] { return source->fetch(max, rows_); }, source_);
    if (!any || rows_.size() - before < max) pending_.reset();
    return rows_.size() > before;
}

QVariant Field::OriginalValue() const {
    rs_->requireRow();
    return rs_->original_.isEmpty() ? rs_->rows_[rs_->pos_][index_] : rs_->original_.value(index_);
}

void Field::setValue(const QVariant& value) {
    rs_->requireWritable();
    rs_->requireRow();
    // An expression has no column to go to.
    const FieldInfo& f = rs_->fields_[index_];
    if (f.baseColumn.isEmpty())
        fail(3251, QStringLiteral("El campo \"") + f.name +
                       QStringLiteral("\" no se puede actualizar: no es una columna de la tabla."));
    if (rs_->edit_ == Recordset::Edit::None) {
        rs_->original_ = rs_->rows_[rs_->pos_];
        rs_->edit_ = Recordset::Edit::Editing;
    }
    rs_->rows_[rs_->pos_][index_] = storedForm(rs_->fields_.at(index_).type, value);
}

void Recordset::requireOpen() const {
    if (!open_)
        fail(code::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
}

void Recordset::requireRow() const {
    requireOpen();
    if (pos_ >= rows_.size()) readMore(fetchSize_);
    if (pos_ < 0 || pos_ >= rows_.size()) noCurrentRecord();
}

void Recordset::requireUpdatable() const {
    requireOpen();
    if (lockType_ == lock::ReadOnly)
        fail(3251, QStringLiteral("El conjunto de registros no admite actualizaciones. Puede que se deba a una "
                                  "limitación del proveedor o del tipo de bloqueo seleccionado."));
}

void Recordset::requireWritable() {
    requireUpdatable();
    if (!basesSettled_) {
        FinDeEspera fin;
        try {
            conn_->engine().settleWriteBack(source_, fields_);
        } catch (const DbFailure& failure) {
            conn_->raise(failure, source_);
        }
        basesSettled_ = true;
    }
    // Written to one table, each field to the column it reads, or not at all.
    QString table;
    for (const FieldInfo& f : fields_) {
        if (f.baseUnknown)
            fail(3251, QStringLiteral("El conjunto de registros no admite actualizaciones: no se sabe qué "
                                      "columna de la tabla lee el campo \"") +
                           f.name + QStringLiteral("\"."));
        if (f.baseColumn.isEmpty()) continue;
        if (table.isEmpty()) table = f.baseTable;
        if (f.baseTable.compare(table, Qt::CaseInsensitive) != 0)
            fail(3251, QStringLiteral("El conjunto de registros no admite actualizaciones: sus campos vienen "
                                      "de más de una tabla (") +
                           table + QStringLiteral(", ") + f.baseTable + QStringLiteral(")."));
    }
}

void Recordset::attach(ResultSet rs, Connection* conn, int cursorType, int lockType) {
    pending_.reset();
    fields_ = std::move(rs.fields);
    rows_ = std::move(rs.rows);
    conn_ = conn;
    cursorType_ = cursorType;
    lockType_ = lockType;
    pos_ = 0;
    edit_ = Edit::None;
    original_.clear();
    keys_.clear();
    keysRead_ = false;
    basesSettled_ = false;
    open_ = true;
}

void Recordset::Open(const QString& source, Connection* conn, int cursorType, int lockType, int) {
    if (open_) fail(code::ObjectOpen, QStringLiteral("No se permite realizar esta operación si el objeto está abierto."));
    if (!conn)
        fail(code::ConnectionInvalid, QStringLiteral("La conexión no puede usarse para realizar esta operación. Está "
                                                     "cerrada o no es válida en este contexto."));
    conn->observe(source);
    if (fetchSize_ > 0) {
        std::shared_ptr<RowSource> rows =
            conn->guarded([&] { return conn->engine().openRows(source); }, source);
        source_ = source;
        attach(ResultSet{rows->fields(), {}}, conn, cursorType, lockType);
        pending_ = std::move(rows);
        readMore(fetchSize_);
        return;
    }
    std::optional<ResultSet> rows;
    conn->guarded([&] { conn->engine().execute(source, &rows, nullptr); }, source);
    source_ = source;
    attach(rows ? std::move(*rows) : ResultSet(), conn, cursorType, lockType);
}

void Recordset::Close() {
    requireOpen();
    if (edit_ != Edit::None)
        fail(code::NotAllowedInState, QStringLiteral("La operación no está permitida en este contexto."));
    open_ = false;
    pending_.reset();
    rows_.clear();
    fields_.clear();
    original_.clear();
}

void Recordset::MoveFirst() {
    requireOpen();
    pos_ = 0;
}

void Recordset::MoveLast() {
    requireOpen();
    readMore(-1);
    if (cursorType_ == cursor::ForwardOnly && pos_ > long(rows_.size()) - 1)
        fail(3219, QStringLiteral("La operación no está permitida en este contexto."));
    pos_ = rows_.isEmpty() ? 0 : long(rows_.size()) - 1;
}

void Recordset::MoveNext() {
    requireOpen();
    if (pos_ >= rows_.size() && !readMore(fetchSize_)) noCurrentRecord();
    ++pos_;
    original_.clear();
    edit_ = Edit::None;
}

void Recordset::MovePrevious() {
    requireOpen();
    if (cursorType_ == cursor::ForwardOnly)
        fail(3219, QStringLiteral("La operación no está permitida en este contexto."));
    if (pos_ < 0) noCurrentRecord();
    --pos_;
    original_.clear();
    edit_ = Edit::None;
}

int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Recordset::Fields(int index) {
    requireOpen();
    if (index < 0 || index >= fields_.size())
        fail(code::ItemNotFound, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                                "nombre o el ordinal pedido."));
    return Field(this, index);
}

Field Recordset::Fields(const QString& name) {
    requireOpen();
    const int index = indexOf(name);
    if (index < 0)
        fail(code::ItemNotFound, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                                "nombre o el ordinal pedido. (") + name + QLatin1Char(')'));
    return Field(this, index);
}

QString Recordset::baseTable() const {
    for (const auto& f : fields_)
        if (!f.baseTable.isEmpty()) return f.baseTable;
    static const QRegularExpression fromRe(QStringLiteral("\\bFROM\\s+([\\w\\.\\[\\]]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString table = fromRe.match(source_).captured(1);
    table.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return table.section(QLatin1Char('.'), -1);
}

// Read once per opening: the key does not change while the rows are worked on. A failure is
// the program's error, with the provider's entries on the connection's list.
const QStringList& Recordset::primaryKey(Engine& engine, const QString& table) {
    if (!keysRead_) {
        FinDeEspera fin;
        try {
            keys_ = engine.primaryKey(table);
        } catch (const DbFailure& failure) {
            conn_->raise(failure);
        }
        keysRead_ = true;
    }
    return keys_;
}

void Recordset::AddNew() {
    requireWritable();
    QVariantList row;
    for (int i = 0; i < fields_.size(); ++i) row.append(QVariant());
    rows_.append(row);
    pos_ = long(rows_.size()) - 1;
    original_ = row;
    edit_ = Edit::Adding;
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (edit_ == Edit::Adding) {
        rows_.removeAt(pos_);
        pos_ = long(rows_.size());
    } else if (edit_ == Edit::Editing) {
        rows_[pos_] = original_;
    }
    edit_ = Edit::None;
    original_.clear();
}

void Recordset::Update() {
    requireWritable();
    if (edit_ == Edit::None) return;
    const QString table = baseTable();
    Engine& engine = conn_->engine();
    const QVariantList& row = rows_[pos_];
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        const QString& column = fields_.at(i).baseColumn;
        if (column.isEmpty()) continue; // an expression
        if (edit_ == Edit::Editing && row[i] == original_[i] && row[i].isNull() == original_[i].isNull()) continue;
        if (edit_ == Edit::Adding && row[i].isNull()) continue;
        cols << engine.quoteIdentifier(column);
        values << row[i];
    }
    if (edit_ == Edit::Adding) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        QString sql = QStringLiteral("INSERT INTO ") + engine.quoteIdentifier(table);
        if (cols.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')');
        conn_->guarded([&] { return engine.executeBound(sql, values); }, sql);
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const auto& c : cols) sets << c + QStringLiteral(" = ?");
        QString where;
        QVariantList keyValues;
        // By key when the table has one, else by every original value, as the provider does.
        const QStringList& keys = primaryKey(engine, table);
        QStringList conds;
        for (int i = 0; i < fields_.size(); ++i) {
            const QString& column = fields_.at(i).baseColumn;
            if (column.isEmpty() || (!keys.isEmpty() && !keys.contains(column, Qt::CaseInsensitive)))
                continue;
            if (original_[i].isNull()) {
                conds << engine.quoteIdentifier(column) + QStringLiteral(" IS NULL");
            } else {
                conds << engine.quoteIdentifier(column) + QStringLiteral(" = ?");
                keyValues << original_[i];
            }
        }
        const QString sql = QStringLiteral("UPDATE ") + engine.quoteIdentifier(table) + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                            conds.join(QStringLiteral(" AND "));
        const long n = conn_->guarded([&] { return engine.executeBound(sql, values + keyValues); }, sql);
        if (n == 0)
            conn_->raise(DbFailure{{ErrorItem{
                             -2147217864, 0,
                             QStringLiteral("No se encuentra la fila para actualizar. Algunos valores "
                                            "pueden haber cambiado desde la última lectura."),
                             QStringLiteral("HY000"), QStringLiteral("ADODB.Recordset")}}},
                         sql);
    }
    edit_ = Edit::None;
    original_.clear();
}

void Recordset::Delete() {
    requireWritable();
    requireRow();
    const QString table = baseTable();
    Engine& engine = conn_->engine();
    const QStringList& keys = primaryKey(engine, table);
    const QVariantList& row = edit_ == Edit::None ? rows_[pos_] : original_;
    QStringList conds;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        const QString& column = fields_.at(i).baseColumn;
        if (column.isEmpty() || (!keys.isEmpty() && !keys.contains(column, Qt::CaseInsensitive))) continue;
        if (row[i].isNull()) {
            conds << engine.quoteIdentifier(column) + QStringLiteral(" IS NULL");
        } else {
            conds << engine.quoteIdentifier(column) + QStringLiteral(" = ?");
            values << row[i];
        }
    }
    const QString sql = QStringLiteral("DELETE FROM ") + engine.quoteIdentifier(table) + QStringLiteral(" WHERE ") +
                        conds.join(QStringLiteral(" AND "));
    conn_->guarded([&] { return engine.executeBound(sql, values); }, sql);
    rows_.removeAt(pos_);
    edit_ = Edit::None;
    original_.clear();
}


} // namespace platform::db
