// The embedded engine's values: bound into statements, read out of them, and SQLite's errors told
// as SQL Server tells the same event.
#include "sqliteengine.h"

#include "platform/currency.h"
#include "platform/fechahora.h"
#include "platform/fieldtypes.h"
#include "platform/sqlite/numbervalues.h"

#include <QDateTime>
#include <QRegularExpression>

#include <limits>

namespace platform::db::embedded {

namespace {

const QString kSqliteSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

bool looksLikeStoredDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return re.match(s).hasMatch() && storedDateSeconds(s).has_value(); // a day and time, in no zone
}

// The errors that SQL Server's own functions and conversions give, as the functions registered
// on the handle (and the date checks of the tables) word them: message start, native error, error.
struct FunctionError {
    const char* start;
    int native;
    int number;
    const char* state;
};
constexpr FunctionError kFunctionErrors[] = {
    {"Conversion failed when converting date", 241, -2147217913, "22007"},
    {"The conversion of a varchar data type to a datetime data type resulted in an out-of-range value", 242,
     -2147217913, "22008"},
    {"Conversion failed when converting the", 245, -2147217913, "22018"},
    {"Error converting data type", 8114, -2147217913, "22018"},
    {"Cannot convert a char value to money", 235, -2147217913, "22018"},
    {"Divide by zero error", 8134, code::DataOverflow, "22012"},
    {"Arithmetic overflow error for data type", 220, code::DataOverflow, "22003"},
    {"Arithmetic overflow error for type", 232, code::DataOverflow, "22003"},
    {"The conversion of the varchar value", 248, code::DataOverflow, "22003"},
    {"Arithmetic overflow error", 8115, code::DataOverflow, "22003"},
    {"Adding a value to a 'datetime' column caused an overflow", 517, code::DataOverflow, "22008"},
    {"Operand data type", 8117, code::CommandTextError, "42000"},
    {"An invalid floating point operation occurred", 3623, code::CommandTextError, "42000"},
    {"Invalid length parameter passed to the", 537, code::CommandTextError, "42000"},
};

} // namespace

ErrorItem item(int number, int native, const QString& description, const QString& state) {
    return ErrorItem{number, native, description, state, kSqliteSource};
}

// SQLite's result codes and messages onto the numbers SQL Server gives for the same event.
ErrorItem mapSqliteError(int extended, const QString& message) {
    const int primary = extended & 0xff;
    using namespace code;
    if (message.contains(QLatin1String("truncated"), Qt::CaseInsensitive))
        return item(DataOverflow, NativeTruncation,
                    QStringLiteral("String or binary data would be truncated."), QStringLiteral("22001"));
    for (const FunctionError& f : kFunctionErrors)
        if (message.startsWith(QLatin1String(f.start)))
            return item(f.number, f.native, message, QLatin1String(f.state));
    switch (extended) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return item(IntegrityViolation, NativeDuplicateKey,
                    QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key (") +
                        message + QLatin1Char(')'),
                    QStringLiteral("23000"));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return item(IntegrityViolation, NativeForeignKey,
                    QStringLiteral("The statement conflicted with a FOREIGN KEY constraint (") + message +
                        QLatin1Char(')'),
                    QStringLiteral("23000"));
    case SQLITE_CONSTRAINT_NOTNULL:
        return item(IntegrityViolation, NativeNotNull,
                    QStringLiteral("Cannot insert the value NULL into column (") + message + QLatin1Char(')'),
                    QStringLiteral("23000"));
    default:
        break;
    }
    switch (primary) {
    case SQLITE_CONSTRAINT:
        return item(IntegrityViolation, NativeForeignKey, message, QStringLiteral("23000"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return item(Timeout, NativeLockTimeout,
                    QStringLiteral("Lock request time out period exceeded. (") + message + QLatin1Char(')'),
                    QStringLiteral("HYT00"));
    case SQLITE_READONLY:
        return item(GeneralFailure, NativeReadOnly,
                    QStringLiteral("Failed to update database because the database is read-only. (") +
                        message + QLatin1Char(')'),
                    QStringLiteral("42000"));
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
        return item(GeneralFailure, NativeCannotOpenDatabase,
                    QStringLiteral("Cannot open database. (") + message + QLatin1Char(')'),
                    QStringLiteral("42000"));
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return item(GeneralFailure, 0, message, QStringLiteral("HY000"));
    default:
        break;
    }

    if (message.startsWith(QLatin1String("Cannot add a NOT NULL column")))
        return item(
            CommandTextError, 4901,
            QStringLiteral("ALTER TABLE only allows columns to be added that can contain nulls, or have a "
                           "DEFAULT definition specified. (") +
                message + QLatin1Char(')'),
            QStringLiteral("42000"));
    if (message.startsWith(QLatin1String("no such table")))
        return item(TableNotFound, NativeInvalidObject,
                    QStringLiteral("Invalid object name (") + message + QLatin1Char(')'),
                    QStringLiteral("42S02"));
    if (message.startsWith(QLatin1String("no such column")))
        return item(CommandTextError, NativeInvalidColumn,
                    QStringLiteral("Invalid column name (") + message + QLatin1Char(')'),
                    QStringLiteral("42S22"));
    return item(CommandTextError, NativeSyntax,
                QStringLiteral("Incorrect syntax (") + message + QLatin1Char(')'), QStringLiteral("42000"));
}

// Errors after which SQL Server goes on with the rest of the batch: integrity, truncation, and
// arithmetic (divide by zero, a value that overflows its type) end only their statement.
bool statementLevel(const ErrorItem& e) {
    switch (e.nativeError) {
    case 8134: // divide by zero
    case 8115: // arithmetic overflow
    case 220:
    case 232:
    case 248: // a text that overflows an int
    case 517: // a date that overflows
        return true;
    default:
        return e.number == code::IntegrityViolation || e.nativeError == code::NativeTruncation;
    }
}

// A value as the file stores it, whatever the column's declared type: a whole number, a double, a
// text or bytes. The type only chooses how a whole number is shown (see shownWhole); a date stays
// its stored text until the recordset reads it. Anything else (2.5 or '' in an INT, '1,5' in a
// DECIMAL, 2 in a BIT, a day number in a DATETIME) is shown as it is, never as another value,
// so that the row it came from is found again by it.
QVariant columnValue(sqlite3_stmt* st, int col, int type) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return shownWhole(type, sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_BLOB: {
        // An empty blob is bytes too, not Null.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, col));
        return QByteArray(bytes ? bytes : "", sqlite3_column_bytes(st, col));
    }
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    }
}

void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, index);
        return;
    }
    if (v.typeId() == qMetaTypeId<platform::Currency>()) {
        sqlite3_bind_double(st, index, v.value<platform::Currency>().toDouble());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        // Most dates have their stored form, written straight into a buffer.
        if (char out[19]; isoDateTimeUtf8(dt, out)) {
            sqlite3_bind_text(st, index, out, 19, SQLITE_TRANSIENT);
            return;
        }
        if (!dt.date().isValid() || !dt.time().isValid()) refuseNoDate(v);
        const QByteArray t = isoDateTime(dt).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QDateTime dia = platform::fechaHora(v.toDate());
        if (!dia.isValid()) refuseNoDate(v);
        const QByteArray t = isoDateTime(dia).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        // Bytes are a blob: as a text, bytes that are no UTF-8 would be lost.
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        // A short text of plain ASCII is its own UTF-8: copied into a buffer, without a heap
        // array on the way; any other is encoded whole.
        if (char out[256]; t.size() <= qsizetype(sizeof out)) {
            const QChar* p = t.constData();
            bool ascii = true;
            for (qsizetype i = 0; i < t.size() && ascii; ++i) {
                ascii = p[i].unicode() < 0x80;
                out[i] = char(p[i].unicode());
            }
            if (ascii) {
                sqlite3_bind_text(st, index, out, int(t.size()), SQLITE_TRANSIENT);
                return;
            }
        }
        const QByteArray b = t.toUtf8();
        sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

DbFailure SqliteEngine::failure() const {
    return DbFailure{
        {mapSqliteError(sqlite3_extended_errcode(handle_), QString::fromUtf8(sqlite3_errmsg(handle_)))}};
}

// Columns without a declared type (expressions) take their type from their values.
void SqliteEngine::settleExpressionTypes(ResultSet& rs) {
    using namespace platform::adtype;
    for (int c = 0; c < rs.fields.size(); ++c) {
        // Read first: the descriptions are shared with the statement's until one changes.
        if (rs.fields.at(c).type != 0) continue;
        FieldInfo& f = rs.fields[c];
        f.type = VarWChar;
        f.definedSize = 255;
        bool dates = false;
        for (const auto& row : rs.rows) {
            const QVariant& v = row[c];
            if (v.isNull()) continue;
            if (v.typeId() == QMetaType::LongLong)
                f.type = Integer, f.definedSize = 4;
            else if (v.typeId() == QMetaType::Double)
                f.type = Double, f.definedSize = 8;
            else
                dates = looksLikeStoredDate(v.toString());
            break;
        }
        // MAX(FECHA) and the like: the stored date form is a date, as the server would say.
        if (dates) {
            for (const auto& row : rs.rows)
                if (!row[c].isNull() && !looksLikeStoredDate(row[c].toString())) dates = false;
        }
        if (dates) {
            f.type = DBTimeStamp;
            f.definedSize = 16;
        }
    }
}

namespace {

// A value bound to a marker that meets a number column, as SQL Server converts it to the column's
// type: any value written into the column, only a text compared with it (a number is compared by
// the types' precedence, as it is).
std::optional<platform::sqlite::StoredNumber> converted(const platform::sqlite::Marker& m,
                                                        const QVariant& v) {
    using namespace platform::sqlite;
    const NumberType& type = *m.number;
    if (v.typeId() == QMetaType::QString)
        return numberFromText(type, *static_cast<const QString*>(v.constData()));
    if (!m.written || v.isNull()) return std::nullopt;
    if (v.typeId() == qMetaTypeId<platform::Currency>())
        return numberFromReal(type, v.value<platform::Currency>().toDouble());
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return numberFromWhole(type, v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return numberFromReal(type, v.toDouble());
        return numberFromWhole(type, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberFromReal(type, v.toDouble());
    default:
        return std::nullopt;
    }
}

} // namespace

void bindAll(sqlite3_stmt* st, const Binds& binds) {
    const qsizetype count = binds.size();
    const qsizetype marked = binds.markers ? std::min(count, binds.markers->size()) : 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant& v = binds[i];
        const auto number =
            i < marked && (*binds.markers)[i].number ? converted((*binds.markers)[i], v) : std::nullopt;
        if (!number) {
            bindValue(st, int(i) + 1, v);
        } else if (!number->error.isEmpty()) {
            throw DbFailure{{mapSqliteError(SQLITE_ERROR, number->error)}};
        } else if (number->whole) {
            sqlite3_bind_int64(st, int(i) + 1, number->integer);
        } else {
            sqlite3_bind_double(st, int(i) + 1, number->real);
        }
    }
}

} // namespace platform::db::embedded
