/*
 * Turns Qt key events into the numeric codes the forms expect: a key code for key-down handlers, a
 * sum of modifier flags, and a typed-character code. The three functions are pure and share no
 * state.
 */
#include "platform/widgets/vbkeys.h"

#include <QKeyEvent>

namespace platform {

int vbKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return vbkey::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and is reported as plain Tab; the Shift shows up through
    // vbShift.
    case Qt::Key_Backtab:
        return vbkey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbkey::Return;
    case Qt::Key_Escape:
        return vbkey::Escape;
    case Qt::Key_Space:
        return vbkey::Space;
    case Qt::Key_PageUp:
        return vbkey::PageUp;
    case Qt::Key_PageDown:
        return vbkey::PageDown;
    case Qt::Key_End:
        return vbkey::End;
    case Qt::Key_Home:
        return vbkey::Home;
    case Qt::Key_Left:
        return vbkey::Left;
    case Qt::Key_Up:
        return vbkey::Up;
    case Qt::Key_Right:
        return vbkey::Right;
    case Qt::Key_Down:
        return vbkey::Down;
    case Qt::Key_Insert:
        return vbkey::Insert;
    case Qt::Key_Delete:
        return vbkey::Delete;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        break;
    }
    // Qt's function keys are consecutive, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbkey::F1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same numbers as Qt's
    // Any other key, such as a punctuation key or a media key, gives 0.
    return 0;
}

// Only Shift, Ctrl and Alt count, and Meta is ignored: Shift+Ctrl gives 1 | 2 = 3.
int vbShift(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

int vbKeyAscii(const QKeyEvent& event) {
    // These keys get fixed codes whatever text the event carries.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbkey::Return;
    case Qt::Key_Backspace:
        return vbkey::Back;
    case Qt::Key_Escape:
        return vbkey::Escape;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    // Otherwise the code is the first UTF-16 unit of the typed text.
    return text.at(0).unicode();
}

} // namespace platform
