#pragma once

#include <QString>

class QWidget;

// The common look of the program's forms.
namespace ModGlobal {

// Icon, the utility library's window set-up and the toolbar style of the form's toolbars
// (Utilvex1, TBarRep1, Util0011). Each step is tried on its own; nothing is reported.
void PreparaFormulario(QWidget* form);
// Applies the skin chosen for this user and database in "zt740kb.ini" through the form's
// SkinFramework1. Each step is tried on its own; a form without one stays unskinned.
void AplicarSkin(QWidget* form);

// ---- what AplicarSkin decides, for callers and tests
struct Skin {
    QString archivo; // under the program folder
    QString opciones;
};
// The INI section of the skin: "JUAN_EMPRESAStyles".
QString SeccionSkin(const QString& usuario, const QString& baseDeDatos);
// The INI text as a style number: its leading number; 0 when it has none or does not fit.
short EstiloSkin(const QString& texto);
Skin SkinDeEstilo(short estilo);

} // namespace ModGlobal
