/*
 * Window of the lot and serial dialog. At construction an event filter is installed on each
 * existing child, so F2 is caught before the focused control sees it. Form_KeyDown then routes F2
 * to the shared accept path, which validates any pending edit first.
 */
#include "vouchers/lots/forms/frmcargalotesyseries.h"

#include "platform/widgets/vbkeys.h"

#include <QKeyEvent>

namespace {
constexpr int kF2 = 113;
}

FrmCargaLotesySeries::FrmCargaLotesySeries(CargaLotesySeries& d, QWidget* parent)
    : VentanaLotes(d,
                   {QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                    QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada")},
                   QStringLiteral("F2 &Aceptar"), parent),
      datos(d) {
    // The dialog sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool FrmCargaLotesySeries::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        int code = platform::vbKeyCode(*static_cast<QKeyEvent*>(event));
        if (code == kF2) {
            Form_KeyDown(code, platform::vbShift(static_cast<QKeyEvent*>(event)->modifiers()));
            // Returning true consumes F2, so the control that had focus never receives it.
            return true;
        }
    }
    return VentanaLotes::eventFilter(watched, event);
}

void FrmCargaLotesySeries::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    // F2 accepts with the value still being typed, once it passes the validation.
    if (KeyCode == kF2) CmdAceptar_Click();
}
