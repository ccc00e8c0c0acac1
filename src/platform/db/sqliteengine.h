#pragma once

// The embedded engine: SQLite through Qt SQL's driver, with the SQL Server dialect translated
// on the way and SQL Server's comparison rules registered on the handle. Private to this folder;
// the rest of the program reaches it through `openSqlite` (engine.h).
//
// Where its parts live: the opening, transactions, the batch runner and the rows read as fetched
// in sqliteengine.cpp; the statements kept by their text in sqlitekept.cpp; the catalogue (tables,
// columns, keys) in sqlitecatalog.cpp; values bound and read, and SQLite's errors told as SQL
// Server's, in sqlitevalues.cpp.

#include "engine.h"

#include "platform/sqlite/tsqldialect.h"
#include "platform/sqlite/tsqlschema.h"

#include <QElapsedTimer>
#include <QHash>

#include <sqlite3.h>

#include <deque>
#include <memory>
#include <vector>

namespace platform::db::embedded {

ErrorItem item(int number, int native, const QString& description, const QString& state);
// SQLite's result codes and messages onto the numbers SQL Server gives for the same event.
ErrorItem mapSqliteError(int extended, const QString& message);
// Errors after which SQL Server goes on with the rest of the batch.
bool statementLevel(const ErrorItem& e);

QVariant columnValue(sqlite3_stmt* st, int col, int type);
void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
struct Binds;
// Binds every value; a value bound where a number column is written, or a text where one is
// compared, goes as the number SQL Server makes of it, or is refused with its error.
void bindAll(sqlite3_stmt* st, const Binds& binds);

// A batch the translator refused, as SQL Server refuses it when it compiles it.
DbFailure refusal(const platform::sqlite::Translation& translation);

// The values bound to a statement's markers, in order: a list, or a run of a command's
// parameters bound where they are, without a copy.
struct Binds {
    const QVariantList* list = nullptr;
    const Parameter* params = nullptr;
    qsizetype count = 0;
    // The number column each marker is written into or compared with, when any is (see
    // platform::sqlite::Statement::markers).
    const QList<platform::sqlite::Marker>* markers = nullptr;

    qsizetype size() const { return list ? list->size() : count; }
    const QVariant& operator[](qsizetype i) const { return list ? (*list)[i] : params[i].Value; }
};

class Statement {
public:
    // Prepared as a statement used soon and let go (SQLite's lookaside memory): most are, and
    // the ones kept are few.
    Statement(sqlite3* db, const QString& sql);
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }
    // Its columns as the statement describes them, read once.
    const QList<FieldInfo>& fields();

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
    // A generated statement's markers that meet number columns (read when first bound).
    QList<platform::sqlite::Marker> markers;
    bool markersRead = false;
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
    void release();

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
    explicit SqliteEngine(const ConnectionTarget& target);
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
                  long* affected);
    void checkSchema();
    void translateAgain(const QString& text, platform::sqlite::Statement& s, Batch::Prepared& p);

    // The kept statements (sqlitekept.cpp).
    std::shared_ptr<Batch> batchFor(const QString& text);
    void keep(const QString& key, const std::shared_ptr<Batch>& batch);
    const std::shared_ptr<Batch>& sentAgain(const std::shared_ptr<Batch>& batch);
    void forgetBatches();
    void forgetLast();
    std::shared_ptr<Batch> generated(const QString& sql);
    long executeBound(const QString& sql, const QVariantList& values,
                      std::optional<ResultSet>* rows) override;
    long runGenerated(const QString& sql, std::optional<ResultSet>* rows, const QVariantList& values = {});
    long compilations() const override { return compilations_; }

    std::unique_ptr<RowSource> openRows(const QString& text) override;
    void callProcedure(const QString& name, QList<Parameter>& params,
                       std::optional<ResultSet>* rows) override;

    void begin() override;
    void commit() override;
    void rollback() override;

    // The catalogue (sqlitecatalog.cpp).
    QStringList tableNames(bool views) override;
    bool hasTable(const QString& name, bool views) override;
    QList<FieldInfo> columns(const QString& table) override;
    QStringList primaryKey(const QString& table) override;
    CatalogObject describe(const ObjectName& name) override;
    QString objectSql(const ObjectName& name) const override;
    WriteDialect writeDialect() const override { return WriteDialect::SQLite; }
    bool datesAsStored() const override { return true; }

    void setDefaultDatabase(const QString&) override {}
    void setTimeout(int seconds) override;
    static int ocupada(void* motor, int veces);
    QString quoteIdentifier(const QString& name) const override;

private:
    class SteppedRows;

    DbFailure failure() const;
    bool scalarTrue(const QString& query, std::unique_ptr<Statement>& prepared);
    void abandonTransaction();
    // Prepares `sql` into `st` unless it is prepared already.
    void prepare(const QString& sql, std::unique_ptr<Statement>& st);
    long run(const QString& sql, std::optional<ResultSet>* rows, const QVariantList* values);
    long run(const QString& sql, std::unique_ptr<Statement>& prepared, std::optional<ResultSet>* rows,
             const QVariantList* values);
    long run(const QString& sql, std::unique_ptr<Statement>& prepared, std::optional<ResultSet>* rows,
             const Binds& binds);
    static void settleExpressionTypes(ResultSet& rs);
    void closeDb();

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

} // namespace platform::db::embedded
