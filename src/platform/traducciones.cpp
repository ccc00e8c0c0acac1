/*
 * Installs Qt's Spanish translations once for the running application, from the given folder or
 * Qt's own translations path, and warns once when they cannot be loaded.
 */
#include "platform/traducciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform {

bool cargarTraduccionesQt(const QString& carpeta) {
    // The translator belongs to the application, so it goes with it.
    static QPointer<QTranslator> instalado;
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // The QPointer goes null when the application deletes the translator, so a later application
    // can install it again.
    if (instalado) return true;
    const QString donde = carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    // Parented to the application, so the application deletes it.
    auto* traductor = new QTranslator(app);
    if (!traductor->load(QStringLiteral("qtbase_es"), donde)) {
        delete traductor;
        // Static, so repeated failures warn only once.
        static bool dicho = false;
        if (!dicho)
            qWarning("No se encontraron las traducciones de Qt (qtbase_es.qm en %s): los menús y botones "
                     "propios de Qt quedan en inglés. Las instala el paquete qt6-translations-l10n.",
                     qUtf8Printable(QDir::toNativeSeparators(donde)));
        dicho = true;
        return false;
    }
    QCoreApplication::installTranslator(traductor);
    instalado = traductor;
    return true;
}

} // namespace platform
