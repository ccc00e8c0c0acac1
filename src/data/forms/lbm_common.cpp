/*
 * Appends connections to the registered-connections file as comma-separated lines of name, base,
 * user, encoded password and server. The old bytes are kept in front of the new line. The path is
 * resolved once into gRutaBases and reused, and a non-empty gPuertoBases adds a port to every
 * line.
 */
#include "lbm_common.h"

#include "platform/blanks.h"

#include "basesregistradas.h"

#include "platform/archivoentero.h"
#include "platform/cp1252.h"
#include "platform/error.h"
#include "platform/utiles.h"

#include <QFile>

namespace LBM_Common {

QString gRutaBases;
QString gPuertoBases;

namespace {

using platform::trimBlanks;


// Every failure in this module becomes PathFileAccess, carrying the path and the reason.
[[noreturn]] void cannotWrite(const QString& path, const QString& reason) {
    throw platform::Error(platform::err::PathFileAccess,
                          QStringLiteral("No se puede grabar el archivo de conexiones registradas ") + path +
                              QStringLiteral(": ") + reason);
}

} // namespace

void AgregarBase(const QString& Nombre, const QString& Base, const QString& Usuario, const QString& Clave,
                 const QString& Servidor, const QString& Instancia, bool Oracle) {
    QString suffix;
    // For example, instance "SQL2008" with port "1500" gives "/SQL2008:1500", and with an empty
    // port "/SQL2008:". With no instance, only ":1500" is added, and with neither, nothing is
    // added.
    if (!Instancia.isEmpty())
        suffix = QLatin1Char('/') + Instancia + QLatin1Char(':') + gPuertoBases;
    else if (!gPuertoBases.isEmpty())
        suffix = QLatin1Char(':') + gPuertoBases;
    // A leading "#" marks an Oracle server in the stored line.
    const QString server = Oracle ? QLatin1Char('#') + Servidor : Servidor;
    if (trimBlanks(gRutaBases).isEmpty()) gRutaBases = BasesRegistradas::rutaArchivo();
    const QString path = gRutaBases;

    // What is there now, byte for byte: it is written back unchanged in front of the new line.
    QByteArray current;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly)) cannotWrite(path, file.errorString());
            current = file.readAll();
        }
    }
    const QString text = platform::fromCp1252(current);
    const auto lastBreak = text.lastIndexOf(QStringLiteral("\r\n"));
    const QString lastLine = lastBreak < 0 ? text : text.mid(lastBreak + 2);

    using BasesRegistradas::campoArchivo;
    const QString line = campoArchivo(Nombre) + QLatin1Char(',') + campoArchivo(Base) + QLatin1Char(',') +
                         campoArchivo(Usuario) + QLatin1Char(',') +
                         campoArchivo(Utiles().CodificaClave(Clave)) + QLatin1Char(',') +
                         campoArchivo(trimBlanks(server) + suffix);
    const QByteArray bytes = platform::toCp1252(line);
    // The line makes a round trip through the code page. Any character that comes back changed
    // stops the write, rather than storing a different text.
    if (platform::fromCp1252(bytes) != line)
        cannotWrite(path, QStringLiteral("la conexion tiene caracteres que el archivo no admite"));

    QByteArray content = current;
    // For example, old content "A,B\r\n" has an empty last line, so the new line follows it
    // directly. "A,B" without a line end gets only a CR before the new line.
    if (!text.isEmpty() && !trimBlanks(lastLine).isEmpty()) content += '\r';
    content += bytes;
    content += "\r\n";
    // Whole or not at all: a failed write (a full disk) leaves the old file as it was.
    try {
        platform::archivo::escribirEntero(path, content);
    } catch (const platform::Error& e) {
        cannotWrite(path, e.description());
    }
}

} // namespace LBM_Common
