/*
 * Percentages and VAT are worked out in double and brought back with Currency::fromDouble. A shown
 * figure comes from formatting the amount with `texto` and reading that text back with
 * TextoAMoneda.
 */
#include "vouchers/payments/redondeo.h"

#include "data/modglobal.h"
#include "platform/utiles.h"

namespace redondeo {

using platform::Currency;

Currency porcentaje(Currency importe, double porcentaje) {
    return Currency::fromDouble(importe.toDouble() * porcentaje / 100);
}

Currency iva(Currency base, double tasa) {
    // The product base × tasa is rounded to an amount before the division by 100, so the result is
    // rounded twice. It can therefore differ from `porcentaje(base, tasa)`, which divides the
    // unrounded product.
    return Currency::fromDouble(Currency::fromDouble(base.toDouble() * tasa).toDouble() / 100);
}

Currency baseDeTasa(int slot, const Currency (&netos)[3], Currency netoGravado) {
    const bool repartido = netos[0] != Currency() || netos[1] != Currency() || netos[2] != Currency();
    if (slot == 0 && !repartido) return netoGravado;
    return netos[slot];
}

Currency mostrado(Currency importe) {
    return Utiles().TextoAMoneda(texto(importe));
}

Currency redondear(Currency importe, int decimales) {
    return decimales == 4 ? importe : mostrado(importe);
}

QString texto(Currency importe, bool miles) {
    return ModGlobal::FmtMoneda(importe.toString(), -1, miles);
}

} // namespace redondeo
