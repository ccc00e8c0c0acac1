// How the totals dialog ends: acceptance (checks, results, the tab rule) and cancel.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/frmmvventas.h"

#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/globales.h"

using platform::Currency;
using platform::trimBlanks;

namespace {
// Character code of the Enter key (carriage return), handed to the key handlers of the auxiliary
// payment boxes to act as if the user had pressed Enter there.
constexpr short kEnter = 13;
} // namespace

// For a sale, the discount percentage box is checked again first. The discount amount box is
// checked too when it holds the focus. This way a value typed but not yet committed counts before
// any total is read. Acceptance then runs the rate check, the totals with duplicate detection, the
// flush of a pending payment entry and Aceptar, in that order.
void TotalesDialogo::CmdAceptar_Click() {
    if (!pEsProveedores) {
        CampoValida(Campo(QStringLiteral("PorcentDescuento")));
        const int impDescuento = ClsID(QStringLiteral("ImpDescuento"), TxtFields);
        if (mIndiceFoco == impDescuento) CampoValida(*TxtFields[impDescuento]);
    }
    // While this is set, validarDescuento stores a value and returns before recalculating, so the
    // checks run during acceptance don't move the totals. Every path that stops the acceptance
    // clears it again through aceptacionTerminada.
    mAceptando = true;
    if (!AlicuotasValidas()) {
        platform::msgBox(QStringLiteral("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"),
                         platform::mb::Information, QStringLiteral("Aviso al Usuario"));
        aceptacionTerminada();
        return;
    }
    bool duplicado = false;
    ObtieneTotales(&duplicado);
    // A duplicate reported by ObtieneTotales ends the acceptance here without a message from this
    // method.
    if (duplicado) {
        aceptacionTerminada();
        return;
    }
    // Nothing collected yet while TxtAux1 still holds typed text: Enter is simulated in TxtAux1,
    // then in TxtAux2 if it has text, so that pending payment entry is loaded before Aceptar reads
    // the payment tab.
    if (Importe(TxtTot_Cobrado) == Currency() && !TxtAux1.Text().isEmpty()) {
        short enter = kEnter;
        TxtAux1_KeyPress(enter);
        if (!TxtAux2.Text().isEmpty()) {
            // The key handler takes the code by reference and may change it, so it is set to Enter
            // again before the second call.
            enter = kEnter;
            TxtAux2_KeyPress(enter);
        }
    }
    Aceptar();
}

// Always returns false.
bool TotalesDialogo::aceptacionTerminada() {
    // An acceptance that stops leaves nothing half done: the checks are over, and a button of
    // the sales form is pressed only by an acceptance that closes the dialog.
    mAceptando = false;
    botonPedido_ = 0;
    return false;
}

// Asks the sales form for print button 5; an acceptance that closes with this button also turns on
// sending by email.
void TotalesDialogo::Command1_Click() {
    aceptarCon(5);
}

void TotalesDialogo::Command2_Click() {
    aceptarCon(1);
}

// The requested button is stored before acceptance runs, because Aceptar reads it only when the
// dialog closes. A platform::Error thrown anywhere in the acceptance is absorbed here, and the
// state is reset so no button or acceptance flag is left over for a later attempt.
void TotalesDialogo::aceptarCon(int boton) {
    try {
        botonPedido_ = boton;
        CmdAceptar_Click();
    } catch (const platform::Error&) {
        aceptacionTerminada();
    }
}

// Cancelling clears the email flag, the receipt and acceptance flags and the requested button, so
// MostrarModal returns false for this showing.
void TotalesDialogo::CmdCancelar_Click() {
    ModGlobal::gEnviaEmail = false;
    mAceptando = false;
    pImprimirRecibo = false;
    pAcepto = false;
    botonPedido_ = 0;
    Ocultar();
}

void TotalesDialogo::Aceptar() {
    ObtieneTotales();
    // The print-receipt choice is saved before validation, so it is kept even when the checks
    // fail. Form_Load reads the same key back into the checkbox.
    ModGlobal::GrabaDfg(ClaveImprimeRecibo(), QString::number(ChkImprimeCobranza.Value()), QString(), false,
                        QStringLiteral("DATOS"), true, false);
    if (!DatosValidos()) {
        aceptacionTerminada();
        return;
    }
    // Values are copied into the p fields only after every box and grid row has passed.
    CargarValores();
    pImprimirRecibo = ChkImprimeCobranza.Value() == 1;
    pAcepto = true;
    mAceptando = false;
    // Stored for entregarRecargo and for the mTienePagos flag of Resultado.
    pCargoMediosDePago = CargoMediosDePago();
    // The tab rule applies when the totals tab is selected or no payment method was loaded.
    // Receipt printing is then turned off and the discount and withholding totals are cleared. If
    // the payment tab is visible, it is selected and the attempt counted. Since Form_Load starts
    // the count at 0, the first two such acceptances stop on the payment tab and the third closes
    // the dialog anyway.
    if (SSTab1.Tab() == 0 || !CargoMediosDePago()) {
        pImprimirRecibo = false;
        mTotalDescuentos = mTotalRetGan = mTotalRetIB = mTotalRetIVA = Currency();
        if (SSTab1.TabVisible(1)) {
            SSTab1.setTab(1);
            ++mIntentosSolapaPago;
            if (mIntentosSolapaPago < 3) {
                aceptacionTerminada();
                return;
            }
        }
    }
    // The dialog closes: the card surcharge goes to the sales form once, now.
    entregarRecargo();
    if (botonPedido_ != 0) {
        FrmMvVentasInstancia().setBotonImpresion(botonPedido_, 1);
        if (botonPedido_ == 5) ModGlobal::gEnviaEmail = true;
    }
    botonPedido_ = 0;
    Ocultar();
}

void TotalesDialogo::entregarRecargo() {
    if (!pCargoMediosDePago) return;
    // Runs only with payment methods loaded and a positive surcharge. Example: debits 1000 and
    // surcharge 50 give a debits box of 1050 and an empty surcharge box, so a second call adds
    // nothing.
    Currency recargo = Importe(TxtImporteRecargo);
    if (recargo <= Currency()) return;
    FrmMvVentasInstancia().AgregoRegargo(recargo);
    TxtTot_Debitos.setText((Importe(TxtTot_Debitos) + Importe(TxtImporteRecargo)).toString());
    TxtImporteRecargo.setText(QString());
    // Setting the previous percentage to "0" makes the re-check below see any nonzero discount as
    // changed. mAceptando is already false here, so the check recalculates the totals.
    mPorcentDescuentoAnterior = QStringLiteral("0");
    CampoValida(Campo(QStringLiteral("PorcentDescuento")));
    // A net box that does not parse leaves the previous pNetoGravado in place.
    pNetoGravado = Currency::parse(Campo(QStringLiteral("NetoGravado")).Text()).value_or(pNetoGravado);
}

bool TotalesDialogo::DatosValidos() {
    mErrorCampo = false;
    // Every text box is checked until one sets mErrorCampo. The payment grid is then checked row
    // by row from row 1, so row 0 is never checked.
    for (auto it = TxtFields.cbegin(); it != TxtFields.cend() && !mErrorCampo; ++it)
        CampoValida(*it.value());
    if (mErrorCampo) return false;
    platform::Grid& g = MSFlexGrid2;
    const int filas = g.rows();
    for (int r = 1; r < filas && !mErrorCampo; ++r) {
        g.setRow(r);
        g.setCol(ColPagos::Cuenta);
        // A row with no account is a blank row and is skipped entirely.
        if (g.textMatrix(r, ColPagos::Cuenta).isEmpty()) continue;
        // Each cell goes through txtEdit2 with its column's properties, so the grid is checked by
        // the same CampoValida as the boxes. Checking stops at the first error, in the order
        // account, number, amount, due date.
        txtEdit2.setText(g.textMatrix(r, ColPagos::Cuenta));
        TextPropiedades(txtEdit2, ColPagos::Cuenta);
        CampoValida(txtEdit2);
        if (mErrorCampo) break;
        TextPropiedades(txtEdit2, ColPagos::Numero);
        txtEdit2.setText(g.textMatrix(r, ColPagos::Numero));
        CampoValida(txtEdit2);
        if (mErrorCampo) break;
        // The amount is passed through currency conversion first, so the check sees it in
        // normalised form.
        txtEdit2.setText(Utiles().TextoAMoneda(g.textMatrix(r, ColPagos::Importe)).toString());
        TextPropiedades(txtEdit2, ColPagos::Importe);
        CampoValida(txtEdit2);
        if (mErrorCampo) break;
        txtEdit2.setText(g.textMatrix(r, ColPagos::Vencimiento));
        TextPropiedades(txtEdit2, ColPagos::Vencimiento);
        CampoValida(txtEdit2);
    }
    return !mErrorCampo;
}

bool TotalesDialogo::AlicuotasValidas() {
    // Fails only when the four rates add up to zero, the taxed net is nonzero and the sale is not
    // one without VAT. Example: rates 0, 0, 0, 0 with net 100 fail for a company that charges VAT,
    // and pass when ventaSinIva_ is set.
    Currency tasas;
    for (const char* c : {"AlicIva", "AlicIVARec", "AlicIVA2", "AlicIVA3"})
        tasas += ImporteCampo(QLatin1String(c));
    return !(tasas == Currency() && ImporteCampo(QStringLiteral("NetoGravado")) != Currency() &&
             !ventaSinIva_);
}

void TotalesDialogo::CargarValores() {
    // Amounts come from ImporteCampo. Percentages are trimmed and parsed, and any that don't parse
    // become 0.0.
    const auto importe = [this](const char* c) { return ImporteCampo(QLatin1String(c)); };
    const auto porcentaje = [this](const char* c) {
        return platform::parseNumber(trimBlanks(Campo(QLatin1String(c)).Text())).value_or(0.0);
    };
    pParcial = importe("Parcial");
    pDescuento = porcentaje("PorcentDescuento");
    pDescuento1 = porcentaje("PorcentDescuento1");
    pDescuento2 = porcentaje("PorcentDescuento2");
    pDescuento3 = porcentaje("PorcentDescuento3");
    pImporteDescuento = importe("ImpDescuento");
    pImporteDescuento1 = importe("ImpDescuento1");
    pImporteDescuento2 = importe("ImpDescuento2");
    pImporteDescuento3 = importe("ImpDescuento3");
    pSubtotal = importe("SubTOTAL");
    pAlicIVA = Campo(QStringLiteral("AlicIva")).Text();
    pAlicIVARec = Campo(QStringLiteral("AlicIVARec")).Text();
    pImporteIVA = importe("ImporteIVA");
    pImporteIVARec = importe("ImpIVARec");
    pPercepcionIVA = importe("PercepIVA");
    pPercepcionIBrutos = importe("PercepIb");
    pImpuestoInterno = importe("ImpuestoInt");
    pNetoGravado = importe("NetoGravado");
    pNetoNoGravado = importe("NetoNoGravado");
    pTotal = importe("TOTAL");
}

// Voucher amounts are rounded to the caller's decimals; payment totals and the final total are
// rounded to the decimals shown. Empty payment boxes are written back as "0" as a side effect.
TotalesComprobante TotalesDialogo::Resultado(int decimales, bool mostrado) {
    const Utiles u;
    const auto voucher = [decimales](Currency x) { return redondeo::redondear(x, decimales); };
    const auto caja = [&](CajaTexto& t) {
        if (t.Text().isEmpty()) t.setText(QStringLiteral("0"));
        return redondeo::mostrado(u.TextoAMoneda(t.Text()));
    };
    // The payment tab's totals are the ones its boxes show.
    mTotalDebitos = caja(TxtTot_Debitos);
    mTotalCobrado = caja(TxtTot_Cobrado);
    mTotalCreditos = caja(TxtTot_Creditos);
    mTotalDescuentos = caja(TxtTot_Descuentos);
    mTotalAnticipo = caja(TxtAnticipo);

    TotalesComprobante r;
    // Copies the payment part of the dialog after the box totals above were refreshed, so r
    // carries the values just read. The withholding totals are then replaced by their rounded
    // forms.
    static_cast<TotalesDePago&>(r) = *this;
    r.mTotalRetGan = redondeo::mostrado(mTotalRetGan);
    r.mTotalRetIB = redondeo::mostrado(mTotalRetIB);
    r.mTotalRetIVA = redondeo::mostrado(mTotalRetIVA);
    r.mDescuento = pDescuento;
    r.mDescuento1 = pDescuento1;
    r.mDescuento2 = pDescuento2;
    r.mDescuento3 = pDescuento3;
    r.mNoTrasladarDtoACosto = ChkNoPasarACosto.Value() != 0;
    r.mImporteFCAnticipo = voucher(pImporteFCAnticipo);
    r.mImporteDescuento = voucher(pImporteDescuento);
    r.mImporteDescuento1 = voucher(pImporteDescuento1);
    r.mImporteDescuento2 = voucher(pImporteDescuento2);
    r.mImporteDescuento3 = voucher(pImporteDescuento3);
    // Without a display the dialog sets no subtotal of its own: it is the one it shows.
    r.mSubtotal = voucher(mostrado ? pSubtotal : ImporteCampo(QStringLiteral("SubTOTAL")));
    r.mAlicIVA = pAlicIVA;
    r.mAlicIVARec = pAlicIVARec;
    r.mAlicIVA2 = pAlicIVA2;
    r.mAlicIVA3 = pAlicIVA3;
    r.mImporteIVA = voucher(pImporteIVA);
    r.mImporteIVARec = voucher(pImporteIVARec);
    r.mImporteIVA2 = voucher(pImporteIVA2);
    r.mImporteIVA3 = voucher(pImporteIVA3);
    r.mImporteNetoDelIVA = voucher(pNetoGravado);
    r.mImporteNetoDelIVA1 = voucher(pNetoGravado1);
    r.mImporteNetoDelIVA2 = voucher(pNetoGravado2);
    r.mImporteNetoDelIVA3 = voucher(pNetoGravado3);
    r.mNetoGravado1CDto = voucher(pNetoGravado1CDto);
    r.mNetoGravado2CDto = voucher(pNetoGravado2CDto);
    r.mNetoGravado3CDto = voucher(pNetoGravado3CDto);
    r.mPercepcionIVA = voucher(pPercepcionIVA);
    // The perception is rounded to the shown decimals first, then to the voucher's decimals.
    r.mPercepcionIBrutos = voucher(redondeo::mostrado(pPercepcionIBrutos));
    r.mImpuestoInterno = voucher(pImpuestoInterno);
    r.mImpuestoITC = voucher(pimpuestoITC);
    r.mNetoGravado = voucher(pNetoGravado);
    r.mNetoNoGravado = voucher(pNetoNoGravado);
    // The total keeps the shown rounding only and is not rounded to decimales.
    r.mTotal = redondeo::mostrado(pTotal);
    r.mServiciosSinIVA = redondeo::mostrado(pServiciosSinIVA);
    r.mRepuestosSinIVA = redondeo::mostrado(pRepuestosSinIVA);
    r.mOtrosSinIVA = redondeo::mostrado(pOtrosSinIVA);
    r.mTienePagos = pCargoMediosDePago;
    r.mImprimirRecibo = pImprimirRecibo;
    r.MPorcMDescuento1 = PorcMDescuento1;
    r.MPorcMDescuento2 = PorcMDescuento2;
    r.MPorcMDescuento3 = PorcMDescuento3;
    r.MPorcMDescuento4 = PorcMDescuento4;
    r.MPorcMDescuento5 = PorcMDescuento5;
    r.MImpMDescuento1 = ImpMDescuento1;
    r.MImpMDescuento2 = ImpMDescuento2;
    r.MImpMDescuento3 = ImpMDescuento3;
    r.MImpMDescuento4 = ImpMDescuento4;
    r.MImpMDescuento5 = ImpMDescuento5;
    return r;
}
