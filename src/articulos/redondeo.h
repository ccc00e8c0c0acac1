#pragma once

#include "platform/currency.h"

#include <QString>

// The one rounding rule of amounts, shared by the article pricing, the totals dialog, the
// totals engine and the stock posting, so the same voucher totals the same either way:
// - an amount worked out in floating point (a product, a quotient, a rate or percentage of an
//   amount) is stored with the amount's four decimals, ties to even (`importe`);
// - sums and differences of amounts are exact;
// - a figure shown is rounded to the configured decimals (ModGlobal::FmtMoneda with -1), and
//   a total is the sum of the figures as shown;
// - an amount split into shares that must add up to it is split with platform::reparte (by
//   weight) or platform::reparteIgual (evenly), which give what rounding leaves over to one
//   share (platform/currency.h).
namespace redondeo {

// x, worked out in floating point, as an amount of four decimals (half to even).
platform::Currency importe(double x);
// importe × porcentaje / 100 (the product first, then the division).
platform::Currency porcentaje(platform::Currency importe, double porcentaje);
// The amount less `porcentaje` percent of it (a negative percentage raises it).
platform::Currency menosPorcentaje(platform::Currency importe, double porcentaje);
// The amount plus its VAT at `tasa` percent (the VAT rounded before it is added).
platform::Currency conIva(platform::Currency importe, double tasa);
// The amount without the VAT at `tasa` percent that it includes.
platform::Currency sinIva(platform::Currency importe, double tasa);
// VAT of a base at a rate: base × rate kept as an amount of four decimals, then divided by 100.
platform::Currency iva(platform::Currency base, double tasa);
// The net the VAT of rate slot `slot` (0 to 2) is worked out on: the slot's own net, of any
// sign; the voucher's whole taxed net stands in for the first slot only when no slot holds a
// net (the net was not split by rate). A slot whose lines cancel out bears no VAT.
platform::Currency baseDeTasa(int slot, const platform::Currency (&netos)[3], platform::Currency netoGravado);
// The amount as a box shows it: rounded to the configured number of decimals.
platform::Currency mostrado(platform::Currency importe);
// An amount as a voucher keeps it: with `decimales` 4 (letter "B") as it is, otherwise as shown.
platform::Currency redondear(platform::Currency importe, int decimales = -1);
// The smallest amount the configured decimals show (0,01 with two decimals): the step of a
// split into shown figures.
platform::Currency unidadMostrada();
// The text a box shows for an amount (no thousands separators; with them when `miles`).
QString texto(platform::Currency importe, bool miles = false);

} // namespace redondeo
