#pragma once

#include <QChar>
#include <QString>

// What the typing masks see of a text box, so that they work without a window.
struct EstadoCaja {
    QString Text;
    QString Tag;
    int SelStart = 0;     // characters before the caret
    int MaxLength = 0;    // 0: no limit
    bool escrita = false; // set when the mask replaced the text and placed the caret
};

// The text-box service's decisions on keys, free of widgets.
namespace mascara {

constexpr short Backspace = 8;
constexpr short Enter = 13;
constexpr int TeclaArriba = 38;
constexpr int TeclaAbajo = 40;

// Applies the box's typing mask to a typed character. Returns the character the box is
// still to insert, 0 when the key is swallowed. Masks (date, time, plate) write the box
// themselves and swallow every key.
short datosOk(EstadoCaja& caja, short KeyAscii, QChar simboloDec);

// A complete date in the date mask's layout, the workstation's short date ("12/01/2024",
// "2024-01-12"; blanks ignored), that exists under the regional settings, with a year of 2 or
// 4 digits.
bool fechaValida(const QString& texto);
// A time "hh:mm" (blanks ignored) of a real hour and minute: "12:30" yes, "25:00" no.
bool horaValida(const QString& texto);

// Enter, Up and Down are the navigation keys.
bool validar(int KeyCode);
enum class Salto { Ninguno, Siguiente, Anterior };
Salto salto(int KeyCode);

// How many characters, from the start, focusing a box selects: the trimmed text's length.
int largoSeleccion(const QString& texto);

} // namespace mascara
