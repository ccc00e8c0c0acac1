#pragma once

#include <QString>

namespace platform {

// Qt's own texts (the text boxes' context menu, the standard buttons of its dialogs) in Spanish,
// from the system's Qt translations (qtbase_es.qm, package qt6-translations-l10n). Once per
// application; later calls do nothing. Without the file the program still runs, with those
// texts in English, and says so once on its error output. Returns whether they are loaded.
bool cargarTraduccionesQt(const QString& carpeta = QString());

} // namespace platform
