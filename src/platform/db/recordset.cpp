#include "recordset.h"

#include "connection.h"
#include "engine.h"
#include "dberrors.h"

#include "platform/fieldtypes.h"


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
[[noreturn]] void deletedRow() {
    fail(code::DeletedRow, QStringLiteral("La fila actual se eliminó: sus campos ya no se pueden leer ni "
                                          "cambiar. Pase a otra fila."));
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
    // Dates arrive as their stored text and become dates when first read. Only the stored form
    // itself gives way to the date it reads: another form (the day alone, a "T", milliseconds)
    // stays as the file holds it, read anew each time, so that a write finds its row by it.
    if (isDateType(fields_.at(index).type) && c.typeId() == QMetaType::QString) {
        const QVariant fecha = dateFromStored(c);
        if (storedDateText(fecha) != *static_cast<const QString*>(c.constData())) return fecha;
        // The row being edited keeps what it read in step: a date read after the edit began is
        // not a change to write back.
        if (row == pos_ && edit_ == Edit::Editing && index < original_.size() && original_[index] == c)
            original_[index] = fecha;
        rows_[row][index] = fecha;
        return fecha;
    }
    return c;
}

void Recordset::requireCell(long row, int index) const {
    requireOpen();
    if (row < 0 || row >= rows_.size()) noCurrentRecord();
    if (deleted_ && row == pos_) deletedRow();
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
    return long(rows_.size()) - (deleted_ ? 1 : 0);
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
    rs_->requireRow(true);
    return rs_->original_.isEmpty() ? rs_->rows_[rs_->pos_][index_] : rs_->original_.value(index_);
}

void Recordset::requireOpen() const {
    if (!open_)
        fail(code::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
}

void Recordset::requireRow(bool deletedToo) const {
    requireOpen();
    if (pos_ >= rows_.size()) readMore(fetchSize_);
    if (pos_ < 0 || pos_ >= rows_.size()) noCurrentRecord();
    if (deleted_ && !deletedToo) deletedRow();
}

void Recordset::requireUpdatable() const {
    requireOpen();
    if (lockType_ == lock::ReadOnly)
        fail(3251, QStringLiteral("El conjunto de registros no admite actualizaciones. Puede que se deba a una "
                                  "limitación del proveedor o del tipo de bloqueo seleccionado."));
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
    deleted_ = false;
    original_.clear();
    targets_.reset();
    insert_.reset();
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
    deleted_ = false;
    pending_.reset();
    rows_.clear();
    fields_.clear();
    original_.clear();
}

// A move that is refused changes nothing; one that goes ahead saves what is pending first.
bool Recordset::leaveRow() {
    if (edit_ != Edit::None) Update();
    if (!deleted_) return false;
    rows_.removeAt(pos_);
    deleted_ = false;
    return true;
}

void Recordset::MoveFirst() {
    requireOpen();
    leaveRow();
    pos_ = 0;
}

void Recordset::MoveLast() {
    requireOpen();
    readMore(-1);
    if (cursorType_ == cursor::ForwardOnly && pos_ > long(rows_.size()) - 1)
        fail(3219, QStringLiteral("La operación no está permitida en este contexto."));
    leaveRow();
    pos_ = rows_.isEmpty() ? 0 : long(rows_.size()) - 1;
}

void Recordset::MoveNext() {
    requireOpen();
    if (!deleted_ && pos_ >= rows_.size() && !readMore(fetchSize_)) noCurrentRecord();
    // The row after a deleted one takes its place.
    if (!leaveRow()) ++pos_;
}

void Recordset::MovePrevious() {
    requireOpen();
    if (cursorType_ == cursor::ForwardOnly)
        fail(3219, QStringLiteral("La operación no está permitida en este contexto."));
    if (pos_ < 0) noCurrentRecord();
    leaveRow();
    --pos_;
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

} // namespace platform::db
