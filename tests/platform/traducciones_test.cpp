/*
 * Checks platform::cargarTraduccionesQt by catching Qt's warnings. With an empty directory it must
 * fail and warn once, however often it is tried. With the system's translations, Qt texts then
 * read in Spanish, and a later call with the empty directory still succeeds and changes nothing.
 */
#include "platform/traducciones.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList avisos;
// Keeps warnings only. It is a plain function because qInstallMessageHandler takes a function
// pointer, so what it catches goes into the file-level list.
void guardaAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtWarningMsg) avisos << texto;
}

// Without the distribution's translations the program runs in English texts and says why, once;
// with them Qt's texts are Spanish, and loading again changes nothing.
TEST(TraduccionesQt, AMissingFileIsSaidOnceAndTheSystemsFileGivesSpanish) {
    QTemporaryDir vacia;
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(guardaAviso);
    const bool sinArchivo = platform::cargarTraduccionesQt(vacia.path());
    const bool otraVez = platform::cargarTraduccionesQt(vacia.path());
    qInstallMessageHandler(anterior);
    EXPECT_FALSE(sinArchivo);
    EXPECT_FALSE(otraVez);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("qt6-translations-l10n"))) << avisos[0].toStdString();
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "&Undo");

    ASSERT_TRUE(platform::cargarTraduccionesQt());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "&Deshacer");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar");
    EXPECT_TRUE(platform::cargarTraduccionesQt(vacia.path()));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "&Deshacer");
}

} // namespace
