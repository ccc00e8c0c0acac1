// Starting the suite's other programs with the current session.
#include "lanzador.h"

#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>

#include <utility>

using platform::Error;
namespace answer = platform::answer;
namespace mb = platform::mb;

namespace ModGlobal {

namespace {

using Items = QList<std::pair<QString, QString>>;

// A value ends at ";" and loses every "=" on the other side, and the receiving start-up takes
// the first occurrence of an item's name anywhere in the text: a value holding either, or the
// name of an item written after it (or "@Menu"), would not arrive as it is.
void validarItems(const Items& items) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& valor = items[i].second;
        bool refusado = valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('=')) ||
                        valor.contains(QLatin1String("@Menu"), Qt::CaseInsensitive);
        for (qsizetype j = i + 1; j < items.size(); ++j)
            refusado = refusado || valor.contains(items[j].first, Qt::CaseInsensitive);
        if (refusado)
            throw Error(platform::err::InvalidCall,
                        QStringLiteral("El dato ") + items[i].first +
                            QStringLiteral(" contiene \";\", \"=\" o el nombre de otro dato de la sesión, y "
                                           "no puede pasarse al programa"));
    }
}

QString textoParametros(const Items& items) {
    const auto valor = [&](int i) { return items[i].second; };
    return QStringLiteral(" ; @server=") + valor(0) + QStringLiteral("; @dbname=") + valor(1) +
           QStringLiteral("; @usuario=") + valor(2) + QStringLiteral("; @Password=") + valor(3) +
           QStringLiteral("; @ParametroAdicional=") + valor(4) +
           QStringLiteral("; vexa@ ; @UsuarioLogeado = ") + valor(5) + QStringLiteral("; @Caja=") + valor(6) +
           QLatin1Char(';');
}

// The executable a menu entry names. A path (with "\" or "/") follows the six-character
// prefix; anything else is a name in the program folder, after the prefix when it holds
// "SHELL". A relative path is taken from the program folder too.
QString rutaPrograma(const QString& Programa) {
    const QString carpeta = Utiles().RutaConBarra(platform::environment::programFolder());
    QString ruta;
    if (Programa.contains(QLatin1Char('\\')) || Programa.contains(QLatin1Char('/'))) {
        ruta = Programa.mid(6);
        ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        ruta = QDir(carpeta).filePath(ruta);
    } else if (Programa.contains(QLatin1String("SHELL"), Qt::CaseInsensitive)) {
        ruta = carpeta + Programa.mid(6);
    } else {
        ruta = carpeta + Programa;
    }
    // Names kept in the suite's menus may carry the other platform's extension.
    if (!QFileInfo::exists(ruta) && ruta.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString sinExtension = ruta.chopped(4);
        if (QFileInfo::exists(sinExtension)) ruta = sinExtension;
    }
    return ruta;
}

qint32 iniciar(const QString& Programa, const Items& items) {
    validarItems(items);
    const QString ruta = rutaPrograma(Programa);
    const QFileInfo info(ruta);
    if (!info.exists() || info.isDir())
        throw Error(platform::err::FileNotFound, QStringLiteral("No se encontró el archivo ") + ruta);
    if (!info.isExecutable())
        throw Error(platform::err::PathFileAccess,
                    QStringLiteral("Error de acceso a la ruta o el archivo ") + ruta);
    // The items travel as one argument, exactly as the receiving start-up reads them.
    qint64 pid = 0;
    if (!QProcess::startDetached(ruta, {textoParametros(items)}, QString(), &pid) || pid == 0)
        throw Error(platform::err::InvalidCall, QStringLiteral("No se pudo iniciar ") + ruta);
    return static_cast<qint32>(pid);
}

} // namespace

void MenuExes(QString& Programa, QString& ParametroAdicional, qint32& IdTarea) {
    Items items;
    const platform::Pasos paso = pasosAviso(QStringLiteral("MenuExes"), mb::AbortRetryIgnore | mb::Critical);
    try {
        paso([&] {
            const qsizetype blanco = ParametroAdicional.indexOf(QLatin1Char(' '));
            if (blanco >= 0) ParametroAdicional = ParametroAdicional.mid(blanco + 1);
        });
        paso([&] {
            items = {{QStringLiteral("@server"), gDB.gServidor},
                     {QStringLiteral("@dbname"), gDB.gDBName},
                     {QStringLiteral("@usuario"), gUsuarioLogeado},
                     {QStringLiteral("@Password"), gClaveUsuario},
                     {QStringLiteral("@ParametroAdicional"), ParametroAdicional},
                     {QStringLiteral("@UsuarioLogeado"), gUsuarioLogeado},
                     {QStringLiteral("@Caja"), gCaja}};
        });
        paso([&] { IdTarea = iniciar(Programa, items); });
        paso([&] {
            if (IdTarea == 0)
                platform::msgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                                 mb::OKOnly | mb::Critical, QStringLiteral("Atención"));
        });
    } catch (const platform::PasoAbandonado&) {
    }
}

} // namespace ModGlobal
