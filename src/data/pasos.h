#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/pasos.h"

// The error-handled steps bound to the two error routines of the program.

// Steps reported through the global module's routine (ModGlobal::AvisoAlOperador).
inline platform::Pasos pasosAviso(const QString& rutina,
                                  int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                  QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [rutina](const platform::Error& e, int b) { return ModGlobal::AvisoAlOperador(e, b, rutina); },
        botones, std::move(pasarPorAlto));
}

// Steps reported through a database instance's routine (DB_Dll::TratamientoErrores).
inline platform::Pasos pasosTratamiento(DB_Dll& db, const QString& rutina,
                                        int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                        QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [&db, rutina](const platform::Error& e, int b) { return db.TratamientoErrores(e, b, rutina); },
        botones, std::move(pasarPorAlto));
}

// Whether the main connection was lost inside a transaction. The operation is over then: the
// server dropped the transaction with the connection.
inline bool transaccionPerdida() {
    if (!ModGlobal::gDB.enTransaccion()) return false;
    const auto& errores = ModGlobal::gDB.gCnn().errors();
    return !errores.isEmpty() && errores.first().nativeError == platform::db::code::NativeLostConnection;
}

// Steps of a procedure that may run inside a transaction, reported through `rutina`. A step that
// fails after the main connection was lost inside a transaction is told with nothing to retry,
// and the procedure leaves.
inline platform::Pasos pasosEnTransaccion(platform::Pasos::Rutina rutina,
                                          int botones = platform::mb::AbortRetryIgnore |
                                                        platform::mb::Critical,
                                          QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [rutina = std::move(rutina)](const platform::Error& e, int b) -> short {
            if (transaccionPerdida()) {
                rutina(e, platform::mb::OKOnly | platform::mb::Critical);
                return platform::answer::Abort;
            }
            return rutina(e, b);
        },
        botones, std::move(pasarPorAlto));
}

// The same through the global module's routine and through the main instance's
// DB_Dll::TratamientoErrores.
inline platform::Pasos pasosAvisoEnTransaccion(const QString& rutina,
                                               int botones = platform::mb::AbortRetryIgnore |
                                                             platform::mb::Critical) {
    return pasosEnTransaccion(
        [rutina](const platform::Error& e, int b) { return ModGlobal::AvisoAlOperador(e, b, rutina); },
        botones);
}
inline platform::Pasos pasosTratamientoEnTransaccion(const QString& rutina,
                                                     int botones = platform::mb::AbortRetryIgnore |
                                                                   platform::mb::Critical) {
    return pasosEnTransaccion(
        [rutina](const platform::Error& e, int b) { return ModGlobal::gDB.TratamientoErrores(e, b, rutina); },
        botones);
}

// Opens `rs` on the main connection inside a step. A set that did not open has been told by the
// database class already: the procedure leaves without a second message (PasoAbandonado).
inline void abrirEnPaso(const QString& sql, platform::db::Recordset& rs,
                        int cursor = platform::db::cursor::ForwardOnly,
                        int bloqueo = platform::db::lock::ReadOnly) {
    ModGlobal::gDB.AbrirRecordset(sql, rs, nullptr, cursor, bloqueo);
    if (rs.State() == 0)
        throw platform::PasoAbandonado{platform::Error(
            platform::db::code::ObjectClosed,
            QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."))};
}
