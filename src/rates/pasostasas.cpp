#include "rates/pasostasas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/db/dberrors.h"
#include "platform/utiles.h"

using ModGlobal::gDB;

namespace Cotizaciones {

namespace {

const QString kCerrado = QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.");

// The transaction died with the connection: a failure is told once, with nothing to retry.
platform::Pasos hastaPerderLaTransaccion(const platform::Pasos& pasos) {
    return pasos.terminandoSi([] { return gDB.transaccionPerdida(); });
}

} // namespace

platform::Pasos pasosDialogo(const QString& rutina, int botones, QList<int> pasarPorAlto) {
    return hastaPerderLaTransaccion(pasosMuestraError(rutina, botones, std::move(pasarPorAlto)));
}

platform::Pasos pasosAvisoTasas(const QString& rutina, int botones) {
    return hastaPerderLaTransaccion(pasosAviso(rutina, botones));
}

platform::Pasos pasosTratamientoTasas(const QString& rutina, int botones) {
    return hastaPerderLaTransaccion(pasosTratamiento(gDB, rutina, botones));
}

void ejecutar(const QString& sql, long* filas) {
    QString texto = sql;
    gDB.EjecutaConsultaSQL(texto, filas);
    const auto& errores = gDB.gCnn().errors();
    if (errores.isEmpty()) return;
    const platform::db::ErrorItem primero = errores.first();
    const platform::Error error(primero.number, primero.description, primero.source);
    if (gDB.transaccionPerdida()) {
        platform::msgBox(primero.description, platform::mb::OKOnly | platform::mb::Critical,
                         QStringLiteral("Aviso al Operador"));
        throw platform::PasoAbandonado{error};
    }
    throw error;
}

void abrir(const QString& sql, platform::db::Recordset& rs, int cursor, int bloqueo) {
    gDB.AbrirRecordset(sql, rs, nullptr, cursor, bloqueo);
    if (rs.State() == 0)
        throw platform::PasoAbandonado{platform::Error(platform::db::code::ObjectClosed, kCerrado)};
}

} // namespace Cotizaciones
