// Focus and highlighting of the totals boxes, the keys of the dialog, the tab switch and the
// perceptions-by-province button.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/percepciones.h"

#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/pasos.h"
#include "platform/utiles.h"
#include "shell/modglobal.h"

using platform::Currency;
using platform::trimBlanks;

namespace {
constexpr int kEnter = 13, kEsc = 27, kF2 = 113, kF5 = 116;

// True only for "SI" in any letter case once surrounding blanks are trimmed, so " si " counts and
// "S" or "SIEMPRE" do not.
bool esSi(const QString& valor) {
    return trimBlanks(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
} // namespace

// ---- focus and highlighting

void TotalesDialogo::TxtFields_GotFocus(int Index) {
    // An index with no box yields null and the handler does nothing, leaving mIndiceFoco
    // unchanged.
    CajaTexto* caja = TxtFields.value(Index);
    if (!caja) return;
    mIndiceFoco = short(Index);
    // TxtFields_Validate runs CampoValida only while this flag is set, so each box entered is
    // checked again when it is left.
    caja->CausesValidation = true;
    caja->setBackColor(ModGlobal::gColorFondo);
    caja->setForeColor(ModGlobal::gColorLetra);
    // The trimmed length is selected from position 0 so that typing replaces the figure; an empty
    // or all-blank box gets no selection.
    const int largo = int(trimBlanks(caja->Text()).size());
    if (largo > 0) caja->setSeleccion(0, largo);
    Resalta(Index, true);
}

void TotalesDialogo::TxtFields_LostFocus(int Index) {
    CajaTexto* caja = TxtFields.value(Index);
    if (!caja) return;
    // The three section subtotals and the total return to light yellow, every other box to white.
    const bool amarilla = Index == ClsID(QStringLiteral("SubServicios"), TxtFields) ||
                          Index == ClsID(QStringLiteral("SubArticulos"), TxtFields) ||
                          Index == ClsID(QStringLiteral("SubOtrosConceptos"), TxtFields) ||
                          Index == ClsID(QStringLiteral("total"), TxtFields);
    caja->setBackColor(amarilla ? colores::AmarilloClaro : colores::Blanco);
    caja->setForeColor(colores::Negro);
    Resalta(Index, false);
}

void TotalesDialogo::TxtFields_Validate(int Index) {
    CajaTexto* caja = TxtFields.value(Index);
    if (caja && caja->CausesValidation) CampoValida(*caja);
}

void TotalesDialogo::Resalta(int lIndex, bool Resaltado) {
    // Outside 0..36, or while accepting, nothing at all happens, including the net capture and the
    // section recomputation below.
    if (mAceptando || lIndex < 0 || lIndex > 36) return;
    Etiqueta* etiqueta = nullptr;
    // Maps a box index to its caption label; the section boxes 14/29/32, 15/30/33 and 16/31/34
    // each share one label. Indexes not listed get no label but still go through the steps below.
    switch (lIndex) {
    case 0:
        etiqueta = &lblTotales[0];
        break;
    case 4:
        etiqueta = &lblTotales[3];
        break;
    case 6:
        etiqueta = &lblTotales[4];
        break;
    case 7:
        etiqueta = &lblTotales[5];
        break;
    case 8:
        etiqueta = &lblTotales[6];
        break;
    case 9:
        etiqueta = &lblTotales[7];
        break;
    case 10:
        etiqueta = &lblTotales[8];
        break;
    case 11:
        etiqueta = &lblTotales[9];
        break;
    case 13:
        etiqueta = &lblTotales[1];
        break;
    case 14:
    case 29:
    case 32:
        etiqueta = &lbldescServicios;
        break;
    case 15:
    case 30:
    case 33:
        etiqueta = &lbldescArticulos;
        break;
    case 16:
    case 31:
    case 34:
        etiqueta = &LblOtrosConceptos;
        break;
    case 28:
        etiqueta = &lblTotales[21];
        break;
    case 36:
        etiqueta = &lblTotales[2];
        break;
    default:
        break;
    }
    if (etiqueta) {
        etiqueta->setBold(Resaltado);
        etiqueta->setForeColor(Resaltado ? colores::Azul : colores::Negro);
    }
    const Utiles u;
    // Resalta is called on both gaining and losing focus, so on a purchase each visit to box 10 or
    // 11 rereads the typed net and records it as the received one.
    if (pEsProveedores && lIndex == 10) {
        pNetoGravado = u.TextoAMoneda(TxtFields[10]->Text());
        mNetoGravadoRecibido = pNetoGravado;
    } else if (pEsProveedores && lIndex == 11) {
        pNetoNoGravado = u.TextoAMoneda(TxtFields[11]->Text());
        mNetoNoGravadoRecibido = pNetoNoGravado;
    }
    // With a manual total, any focus change on a section box (14-16, 29-34) rebuilds the partial
    // from the three subtotals. Example: 100 + 50 + 25 gives Parcial and NetoGravado 175. The
    // recomputation uses ReCalcularNeto False, so that 175 is shown as is.
    const bool seccion = (lIndex >= 14 && lIndex <= 16) || (lIndex >= 29 && lIndex <= 34);
    if (seccion && pTotalManual) {
        Campo(QStringLiteral("total")).setLocked(false);
        pDescuento1 = ImporteCampo(QStringLiteral("PorcentDescuento1")).toDouble();
        pDescuento2 = ImporteCampo(QStringLiteral("PorcentDescuento2")).toDouble();
        pDescuento3 = ImporteCampo(QStringLiteral("PorcentDescuento3")).toDouble();
        mServiciosSinIVARecibido = ImporteCampo(QStringLiteral("SubServicios"));
        mRepuestosSinIVARecibido = ImporteCampo(QStringLiteral("SubArticulos"));
        mOtrosSinIVARecibido = ImporteCampo(QStringLiteral("SubOtrosConceptos"));
        pParcial = mServiciosSinIVARecibido + mRepuestosSinIVARecibido + mOtrosSinIVARecibido;
        mParcialRecibido = pParcial;
        Campo(QStringLiteral("parcial")).setText(pParcial.toString());
        pNetoGravado = pParcial;
        Campo(QStringLiteral("NetoGravado")).setText(pNetoGravado.toString());
        CalcularTotales(false, false);
    }
}

// ---- keys

void TotalesDialogo::TxtFields_KeyDown(int index, int KeyCode, int) {
    // Only kEnter, 38 and 40 are handled; any other key leaves the box alone.
    if (KeyCode != kEnter && KeyCode != 38 && KeyCode != 40) return;
    CajaTexto* caja = TxtFields.value(index);
    if (!caja) return;
    // The box is validated here, not only on leaving, so that mErrorCampo decides below whether
    // focus may move; on an error the focus stays.
    CampoValida(*caja);
    caja->CausesValidation = true;
    const int percepIb = ClsID(QStringLiteral("PercepIb"), TxtFields);
    const int total = ClsID(QStringLiteral("TOTAL"), TxtFields);
    if (!mErrorCampo) {
        if (index == percepIb && !caja->Locked())
            Enfocar(TxtFields[total]->objectName());
        else if (index == total)
            Enfocar(QStringLiteral("CmdAceptar"));
        else
            MoverFoco(KeyCode);
    }
    // A typed total gives the taxed net; a refused one gives nothing.
    if (index == total && !caja->Locked() && !mErrorCampo) {
        // Example: TOTAL 1210 with ImporteIVA 210 and the rest 0 gives NetoGravado 1000. TOTAL 100
        // against IVA 210 would give -110, which is clamped to 0.
        Currency neto = ImporteCampo(QStringLiteral("TOTAL"));
        for (const char* c : {"PercepIb", "PercepIVA", "ImpuestoInt", "ImpIVA3", "ImpIVA2", "ImpIVARec",
                              "ImporteIVA", "NetoNoGravado"})
            neto -= ImporteCampo(QLatin1String(c));
        if (neto < Currency()) neto = Currency();
        Campo(QStringLiteral("NetoGravado")).setText(redondeo::texto(neto));
    }
}

void TotalesDialogo::Form_KeyDown(int& KeyCode, int Shift) {
    const platform::Pasos paso = platform::pasosSinAviso();
    // Each key is tested separately and each action runs as its own step of paso.
    if (KeyCode == kF5) paso([this] { CmdConsultar(); });
    if (KeyCode == kEsc) paso([this] { CmdCancelar_Click(); });
    if (KeyCode == kF2) paso([this] { CmdAceptar_Click(); });
    // Shift 1 with Enter moves to the next tab, wrapping from the last tab to 0. A hidden next tab
    // also falls back to 0: with three tabs, tab 2 goes to 0, and tab 0 with tab 1 hidden goes to
    // 0. KeyCode is zeroed through the reference so that the key is consumed.
    if (Shift == 1 && KeyCode == kEnter) {
        paso([this] {
            int siguiente = SSTab1.Tab() < SSTab1.Tabs() - 1 ? SSTab1.Tab() + 1 : 0;
            if (!SSTab1.TabVisible(siguiente)) siguiente = 0;
            SSTab1.setTab(siguiente);
        });
        KeyCode = 0;
    }
}

void TotalesDialogo::CmdConsulta_Click() {
    CmdConsultar();
}

// ---- tabs

void TotalesDialogo::SSTab1_Click(int) {
    const platform::Pasos paso = platform::pasosSinAviso();
    paso([this] {
        // Every step is its own paso, so one step failing does not prevent the later ones.
        mUsaMultiplesDescuentos = esSi(ModGlobal::Cfg(QStringLiteral("UsaMultiplesDescuentosCompras")));
    });
    paso([this] {
        LBLTOTAL.setCaption(QStringLiteral("Total :   ") +
                            ModGlobal::FmtMoneda(Campo(QStringLiteral("total")).Text(), -1, false));
    });
    paso([this] {
        // Only on sales are Frame1 and Label1 hidden; a purchase leaves them as they were.
        if (pEsProveedores) return;
        Frame1.setVisible(false);
        Label1.setVisible(false);
    });
    // Any tab other than 0 gets the payments caption, but only tab 1 puts focus on the grid; any
    // other tab focuses TxtFields[1].
    if (SSTab1.Tab() == 0) {
        paso([this] { Caption.setCaption(QStringLiteral("Totales")); });
    } else {
        paso([this] { Caption.setCaption(QStringLiteral("Totales - Carga de Medios de Pago")); });
        paso([this] {
            // The total is shown converted only for an exchange rate above 1. Example: pTotal 100
            // at 350 gives 35000 in pTotalCobrarComanda and the caption.
            if (pCotizacion <= Currency::fromInteger(1)) return;
            pTotalCobrarComanda = redondeo::importe(pTotal.toDouble() * pCotizacion.toDouble());
            LBLTOTAL.setCaption(QStringLiteral("Total :   ") + redondeo::texto(pTotalCobrarComanda));
        });
        paso([this] { Enfocar(TxtAux1.objectName()); });
        paso([this] { MuestraVuelto(); });
    }
    paso([this] { AplicarAspecto(); });
    if (SSTab1.Tab() == 1) {
        paso([this] {
            Enfocar(QStringLiteral("MSFlexGrid2"));
            MSFlexGrid2.setCol(ColPagos::Cuenta);
        });
    } else {
        paso([this] { Enfocar(TxtFields[1]->objectName()); });
    }
}

// ---- perceptions by province

DialogoPercepciones& TotalesDialogo::Percepciones() {
    // Created and loaded on first use only; later openings reuse the same dialog, so its list of
    // provinces keeps what was entered before.
    if (!percepciones_) {
        percepciones_ = Fabrica<DialogoPercepciones>::crear();
        percepciones_->Form_Load();
    }
    return *percepciones_;
}

void TotalesDialogo::CmdCargaPercepciones_Click() {
    DialogoPercepciones& d = Percepciones();
    // Only an acceptance of this opening counts.
    d.pAcepto = false;
    // The base Mostrar does nothing, so with it pAcepto stays False and the box is left untouched.
    d.Mostrar();
    if (!d.pAcepto) return;
    // The accepted sum is written into PercepIb as text and validated as if the operator had typed
    // it.
    CajaTexto& caja = Campo(QStringLiteral("PercepIb"));
    caja.setText(redondeo::texto(d.pTotalPercepciones));
    CampoValida(caja);
}
