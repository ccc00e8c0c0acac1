// The rate window's history tab: the grid of past rates and its cell editor.
#include "rates/forms/frmtacotizacion.h"

#include "rates/cotizaciones.h"
#include "rates/pasostasas.h"

#include "platform/blanks.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/widgets/flexgrid.h"
#include "shell/forms/caja.h"
#include "shell/forms/dll_texto.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

using platform::FlexGrid;
namespace mb = platform::mb;

// Passes the grid and the width from anchoFecha to the shared Cotizaciones routine, which lays out
// the grid.
void FrmTaCotizacion::InicializaGrid() {
    Cotizaciones::InicializaGrid(MSFlexGrid1->grid(), anchoFecha());
}

// Fills the grid through Cotizaciones first and only then widens the columns, because the widths
// are measured from the texts now in the cells.
void FrmTaCotizacion::AsignarExistentes() {
    Cotizaciones::AsignarExistentes(MSFlexGrid1->grid(), anchoFecha());
    ajustarColumnas();
}

// Every column at least as wide as its widest text, so a rate with four decimals is read whole.
void FrmTaCotizacion::ajustarColumnas() {
    // Measures every row, headers included, in the grid's own font, then adds
    // FlexGrid::kCellMargins and converts to twips with kTwipsPerPixel; a text 40 pixels wide asks
    // for (40 + kCellMargins) × kTwipsPerPixel.
    platform::Grid& g = MSFlexGrid1->grid();
    const QFontMetrics fm(MSFlexGrid1->font());
    for (int c = 0; c < g.cols(); ++c) {
        if (g.colWidth(c) == 0) continue; // a hidden column stays hidden
        int ancho = 0;
        for (int r = 0; r < g.rows(); ++r)
            ancho = std::max(ancho, fm.horizontalAdvance(g.textMatrix(r, c)));
        // Taking the maximum with the present width means a column only grows here and is never
        // narrowed.
        g.setColWidth(
            c, std::max(g.colWidth(c), (ancho + FlexGrid::kCellMargins) * platform::Grid::kTwipsPerPixel));
    }
}

bool FrmTaCotizacion::FilaCorrecta(int Fila) {
    return Cotizaciones::FilaCorrecta(MSFlexGrid1->grid(), Fila);
}

void FrmTaCotizacion::AsignarDatosDefaultFila(int Fila, const std::optional<QDateTime>& lFecha) {
    Cotizaciones::AsignarDatosDefaultFila(MSFlexGrid1->grid(), Fila, lFecha);
}

void FrmTaCotizacion::MSFlexGrid1_KeyPress(int& KeyAscii) {
    MsflexGridEdt(MSFlexGrid1, TxtEdit, KeyAscii);
}

// Passing 32 takes the branch that opens the editor with the cell's own text, so a double click
// edits the value instead of replacing it.
void FrmTaCotizacion::MSFlexGrid1_DblClick() {
    int espacio = 32;
    MsflexGridEdt(MSFlexGrid1, TxtEdit, espacio);
}

void FrmTaCotizacion::MsflexGridEdt(FlexGrid* MsFlexGrid, QLineEdit* Edt, int& KeyAscii) {
    platform::Grid& g = MsFlexGrid->grid();
    if (g.colSel() < Cotizaciones::kPrimeraColumnaTasa) return;
    // A column without a currency (no header) takes no rate.
    if (platform::trimBlanks(g.textMatrix(0, g.col())).isEmpty()) return;
    // A key above 32, or a negative one, replaces the cell's text with that one character, as
    // typing over it; 32 or below keeps the cell's text with the cursor at its end.
    if (KeyAscii < 0 || KeyAscii > 32) {
        Edt->setText(QString(QChar(char16_t(KeyAscii))));
        Edt->setCursorPosition(1);
    } else {
        Edt->setText(g.text());
        Edt->setCursorPosition(Edt->text().size());
    }
    MsFlexGrid->placeOver(Edt);
    // The editor carries the number of the column it was opened on.
    caja::setDataField(Edt, QString::number(g.col()));
    // Lets TxtEdit_LostFocus commit the text exactly once for this opening.
    editorAbierto_ = true;
    Edt->show();
    Edt->setFocus();
}

void FrmTaCotizacion::MSFlexGrid1_LeaveCell() {
    // Only a visible editor is copied, into whichever cell is current when the grid reports the
    // leave.
    if (!TxtEdit->isVisible()) return;
    MSFlexGrid1->grid().setText(TxtEdit->text());
    TxtEdit->hide();
}

void FrmTaCotizacion::MSFlexGrid1_GotFocus() {
    MSFlexGrid1_LeaveCell();
}

void FrmTaCotizacion::TxtEdit_KeyDown(int& KeyCode, int Shift) {
    EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, Shift);
}

void FrmTaCotizacion::EditKeyCode(FlexGrid* MsFlexGrid, QLineEdit* Edt, int& KeyCode, int /*Shift*/) {
    platform::Grid& g = MsFlexGrid->grid();
    // Each step may fail on its own; error 5 goes on silently, the operator decides the rest.
    const platform::Pasos paso = Cotizaciones::pasosDialogo(
        QStringLiteral("EditKeyCode"), mb::AbortRetryIgnore | mb::Critical, {platform::err::InvalidCall});
    // The focus goes back to the grid and pending events run before any move, so the editor's
    // lost-focus commit still sees the cell it was opened on.
    const auto alGrid = [&] {
        paso([&] { MsFlexGrid->setFocus(); });
        paso([] { platform::doEvents(); });
    };
    try {
        switch (KeyCode) {
        case 13:
            alGrid();
            paso([&] {
                // Code 13 moves one column right; at the last column it wraps to column 1 of the
                // next row, and at the last cell it stays.
                if (g.col() == g.cols() - 1) {
                    if (g.row() != g.rows() - 1) {
                        g.setCol(1);
                        g.setRow(g.row() + 1);
                    }
                } else {
                    g.setCol(g.col() + 1);
                }
            });
            break;
        case 27:
            paso([&] { Edt->hide(); });
            paso([&] { MsFlexGrid->setFocus(); });
            break;
        case 38:
            alGrid();
            paso([&] {
                // Code 38 stops at the first row below the fixed rows; code 40 stops at the last
                // row.
                if (g.row() > g.fixedRows()) g.setRow(g.row() - 1);
            });
            break;
        case 40:
            alGrid();
            paso([&] {
                if (g.row() != g.rows() - 1) g.setRow(g.row() + 1);
            });
            break;
        default:
            break;
        }
    } catch (const platform::PasoAbandonado&) {
    }
}

void FrmTaCotizacion::TxtEdit_KeyPress(short& KeyAscii) {
    if (MSFlexGrid1->grid().col() <= 0) return;
    // A comma or a point becomes the first character of the regional decimal symbol, and it is
    // dropped (0) when the text already holds one; with symbol "," and text "1,5", a "." becomes
    // "," and is then dropped.
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString simbolo = gTexto().SimboloDec();
        KeyAscii = short(simbolo.at(0).unicode());
        if (platform::trimBlanks(TxtEdit->text()).contains(simbolo)) KeyAscii = 0;
    }
}

void FrmTaCotizacion::TxtEdit_LostFocus() {
    if (!editorAbierto_) return;
    editorAbierto_ = false;
    platform::Grid& g = MSFlexGrid1->grid();
    const int fila = g.row();
    const int columna = g.col();
    g.setTextMatrix(fila, columna, TxtEdit->text());
    // Committed once: the cell now shows what is stored, and the hidden editor is not copied
    // into it again when the grid takes the focus.
    TxtEdit->hide();
    // Only an edit reported as Grabada goes on; any other result leaves the cell with the typed
    // text.
    if (Cotizaciones::GrabarFilaHistorico(g, fila, columna) != Cotizaciones::Edicion::Grabada) return;
    // Only row 1 triggers the cost confirmation, which receives the column number less one as
    // text: column 3 passes "2".
    if (fila == 1) confirmarCostos(QString::number(columna - 1));
}
