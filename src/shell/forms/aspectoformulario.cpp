/*
 * Gives the program's forms their common look. PreparaFormulario sets the icon, the utility
 * library's window set-up and the toolbar style. AplicarSkin reads the style number for the user
 * and database from the INI file, then loads and applies the matching skin. SeccionSkin,
 * EstiloSkin and SkinDeEstilo turn that INI lookup into a skin file and options, and every step
 * that touches the form runs through paso.
 */
#include "aspectoformulario.h"

#include "skinframework.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/archivoini.h"
#include "platform/environment.h"
#include "platform/infosistema.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/utiles.h"
#include "shell/modglobal.h"

#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include <cmath>
#include <limits>

namespace ModGlobal {

namespace {

// Every step of the look is tried on its own: a failure in one never stops the next.
template <typename F> void paso(F&& f) {
    platform::pasosSinAviso()(std::forward<F>(f));
}

} // namespace

void PreparaFormulario(QWidget* form) {
    if (!form) return;
    paso([&] {
        // The embedded resource icon, used only when the program carries it.
        const QString recurso = QStringLiteral(":/ICONCORVANE");
        if (QFileInfo::exists(recurso)) form->setWindowIcon(QIcon(recurso));
    });
    paso([&] {
        // A form with no icon of its own takes the icon file of the current folder.
        if (form->testAttribute(Qt::WA_SetWindowIcon) && !form->windowIcon().isNull()) return;
        const QString archivo = QStringLiteral("corvane.ico");
        if (!QFileInfo(archivo).isFile()) return;
        const QIcon icono(QFileInfo(archivo).absoluteFilePath());
        if (!icono.isNull()) form->setWindowIcon(icono);
    });
    // The main MDI frame (class FRMMDI) gets only the icon.
    if (QString::fromLatin1(form->metaObject()->className())
            .compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    paso([&] { InfoSistema().PreparaVentana(form); });
    // Each toolbar is a step of its own, so a form lacking one still styles the others.
    for (const char* nombre : {"Utilvex1", "TBarRep1", "Util0011"}) {
        paso([&] {
            if (QObject* barra = form->findChild<QObject*>(QLatin1String(nombre)))
                barra->setProperty("StyleBar", gEstiloBarras);
        });
    }
    // Lets pending events run so the new look is shown at once.
    paso([] { platform::doEvents(); });
}

QString SeccionSkin(const QString& usuario, const QString& baseDeDatos) {
    return usuario.toUpper() + QLatin1Char('_') + baseDeDatos.toUpper() + QStringLiteral("Styles");
}

short EstiloSkin(const QString& texto) {
    // Rounds half to even under the default rounding mode: "2.5" gives 2 and "3.5" gives 4.
    const double n = std::nearbyint(DB_Dll::leadingNumber(texto)); // half to even, as the INI value is held
    // Values out of range, and NaN (which fails both tests), give 0.
    if (!(n >= std::numeric_limits<short>::min() && n <= std::numeric_limits<short>::max())) return 0;
    return static_cast<short>(n);
}

Skin SkinDeEstilo(short estilo) {
    switch (estilo) {
    case 1:
        return {QStringLiteral("Styles/Vista.cjstyles"), QString()};
    case 2:
        return {QStringLiteral("Styles/WinXP.Luna.cjstyles"), QString()};
    case 3:
        return {QStringLiteral("Styles/WinXP.Royale.cjstyles"), QString()};
    case 4:
        return {QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini")};
    default:
        // Style 0 and any number other than 1 to 4.
        return {QStringLiteral("Styles/Office2007.cjstyles"), QString()};
    }
}

void AplicarSkin(QWidget* form) {
    if (!form) return;
    short estilo = 0;
    // A failed read leaves estilo at 0, which picks the default skin.
    paso([&] {
        const QString seccion = SeccionSkin(InfoSistema().NombreUsuario(), gDB.gDBName);
        estilo = EstiloSkin(ArchivoIni().LeeIni(QStringLiteral("zt740kb.ini"), seccion,
                                                QStringLiteral("Styles"), QStringLiteral("4")));
    });
    auto* skin = form->findChild<SkinFramework*>(QStringLiteral("SkinFramework1"));
    if (!skin) return;
    paso([&] {
        const Skin s = SkinDeEstilo(estilo);
        // The skin path is relative to the program folder, joined to it with a trailing separator.
        skin->LoadSkin(Utiles().RutaConBarra(platform::environment::programFolder()) + s.archivo, s.opciones);
    });
    paso([&] { skin->ApplyWindow(form); });
    // Adds bit 1 to the options already set.
    paso([&] { skin->setApplyOptions(skin->ApplyOptions() | 1); });
}

} // namespace ModGlobal
