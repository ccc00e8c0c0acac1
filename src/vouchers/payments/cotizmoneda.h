#pragma once

#include "vouchers/payments/controles.h"

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The currency and amount dialog (FrmCotiz) as data and rules: the currency of a payment in
// foreign currency, its rate, the quantity of foreign currency and the amount in local
// currency, always quantity × rate. The numeric keypad beside the boxes (UCPadlix1) is shown
// by the window; here its display text is a box, and its two events are the handlers below.
class DialogoCotiz {
public:
    DialogoCotiz();
    virtual ~DialogoCotiz() = default;
    DialogoCotiz(const DialogoCotiz&) = delete;
    DialogoCotiz& operator=(const DialogoCotiz&) = delete;

    QString Moneda;                // set by Aceptar: list position + 1
    platform::Currency Cotizacion; // set by Aceptar
    QVariant id;
    bool Cancelar = false;
    QDate FechaAsiento;

    ListaDesplegable CmbMoneda{QStringLiteral("CmbMoneda")};
    CajaTexto TxtCotiz{QStringLiteral("TxtCotiz")};
    CajaTexto TxtCantidad{QStringLiteral("TxtCantidad")};
    CajaTexto TxtImporte{QStringLiteral("TxtImporte")};
    CajaTexto UCPadlix1{QStringLiteral("UCPadlix1")}; // the keypad's display text

    // Which box takes the keypad's text: 1 rate, 2 quantity, 3 amount, 0 none yet.
    int DestinoTeclado = 0;

    void Form_Load();
    void CargarMonedas();
    void CargarCotizacionMoneda(int Indice);
    // The amount box := quantity × rate; false (and an empty box) when beyond any amount.
    bool ObtieneTxtImporte();

    // Focus and keypad events.
    void TxtCotiz_GotFocus();
    void TxtCantidad_GotFocus();
    void TxtImporte_GotFocus();
    void TxtCotiz_LostFocus();
    void TxtCantidad_LostFocus();
    void UCPadlix1_CambioTexto(const QString& Texto);
    void UCPadlix1_TeclaEnter();
    // Enter, Up or Down in the quantity box: the amount first.
    void TxtCantidad_Navegacion();

    // True when the dialog closed: the rate must be a number above 0, the quantity a number and
    // their product an amount.
    bool CmdOK_Click();
    void CmdCancelar_Click();

    virtual void Mostrar() {}
    virtual void Ocultar() {}
    // Moves the focus as Enter does; the window does it.
    virtual void Siguiente() {}
};
