#include "modglobal.h"

#include "errorlog.h"

#include "platform/clock.h"
#include "platform/infosistema.h"
#include "platform/operator.h"
#include "platform/utiles.h"

namespace ModGlobal {

namespace {

QString rutaLog() {
    QString folder = qEnvironmentVariable("TEMP").trimmed();
    if (folder.isEmpty()) folder = InfoSistema().CarpetaTemporal();
    return Utiles().RutaConBarra(folder) + QStringLiteral("QXERR.LOG");
}

} // namespace

short AvisoAlOperador(const platform::Error& CodErr, int Botones, const QString& Rutina) {
    const QString path = rutaLog();
    // The log is opened before anything else, so an empty log appears even for error 0.
    errorlog::touch(path);
    if (CodErr.number() == 0) return 0;
    const int answer = errorlog::ask(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 2 "));
    errorlog::append(path, errorlog::line(platform::clock::now(), Rutina, CodErr, answer));
    return static_cast<short>(answer);
}

void AnotarError(const platform::Error& CodErr, const QString& Rutina) {
    // One line per error, whatever line breaks its message has for the message box.
    QString texto = CodErr.description();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    const platform::Error enUnaLinea(CodErr.number(), texto, CodErr.source());
    errorlog::append(rutaLog(),
                     errorlog::line(platform::clock::now(), Rutina, enUnaLinea, platform::answer::OK));
}

} // namespace ModGlobal
