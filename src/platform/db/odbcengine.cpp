// SQL Server through ODBC (FreeTDS), on the ODBC API itself: ODBC 3 behaviour, the command time-out
// set on every statement, every result and every diagnostic of a batch, MONEY as an amount. The
// system's SQL goes to the server unchanged.
#include "catalogsql.h"
#include "connstring.h"
#include "engine.h"
#include "odbcsupport.h"
#include "odbcvalues.h"

#include "platform/currency.h"
#include "platform/fieldtypes.h"

#include <QDateTime>

#include <sqlext.h>

#include <algorithm>
#include <deque>

namespace platform::db {

// The provider's error number for an ODBC diagnostic, by its SQL state and native error, as
// the OLE DB provider for SQL Server reports them.
ErrorItem odbcErrorItem(const QString& state, int native, const QString& message) {
    using namespace code;
    // Source, text, SQL state and native error are kept as the driver gave them. Only the number,
    // and for a broken or unreachable link the native error, are rewritten by the branches below.
    // The branches are tried in order, so the first that matches wins.
    ErrorItem it;
    it.source = QString::fromLatin1(kProviderSource);
    it.description = message;
    it.sqlState = state;
    it.nativeError = native;
    // FreeTDS's own numbers for a link that broke under a statement: read or write failed (20004,
    // 20006), unexpected end of the stream (20017), the connection is dead (20047).
    const bool linkLost = state == QLatin1String("08S01") || state == QLatin1String("08003") ||
                          native == 20004 || native == 20006 || native == 20017 || native == 20047;
    // A lost link is tested before the general 08 class. This keeps 08S01 and 08003 from being
    // reported as a server not found. The native error is replaced so that lost() in the engine
    // recognises the entry, whatever number the driver used.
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

// With a null handle the result is empty. failure() relies on this to fall back to the
// connection's records.
QList<ErrorItem> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QList<ErrorItem> out;
    if (!handle) return out;
    // Records are numbered from 1. Reading stops at the first record SQLGetDiagRec does not
    // return, which is normally SQL_NO_DATA past the last one, and after 49 records at most.
    for (SQLSMALLINT i = 1; i < 50; ++i) {
        // Five characters of state plus the terminating NUL.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRec(type, handle, i, state, &native, message, SQLSMALLINT(sizeof message), &length);
        if (!SQL_SUCCEEDED(r)) break;
        // The driver reports the full length of the message even when it cut it, so the length is
        // clamped to the buffer. A message over 2047 bytes therefore arrives cut.
        length = std::clamp<SQLSMALLINT>(length, 0, SQLSMALLINT(sizeof message - 1));
        // The state is always taken as exactly five Latin-1 characters.
        out << odbcErrorItem(QString::fromLatin1(reinterpret_cast<const char*>(state), 5), int(native),
                             QString::fromUtf8(reinterpret_cast<const char*>(message), length));
    }
    return out;
}

QList<ErrorItem> failure(SQLHSTMT statement, SQLHDBC connection) {
    QList<ErrorItem> items = diagnostics(SQL_HANDLE_STMT, statement);
    // A statement that was never allocated, or that has no records, falls back to the connection
    // handle's diagnostics.
    if (items.isEmpty()) items = diagnostics(SQL_HANDLE_DBC, connection);
    // The list is never empty when it leaves here. openFailure and collectResults both read its
    // first entry.
    if (items.isEmpty())
        items << ErrorItem{code::GeneralFailure, 0,
                           QStringLiteral("El controlador ODBC informó un error sin describirlo."),
                           QStringLiteral("HY000"), QString::fromLatin1(kProviderSource)};
    return items;
}

SQLHSTMT allocateStatement(SQLHDBC connection, QList<ErrorItem>& failed) {
    SQLHSTMT st = nullptr;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &st))) return st;
    // The null statement makes failure() read only the connection's records.
    failed = failure(nullptr, connection);
    return nullptr;
}

} // namespace odbc

namespace {

using odbc::Bindings;
using odbc::columnText;
using odbc::fieldOf;
using odbc::readValue;

bool ok(SQLRETURN r) {
    return SQL_SUCCEEDED(r);
}

// collectResults stops walking the results as soon as any entry is a lost link or a time-out,
// instead of asking the connection for more.
bool lost(const QList<ErrorItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ErrorItem& e) {
        return e.nativeError == code::NativeLostConnection || e.number == code::Timeout;
    });
}

// A statement handle with the command time-out set; freed when left.
class Statement {
public:
    // If allocation fails, the constructor throws before the object exists, so the destructor
    // never frees a null handle. A negative time-out is sent as 0, which ODBC takes as no
    // time-out.
    Statement(SQLHDBC dbc, int timeout) : dbc_(dbc) {
        QList<ErrorItem> failed;
        st_ = odbc::allocateStatement(dbc, failed);
        if (!st_) throw DbFailure{failed};
        SQLSetStmtAttr(st_, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(timeout, 0))), SQL_IS_UINTEGER);
    }
    // Runs on every way out of the method that made the Statement, including a DbFailure thrown by
    // raise().
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, st_); }
    // A copy would free the same statement handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return st_; }
    // Read while the handle is still alive; once the Statement is gone its records are gone too.
    QList<ErrorItem> failure() const { return odbc::failure(st_, dbc_); }
    [[noreturn]] void raise() const { throw DbFailure{failure()}; }

private:
    SQLHDBC dbc_;
    SQLHSTMT st_ = nullptr;
};

// Holds one ODBC environment and one connection for its whole life. Each call makes its own
// Statement, so no statement state carries over between calls. timeout_ is read when each
// Statement is created, so setTimeout affects later calls only.
class OdbcEngine final : public Engine {
public:
    explicit OdbcEngine(const ConnectionTarget& target) {
        const QByteArray connect = odbcConnectionString(target).toUtf8(); // refuses what cannot be carried
        // The ODBC 3 version has to be set on the environment before a connection handle can be
        // allocated on it. If any of the three steps fails, release() frees whatever was made.
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)) ||
            !ok(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
            !ok(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
            release();
            throw DbFailure{{ErrorItem{code::GeneralFailure, 0,
                                       QStringLiteral("No se pudo iniciar ODBC (unixODBC) en este equipo."),
                                       QStringLiteral("IM004"), QString::fromLatin1(kProviderSource)}}};
        }
        // Set before SQLDriverConnect, because ODBC applies the login time-out only to a
        // connection not yet made.
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(15)),
                          SQL_IS_UINTEGER);
        // With SQL_DRIVER_NOPROMPT no dialog is shown. A connection string that lacks anything the
        // driver needs simply fails.
        const SQLRETURN r = SQLDriverConnect(
            dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.constData())),
            SQLSMALLINT(connect.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        // The diagnostics are read before release() frees the connection handle that holds them.
        if (!ok(r)) {
            QList<ErrorItem> items = odbc::failure(nullptr, dbc_);
            release();
            throw DbFailure{openFailure(items, target)};
        }
        // Set only after a successful connect, so release() disconnects only a live link.
        connected_ = true;
        // Which database answered decides how write-backs are written and how the session reads
        // date texts; a driver that cannot say is not used.
        char dbms[128] = {};
        SQLSMALLINT dbmsLength = 0;
        if (!ok(SQLGetInfo(dbc_, SQL_DBMS_NAME, dbms, SQLSMALLINT(sizeof dbms), &dbmsLength))) {
            QList<ErrorItem> items = odbc::failure(nullptr, dbc_);
            release();
            throw DbFailure{items};
        }
        // The reported length may be larger than the buffer, so it is clamped. qstrnlen also stops
        // at the first NUL.
        const QByteArray name(dbms, qstrnlen(dbms, std::clamp<SQLSMALLINT>(dbmsLength, 0, SQLSMALLINT(sizeof dbms - 1))));
        // Any name containing "SQL Server" picks that dialect, and a name starting with "SQLite"
        // picks the SQLite one. Anything else leaves None, and describe() then answers every name
        // as Missing.
        if (name.contains("SQL Server"))
            dialect_ = WriteDialect::SqlServer;
        else if (name.startsWith("SQLite"))
            dialect_ = WriteDialect::SQLite;
        // Day-first texts that reach the server from outside the program read as meant, whatever
        // the login's language; the program's own dates travel as ISO 8601, read alike anyway.
        try {
            // Runs through execute(), so it uses the ordinary statement path and timeout_. A
            // constructor that throws gets no destructor call, which is why the catch releases the
            // handles before rethrowing.
            if (dialect_ == WriteDialect::SqlServer) execute(QStringLiteral("SET DATEFORMAT dmy"), nullptr, nullptr);
        } catch (const DbFailure&) {
            release();
            throw;
        }
    }
    ~OdbcEngine() override { release(); }

    // SQLExecDirect sends the text unprepared, so a batch of several statements goes to the server
    // whole. collectResults walks every result the batch yields.
    void execute(const QString& text, std::optional<ResultSet>* rows, long* affected) override {
        Statement st(dbc_, timeout_);
        const QByteArray sql = text.toUtf8();
        const SQLRETURN r = SQLExecDirect(
            st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQLINTEGER(sql.size()));
        collectResults(st, r, rows, affected);
    }

    // Each value becomes a nameless input parameter with type 0. bind() always picks an input's
    // SQL type from the value's own type.
    long executeBound(const QString& sql, const QVariantList& values, std::optional<ResultSet>* rows) override {
        QList<Parameter> params;
        for (const QVariant& v : values)
            params.append(Parameter{QString(), 0, direction::Input, 0, v});
        long affected = 0;
        executeCommand(sql, params, rows, &affected);
        return affected;
    }

    // The text is prepared first, then each parameter is bound as an input at marker i + 1.
    void executeCommand(const QString& text, QList<Parameter>& params, std::optional<ResultSet>* rows,
                        long* affected) override {
        Statement st(dbc_, timeout_);
        const QByteArray sql = text.toUtf8();
        if (!ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())),
                           SQLINTEGER(sql.size()))))
            st.raise();
        // b owns the buffers the driver reads during SQLExecute, so it stays in scope until every
        // result has been collected.
        Bindings b(st.get());
        for (int i = 0; i < params.size(); ++i)
            b.input(SQLUSMALLINT(i + 1), params[i].Value);
        // bound() is false once any SQLBindParameter failed; the statement's diagnostics then say
        // why.
        if (!b.bound()) st.raise();
        collectResults(st, SQLExecute(st.get()), rows, affected);
    }

    // Uses the ODBC call escape. For example, a return value plus two other parameters gives {? =
    // CALL name(?,?)}. The name is inserted exactly as given.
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
        // order[k] is the index in params of the parameter bound at marker k + 1. For example,
        // params [input A, return R, output B] give order [1, 0, 2].
        for (int i = 0; i < params.size(); ++i)
            if (params[i].Direction == direction::ReturnValue)
                order.prepend(i);
            else
                order.append(i);
        Bindings b(st.get());
        for (int k = 0; k < order.size(); ++k) {
            const Parameter& p = params[order[k]];
            // Every direction other than Input and InputOutput, that is Output and ReturnValue,
            // binds as SQL_PARAM_OUTPUT. A return value is bound as an integer whatever its Type
            // says.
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
        // Passing nullptr for the count means row counts from the procedure are added up and then
        // dropped.
        collectResults(st, SQLExecute(st.get()), rows, nullptr);
        // Outputs arrive once every result has been read.
        for (int k = 0; k < order.size(); ++k)
            if (params[order[k]].Direction != direction::Input)
                params[order[k]].Value = b.value(SQLUSMALLINT(k + 1));
    }

    // Transactions are opened and closed by statements on this connection, not through the ODBC
    // autocommit attribute.
    void begin() override { execute(QStringLiteral("BEGIN TRANSACTION"), nullptr, nullptr); }
    void commit() override { execute(QStringLiteral("COMMIT TRANSACTION"), nullptr, nullptr); }
    void rollback() override { execute(QStringLiteral("ROLLBACK TRANSACTION"), nullptr, nullptr); }

    QStringList tableNames(bool views) override {
        Statement st(dbc_, timeout_);
        const QByteArray types = views ? QByteArrayLiteral("TABLE,VIEW") : QByteArrayLiteral("TABLE");
        // No catalog, schema or name filter is given, only the type list. Column 3 of the result
        // is TABLE_NAME, so names come back without their schema.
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
        // With SQL_ATTR_METADATA_ID set, the driver takes the table argument as an identifier
        // rather than a search pattern, so a name holding _ or % matches only itself.
        SQLSetStmtAttr(st.get(), SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_TRUE)), 0);
        const QByteArray name = table.toUtf8();
        if (!ok(SQLColumns(st.get(), nullptr, 0, nullptr, 0,
                           reinterpret_cast<SQLCHAR*>(const_cast<char*>(name.constData())),
                           SQLSMALLINT(name.size()), nullptr, 0)))
            st.raise();
        QList<FieldInfo> out;
        // In SQLColumns' result, columns 4 to 7 are COLUMN_NAME, DATA_TYPE, TYPE_NAME and
        // COLUMN_SIZE. A negative size is read as 0.
        while (ok(SQLFetch(st.get()))) {
            const QString column = readValue(st.get(), 4, platform::adtype::VarChar).toString();
            const SQLSMALLINT type = SQLSMALLINT(readValue(st.get(), 5, platform::adtype::Integer).toInt());
            const QString typeName = readValue(st.get(), 6, platform::adtype::VarChar).toString();
            const SQLULEN size =
                SQLULEN(std::max(readValue(st.get(), 7, platform::adtype::Integer).toInt(), 0));
            FieldInfo f = fieldOf(column, type, size, typeName);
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
        // In SQLPrimaryKeys' result, column 4 is COLUMN_NAME and column 5 is KEY_SEQ.
        while (ok(SQLFetch(st.get())))
            keys.append({readValue(st.get(), 5, platform::adtype::Integer).toInt(),
                         readValue(st.get(), 4, platform::adtype::VarChar).toString()});
        // Sorting the (sequence, name) pairs puts the key columns in their declared order. For
        // example, (2, B), (1, A) gives A, B.
        std::sort(keys.begin(), keys.end());
        QStringList out;
        for (const auto& k : keys)
            out << k.second;
        return out;
    }

    void setDefaultDatabase(const QString& database) override {
        // Bracketing makes a database name with blanks or a ] reach USE whole.
        execute(QStringLiteral("USE ") + quoteIdentifier(database), nullptr, nullptr);
    }
    void setTimeout(int seconds) override { timeout_ = seconds; }
    QString quoteIdentifier(const QString& name) const override {
        // A ] inside the name is doubled. For example, a]b becomes [a]]b].
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) +
               QLatin1Char(']');
    }

    // The statement went to the database unchanged, so the name means what the database makes of it.
    CatalogObject describe(const ObjectName& name) override {
        // Catalog queries go through executeBound, so they use timeout_ and the same error mapping
        // as generated SQL. A query that yields no result with columns gives an empty ResultSet.
        const CatalogQuery query = [this](const QString& sql, const QVariantList& values) {
            std::optional<ResultSet> rows;
            executeBound(sql, values, &rows);
            return rows ? std::move(*rows) : ResultSet();
        };
        switch (dialect_) {
        case WriteDialect::SqlServer:
            return describeSqlServer(query, name, objectSql(name));
        case WriteDialect::SQLite:
            // SQLite names a table by its database alone: "otra.T".
            if (!name.database.isEmpty()) return CatalogObject{};
            return describeSqlite(query, name.schema, name.name);
        case WriteDialect::None:
            break;
        }
        return CatalogObject{};
    }
    QString objectSql(const ObjectName& name) const override {
        // Each written part is bracketed by quoteIdentifier; joinedName decides how the parts are
        // joined.
        return joinedName(name, [this](const QString& part) { return quoteIdentifier(part); });
    }
    WriteDialect writeDialect() const override { return dialect_; }

private:
    // Each handle is freed only if it is held, and then set to null, so a second call does
    // nothing. The connection is disconnected first, then freed, and the environment goes last,
    // because a child handle has to be freed before its parent.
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
            // A driver-manager state (IM...) or a library the manager could not load means the
            // driver is not there. The message names the driver from COTIZACIONES_ODBC_DRIVER, or
            // FreeTDS when that variable is empty.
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
        // r starts as the return of the execute call and then becomes the return of each
        // SQLMoreResults. The walk ends at SQL_NO_DATA or after 10000 rounds.
        QList<ErrorItem> errors;
        long total = 0;
        for (int guard = 0; guard < 10000 && r != SQL_NO_DATA; ++guard) {
            if (r == SQL_ERROR) {
                const QList<ErrorItem> failed = st.failure();
                // No further result to ask for: the driver manager says so out of sequence.
                if (guard > 0 && failed.first().sqlState == QLatin1String("HY010")) break;
                // The errors of each result are collected and the walk goes on to the next result,
                // so every message of a batch reaches the caller together.
                errors += failed;
                if (lost(errors)) break;
            } else if (ok(r)) {
                SQLSMALLINT cols = 0;
                SQLNumResultCols(st.get(), &cols);
                if (cols > 0) {
                    // Only the first result with columns is read into rows. Later ones, and every
                    // one when rows is null, are skipped by SQLMoreResults without being fetched.
                    if (rows && !rows->has_value()) {
                        *rows = fetch(st, cols, errors);
                        if (lost(errors)) break;
                    }
                } else {
                    // n stays -1 when the driver gives no count, and only positive counts are
                    // added. For example, an UPDATE of 3 rows followed by a DELETE of 2 gives 5.
                    SQLLEN n = -1;
                    SQLRowCount(st.get(), &n);
                    if (n > 0) total += long(n);
                }
            }
            r = SQLMoreResults(st.get());
        }
        // The count is written before any throw, so a caller that catches the failure still sees
        // what was counted.
        if (affected) *affected = total;
        if (!errors.isEmpty()) throw DbFailure{errors};
    }

    // The columns are described first, so each value is read as the type its field was given. A
    // failed fetch or read ends the rows but keeps those already read, and adds its errors for
    // collectResults to raise.
    ResultSet fetch(const Statement& st, SQLSMALLINT cols, QList<ErrorItem>& errors) {
        ResultSet rs;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
            SQLCHAR name[512] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(st.get(), c, name, SQLSMALLINT(sizeof name), &nameLength, &type, &size, &digits,
                           &nullable);
            // The same clamp as for diagnostics: the length the driver reports can exceed the
            // buffer.
            nameLength = std::clamp<SQLSMALLINT>(nameLength, 0, SQLSMALLINT(sizeof name - 1));
            FieldInfo f = fieldOf(QString::fromUtf8(reinterpret_cast<const char*>(name), nameLength), type,
                                  size, columnText(st.get(), c, SQL_DESC_TYPE_NAME));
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

    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    bool connected_ = false;
    int timeout_ = 30;
    WriteDialect dialect_ = WriteDialect::None;
};

} // namespace

std::unique_ptr<Engine> openOdbc(const ConnectionTarget& target) {
    return std::make_unique<OdbcEngine>(target);
}

} // namespace platform::db
