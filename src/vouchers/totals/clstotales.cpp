// The reset of a voucher's totals.
#include "vouchers/totals/clstotales.h"

using platform::Currency;

void clsTotales::Inicializa() {
    // The VAT condition and rates are read again before the amounts are zeroed.
    VerAlicIVA();
    // The four discount percentages are doubles, so they are zeroed apart from the Currency list
    // below.
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    // Each Currency listed is set to a default Currency; a member left out of this list keeps its
    // value across a reset.
    for (Currency* c : {&mImporteFCAnticipo,
                        &mImporteDescuento,
                        &mImporteDescuento1,
                        &mImporteDescuento2,
                        &mImporteDescuento3,
                        &mSubtotal,
                        &mImporteIVA,
                        &mImporteIVARec,
                        &mImporteIVA2,
                        &mImporteIVA3,
                        &mImporteNetoDelIVA,
                        &mImporteNetoDelIVA1,
                        &mImporteNetoDelIVA2,
                        &mImporteNetoDelIVA3,
                        &mImporteIVAInsumos,
                        &mImporteIVAOtros,
                        &mPercepcionIVA,
                        &mPercepcionOTRAS,
                        &mPercepcionIBrutos,
                        &mPercepcionGanancias,
                        &mRetencionGanancias,
                        &mImpuestoInterno,
                        &mImpuestoITC,
                        &mNetoGravado,
                        &mNetoNoGravado,
                        &mNetoNOGravadoInsumos,
                        &mTotal,
                        &mServiciosSinIVA,
                        &mRepuestosSinIVA,
                        &mOtrosSinIVA,
                        &mTotalM3,
                        &mTotalBL,
                        &mTotalKG})
        *c = Currency();
    // The other-perceptions account is cleared along with its amount mPercepcionOTRAS above.
    mCtaPercepcionesOTRAS.clear();
}
