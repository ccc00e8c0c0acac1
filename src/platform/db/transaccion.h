#pragma once

#include "connection.h"

#include "platform/error.h"

#include <QString>

#include <functional>

namespace platform::db {

// Holds a transaction on a connection: begun on construction, committed only by confirmar(),
// rolled back when the guard is left any other way (an error in flight, an early return, a
// failed commit). A rollback that fails because the connection is gone is not an error: the
// server dropped the transaction with the connection.
class Transaccion {
public:
    explicit Transaccion(Connection& c) : c_(c) { c_.BeginTrans(); }
    ~Transaccion() {
        if (hecha_) return;
        try {
            c_.RollbackTrans();
        } catch (const platform::Error&) {
        }
    }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits; raises the engine's error when the commit is refused (the guard then rolls back).
    void confirmar() {
        c_.CommitTrans();
        hecha_ = true;
    }
    bool confirmada() const { return hecha_; }

private:
    Connection& c_;
    bool hecha_ = false;
};

// What a transaction's body throws when the work cannot be done and the operator must be told
// why: the transaction is undone first, then the message box is shown.
struct Aviso {
    QString texto;
    int botones = 0;
    QString titulo;
};

// Shows the message box of an Aviso.
void mostrar(const Aviso& a);

// The error routine that tells a failed operation, with the buttons given (Retry and Cancel).
using RutinaOperacion = std::function<short(const Error&, int botones)>;

// Runs `cuerpo` as one transaction on `c`, as an operation done whole (platform::OperacionEntera):
// no error routine asks on the way, a failure ends it. A busy database is waited for and the
// transaction tried again (for up to `esperaMaxima` ms); any other failure is undone and then
// goes to `rutina` with Retry and Cancel: Retry runs the whole transaction again. A body that
// throws Aviso is undone and the message shown; one that throws YaAvisado (or leaves its steps,
// PasoAbandonado) is undone silently. True when it was committed. The body may run more than
// once (a busy database, Retry): each run starts again from its own arguments.
//
// Called while another such transaction runs, the body becomes part of it: a failure in it
// (a raised error, an Aviso, YaAvisado) marks the whole operation failed and the call answers
// false; the outer transaction then commits nothing, and undoes and tells the first failure once
// whatever its body did with that answer. Numbers reserved inside are thus taken back with the
// rows of the operation that failed.
bool enTransaccion(Connection& c, const RutinaOperacion& rutina,
                   const std::function<void(Connection&)>& cuerpo, int esperaMaxima = 60000);

} // namespace platform::db
