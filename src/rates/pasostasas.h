#pragma once

#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/pasos.h"

#include <QList>
#include <QString>

// Error-handled steps and database helpers shared by the rate table's procedures.
namespace Cotizaciones {

// Steps reported through the utility library's error dialog (the main form's routines). A step
// that fails after the main connection was lost inside a transaction is told with nothing to
// retry, and the procedure leaves (pasosEnTransaccion of data/pasos.h).
platform::Pasos pasosDialogo(const QString& rutina,
                             int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical,
                             QList<int> pasarPorAlto = {});
// The same through the global module's routine (pasosAvisoEnTransaccion).
platform::Pasos pasosAvisoTasas(const QString& rutina,
                                int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical);
// The same through the database class's routine (pasosTratamientoEnTransaccion).
platform::Pasos pasosTratamientoTasas(const QString& rutina,
                                      int botones = platform::mb::AbortRetryIgnore | platform::mb::Critical);

// Runs a statement on the main connection and raises the first error of its list, for the
// step's routine to tell. A connection lost inside a transaction is told here, once, and the
// procedure leaves (PasoAbandonado).
void ejecutar(const QString& sql, long* filas = nullptr);

// Opens `rs` on the main connection (abrirEnPaso of data/pasos.h). A set that did not open has
// been reported by the database class already: the procedure leaves without a second message
// (PasoAbandonado).
void abrir(const QString& sql, platform::db::Recordset& rs, int cursor = platform::db::cursor::ForwardOnly,
           int bloqueo = platform::db::lock::ReadOnly);

} // namespace Cotizaciones
