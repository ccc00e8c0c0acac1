#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/pasos.h"
#include "platform/utiles.h"

// The error-handled steps bound to the error routines of the program.

// Steps reported through the global module's routine (ModGlobal::AvisoAlOperador).
inline platform::Pasos pasosAviso(const QString& rutina,
                                  int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                  QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [rutina](const platform::Error& e, int b) { return ModGlobal::AvisoAlOperador(e, b, rutina); }, botones,
        std::move(pasarPorAlto));
}

// Steps reported through a database instance's routine (DB_Dll::TratamientoErrores).
inline platform::Pasos pasosTratamiento(DB_Dll& db, const QString& rutina,
                                        int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                        QList<int> pasarPorAlto = {}) {
    return platform::Pasos(
        [&db, rutina](const platform::Error& e, int b) { return db.TratamientoErrores(e, b, rutina); }, botones,
        std::move(pasarPorAlto));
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
