#pragma once

#include "dberrors.h"
#include "engine.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::db {

class Recordset;

// An engine waiting for a database that another program holds locked calls this while it waits
// (milliseconds waited so far); the operator is told, and told again when the call ends.
void esperandoBloqueo(int msEsperados);
// Counts the engine calls that have ended, so that an engine gives one call one wait however
// many times the lock meets it inside that call (schema reads, preparing, running).
unsigned llamadasTerminadas();
// Ends, when the engine call it guards is over, a wait told by esperandoBloqueo.
struct FinDeEspera {
    FinDeEspera() = default;
    FinDeEspera(const FinDeEspera&) = delete;
    FinDeEspera& operator=(const FinDeEspera&) = delete;
    ~FinDeEspera();
};

// A connection to one database, in the manner of the original's data objects: Open raises an
// error (and fills the error list) when it fails; so does Execute.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with `connString` (or the one held). User and password, when given, replace the
    // string's. Error 3705 when already open.
    void Open(const QString& connString = QString(), const QString& user = QString(),
              const QString& password = QString(), int options = -1);
    // Error 3704 when not open.
    void Close();
    int State() const { return engine_ ? 1 : 0; } // 0 closed, 1 open

    QString ConnectionString() const { return connString_; }
    void setConnectionString(const QString& s) { connString_ = s; }
    int CommandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    QString DefaultDatabase() const { return defaultDatabase_; }
    void setDefaultDatabase(const QString& database);

    // Runs a statement or batch; returns its first result (a closed recordset when it has none).
    Recordset Execute(const QString& text, long* recordsAffected = nullptr, int options = -1);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Transactions begun with BeginTrans and not yet committed or rolled back. A statement that
    // runs while one is open must not be run again on a new connection: the transaction died
    // with the old one.
    int OpenTransactions() const { return openTransactions_; }

    Errors& errors() { return errors_; }
    const Errors& errors() const { return errors_; }

    // Schema queries of the open database.
    QStringList tableNames(bool withViews = true);
    bool hasTable(const QString& name, bool withViews = true);
    QList<FieldInfo> columns(const QString& table);

    // The engine behind the open connection (error 3709 when closed).
    Engine& engine();
    // Raises a failure as the provider does: the list gets its entries, the first is thrown
    // (naming `sentencia`, when given).
    [[noreturn]] void raise(const DbFailure& failure, const QString& sentencia = QString());
    // Runs an engine call, raising its failure with the statement it ran (when given). Counts
    // against the lost-connection seam.
    template <typename F>
    auto guarded(F&& f, const QString& sentencia = QString()) -> decltype(f()) {
        try {
            checkSeam();
            FinDeEspera fin;
            try {
                return f();
            } catch (const DbFailure& failure) {
                raise(failure);
            }
        } catch (platform::Error& e) {
            if (!sentencia.isEmpty() && e.sentencia().isEmpty()) e.setSentencia(sentencia);
            throw;
        }
    }

    // Test seam: the next `n` operations fail as a lost connection; the next `n` openings fail
    // as an unreachable server (-1: every one until changed).
    void failNextOperations(int n) { failOps_ = n; }
    // Test seam: the `n`-th operation from now fails with `item` (a refused statement, a lock, a
    // refused commit), before the engine sees it.
    void failOperation(int n, const ErrorItem& item) {
        failAt_ = n;
        failItem_ = item;
    }
    // Test seam: operations sent through the connection so far.
    long operationsRun() const { return operations_; }
    // Test seam: texts the engine has translated and prepared so far (0 when closed).
    long statementsCompiled() const { return engine_ ? engine_->compilations() : 0; }
    void failReconnections(int n) { failOpens_ = n; }
    // Test seam: sees every text sent to the engine (statements, queries, procedure names).
    void setObserver(std::function<void(const QString&)> observer) { observer_ = std::move(observer); }
    void observe(const QString& text) const {
        if (observer_) observer_(text);
    }

private:
    void checkSeam();

    std::unique_ptr<Engine> engine_;
    Errors errors_;
    QString connString_;
    QString defaultDatabase_;
    int commandTimeout_ = 30;
    int cursorLocation_ = 2;
    int openTransactions_ = 0;
    int failOps_ = 0;
    int failOpens_ = 0;
    int failAt_ = 0;
    ErrorItem failItem_;
    long operations_ = 0;
    std::function<void(const QString&)> observer_;
};

// The entries a lost connection puts on the list.
ErrorItem lostConnectionError();

} // namespace platform::db
