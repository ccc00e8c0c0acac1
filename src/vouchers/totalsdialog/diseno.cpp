// The controls of the totals dialog as its design has them, and the helpers that reach them by
// name: boxes by DataField, amounts shown, focus and text widths without a window.
#include "vouchers/totalsdialog/dialogopagos.h"

#include "articulos/redondeo.h"
#include "vouchers/payments/bancos.h"
#include "vouchers/payments/cuentas.h"
#include "vouchers/payments/modmediosdepago.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QFileInfo>

#include <cmath>

using platform::Currency;
using platform::trimBlanks;

namespace {

// One row of kCampos: campo becomes the DataField of the totals box at that index, and bloqueado
// its locked state in Diseno.
struct DefCampo {
    const char* campo;
    bool bloqueado;
};
// The totals boxes by index: DataField and whether the design locks it.
const DefCampo kCampos[38] = {
    {"Parcial", true},
    {"PorcentDescuento", false},
    {"ImpDescuento", false},
    {"AlicIva", false},
    {"ImporteIVA", true},
    {"AlicIVARec", false},
    {"ImpIVARec", true},
    {"PercepIVA", true},
    {"PercepIb", true},
    {"ImpuestoInt", true},
    {"NetoGravado", true},
    {"NetoNoGravado", true},
    {"TOTAL", true},
    {"SubTOTAL", true},
    {"SubServicios", true},
    {"SubArticulos", true},
    {"SubOtrosConceptos", true},
    {"ImpMDescuento1", true},
    {"ImpMDescuento2", true},
    {"ImpMDescuento3", true},
    {"ImpMDescuento4", true},
    {"ImpMDescuento5", true},
    {"PorcMDescuento1", false},
    {"PorcMDescuento2", false},
    {"PorcMDescuento3", false},
    {"PorcMDescuento4", false},
    {"PorcMDescuento5", false},
    {"AlicIVA2", false},
    {"ImpIVA2", true},
    {"PorcentDescuento1", false},
    {"PorcentDescuento2", false},
    {"PorcentDescuento3", false},
    {"ImpDescuento1", true},
    {"ImpDescuento2", true},
    {"ImpDescuento3", true},
    {"AlicIVA3", false},
    {"ImpIVA3", true},
    {"ITC", true},
};

// Captions of lblTotales by index; the two additional-rate labels carry a DataField.
const char* const kEtiquetas[DialogoPagos::kEtiquetasTotales] = {"Parcial",
                                                                 "Descuento %",
                                                                 "Alicuota IVA Adicional%",
                                                                 "Alicuota IVA %",
                                                                 "Alicuota IVA Recargo (R.No Insc.)  % ",
                                                                 "Percepción IVA",
                                                                 "Percepción Ingresos Brutos",
                                                                 "Impuestos Internos",
                                                                 "Neto Gravado",
                                                                 "Neto No Gravado",
                                                                 "TOTAL",
                                                                 "% Dto 1",
                                                                 "% Dto 2",
                                                                 "% Dto 3",
                                                                 "% Dto 4",
                                                                 "% Dto 5",
                                                                 "Subtotal",
                                                                 "Subtotal",
                                                                 "Subtotal",
                                                                 "Subtotal",
                                                                 "Subtotal",
                                                                 "Alicuota IVA Adicional%"};

} // namespace

// Each box of cajas_ is named "TxtFields" with its index and an object name such as "TxtFields12",
// which is how Enfocar names a totals box. Diseno runs last, so the locking, colours and "0.00"
// texts are applied to boxes that already carry their DataFields.
DialogoPagos::DialogoPagos() {
    for (int i = 0; i < 38; ++i) {
        CajaTexto& c = cajas_[i];
        c.Name = QStringLiteral("TxtFields");
        c.Index = i;
        c.setObjectName(QStringLiteral("TxtFields") + QString::number(i));
        c.DataField = QLatin1String(kCampos[i].campo);
        // TxtFields holds pointers into this object's own cajas_; they stay valid because the
        // class cannot be copied or assigned.
        TxtFields[i] = &c;
    }
    for (int i = 0; i < kEtiquetasTotales; ++i) {
        lblTotales[i].Name = QStringLiteral("lblTotales");
        lblTotales[i].setObjectName(QStringLiteral("lblTotales") + QString::number(i));
    }
    // Both additional-rate labels carry the same caption ("Alicuota IVA Adicional%"), so only
    // these DataFields tell them apart.
    lblTotales[2].DataField = QStringLiteral("AlicIva3");
    lblTotales[21].DataField = QStringLiteral("AlicIva2");
    for (int i = 0; i < 3; ++i) {
        lblPorcDto[i].Name = QStringLiteral("lblPorcDto");
        lblPorcDto[i].setObjectName(QStringLiteral("lblPorcDto") + QString::number(i));
    }
    for (int i = 0; i < kRapidos; ++i) {
        ImgMP[i].Name = QStringLiteral("ImgMP");
        ImgMP[i].setObjectName(QStringLiteral("ImgMP") + QString::number(i));
        LblCod[i].Name = QStringLiteral("LblCod");
        LblCod[i].setObjectName(QStringLiteral("LblCod") + QString::number(i));
        LblMPDesc[i].Name = QStringLiteral("LblMPDesc");
        LblMPDesc[i].setObjectName(QStringLiteral("LblMPDesc") + QString::number(i));
    }
    // CampoValida picks its rule by DataField, so these names route the quick entry's code box and
    // amount box to their checks.
    TxtAux1.DataField = QStringLiteral("codigo");
    TxtAux1.MaxLength = 250;
    TxtAux2.DataField = QStringLiteral("Cantidad");
    MSFlexGrid2.setName(QStringLiteral("MSFlexGrid2"));
    // The payment grid gets one column for each member of ColPagos, which is what the voucher
    // programs read rows by, and no fixed columns.
    MSFlexGrid2.setRows(2);
    MSFlexGrid2.setCols(ColPagos::NumColumnas);
    MSFlexGrid2.setFixedCols(0);
    Diseno();
}

// Puts every control and the private state back as a new instance has them, so it can be called
// again on a live dialog. All 38 boxes show "0.00", so ImporteCampo reads zero for any field until
// the totals are filled in.
void DialogoPagos::Diseno() {
    for (int i = 0; i < 38; ++i) {
        CajaTexto& c = cajas_[i];
        c.setLocked(kCampos[i].bloqueado);
        c.setEnabled(true);
        c.setVisible(true);
        c.CausesValidation = true;
        // Index 12 (TOTAL) and 14 to 16 (SubServicios, SubArticulos, SubOtrosConceptos) get the
        // light yellow background; every other totals box is white.
        c.setBackColor(i == 12 || (i >= 14 && i <= 16) ? colores::AmarilloClaro : colores::Blanco);
        c.setForeColor(colores::Negro);
        c.setText(QStringLiteral("0.00"));
    }
    for (int i = 0; i < kEtiquetasTotales; ++i) {
        Etiqueta& e = lblTotales[i];
        e.setCaption(QString::fromUtf8(kEtiquetas[i]));
        e.restablecerFuente();
        e.setForeColor(platform::kDefaultColor);
        e.setVisible(true);
    }
    lblTotales[0].setBold(true);
    lblTotales[0].setItalic(true);
    lblTotales[1].setBold(true);
    lbldescServicios.setCaption(QStringLiteral("Servicios"));
    lbldescArticulos.setCaption(QString::fromUtf8("Artículos"));
    LblOtrosConceptos.setCaption(QStringLiteral("Otros Conceptos"));
    for (Etiqueta* e : {&lbldescServicios, &lbldescArticulos, &LblOtrosConceptos}) {
        e->restablecerFuente();
        e->setForeColor(platform::kDefaultColor);
    }
    for (Etiqueta& e : lblPorcDto) {
        e.setCaption(QStringLiteral("% Dto"));
        e.setVisible(true);
    }
    Frame1.setVisible(true);
    Label1.setVisible(true);
    lblTotalDescontado.setCaption(QString());
    for (int i = 0; i < kRapidos; ++i) {
        // With an empty Tag, a quick-pick picture has no code for a click to type until it is
        // filled in.
        ImgMP[i].Tag.clear();
        LblCod[i].setCaption(QStringLiteral("1"));
        LblMPDesc[i].setCaption(QStringLiteral("..."));
    }
    CmdCargaPercepciones.setCaption(QStringLiteral("<<< Detalle por  provincias"));
    CmdCargaPercepciones.setVisible(false);
    ChkNoPasarACosto.setVisible(false);
    ChkNoPasarACosto.setValue(0);
    ChkImprimeCobranza.setValue(0);
    lblVuelto.setCaption(QString());
    lblVuelto.setVisible(true);
    lblVuelto.setBackColor(colores::Rojo);
    lblVuelto.setForeColor(colores::Blanco);
    LBLTOTAL.setCaption(QStringLiteral("Total   0.00"));
    Label2.setCaption(QStringLiteral("Medios de Pago"));
    Label2.setBackColor(platform::kDefaultColor);
    LblDescAux.setCaption(QStringLiteral("..."));
    Caption.setCaption(QStringLiteral("Totales"));
    for (CajaTexto* c : {&txtEdit2, &TxtAux1, &TxtAux2, &TxtTot_Debitos, &TxtTot_Cobrado, &TxtTot_Creditos,
                         &TxtTot_Descuentos, &TxtAnticipo, &TxtImporteRecargo}) {
        c->setText(QString());
        c->setBackColor(colores::Blanco);
        c->setForeColor(colores::Negro);
    }
    txtEdit2.setVisible(false);
    // The payment totals and the surcharge box are locked because they only show what
    // ObtieneTotales and the surcharge computation put in them; the surcharge box is also
    // disabled.
    for (CajaTexto* c :
         {&TxtTot_Debitos, &TxtTot_Cobrado, &TxtTot_Creditos, &TxtAnticipo, &TxtImporteRecargo})
        c->setLocked(true);
    TxtImporteRecargo.setEnabled(false);
    SSTab1.setTabVisible(0, true);
    SSTab1.setTabVisible(1, true);

    // The form's private state as a new instance has it.
    mIndiceFoco = 0;
    mErrorCampo = false;
    mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = mRecalcularIVA3 = false;
    for (QString* t :
         {&mPorcentDescuentoAnterior, &mPorcentDescuento1Anterior, &mPorcentDescuento2Anterior,
          &mPorcentDescuento3Anterior, &mAlicIvaAnterior, &mAlicIvaRecAnterior, &mAlicIVA2Anterior,
          &mAlicIVA3Anterior, &mImporteIVAAnterior, &mImpIVARecAnterior, &mImpIVA2Anterior, &mImpIVA3Anterior,
          &mImpuestoIntAnterior, &mPercepIVAAnterior, &mPercepIbAnterior, &mMedioDePagoContado})
        t->clear();
    mUsaMultiplesDescuentos = false;
    for (Currency* c : {&mParcialRecibido, &mNetoGravadoRecibido, &mNetoGravado1Recibido,
                        &mNetoGravado2Recibido, &mNetoGravado3Recibido, &mNetoNoGravadoRecibido,
                        &mServiciosSinIVARecibido, &mRepuestosSinIVARecibido, &mOtrosSinIVARecibido,
                        &mRecargo, &mRecargoSinIVA, &mImporteTarjeta, &mRecargoTarjeta})
        *c = Currency();
    mAceptando = false;
    // No balance is proposed in the quick entry yet, so PropuestaSigueAlTotal has nothing to
    // follow until proponerEnEntradaRapida runs.
    mHayPropuesta = false;
    mImportePropuesto.clear();
    mIntentosSolapaPago = 0;
    mCuotasTarjeta = 0;
    // With no active editor, F5 has no payment box to act on until one of txtEdit2, TxtAux1 or
    // TxtAux2 becomes the active editor.
    EditorActivo = nullptr;
}

DialogoPagos::~DialogoPagos() = default;

// ClsID finds the index of the box with that DataField in TxtFields. An unknown name therefore
// yields box 0, the Parcial box, and never a null reference.
CajaTexto& DialogoPagos::Campo(const QString& DataField) {
    return *TxtFields.value(ClsID(DataField, TxtFields));
}

// The shown text is converted by Utiles().TextoAMoneda; the design's "0.00" gives a zero amount.
Currency DialogoPagos::Importe(const CajaTexto& caja) const {
    return Utiles().TextoAMoneda(caja.Text());
}

Currency DialogoPagos::ImporteCampo(const QString& DataField) {
    return Importe(Campo(DataField));
}

// Without a window, the request is only recorded in FocoPedido and false is returned; a window
// overrides this to move the focus for real.
bool DialogoPagos::Enfocar(const QString& control) {
    FocoPedido = control;
    return false;
}

// Key code 38 (Up) is recorded as "-" (previous control); Enter, Down and any other code are
// recorded as "+" (next control).
void DialogoPagos::MoverFoco(int KeyCode) {
    FocoPedido = KeyCode == 38 ? QStringLiteral("-") : QStringLiteral("+");
}

// Every character is counted at a capital's width. For example, "TOTAL" gives 5 × 7 × 15 = 525
// twips.
int DialogoPagos::AnchoTexto(const QString& texto) const {
    // Without a window: 7 pixels a capital, 15 twips a pixel.
    return int(texto.size()) * 7 * platform::Grid::kTwipsPerPixel;
}

// The key ends in the executable's file name without its folder and last extension, so
// "ventas.exe" gives "ImprimeRecibo_ventas" and each program keeps its own choice.
QString DialogoPagos::ClaveImprimeRecibo() {
    return QStringLiteral("ImprimeRecibo_") +
           QFileInfo(platform::environment::executableName()).completeBaseName();
}
