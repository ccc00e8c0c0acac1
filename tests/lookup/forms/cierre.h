#pragma once

#include <QDialog>
#include <QTest>
#include <QWidget>

// The ways an operator's lookup dialog ends: Esc in the widget that has the focus, the close
// box, or not at all, the dialog going while it is still up (the window it belongs to closes).
enum class Cierre { Esc, CajaDeCierre, ALaVista };

inline constexpr Cierre kCierres[] = {Cierre::Esc, Cierre::CajaDeCierre, Cierre::ALaVista};

inline const char* nombreCierre(Cierre c) {
    switch (c) {
    case Cierre::Esc:
        return "Esc";
    case Cierre::CajaDeCierre:
        return "caja de cierre";
    case Cierre::ALaVista:
        return "a la vista";
    }
    return "";
}

inline void cerrar(QDialog& dialogo, QWidget* foco, Cierre c) {
    if (c == Cierre::Esc) QTest::keyClick(foco, Qt::Key_Escape);
    if (c == Cierre::CajaDeCierre) dialogo.close();
}
