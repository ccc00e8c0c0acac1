#include "modglobal.h"

#include "errorlog.h"

#include "platform/clock.h"
#include "platform/infosistema.h"
#include "platform/utiles.h"

namespace ModGlobal {

short AvisoAlOperador(const platform::Error& CodErr, int Botones, const QString& Rutina) {
    QString folder = qEnvironmentVariable("TEMP").trimmed();
    if (folder.isEmpty()) folder = InfoSistema().CarpetaTemporal();
    folder = Utiles().RutaConBarra(folder);
    const QString path = folder + QStringLiteral("QXERR.LOG");
    // The log is opened before anything else, so an empty log appears even for error 0.
    errorlog::touch(path);
    if (CodErr.number() == 0) return 0;
    const int answer = errorlog::ask(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 2 "));
    errorlog::append(path, errorlog::line(platform::clock::now(), Rutina, CodErr, answer));
    return static_cast<short>(answer);
}

} // namespace ModGlobal
