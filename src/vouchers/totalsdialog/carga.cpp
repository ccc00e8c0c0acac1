// The totals dialog's life cycle: creation, set-up (Form_Load), activation and the modal show.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/percepciones.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/utiles.h"
#include "shell/globales.h"

#include <cmath>

using platform::Currency;
using platform::trimBlanks;

namespace ModGlobal {
// When set, Form_Load queues key code 113, the key Form_Activate calls f2, so the totals are
// accepted once loading is done.
bool gAceptaTotalesAlCargar = false;
// When set, Form_Activate sends key 113 to the key handler each time the dialog is activated.
bool gAceptaTotalesAlActivar = false;
// Set by an acceptance that closes with button 5; cleared by cancel and by every Form_Load.
bool gEnviaEmail = false;
} // namespace ModGlobal

namespace {

// True for "SI" in any letter case, with surrounding blanks ignored.
bool esSi(const QString& valor) {
    return trimBlanks(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Trimmed, every word with its first letter in capitals and the rest in small letters.
QString nombrePropio(const QString& texto) {
    // A letter is capitalised only right after whitespace or at the start. Example: "  servicios
    // TECNICOS " gives "Servicios Tecnicos", and "x-ray" gives "X-ray".
    QString t = trimBlanks(texto).toLower();
    bool inicio = true;
    for (QChar& c : t) {
        if (inicio && c.isLetter()) c = c.toUpper();
        inicio = c.isSpace();
    }
    return t;
}

} // namespace

TotalesDialogo::TotalesDialogo() {
    // A platform::Error raised while switching tabs is swallowed here, so it never leaves the tab
    // control's callback.
    SSTab1.Click = [this](int previa) {
        try {
            SSTab1_Click(previa);
        } catch (const platform::Error&) {
        }
    };
}

TotalesDialogo::~TotalesDialogo() = default;

std::unique_ptr<TotalesDialogo> TotalesDialogo::Crear() {
    return Fabrica<TotalesDialogo>::crear();
}

bool TotalesDialogo::Cargar() {
    // The set-up runs again when the dialog was never loaded or when its previous showing is over
    // (conservado_). Each new voucher therefore starts from a fresh Form_Load. A failed set-up
    // makes Cargar answer false.
    if (!cargado_ || conservado_) Form_Load();
    return !errorDeCarga_;
}

void TotalesDialogo::Descargar() {
    Ocultar();
    // With both flags cleared, the next Cargar runs Form_Load again.
    cargado_ = false;
    conservado_ = false;
}

bool TotalesDialogo::MostrarModal() {
    // Whatever happens below, only an acceptance of this showing answers true.
    pAcepto = false;
    if (!Cargar()) {
        // A failed load is also marked as finished, so the next call retries the whole set-up
        // instead of reusing half of it.
        conservado_ = true;
        return false;
    }
    oculto_ = false;
    MostrarVentana();
    // The run's showing is over: its next one is another voucher.
    conservado_ = true;
    // Answers what Aceptar or a cancel left in pAcepto during this showing.
    return pAcepto;
}

// Only the dialog's own results and working totals are cleared. The inputs the caller sets before
// showing, such as pParcial, the nets and pAlicIVA, are kept because Form_Load reads them.
void TotalesDialogo::restablecer() {
    Diseno();
    pAcepto = false;
    pImprimirRecibo = false;
    pCargoMediosDePago = false;
    for (Currency* c : {&pSubtotal,          &pImporteDescuento, &pImporteDescuento1, &pImporteDescuento2,
                        &pImporteDescuento3, &pNetoGravado1CDto, &pNetoGravado2CDto,  &pNetoGravado3CDto,
                        &ImpMDescuento1,     &ImpMDescuento2,    &ImpMDescuento3,     &ImpMDescuento4,
                        &ImpMDescuento5,     &mTotalDebitos,     &mTotalCobrado,      &mTotalCreditos,
                        &mTotalDescuentos,   &mTotalRetGan,      &mTotalRetIB,        &mTotalRetIVA,
                        &mTotalRetOTRAS,     &mTotalAnticipo,    &scImporte})
        *c = Currency();
    scCuotas = 0;
    esSolicitudCredito = false;
    EnvioEmail = false;
    percepciones_.reset();
    botonPedido_ = 0;
    oculto_ = false;
    teclaEncolada_ = 0;
    errorDeCarga_.reset();
}

// Each step runs through paso. If a step is abandoned, PasoAbandonado ends the set-up at that step
// and records the error, so Cargar returns false.
void TotalesDialogo::Form_Load() {
    restablecer();
    cargado_ = true;
    conservado_ = false;
    const auto paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("Form_Load"),
                                       platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                       {platform::err::InvalidCall});
    const Utiles u;
    bool diferencialPorSolapa = false;
    try {
        paso([&] {
            AplicarAspecto();
            mIntentosSolapaPago = 0;
        });
        paso([&] {
            // The caller's rate is kept unless it converts to zero; otherwise the configured PIVA
            // rate is used.
            if (u.TextoAMoneda(pAlicIVA) == Currency()) pAlicIVA = ModGlobal::Cfg(QStringLiteral("PIVA"));
        });
        paso([&] { pAlicIVARec = ModGlobal::Cfg(QStringLiteral("PIVARec")); });
        paso([&] {
            // The engine's rule: a company of condition 5 or 7 sells without VAT and buys with it.
            const QString condicion = trimBlanks(pCondicionIvaEmpresa).isEmpty()
                                          ? ModGlobal::CondicionIvaEmpresa(ModGlobal::gUNegocio)
                                          : pCondicionIvaEmpresa;
            // Applies to sales only. AlicuotasValidas relies on this flag to let a taxed net
            // without rates through.
            ventaSinIva_ = ModGlobal::VendeSinIva(condicion) && !pEsProveedores;
            if (ventaSinIva_) pAlicIVA = pAlicIVARec = QStringLiteral("0");
        });
        paso([&] {
            ModGlobal::gEnviaEmail = false;
            mMedioDePagoContado = ModGlobal::Cfg(QStringLiteral("MedioDePagoContado"));
            diferencialPorSolapa = esSi(ModGlobal::Cfg(QStringLiteral("UsaDescuentoDiferencialPorSolapa")));
            mAceptando = false;
            YaPaso = false;
        });
        paso([&] {
            const QString cond = trimBlanks(pCondicionIVA);
            // Runs after the VAT-free step and overwrites the surcharge rate with zero text for
            // every condition but 2 and 6.
            if (cond != QLatin1String("2") && cond != QLatin1String("6")) pAlicIVARec = Currency().toString();
        });
        paso([&] {
            CmdCargaPercepciones.setVisible(false);
            if (pEsProveedores) {
                CmdCargaPercepciones.setVisible(true);
                // For a purchase the received partial and nets are kept. cascadaDescuentos
                // restarts from them each time, so repeated edits don't compound the discounts.
                mParcialRecibido = pParcial;
                mNetoGravadoRecibido = pNetoGravado;
                mNetoGravado2Recibido = pNetoGravado2;
                mNetoGravado3Recibido = pNetoGravado3;
                mNetoNoGravadoRecibido = pNetoNoGravado;
                ChkNoPasarACosto.setVisible(true);
                ChkNoPasarACosto.setValue(0);
            } else {
                // For a sale, the second and third rate boxes appear only when their VAT amount is
                // positive.
                const bool dos = pImporteIVA2 > Currency();
                Campo(QStringLiteral("AlicIVA2")).setVisible(dos);
                Campo(QStringLiteral("ImpIVA2")).setVisible(dos);
                lblTotales[21].setVisible(dos);
                const bool tres = pImporteIVA3 > Currency();
                Campo(QStringLiteral("AlicIVA3")).setVisible(tres);
                Campo(QStringLiteral("ImpIVA3")).setVisible(tres);
                lblTotales[2].setVisible(tres);
            }
        });
        paso([&] {
            mParcialRecibido = pParcial;
            // These section amounts are the bases from which descuentosDeSeccion takes each
            // section's discount.
            mServiciosSinIVARecibido = pServiciosSinIVA;
            mRepuestosSinIVARecibido = pRepuestosSinIVA;
            mOtrosSinIVARecibido = pOtrosSinIVA;
            mRecalcularIVA = true;
            mRecalcularIVA2 = true;
        });
        paso([&] { CalcularTotales(true, true); });
        // The perceptions follow the net now shown before the payment side takes the total, so
        // the amount to collect is the total shown.
        paso([&] { RecalculaPercepcion(false); });
        paso([&] {
            lbldescServicios.setCaption(nombrePropio(ModGlobal::Cfg(QStringLiteral("SolapaServicios"))));
            lbldescArticulos.setCaption(nombrePropio(ModGlobal::Cfg(QStringLiteral("SolapaArticulos"))));
            LblOtrosConceptos.setCaption(nombrePropio(ModGlobal::Cfg(QStringLiteral("SolapaOConceptos"))));
        });
        const bool contado = pEsFacturaContado;
        paso([&] {
            // The payment tab is hidden when means of payment are disabled. For a cash invoice
            // with the tab visible, the change label is highlighted and the two auxiliary boxes
            // come first in tab order.
            SSTab1.setTabVisible(1, !pNoHabilitarMediosDePago);
            if (SSTab1.TabVisible(1) && contado) {
                SSTab1.setTab(1);
                lblVuelto.setBackColor(colores::Negro);
                lblVuelto.setForeColor(colores::Blanco);
                TxtAux1.setTabIndex(0);
                TxtAux2.setTabIndex(1);
            } else if (SSTab1.TabVisible(1)) {
                SSTab1.setTab(1);
            }
        });
        paso([&] {
            InicializaGrids();
            SSTab1_Click(SSTab1.TabVisible(1) && contado ? 1 : 0);
            // Cleared after the grids are set up; Aceptar sets it again from CargoMediosDePago.
            pCargoMediosDePago = false;
        });
        paso([&] {
            // The rate boxes are hidden for a differential rate. Amount boxes are editable only
            // for purchases. Section discounts appear only for sales whose configuration says "SI"
            // to UsaDescuentoDiferencialPorSolapa.
            Campo(QStringLiteral("AlicIva")).setVisible(!pTieneTasaIVADiferencial);
            Campo(QStringLiteral("AlicIVARec")).setVisible(!pTieneTasaIVADiferencial);
            for (const char* c :
                 {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                  "PercepIVA", "PercepIb", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
                Campo(QLatin1String(c)).setLocked(!pEsProveedores);
            const bool secciones = !pEsProveedores && diferencialPorSolapa;
            for (const char* c : {"PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3",
                                  "ImpDescuento1", "ImpDescuento2", "ImpDescuento3"})
                Campo(QLatin1String(c)).setVisible(secciones);
            for (Etiqueta& e : lblPorcDto)
                e.setVisible(secciones);
        });
        paso([&] {
            const auto texto = [this](const char* c) { return Campo(QLatin1String(c)).Text(); };
            // These snapshots are taken after the totals were calculated. validarDescuento
            // compares new entries with them to tell whether a percentage really changed.
            mPorcentDescuentoAnterior = texto("PorcentDescuento");
            mPorcentDescuento1Anterior = texto("PorcentDescuento1");
            mPorcentDescuento2Anterior = texto("PorcentDescuento2");
            mPorcentDescuento3Anterior = texto("PorcentDescuento3");
            mAlicIvaAnterior = texto("AlicIva");
            mImporteIVAAnterior = texto("ImporteIVA");
            mImpIVARecAnterior = texto("ImpIVARec");
            mImpIVA2Anterior = texto("ImpIVA2");
            mImpIVA3Anterior = texto("ImpIVA3");
            mImpuestoIntAnterior = texto("ImpuestoInt");
            mPercepIVAAnterior = texto("PercepIVA");
            mPercepIbAnterior = texto("PercepIb");
            mAlicIvaRecAnterior = texto("AlicIVARec");
            mAlicIVA2Anterior = texto("AlicIVA2");
            mAlicIVA3Anterior = texto("AlicIVA3");
        });
        paso([&] {
            // The partial can be typed only for a purchase.
            Campo(QStringLiteral("Parcial")).setEnabled(pEsProveedores);
            if (pEsProveedores) lblVuelto.setVisible(false);
        });
        paso([&] {
            LBLTOTAL.setCaption(QStringLiteral("Total :   ") +
                                ModGlobal::FmtMoneda(Campo(QStringLiteral("TOTAL")).Text(), -1, false));
        });
        // Default payment methods are loaded whenever the payment tab is visible or the invoice is
        // cash.
        if (SSTab1.TabVisible(1) || contado) {
            paso([&] { MediosPagoDefault(); });
            paso([&] {
                lblVuelto.setBackColor(colores::Negro);
                lblVuelto.setForeColor(colores::Blanco);
                TxtAux1.setTabIndex(0);
                TxtAux2.setTabIndex(1);
            });
            // Before the dialog is on screen this finds nothing to focus; TxtAux1's tab order does it.
            paso([&] { Enfocar(TxtAux1.objectName()); });
        }
        paso([&] {
            if (ModGlobal::gAceptaTotalesAlCargar) EncolarTecla(113);
        });
        paso([&] {
            if (pCotizacion > Currency::fromInteger(1)) {
                Label2.setCaption(QStringLiteral("Medios de Pago - Cotizacion Moneda: ") +
                                  pCotizacion.toString());
                Label2.setBackColor(colores::Rojo);
            } else {
                Label2.setCaption(QStringLiteral("Medios de Pago"));
                Label2.setBackColor(colores::Cian);
            }
        });
        paso([&] {
            // The checkbox takes the leading number of the saved setting, rounded to the nearest
            // integer. Example: "1" ticks it.
            ChkImprimeCobranza.setValue(
                int(std::nearbyint(DB_Dll::leadingNumber(ModGlobal::Cfg(ClaveImprimeRecibo())))));
        });
        bool todosVacios = true;
        // Each quick-payment slot i reads setting MpMasUtilizados followed by i. An empty setting
        // blanks the slot's code label. Otherwise the code is fitted to 4 characters, and its
        // description is looked up in MA_CUENTAS by the code right-aligned to 4.
        for (int i = 0; i < kRapidos; ++i) {
            const QString valor = ModGlobal::Cfg(QStringLiteral("MpMasUtilizados") + QString::number(i));
            if (trimBlanks(valor).isEmpty()) {
                paso([&] { LblCod[i].setCaption(QString()); });
                continue;
            }
            todosVacios = false;
            paso([&] { ImgMP[i].Tag = valor; });
            paso([&] { LblCod[i].setCaption(u.AjustaLargo(valor, 4)); });
            paso([&] {
                LblMPDesc[i].setCaption(
                    QStringLiteral(" ") +
                    ModGlobal::gDB
                        .DatosTabla(QStringLiteral("MA_CUENTAS"), u.AlineaDerecha(trimBlanks(valor), 4),
                                    QStringLiteral("DESCRIPCION"), QStringLiteral("codigoopcional"), 8,
                                    QString(), true, false)
                        .toString());
            });
        }
        // Only when no slot is configured are the slots filled from the accounts that have a
        // payment method, by description order. Accounts without a code are skipped, and filling
        // stops after kRapidos slots.
        if (todosVacios) {
            platform::db::Recordset rs;
            paso([&] {
                ModGlobal::gDB.AbrirRecordset(
                    QStringLiteral("SELECT * FROM MA_CUENTAS WHERE NOT MEDIODEPAGO IS NULL AND "
                                   "MEDIODEPAGO <> '' ORDER BY DESCRIPCION "),
                    rs);
            });
            paso([&] {
                // A recordset that did not open, or that is empty, leaves the slots as the loop
                // above left them.
                if (rs.State() == 0 || rs.Bof()) return;
                int slot = 0;
                for (; !rs.Eof() && slot < kRapidos; rs.MoveNext()) {
                    const QString codigo =
                        trimBlanks(u.ValorCampo(rs.value(QStringLiteral("CodigoOpcional"))).toString());
                    if (codigo.isEmpty()) continue;
                    ImgMP[slot].Tag = codigo;
                    LblCod[slot].setCaption(u.AjustaLargo(codigo, 4));
                    LblMPDesc[slot].setCaption(
                        QStringLiteral("  ") +
                        trimBlanks(u.ValorCampo(rs.value(QStringLiteral("Descripcion"))).toString()));
                    ++slot;
                }
            });
            paso([&] { ModGlobal::gDB.CierraRecordset(rs); });
        }
    } catch (const platform::PasoAbandonado& e) {
        // A set-up left half way is not shown (see MostrarModal).
        errorDeCarga_ = e.error;
    }
}

void TotalesDialogo::Form_Activate() {
    // With a manual total, the focus goes to the articles subtotal.
    if (pTotalManual) Enfocar(Campo(QStringLiteral("SubArticulos")).objectName());
    if (ModGlobal::gAceptaTotalesAlActivar) {
        int f2 = 113;
        Form_KeyDown(f2, 0);
    }
}
