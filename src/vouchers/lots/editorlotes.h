#pragma once

#include "vouchers/engine/editorcelda.h"

#include <QString>

class DialogoLotes;

// The floating cell editor of the lot dialogs, without its text box: it opens over the
// current cell, hands the typed value to the dialog's validation, writes it into the cell
// and moves the current cell. The window mirrors TxtEdit in its own text box and tells the
// controller what the operator did.
class EditorLotes {
public:
    explicit EditorLotes(DialogoLotes& dialogo) : d_(dialogo) {}

    // The box as the logic sees it: Visible while the editor is open; the text it opens with
    // (the window's box holds what the operator types after that); field, limit and format.
    EditorCelda TxtEdit;
    // Caret position the box opens with.
    int SelStart = 0;
    // The cell the editor is open on.
    int fila() const { return fila_; }
    int columna() const { return columna_; }

    // A character typed on the grid (KeyPress): opens the editor over the current cell of a
    // column that takes typing. A printable character becomes the whole text; Enter,
    // Backspace, the space and other control codes open it on the cell's text, caret at its
    // end. True when it opened.
    bool MsflexGridEdt(int KeyAscii);

    // Where the focus goes after a navigation key.
    enum class Foco { Editor, Grilla, Aceptar };
    // Enter, Up or Down typed in the box holding `texto`: the dialog validates the value; a
    // refused one keeps the editor open (Editor), an accepted one is written into its cell,
    // the editor closes and the current cell moves (Up and Down keep the column). Other keys
    // leave everything as it is (Editor).
    Foco EditKeyCode(int KeyCode, const QString& texto);

    // Writes the value in the box into its cell when the dialog accepts it, and closes the
    // editor. A refused value is told to the operator, leaves the cell as it was and keeps
    // the editor open. True when nothing is pending any more (written, or the editor was closed).
    bool Confirmar(const QString& texto);
    // Closes the editor without writing anything.
    void Cerrar() { TxtEdit.Visible = false; }

private:
    void escribe(const QString& texto);

    DialogoLotes& d_;
    int fila_ = -1;
    int columna_ = -1;
};
