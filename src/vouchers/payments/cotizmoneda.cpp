/*
 * Runs the currency and amount dialog. Form_Load fills the currency list, the focus events tell
 * the keypad which box it writes into, and each keypad change, or leaving the rate or quantity
 * box, recomputes the amount as quantity × rate. CmdOK_Click checks the rate and the quantity
 * before storing the currency and rate and hiding the window. CmdCancelar_Click only sets Cancelar
 * and hides the window.
 */
#include "vouchers/payments/cotizmoneda.h"

#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/modglobal.h"

using platform::Currency;

DialogoCotiz::DialogoCotiz() {
    // The amount box starts light cyan, unlike the rate and quantity boxes, which start white.
    TxtImporte.setBackColor(colores::CianClaro);
    // The keypad follows every change of the rate and the quantity.
    for (CajaTexto* c : {&TxtCotiz, &TxtCantidad})
        QObject::connect(c, &CajaTexto::textoCambiado, c, [this, c] { UCPadlix1.setText(c->Text()); });
}

void DialogoCotiz::Form_Load() {
    CargarMonedas();
    // Cancelar is reset on each load, so a dialog cancelled earlier starts clean.
    Cancelar = false;
}

void DialogoCotiz::CargarMonedas() {
    platform::db::Recordset rs;
    // The list is cleared first so that a second load does not repeat the currencies.
    CmbMoneda.Clear();
    try {
        ModGlobal::gDB.AbrirRecordset(
            QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO"), rs);
        if (rs.State() != 0 && !rs.Bof())
            for (; !rs.Eof(); rs.MoveNext())
                CmbMoneda.AddItem(platform::trimBlanks(
                    Utiles().ValorCampo(rs.value(QStringLiteral("Descripcion"))).toString()));
        // The first currency is selected only when at least one was read; otherwise ListIndex
        // stays -1.
        if (!CmbMoneda.Items().isEmpty()) {
            CmbMoneda.setListIndex(0);
            CargarCotizacionMoneda(1);
        }
    } catch (const platform::Error&) {
        // The list keeps the currencies added so far.
    }
}

void DialogoCotiz::CargarCotizacionMoneda(int) {}

bool DialogoCotiz::ObtieneTxtImporte() {
    const Utiles u;
    try {
        // Both texts go through TextoAMoneda, are multiplied as doubles and are then rounded by
        // redondeo::importe: a quantity of 2 at a rate of 3.5 gives 7.
        const Currency producto = redondeo::importe(u.TextoAMoneda(TxtCantidad.Text()).toDouble() *
                                                    u.TextoAMoneda(TxtCotiz.Text()).toDouble());
        TxtImporte.setText(redondeo::texto(producto));
        return true;
    } catch (const platform::Error&) {
        // A product beyond the amount type shows no amount; Aceptar refuses it.
        TxtImporte.setText(QString());
        return false;
    }
}

// Destination 1 sends the keypad's text to the rate box, which takes the global focus colours. The
// keypad starts from the box's current text.
void DialogoCotiz::TxtCotiz_GotFocus() {
    DestinoTeclado = 1;
    TxtCotiz.setBackColor(ModGlobal::gColorFondo);
    TxtCotiz.setForeColor(ModGlobal::gColorLetra);
    UCPadlix1.setText(TxtCotiz.Text());
}

void DialogoCotiz::TxtCantidad_GotFocus() {
    DestinoTeclado = 2;
    TxtCantidad.setBackColor(ModGlobal::gColorFondo);
    TxtCantidad.setForeColor(ModGlobal::gColorLetra);
    UCPadlix1.setText(TxtCantidad.Text());
}

// The amount box takes no focus colours.
void DialogoCotiz::TxtImporte_GotFocus() {
    DestinoTeclado = 3;
    UCPadlix1.setText(TxtImporte.Text());
}

void DialogoCotiz::TxtCotiz_LostFocus() {
    TxtCotiz.setBackColor(colores::Blanco);
    TxtCotiz.setForeColor(colores::Negro);
    ObtieneTxtImporte();
}

void DialogoCotiz::TxtCantidad_LostFocus() {
    TxtCantidad.setBackColor(colores::Blanco);
    TxtCantidad.setForeColor(colores::Negro);
    ObtieneTxtImporte();
}

void DialogoCotiz::UCPadlix1_CambioTexto(const QString& Texto) {
    // With destination 0 nothing is written, but the amount is still recomputed. With destination
    // 3, the typed amount is at once replaced by quantity × rate.
    switch (DestinoTeclado) {
    case 1:
        TxtCotiz.setText(Texto);
        break;
    case 2:
        TxtCantidad.setText(Texto);
        break;
    case 3:
        TxtImporte.setText(Texto);
        break;
    default:
        break;
    }
    ObtieneTxtImporte();
}

void DialogoCotiz::UCPadlix1_TeclaEnter() {
    // The keypad's Enter moves the focus first and computes afterwards, the reverse of
    // TxtCantidad_Navegacion.
    Siguiente();
    ObtieneTxtImporte();
}

void DialogoCotiz::TxtCantidad_Navegacion() {
    ObtieneTxtImporte();
    Siguiente();
}

bool DialogoCotiz::CmdOK_Click() {
    // The amount is computed before the checks, so the amount box is up to date even when the
    // dialog is refused.
    const bool enRango = ObtieneTxtImporte();
    const auto rehusar = [](const QString& mensaje) {
        platform::msgBox(mensaje, platform::mb::Critical, QStringLiteral("Aviso al operador"));
        return false;
    };
    const QString cotiz = platform::trimBlanks(TxtCotiz.Text());
    if (!platform::parseNumber(cotiz))
        return rehusar(QStringLiteral("El campo cotización debe ser numérico"));
    const Currency valor = Utiles().TextoAMoneda(cotiz);
    if (valor == Currency()) return rehusar(QStringLiteral("La cotización no puede ser un Cero (0)"));
    // A negative rate, a quantity that is no number or a product beyond any amount would make
    // the payment row's amount something the operator never meant.
    if (valor < Currency()) return rehusar(QStringLiteral("La cotización no puede ser negativa"));
    const QString cantidad = platform::trimBlanks(TxtCantidad.Text());
    // An empty quantity passes; only a quantity that has text must parse as a number.
    if (!cantidad.isEmpty() && !platform::parseNumber(cantidad))
        return rehusar(QStringLiteral("El campo cantidad debe ser numérico"));
    if (!enRango) return rehusar(QStringLiteral("El importe excede el máximo admitido"));
    // The second currency gives "2". With no currency selected the position is -1, so Moneda
    // becomes "0".
    Moneda = QString::number(CmbMoneda.ListIndex() + 1);
    Cotizacion = valor;
    Ocultar();
    return true;
}

void DialogoCotiz::CmdCancelar_Click() {
    // Moneda and Cotizacion keep whatever values they already had.
    Cancelar = true;
    Ocultar();
}
