#pragma once

#include "vouchers/payments/controles.h"

#include "platform/currency.h"

#include <QString>

// The instalments dialog of a card payment (FrmCuotas) as data and rules: the card account's
// plans (instalments and surcharge), the surcharge of the chosen plan on the amount paid by
// card, and the card data of the payment. The caller sets pCuenta, pTotalTjt and pTotalPer,
// may write the card data it has into boxes 4 to 6, shows the dialog and, when pAceptar,
// reads pRecargoTjt (the surcharge amount) and boxes 0, 1, 4, 5 and 6.
class DialogoCuotas {
public:
    DialogoCuotas();
    virtual ~DialogoCuotas() = default;
    DialogoCuotas(const DialogoCuotas&) = delete;
    DialogoCuotas& operator=(const DialogoCuotas&) = delete;

    // Box indexes: the caller reads them by number.
    enum Caja {
        Cuotas = 0,
        Importe = 1,
        Recargo = 2,
        Total = 3,
        Socio = 4,
        CuponNro = 5,
        Autorizacion = 6,
        Percepciones = 7
    };
    static constexpr int kPlanes = 24;

    QString pCuenta;
    platform::Currency pTotalTjt;
    platform::Currency pTotalPer;
    // While open: the surcharge percentage of the chosen plan; after Aceptar: the surcharge
    // amount; 0 after Cancelar.
    platform::Currency pRecargoTjt;
    bool pAceptar = false;

    MatrizCajas TxtFields;
    CajaTexto TxtBilletes[kPlanes]; // instalments of each plan
    CajaTexto TxtCantidad[kPlanes]; // surcharge percentage of each plan
    Etiqueta LBLTARJETA{QStringLiteral("LBLTARJETA")};

    // The last check refused its value.
    bool ErrorValidacion = false;

    void Form_Load();
    void CargarCuotas();
    // The first plan of at least the typed instalments: chosen (painted yellow), its
    // percentage taken and the surcharge recomputed.
    bool CuotaValida();
    void CalculaRecargo();
    // Checks one box; a refusal is shown to the operator and sets ErrorValidacion.
    void CampoValida(CajaTexto& Texto);
    // Enter, Up or Down in a box: checks it; true when the focus may move on.
    bool TeclaNavegacion(int indice);

    // Aceptar and F2: the instalments and the amount must pass their checks first. True when
    // the dialog closed.
    bool CmdAceptar_Click();
    void CmdCancelar_Click();
    void Form_Unload();

    // Shows the dialog modally; the window overrides it. Alone it cannot show: cancelled.
    virtual void Mostrar() {}
    virtual void Ocultar() {}

private:
    CajaTexto cajas_[8];
    bool percepcionesFueraDelRecargo_ = false;
};
