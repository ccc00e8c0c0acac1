#pragma once

#include "vouchers/payments/controles.h"

#include <QString>

// The card data dialog (FrmDatosTarjeta) as data and rules: card (member) number, coupon,
// instalments, authorisation and observations of a card payment row. A card reader's swipe
// in the card-number box leaves the masked number and the holder's name, nothing more.
class DialogoTarjeta {
public:
    DialogoTarjeta();
    virtual ~DialogoTarjeta() = default;
    DialogoTarjeta(const DialogoTarjeta&) = delete;
    DialogoTarjeta& operator=(const DialogoTarjeta&) = delete;

    QString pCodigoCta;
    QString pDescripcionCta;
    QString SocioNro;
    QString CuponNro;
    QString Cuotas;
    QString Autorizacion;
    QString Observaciones;

    MatrizCajas TxtFields; // by DataField: SOCIO, OBSERVACIONES, CUPONNRO, CUOTAS, AUTORIZACION
    Etiqueta lblTarjeta{QStringLiteral("lblTarjeta")};
    bool ErrorValidacion = false;
    // Accepted by Aceptar (Cancelar leaves it false).
    bool Aceptado = false;

    CajaTexto& Caja(const char* campo);

    void Form_Load();
    void CampoValida(CajaTexto& Texto);
    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();

    // Enter, Up or Down in a box. Returns where the focus goes: the name of a box, "" to stay,
    // or "+"/"-" to the next or previous control.
    QString TeclaNavegacion(CajaTexto& caja, int KeyCode);

    // True when the dialog closed (after asking for missing data).
    bool CmdAceptar_Click();
    void CmdCancelar_Click();

    virtual void Mostrar() {}
    virtual void Ocultar() {}

private:
    CajaTexto cajas_[5];
};
