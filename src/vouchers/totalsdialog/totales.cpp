// The totals of the totals dialog: the recomputation of the nets, the VAT of each rate slot and
// the total as the sum of the figures shown. The discount steps are in descuentos.cpp, the
// perceptions in percepciones.cpp.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsdialog/frmmvventas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::trimBlanks;

namespace {

// Same rule as the key handlers' helper: trimmed "SI" in any case.
bool esSi(const QString& valor) {
    return trimBlanks(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TotalesDialogo::mostrar(const QString& campo, Currency importe, bool miles) {
    Campo(campo).setText(redondeo::texto(importe, miles));
}

// A percentage is rounded and shown in the same way as an amount.
void TotalesDialogo::mostrarPorcentaje(const QString& campo, double porcentaje) {
    mostrar(campo, redondeo::importe(porcentaje));
}

void TotalesDialogo::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) {
    const Utiles u;
    // The configured general VAT rate; a slot whose rate text equals it receives the surcharge net
    // below.
    const Currency ivaGeneral = u.TextoAMoneda(ModGlobal::Cfg(QStringLiteral("PIVA")));

    // The surcharge rows of the sales form's other concepts.
    mRecargoSinIVA = Currency();
    mRecargo = Currency();
    platform::Grid& otros = FrmMvVentasInstancia().MSFlexGrid3;
    // Every row of the sales form's other-concepts grid whose Detalle is "Recargo", in any case,
    // adds to both the surcharge and its VAT-free amount.
    for (qint16 r = 0; r < otros.rows(); ++r) {
        otros.setRow(r);
        if (otros.textMatrix(r, ColOtros::Detalle).compare(QLatin1String("Recargo"), Qt::CaseInsensitive) ==
            0) {
            mRecargo += u.TextoAMoneda(otros.textMatrix(r, ColOtros::Importe));
            mRecargoSinIVA += u.TextoAMoneda(otros.textMatrix(r, ColOtros::ImporteSinIva));
        }
    }
    // In "SI" mode the surcharge is carried in the untaxed net; otherwise its VAT-free part goes
    // into the taxed net and into the slots at the general rate.
    const bool recargoSinIva = esSi(ModGlobal::Cfg(QStringLiteral("cfgRecargoTJTSinIVA")));
    Currency anticipo = pImporteFCAnticipo;
    mUsaMultiplesDescuentos = esSi(ModGlobal::Cfg(QStringLiteral("UsaMultiplesDescuentosCompras")));
    // Marks all four VAT slots for recomputation; the flags are cleared after the figures are
    // shown.
    const auto todas = [this] {
        mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = mRecalcularIVA3 = true;
    };

    // Cascaded discounts apply only to purchases that have UsaMultiplesDescuentosCompras set.
    const bool cascada = pEsProveedores && mUsaMultiplesDescuentos;
    if (cascada) {
        cascadaDescuentos();
        if (PorcMDescuento1 + PorcMDescuento2 + PorcMDescuento3 + PorcMDescuento4 + PorcMDescuento5 > 0)
            todas();
    }
    descuentosDeSeccion();
    if (pDescuento1 != 0 || pDescuento2 != 0 || pDescuento3 != 0 || pTotalManual) todas();
    mostrar(QStringLiteral("Parcial"), pParcial);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento"), pDescuento);
    // Example: Parcial 1000 at 10% gives ImpDescuento 100, and with an advance of 50, SubTOTAL is
    // 850.
    pImporteDescuento = redondeo::porcentaje(pParcial, pDescuento);
    if (pDescuento != 0 || pImporteFCAnticipo > Currency()) todas();
    mostrar(QStringLiteral("ImpDescuento"), pImporteDescuento);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento1"), pDescuento1);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento2"), pDescuento2);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento3"), pDescuento3);
    mostrar(QStringLiteral("ImpDescuento1"), pImporteDescuento1);
    mostrar(QStringLiteral("ImpDescuento2"), pImporteDescuento2);
    mostrar(QStringLiteral("ImpDescuento3"), pImporteDescuento3);
    mostrar(QStringLiteral("SubTOTAL"), pParcial - pImporteDescuento - pImporteFCAnticipo);

    // Taxed net of the voucher and of the three rate netos.
    Currency ng = pNetoGravado;
    Currency netos[3] = {pNetoGravado1, pNetoGravado2, pNetoGravado3};
    if (cascada) {
        // The cascaded discounts reduce the taxed net; the nets of the rate netos, on which the
        // VAT is worked out, go down with it.
        const Currency recibidosCascada[3] = {pNetoGravado1, mNetoGravado2Recibido, mNetoGravado3Recibido};
        for (int i = 0; i < 3; ++i) {
            netos[i] = recibidosCascada[i];
            for (double p :
                 {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4, PorcMDescuento5})
                netos[i] = ImporteMenosPorcDto(netos[i], p);
        }
    }
    // A snapshot of the slot nets before the section discounts, so that each section percentage is
    // taken on the same base: 1000 at 10 and 5 loses 100 and 50, not 100 and 45.
    const Currency recibidos[3] = {netos[0], netos[1], netos[2]};
    const QString tasas[3] = {pAlicIVA, pAlicIVA2, pAlicIVA3};
    // With a manual total, or without ReCalcularNeto, pNetoGravado is shown as received and the
    // slot nets stay as received or cascaded.
    if (!pTotalManual && ReCalcularNeto) {
        const bool fuera = mRecargoSinIVA > Currency() && !recargoSinIva;
        const auto recargo = [&](int signo) {
            if (!fuera) return;
            ng += signo > 0 ? mRecargoSinIVA : -mRecargoSinIVA;
            for (int i = 0; i < 3; ++i)
                if (u.TextoAMoneda(tasas[i]) == ivaGeneral)
                    netos[i] += signo > 0 ? mRecargoSinIVA : -mRecargoSinIVA;
        };
        // The VAT-free surcharge is taken out before the discounts and the advance and put back
        // afterwards, so neither reduces it.
        recargo(-1);
        const std::pair<Currency, double> secciones[3] = {{pNetoGravadoServicios, pDescuento1},
                                                          {pNetoGravadoInsumos, pDescuento2},
                                                          {pNetoGravadoOtrosC, pDescuento3}};
        for (const auto& [neto, porcentaje] : secciones)
            if (ng != Currency() && porcentaje != 0) ng -= redondeo::porcentaje(neto, porcentaje);
        for (int i = 0; i < 3; ++i)
            for (double porcentaje : {pDescuento1, pDescuento2, pDescuento3})
                if (netos[i] != Currency() && porcentaje != 0)
                    netos[i] -= redondeo::porcentaje(recibidos[i], porcentaje);
        // The global discount applies to the net already reduced by the sections: 850 at 10% gives
        // 765.
        ng -= redondeo::porcentaje(ng, pDescuento);
        for (Currency& s : netos)
            if (s != Currency()) s -= redondeo::porcentaje(s, pDescuento);
        // The advance is consumed from the taxed net first. Example: net 300 against an advance of
        // 500 leaves net 0 and 200 still to take from the untaxed net below.
        if (ng != Currency() && anticipo != Currency()) {
            if (ng >= anticipo) {
                ng -= anticipo;
                anticipo = Currency();
            } else {
                anticipo -= ng;
                ng = Currency();
            }
        }
        recargo(+1);
    }
    mostrar(QStringLiteral("NetoGravado"), ng);
    // Stored after discounts and surcharge; these are the slot nets on which the VAT is worked
    // out.
    pNetoGravado1CDto = netos[0];
    pNetoGravado2CDto = netos[1];
    pNetoGravado3CDto = netos[2];

    // Untaxed net; the surcharge stays out of the discount and the advance in the "SI" mode.
    Currency nn = pNetoNoGravado;
    // In "SI" mode the surcharge is lifted only when the untaxed net covers it, and it is put back
    // on the same condition after the discounts and the advance.
    const bool recargoFuera = mRecargo > Currency() && recargoSinIva && nn >= mRecargo;
    if (recargoFuera) nn -= mRecargo;
    const std::pair<Currency, double> seccionesNN[3] = {{pNetoNOGravadoServicios, pDescuento1},
                                                        {pNetoNOGravadoInsumos, pDescuento2},
                                                        {pNetoNOGravadoOtrosC, pDescuento3}};
    for (const auto& [neto, porcentaje] : seccionesNN)
        if (nn != Currency() && porcentaje != 0) nn -= redondeo::porcentaje(neto, porcentaje);
    nn -= redondeo::porcentaje(nn, pDescuento);
    if (nn != Currency() && anticipo != Currency()) {
        if (nn >= anticipo) {
            nn -= anticipo;
            anticipo = Currency();
        } else {
            anticipo -= nn;
            nn = Currency();
        }
    }
    if (mRecargo > Currency() && recargoSinIva && pNetoNoGravado >= mRecargo) nn += mRecargo;
    mostrar(QStringLiteral("NetoNoGravado"), nn);

    // On sales with a differential rate, the stored VAT amount itself is reduced by the global
    // discount.
    if (pTieneTasaIVADiferencial && !pEsProveedores)
        pImporteIVA -= redondeo::porcentaje(pImporteIVA, pDescuento);

    // VAT of each slot (on its own net) and the additional VAT (on the whole), when asked for.
    const bool recalcular = (!pTieneTasaIVADiferencial && !pEsProveedores) || CalcularIVA;
    const auto ivaDe = [&](bool pedido, const QString& tasa, Currency base, Currency& importe,
                           QString& anterior, const char* caja) {
        if (recalcular && pedido) {
            importe = redondeo::iva(base, u.TextoAMoneda(tasa).toDouble());
            anterior = importe.toString();
        }
        mostrar(QLatin1String(caja), importe);
    };
    mostrar(QStringLiteral("AlicIVA"), u.TextoAMoneda(pAlicIVA));
    // Slot bases come from baseDeTasa; the additional VAT is always worked on the whole taxed net.
    ivaDe(mRecalcularIVA, pAlicIVA, redondeo::baseDeTasa(0, netos, ng), pImporteIVA, mImporteIVAAnterior,
          "ImporteIVA");
    Campo(QStringLiteral("AlicIVARec")).setText(pAlicIVARec);
    ivaDe(mRecalcularIVARec, pAlicIVARec, ng, pImporteIVARec, mImpIVARecAnterior, "ImpIVARec");
    Campo(QStringLiteral("AlicIVA2")).setText(pAlicIVA2);
    ivaDe(mRecalcularIVA2, pAlicIVA2, redondeo::baseDeTasa(1, netos, ng), pImporteIVA2, mImpIVA2Anterior,
          "ImpIVA2");
    Campo(QStringLiteral("AlicIVA3")).setText(pAlicIVA3);
    ivaDe(mRecalcularIVA3, pAlicIVA3, redondeo::baseDeTasa(2, netos, ng), pImporteIVA3, mImpIVA3Anterior,
          "ImpIVA3");

    mostrar(QStringLiteral("PercepIVA"), pPercepcionIVA);
    mostrar(QStringLiteral("PercepIb"), pPercepcionIBrutos);
    mostrar(QStringLiteral("ImpuestoInt"), pImpuestoInterno);
    mostrar(QStringLiteral("ITC"), pimpuestoITC);
    mostrar(QStringLiteral("SubServicios"), pServiciosSinIVA);
    mostrar(QStringLiteral("SubArticulos"), pRepuestosSinIVA);
    mostrar(QStringLiteral("SubOtrosConceptos"), pOtrosSinIVA);

    // The total sums the figures shown, so every box must be written before this call.
    mostrarTotal();

    mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = mRecalcularIVA3 = false;

    // With an advance, the subtotal caption states the advance it includes.
    if (pImporteFCAnticipo > Currency()) {
        lblTotales[2].setForeColor(colores::Amarillo);
        lblTotales[2].setFontSize(9);
        lblTotales[2].setItalic(false);
        lblTotales[2].setCaption(QStringLiteral("(Incluye Anticipo: ") + redondeo::texto(pImporteFCAnticipo) +
                                 QStringLiteral(")  SUBTOTAL: "));
    }
}

// ---- auxiliary

void TotalesDialogo::BlanqueaFila(platform::Grid& MsFlexGrid, int Fila, int Desde) {
    // Clears columns Desde through the last of row Fila; a Desde at or past the column count
    // clears nothing.
    const int columnas = MsFlexGrid.cols();
    for (int c = Desde; c < columnas; ++c)
        MsFlexGrid.setTextMatrix(Fila, c, QString());
}
