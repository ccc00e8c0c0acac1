#pragma once

#include "connection.h"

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

} // namespace platform::db
