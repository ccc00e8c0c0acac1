// VAT of an amount, the surcharge VAT of non-registered buyers, and prices with or without VAT
// by the voucher letter.
#include "vouchers/totals/clstotales.h"

#include "articulos/redondeo.h"

#include "corrida.h"

using platform::Currency;

double clsTotales::ImporteIVA(Currency Importe, double TasaIVA) const {
    return Importe.toDouble() * (TasaIVA != 0 ? TasaIVA : gAlicIVA) / 100;
}

Currency clsTotales::ivaRecargo(Currency Importe, Currency AlicuotaIREC, const QString& condicion) const {
    // Only the non-registered buyers ("2", "6") bear it; codes may come right-aligned.
    const QString c = condicion.trimmed();
    if (c != QLatin1String("2") && c != QLatin1String("6")) return {};
    if (AlicuotaIREC > Currency())
        return redondeo::importe(redondeo::importe(Importe.toDouble() * AlicuotaIREC.toDouble()).toDouble() /
                                 100);
    return redondeo::importe(Importe.toDouble() * gAlicIvaRec / 100);
}

Currency clsTotales::ImporteSinIvaSegunLetra(Currency Importe, const QString& Letra, bool Exento,
                                             bool ClienteExento, double Alic) {
    VerAlicIVA();
    const double tasa = Alic != 0 ? Alic : gAlicIVA;
    // Final prices show every letter with VAT; the caller's letter stays as it is.
    const bool conIva = totales::es(Letra, "B") || totales::es(Letra, "C") || mPreciosFinales;
    if (conIva && !Exento && !mPreciosFinalesNeto && (!ClienteExento || mPreciosFinales))
        return ImporteSinAlicIva(Importe, tasa);
    return Importe;
}

Currency clsTotales::ImporteConIvaSegunLetra(Currency Importe, const QString& Letra, bool Exento,
                                             bool ClienteExentoIVA, double Alic) const {
    if (totales::es(Letra, "B") && !ClienteExentoIVA && !Exento)
        return ImporteConIva(Importe, Alic != 0 ? Alic : gAlicIVA);
    return Importe;
}
