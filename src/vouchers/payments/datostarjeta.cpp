/*
 * Models the card data dialog: five boxes found by DataField, filled from the public strings by
 * AsignarDatos and copied back by TomarDatos. Form_Load sets the caption and fills the boxes.
 * TeclaNavegacion handles the card-number box, decoding a swipe through tarjeta::LeerBanda or
 * masking a long typed number, and tells the window where the focus goes. CmdAceptar_Click takes
 * the data back and asks about missing required fields, while CmdCancelar_Click clears the
 * strings. The card number goes through tarjeta::Enmascarar both on the way in and on the way out.
 */
#include "vouchers/payments/datostarjeta.h"

#include "vouchers/payments/tarjeta.h"

#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using platform::trimBlanks;

namespace {
// DataField of each box, in box index order; Caja finds boxes by these names.
const char* const kCampos[5] = {"SOCIO", "OBSERVACIONES", "CUPONNRO", "CUOTAS", "AUTORIZACION"};
constexpr int kArriba = 38;
} // namespace

DialogoTarjeta::DialogoTarjeta() {
    // Maximum lengths in the same order; AsignarDatos raises the card number's 20.
    const int largos[5] = {20, 254, 20, 0, 20};
    for (int i = 0; i < 5; ++i) {
        cajas_[i].Name = QStringLiteral("TxtFields");
        cajas_[i].Index = i;
        cajas_[i].setObjectName(QStringLiteral("TxtFields") + QString::number(i));
        cajas_[i].DataField = QLatin1String(kCampos[i]);
        cajas_[i].MaxLength = largos[i];
        TxtFields[i] = &cajas_[i];
    }
}

// Finds the box index for the DataField through ClsID and returns that box; the name passed is one
// of the five in kCampos.
CajaTexto& DialogoTarjeta::Caja(const char* campo) {
    return *TxtFields.value(ClsID(QLatin1String(campo), TxtFields));
}

void DialogoTarjeta::Form_Load() {
    lblTarjeta.setCaption(pCodigoCta + QStringLiteral(" - ") + pDescripcionCta);
    AsignarDatos();
}

void DialogoTarjeta::CampoValida(CajaTexto&) {
    // No rule is checked here, so ErrorValidacion stays false for every value.
    ErrorValidacion = false;
}

void DialogoTarjeta::AsignarDatos() {
    // Whatever the caller passes, a whole card number is not shown again.
    Caja("SOCIO").setText(tarjeta::Enmascarar(trimBlanks(SocioNro)));
    Caja("CUPONNRO").setText(trimBlanks(CuponNro));
    Caja("CUOTAS").setText(trimBlanks(Cuotas));
    Caja("AUTORIZACION").setText(trimBlanks(Autorizacion));
    Caja("OBSERVACIONES").setText(trimBlanks(Observaciones));
    // The limit is raised after the text is set, so a whole card-reader track, which arrives in
    // this box before TeclaNavegacion decodes it, fits; propiedadesCambiadas applies the new
    // limit.
    Caja("SOCIO").MaxLength = 200;
    Caja("SOCIO").propiedadesCambiadas();
}

void DialogoTarjeta::TomarDatos() {
    // The number read back from the box is masked again.
    SocioNro = tarjeta::Enmascarar(trimBlanks(Caja("SOCIO").Text()));
    CuponNro = trimBlanks(Caja("CUPONNRO").Text());
    Cuotas = trimBlanks(Caja("CUOTAS").Text());
    Autorizacion = trimBlanks(Caja("AUTORIZACION").Text());
    Observaciones = trimBlanks(Caja("OBSERVACIONES").Text());
}

void DialogoTarjeta::InicializaDatos() {
    SocioNro.clear();
    CuponNro.clear();
    Cuotas.clear();
    Autorizacion.clear();
    Observaciones.clear();
}

QString DialogoTarjeta::TeclaNavegacion(CajaTexto& caja, int KeyCode) {
    // Up moves back; any other key moves forward.
    const QString siguiente = KeyCode == kArriba ? QStringLiteral("-") : QStringLiteral("+");
    if (caja.DataField.compare(QLatin1String("SOCIO"), Qt::CaseInsensitive) == 0) {
        const QString t = trimBlanks(caja.Text());
        tarjeta::Lectura lectura;
        // Text starting with %b, in either case, is read as a card-reader track.
        if (t.startsWith(QStringLiteral("%b"), Qt::CaseInsensitive)) {
            // An unreadable track keeps the focus in the box.
            if (!tarjeta::LeerBanda(t, lectura)) return QString();
            // The track is gone from the box as soon as it is read.
            caja.setText(lectura.numero);
            Caja("OBSERVACIONES").setText(lectura.titular);
            // After a swipe, the focus skips to the coupon box.
            return Caja("CUPONNRO").objectName();
        }
        // Typed text over 10 characters is cleaned with LimpiaTexto and masked; shorter text is
        // left as typed.
        if (t.size() > 10) caja.setText(tarjeta::Enmascarar(Utiles().LimpiaTexto(t)));
        CampoValida(caja);
        caja.CausesValidation = false;
        return siguiente;
    }
    CampoValida(caja);
    caja.CausesValidation = false;
    // The observations box returns "", so the focus stays there.
    if (caja.DataField.compare(QLatin1String("OBSERVACIONES"), Qt::CaseInsensitive) == 0) return QString();
    return siguiente;
}

bool DialogoTarjeta::CmdAceptar_Click() {
    // The boxes are read first, so the required-field test sees what is on screen.
    TomarDatos();
    CampoValida(Caja("SOCIO"));
    if (ErrorValidacion) return false;
    if (CuponNro.isEmpty() || SocioNro.isEmpty() || Cuotas.isEmpty() || Autorizacion.isEmpty()) {
        const int r = platform::msgBox(
            QStringLiteral(
                "Los Campos Nº de Socio, Nº de Cupón, Cantidad de Cuotas y Autorización son Obligatorios, "
                "deberá completarlos antes de iniciar la grabación en caso contrario se abortará la "
                "misma. ¿Desea completarlos ahora?"),
            platform::mb::YesNo | platform::mb::Question, QStringLiteral("Confirmación"));
        // Yes keeps the dialog open to complete the fields; No accepts with them missing.
        // Observaciones is not required.
        if (r == platform::answer::Yes) return false;
    }
    Aceptado = true;
    Ocultar();
    return true;
}

void DialogoTarjeta::CmdCancelar_Click() {
    // The strings are cleared, so the caller gets no card data.
    InicializaDatos();
    Aceptado = false;
    Ocultar();
}
