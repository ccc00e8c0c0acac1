/*
 * Collects the helpers a totals run leans on: filing each taxed line's net and VAT under one of
 * three rate slots, the error-handled step runner whose handler ends a run on bad data, and the
 * reading of rates, the surcharge account and task times from settings and cell text. Rates and
 * hours are parsed through one pattern for plain decimals, so both accept "," or "." alike.
 */
#include "corrida.h"

#include "data/modglobal.h"

#include "platform/error.h"
#include "platform/regional.h"

#include <QRegularExpression>

using platform::Currency;

// A zero rate is never filed. Slots fill in order, so with 21 and 10.5 already filed, a 27 takes
// the third slot, and a later 5 finds no slot and ends the run.
void clsTotales::Corrida::archivar(double alicuota, Currency neto, Currency ivaLinea) {
    if (alicuota == 0) return;
    for (Tasa& t : tasas) {
        // Claiming a free slot before the comparison lets the same call file into it.
        if (t.alicuota == 0) t.alicuota = alicuota;
        if (t.alicuota == alicuota) {
            t.neto += neto;
            t.iva += ivaLinea;
            return;
        }
    }
    totales::invalido(QStringLiteral("El comprobante lleva más de tres alícuotas de IVA distintas: ") +
                      platform::formatNumber(tasas[0].alicuota) + QStringLiteral(", ") +
                      platform::formatNumber(tasas[1].alicuota) + QStringLiteral(", ") +
                      platform::formatNumber(tasas[2].alicuota) + QStringLiteral(" y ") +
                      platform::formatNumber(alicuota) + QStringLiteral("."));
}

namespace totales {

platform::Pasos pasos(const QString& rutina) {
    return platform::Pasos(
        [rutina](const platform::Error& e, int botones) -> short {
            // Bad data shows with OK only and answers Cancel, so it is never retried; any other
            // error gets the buttons the steps ask for.
            if (e.number() != DatoInvalido) return ModGlobal::AvisoAlOperador(e, botones, rutina);
            ModGlobal::AvisoAlOperador(e, platform::mb::OKOnly | platform::mb::Critical, rutina);
            return platform::answer::Cancel;
        },
        platform::mb::RetryCancel | platform::mb::Critical);
}

void invalido(const QString& mensaje) {
    throw platform::Error(DatoInvalido, mensaje);
}

QString textoTasa(double tasa) {
    return ModGlobal::FmtMoneda(platform::formatNumber(tasa), -1);
}

QString cuentaRecargo() {
    const QString cuenta = ModGlobal::Cfg(QStringLiteral("CtaRecargo")).trimmed();
    return cuenta.isEmpty() ? QStringLiteral("43101") : cuenta;
}

QList<double> alicuotasConocidas(double general, double recargo) {
    QList<double> tasas;
    const QString lista = ModGlobal::Cfg(QStringLiteral("AlicuotasIVA")).trimmed();
    if (lista.isEmpty()) {
        tasas = {2.5, 5, 10.5, 21, 27};
    } else {
        for (const QString& parte : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const auto t = leerTasa(parte);
            if (!t)
                invalido(QStringLiteral("La lista de alícuotas de IVA (AlicuotasIVA) no es válida: ") +
                         lista);
            tasas << *t;
        }
    }
    // The general and surcharge rates are appended even when the list already holds them.
    tasas << general << recargo;
    return tasas;
}

namespace {

// Digits with one "," or "." as decimal point.
std::optional<double> decimalLibre(const QString& texto) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:[.,](\d*))?\s*$)"));
    const auto m = re.match(texto);
    // At least one digit is needed on either side of the point: "-,5" reads as -0.5 and "10," as
    // 10, while "," or "1.234,5" reads as nothing.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    const QString numero =
        m.captured(2) + QLatin1Char('.') + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
    const double v = numero.toDouble();
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

} // namespace

std::optional<double> leerTasa(const QString& texto) {
    return decimalLibre(texto);
}

std::optional<double> minutosTarea(const QString& texto) {
    static const QRegularExpression hm(QStringLiteral(R"(^\s*(-?)(\d+):(\d{1,2})\s*$)"));
    if (const auto m = hm.match(texto); m.hasMatch()) {
        // "1:30" gives 90 minutes and "-2:05" gives -125; any other text is read as hours, so
        // "1,5" gives 90.
        const double minutos = m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
        return m.captured(1).isEmpty() ? minutos : -minutos;
    }
    const auto horas = decimalLibre(texto);
    if (!horas) return std::nullopt;
    return *horas * 60;
}

} // namespace totales
