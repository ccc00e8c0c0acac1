// The totals dialog's side of a totals run: the figures handed to it, the user's discount
// rights, its display (or its payment totals without a display) and the figures read back.
#include "vouchers/totals/clstotales.h"

#include "corrida.h"

#include "articulos/redondeo.h"
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "platform/db/recordset.h"
#include "platform/regional.h"
#include "platform/utiles.h"

using platform::Currency;
using redondeo::redondear;

namespace {

// Loads the dialog (its set-up) unless it is loaded for this run; a set-up the operator left
// after an error ends the run, as told there.
void cargar(TotalesDialogo& d) {
    if (!d.Cargar()) throw platform::PasoAbandonado{*d.ErrorDeCarga()};
}

} // namespace

TotalesDialogo& clsTotales::dialogo() {
    if (!FrmMvVTotales) FrmMvVTotales = std::shared_ptr<TotalesDialogo>(TotalesDialogo::Crear());
    return *FrmMvVTotales;
}

Currency clsTotales::ImporteIVAREC(Currency Importe, Currency AlicuotaIREC) {
    return ivaRecargo(Importe, AlicuotaIREC, dialogo().pCondicionIVA);
}

void clsTotales::entregarAlDialogo(Corrida& c) {
    TotalesDialogo& d = dialogo();
    const int dec = c.decimales;
    const platform::Pasos p = totales::pasos(QStringLiteral("Totalizar"));
    p.obligatorio([&] {
        d.apTC = apTC;
        d.apCpte = apCpte;
        d.pCondicionIVA = c.condicionIva;
        d.pCondicionIvaEmpresa = mCondicionIvaEmpresa;
        d.pIdPercepIVA = c.idPercIVA;
        d.pIdPercepIB = c.idPercIB;
        d.pesModificacion = mEsModificacion;
        d.pTotalManual = c.totalManual;
        d.pParcial = redondear(c.parcial, dec);
        d.pImpuestoInterno = redondear(c.impuestoInterno, dec);
        d.pimpuestoITC = redondear(c.itc, dec);
        d.pNetoGravado = redondear(c.netoGravado, dec);
        d.pNetoGravado1 = redondear(c.tasas[0].neto, dec);
        d.pNetoGravado2 = redondear(c.tasas[1].neto, dec);
        d.pNetoGravado3 = redondear(c.tasas[2].neto, dec);
        d.pNetoNoGravado = redondear(c.netoNoGravado, dec);
        if (c.sembrado) {
            d.pAlicIVA = mAlicIVA;
            d.pAlicIVA2 = mAlicIVA2;
            d.pAlicIVA3 = mAlicIVA3;
        } else {
            d.pAlicIVA = totales::textoTasa(c.tasas[0].alicuota);
            d.pAlicIVA2 = totales::textoTasa(c.tasas[1].alicuota);
            d.pAlicIVA3 = totales::textoTasa(c.tasas[2].alicuota);
        }
        d.pImporteIVA = redondear(c.tasas[0].iva, dec);
        d.pImporteIVARec = redondear(c.ivaRecargo, dec);
        d.pImporteIVA2 = redondear(c.tasas[1].iva, dec);
        d.pImporteIVA3 = redondear(c.tasas[2].iva, dec);
        d.pImporteFCAnticipo = redondear(mImporteFCAnticipo);
        // Percentages are no money: they cross as they are.
        d.pDescuento = mDescuento;
        d.pDescuento1 = mDescuento1;
        d.pDescuento2 = mDescuento2;
        d.pDescuento3 = mDescuento3;
        d.pServiciosSinIVA = redondear(c.tareasSec.neto);
        d.pRepuestosSinIVA = redondear(c.articulosSec.neto);
        d.pOtrosSinIVA = redondear(c.otrosSec.neto);
        d.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
        d.pEsProveedores = mEsProveedores;
        d.pEsFacturaContado = mEsFacturaContado;
        d.pTieneTasaIVADiferencial = false;
        d.pImporteIvaServicios = c.tareasSec.iva;
        d.pNetoGravadoServicios = c.tareasSec.gravado;
        d.pNetoNOGravadoServicios = c.tareasSec.noGravado;
        d.pImporteIvaInsumos = c.articulosSec.iva;
        d.pNetoGravadoInsumos = c.articulosSec.gravado;
        d.pNetoNOGravadoInsumos = c.articulosSec.noGravado;
        mNetoNOGravadoInsumos = c.articulosSec.noGravado;
        d.pImporteIvaOtrosC = c.otrosSec.iva;
        d.pNetoGravadoOtrosC = c.otrosSec.gravado;
        d.pNetoNOGravadoOtrosC = c.otrosSec.noGravado;
        d.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
        // The rate as the amount it is, never through a text a locale could misread.
        d.pCotizacion = mCotizacion;
        d.pPercepcionIVA = c.percepcionIVA;
        d.pPercepcionIBrutos = c.percepcionIB;
        if (c.descuentosProveedor) {
            d.PorcMDescuento1 = MPorcMDescuento1;
            d.PorcMDescuento2 = MPorcMDescuento2;
            d.PorcMDescuento3 = MPorcMDescuento3;
            d.PorcMDescuento4 = MPorcMDescuento4;
            d.PorcMDescuento5 = MPorcMDescuento5;
        }
    });
    if (!c.muestraForm) return;

    if (!mEsProveedores) p.obligatorio([&] { derechosDelUsuario(d); });
    if (mEsProveedores)
        p.obligatorio([&] {
            const QString tasa = platform::formatNumber(c.tasas[0].alicuota);
            d.pAlicIVA = tasa;
            cargar(d);
            d.Campo(QStringLiteral("AlicIva")).setText(tasa);
        });
    if (mOcultarTotales)
        p.obligatorio([&] {
            cargar(d);
            d.SSTab1.setTabVisible(0, false);
            d.CalcularTotales(true, true);
            d.InicializaGrids();
            d.MediosPagoDefault();
            d.SSTab1.setTabVisible(0, false);
        });
    p.obligatorio([&] {
        d.pTotalCobrarComanda = mTotalCobrarComanda;
        d.pTotal = mTotalCobrarComanda;
        d.YaPaso = true;
        d.TcCtrol = c.tcCtrol;
        d.PEnControladorFiscal = PEnControladorFiscal;
    });
}

void clsTotales::derechosDelUsuario(TotalesDialogo& d) const {
    // Only a user whose row grants the right may change discounts and rates: no user, no row
    // or no answer keeps the boxes locked.
    bool permitido = false;
    const QString usuario = ModGlobal::gUsuarioLogeado.trimmed();
    if (!usuario.isEmpty()) {
        platform::db::Recordset rs;
        if (ModGlobal::gDB.ExisteEnTabla(QStringLiteral("TA_Usuarios"), usuario, QStringLiteral("Nombre"),
                                         &rs, 8, QString(), true)) {
            const QVariant v = rs.value(QStringLiteral("V_Descuentos"));
            permitido = !v.isNull() && Utiles().TextoADoble(v) != 0;
        }
        ModGlobal::gDB.CierraRecordset(rs);
    }
    cargar(d);
    for (const char* caja : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
        d.Campo(QLatin1String(caja)).setEnabled(permitido);
}

bool clsTotales::mostrarDialogo(Corrida& c) {
    TotalesDialogo& d = dialogo();
    const platform::Pasos p = totales::pasos(QStringLiteral("Totalizar"));
    bool acepto = false;
    if (!c.muestraForm) {
        p.obligatorio([&] {
            cargar(d);
            d.ObtieneTotales();
        });
        return true;
    }
    if (c.totalizaTarjeta) {
        p.obligatorio([&] { cargar(d); });
        return true;
    }
    p.obligatorio([&] {
        try {
            acepto = d.MostrarModal();
        } catch (const platform::Error& e) {
            // Already on screen: hidden, it is shown again.
            if (e.number() != 400) throw;
            d.Ocultar();
            acepto = d.MostrarModal();
        }
    });
    return acepto;
}

void clsTotales::leerDelDialogo(Corrida& c, bool mostrado) {
    TotalesDialogo& d = dialogo();
    const platform::Pasos p = totales::pasos(QStringLiteral("Totalizar"));
    // The dialog never fills the other perceptions' account and amount, the income-tax
    // perception, the other retentions' percentages or the payment names: the class keeps its
    // own.
    p.obligatorio([&] { static_cast<TotalesComprobante&>(*this) = d.Resultado(c.decimales, mostrado); });
}

void clsTotales::cerrarDialogo(Corrida& c) {
    if (!FrmMvVTotales) return;
    if (c.muestraForm) {
        FrmMvVTotales->Ocultar();
        // Accepted with payment rows, it stays for the caller to read them.
        if (mTienePagos) return;
        FrmMvVTotales->Descargar();
    }
    FrmMvVTotales.reset();
}

Currency clsTotales::totalDelDialogo(const Corrida& c) const {
    // What the dialog shows when it opens: the nets and the figures handed over, rounded to
    // the configured decimals, with the VAT of the first two rates worked out again on their
    // nets by the same rule (redondeo::baseDeTasa); its total is the sum of those figures as
    // shown.
    using redondeo::iva;
    using redondeo::mostrado;
    const Utiles u;
    const int dec = c.decimales;
    const Currency neto = redondear(c.netoGravado, dec);
    const Currency netos[3] = {redondear(c.tasas[0].neto, dec), redondear(c.tasas[1].neto, dec),
                               redondear(c.tasas[2].neto, dec)};
    double tasa1 = u.TextoAMoneda(c.sembrado ? mAlicIVA : totales::textoTasa(c.tasas[0].alicuota)).toDouble();
    // The dialog's load: no rate is the general one, and a sale without VAT has none.
    if (tasa1 == 0) tasa1 = gAlicIVA;
    if (c.ventaSinIva) tasa1 = 0;
    const double tasa2 =
        u.TextoAMoneda(c.sembrado ? mAlicIVA2 : totales::textoTasa(c.tasas[1].alicuota)).toDouble();
    return mostrado(neto) + mostrado(redondear(c.netoNoGravado, dec)) +
           mostrado(iva(redondeo::baseDeTasa(0, netos, neto), tasa1)) +
           mostrado(redondear(c.ivaRecargo, dec)) +
           mostrado(iva(redondeo::baseDeTasa(1, netos, neto), tasa2)) +
           mostrado(redondear(c.tasas[2].iva, dec)) + mostrado(redondear(c.impuestoInterno, dec)) +
           mostrado(redondear(c.itc, dec)) + mostrado(c.percepcionIVA) + mostrado(c.percepcionIB);
}
