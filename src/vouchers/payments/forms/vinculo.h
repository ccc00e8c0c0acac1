#pragma once

#include "platform/error.h"
#include "platform/operator.h"
#include "platform/pasos.h"

#include <QColor>
#include <QRect>

#include <initializer_list>

class CajaTexto;
class Casilla;
class Etiqueta;
class ListaDesplegable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A window shows the controls its dialog's logic works on: each widget follows its model, and
// what the operator types goes back into it.
namespace vinculo {

QColor color(qint32 vb);
// Positions and sizes were laid out in twips; 15 twips make a pixel.
QRect twips(int x, int y, int w, int h);
// Buttons laid out for the original's narrower font: one whose text does not fit grows evenly on
// both sides until it does, so no caption is cut.
void alTexto(std::initializer_list<QPushButton*> botones);

void caja(QLineEdit* w, CajaTexto* m);
void etiqueta(QLabel* w, Etiqueta* m);
// A frame, button or picture: visibility and caption (a button's text) only.
void control(QWidget* w, Etiqueta* m);
void casilla(QCheckBox* w, Casilla* m);
void lista(QComboBox* w, ListaDesplegable* m);

// An event handler of these windows: an error is shown to the operator and the event ends; a
// step the operator abandoned was told where it happened.
template <typename F> void manejador(F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        platform::msgBox(e.description(), platform::mb::Critical, QStringLiteral("Aviso al operador"));
    } catch (const platform::PasoAbandonado&) {
    }
}

} // namespace vinculo
