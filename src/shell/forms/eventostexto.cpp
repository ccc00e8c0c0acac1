/*
 * Turns key and focus events of watched line edits into the form handlers' calls. One filter
 * object is installed on each box through vigilar, and its three handler slots must be set before
 * events arrive; estandar fills them with calls to the shared text-box service. A key press first
 * goes, as a platform key code, to KeyDown, which may consume it by zeroing the code. If not
 * consumed, the typed character goes to KeyPress, whose returned character the filter inserts or
 * applies itself. A focus-in is handled by the box first and then passed to GotFocus.
 */
#include "eventostexto.h"

#include "dll_texto.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

EventosTexto::EventosTexto(QObject* parent) : QObject(parent) {}

void EventosTexto::vigilar(QLineEdit* box) {
    // A null box is ignored; every box watched by this object shares its handlers.
    if (box) box->installEventFilter(this);
}

EventosTexto* EventosTexto::estandar(QObject* parent) {
    auto* e = new EventosTexto(parent);
    // This handler never zeroes KeyCode, so after moving the focus the same key still goes on to
    // the KeyPress step.
    e->KeyDown = [](QLineEdit*, int& KeyCode, int) {
        if (gTexto().ClsValidar(KeyCode)) gTexto().ClsKeyDown(KeyCode);
    };
    e->KeyPress = [](QLineEdit* box, short& KeyAscii) { gTexto().ClsDatosOk(box, KeyAscii); };
    e->GotFocus = [](QLineEdit* box) { gTexto().ClsEnfoque(box, true); };
    return e;
}

int EventosTexto::codigoTecla(const QKeyEvent* e) {
    const int k = e->key();
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    // Letter keys give the upper-case code whether or not Shift is held: "a" and "A" both give 65.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k; // same numbers
    // F1 gives 112 and F12 gives 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    // A 0 makes eventFilter skip the KeyDown handler for this key.
    return 0;
}

short EventosTexto::caracterTecla(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Shortcuts (copy, paste, ...) stay the box's own.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    // Multi-character text, control characters and DEL type nothing here, so the box handles them
    // on its own.
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127) return 0;
    return short(t.at(0).unicode());
}

bool EventosTexto::eventFilter(QObject* watched, QEvent* event) {
    // Objects other than line edits pass through untouched.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    if (event->type() == QEvent::FocusIn) {
        // The box first takes the focus its own way (it may select on Tab), then the form's
        // handler has the last word.
        box->event(event);
        if (GotFocus) GotFocus(box);
        // Consuming the event keeps the box from processing the same focus-in a second time.
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (KeyDown) {
        int code = codigoTecla(e);
        if (code != 0) {
            // Shift, Ctrl and Alt are bits 1, 2 and 4: Ctrl+Shift+Down gives code 40 with Shift 3.
            const int shift = (e->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                              (e->modifiers() & Qt::ControlModifier ? 2 : 0) |
                              (e->modifiers() & Qt::AltModifier ? 4 : 0);
            KeyDown(box, code, shift);
            if (code == 0) return true; // the handler took the key
        }
    }
    const short typed = caracterTecla(e);
    // Returning false lets the box insert or act on the key itself.
    if (typed == 0 || !KeyPress) return false;
    short k = typed;
    KeyPress(box, k);
    if (k == typed) return false; // the box inserts it as usual
    // A replaced printable character is inserted at the caret, and 8 acts as a backspace. Other
    // control values, including 0, 13 and 27, are swallowed: a "," turned into "." by the mask
    // inserts ".".
    if (k >= 32)
        box->insert(QString(QChar(char16_t(k))));
    else if (k == 8)
        box->backspace();
    return true;
}
