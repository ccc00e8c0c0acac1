// CampoValida: the check of every totals field and payment cell, by the box's DataField. This
// file holds the start, the refusal and the rules of the totals fields; the discounts are in
// descuentos.cpp, the payment cells in pagos_validacion.cpp.
#include "vouchers/totalsdialog/validacion.h"
#include "vouchers/totalsdialog/dialogopagos.h"

#include "articulos/redondeo.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/globales.h"

using platform::Currency;
using platform::trimBlanks;

namespace validacion {

// Trims blanks first, so " 12 " counts as a number; true when the regional parser yields a value.
bool esNumero(const QString& texto) {
    return platform::parseNumber(trimBlanks(texto)).has_value();
}

// Currency::parse gives an empty optional for a text that is no amount, so only a text that fits
// the amount type passes.
bool esImporte(const QString& texto) {
    return Currency::parse(trimBlanks(texto)).has_value();
}

// Trimming comes first, so a text of blanks alone is refused like an empty one; a sign, a decimal
// separator or an inner blank fails. QChar::isDigit takes any Unicode decimal digit, not only 0 to
// 9.
bool esEntero(const QString& texto) {
    const QString t = trimBlanks(texto);
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

// Delegates to DB_Dll::leadingNumber.
double numeroInicial(const QString& texto) {
    return DB_Dll::leadingNumber(texto);
}

bool enRango(Currency porcentaje) {
    return porcentaje >= Currency() && porcentaje <= Currency::fromInteger(100);
}

} // namespace validacion

using namespace validacion;

namespace {

// An empty marker thrown by rehusar. It unwinds out of the step lambda to CampoValida's catch, so
// nothing after a refusal in the branch runs.
struct Rehusado {};

// An exact match of the whole name, ignoring case: "alicIVA" matches "AlicIva", "AlicIva2" does
// not.
bool es(const QString& campo, const char* nombre) {
    return campo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

} // namespace

// The flag is set before the message box, and the throw means rehusar never returns. It may only
// be reached under CampoValida's try; called anywhere else, Rehusado escapes uncaught.
void DialogoPagos::rehusar(const QString& mensaje) {
    mErrorCampo = true;
    platform::msgBox(mensaje, platform::mb::OKOnly | platform::mb::Critical,
                     QStringLiteral("Aviso al operador!!"));
    throw Rehusado{};
}

// Each check starts as passed; only a refusal, an abandoned step or an unfinished step sets
// mErrorCampo again.
void DialogoPagos::CampoValida(CajaTexto& Texto) {
    mErrorCampo = false;
    const QString campo = trimBlanks(Texto.DataField);
    const QString texto = trimBlanks(Texto.Text());
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("CampoValida"));
    try {
        // Dispatches by the box's DataField. "MP_" prefixed fields go to the payment cells.
        // "ImpDescuento" exactly, and any field starting with "PorcentDescuento" or
        // "PorcMDescuento" (so "PorcentDescuento2" too), go to the discounts. All others go to the
        // totals rules below.
        const bool completo = pasos([&] {
            if (campo.startsWith(QLatin1String("MP_"), Qt::CaseInsensitive))
                validarCelda(campo, Texto, texto);
            else if (es(campo, "ImpDescuento") ||
                     campo.startsWith(QLatin1String("PorcentDescuento"), Qt::CaseInsensitive) ||
                     campo.startsWith(QLatin1String("PorcMDescuento"), Qt::CaseInsensitive))
                validarDescuento(campo, Texto, texto);
            else
                validarTotales(campo, Texto, texto);
        });
        // A check that could not be made does not pass the value.
        if (!completo) mErrorCampo = true;
    } catch (const Rehusado&) {
    } catch (const platform::PasoAbandonado&) {
        // An abandoned step is a failed check; a Rehusado needs no line here because rehusar
        // already set the flag.
        mErrorCampo = true;
    }
}

// ---- totals fields

void DialogoPagos::validarTotales(const QString& campo, CajaTexto& Texto, const QString& texto) {
    // The amount is converted before any numeric check. The branches that refuse a non-number call
    // numerico before they store it.
    const Utiles u;
    const Currency importe = u.TextoAMoneda(texto);
    // Compares amounts rather than texts, so retyping the same value as a different text causes no
    // recomputation.
    const auto cambio = [&](const QString& anterior) { return importe != u.TextoAMoneda(anterior); };
    // Refuses with the given message any text that does not parse as an amount.
    const auto numerico = [&](const char* mensaje) {
        if (!esImporte(texto)) rehusar(QString::fromUtf8(mensaje));
    };
    // Refuses an amount outside 0..100 as validacion::enRango defines it.
    const auto rango = [&] {
        if (!enRango(importe))
            rehusar(QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"));
    };
    // A rate that is no number is not a rate of 0; an empty rate box is 0.
    const auto tasa = [&] {
        if (!texto.isEmpty()) numerico("El campo debe ser numerico!!!");
    };
    // The rate text is stored even when unchanged. Only a change marks the main VAT for
    // recomputation and remembers the text. While accepting (mAceptando) the totals are not
    // recomputed. The net is recomputed only when the general discount box holds more than zero.
    if (es(campo, "AlicIva")) {
        tasa();
        rango();
        pAlicIVA = redondeo::texto(importe);
        if (cambio(mAlicIvaAnterior)) {
            mRecalcularIVA = true;
            mAlicIvaAnterior = texto;
            if (!mAceptando)
                CalcularTotales(true, ImporteCampo(QStringLiteral("PorcentDescuento")) > Currency());
        }
    } else if (es(campo, "AlicIvaRec")) {
        // Unlike the other rates, numerico is used directly, so an empty box here is refused.
        numerico("El campo debe ser numerico!!!");
        rango();
        pAlicIVARec = redondeo::texto(importe);
        if (cambio(mAlicIvaRecAnterior)) {
            mRecalcularIVARec = true;
            mAlicIvaRecAnterior = texto;
            if (!mAceptando) CalcularTotales(false, false);
        }
    } else if (es(campo, "AlicIva2") || es(campo, "AlicIva3")) {
        // One branch serves both extra rates by taking references to the chosen slot's previous
        // text and rate string.
        const bool dos = es(campo, "AlicIva2");
        tasa();
        rango();
        QString& anterior = dos ? mAlicIVA2Anterior : mAlicIVA3Anterior;
        QString& alicuota = dos ? pAlicIVA2 : pAlicIVA3;
        if (cambio(anterior)) {
            (dos ? mRecalcularIVA2 : mRecalcularIVA3) = true;
            anterior = texto;
            alicuota = redondeo::texto(importe);
            if (!mAceptando) CalcularTotales(false, false);
        }
        // For AlicIva3 the rate string is written even when unchanged; for AlicIva2 only on a
        // change.
        if (!dos) alicuota = redondeo::texto(importe);
    } else if (es(campo, "ImporteIVA") || es(campo, "ImpIVARec") || es(campo, "ImpIVA2") ||
               es(campo, "ImpIVA3") || es(campo, "ImpuestoInt")) {
        // The table maps each amount field to its variable and its previous text. Only the
        // matching entry acts, and the amount is stored whatever happens next.
        numerico("El campo debe ser numerico!!!");
        struct {
            const char* campo;
            Currency* variable;
            const QString* anterior;
        } const destinos[] = {{"ImporteIVA", &pImporteIVA, &mImporteIVAAnterior},
                              {"ImpIVARec", &pImporteIVARec, &mImpIVARecAnterior},
                              {"ImpIVA2", &pImporteIVA2, &mImpIVA2Anterior},
                              {"ImpIVA3", &pImporteIVA3, &mImpIVA3Anterior},
                              {"ImpuestoInt", &pImpuestoInterno, &mImpuestoIntAnterior}};
        for (const auto& d : destinos) {
            if (!es(campo, d.campo)) continue;
            *d.variable = importe;
            // Recomputation only happens for a changed value in suppliers mode while not
            // accepting. The change test is evaluated last.
            if (!mAceptando && pEsProveedores && cambio(*d.anterior)) CalcularTotales(false, false);
        }
    } else if (es(campo, "PercepIVA") || es(campo, "PercepIB")) {
        // The typed perception also becomes the withheld total of the same kind.
        numerico("El Campo debe ser numerico");
        const bool iva = es(campo, "PercepIVA");
        (iva ? pPercepcionIVA : pPercepcionIBrutos) = importe;
        (iva ? mTotalRetIVA : mTotalRetIB) = importe;
        if (!mAceptando && pEsProveedores && cambio(iva ? mPercepIVAAnterior : mPercepIbAnterior))
            CalcularTotales(false, false);
    } else if (es(campo, "TOTAL")) {
        // Negatives are refused only in an unlocked box. The box text is then rewritten in the
        // rounded form, e.g. so every total shows the configured decimals.
        numerico("Debe Ingresar un valor numérico.");
        if (!Texto.Locked() && importe < Currency()) rehusar(QStringLiteral("Debe ingresar un positivo."));
        Texto.setText(redondeo::texto(importe));
    } else if (es(campo, "NetoGravado") || es(campo, "NetoNoGravado")) {
        // The parts are read from the boxes before the numeric check. Example: SubTOTAL 100,
        // NetoGravado 80, NetoNoGravado 20, ImpuestoInt 0 make them equal, so nothing is stored
        // and nothing recomputed.
        const Currency subtotal = ImporteCampo(QStringLiteral("SubTOTAL"));
        const Currency partes = ImporteCampo(QStringLiteral("NetoGravado")) +
                                ImporteCampo(QStringLiteral("NetoNoGravado")) +
                                ImporteCampo(QStringLiteral("ImpuestoInt"));
        numerico("El Campo debe ser numerico");
        // A locked box is likewise left as it is.
        if (subtotal == partes || Texto.Locked()) return;
        if (es(campo, "NetoGravado")) {
            // Compared with the stored net as displayed, so typing exactly the value shown marks
            // no recomputation. The received nets are saved because the cascaded discounts restart
            // from them.
            if (importe != redondeo::mostrado(pNetoGravado)) {
                mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
                pNetoGravado = importe;
                mNetoGravadoRecibido = pNetoGravado;
                mNetoGravado2Recibido = pNetoGravado2;
                mNetoGravado3Recibido = pNetoGravado3;
            }
            // This recomputation runs even while accepting.
            CalcularTotales(false, false);
        } else {
            // Compared with the raw stored net, not its displayed rounding.
            if (importe != pNetoNoGravado) mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
            pNetoNoGravado = importe;
            mNetoNoGravadoRecibido = importe;
            if (!mAceptando) CalcularTotales(false, false);
        }
    } else if (es(campo, "Parcial")) {
        // A disabled Parcial box passes without any check.
        if (!Campo(QStringLiteral("Parcial")).Enabled()) return;
        numerico("El Campo debe ser numerico");
        if (importe != pParcial) mRecalcularIVA = mRecalcularIVARec = mRecalcularIVA2 = true;
        pParcial = importe;
        // mParcialRecibido is the partial the section and cascaded discounts restart from.
        mParcialRecibido = importe;
        if (!mAceptando) CalcularTotales(false, false);
    } else if (es(campo, "SubServicios") || es(campo, "SubArticulos") || es(campo, "SubOtrosConceptos")) {
        // Outside suppliers mode any text passes and nothing is stored.
        if (!pEsProveedores) return;
        // Letters are no subtotal of 0.
        numerico("El Campo debe ser numerico");
        (es(campo, "SubServicios")   ? pServiciosSinIVA
         : es(campo, "SubArticulos") ? pRepuestosSinIVA
                                     : pOtrosSinIVA) = importe;
    }
}
