/*
 * Models the card instalments dialog. It loads the card account's plans from TA_MONEDAS_BILLETE
 * into kPlanes pairs of disabled boxes, picks a plan from the typed instalments and computes the
 * surcharge and the amount to pay. Form_Load fills the plans and totals and reads the
 * NoIncluirPercepcionEnCoefTJT setting. The CUOTAS check calls CuotaValida, which stores the
 * plan's percentage in pRecargoTjt and calls CalculaRecargo. Boxes are reached by the Caja
 * indexes, and CampoValida tells them apart by DataField.
 */
#include "vouchers/payments/cuotas.h"

#include "articulos/redondeo.h"
#include "vouchers/payments/tarjeta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <cmath>

using platform::Currency;

namespace {

// DataField of each box, in the order of the Caja indexes.
const char* const kCampos[8] = {"CUOTAS", "IMPORTE",  "RECARGO",      "TOTAL",
                                "SOCIO",  "CUPONNRO", "AUTORIZACION", "PERCEPCIONES"};

// Rounded to two decimals, a half to the even digit.
qint64 centavos(Currency c) {
    return qint64(std::nearbyint(double(c.raw()) / 100.0));
}

} // namespace

// The plan boxes and Recargo are disabled because code fills them; Total and Percepciones are
// locked, so they show their values but cannot be edited.
DialogoCuotas::DialogoCuotas() {
    for (int i = 0; i < 8; ++i) {
        cajas_[i].Name = QStringLiteral("TxtFields");
        cajas_[i].Index = i;
        cajas_[i].setObjectName(QStringLiteral("TxtFields") + QString::number(i));
        cajas_[i].DataField = QLatin1String(kCampos[i]);
        TxtFields[i] = &cajas_[i];
    }
    for (int i : {Socio, CuponNro, Autorizacion})
        cajas_[i].MaxLength = 20;
    cajas_[Recargo].setEnabled(false);
    for (int i : {Total, Percepciones})
        cajas_[i].setLocked(true);
    for (int i = 0; i < kPlanes; ++i) {
        for (CajaTexto* c : {&TxtBilletes[i], &TxtCantidad[i]}) {
            c->Index = i;
            c->setEnabled(false);
        }
        TxtBilletes[i].Name = QStringLiteral("TxtBilletes");
        TxtBilletes[i].setObjectName(QStringLiteral("TxtBilletes") + QString::number(i));
        TxtCantidad[i].Name = QStringLiteral("TxtCantidad");
        TxtCantidad[i].setObjectName(QStringLiteral("TxtCantidad") + QString::number(i));
    }
}

void DialogoCuotas::Form_Load() {
    LBLTARJETA.setCaption(QStringLiteral("TARJETA DE CREDITO ") + pCuenta);
    try {
        CargarCuotas();
    } catch (const platform::Error&) {
        // The load goes on after a failing step.
    }
    // The totals are shown even when loading the plans failed.
    cajas_[Total].setText(pTotalTjt.toString());
    cajas_[Percepciones].setText(pTotalPer.toString());
    // Only a trimmed, case-insensitive "SI" leaves the perceptions out of the surcharge base; any
    // other value includes them.
    percepcionesFueraDelRecargo_ =
        platform::trimBlanks(ModGlobal::Cfg(QStringLiteral("NoIncluirPercepcionEnCoefTJT")))
            .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

void DialogoCuotas::CargarCuotas() {
    platform::db::Recordset rs;
    ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ") +
                                      DB_Dll::SQLValue(pCuenta, QStringLiteral("'")) +
                                      QStringLiteral(" ORDER BY DENOMINACION "),
                                  rs);
    // The boxes are cleared before the result is checked, so an account without plans shows none
    // and no old values remain.
    for (int i = 0; i < kPlanes; ++i) {
        TxtBilletes[i].setText(QString());
        TxtCantidad[i].setText(QString());
    }
    if (rs.State() == 0 || rs.Bof()) return;
    const Utiles u;
    // At most kPlanes rows are read and any further plans are ignored. Denominacion holds a plan's
    // instalments and Recargo its percentage.
    for (int k = 0; k < kPlanes && !rs.Eof(); ++k, rs.MoveNext()) {
        TxtBilletes[k].setText(u.ValorCampo(rs.value(QStringLiteral("Denominacion"))).toString());
        TxtCantidad[k].setText(platform::standardText(u.ValorCampo(rs.value(QStringLiteral("Recargo")))));
    }
    ModGlobal::gDB.CierraRecordset(rs);
}

bool DialogoCuotas::CuotaValida() {
    const Utiles u;
    // The typed instalments, parsed as an amount and rounded to a whole number.
    const qint64 n = qint64(std::nearbyint(u.TextoAMoneda(cajas_[Cuotas].Text()).toDouble()));
    for (int i = 0; i < kPlanes; ++i) {
        // All highlights are cleared first, so at most one plan is yellow after the check.
        TxtBilletes[i].setBackColor(colores::Blanco);
        TxtCantidad[i].setBackColor(colores::Blanco);
    }
    for (int i = 0; i < kPlanes; ++i) {
        if (TxtBilletes[i].Text().isEmpty()) continue;
        // Plans come in DENOMINACION order, and the first one with at least n instalments wins.
        // Example: with plans 1, 3, 6 and 12 read in that order, typing 4 chooses plan 6; typing
        // 13 chooses none and the check fails.
        if (qint64(std::nearbyint(u.TextoAMoneda(TxtBilletes[i].Text()).toDouble())) < n) continue;
        TxtBilletes[i].setBackColor(colores::Amarillo);
        TxtCantidad[i].setBackColor(colores::Amarillo);
        // Holds the plan's percentage, not an amount, until Aceptar.
        pRecargoTjt = u.TextoAMoneda(TxtCantidad[i].Text());
        CalculaRecargo();
        return true;
    }
    return false;
}

void DialogoCuotas::CalculaRecargo() {
    // With the setting on, the perceptions are subtracted before the percentage applies. Example:
    // total 1000, perceptions 100 and the setting on give a base of 900.
    const Currency base = percepcionesFueraDelRecargo_ ? pTotalTjt - pTotalPer : pTotalTjt;
    cajas_[Recargo].setText(redondeo::texto(redondeo::iva(base, pRecargoTjt.toDouble())));
    // Importe is the card total plus the surcharge read back from its box, so it adds the rounded
    // text that is shown.
    cajas_[Importe].setText((pTotalTjt + Utiles().TextoAMoneda(cajas_[Recargo].Text())).toString());
}

void DialogoCuotas::CampoValida(CajaTexto& Texto) {
    // Cleared on entry, so an earlier refusal does not block this check.
    ErrorValidacion = false;
    const auto rehusar = [this](const QString& mensaje) {
        ErrorValidacion = true;
        platform::msgBox(mensaje, platform::mb::Critical, QStringLiteral("Aviso al operador..."));
    };
    // Steps run through pasosTratamiento under "CAMPO_VALIDA"; an abandoned step is caught below.
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("CAMPO_VALIDA"));
    try {
        pasos([&] {
            const Utiles u;
            const Currency a = u.TextoAMoneda(Texto.Text());
            const QString campo = Texto.DataField;
            if (campo.compare(QLatin1String("IMPORTE"), Qt::CaseInsensitive) == 0) {
                // Example of the partial case below: total 1000, no perceptions, surcharge 100. An
                // amount of 550 is under 1100, so the surcharge is recomputed on 550 and the typed
                // amount is kept.
                const Currency r = u.TextoAMoneda(cajas_[Recargo].Text());
                if (a <= Currency()) return rehusar(QStringLiteral("Debe ingresar un valor mayor a cero!!!"));
                if (a > r + pTotalTjt)
                    return rehusar(
                        QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos"));
                // The card pays only part: the surcharge follows the part paid.
                if (centavos(a) < centavos(r + (pTotalTjt - pTotalPer)))
                    cajas_[Recargo].setText(redondeo::iva(a, pRecargoTjt.toDouble()).toString());
            } else if (campo.compare(QLatin1String("CUOTAS"), Qt::CaseInsensitive) == 0) {
                // Zero or negative instalments are refused before any plan is searched.
                if (a <= Currency()) return rehusar(QStringLiteral("Debe ingresar un valor mayor a cero!!!"));
                if (!CuotaValida()) return rehusar(QStringLiteral("Cantidad de Cuotas incorrecto"));
            } else if (campo.compare(QLatin1String("SOCIO"), Qt::CaseInsensitive) == 0) {
                // The number is masked as soon as the box is checked, so the full number does not
                // stay on screen.
                Texto.setText(tarjeta::Enmascarar(Texto.Text()));
            }
        });
    } catch (const platform::PasoAbandonado&) {
        // A check that could not be made refuses the value.
        ErrorValidacion = true;
    }
}

bool DialogoCuotas::TeclaNavegacion(int indice) {
    CajaTexto* caja = TxtFields.value(indice);
    // An index without a box lets the focus move.
    if (!caja) return true;
    CampoValida(*caja);
    return !ErrorValidacion;
}

bool DialogoCuotas::CmdAceptar_Click() {
    // Instalments that no plan has, or an amount out of range, are not taken.
    for (int i : {Cuotas, Importe}) {
        // Cuotas is checked first because its check picks the plan and refreshes the Recargo box
        // that the Importe check reads.
        CampoValida(cajas_[i]);
        if (ErrorValidacion) return false;
    }
    cajas_[Socio].setText(tarjeta::Enmascarar(cajas_[Socio].Text()));
    pAceptar = true;
    // pRecargoTjt switches from the plan percentage to the surcharge amount shown, which may be
    // the one recomputed for a partial amount.
    pRecargoTjt = Utiles().TextoAMoneda(cajas_[Recargo].Text());
    Ocultar();
    return true;
}

void DialogoCuotas::CmdCancelar_Click() {
    // Cancel and unload both reset the surcharge to 0 and pAceptar to false, so a closed dialog
    // reports no surcharge.
    pRecargoTjt = Currency();
    pAceptar = false;
    Ocultar();
}

void DialogoCuotas::Form_Unload() {
    pRecargoTjt = Currency();
    pAceptar = false;
}
