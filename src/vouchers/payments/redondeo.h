#pragma once

#include "platform/currency.h"

#include <QString>

// The one rounding rule of a voucher's totals, shared by the totals dialog and the totals
// engine, so the same voucher totals the same either way:
// - an amount times a rate or percentage is worked out in floating point and rounded back to
//   the amount's four decimals, ties to even;
// - sums and differences of amounts are exact;
// - a figure shown is rounded to the configured decimals (ModGlobal::FmtMoneda with -1), and
//   a total is the sum of the figures as shown.
namespace redondeo {

// importe × porcentaje / 100 (the product first, then the division).
platform::Currency porcentaje(platform::Currency importe, double porcentaje);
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
// The text a box shows for an amount (no thousands separators; with them when `miles`).
QString texto(platform::Currency importe, bool miles = false);

} // namespace redondeo
