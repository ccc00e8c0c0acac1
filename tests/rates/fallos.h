#pragma once

#include "platform/db/connection.h"
#include "platform/db/dberrors.h"

#include "support/scriptedoperator.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Failures injected into one operation of a run: the server refusing it, a lock held by another
// program, and the connection dropping.
inline platform::db::ErrorItem rechazo() {
    return {-2147217911, 229, QStringLiteral("The permission was denied on the object."),
            QStringLiteral("42000"), QStringLiteral("Microsoft OLE DB Provider for SQL Server")};
}
inline platform::db::ErrorItem bloqueo() {
    return {platform::db::code::GeneralFailure, platform::db::code::NativeLockTimeout,
            QStringLiteral("Lock request time out period exceeded."), QStringLiteral("HYT00"),
            QStringLiteral("Microsoft OLE DB Provider for SQL Server")};
}
// A database busy with another workstation's write, as the embedded engine reports it: a write
// done whole waits for it and runs again.
inline platform::db::ErrorItem ocupada() {
    return {platform::db::code::Timeout, platform::db::code::NativeLockTimeout,
            QStringLiteral("Lock request time out period exceeded."), QStringLiteral("HYT00"),
            QStringLiteral("Microsoft OLE DB Provider for SQL Server")};
}

// Runs an operation once per operation it sends through a connection, with that one failing.
// `preparar` puts the databases back as they were before each run; `correr` runs the operation
// under an operator that answers every box by leaving; `revisar` looks at the outcome of the
// run where operation `k` failed (0: the run without a failure, first).
struct Inyeccion {
    std::function<void()> preparar;
    std::function<platform::db::Connection&()> conexion;
    std::function<void(ScriptedOperator&)> correr;
    std::function<void(int k, const ScriptedOperator&)> revisar;

    // Questions that go on with the work are answered Yes; error boxes leave.
    static int responder(const ScriptedOperator::Shown& s) {
        return (s.buttons & platform::mb::ButtonMask) == platform::mb::YesNo ? platform::answer::Yes
                                                                             : ScriptedOperator::leaving(s);
    }

    // The number of operations seen in the run without failures.
    int recorrer(const platform::db::ErrorItem& fallo) const {
        int total = 0;
        {
            preparar();
            ScriptedOperator op;
            op.answerOthers(responder);
            const long antes = conexion().operationsRun();
            correr(op);
            total = int(conexion().operationsRun() - antes);
            revisar(0, op);
        }
        for (int k = 1; k <= total; ++k) {
            SCOPED_TRACE(QStringLiteral("operation %1 of %2 fails: %3")
                             .arg(k)
                             .arg(total)
                             .arg(fallo.description)
                             .toStdString());
            preparar();
            ScriptedOperator op;
            op.answerOthers(responder);
            conexion().failOperation(k, fallo);
            correr(op);
            conexion().failOperation(0, fallo);
            revisar(k, op);
            if (::testing::Test::HasFailure()) {
                for (const auto& b : op.shown)
                    ADD_FAILURE() << "  shown: [" << b.title.toStdString() << "] " << b.prompt.toStdString();
                return total;
            }
        }
        return total;
    }
};

} // namespace testsupport
