// The embedded engine: SQLite through Qt SQL's driver, with the SQL Server dialect translated
// on the way and SQL Server's comparison rules registered on the handle.
#include "catalogsql.h"
#include "connection.h"
#include "engine.h"

#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/fieldtypes.h"
#include "platform/sqlite/sqlitefunctions.h"
#include "platform/sqlite/tsqldialect.h"
#include "platform/sqlite/tsqlschema.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace platform::db {

namespace {

const QString kSqliteSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

bool looksLikeStoredDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return re.match(s).hasMatch() &&
           QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

ErrorItem item(int number, int native, const QString& description, const QString& state) {
    return ErrorItem{number, native, description, state, kSqliteSource};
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
    {"Divide by zero error", 8134, code::DataOverflow, "22012"},
    {"Arithmetic overflow error", 8115, code::DataOverflow, "22003"},
    {"Adding a value to a 'datetime' column caused an overflow", 517, code::DataOverflow, "22008"},
    {"Operand data type", 8117, code::CommandTextError, "42000"},
    {"An invalid floating point operation occurred", 3623, code::CommandTextError, "42000"},
    {"Invalid length parameter passed to the", 537, code::CommandTextError, "42000"},
};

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
// arithmetic (divide by zero, overflow) end only their statement.
bool statementLevel(const ErrorItem& e) {
    return e.number == code::IntegrityViolation || e.nativeError == code::NativeTruncation ||
           e.nativeError == 8134 || e.nativeError == 8115 || e.nativeError == 517;
}

// Only blanks (or nothing): no statement to run.
bool blank(const QString& sql) {
    for (const QChar c : sql)
        if (!c.isSpace()) return false;
    return true;
}

QVariant columnValue(sqlite3_stmt* st, int col, int type) {
    const int storage = sqlite3_column_type(st, col);
    if (storage == SQLITE_NULL) return QVariant();
    using namespace platform::adtype;
    switch (type) {
    case Date:
    case DBDate:
    case DBTime:
    case DBTimeStamp:
        // Kept as the stored text; the recordset turns it into a date when it is read.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    case Boolean:
        return QVariant(sqlite3_column_int64(st, col) != 0);
    case Integer:
    case SmallInt:
    case UnsignedTinyInt:
        if (storage == SQLITE_INTEGER) return QVariant(int(sqlite3_column_int64(st, col)));
        return QVariant(int(sqlite3_column_double(st, col)));
    case BigInt:
        return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case platform::adtype::Currency:
    case Double:
    case Single:
    case Numeric:
        return QVariant(sqlite3_column_double(st, col));
    case 0:
        if (storage == SQLITE_INTEGER) return QVariant(qlonglong(sqlite3_column_int64(st, col)));
        if (storage == SQLITE_FLOAT) return QVariant(sqlite3_column_double(st, col));
        [[fallthrough]];
    default:
        if (storage == SQLITE_BLOB)
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)),
                              sqlite3_column_bytes(st, col));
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
        const QByteArray t = isoDateTime(dt).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QByteArray t = isoDateTime(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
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

// The values bound to a statement's markers, in order: a list, or a run of a command's
// parameters bound where they are, without a copy.
struct Binds {
    const QVariantList* list = nullptr;
    const Parameter* params = nullptr;
    qsizetype count = 0;

    qsizetype size() const { return list ? list->size() : count; }
    const QVariant& operator[](qsizetype i) const { return list ? (*list)[i] : params[i].Value; }
};

class Statement {
public:
    // Prepared as a statement used soon and let go (SQLite's lookaside memory): most are, and
    // the ones kept are few.
    Statement(sqlite3* db, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        rc_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }
    // Its columns as the statement describes them, read once.
    const QList<FieldInfo>& fields() {
        if (!fieldsRead_) {
            const int cols = sqlite3_column_count(st_);
            fields_.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                FieldInfo f = fieldFromDeclaredType(QString::fromUtf8(sqlite3_column_name(st_, c)),
                                                    QString::fromUtf8(sqlite3_column_decltype(st_, c)));
                fields_.append(f);
            }
            fieldsRead_ = true;
        }
        return fields_;
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
    QList<FieldInfo> fields_;
    bool fieldsRead_ = false;
};

// A batch made ready to run: its translation and its statements, prepared. One that prepared
// whole is kept by its text, so the same text is translated and prepared once.
struct Batch {
    struct Prepared {
        std::unique_ptr<Statement> condition, sql, elseSql;
    };
    platform::sqlite::Translation translation;
    std::vector<Prepared> prepared;
    // CREATE, DROP or ALTER inside: each statement is compiled when its turn comes.
    bool changesTables = false;
    // Running, or its rows being read: whoever sends the same text meanwhile gets a batch of
    // their own.
    bool inUse = false;
    // When it was last run, to let go of the one unused longest.
    quint64 lastUse = 0;
    // Not sent again yet since it was compiled.
    bool once = true;
};

// Holds a batch for one run; afterwards its statements are reset and their values cleared, so
// the next run starts clean and no read stays open.
class BatchUse {
public:
    explicit BatchUse(std::shared_ptr<Batch> batch) : batch_(std::move(batch)) { batch_->inUse = true; }
    ~BatchUse() { release(); }
    BatchUse(const BatchUse&) = delete;
    BatchUse& operator=(const BatchUse&) = delete;
    Batch* operator->() const { return batch_.get(); }
    void release() {
        if (!batch_) return;
        for (auto& p : batch_->prepared)
            for (const auto* st : {&p.condition, &p.sql, &p.elseSql})
                if (*st && (*st)->get()) {
                    sqlite3_reset((*st)->get());
                    sqlite3_clear_bindings((*st)->get());
                }
        batch_->inUse = false;
        batch_.reset();
    }

private:
    std::shared_ptr<Batch> batch_;
};

// The schema as the batch's check left it: translating does not read its version again.
class CheckedSchema final : public platform::sqlite::Schema {
public:
    explicit CheckedSchema(const platform::sqlite::SqliteSchema& schema) : schema_(schema) {}
    QList<platform::sqlite::Column> columns(const QString& table) const override {
        return schema_.columns(table);
    }

private:
    const platform::sqlite::SqliteSchema& schema_;
};

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(const ConnectionTarget& target) {
        static QAtomicInt counter;
        name_ = QStringLiteral("cotiz-sqlite-%1").arg(counter.fetchAndAddRelaxed(1));
        const QString path =
            target.kind == ConnectionTarget::Kind::SQLite
                ? QDir(target.server).filePath(target.database.trimmed() + QStringLiteral(".db"))
                : target.database;
        // A missing file is an error: never create an empty database by mistake.
        if (target.database.trimmed().isEmpty() || !QFileInfo(path).isFile())
            throw DbFailure{{item(code::GeneralFailure, code::NativeCannotOpenDatabase,
                                  QStringLiteral("Cannot open database \"") + target.database +
                                      QStringLiteral("\" requested by the login. The login failed. (") +
                                      path + QLatin1Char(')'),
                                  QStringLiteral("42000"))}};
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                const QString message = db.lastError().text();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name_);
                throw DbFailure{{item(code::GeneralFailure, code::NativeCannotOpenDatabase, message,
                                      QStringLiteral("42000"))}};
            }
            const QVariant h = db.driver()->handle();
            handle_ = *static_cast<sqlite3* const*>(h.constData());
        }
        // "x" is a name, never a text: a misspelt column is error 207, not a constant.
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        platform::sqlite::registerFunctions(handle_);
        schema_ = std::make_unique<platform::sqlite::SqliteSchema>(handle_);
        // A file that is not a database fails here rather than on the first statement.
        try {
            run(QStringLiteral("PRAGMA foreign_keys = ON"), nullptr, nullptr);
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"), nullptr, nullptr);
        } catch (...) {
            closeDb();
            throw;
        }
    }
    ~SqliteEngine() override { closeDb(); }

    void execute(const QString& text, std::optional<ResultSet>* rows, long* affected) override {
        runBatch(text, nullptr, rows, affected);
    }

    void executeCommand(const QString& text, QList<Parameter>& params, std::optional<ResultSet>* rows,
                        long* affected) override {
        runBatch(text, &params, rows, affected);
    }

    // A batch; with `params`, its "?" markers take their values in order across its statements.
    void runBatch(const QString& text, const QList<Parameter>* params, std::optional<ResultSet>* rows,
                  long* affected) {
        checkSchema();
        BatchUse batch(batchFor(text));
        const auto& statements = batch->translation.statements;
        if (batch->changesTables) schemaHeld_ = false;
        QList<ErrorItem> errors;
        long total = 0;
        qsizetype nextParameter = 0;
        // The values for the markers of one prepared statement, taken from the parameters in turn.
        const auto valuesFor = [&](const std::unique_ptr<Statement>& st) {
            const int count = st && st->get() ? sqlite3_bind_parameter_count(st->get()) : 0;
            Binds values;
            if (!params) return values;
            values.params = params->constData() + nextParameter;
            values.count = std::min<qsizetype>(count, params->size() - nextParameter);
            nextParameter += values.count;
            return values;
        };
        for (qsizetype k = 0; k < statements.size(); ++k) {
            const auto& s = statements[k];
            Batch::Prepared& p = batch->prepared[size_t(k)];
            try {
                switch (s.kind) {
                case platform::sqlite::Statement::Kind::Begin:
                    begin();
                    break;
                case platform::sqlite::Statement::Kind::Commit:
                    commit();
                    break;
                case platform::sqlite::Statement::Kind::Rollback:
                    rollback();
                    break;
                case platform::sqlite::Statement::Kind::XactAbortOn:
                    xactAbort_ = true;
                    break;
                case platform::sqlite::Statement::Kind::XactAbortOff:
                    xactAbort_ = false;
                    break;
                case platform::sqlite::Statement::Kind::Sql: {
                    bool yes = true;
                    if (!s.condition.isEmpty()) yes = scalarTrue(s.condition, p.condition);
                    const QString& sql = yes ? s.sql : s.elseSql;
                    if (blank(sql)) break;
                    std::unique_ptr<Statement>& st = yes ? p.sql : p.elseSql;
                    total += run(sql, st, rows && !rows->has_value() ? rows : nullptr, valuesFor(st));
                    break;
                }
                }
            } catch (const DbFailure& f) {
                errors += f.items;
                // With XACT_ABORT ON any error undoes the whole transaction and ends the batch.
                if (xactAbort_) {
                    abandonTransaction();
                    break;
                }
                if (!statementLevel(f.items.value(0))) break;
            }
        }
        if (affected) *affected = total;
        if (!errors.isEmpty()) throw DbFailure{errors};
    }

    // Once per batch: a schema changed since the last batch (here or by another connection)
    // makes every kept translation stale. While this connection holds the write lock no other can
    // change the schema: a check made holding it stands until the transaction ends or a batch here
    // changes tables.
    void checkSchema() {
        if (schemaHeld_ && sqlite3_txn_state(handle_, "main") == SQLITE_TXN_WRITE) return;
        if (schema_->changed()) forgetBatches();
        schemaHeld_ = sqlite3_txn_state(handle_, "main") == SQLITE_TXN_WRITE;
    }

    // The batch of `text`: the kept one, or one translated and prepared now (kept when every
    // statement prepared and it changes no table).
    std::shared_ptr<Batch> batchFor(const QString& text) {
        // The text found last, sent again as the same string (a command's, row after row), is
        // known without hashing it: a shared buffer cannot change while both hold it.
        if (lastBatch_ && text.isSharedWith(lastText_) && text.constData() == lastText_.constData() &&
            text.size() == lastText_.size() && !lastBatch_->inUse) {
            std::shared_ptr<Batch> batch = lastBatch_;
            return sentAgain(batch);
        }
        if (const auto it = batches_.constFind(text); it != batches_.constEnd() && !(*it)->inUse) {
            std::shared_ptr<Batch> batch = *it;
            lastText_ = text;
            lastBatch_ = batch;
            return sentAgain(batch);
        }
        ++compilations_;
        auto batch = std::make_shared<Batch>();
        const CheckedSchema schema(*schema_);
        batch->translation = platform::sqlite::translate(text, &schema);
        const auto& translation = batch->translation;
        if (!translation.error.isEmpty()) {
            // The translator refuses what the server refuses at compile time.
            const int native = translation.nativeError ? translation.nativeError : code::NativeSyntax;
            throw DbFailure{
                {item(code::CommandTextError, native, translation.error, QStringLiteral("42000"))}};
        }
        // Every statement of the batch is prepared before any runs: a batch that does not compile
        // does nothing, as on SQL Server. A table that the batch itself creates is looked up when its
        // statement runs, as SQL Server resolves names late.
        batch->prepared.resize(size_t(translation.statements.size()));
        // A batch that changes tables is compiled statement by statement as it runs: what follows
        // the change is checked against the tables as the change leaves them.
        static const QRegularExpression ddlRe(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const auto& s : translation.statements)
            if (s.kind == platform::sqlite::Statement::Kind::Sql && ddlRe.match(s.sql).hasMatch())
                batch->changesTables = true;
        bool whole = !batch->changesTables;
        const auto prepare = [&](const QString& sql, std::unique_ptr<Statement>& out) {
            if (sql.trimmed().isEmpty()) return;
            auto st = std::make_unique<Statement>(handle_, sql);
            if (st->rc() == SQLITE_OK) {
                out = std::move(st);
            } else {
                // Names are resolved when the statement runs, as SQL Server does.
                const QString why = QString::fromUtf8(sqlite3_errmsg(handle_));
                if (!batch->changesTables && !why.startsWith(QLatin1String("no such table"))) throw failure();
                whole = false;
            }
        };
        for (qsizetype k = 0; k < translation.statements.size(); ++k) {
            const auto& s = translation.statements[k];
            if (s.kind != platform::sqlite::Statement::Kind::Sql) continue;
            prepare(s.condition, batch->prepared[size_t(k)].condition);
            prepare(s.sql, batch->prepared[size_t(k)].sql);
            prepare(s.elseSql, batch->prepared[size_t(k)].elseSql);
        }
        if (whole) keep(text, batch);
        return batch;
    }

    // Most texts come once (a look-up by a code written into it), and a statement kept alive
    // holds memory the next ones would use: a new text waits among the last few compiled and goes
    // unless it comes again; a text sent again stays among so many, the one unused longest going
    // first. A text let go is remembered by its hash alone for a while, so one that an operation
    // sends once each time (with other texts in between) is known as sent again and stays.
    void keep(const QString& key, const std::shared_ptr<Batch>& batch) {
        forgetLast();
        batch->lastUse = ++uses_;
        // One sent again may be replaced by a new one while it is in use.
        if (const auto it = batches_.constFind(key); it != batches_.constEnd() && !(*it)->once) --sentAgain_;
        batches_.insert(key, batch);
        const size_t hash = qHash(key);
        if (const auto d = std::find(dropped_.begin(), dropped_.end(), hash); d != dropped_.end()) {
            dropped_.erase(d);
            sentAgain(batch);
            return;
        }
        newKeys_.push_back({key, batch.get()});
        while (newKeys_.size() > kNewBatches) {
            const auto it = batches_.constFind(newKeys_.front().first);
            if (it != batches_.constEnd() && it->get() == newKeys_.front().second && (*it)->once &&
                !(*it)->inUse) {
                batches_.erase(it);
                dropped_.push_back(qHash(newKeys_.front().first));
                if (dropped_.size() > kDropped) dropped_.pop_front();
            }
            newKeys_.pop_front();
        }
    }

    const std::shared_ptr<Batch>& sentAgain(const std::shared_ptr<Batch>& batch) {
        batch->lastUse = ++uses_;
        if (batch->once) {
            batch->once = false;
            if (++sentAgain_ > kKeptBatches) {
                auto oldest = batches_.end();
                for (auto it = batches_.begin(); it != batches_.end(); ++it)
                    if (!(*it)->once && !(*it)->inUse &&
                        (oldest == batches_.end() || (*it)->lastUse < (*oldest)->lastUse))
                        oldest = it;
                if (oldest != batches_.end()) {
                    forgetLast();
                    batches_.erase(oldest);
                    --sentAgain_;
                }
            }
        }
        return batch;
    }

    // A batch in use stays with its user until it is done with it.
    void forgetBatches() {
        forgetLast();
        batches_.clear();
        newKeys_.clear();
        sentAgain_ = 0;
    }

    // Whenever the kept batches change, the one found last is looked up again.
    void forgetLast() {
        lastBatch_.reset();
        lastText_.clear();
    }

    // Generated SQLite text ("?" placeholders, no dialect), kept like the batches: a recordset
    // writing row after row sends the same one again and again.
    std::shared_ptr<Batch> generated(const QString& sql) {
        const QString key = QChar(0) + sql;
        if (const auto it = batches_.constFind(key); it != batches_.constEnd() && !(*it)->inUse)
            return sentAgain(*it);
        ++compilations_;
        auto batch = std::make_shared<Batch>();
        batch->prepared.resize(1);
        auto st = std::make_unique<Statement>(handle_, sql);
        if (st->rc() != SQLITE_OK) throw failure();
        batch->prepared[0].sql = std::move(st);
        keep(key, batch);
        return batch;
    }

    long executeBound(const QString& sql, const QVariantList& values, std::optional<ResultSet>* rows) override {
        BatchUse batch(generated(sql));
        if (rows) {
            run(sql, batch->prepared[0].sql, rows, &values);
            return sqlite3_changes(handle_);
        }
        sqlite3_stmt* st = batch->prepared[0].sql->get();
        if (!st) return 0;
        for (int i = 0; i < values.size(); ++i)
            bindValue(st, i + 1, values[i]);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) throw failure();
        return sqlite3_changes(handle_);
    }

    // The engine's own statements (transactions, the schema queries), prepared once too.
    long runGenerated(const QString& sql, std::optional<ResultSet>* rows, const QVariantList& values = {}) {
        BatchUse batch(generated(sql));
        return run(sql, batch->prepared[0].sql, rows, &values);
    }

    long compilations() const override { return compilations_; }

    // A plain query is stepped as its rows are fetched; anything else runs whole first.
    std::unique_ptr<RowSource> openRows(const QString& text) override {
        checkSchema();
        const std::shared_ptr<Batch> batch = batchFor(text);
        const auto& statements = batch->translation.statements;
        if (statements.size() == 1 && statements.first().kind == platform::sqlite::Statement::Kind::Sql &&
            statements.first().condition.isEmpty()) {
            std::unique_ptr<Statement>& st = batch->prepared[0].sql;
            if (!st) {
                st = std::make_unique<Statement>(handle_, statements.first().sql);
                if (st->rc() != SQLITE_OK) {
                    st.reset();
                    throw failure();
                }
            }
            if (st->get() && sqlite3_column_count(st->get()) > 0 && sqlite3_stmt_readonly(st->get()))
                return std::make_unique<SteppedRows>(*this, batch);
        }
        return Engine::openRows(text);
    }

    void callProcedure(const QString& name, QList<Parameter>& params,
                       std::optional<ResultSet>* rows) override {
        Statement lookup(handle_, QStringLiteral("SELECT body FROM sys_procedures WHERE name = ?"));
        if (lookup.rc() != SQLITE_OK) throw failure();
        QString bare = name.trimmed();
        if (bare.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) bare = bare.mid(4);
        const QByteArray n = bare.toUtf8();
        sqlite3_bind_text(lookup.get(), 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(lookup.get()) != SQLITE_ROW)
            throw DbFailure{
                {item(code::CommandTextError, 2812,
                      QStringLiteral("Could not find stored procedure '") + name + QStringLiteral("'."),
                      QStringLiteral("42000"))}};
        const QString body =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0)));
        Statement st(handle_, body);
        if (st.rc() != SQLITE_OK) throw failure();
        for (int i = 1; i <= sqlite3_bind_parameter_count(st.get()); ++i) {
            const QString pname = QString::fromUtf8(sqlite3_bind_parameter_name(st.get(), i)).mid(1);
            for (const auto& p : params)
                if (p.Name.startsWith(QLatin1Char('@'))
                        ? p.Name.mid(1).compare(pname, Qt::CaseInsensitive) == 0
                        : p.Name.compare(pname, Qt::CaseInsensitive) == 0)
                    bindValue(st.get(), i, p.Value);
        }
        ResultSet result;
        const int cols = sqlite3_column_count(st.get());
        for (int c = 0; c < cols; ++c)
            result.fields.append(
                fieldFromDeclaredType(QString::fromUtf8(sqlite3_column_name(st.get(), c)),
                                      QString::fromUtf8(sqlite3_column_decltype(st.get(), c))));
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < cols; ++c)
                row.append(columnValue(st.get(), c, result.fields[c].type));
            result.rows.append(row);
        }
        if (rc != SQLITE_DONE) throw failure();
        // Outputs come from the first row, by name.
        for (auto& p : params) {
            if (p.Direction == direction::Input) continue;
            const QString bareName = p.Name.startsWith(QLatin1Char('@')) ? p.Name.mid(1) : p.Name;
            p.Value = QVariant();
            for (int c = 0; c < cols && !result.rows.isEmpty(); ++c)
                if (result.fields[c].name.compare(bareName, Qt::CaseInsensitive) == 0) {
                    p.Value = result.rows.first()[c];
                    break;
                }
        }
        if (rows) *rows = result;
    }

    void begin() override {
        if (depth_ == 0) runGenerated(QStringLiteral("BEGIN"), nullptr);
        ++depth_;
    }
    void commit() override {
        schemaHeld_ = false;
        if (depth_ == 0 || sqlite3_get_autocommit(handle_)) {
            depth_ = 0;
            throw DbFailure{{item(code::CommandTextError, 3902,
                                  QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                                                 "TRANSACTION."),
                                  QStringLiteral("25000"))}};
        }
        // The count drops only once the engine has committed: a refused COMMIT leaves the
        // transaction open for the caller's ROLLBACK.
        if (depth_ == 1) runGenerated(QStringLiteral("COMMIT"), nullptr);
        --depth_;
    }
    void rollback() override {
        schemaHeld_ = false;
        if (sqlite3_get_autocommit(handle_)) {
            depth_ = 0;
            throw DbFailure{
                {item(code::CommandTextError, 3903,
                      QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                     "TRANSACTION."),
                      QStringLiteral("25000"))}};
        }
        depth_ = 0;
        runGenerated(QStringLiteral("ROLLBACK"), nullptr);
    }

    QStringList tableNames(bool views) override {
        std::optional<ResultSet> rs;
        runGenerated(
            views ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name "
                                   "NOT LIKE 'sqlite_%' ORDER BY name")
                  : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite_%' ORDER BY name"),
            &rs);
        QStringList out;
        for (const auto& row : rs->rows)
            out << row.value(0).toString();
        return out;
    }

    // One name asked for, matched as SQLite matches a name in a statement (ASCII case ignored).
    bool hasTable(const QString& name, bool views) override {
        std::optional<ResultSet> rs;
        runGenerated(
            views ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name "
                                   "NOT LIKE 'sqlite_%' AND name = ? COLLATE NOCASE LIMIT 1")
                  : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite_%' AND name = ? COLLATE NOCASE LIMIT 1"),
            &rs, {name.trimmed()});
        return !rs->rows.isEmpty();
    }

    QList<FieldInfo> columns(const QString& table) override {
        std::optional<ResultSet> rs;
        runGenerated(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), &rs, {table});
        QList<FieldInfo> out;
        for (const auto& row : rs->rows) {
            FieldInfo f = fieldFromDeclaredType(row.value(0).toString(), row.value(1).toString());
            out << f;
        }
        return out;
    }

    // The translator reads "dbo.T", "db.dbo.T" and "db..T" as T: so does the write-back. Any other
    // schema is a database attached under that name.
    CatalogObject describe(const ObjectName& name) override {
        return describeSqlite(
            [this](const QString& sql, const QVariantList& values) {
                std::optional<ResultSet> rows;
                runGenerated(sql, &rows, values);
                return rows ? std::move(*rows) : ResultSet();
            },
            attachedSchema(name), name.name);
    }
    QString objectSql(const ObjectName& name) const override {
        const QString schema = attachedSchema(name);
        return schema.isEmpty() ? quoteIdentifier(name.name)
                                : quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(name.name);
    }
    WriteDialect writeDialect() const override { return WriteDialect::SQLite; }
    static QString attachedSchema(const ObjectName& name) {
        if (!name.database.isEmpty() || name.schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            return QString();
        return name.schema;
    }

    QStringList primaryKey(const QString& table) override {
        std::optional<ResultSet> rs;
        runGenerated(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), &rs,
                     {table});
        QStringList out;
        for (const auto& row : rs->rows)
            out << row.value(0).toString();
        return out;
    }

    void setDefaultDatabase(const QString&) override {}
    // A locked database is waited for up to the command time-out, telling the operator meanwhile.
    void setTimeout(int seconds) override {
        esperaMaxima_ = seconds > 0 ? seconds * 1000 : 0;
        sqlite3_busy_handler(handle_, &SqliteEngine::ocupada, this);
    }
    static int ocupada(void* motor, int veces) {
        auto* e = static_cast<SqliteEngine*>(motor);
        // One call waits once: a lock met again by the same call goes on with the same wait.
        if (veces == 0 && (!e->inicioEspera_.isValid() || e->llamadaEnEspera_ != llamadasTerminadas())) {
            e->inicioEspera_.start();
            e->llamadaEnEspera_ = llamadasTerminadas();
        }
        const qint64 ms = e->inicioEspera_.elapsed();
        if (ms >= e->esperaMaxima_) return 0;
        esperandoBloqueo(int(ms));
        sqlite3_sleep(int(std::min<qint64>(25, e->esperaMaxima_ - ms)));
        return 1;
    }
    QString quoteIdentifier(const QString& name) const override {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    }

private:
    // The rows of a statement stepped as they are fetched. The engine finalizes the statement
    // when it closes first; fetching then fails as on a closed connection.
    class SteppedRows final : public RowSource {
    public:
        SteppedRows(SqliteEngine& engine, std::shared_ptr<Batch> batch)
            : engine_(&engine), batch_(std::move(batch)), st_(batch_->prepared[0].sql.get()) {
            fields_ = st_->fields();
            engine_->stepped_.append(this);
        }
        ~SteppedRows() override {
            if (engine_) engine_->stepped_.removeOne(this);
        }
        const QList<FieldInfo>& fields() const override { return fields_; }
        bool fetch(int max, QList<QVariantList>& out) override {
            if (!engine_)
                throw DbFailure{
                    {item(code::ConnectionInvalid, 0,
                          QStringLiteral("La conexión no puede usarse para realizar esta operación. "
                                         "Está cerrada o no es válida en este contexto."),
                          QStringLiteral("08003"))}};
            if (done_) return false;
            ResultSet piece;
            piece.fields = fields_;
            sqlite3_stmt* h = st_->get();
            const int cols = int(fields_.size());
            int rc = SQLITE_ROW;
            while (piece.rows.size() < std::max(max, 1) && (rc = sqlite3_step(h)) == SQLITE_ROW) {
                QVariantList row;
                row.reserve(cols);
                for (int c = 0; c < cols; ++c)
                    row.append(columnValue(h, c, fields_[c].type));
                piece.rows.append(std::move(row));
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw engine_->failure();
            done_ = rc == SQLITE_DONE;
            // Columns without a declared type take it from the first rows read.
            if (first_) {
                engine_->settleExpressionTypes(piece);
                fields_ = piece.fields;
                first_ = false;
            }
            for (auto& row : piece.rows)
                out.append(std::move(row));
            return !piece.rows.isEmpty();
        }
        void abandon() {
            batch_.release();
            st_ = nullptr;
            engine_ = nullptr;
        }

    private:
        SqliteEngine* engine_;
        BatchUse batch_;
        Statement* st_;
        QList<FieldInfo> fields_;
        bool first_ = true;
        bool done_ = false;
    };

    DbFailure failure() const {
        return DbFailure{
            {mapSqliteError(sqlite3_extended_errcode(handle_), QString::fromUtf8(sqlite3_errmsg(handle_)))}};
    }

    bool scalarTrue(const QString& query, std::unique_ptr<Statement>& prepared) {
        std::optional<ResultSet> rs;
        run(query, prepared, &rs, nullptr);
        return rs && !rs->rows.isEmpty() && !rs->rows.first().isEmpty() &&
               rs->rows.first().first().toLongLong() != 0;
    }

    void abandonTransaction() {
        schemaHeld_ = false;
        if (sqlite3_get_autocommit(handle_)) return;
        depth_ = 0;
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    long run(const QString& sql, std::optional<ResultSet>* rows, const QVariantList* values) {
        std::unique_ptr<Statement> none;
        return run(sql, none, rows, values);
    }
    long run(const QString& sql, std::unique_ptr<Statement>& prepared, std::optional<ResultSet>* rows,
             const QVariantList* values) {
        Binds binds;
        binds.list = values;
        return run(sql, prepared, rows, binds);
    }

    // Runs one SQLite statement, prepared already or now. With `rows`, its columns and rows are kept.
    long run(const QString& sql, std::unique_ptr<Statement>& prepared, std::optional<ResultSet>* rows,
             const Binds& binds) {
        if (!prepared) {
            prepared = std::make_unique<Statement>(handle_, sql);
            if (prepared->rc() != SQLITE_OK) {
                prepared.reset();
                throw failure();
            }
        }
        Statement& st = *prepared;
        if (!st.get()) return 0; // only a comment or blanks
        for (qsizetype i = 0; i < binds.size(); ++i)
            bindValue(st.get(), int(i) + 1, binds[i]);
        const int cols = sqlite3_column_count(st.get());
        ResultSet result;
        if (rows && cols > 0) result.fields = st.fields();
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            if (!rows || cols == 0) continue;
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c)
                row.append(columnValue(st.get(), c, result.fields[c].type));
            result.rows.append(std::move(row));
        }
        if (rc != SQLITE_DONE) throw failure();
        if (rows && cols > 0) {
            settleExpressionTypes(result);
            *rows = std::move(result);
        }
        return sqlite3_stmt_readonly(st.get()) ? 0 : sqlite3_changes(handle_);
    }

    // Columns without a declared type (expressions) take their type from their values.
    static void settleExpressionTypes(ResultSet& rs) {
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

    void closeDb() {
        for (SteppedRows* rows : std::as_const(stepped_))
            rows->abandon();
        stepped_.clear();
        forgetBatches();
        // Its statements go before the handle.
        schema_.reset();
        if (name_.isEmpty()) return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }

    QString name_;
    sqlite3* handle_ = nullptr;
    std::unique_ptr<platform::sqlite::SqliteSchema> schema_;
    int depth_ = 0;
    QList<SteppedRows*> stepped_;
    int esperaMaxima_ = 0;
    // Batches kept by their text (generated statements by theirs after a NUL), until the
    // schema changes.
    QHash<QString, std::shared_ptr<Batch>> batches_;
    QString lastText_; // the text batchFor found last among them, and its batch
    std::shared_ptr<Batch> lastBatch_;
    static constexpr size_t kNewBatches = 2;
    static constexpr int kKeptBatches = 32;
    quint64 uses_ = 0;
    std::deque<std::pair<QString, const Batch*>> newKeys_; // the batches compiled last, oldest first
    int sentAgain_ = 0;                                    // kept batches sent again
    static constexpr size_t kDropped = 64;
    std::deque<size_t> dropped_; // hashes of the texts let go last, oldest first
    long compilations_ = 0;
    QElapsedTimer inicioEspera_;
    unsigned llamadaEnEspera_ = 0;
    bool xactAbort_ = false;  // SET XACT_ABORT, kept for the connection as SQL Server keeps it
    bool schemaHeld_ = false; // the last schema check was made holding the write lock
};

} // namespace

std::unique_ptr<Engine> openSqlite(const ConnectionTarget& target) {
    return std::make_unique<SqliteEngine>(target);
}

} // namespace platform::db
