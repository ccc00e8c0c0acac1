#pragma once

#include "platform/currency.h"

#include <QString>
#include <QtGlobal>

// The totals of the payment tab and the credit application of a card payment. The totals
// dialog works them out and the totals engine keeps them, under the same names. (The other
// retentions, mTotalRetOTRAS, are no figure of the dialog: each side keeps its own.)
struct TotalesDePago {
    platform::Currency mTotalDebitos;
    platform::Currency mTotalCobrado;
    platform::Currency mTotalCreditos;
    platform::Currency mTotalDescuentos;
    platform::Currency mTotalRetGan;
    platform::Currency mTotalRetIB;
    platform::Currency mTotalRetIVA;
    platform::Currency mTotalAnticipo;
    qint16 scCuotas = 0;
    bool esSolicitudCredito = false;
    platform::Currency scImporte;
};

// The record of a voucher's totals that the totals dialog hands back when it is accepted
// (TotalesDialogo::Resultado), under the names of the totals engine's public variables:
// clsTotales is built on it and takes it whole.
struct TotalesComprobante : TotalesDePago {
    // ---- global discounts
    double mDescuento = 0;
    double mDescuento1 = 0;
    double mDescuento2 = 0;
    double mDescuento3 = 0;
    platform::Currency mImporteFCAnticipo;
    platform::Currency mImporteDescuento;
    platform::Currency mImporteDescuento1;
    platform::Currency mImporteDescuento2;
    platform::Currency mImporteDescuento3;
    bool mNoTrasladarDtoACosto = false;
    platform::Currency mSubtotal;

    // ---- VAT rates found on the voucher, as text
    QString mAlicIVA;
    QString mAlicIVARec;
    QString mAlicIVA2;
    QString mAlicIVA3;

    // ---- VAT amounts and nets
    platform::Currency mImporteIVA;
    platform::Currency mImporteIVARec;
    platform::Currency mImporteIVA2;
    platform::Currency mImporteIVA3;
    platform::Currency mImporteNetoDelIVA;
    platform::Currency mImporteNetoDelIVA1;
    platform::Currency mImporteNetoDelIVA2;
    platform::Currency mImporteNetoDelIVA3;
    platform::Currency mNetoGravado1CDto;
    platform::Currency mNetoGravado2CDto;
    platform::Currency mNetoGravado3CDto;

    // ---- perceptions and taxes
    platform::Currency mPercepcionIVA;
    platform::Currency mPercepcionIBrutos;
    platform::Currency mImpuestoInterno;
    platform::Currency mImpuestoITC;

    // ---- totals
    platform::Currency mNetoGravado;
    platform::Currency mNetoNoGravado;
    platform::Currency mTotal;
    platform::Currency mServiciosSinIVA;
    platform::Currency mRepuestosSinIVA;
    platform::Currency mOtrosSinIVA;

    // ---- payments
    bool mTienePagos = false;
    bool mImprimirRecibo = false;

    // ---- cascaded discounts
    double MPorcMDescuento1 = 0;
    double MPorcMDescuento2 = 0;
    double MPorcMDescuento3 = 0;
    double MPorcMDescuento4 = 0;
    double MPorcMDescuento5 = 0;
    platform::Currency MImpMDescuento1;
    platform::Currency MImpMDescuento2;
    platform::Currency MImpMDescuento3;
    platform::Currency MImpMDescuento4;
    platform::Currency MImpMDescuento5;
};
