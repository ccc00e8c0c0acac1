/*
 * Gives the rate procedures their error-handled steps by handing the routine name and buttons to
 * the transaction-aware step builders, and runs statements on the main connection. A statement's
 * first error is raised as a platform::Error for the step to report.
 */
#include "rates/pasostasas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/db/dberrors.h"

using ModGlobal::gDB;

namespace Cotizaciones {

platform::Pasos pasosDialogo(const QString& rutina, int botones, QList<int> pasarPorAlto) {
    return pasosEnTransaccion(pasosMuestraError(rutina, botones, std::move(pasarPorAlto)));
}

platform::Pasos pasosAvisoTasas(const QString& rutina, int botones) {
    return pasosAvisoEnTransaccion(rutina, botones);
}

platform::Pasos pasosTratamientoTasas(const QString& rutina, int botones) {
    return pasosTratamientoEnTransaccion(rutina, botones);
}

void ejecutar(const QString& sql, long* filas) {
    QString texto = sql;
    gDB.EjecutaConsultaSQL(texto, filas);
    const auto& errores = gDB.gCnn().errors();
    if (errores.isEmpty()) return;
    // Only the first item of the error list is raised; the rest go unreported.
    const platform::db::ErrorItem primero = errores.first();
    const platform::Error error(primero.number, primero.description, primero.source);
    // A lost transaction is reported here, and PasoAbandonado makes the step leave without a retry
    // prompt.
    if (gDB.transaccionPerdida()) {
        platform::msgBox(primero.description, platform::mb::OKOnly | platform::mb::Critical,
                         QStringLiteral("Aviso al Operador"));
        throw platform::PasoAbandonado{error};
    }
    throw error;
}

void abrir(const QString& sql, platform::db::Recordset& rs, int cursor, int bloqueo) {
    abrirEnPaso(sql, rs, cursor, bloqueo);
}

} // namespace Cotizaciones
