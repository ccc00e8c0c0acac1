#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;

// Turns a text box's key and focus events into the handlers entry forms write:
// KeyDown (key code, Shift state), KeyPress (the typed character, which the handler may
// change or set to 0 to swallow) and GotFocus.
class EventosTexto : public QObject {
    Q_OBJECT
public:
    explicit EventosTexto(QObject* parent = nullptr);

    std::function<void(QLineEdit*, int& KeyCode, int Shift)> KeyDown;
    std::function<void(QLineEdit*, short& KeyAscii)> KeyPress;
    std::function<void(QLineEdit*)> GotFocus;

    void vigilar(QLineEdit* box);

    // The handlers most boxes need, through the text-box service: KeyDown moves on with
    // Enter and the arrows, KeyPress applies the mask, GotFocus selects the text.
    static EventosTexto* estandar(QObject* parent);

    // The original platform's key code of a key (13 Enter, 38 Up, 40 Down, 65 "A", ...); 0
    // for keys the forms never test.
    static int codigoTecla(const QKeyEvent* e);
    // The character a key types (13 Enter, 8 Backspace, 27 Escape); 0 when it types none.
    static short caracterTecla(const QKeyEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
