#pragma once

#include "platform/error.h"

#include <QString>

namespace platform {

// An operation done whole or not at all (a stock posting, a voucher's save). While one runs, an
// error routine does not ask the operator: going on past a failed step, or running only that step
// again, would leave the operation half done. It throws FallaDeOperacion instead, which ends the
// whole operation; whoever holds the operation undoes it and tells the failure once.
class OperacionEntera {
public:
    OperacionEntera() { ++enCurso_; }
    ~OperacionEntera() { --enCurso_; }
    OperacionEntera(const OperacionEntera&) = delete;
    OperacionEntera& operator=(const OperacionEntera&) = delete;

    static bool enCurso() { return enCurso_ > 0; }

private:
    static inline int enCurso_ = 0;
};

// Not an Error: the handlers of the steps in between let it through to the operation's holder.
struct FallaDeOperacion {
    Error error;
    QString rutina;
};

} // namespace platform
