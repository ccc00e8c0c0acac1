// The totals of the totals dialog: the recomputation, the discount steps, the perceptions.
#include "vouchers/totalsform/totalesdialogo.h"

#include "articulos/redondeo.h"
#include "vouchers/totalsform/frmmvventas.h"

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

// Trims blanks, then ignores case, so " si " counts as yes.
bool esSi(const QString& valor) {
    return trimBlanks(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

} // namespace

// A zero percentage or a zero amount gives zero without calling the rounding.
Currency TotalesDialogo::ImportePorcentajeDto(Currency Importe, double PorcDto) const {
    if (PorcDto == 0 || Importe == Currency()) return Currency();
    return redondeo::porcentaje(Importe, PorcDto);
}

// Unlike ImportePorcentajeDto, there is no zero short-circuit here.
Currency TotalesDialogo::ImporteMenosPorcDto(Currency Importe, double PorcDto) const {
    return redondeo::menosPorcentaje(Importe, PorcDto);
}

// Passes the miles flag on to redondeo::texto with the amount.
void TotalesDialogo::mostrar(const QString& campo, Currency importe, bool miles) {
    Campo(campo).setText(redondeo::texto(importe, miles));
}

// The percentage goes through redondeo::importe, so it is shown like an amount.
void TotalesDialogo::mostrarPorcentaje(const QString& campo, double porcentaje) {
    mostrar(campo, redondeo::importe(porcentaje));
}

// Marks three VAT slots (not the third extra rate) and shows the five percentages.
void TotalesDialogo::cascadaDescuentos() {
    mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
    const double porcentajes[5] = {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4,
                                   PorcMDescuento5};
    Currency* const importes[5] = {&ImpMDescuento1, &ImpMDescuento2, &ImpMDescuento3, &ImpMDescuento4,
                                   &ImpMDescuento5};
    for (int k = 0; k < 5; ++k)
        Campo(QStringLiteral("PorcMDescuento") + QString::number(k + 1))
            .setText(platform::formatNumber(porcentajes[k]));
    // Restores the received values, so repeated calls do not compound the discounts.
    pParcial = mParcialRecibido;
    pNetoGravado = mNetoGravadoRecibido;
    pNetoGravado2 = mNetoGravado2Recibido;
    pNetoGravado3 = mNetoGravado3Recibido;
    pNetoNoGravado = mNetoNoGravadoRecibido;
    Currency descontado;
    for (int k = 0; k < 5; ++k) {
        // Each step is rounded to the decimals shown before it comes off the partial.
        *importes[k] = redondeo::mostrado(ImportePorcentajeDto(pParcial, porcentajes[k]));
        descontado += *importes[k];
        pParcial = mParcialRecibido - descontado;
        // Each ImpMDescuento box receives the partial left after its step.
        Campo(QStringLiteral("ImpMDescuento") + QString::number(k + 1)).setText(pParcial.toString());
        // The nets go down by every step's percentage, without the rounding to shown decimals.
        pNetoGravado = ImporteMenosPorcDto(pNetoGravado, porcentajes[k]);
        pNetoNoGravado = ImporteMenosPorcDto(pNetoNoGravado, porcentajes[k]);
    }
    lblTotalDescontado.setCaption(descontado.toString());
}

// Starts again from the received partial. Each section discount is its percentage of that
// section's received amount without VAT; e.g. services 200 at 10% takes 20 off the partial.
void TotalesDialogo::descuentosDeSeccion() {
    pParcial = mParcialRecibido;
    pImporteDescuento1 = redondeo::porcentaje(mServiciosSinIVARecibido, pDescuento1);
    pParcial -= pImporteDescuento1;
    pImporteDescuento2 = redondeo::porcentaje(mRepuestosSinIVARecibido, pDescuento2);
    pParcial -= pImporteDescuento2;
    pImporteDescuento3 = redondeo::porcentaje(mOtrosSinIVARecibido, pDescuento3);
    pParcial -= pImporteDescuento3;
    // With a differential VAT rate, the VAT is rebuilt from the three section VATs, each less its
    // own section's percentage.
    if (pTieneTasaIVADiferencial)
        pImporteIVA = (pImporteIvaServicios - redondeo::porcentaje(pImporteIvaServicios, pDescuento1)) +
                      (pImporteIvaInsumos - redondeo::porcentaje(pImporteIvaInsumos, pDescuento2)) +
                      (pImporteIvaOtrosC - redondeo::porcentaje(pImporteIvaOtrosC, pDescuento3));
}

void TotalesDialogo::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) {
    const Utiles u;
    // The configured general VAT rate picks which rate nets the surcharge without VAT belongs to.
    const Currency ivaGeneral = u.TextoAMoneda(ModGlobal::Cfg(QStringLiteral("PIVA")));

    // The surcharge rows of the sales form's other concepts.
    mRecargoSinIVA = Currency();
    // The two surcharge sums are reset and rebuilt from the rows whose detail is exactly
    // "Recargo", ignoring case.
    mRecargo = Currency();
    platform::Grid& otros = FrmMvVentasInstancia().MSFlexGrid3;
    for (qint16 r = 0; r < otros.rows(); ++r) {
        otros.setRow(r);
        if (otros.textMatrix(r, ColOtros::Detalle).compare(QLatin1String("Recargo"), Qt::CaseInsensitive) ==
            0) {
            mRecargo += u.TextoAMoneda(otros.textMatrix(r, ColOtros::Importe));
            mRecargoSinIVA += u.TextoAMoneda(otros.textMatrix(r, ColOtros::ImporteSinIva));
        }
    }
    const bool recargoSinIva = esSi(ModGlobal::Cfg(QStringLiteral("cfgRecargoTJTSinIVA")));
    // A local copy of the advance is used up first by the taxed net and then by the untaxed net,
    // so the stored advance is untouched.
    Currency anticipo = pImporteFCAnticipo;
    mUsaMultiplesDescuentos = esSi(ModGlobal::Cfg(QStringLiteral("UsaMultiplesDescuentosCompras")));
    // Marks all four VAT slots for recomputation.
    const auto todas = [this] {
        mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = mRecalcularIVA3 = true;
    };

    // Cascaded discounts apply only in suppliers mode with the configuration set to "SI".
    const bool cascada = pEsProveedores && mUsaMultiplesDescuentos;
    if (cascada) {
        cascadaDescuentos();
        if (PorcMDescuento1 + PorcMDescuento2 + PorcMDescuento3 + PorcMDescuento4 + PorcMDescuento5 > 0)
            todas();
    }
    // The section discounts run after the cascade in every case.
    descuentosDeSeccion();
    if (pDescuento1 != 0 || pDescuento2 != 0 || pDescuento3 != 0 || pTotalManual) todas();
    mostrar(QStringLiteral("Parcial"), pParcial);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento"), pDescuento);
    // The general discount is taken on the partial left after the section discounts.
    pImporteDescuento = redondeo::porcentaje(pParcial, pDescuento);
    if (pDescuento != 0 || pImporteFCAnticipo > Currency()) todas();
    mostrar(QStringLiteral("ImpDescuento"), pImporteDescuento);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento1"), pDescuento1);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento2"), pDescuento2);
    mostrarPorcentaje(QStringLiteral("PorcentDescuento3"), pDescuento3);
    mostrar(QStringLiteral("ImpDescuento1"), pImporteDescuento1);
    mostrar(QStringLiteral("ImpDescuento2"), pImporteDescuento2);
    mostrar(QStringLiteral("ImpDescuento3"), pImporteDescuento3);
    // SubTOTAL is the partial less the general discount and the advance.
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
    // A snapshot of the nets before the section discounts, so each section's percentage is taken
    // on the undiscounted net, not the running one.
    const Currency recibidos[3] = {netos[0], netos[1], netos[2]};
    const QString tasas[3] = {pAlicIVA, pAlicIVA2, pAlicIVA3};
    // The taxed nets are reworked only when asked and the total is not manual. Otherwise ng keeps
    // pNetoGravado and the whole advance is left for the untaxed net.
    if (!pTotalManual && ReCalcularNeto) {
        // Outside the "SI" mode, the surcharge without VAT is taken out of ng and out of every net
        // whose rate equals the general one. It is put back after the discounts and the advance,
        // so neither touches it.
        const bool fuera = mRecargoSinIVA > Currency() && !recargoSinIva;
        const auto recargo = [&](int signo) {
            if (!fuera) return;
            ng += signo > 0 ? mRecargoSinIVA : -mRecargoSinIVA;
            for (int i = 0; i < 3; ++i)
                if (u.TextoAMoneda(tasas[i]) == ivaGeneral)
                    netos[i] += signo > 0 ? mRecargoSinIVA : -mRecargoSinIVA;
        };
        recargo(-1);
        const std::pair<Currency, double> secciones[3] = {{pNetoGravadoServicios, pDescuento1},
                                                          {pNetoGravadoInsumos, pDescuento2},
                                                          {pNetoGravadoOtrosC, pDescuento3}};
        // Each section's percentage of its own taxed net comes off ng, but only while ng is
        // non-zero.
        for (const auto& [neto, porcentaje] : secciones)
            if (ng != Currency() && porcentaje != 0) ng -= redondeo::porcentaje(neto, porcentaje);
        for (int i = 0; i < 3; ++i)
            for (double porcentaje : {pDescuento1, pDescuento2, pDescuento3})
                if (netos[i] != Currency() && porcentaje != 0)
                    netos[i] -= redondeo::porcentaje(recibidos[i], porcentaje);
        // The general discount is taken on ng as it stands after the section discounts.
        ng -= redondeo::porcentaje(ng, pDescuento);
        for (Currency& s : netos)
            if (s != Currency()) s -= redondeo::porcentaje(s, pDescuento);
        // Example: ng 300 with advance 500 leaves ng 0 and 200 for the untaxed net; ng 800 leaves
        // 300 and nothing.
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
    // The discounted slot nets are kept for the rest of the dialog.
    pNetoGravado1CDto = netos[0];
    pNetoGravado2CDto = netos[1];
    pNetoGravado3CDto = netos[2];

    // Untaxed net; the surcharge stays out of the discount and the advance in the "SI" mode.
    Currency nn = pNetoNoGravado;
    // In the "SI" mode the surcharge stays out of the discounts and the advance, but only when the
    // untaxed net covers it. Example: nn 500 with surcharge 50 works on 450 and adds the 50 back
    // at the end.
    const bool recargoFuera = mRecargo > Currency() && recargoSinIva && nn >= mRecargo;
    if (recargoFuera) nn -= mRecargo;
    const std::pair<Currency, double> seccionesNN[3] = {{pNetoNOGravadoServicios, pDescuento1},
                                                        {pNetoNOGravadoInsumos, pDescuento2},
                                                        {pNetoNOGravadoOtrosC, pDescuento3}};
    // The untaxed discounts and the advance apply on every call, whether or not the taxed net is
    // reworked.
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
    // The same condition as above, checked on the untaxed net before any change, puts back exactly
    // what was taken out.
    if (mRecargo > Currency() && recargoSinIva && pNetoNoGravado >= mRecargo) nn += mRecargo;
    mostrar(QStringLiteral("NetoNoGravado"), nn);

    // Earlier in this call descuentosDeSeccion rebuilt the VAT, so the general discount comes off
    // it once per call.
    if (pTieneTasaIVADiferencial && !pEsProveedores)
        pImporteIVA -= redondeo::porcentaje(pImporteIVA, pDescuento);

    // VAT of each slot (on its own net) and the additional VAT (on the whole), when asked for.
    const bool recalcular = (!pTieneTasaIVADiferencial && !pEsProveedores) || CalcularIVA;
    // Works out the VAT of the base at the rate and records its text as the slot's previous value.
    // The box is shown either way, so an unmarked slot keeps showing its stored amount.
    const auto ivaDe = [&](bool pedido, const QString& tasa, Currency base, Currency& importe,
                           QString& anterior, const char* caja) {
        if (recalcular && pedido) {
            importe = redondeo::iva(base, u.TextoAMoneda(tasa).toDouble());
            anterior = importe.toString();
        }
        mostrar(QLatin1String(caja), importe);
    };
    mostrar(QStringLiteral("AlicIVA"), u.TextoAMoneda(pAlicIVA));
    ivaDe(mRecalcularIVA, pAlicIVA, redondeo::baseDeTasa(0, netos, ng), pImporteIVA, mImporteIVAAnterior,
          "ImporteIVA");
    Campo(QStringLiteral("AlicIVARec")).setText(pAlicIVARec);
    // The additional VAT is taken on the whole taxed net.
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

    mostrarTotal();

    // The flags are cleared so the next call recomputes only what a later change marks.
    mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = mRecalcularIVA3 = false;

    // With an advance, the subtotal label names it.
    if (pImporteFCAnticipo > Currency()) {
        lblTotales[2].setForeColor(colores::Amarillo);
        lblTotales[2].setFontSize(9);
        lblTotales[2].setItalic(false);
        lblTotales[2].setCaption(QStringLiteral("(Incluye Anticipo: ") + redondeo::texto(pImporteFCAnticipo) +
                                 QStringLiteral(")  SUBTOTAL: "));
    }
}

// ---- perceptions

namespace percepciones {

// A Null minimum raises error 380 naming the perception; otherwise the value is converted to an
// amount.
Currency minimoNoImponible(const QVariant& valor, const QString& codigo) {
    if (valor.isNull())
        throw platform::Error(380, QStringLiteral("La percepción \"") + trimBlanks(codigo) +
                                       QStringLiteral("\" no tiene cargado su mínimo no imponible."));
    return Utiles().TextoAMoneda(Utiles().ValorCampo(valor));
}

// A Null rate raises error 380 naming the perception; otherwise the value is converted to a
// double.
double alicuota(const QVariant& valor, const QString& codigo) {
    if (valor.isNull())
        throw platform::Error(380, QStringLiteral("La percepción \"") + trimBlanks(codigo) +
                                       QStringLiteral("\" no tiene cargada su alícuota."));
    return Utiles().TextoADoble(Utiles().ValorCampo(valor));
}

} // namespace percepciones

// Without a general discount this runs only when forced. It never runs in suppliers mode, and it
// does nothing when both perception codes are blank.
void TotalesDialogo::RecalculaPercepcion(bool ForzarRecalcular) {
    if (ImporteCampo(QStringLiteral("PorcentDescuento")) == Currency() && !ForzarRecalcular) return;
    if (pEsProveedores) return;
    // A perception belongs to the voucher by its code, whatever amount it came to before: one
    // that a discount brought under its minimum comes back when the discount goes.
    const QString idIva = trimBlanks(pIdPercepIVA);
    const QString idIb = trimBlanks(pIdPercepIB);
    if (idIva.isEmpty() && idIb.isEmpty()) return;
    const Utiles u;
    // The net is read from the box as shown. The base adds the internal taxes and ITC to it.
    const Currency neto = ImporteCampo(QStringLiteral("NetoGravado"));
    const Currency base =
        neto + ImporteCampo(QStringLiteral("ImpuestoInt")) + ImporteCampo(QStringLiteral("ITC"));
    const auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    // The code is right-aligned to four characters and quoted. The row counts only when the
    // recordset is open and not empty.
    const auto fila = [&](const QString& id, platform::db::Recordset& rs) {
        ModGlobal::gDB.AbrirRecordset(
            QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ") +
                DB_Dll::SQLValue(u.AlineaDerecha(id, 4), QStringLiteral("'")),
            rs);
        return rs.State() != 0 && !rs.Bof();
    };
    if (!idIva.isEmpty()) {
        platform::db::Recordset rs;
        Currency percepcion, minimo;
        if (fila(idIva, rs)) {
            const double tasa = u.TextoADoble(u.ValorCampo(rs.value(QStringLiteral("Percepcion"))));
            // A rate of zero or less leaves the minimum at 0, so the perception is 0.
            if (tasa > 0) {
                minimo =
                    percepciones::minimoNoImponible(rs.value(QStringLiteral("MinimoNoImponible")), idIva);
                percepcion = redondeo::porcentaje(base, tasa);
            }
        }
        // At or under the minimum there is no perception; e.g. net 1000 with minimum 1000 gives 0.
        if (abs(neto) <= abs(minimo)) percepcion = Currency();
        // Shown as every figure of the total is: to the configured decimals.
        pPercepcionIVA = redondeo::mostrado(percepcion);
        mostrar(QStringLiteral("PercepIVA"), pPercepcionIVA);
        ModGlobal::gDB.CierraRecordset(rs);
    }
    if (!idIb.isEmpty()) {
        platform::db::Recordset rs;
        Currency percepcion, minimo;
        if (fila(idIb, rs)) {
            // A rate set by the online lookup takes precedence over the table's. A Null table rate
            // throws, which leaves the gross-income box and the total untouched after the VAT
            // perception was already shown.
            const QString alicuota = ModIIBBRetPercOnLine::gAlicuotaPercepcionIB;
            // The table's rate is taken as an amount: a Null one is an error, not a rate of 0.
            const Currency tasa =
                !alicuota.isEmpty()
                    ? u.TextoAMoneda(alicuota)
                    : redondeo::importe(percepciones::alicuota(rs.value(QStringLiteral("Percepcion")), idIb));
            if (tasa > Currency()) {
                minimo = percepciones::minimoNoImponible(rs.value(QStringLiteral("MinimoNoImponible")), idIb);
                percepcion = redondeo::iva(base, tasa.toDouble());
            }
        }
        // Again no perception at or under the minimum.
        if (abs(neto) <= minimo) percepcion = Currency();
        pPercepcionIBrutos = redondeo::mostrado(percepcion);
        mostrar(QStringLiteral("PercepIb"), pPercepcionIBrutos);
        ModGlobal::gDB.CierraRecordset(rs);
    }
    mostrarTotal();
}

// Sums the ten boxes read back, so the total matches the shown figures; e.g. the rounding of each
// box counts.
void TotalesDialogo::mostrarTotal() {
    // The total is the sum of the figures as shown. No tolerance against an earlier total:
    // that one may be another voucher's.
    pTotal = Currency();
    for (const char* c : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                          "ImpuestoInt", "ITC", "PercepIVA", "PercepIb"})
        pTotal += ImporteCampo(QLatin1String(c));
    mostrar(QStringLiteral("TOTAL"), pTotal, true);
    // The payment side collects the total shown.
    TxtTot_Debitos.setText(redondeo::texto(pTotal));
    // Runs after the payment side's total is set, so it sees the new total.
    PropuestaSigueAlTotal();
}

// ---- auxiliary

void TotalesDialogo::BlanqueaFila(platform::Grid& MsFlexGrid, int Fila, int Desde) {
    // Clears columns Desde to the last one; a Desde at or past the column count clears nothing.
    const int columnas = MsFlexGrid.cols();
    for (int c = Desde; c < columnas; ++c)
        MsFlexGrid.setTextMatrix(Fila, c, QString());
}
