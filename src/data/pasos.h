#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/pasos.h"
#include "platform/utiles.h"

// The error-handled steps bound to the error routines of the program.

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

// Steps reported through the utility library's error dialog (Utiles::MuestraError).
inline platform::Pasos pasosMuestraError(const QString& rutina,
                                         int botones = platform::mb::AbortRetryIgnore |
                                                       platform::mb::Critical,
                                         QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [rutina](const platform::Error& e, int b) { return short(Utiles().MuestraError(e, b, rutina)); },
        botones, std::move(pasarPorAlto));
}

// The same steps for a procedure that may run inside a transaction: a step that fails after the
// main connection was lost inside it (DB_Dll::transaccionPerdida) is told with nothing to retry,
// and the procedure leaves.
inline platform::Pasos pasosEnTransaccion(const platform::Pasos& pasos) {
    return pasos.terminandoSi([] { return ModGlobal::gDB.transaccionPerdida(); });
}

// Such steps through the global module's routine and through the main instance's
// DB_Dll::TratamientoErrores.
inline platform::Pasos pasosAvisoEnTransaccion(const QString& rutina,
                                               int botones = platform::mb::AbortRetryIgnore |
                                                             platform::mb::Critical) {
    return pasosEnTransaccion(pasosAviso(rutina, botones));
}
inline platform::Pasos pasosTratamientoEnTransaccion(const QString& rutina,
                                                     int botones = platform::mb::AbortRetryIgnore |
                                                                   platform::mb::Critical) {
    return pasosEnTransaccion(pasosTratamiento(ModGlobal::gDB, rutina, botones));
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
