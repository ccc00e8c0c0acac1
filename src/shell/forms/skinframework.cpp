/*
 * Loads a form skin and applies it to windows. LoadSkin first clears what the last load found,
 * then takes the skin either as a style-sheet file or as a folder whose option file lists palette
 * colours by role. ApplyWindow pushes only what was found, so LoadSkin must come first. Without
 * it, windows are left unchanged.
 */
#include "skinframework.h"

#include "platform/ini.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

struct Rol {
    const char* nombre;
    QPalette::ColorRole rol;
};
// Maps each key of the [Colores] section to a palette role; keys not listed are never read.
constexpr Rol kRoles[] = {
    {"Window", QPalette::Window},
    {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},
    {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},
    {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
};

} // namespace

SkinFramework::SkinFramework(QObject* parent) : QObject(parent) {}

void SkinFramework::LoadSkin(const QString& SkinPath, const QString& OptionFile) {
    skinPath_ = SkinPath;
    optionFile_ = OptionFile;
    // Reset first, so a skin that fails to load leaves nothing of the previous one.
    styleSheet_.clear();
    palette_ = QPalette();
    hasPalette_ = false;

    const QFileInfo info(SkinPath);
    // A file path takes precedence, and the option file is then ignored.
    if (info.isFile()) {
        QFile f(SkinPath);
        // An unreadable file leaves the style sheet empty, so cargado reads false.
        if (f.open(QIODevice::ReadOnly)) styleSheet_ = QString::fromUtf8(f.readAll()).trimmed();
        return;
    }
    if (!info.isDir() || OptionFile.trimmed().isEmpty()) return;
    const QString ini = platform::ini::findFile(SkinPath, OptionFile.trimmed());
    if (ini.isEmpty()) return;
    for (const auto& r : kRoles) {
        const auto text = platform::ini::read(ini, QStringLiteral("Colores"), QLatin1String(r.nombre));
        if (!text) continue;
        // Accepts forms such as "#d9dde3" or a colour name; an absent or unreadable key leaves
        // that role at its default.
        const QColor color = QColor::fromString(text->trimmed());
        if (!color.isValid()) continue;
        palette_.setColor(r.rol, color);
        // One valid colour is enough to mark the palette as loaded.
        hasPalette_ = true;
    }
}

void SkinFramework::ApplyWindow(QWidget* window) {
    if (!window) return;
    // An empty style sheet leaves the window's own sheet in place.
    if (!styleSheet_.isEmpty()) window->setStyleSheet(styleSheet_);
    if (hasPalette_) {
        window->setPalette(palette_);
        // Needed so the Window colour actually paints the background.
        window->setAutoFillBackground(true);
    }
}
