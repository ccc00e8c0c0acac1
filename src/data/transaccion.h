#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/transaccion.h"

#include <QString>

#include <functional>

namespace ModGlobal {

// A write of several statements on the main connection, done whole (platform::db::enTransaccion):
// a busy database is waited for, any other failure is undone and told once through the database
// class's routine under `rutina`, with Retry (the whole write again) and Cancel. True when it
// was committed.
inline bool enTransaccion(const QString& rutina, const std::function<void(platform::db::Connection&)>& cuerpo,
                          int esperaMaxima = 60000) {
    return platform::db::enTransaccion(
        gDB.gCnn(),
        [&rutina](const platform::Error& e, int b) { return gDB.TratamientoErrores(e, b, rutina); }, cuerpo,
        esperaMaxima);
}

} // namespace ModGlobal
