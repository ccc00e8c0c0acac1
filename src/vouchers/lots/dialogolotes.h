#pragma once

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/editorcelda.h"
#include "vouchers/engine/medidor.h"

#include "platform/currency.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/pasos.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the two lot dialogs share, without widgets: the grid the operator types into, the
// caption and label, the validation the cell editor asks for, column widths, the sum of the
// quantities against the request and the dialog's closing. A window shows it (forms/);
// tests drive it directly.
class DialogoLotes : public QObject {
    Q_OBJECT
public:
    explicit DialogoLotes(QObject* parent = nullptr);

    platform::Grid MSFlexGrid1;
    QString Caption;
    QString lblArticulo = QStringLiteral("Artículo-Descripción");
    // Set by CampoValida when it refuses the value in the editor.
    bool ErrorEnCampo = false;
    // The text widths of the window's font; a fixed width per character until a window gives its own.
    const MedidorTexto* medidor = nullptr;

    // ---- what the cell editor asks of the dialog
    // Whether typing on a cell of this column opens the editor.
    virtual bool columnaEditable(int Col) const = 0;
    // The editor's field, length limit and format code for a column.
    virtual void Text_Propiedades(EditorCelda& Texto, int Col) = 0;
    // The message refusing `valor` in a cell, or nothing when it may be written there.
    virtual std::optional<QString> valorRechazado(int Fila, int Col, const QString& valor) = 0;
    // Validates the editor's value for a cell (the current one by default): a refusal is shown
    // to the operator and sets ErrorEnCampo; the cell is not written here.
    void CampoValida(const EditorCelda& Texto, int Fila = -1, int Col = -1);
    // Called once a value has been written into a cell through the editor.
    virtual void valorEscrito(int Fila, int Col) {
        Q_UNUSED(Fila);
        Q_UNUSED(Col);
    }
    // Where Enter in the editor leaves the current cell; true when the focus moves on to the
    // accept button instead.
    virtual bool MueveConEnter() = 0;

    // ---- the dialog's life
    virtual void CmdAceptar_Click() = 0;
    // Cancel (also Esc): the dialog hides with its results untouched.
    void CmdCancelar_Click() { ocultar(false); }
    // Hidden by acceptance or cancel; the caller reads the results after it.
    bool oculto() const { return oculto_; }
    bool aceptado() const { return aceptado_; }

    // Shows the dialog modally: through the window registered for its class, or, without one,
    // the dialog object itself goes to the operator service.
    int mostrar();
    // The window that shows the dialogs of a class (its class name), registered by the forms
    // library.
    using Ventana = std::function<QObject*(DialogoLotes&)>;
    static void RegistrarVentana(const QString& clase, Ventana v);

    // Each column as wide as its longest text, header included (a column without text and a
    // hidden one keep their width).
    void AjustaAnchoColumnas();

signals:
    // The dialog hid itself (accepted or cancelled); its window closes.
    void ocultado(bool aceptado);

protected:
    void ocultar(bool aceptado);

    int anchoLetras(int n) const;
    // Sum of a column's quantities over the data rows, leaving out row `MenosCual` (-1: none).
    platform::Currency sumaColumna(int Col, qint32 MenosCual) const;
    // Reads the quantities of a column against the rules of valorRechazado: at the first one
    // refused its cell becomes current and the operator is told why. True when all pass.
    bool validaColumna(int Col);
    // The sum of the quantities against the request. True when acceptance goes on: the sum
    // equals the request, or the operator agreed to make it the request (`pedido` changes).
    // `menorSinMostrar` is the message for a short sum of a dialog that may not adjust.
    bool sumaAceptada(platform::Currency suma, double& pedido, bool mostrarForm,
                      const QString& menorSinMostrar);
    // Spreads the request from the top over the rows, each up to the balance in `colDisponible`
    // (nothing below zero), added to what `colCantidad` holds; what the balances cannot give
    // stays unassigned.
    void propone(platform::Currency pedido, int colDisponible, int colCantidad);
    // A pipe list of a column: every data row's trimmed text, "-" for a blank one; "" for none.
    QString ArmaListaColumna(int Col) const;
    // The dialog's own voucher engine, to read pipe lists; made on first use.
    ClsCmnCptes& cmn();
    // Accepts with the steps of acceptance: a failure goes to the error routine; leaving it
    // keeps the dialog open. The dialog hides when `acepta` says so.
    void aceptaConPasos(const std::function<bool()>& acepta);
    // A step of the preparation: one that fails is passed over and the next one runs (database
    // errors were told to the operator by the data class).
    const platform::Pasos pasoOmitible = platform::pasosSinAviso();

private:
    std::unique_ptr<ClsCmnCptes> cmn_;
    bool oculto_ = false;
    bool aceptado_ = false;
};

// Quantities in the lot dialogs: read whole under the workstation's settings (a decimal comma
// never cuts them) and kept as amounts.
namespace cantidadlotes {

// The quantity a text holds; a blank text is 0. Nothing for a text that is no number.
std::optional<platform::Currency> lee(const QString& texto);
// Decimals written in a quantity text (0 when it is no number).
int decimales(const QString& texto);
// A quantity as the dialogs write it into a cell or a list.
QString texto(platform::Currency c);
// A cell read as a quantity; no number reads as 0.
platform::Currency celda(const platform::Grid& g, int Fila, int Col);

} // namespace cantidadlotes
