#pragma once

#include "resultset.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform::db {

class Connection;
class Engine;
class Recordset;
class RowSource;
struct WriteTargets;

namespace cursor {
constexpr int ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3;
}
namespace lock {
constexpr int ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4;
}

// One field of the current row.
class Field {
public:
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    QString Name() const;
    QVariant Value() const; // error 3021 at BOF or EOF
    void setValue(const QVariant& value);
    int Type() const;
    int DefinedSize() const;
    QVariant OriginalValue() const;

private:
    Recordset* rs_;
    int index_;
};

// The rows of a query, held in memory, with a current row. "EOF" is a C macro, hence Eof/Bof.
class Recordset {
public:
    Recordset() = default;

    // Opens on a query through `conn`. Error 3705 when already open; provider errors as raised
    // by the connection.
    void Open(const QString& source, Connection* conn, int cursorType = cursor::ForwardOnly,
              int lockType = lock::ReadOnly, int options = -1);
    // Error 3704 when not open.
    void Close();
    int State() const { return open_ ? 1 : 0; }

    bool Bof() const { return open_ && (rows_.isEmpty() || pos_ < 0); }
    bool Eof() const;
    // Leaving a row being edited or added saves it first, as Update does; when that fails the
    // move fails with its error and the row stays in edit. A deleted row is gone once left.
    void MoveFirst();
    void MoveLast();
    void MoveNext();     // error 3021 past the end
    void MovePrevious(); // error 3021 before the start; forward-only recordsets refuse it
    long RecordCount() const; // the rows read, a deleted one not counted
    long AbsolutePosition() const { return Bof() || Eof() ? -1 : pos_ + 1; }

    int FieldCount() const { return int(fields_.size()); }
    Field Fields(int index);           // error 3265 out of range
    Field Fields(const QString& name); // the first field of that name; error 3265 when none
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const;
    // Shorthand for Fields(name).Value().
    QVariant value(const QString& name) { return Fields(name).Value(); }
    QVariant value(int index) { return Fields(index).Value(); }
    const QList<FieldInfo>& fieldInfos() const { return fields_; }

    // Updatable recordsets (lock type other than read-only) write back to the table each field
    // reads, by its key (by every value read when it has none), or refuse and write nothing.
    // AddNew saves a row being edited or added first. After Delete the deleted row stays the
    // current row until a move, and reading or setting its fields is refused; a row being added
    // and never saved is dropped, and nothing is written.
    void AddNew();
    void Update();
    // Drops the pending changes; a row being added goes, and the row current before AddNew is
    // current again.
    void CancelUpdate();
    void Delete();
    int EditMode() const { return int(edit_); } // 0 none, 1 in progress, 2 adding
    int CursorType() const { return cursorType_; }
    int LockType() const { return lockType_; }
    void setCursorType(int type) { cursorType_ = type; }
    void setLockType(int type) { lockType_ = type; }

    // Takes rows already read (the result of an Execute).
    void attach(ResultSet rs, Connection* conn, int cursorType = cursor::ForwardOnly,
                int lockType = lock::ReadOnly);

    // ---- long results, read as they are reached
    // Set before Open: the open reads the first `rows` rows only, and the rest are read as the
    // recordset moves on to them (Eof, MoveNext, MoveLast and RecordCount read on). 0, the
    // default, reads every row at the open.
    void setFetchSize(int rows) { fetchSize_ = rows; }
    // Reads up to `rows` more rows; false when none was left. A failure raises as Open does.
    bool fetchMore(int rows);
    bool fetchedAll() const { return !pending_; }
    long rowsFetched() const { return long(rows_.size()); }
    // Field `index` of row `row` (0-based, among the rows read), as Fields(index).Value() reads it.
    QVariant valueAt(long row, int index);
    // The same field as the engine handed it over, without a copy: a date may still be its
    // stored text (equal stored values read alike). Errors as valueAt.
    const QVariant& storedAt(long row, int index) const;

private:
    friend class Field;
    enum class Edit { None = 0, Editing = 1, Adding = 2 };
    void requireOpen() const;
    // The current row; a deleted one only when `deletedToo` (its original values).
    void requireRow(bool deletedToo = false) const;
    // Before any move: saves a pending row, and drops a deleted one (true when it did).
    bool leaveRow();
    // Whether the current row read a row of `table`: a table on the outer side of a join may
    // have read none, and then its fields are all Null.
    bool readRowOf(int table, const QVariantList& row) const;
    void requireCell(long row, int index) const;
    void requireUpdatable() const;
    // requireUpdatable, and where each field goes: the first write asks the catalogue.
    const WriteTargets& requireWritable();
    // The one table that AddNew and Delete write to (refused with 3251 when there is none or
    // more than one), and the checks of a write that finds its row by the table's key.
    int soleTable(const char* what);
    void requireKey(int table);
    // Runs `write` (affected rows as its result) so that it touches exactly one row or nothing.
    void writeOneRow(int table, const QString& sql, const QVariantList& values, bool guarded,
                     std::optional<ResultSet>* back = nullptr);
    void findRow(int table, const QVariantList& row, QStringList& seen, QStringList& conds,
                 QVariantList& values);
    // Whether the key's condition for `row` may reach more rows than the key keeps apart.
    bool keyMayReachMore(int table, const QVariantList& row) const;
    bool datesAsText() const;
    struct InsertText;
    // The INSERT of `table` giving the columns of the fields marked in `given`.
    std::shared_ptr<const InsertText> insertText(int table, const std::vector<bool>& given);
    void insertRow(int table);
    void updateRow();

    // Reads on a recordset opened with a fetch size: up to `rows` more, all with -1.
    bool readMore(int rows) const;
    QVariant cell(long row, int index);

    bool open_ = false;
    QList<FieldInfo> fields_;
    // Rows and the source of the rows not read yet grow as the recordset reads on, also from
    // the end and count tests.
    mutable QList<QVariantList> rows_;
    mutable std::shared_ptr<RowSource> pending_;
    int fetchSize_ = 0;
    QVariantList original_; // the current row before edits
    long pos_ = 0;
    int cursorType_ = cursor::ForwardOnly;
    int lockType_ = lock::ReadOnly;
    Edit edit_ = Edit::None;
    bool deleted_ = false; // the current row was deleted, or dropped before it was ever saved
    long beforeAdd_ = 0;   // the current row before AddNew, current again when the row is cancelled
    Connection* conn_ = nullptr;
    QString source_;
    std::shared_ptr<const WriteTargets> targets_; // settled by the first write
    std::shared_ptr<const InsertText> insert_;    // the last INSERT: rows added alike send it again
};

} // namespace platform::db
