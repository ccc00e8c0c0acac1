/*
 * Converts between ODBC's C buffers and the program's QVariant values and field types. fieldOf
 * maps a column description to a field type, and readValue then reads a fetched column by that
 * type through SQLGetData: long values in pieces, decimals as text, dates as structs. Bindings
 * keeps one buffer slot per parameter marker. bind() fills a slot from a value and binds it, and
 * value() reads the slot back after execution for output parameters. A failed read throws
 * DbFailure with the statement's diagnostics, while a failed bind only clears the flag that
 * bound() reports.
 */
#include "odbcvalues.h"
#include "odbcsupport.h"

#include "platform/currency.h"
#include "platform/fechahora.h"
#include "platform/fieldtypes.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace platform::db::odbc {

namespace {

bool ok(SQLRETURN r) {
    return SQL_SUCCEEDED(r);
}

// A long value read in pieces; nothing for NULL.
std::optional<QByteArray> readBytes(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType) {
    QByteArray out;
    char buf[4096];
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(st, column, cType, buf, SQLLEN(sizeof buf), &ind);
        if (r == SQL_NO_DATA) break;
        if (!ok(r)) throw DbFailure{odbc::diagnostics(SQL_HANDLE_STMT, st)};
        if (ind == SQL_NULL_DATA) return std::nullopt;
        // For text the driver ends each piece with a NUL, so a full buffer carries 4095 bytes of
        // data. Binary pieces use all 4096.
        const qsizetype room = qsizetype(sizeof buf) - (cType == SQL_C_CHAR ? 1 : 0);
        // ind is the length still left, or SQL_NO_TOTAL. A piece that does not fit is a full
        // buffer. For example, 5000 bytes of text arrive as 4095 (ind 5000) and then 905.
        const qsizetype got = ind == SQL_NO_TOTAL || ind > room ? room : qsizetype(ind);
        out.append(buf, got);
        if (r == SQL_SUCCESS) break;
    }
    return out;
}

// A fixed-size C type is read in a single call. NULL becomes nullopt and a failed read throws.
template <typename V> std::optional<V> readFixed(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType) {
    V value{};
    SQLLEN ind = 0;
    if (!ok(SQLGetData(st, column, cType, &value, SQLLEN(sizeof value), &ind)))
        throw DbFailure{odbc::diagnostics(SQL_HANDLE_STMT, st)};
    if (ind == SQL_NULL_DATA) return std::nullopt;
    return value;
}

// The day and time the server holds, in no zone.
QDateTime dateTimeOf(const SQL_TIMESTAMP_STRUCT& t) {
    // fraction is in nanoseconds, so dividing by 1000000 gives milliseconds. For example,
    // 123456789 becomes 123.
    return platform::fechaHora(QDate(t.year, t.month, t.day),
                               QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
}

// A decimal as its text: a whole number shown exactly (past 2^53 a double would show another),
// another number as the nearest double, and a text that is no number as it is.
QVariant decimalValue(const QByteArray& text, int type) {
    // Worked through: "12.000" has its point at 2 and only zeros after it, so "12" is read as a
    // whole number. "12.50" becomes the double 12.5. A text with no point counts as whole. A whole
    // number too large for qlonglong fails toLongLong and becomes a double.
    const QByteArray t = text.trimmed();
    qsizetype point = t.indexOf('.');
    if (point < 0) point = t.size();
    bool whole = true;
    for (qsizetype k = point + 1; k < t.size() && whole; ++k)
        whole = t[k] == '0';
    if (whole) {
        bool ok = false;
        const qlonglong n = t.left(point).toLongLong(&ok);
        if (ok) return shownWhole(type, n);
    }
    bool number = false;
    const double d = QString::fromLatin1(t).toDouble(&number);
    // Text that does not parse as a double keeps its original, untrimmed form.
    return number ? QVariant(d) : QVariant(QString::fromUtf8(text));
}

} // namespace

// Any failure gives an empty string rather than throwing. fieldOf then goes by the ODBC type
// alone.
QString columnText(SQLHSTMT st, SQLUSMALLINT column, SQLUSMALLINT attribute) {
    SQLCHAR buf[512] = {};
    SQLSMALLINT length = 0;
    if (!ok(SQLColAttribute(st, column, attribute, buf, SQLSMALLINT(sizeof buf), &length, nullptr)))
        return {};
    // The length the driver gives, never beyond what the buffer holds.
    length = std::clamp<SQLSMALLINT>(length, 0, SQLSMALLINT(sizeof buf - 1));
    return QString::fromUtf8(reinterpret_cast<const char*>(buf),
                             qstrnlen(reinterpret_cast<const char*>(buf), length));
}

// The tests run in order: money and smallmoney by type name, then numeric, decimal and image by
// the name before any "(", then the ODBC type. The name wins over the type. For example,
// "decimal(10,2)" reported as SQL_DOUBLE becomes Numeric with size 19.
FieldInfo fieldOf(const QString& name, SQLSMALLINT type, SQLULEN size, const QString& typeName) {
    using namespace platform::adtype;
    FieldInfo f;
    f.name = name;
    // A nonzero fixed size is used as given. Otherwise the described size is capped at INT_MAX;
    // for example, 4294967295 becomes 2147483647.
    const auto set = [&](int code, int fixed) {
        f.type = code;
        f.definedSize = fixed ? fixed : int(std::min<SQLULEN>(size, 2147483647));
    };
    if (typeName.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ||
        typeName.compare(QLatin1String("smallmoney"), Qt::CaseInsensitive) == 0) {
        set(platform::adtype::Currency, 8);
        return f;
    }
    // A driver may describe a column by a type that cannot hold its values (SQLite's reports a
    // NUMERIC as a double): the type the database names decides.
    const QString base = typeName.section(QLatin1Char('('), 0, 0).trimmed();
    if (base.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0 ||
        base.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0) {
        set(Numeric, 19);
        return f;
    }
    if (base.compare(QLatin1String("image"), Qt::CaseInsensitive) == 0) {
        set(LongVarBinary, 0);
        return f;
    }
    switch (type) {
    case SQL_CHAR:
        set(Char, 0);
        break;
    case SQL_VARCHAR:
        set(VarChar, 0);
        break;
    case SQL_LONGVARCHAR:
        set(LongVarChar, 0);
        break;
    case SQL_WCHAR:
        set(WChar, 0);
        break;
    case SQL_WVARCHAR:
        set(VarWChar, 0);
        break;
    case SQL_WLONGVARCHAR:
        set(LongVarWChar, 0);
        break;
    case SQL_INTEGER:
        set(Integer, 4);
        break;
    case SQL_SMALLINT:
        set(SmallInt, 2);
        break;
    case SQL_TINYINT:
        set(UnsignedTinyInt, 1);
        break;
    case SQL_BIGINT:
        set(BigInt, 8);
        break;
    case SQL_BIT:
        set(Boolean, 2);
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        set(Numeric, 19);
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        set(Double, 8);
        break;
    case SQL_REAL:
        set(Single, 4);
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        set(DBTimeStamp, 16);
        break;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        set(DBDate, 16);
        break;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        set(DBTime, 16);
        break;
    case SQL_BINARY:
        set(Binary, 0);
        break;
    case SQL_VARBINARY:
        set(VarBinary, 0);
        break;
    case SQL_LONGVARBINARY:
        set(LongVarBinary, 0);
        break;
    case SQL_GUID:
        set(GUID, 16);
        break;
    // A type not listed is read as text.
    default:
        set(VarWChar, 0);
        break;
    }
    return f;
}

QVariant readValue(SQLHSTMT st, SQLUSMALLINT column, int type) {
    using namespace platform::adtype;
    // The field type picks the C type requested. Every case gives an invalid QVariant for NULL.
    switch (type) {
    case Boolean: {
        const auto v = readFixed<unsigned char>(st, column, SQL_C_BIT);
        return v ? QVariant(*v != 0) : QVariant();
    }
    case Integer:
    case SmallInt:
    case UnsignedTinyInt: {
        // Read whole: a driver that keeps more than 32 bits must not hand over a cut number.
        const auto v = readFixed<SQLBIGINT>(st, column, SQL_C_SBIGINT);
        return v ? shownWhole(type, qint64(*v)) : QVariant();
    }
    case BigInt: {
        const auto v = readFixed<SQLBIGINT>(st, column, SQL_C_SBIGINT);
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    case Double:
    case Single: {
        const auto v = readFixed<double>(st, column, SQL_C_DOUBLE);
        return v ? QVariant(*v) : QVariant();
    }
    case platform::adtype::Currency:
    case Numeric: {
        // As its decimal text, so that the double is the nearest to what the server holds.
        const auto v = readBytes(st, column, SQL_C_CHAR);
        return v ? decimalValue(*v, type) : QVariant();
    }
    // A time is read through the same timestamp struct as a date and time.
    case DBTimeStamp:
    case DBTime: {
        const auto v = readFixed<SQL_TIMESTAMP_STRUCT>(st, column, SQL_C_TYPE_TIMESTAMP);
        return v ? QVariant(dateTimeOf(*v)) : QVariant();
    }
    case DBDate: {
        // A date is its day alone, at midnight as the embedded engine gives it, whatever time
        // a driver hands over with it.
        const auto v = readFixed<SQL_DATE_STRUCT>(st, column, SQL_C_TYPE_DATE);
        return v ? QVariant(platform::fechaHora(QDate(v->year, v->month, v->day))) : QVariant();
    }
    case Binary:
    case VarBinary:
    case LongVarBinary: {
        const auto v = readBytes(st, column, SQL_C_BINARY);
        return v ? QVariant(*v) : QVariant();
    }
    default: {
        // Text of every other type is asked for as SQL_C_CHAR and taken as UTF-8.
        const auto v = readBytes(st, column, SQL_C_CHAR);
        return v ? QVariant(QString::fromUtf8(*v)) : QVariant();
    }
    }
}

// index is 1-based, like the markers. A binary output is cut to the length the driver reported,
// and text to its first NUL.
QVariant Bindings::value(SQLUSMALLINT index) const {
    const Slot& s = slots_.at(index - 1);
    if (s.ind == SQL_NULL_DATA) return QVariant();
    switch (s.cType) {
    case SQL_C_SBIGINT:
        return QVariant(qlonglong(s.integer));
    case SQL_C_DOUBLE:
        return QVariant(s.real);
    case SQL_C_BIT:
        return QVariant(s.bit != 0);
    case SQL_C_TYPE_TIMESTAMP:
        return QVariant(dateTimeOf(s.timestamp));
    case SQL_C_BINARY:
        return QVariant(s.bytes.left(std::max<SQLLEN>(s.ind, 0)));
    default:
        return QVariant(
            QString::fromUtf8(s.bytes.constData(), qstrnlen(s.bytes.constData(), s.bytes.size())));
    }
}

// Inputs always take their kind from the value. Outputs use adoType unless it is 0. The kind then
// chooses the C type, SQL type and buffer for slot index - 1.
void Bindings::bind(SQLUSMALLINT index, SQLSMALLINT direction, const QVariant& v, int adoType, int size) {
    using namespace platform::adtype;
    // Slots grow to reach index; markers count from 1.
    slots_.resize(std::max<size_t>(slots_.size(), index));
    Slot& s = slots_[index - 1];
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 0;
    SQLSMALLINT digits = 0;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferSize = 0;
    const bool out = direction != SQL_PARAM_INPUT;
    int kind = adoType;
    if (!out || kind == 0) {
        // By the value itself
        if (v.typeId() == qMetaTypeId<platform::Currency>())
            kind = platform::adtype::Currency;
        else if (v.typeId() == QMetaType::Bool)
            kind = Boolean;
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                 v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Short)
            kind = BigInt;
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            kind = Double;
        else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            kind = DBTimeStamp;
        else if (v.typeId() == QMetaType::QByteArray)
            kind = VarBinary;
        else
            kind = VarChar;
    }
    switch (kind) {
    case Boolean:
        s.cType = SQL_C_BIT, sqlType = SQL_BIT, buffer = &s.bit, bufferSize = 1;
        s.bit = v.toBool() ? 1 : 0;
        break;
    case Integer:
    case SmallInt:
    case TinyInt:
    case UnsignedTinyInt:
    case BigInt:
        // Every integer kind is sent as 64 bits, so no value is cut.
        s.cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, buffer = &s.integer, bufferSize = sizeof s.integer;
        s.integer = v.toLongLong();
        break;
    case platform::adtype::Currency:
        // An input amount goes as exact DECIMAL(19,4) text. An output amount falls through and is
        // bound as a double.
        if (!out) { // its exact decimal text
            const platform::Currency amount = v.typeId() == qMetaTypeId<platform::Currency>()
                                                  ? v.value<platform::Currency>()
                                                  : platform::Currency::fromDouble(v.toDouble());
            s.bytes = amount.toSqlText().toLatin1();
            s.cType = SQL_C_CHAR, sqlType = SQL_DECIMAL, columnSize = 19, digits = 4;
            buffer = s.bytes.data(), bufferSize = s.bytes.size();
            s.ind = s.bytes.size();
            break;
        }
        [[fallthrough]];
    case Double:
    case Single:
    case Numeric:
    case Decimal:
        s.cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, buffer = &s.real, bufferSize = sizeof s.real;
        s.real = v.toDouble();
        break;
    case Date:
    case DBDate:
    case DBTimeStamp: {
        // Its day and time, never read through local time; a value that holds none is refused.
        const QDateTime dt = platform::fechaHoraDe(v);
        // An output-only parameter is not checked, since its value comes back from the server. An
        // input that holds no date and is not null is refused. A null still fills the struct, and
        // the indicator set below marks it NULL.
        if (!dt.isValid() && !v.isNull() && direction != SQL_PARAM_OUTPUT) refuseNoDate(v);
        // Milliseconds become nanoseconds; for example, 250 becomes 250000000.
        s.timestamp =
            SQL_TIMESTAMP_STRUCT{SQLSMALLINT(dt.date().year()),          SQLUSMALLINT(dt.date().month()),
                                 SQLUSMALLINT(dt.date().day()),          SQLUSMALLINT(dt.time().hour()),
                                 SQLUSMALLINT(dt.time().minute()),       SQLUSMALLINT(dt.time().second()),
                                 SQLUINTEGER(dt.time().msec()) * 1000000};
        // 23 is the length of yyyy-mm-dd hh:mm:ss.fff, with 3 fraction digits.
        s.cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, columnSize = 23, digits = 3;
        buffer = &s.timestamp, bufferSize = sizeof s.timestamp;
        break;
    }
    case Binary:
    case VarBinary:
    case LongVarBinary:
        s.bytes = v.toByteArray();
        // An output buffer is at least size bytes, so the driver has room for what comes back.
        if (out) s.bytes.resize(std::max<qsizetype>(s.bytes.size(), size));
        s.cType = SQL_C_BINARY, sqlType = SQL_VARBINARY,
        columnSize = std::max<SQLULEN>(s.bytes.size(), 1);
        buffer = s.bytes.data(), bufferSize = s.bytes.size();
        break;
    default: {
        s.bytes = v.toString().toUtf8();
        const qsizetype length = s.bytes.size();
        columnSize = std::max<SQLULEN>(SQLULEN(length), 1);
        if (out) {
            columnSize = std::max<SQLULEN>(columnSize, SQLULEN(size));
            // For example, "ab" with size 10 gives a column size of 10 and a buffer of 41 bytes.
            s.bytes.resize(qsizetype(columnSize) * 4 + 1, '\0'); // room for UTF-8 and its end
        }
        s.cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
        buffer = s.bytes.data(), bufferSize = s.bytes.size();
        // The text's own length, not the buffer's, so an output's padding is not sent as part of
        // the input.
        s.ind = length;
    }
    }
    // Non-text kinds send their whole buffer; text keeps the length set above.
    if (s.cType != SQL_C_CHAR) s.ind = bufferSize;
    // A null input or input-output value goes as SQL NULL. A pure output keeps its length so the
    // driver has a buffer to write into.
    if (v.isNull() && direction != SQL_PARAM_OUTPUT) s.ind = SQL_NULL_DATA;
    // A failure only clears ok_ for bound(); later parameters are still bound.
    if (!ok(SQLBindParameter(st_, index, direction, s.cType, sqlType, columnSize, digits, buffer,
                             bufferSize, &s.ind)))
        ok_ = false;
}

} // namespace platform::db::odbc
