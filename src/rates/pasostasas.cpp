#include "rates/pasostasas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/dberrors.h"
#include "platform/utiles.h"

using ModGlobal::gDB;

namespace Cotizaciones {

namespace {

const QString kCerrado = QStringLiteral("No se permite realizar esta operación si el objeto está cerrado.");

platform::Pasos conRutina(std::function<short(const platform::Error&, int)> rutina, int botones,
                          QList<int> pasarPorAlto) {
    return platform::Pasos(
        [rutina = std::move(rutina)](const platform::Error& e, int b) -> short {
            // The transaction died with the connection: told once, with nothing to retry.
            if (transaccionPerdida()) {
                rutina(e, platform::mb::OKOnly | platform::mb::Critical);
                return platform::answer::Abort;
            }
            return rutina(e, b);
        },
        botones, std::move(pasarPorAlto));
}

} // namespace

bool transaccionPerdida() {
    if (!gDB.enTransaccion()) return false;
    const auto& errores = gDB.gCnn().errors();
    return !errores.isEmpty() && errores.first().nativeError == platform::db::code::NativeLostConnection;
}

platform::Pasos pasosDialogo(const QString& rutina, int botones, QList<int> pasarPorAlto) {
    return conRutina(
        [rutina](const platform::Error& e, int b) { return short(Utiles().MuestraError(e, b, rutina)); },
        botones, std::move(pasarPorAlto));
}

platform::Pasos pasosAvisoTasas(const QString& rutina, int botones) {
    return conRutina(
        [rutina](const platform::Error& e, int b) { return ModGlobal::AvisoAlOperador(e, b, rutina); },
        botones, {});
}

platform::Pasos pasosTratamientoTasas(const QString& rutina, int botones) {
    return conRutina(
        [rutina](const platform::Error& e, int b) { return gDB.TratamientoErrores(e, b, rutina); }, botones,
        {});
}

void ejecutar(const QString& sql, long* filas) {
    QString texto = sql;
    gDB.EjecutaConsultaSQL(texto, filas);
    const auto& errores = gDB.gCnn().errors();
    if (errores.isEmpty()) return;
    const platform::db::ErrorItem primero = errores.first();
    const platform::Error error(primero.number, primero.description, primero.source);
    if (transaccionPerdida()) {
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
