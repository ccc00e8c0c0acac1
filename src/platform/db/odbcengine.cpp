// SQL Server through ODBC (FreeTDS), on the ODBC API itself: ODBC 3 behaviour, the command time-out
// set on every statement, every result and every diagnostic of a batch, MONEY as an amount. The
// system's SQL goes to the server unchanged.
#include "connstring.h"
#include "engine.h"
#include "odbcsupport.h"
#include "selectlist.h"

#include "platform/currency.h"
#include "platform/fieldtypes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <sqlext.h>

#include <algorithm>
#include <deque>

namespace platform::db {

// The provider's error number for an ODBC diagnostic, by its SQL state and native error, as
// the OLE DB provider for SQL Server reports them.
ErrorItem odbcErrorItem(const QString& state, int native, const QString& message) {
    using namespace code;
    ErrorItem it;
    it.source = QString::fromLatin1(kProviderSource);
    it.description = message;
    it.sqlState = state;
    it.nativeError = native;
    // FreeTDS's own numbers for a link that broke under a statement: read or write failed (20004,
    // 20006), unexpected end of the stream (20017), the connection is dead (20047).
    const bool linkLost = state == QLatin1String("08S01") || state == QLatin1String("08003") ||
                          native == 20004 || native == 20006 || native == 20017 || native == 20047;
    if (linkLost) {
        it.number = GeneralFailure;
        it.nativeError = NativeLostConnection;
    } else if (state.startsWith(QLatin1String("08"))) {
        it.number = GeneralFailure;
        if (native == 0 || native >= 20000) it.nativeError = NativeServerNotFound;
    } else if (state == QLatin1String("23000") || native == NativeDuplicateKey ||
               native == NativeForeignKey || native == NativeNotNull) {
        it.number = IntegrityViolation;
    } else if (state == QLatin1String("22001") || native == NativeTruncation) {
        it.number = DataOverflow;
    } else if (state == QLatin1String("42S02") || native == NativeInvalidObject) {
        it.number = TableNotFound;
    } else if (state.startsWith(QLatin1String("42")) || state.startsWith(QLatin1String("37"))) {
        it.number = CommandTextError;
    } else if (state.startsWith(QLatin1String("22"))) {
        it.number = -2147217913; // 80040E07: a value of the wrong type
    } else if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01")) {
        it.number = Timeout;
    } else {
        it.number = GeneralFailure;
    }
    return it;
}

namespace odbc {

QList<ErrorItem> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QList<ErrorItem> out;
    if (!handle) return out;
    for (SQLSMALLINT i = 1; i < 50; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRec(type, handle, i, state, &native, message, SQLSMALLINT(sizeof message), &length);
        if (!SQL_SUCCEEDED(r)) break;
        length = std::clamp<SQLSMALLINT>(length, 0, SQLSMALLINT(sizeof message - 1));
        out << odbcErrorItem(QString::fromLatin1(reinterpret_cast<const char*>(state), 5), int(native),
                             QString::fromUtf8(reinterpret_cast<const char*>(message), length));
    }
    return out;
}

QList<ErrorItem> failure(SQLHSTMT statement, SQLHDBC connection) {
    QList<ErrorItem> items = diagnostics(SQL_HANDLE_STMT, statement);
    if (items.isEmpty()) items = diagnostics(SQL_HANDLE_DBC, connection);
    if (items.isEmpty())
        items << ErrorItem{code::GeneralFailure, 0,
                           QStringLiteral("El controlador ODBC informó un error sin describirlo."),
                           QStringLiteral("HY000"), QString::fromLatin1(kProviderSource)};
    return items;
}

SQLHSTMT allocateStatement(SQLHDBC connection, QList<ErrorItem>& failed) {
    SQLHSTMT st = nullptr;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &st))) return st;
    failed = failure(nullptr, connection);
    return nullptr;
}

} // namespace odbc

namespace {

bool ok(SQLRETURN r) {
    return SQL_SUCCEEDED(r);
}

bool lost(const QList<ErrorItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ErrorItem& e) {
        return e.nativeError == code::NativeLostConnection || e.number == code::Timeout;
    });
}

// A statement handle with the command time-out set; freed when left.
class Statement {
public:
    Statement(SQLHDBC dbc, int timeout) : dbc_(dbc) {
        QList<ErrorItem> failed;
        st_ = odbc::allocateStatement(dbc, failed);
        if (!st_) throw DbFailure{failed};
        SQLSetStmtAttr(st_, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(timeout, 0))), SQL_IS_UINTEGER);
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return st_; }
    QList<ErrorItem> failure() const { return odbc::failure(st_, dbc_); }
    [[noreturn]] void raise() const { throw DbFailure{failure()}; }

private:
    SQLHDBC dbc_;
    SQLHSTMT st_ = nullptr;
};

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

// The ADO type code of an ODBC column: MONEY and SMALLMONEY are amounts (6), whatever SQL type the
// driver reports them as.
FieldInfo fieldOf(const QString& name, SQLSMALLINT type, SQLULEN size, const QString& typeName) {
    using namespace platform::adtype;
    FieldInfo f;
    f.name = name;
    const auto set = [&](int code, int fixed) {
        f.type = code;
        f.definedSize = fixed ? fixed : int(std::min<SQLULEN>(size, 2147483647));
    };
    if (typeName.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ||
        typeName.compare(QLatin1String("smallmoney"), Qt::CaseInsensitive) == 0) {
        set(platform::adtype::Currency, 8);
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
    default:
        set(VarWChar, 0);
        break;
    }
    return f;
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
        const qsizetype room = qsizetype(sizeof buf) - (cType == SQL_C_CHAR ? 1 : 0);
        const qsizetype got = ind == SQL_NO_TOTAL || ind > room ? room : qsizetype(ind);
        out.append(buf, got);
        if (r == SQL_SUCCESS) break;
    }
    return out;
}

template <typename V> std::optional<V> readFixed(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType) {
    V value{};
    SQLLEN ind = 0;
    if (!ok(SQLGetData(st, column, cType, &value, SQLLEN(sizeof value), &ind)))
        throw DbFailure{odbc::diagnostics(SQL_HANDLE_STMT, st)};
    if (ind == SQL_NULL_DATA) return std::nullopt;
    return value;
}

QDateTime dateTimeOf(const SQL_TIMESTAMP_STRUCT& t) {
    return QDateTime(QDate(t.year, t.month, t.day),
                     QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
}

QVariant readValue(SQLHSTMT st, SQLUSMALLINT column, int type) {
    using namespace platform::adtype;
    switch (type) {
    case Boolean: {
        const auto v = readFixed<unsigned char>(st, column, SQL_C_BIT);
        return v ? QVariant(*v != 0) : QVariant();
    }
    case Integer:
    case SmallInt:
    case UnsignedTinyInt: {
        const auto v = readFixed<SQLINTEGER>(st, column, SQL_C_SLONG);
        return v ? QVariant(int(*v)) : QVariant();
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
        return v ? QVariant(QString::fromLatin1(*v).trimmed().toDouble()) : QVariant();
    }
    case DBTimeStamp:
    case DBTime: {
        const auto v = readFixed<SQL_TIMESTAMP_STRUCT>(st, column, SQL_C_TYPE_TIMESTAMP);
        return v ? QVariant(dateTimeOf(*v)) : QVariant();
    }
    case DBDate: {
        // A date is its day alone, at midnight as the embedded engine gives it, whatever time
        // a driver hands over with it.
        const auto v = readFixed<SQL_DATE_STRUCT>(st, column, SQL_C_TYPE_DATE);
        return v ? QVariant(QDateTime(QDate(v->year, v->month, v->day), QTime(0, 0))) : QVariant();
    }
    case Binary:
    case VarBinary:
    case LongVarBinary: {
        const auto v = readBytes(st, column, SQL_C_BINARY);
        return v ? QVariant(*v) : QVariant();
    }
    default: {
        const auto v = readBytes(st, column, SQL_C_CHAR);
        return v ? QVariant(QString::fromUtf8(*v)) : QVariant();
    }
    }
}

// Values bound to "?" markers, kept alive until the statement has run.
class Bindings {
public:
    explicit Bindings(SQLHSTMT st) : st_(st) {}

    void input(SQLUSMALLINT index, const QVariant& v) { bind(index, SQL_PARAM_INPUT, v, 0, 0); }

    // An output (or input-output) parameter of the given ADO type and size.
    void output(SQLUSMALLINT index, SQLSMALLINT direction, const QVariant& v, int adoType, int size) {
        bind(index, direction, v, adoType, std::max(size, 1));
    }

    QVariant value(SQLUSMALLINT index) const {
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

    bool bound() const { return ok_; }

private:
    struct Slot {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLLEN ind = 0;
        SQLBIGINT integer = 0;
        double real = 0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        QByteArray bytes;
    };

    void bind(SQLUSMALLINT index, SQLSMALLINT direction, const QVariant& v, int adoType, int size) {
        using namespace platform::adtype;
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
            s.cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, buffer = &s.integer, bufferSize = sizeof s.integer;
            s.integer = v.toLongLong();
            break;
        case platform::adtype::Currency:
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
            const QDateTime dt =
                v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            s.timestamp =
                SQL_TIMESTAMP_STRUCT{SQLSMALLINT(dt.date().year()),          SQLUSMALLINT(dt.date().month()),
                                     SQLUSMALLINT(dt.date().day()),          SQLUSMALLINT(dt.time().hour()),
                                     SQLUSMALLINT(dt.time().minute()),       SQLUSMALLINT(dt.time().second()),
                                     SQLUINTEGER(dt.time().msec()) * 1000000};
            s.cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, columnSize = 23, digits = 3;
            buffer = &s.timestamp, bufferSize = sizeof s.timestamp;
            break;
        }
        case Binary:
        case VarBinary:
        case LongVarBinary:
            s.bytes = v.toByteArray();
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
                s.bytes.resize(qsizetype(columnSize) * 4 + 1, '\0'); // room for UTF-8 and its end
            }
            s.cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
            buffer = s.bytes.data(), bufferSize = s.bytes.size();
            s.ind = length;
        }
        }
        if (s.cType != SQL_C_CHAR) s.ind = bufferSize;
        if (v.isNull() && direction != SQL_PARAM_OUTPUT) s.ind = SQL_NULL_DATA;
        if (!ok(SQLBindParameter(st_, index, direction, s.cType, sqlType, columnSize, digits, buffer,
                                 bufferSize, &s.ind)))
            ok_ = false;
    }

    SQLHSTMT st_;
    std::deque<Slot> slots_; // a deque: the buffers never move once bound
    bool ok_ = true;
};

class OdbcEngine final : public Engine {
public:
    explicit OdbcEngine(const ConnectionTarget& target) {
        const QByteArray connect = odbcConnectionString(target).toUtf8(); // refuses what cannot be carried
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)) ||
            !ok(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
            !ok(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
            release();
            throw DbFailure{{ErrorItem{code::GeneralFailure, 0,
                                       QStringLiteral("No se pudo iniciar ODBC (unixODBC) en este equipo."),
                                       QStringLiteral("IM004"), QString::fromLatin1(kProviderSource)}}};
        }
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(15)),
                          SQL_IS_UINTEGER);
        const SQLRETURN r = SQLDriverConnect(
            dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.constData())),
            SQLSMALLINT(connect.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!ok(r)) {
            QList<ErrorItem> items = odbc::failure(nullptr, dbc_);
            release();
            throw DbFailure{openFailure(items, target)};
        }
        connected_ = true;
        // Dates travel as day-first text ('14/12/2026'): the server's session reads them so,
        // whatever the login's language, before anything else runs on it.
        char dbms[128] = {};
        SQLSMALLINT dbmsLength = 0;
        SQLGetInfo(dbc_, SQL_DBMS_NAME, dbms, SQLSMALLINT(sizeof dbms), &dbmsLength);
        try {
            if (QByteArray(dbms).contains("SQL Server"))
                execute(QStringLiteral("SET DATEFORMAT dmy"), nullptr, nullptr);
        } catch (const DbFailure&) {
            release();
            throw;
        }
    }
    ~OdbcEngine() override { release(); }

    void execute(const QString& text, std::optional<ResultSet>* rows, long* affected) override {
        Statement st(dbc_, timeout_);
        const QByteArray sql = text.toUtf8();
        const SQLRETURN r = SQLExecDirect(
            st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQLINTEGER(sql.size()));
        collectResults(st, r, rows, affected);
    }

    long executeBound(const QString& sql, const QVariantList& values) override {
        QList<Parameter> params;
        for (const QVariant& v : values)
            params.append(Parameter{QString(), 0, direction::Input, 0, v});
        long affected = 0;
        executeCommand(sql, params, nullptr, &affected);
        return affected;
    }

    void executeCommand(const QString& text, QList<Parameter>& params, std::optional<ResultSet>* rows,
                        long* affected) override {
        Statement st(dbc_, timeout_);
        const QByteArray sql = text.toUtf8();
        if (!ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())),
                           SQLINTEGER(sql.size()))))
            st.raise();
        Bindings b(st.get());
        for (int i = 0; i < params.size(); ++i)
            b.input(SQLUSMALLINT(i + 1), params[i].Value);
        if (!b.bound()) st.raise();
        collectResults(st, SQLExecute(st.get()), rows, affected);
    }

    void callProcedure(const QString& name, QList<Parameter>& params,
                       std::optional<ResultSet>* rows) override {
        Statement st(dbc_, timeout_);
        const bool hasReturn = std::any_of(params.begin(), params.end(), [](const Parameter& p) {
            return p.Direction == direction::ReturnValue;
        });
        QStringList marks;
        for (const Parameter& p : params)
            if (p.Direction != direction::ReturnValue) marks << QStringLiteral("?");
        const QByteArray call = (QStringLiteral("{") + (hasReturn ? QStringLiteral("? = ") : QString()) +
                                 QStringLiteral("CALL ") + name + QLatin1Char('(') +
                                 marks.join(QLatin1Char(',')) + QStringLiteral(")}"))
                                    .toUtf8();
        if (!ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(call.constData())),
                           SQLINTEGER(call.size()))))
            st.raise();
        // The return value is the first marker; the others follow in their order.
        QList<int> order;
        for (int i = 0; i < params.size(); ++i)
            if (params[i].Direction == direction::ReturnValue)
                order.prepend(i);
            else
                order.append(i);
        Bindings b(st.get());
        for (int k = 0; k < order.size(); ++k) {
            const Parameter& p = params[order[k]];
            const SQLSMALLINT dir = p.Direction == direction::Input         ? SQL_PARAM_INPUT
                                    : p.Direction == direction::InputOutput ? SQL_PARAM_INPUT_OUTPUT
                                                                            : SQL_PARAM_OUTPUT;
            if (dir == SQL_PARAM_INPUT)
                b.input(SQLUSMALLINT(k + 1), p.Value);
            else
                b.output(SQLUSMALLINT(k + 1), dir, p.Value,
                         p.Direction == direction::ReturnValue ? platform::adtype::Integer : p.Type, p.Size);
        }
        if (!b.bound()) st.raise();
        collectResults(st, SQLExecute(st.get()), rows, nullptr);
        // Outputs arrive once every result has been read.
        for (int k = 0; k < order.size(); ++k)
            if (params[order[k]].Direction != direction::Input)
                params[order[k]].Value = b.value(SQLUSMALLINT(k + 1));
    }

    void begin() override { execute(QStringLiteral("BEGIN TRANSACTION"), nullptr, nullptr); }
    void commit() override { execute(QStringLiteral("COMMIT TRANSACTION"), nullptr, nullptr); }
    void rollback() override { execute(QStringLiteral("ROLLBACK TRANSACTION"), nullptr, nullptr); }

    QStringList tableNames(bool views) override {
        Statement st(dbc_, timeout_);
        const QByteArray types = views ? QByteArrayLiteral("TABLE,VIEW") : QByteArrayLiteral("TABLE");
        if (!ok(SQLTables(st.get(), nullptr, 0, nullptr, 0, nullptr, 0,
                          reinterpret_cast<SQLCHAR*>(const_cast<char*>(types.constData())),
                          SQLSMALLINT(types.size()))))
            st.raise();
        QStringList out;
        while (ok(SQLFetch(st.get())))
            out << readValue(st.get(), 3, platform::adtype::VarChar).toString();
        return out;
    }

    QList<FieldInfo> columns(const QString& table) override {
        Statement st(dbc_, timeout_);
        SQLSetStmtAttr(st.get(), SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_TRUE)), 0);
        const QByteArray name = table.toUtf8();
        if (!ok(SQLColumns(st.get(), nullptr, 0, nullptr, 0,
                           reinterpret_cast<SQLCHAR*>(const_cast<char*>(name.constData())),
                           SQLSMALLINT(name.size()), nullptr, 0)))
            st.raise();
        QList<FieldInfo> out;
        while (ok(SQLFetch(st.get()))) {
            const QString column = readValue(st.get(), 4, platform::adtype::VarChar).toString();
            const SQLSMALLINT type = SQLSMALLINT(readValue(st.get(), 5, platform::adtype::Integer).toInt());
            const QString typeName = readValue(st.get(), 6, platform::adtype::VarChar).toString();
            const SQLULEN size =
                SQLULEN(std::max(readValue(st.get(), 7, platform::adtype::Integer).toInt(), 0));
            FieldInfo f = fieldOf(column, type, size, typeName);
            f.baseTable = table;
            f.baseColumn = column;
            out << f;
        }
        return out;
    }

    QStringList primaryKey(const QString& table) override {
        Statement st(dbc_, timeout_);
        SQLSetStmtAttr(st.get(), SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_TRUE)), 0);
        const QByteArray name = table.toUtf8();
        if (!ok(SQLPrimaryKeys(st.get(), nullptr, 0, nullptr, 0,
                               reinterpret_cast<SQLCHAR*>(const_cast<char*>(name.constData())),
                               SQLSMALLINT(name.size()))))
            st.raise();
        QList<QPair<int, QString>> keys;
        while (ok(SQLFetch(st.get())))
            keys.append({readValue(st.get(), 5, platform::adtype::Integer).toInt(),
                         readValue(st.get(), 4, platform::adtype::VarChar).toString()});
        std::sort(keys.begin(), keys.end());
        QStringList out;
        for (const auto& k : keys)
            out << k.second;
        return out;
    }

    void setDefaultDatabase(const QString& database) override {
        execute(QStringLiteral("USE ") + quoteIdentifier(database), nullptr, nullptr);
    }
    void setTimeout(int seconds) override { timeout_ = seconds; }
    QString quoteIdentifier(const QString& name) const override {
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) +
               QLatin1Char(']');
    }

private:
    void release() {
        if (connected_) SQLDisconnect(dbc_);
        connected_ = false;
        if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
        dbc_ = env_ = nullptr;
    }

    // A failed login: a driver that is not installed is said as such; anything else keeps the
    // server's words after the server's name.
    static QList<ErrorItem> openFailure(QList<ErrorItem> items, const ConnectionTarget& target) {
        for (const ErrorItem& e : items) {
            if (e.sqlState.startsWith(QLatin1String("IM")) ||
                e.description.contains(QLatin1String("Can't open lib"))) {
                QString driver = qEnvironmentVariable("COTIZACIONES_ODBC_DRIVER");
                if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
                return {ErrorItem{code::GeneralFailure, 0,
                                  QStringLiteral("No está instalado el controlador ODBC \"") + driver +
                                      QStringLiteral("\" (") + e.description + QLatin1Char(')'),
                                  e.sqlState, QString::fromLatin1(kProviderSource)}};
            }
        }
        // One entry, as the provider gives: a link that never came up is a server not found, not
        // a lost connection.
        ErrorItem first = items.first();
        if (first.nativeError == code::NativeLostConnection) first.nativeError = code::NativeServerNotFound;
        first.description =
            QStringLiteral("No se pudo conectar con el servidor \"") + target.server + QStringLiteral("\": ") +
            first.description;
        return {first};
    }

    // Every result of what ran: the first with columns goes to `rows`, the counts of the others
    // add up; the errors of any statement are raised together at the end, as the provider does.
    void collectResults(const Statement& st, SQLRETURN r, std::optional<ResultSet>* rows, long* affected) {
        QList<ErrorItem> errors;
        long total = 0;
        for (int guard = 0; guard < 10000 && r != SQL_NO_DATA; ++guard) {
            if (r == SQL_ERROR) {
                const QList<ErrorItem> failed = st.failure();
                // No further result to ask for: the driver manager says so out of sequence.
                if (guard > 0 && failed.first().sqlState == QLatin1String("HY010")) break;
                errors += failed;
                if (lost(errors)) break;
            } else if (ok(r)) {
                SQLSMALLINT cols = 0;
                SQLNumResultCols(st.get(), &cols);
                if (cols > 0) {
                    if (rows && !rows->has_value()) {
                        *rows = fetch(st, cols, errors);
                        if (lost(errors)) break;
                    }
                } else {
                    SQLLEN n = -1;
                    SQLRowCount(st.get(), &n);
                    if (n > 0) total += long(n);
                }
            }
            r = SQLMoreResults(st.get());
        }
        if (affected) *affected = total;
        if (!errors.isEmpty()) throw DbFailure{errors};
    }

    ResultSet fetch(const Statement& st, SQLSMALLINT cols, QList<ErrorItem>& errors) {
        ResultSet rs;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
            SQLCHAR name[512] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(st.get(), c, name, SQLSMALLINT(sizeof name), &nameLength, &type, &size, &digits,
                           &nullable);
            nameLength = std::clamp<SQLSMALLINT>(nameLength, 0, SQLSMALLINT(sizeof name - 1));
            FieldInfo f = fieldOf(QString::fromUtf8(reinterpret_cast<const char*>(name), nameLength), type,
                                  size, columnText(st.get(), c, SQL_DESC_TYPE_NAME));
            f.baseTable = columnText(st.get(), c, SQL_DESC_BASE_TABLE_NAME);
            f.baseColumn = columnText(st.get(), c, SQL_DESC_BASE_COLUMN_NAME);
            rs.fields.append(f);
        }
        for (;;) {
            const SQLRETURN r = SQLFetch(st.get());
            if (r == SQL_NO_DATA) break;
            if (!ok(r)) {
                errors += st.failure();
                break;
            }
            QVariantList row;
            row.reserve(cols);
            try {
                for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c)
                    row.append(readValue(st.get(), c, rs.fields[c - 1].type));
            } catch (const DbFailure& f) {
                errors += f.items;
                break;
            }
            rs.rows.append(std::move(row));
        }
        return rs;
    }

    // The base names the driver gives are not to be trusted: the SQLite driver names the label
    // as the base column ("nota AS nombre" would write into nombre) and FreeTDS gives no base
    // table. So each field's base comes from the statement's select list, by position: a plain
    // column is the column it names, a star's columns are their own names, anything else is an
    // expression, never written. The table is the driver's when it is a table of the database,
    // else the one the statement reads from. Where the list cannot be followed, a base column
    // that the driver gives other than the label is taken; otherwise the base is unknown and
    // the recordset refuses to write.
    void settleWriteBack(const QString& text, QList<FieldInfo>& fields) override {
        const std::optional<SelectList> select = readSelectList(text);
        const std::vector<const SelectItem*> items = itemsOfFields(select, fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            FieldInfo& f = fields[i];
            const SelectItem* item = items[size_t(i)];
            const QString table = !f.baseTable.isEmpty() && isTable(f.baseTable)
                                      ? f.baseTable
                                      : (select ? select->from : QString());
            if (item && item->kind == SelectItem::Kind::Expression) {
                f.baseTable = table;
                f.baseColumn.clear();
                f.baseUnknown = false;
                continue;
            }
            QString column;
            if (!item)
                column = f.baseColumn.compare(f.name, Qt::CaseInsensitive) != 0 ? f.baseColumn : QString();
            else
                column = item->kind == SelectItem::Kind::Star ? f.name : item->column;
            const bool known = !table.isEmpty() && !column.isEmpty() && hasColumn(table, column);
            f.baseTable = known ? table : QString();
            f.baseColumn = known ? column : QString();
            f.baseUnknown = !known;
        }
    }

    // The select-list item of each of `count` fields, by position; the columns of a star lie
    // between the items before it and those after it. Null where that cannot be told.
    static std::vector<const SelectItem*> itemsOfFields(const std::optional<SelectList>& select,
                                                        qsizetype count) {
        static const SelectItem star{SelectItem::Kind::Star, {}};
        std::vector<const SelectItem*> out(size_t(count), nullptr);
        if (!select) return out;
        const std::vector<SelectItem>& items = select->items;
        const auto isStar = [](const SelectItem& it) { return it.kind == SelectItem::Kind::Star; };
        const auto first = std::find_if(items.begin(), items.end(), isStar);
        if (first == items.end()) {
            if (qsizetype(items.size()) == count)
                for (size_t i = 0; i < items.size(); ++i)
                    out[i] = &items[i];
            return out;
        }
        const auto last = std::find_if(items.rbegin(), items.rend(), isStar).base() - 1;
        const size_t before = size_t(first - items.begin());
        const size_t after = size_t(items.end() - last - 1);
        if (before + after > size_t(count)) return out;
        for (size_t i = 0; i < before; ++i)
            out[i] = &items[i];
        for (size_t j = 0; j < after; ++j)
            out[size_t(count) - after + j] = &*(last + 1 + qsizetype(j));
        // Between two stars only stars: then every column between is a star's.
        if (std::all_of(first, last + 1, isStar))
            for (size_t i = before; i < size_t(count) - after; ++i)
                out[i] = &star;
        return out;
    }

    bool isTable(const QString& name) {
        const QString key = name.toLower();
        if (!tables_.contains(key)) {
            tables_.clear();
            for (const QString& t : tableNames(false))
                tables_.insert(t.toLower());
        }
        return tables_.contains(key);
    }

    // Whether `table` has `column`. A column the kept list lacks is looked for in a fresh one:
    // the table may have changed since it was read.
    bool hasColumn(const QString& table, const QString& column) {
        const QString key = table.toLower();
        const QString name = column.toLower();
        if (const auto it = columns_.constFind(key); it != columns_.constEnd() && it->contains(name))
            return true;
        QSet<QString> names;
        for (const FieldInfo& f : columns(table))
            names.insert(f.name.toLower());
        const bool found = names.contains(name);
        columns_.insert(key, std::move(names));
        return found;
    }

    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    bool connected_ = false;
    int timeout_ = 30;
    QSet<QString> tables_;
    QHash<QString, QSet<QString>> columns_;
};

} // namespace

std::unique_ptr<Engine> openOdbc(const ConnectionTarget& target) {
    return std::make_unique<OdbcEngine>(target);
}

} // namespace platform::db
