#pragma once

// The stock module of the voucher code: numbering, stock posting, balances and accounting
// entries. The unit equivalences of the same module live with the rate subsystem
// (rates/stock_unidades.h).

#include "rates/stock_unidades.h"

#include <QString>

namespace platform {
class Grid;
}

namespace Stock {

// The voucher letter for an issuer and a customer VAT condition (codes read from their leading
// digits): "C" when the issuer is not a registered taxpayer (1); for a registered issuer "A" to a
// registered customer, "B" to anyone else, and to a monotributista (5) "B" before 01/07/2021
// and "A" from then on, by the server's date.
QString LetraComprobante(const QString& CondIvaEmisor, const QString& CondIvaCliente);

// Rewrites the packaging quantities of the grid's current line (`Row`) of an articles grid:
// bulks (unless the line asks for an equivalence, whose bulks stay as entered), cubic metres
// and kilograms, from the line's article, unit, quantity and equivalent unit and quantity, in
// the units of the settings UNIDADDEMEDIDA_BL, _M3 and _KG. A unit without equivalence gives 0.
void CantidadesPorUnidad(platform::Grid& grilla);

} // namespace Stock
