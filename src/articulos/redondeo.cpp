/*
 * Small helpers that hold the shared rounding rule for amounts. Each value worked out in floating
 * point goes back to an amount through Currency::fromDouble. Each shown figure goes through
 * ModGlobal::FmtMoneda with -1, and mostrado and unidadMostrada both start from that text.
 */
#include "articulos/redondeo.h"

#include "data/modglobal.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <algorithm>

namespace redondeo {

using platform::Currency;

Currency importe(double x) {
    return Currency::fromDouble(x);
}

Currency porcentaje(Currency importe, double porcentaje) {
    return Currency::fromDouble(importe.toDouble() * porcentaje / 100);
}

Currency menosPorcentaje(Currency importe, double porcentaje) {
    // A zero percentage or a zero amount returns the amount unchanged, with no trip through
    // floating point.
    if (porcentaje == 0 || importe == Currency()) return importe;
    return importe - redondeo::porcentaje(importe, porcentaje);
}

Currency conIva(Currency importe, double tasa) {
    return importe + porcentaje(importe, tasa);
}

Currency sinIva(Currency importe, double tasa) {
    return Currency::fromDouble(importe.toDouble() / (tasa / 100 + 1));
}

Currency iva(Currency base, double tasa) {
    // Rounds twice: first the product, then the division. A base of 10 at 21 becomes 210 as an
    // amount, and 2.1 after dividing by 100.
    return Currency::fromDouble(Currency::fromDouble(base.toDouble() * tasa).toDouble() / 100);
}

Currency baseDeTasa(int slot, const Currency (&netos)[3], Currency netoGravado) {
    const bool repartido = netos[0] != Currency() || netos[1] != Currency() || netos[2] != Currency();
    // Example: with nets {0, 0, 0} and a taxed net of 50, slot 0 gets 50 and slots 1 and 2 get 0.
    // With nets {30, 0, 20}, slot 0 gets 30.
    if (slot == 0 && !repartido) return netoGravado;
    return netos[slot];
}

Currency mostrado(Currency importe) {
    return Utiles().TextoAMoneda(texto(importe));
}

Currency redondear(Currency importe, int decimales) {
    // Only 4 keeps all four decimals. Any other value, including the default -1, rounds to the
    // shown decimals.
    return decimales == 4 ? importe : mostrado(importe);
}

Currency unidadMostrada() {
    const QString cero = ModGlobal::FmtMoneda(QStringLiteral("0"), -1);
    const qsizetype coma = cero.indexOf(platform::regional().decimalSymbol);
    // The number of decimals is the count of digits after the regional decimal symbol in a
    // formatted zero, capped at 4. With "0,00" that gives 2, so Scale is divided by 10 twice. With
    // no symbol the step is the raw Scale itself.
    const qsizetype decimales = coma < 0 ? 0 : std::min<qsizetype>(cero.size() - coma - 1, 4);
    qint64 paso = Currency::Scale;
    for (qsizetype i = 0; i < decimales; ++i)
        paso /= 10;
    return Currency::fromRaw(paso);
}

QString texto(Currency importe, bool miles) {
    return ModGlobal::FmtMoneda(importe.toString(), -1, miles);
}

} // namespace redondeo
