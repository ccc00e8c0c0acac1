#pragma once

// The demo vouchers of the stock posting tests, written into an articles grid by column name.

#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"

namespace stocktest::demo {

using Parametros = ClsCmnCptes::ParametrosStock;

// The mark between a lot and its serial in a list of lots chosen from stock.
inline const QString kFF = QString(QChar(0xFF));

// A sale delivered with lots chosen from stock: 3 of L-2401 and 2 of L-2402, and 2 hammers.
void ventaConLotes(Grilla& g, Parametros& p);
// A purchase received against order OC 0001 00000041 X: two notebooks by serial number.
void compraConSeries(Grilla& g, Parametros& p);
// Four bottles of lot L-2401 and a hammer from deposit 1 to deposit 2.
void transferencia(Grilla& g, Parametros& p);
// A production order: 10 loaves made (the marked line) from 5 kilograms of flour.
void produccion(Grilla& g, Parametros& p);
// A tool kit lent to a customer; its inputs leave under a PE voucher.
void comodato(Grilla& g, Parametros& p);

// A delivery note of two notebooks chosen by serial number (SN-0001 and SN-0002) and a tool kit,
// whose inputs leave under a PE voucher.
void seriesYKit(Grilla& g, Parametros& p);

// A plain line: article, unit UN, quantity, and its lot and serial lists.
void linea(Grilla& g, const char* articulo, const char* cantidad, const QString& lotes = QString(),
           const QString& series = QString());

} // namespace stocktest::demo
