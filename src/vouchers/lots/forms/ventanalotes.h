#pragma once

#include "vouchers/engine/forms/medidorfuente.h"
#include "vouchers/lots/editorlotes.h"

#include <QDialog>

class DialogoLotes;
class EventosTexto;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
namespace platform {
class FlexGrid;
}

// The window the two lot dialogs share: toolbar, article label, grid with its floating cell
// editor, accept and cancel buttons. What it decides is asked of the dialog it shows
// (DialogoLotes) and of the editor controller; the window only moves focus and text boxes.
class VentanaLotes : public QDialog {
    Q_OBJECT
public:
    ~VentanaLotes() override;

    // ---- controls
    QToolBar* Toolbar1;
    QLabel* lblArticulo;
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* TxtEdit;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

    const EditorLotes& editor() const { return editor_; }

    // ---- handlers
    void Form_Load();
    void MSFlexGrid1_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_LeaveCell();
    void MSFlexGrid1_GotFocus();
    void TxtEdit_KeyPress(short& KeyAscii);
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void Toolbar1_ButtonClick(int Boton);
    void CmdAceptar_Click();
    void CmdCancelar_Click();

protected:
    // `botones`: the tips of the toolbar's buttons, in order.
    VentanaLotes(DialogoLotes& dialogo, const QStringList& botones, const QString& aceptar, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // Esc and the window's close box cancel.
    void reject() override;
    // The value still in the editor goes through the validation before anything reads the
    // grid. False when it was refused (the editor stays open on it).
    bool confirmaPendiente();
    virtual void botonToolbar(int Boton) = 0;

private:
    // Widths of texts in the grid's cells: the window's font and the cell's margins.
    class MedidorCelda : public MedidorFuente {
    public:
        using MedidorFuente::MedidorFuente;
        int TextWidth(const QString& texto) const override;
    };

    void abreCaja();
    void muestraCaja();

    DialogoLotes& dialogo_;
    EditorLotes editor_;
    MedidorCelda medidor_;
    EventosTexto* eventos_;
};
