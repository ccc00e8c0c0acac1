// The discounts of the totals dialog: the percentages of the voucher and of its three sections,
// the amount that sets the voucher's percentage, and the cascade of the supplier's five
// percentages (PorcMDescuento1 to 5) of a purchase; how each is checked and how each steps the
// partial and the nets down.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/validacion.h"

#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/globales.h"

using platform::Currency;
using platform::trimBlanks;
using namespace validacion;

namespace {

bool es(const QString& campo, const char* nombre) {
    // Case-insensitive comparison of a field name with a literal.
    return campo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

} // namespace

Currency TotalesDialogo::ImportePorcentajeDto(Currency Importe, double PorcDto) const {
    // A zero rate or a zero amount gives zero without calling the rounding helper.
    if (PorcDto == 0 || Importe == Currency()) return Currency();
    return redondeo::porcentaje(Importe, PorcDto);
}

Currency TotalesDialogo::ImporteMenosPorcDto(Currency Importe, double PorcDto) const {
    return redondeo::menosPorcentaje(Importe, PorcDto);
}

void TotalesDialogo::cascadaDescuentos() {
    // Every cascade forces VAT to be recalculated.
    mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
    const double porcentajes[5] = {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4,
                                   PorcMDescuento5};
    Currency* const importes[5] = {&ImpMDescuento1, &ImpMDescuento2, &ImpMDescuento3, &ImpMDescuento4,
                                   &ImpMDescuento5};
    for (int k = 0; k < 5; ++k)
        Campo(QStringLiteral("PorcMDescuento") + QString::number(k + 1))
            .setText(platform::formatNumber(porcentajes[k]));
    // Each run starts again from the values received at load, so editing one percentage recomputes
    // the whole chain.
    pParcial = mParcialRecibido;
    pNetoGravado = mNetoGravadoRecibido;
    pNetoGravado2 = mNetoGravado2Recibido;
    pNetoGravado3 = mNetoGravado3Recibido;
    pNetoNoGravado = mNetoNoGravadoRecibido;
    Currency descontado;
    // Each step takes its percentage of what the previous steps left. Example: partial 1000 with
    // 10 % then 5 % gives 100, then 45 of 900, so 145 is discounted and 855 remains. The nets are
    // reduced by each percentage in turn.
    for (int k = 0; k < 5; ++k) {
        // Each step is rounded to the decimals shown before it comes off the partial.
        *importes[k] = redondeo::mostrado(ImportePorcentajeDto(pParcial, porcentajes[k]));
        descontado += *importes[k];
        pParcial = mParcialRecibido - descontado;
        Campo(QStringLiteral("ImpMDescuento") + QString::number(k + 1)).setText(pParcial.toString());
        pNetoGravado = ImporteMenosPorcDto(pNetoGravado, porcentajes[k]);
        pNetoNoGravado = ImporteMenosPorcDto(pNetoNoGravado, porcentajes[k]);
    }
    lblTotalDescontado.setCaption(descontado.toString());
}

void TotalesDialogo::descuentosDeSeccion() {
    // Section discounts are not cascaded: each is its percentage of its own received subtotal, and
    // all come off the received partial. Example: services 200 at 10 % take 20, and a partial of
    // 500 becomes 480.
    pParcial = mParcialRecibido;
    pImporteDescuento1 = redondeo::porcentaje(mServiciosSinIVARecibido, pDescuento1);
    pParcial -= pImporteDescuento1;
    pImporteDescuento2 = redondeo::porcentaje(mRepuestosSinIVARecibido, pDescuento2);
    pParcial -= pImporteDescuento2;
    pImporteDescuento3 = redondeo::porcentaje(mOtrosSinIVARecibido, pDescuento3);
    pParcial -= pImporteDescuento3;
    // With a differential rate, the VAT is rebuilt from each section's VAT less that section's
    // percentage.
    if (pTieneTasaIVADiferencial)
        pImporteIVA = (pImporteIvaServicios - redondeo::porcentaje(pImporteIvaServicios, pDescuento1)) +
                      (pImporteIvaInsumos - redondeo::porcentaje(pImporteIvaInsumos, pDescuento2)) +
                      (pImporteIvaOtrosC - redondeo::porcentaje(pImporteIvaOtrosC, pDescuento3));
}

// ---- the checks of the discount boxes

void DialogoPagos::validarDescuento(const QString& campo, CajaTexto& Texto, const QString& texto) {
    const Utiles u;
    const Currency importe = u.TextoAMoneda(texto);
    const auto numerico = [&] {
        if (!esImporte(texto)) rehusar(QStringLiteral("El Campo debe ser numerico"));
    };
    const auto rango = [&] {
        if (!enRango(importe)) rehusar(QStringLiteral("El Porcentaje debe ser >= 0 y <= 100"));
    };
    // The voucher percentage must be numeric and within 0 to 100. For a sale, a positive value
    // must also not exceed gMaxDto, and all of this is checked before the value is stored.
    if (es(campo, "PorcentDescuento")) {
        numerico();
        rango();
        // The maximum of a sale is checked before anything is stored; a whole discount (100)
        // is a discount like any other.
        if (!pEsProveedores && importe > Currency() && importe > ModGlobal::gMaxDto)
            rehusar(QStringLiteral("* No se puede ingresar un descuento mayor al ") +
                    ModGlobal::gMaxDto.toString() + QStringLiteral(" %"));
        pDescuento = u.TextoADoble(texto);
        bool forzar = false;
        // The comparison is done as amounts, so "10" after "10.00" is not a change and sets no
        // recalculation.
        if (importe != u.TextoAMoneda(mPorcentDescuentoAnterior)) {
            mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
            forzar = true;
            mPorcentDescuentoAnterior = texto;
        }
        if (mAceptando) return;
        // A zero or negative discount always recalculates, as does any pending recalculation flag.
        if (importe <= Currency() || mRecalcularIVA) {
            CalcularTotales(true, true);
            // A perception that a discount brought to 0 comes back when the discount goes.
            if (!pEsProveedores &&
                (!trimBlanks(pIdPercepIVA).isEmpty() || !trimBlanks(pIdPercepIB).isEmpty()))
                RecalculaPercepcion(forzar);
        }
    } else if (es(campo, "ImpDescuento")) {
        // An empty box, an acceptance in progress or an amount whose rounded text matches the
        // stored discount leaves everything as it is.
        if (texto.isEmpty()) return;
        numerico();
        if (mAceptando) return;
        if (redondeo::texto(importe).compare(redondeo::texto(pImporteDescuento), Qt::CaseInsensitive) == 0)
            return;
        const Currency total = ImporteCampo(QStringLiteral("Total"));
        if (total == Currency())
            rehusar(QStringLiteral("El total es cero: no se puede calcular el porcentaje de descuento"));
        // Example: an amount of 50 on a total of 400 gives 12.5. That value goes into the
        // percentage box, so the range and maximum checks of the percentage apply to it.
        const Currency porcentaje = redondeo::importe(importe.toDouble() * 100 / total.toDouble());
        CajaTexto& caja = Campo(QStringLiteral("PorcentDescuento"));
        caja.setText(porcentaje.toString());
        CampoValida(caja);
    } else if (campo.startsWith(QLatin1String("PorcentDescuento"), Qt::CaseInsensitive)) {
        numerico();
        rango();
        // The section number is the last character of the field name, 1 to 3, selecting services,
        // articles or other concepts.
        const int seccion = campo.right(1).toInt();
        struct {
            Currency subtotal;
            const char* mensaje;
            double* porcentaje;
            QString* anterior;
        } const s[3] = {{mServiciosSinIVARecibido, "No puede descontar Servicios porque el Importe es 0.00",
                         &pDescuento1, &mPorcentDescuento1Anterior},
                        {mRepuestosSinIVARecibido, "No puede descontar Articulos porque el Importe es 0.00",
                         &pDescuento2, &mPorcentDescuento2Anterior},
                        {mOtrosSinIVARecibido, "No puede descontar Otros Conceptos porque el Importe es 0.00",
                         &pDescuento3, &mPorcentDescuento3Anterior}};
        const auto& d = s[seccion - 1];
        // A positive percentage on a section whose received subtotal is zero resets the box to
        // zero before the refusal.
        if (importe > Currency() && d.subtotal == Currency()) {
            Texto.setText(redondeo::texto(Currency()));
            rehusar(QString::fromUtf8(d.mensaje));
        }
        *d.porcentaje = u.TextoADoble(texto);
        if (importe != u.TextoAMoneda(*d.anterior)) {
            mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
            *d.anterior = texto;
        }
        if (!mAceptando) CalcularTotales(false, false);
    } else if (campo.startsWith(QLatin1String("PorcMDescuento"), Qt::CaseInsensitive)) {
        numerico();
        // A cascaded discount over 100 % would turn the voucher's figures negative.
        rango();
        double* const porcentajes[5] = {&PorcMDescuento1, &PorcMDescuento2, &PorcMDescuento3,
                                        &PorcMDescuento4, &PorcMDescuento5};
        // The step number is the last character of the field name. A value outside 1 to 5 passes
        // the checks but is not stored.
        const int paso = campo.right(1).toInt();
        if (paso < 1 || paso > 5) return;
        *porcentajes[paso - 1] = u.TextoADoble(texto);
        if (!mAceptando) CalcularTotales(true, false);
    }
}
