/*
 * Runs the floating cell editor of the lot dialogs as plain logic, apart from any widget.
 * MsflexGridEdt opens the editor on the grid's current cell and records that cell in fila_ and
 * columna_. Confirmar and EditKeyCode pass the typed value through the dialog's CampoValida. When
 * ErrorEnCampo stays clear, escribe writes the value into the recorded cell, closes the editor and
 * reports the write through valorEscrito.
 */
#include "vouchers/lots/editorlotes.h"

#include "vouchers/lots/dialogolotes.h"

namespace {

constexpr int kEnter = 13;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;

// The grid scrolls one row when the current cell is cut off at its lower edge.
void muestraFila(platform::Grid& g) {
    // Scrolls only when the grid has a height, the cell's lower edge passes it and a row remains
    // below the top one; e.g. height 100, cellTop 90 and cellHeight 20 give 110 > 100, so topRow
    // goes up by one.
    if (g.height() > 0 && g.height() < g.cellTop() + g.cellHeight() && g.topRow() + 1 < g.rows())
        g.setTopRow(g.topRow() + 1);
}

} // namespace

bool EditorLotes::MsflexGridEdt(int KeyAscii) {
    platform::Grid& g = d_.MSFlexGrid1;
    if (g.row() < g.fixedRows() || !d_.columnaEditable(g.col())) return false;
    d_.Text_Propiedades(TxtEdit, g.col());
    // Codes above 32, or negative, replace the whole text with that character, caret after it; 0
    // to 32, the space included, keep the cell's text.
    if (KeyAscii < 0 || KeyAscii > 32) {
        TxtEdit.Text = QString(QChar(char16_t(KeyAscii)));
        SelStart = 1;
    } else {
        TxtEdit.Text = g.text();
        SelStart = int(TxtEdit.Text.size());
    }
    // The cell is remembered so the value lands on it even if the grid's current cell changes
    // before it is confirmed.
    fila_ = g.row();
    columna_ = g.col();
    TxtEdit.Visible = true;
    muestraFila(g);
    return true;
}

void EditorLotes::escribe(const QString& texto) {
    d_.MSFlexGrid1.setTextMatrix(fila_, columna_, texto);
    TxtEdit.Visible = false;
    d_.valorEscrito(fila_, columna_);
}

bool EditorLotes::Confirmar(const QString& texto) {
    if (!TxtEdit.Visible) return true;
    // A copy carries the typed text into the validation, so TxtEdit keeps its opening text when
    // the value is refused.
    EditorCelda caja = TxtEdit;
    caja.Text = texto;
    d_.CampoValida(caja, fila_, columna_);
    if (d_.ErrorEnCampo) return false;
    escribe(texto);
    return true;
}

EditorLotes::Foco EditorLotes::EditKeyCode(int KeyCode, const QString& texto) {
    if (KeyCode != kEnter && KeyCode != kArriba && KeyCode != kAbajo) return Foco::Editor;
    // A refused value keeps the editor open and leaves the current cell where it was.
    if (!TxtEdit.Visible || !Confirmar(texto)) return Foco::Editor;
    platform::Grid& g = d_.MSFlexGrid1;
    Foco foco = Foco::Grilla;
    if (KeyCode == kEnter) {
        // MueveConEnter may itself move the row; a true result sends focus to the accept button
        // instead of the grid.
        if (d_.MueveConEnter()) foco = Foco::Aceptar;
    } else if (KeyCode == kArriba) {
        if (g.row() > g.fixedRows()) g.setRow(g.row() - 1);
    } else if (g.row() < g.rows() - 1) {
        // Down keeps the column: the first columns are hidden or hold codes not to be typed over.
        g.setRow(g.row() + 1);
    }
    muestraFila(g);
    return foco;
}
