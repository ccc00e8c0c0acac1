#include "currency.h"

#include "error.h"
#include "regional.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform {

namespace {

[[noreturn]] void overflow() {
    throw Error(err::Overflow, QStringLiteral("Desbordamiento"));
}

// Rounds a decimal written as digits with `decimals` fraction digits to four decimals,
// half to even. Returns false when it does not fit.
bool roundDecimal(bool negative, QStringView digits, int decimals, qint64& out) {
    // Read in place: the digits kept are those before the dropped ones, then zeros up to four
    // decimals.
    const int pad = decimals < 4 ? 4 - decimals : 0;
    const int drop = decimals < 4 ? 0 : decimals - 4;
    const qsizetype kept = digits.size() - drop;
    const qsizetype total = kept + pad;
    const auto digito = [&](qsizetype i) { return i < kept ? unsigned(digits[i].unicode() - '0') : 0U; };
    qsizetype desde = 0;
    while (desde < total - 1 && digito(desde) == 0)
        ++desde;
    if (total - desde > 19) return false;
    // Work on magnitude in unsigned 64 bits to reach the lowest amount.
    unsigned long long mag = 0;
    for (qsizetype i = desde; i < total; ++i) {
        const unsigned d = digito(i);
        if (mag > (std::numeric_limits<unsigned long long>::max() - d) / 10) return false;
        mag = mag * 10 + d;
    }
    if (drop > 0) {
        const QStringView rest = digits.sliced(kept);
        const int first = rest[0].unicode() - '0';
        bool beyondHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            if (rest[i] != QLatin1Char('0')) beyondHalf = true;
        if (first > 5 || (first == 5 && beyondHalf) || (first == 5 && !beyondHalf && (mag % 2 == 1))) ++mag;
    }
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<qint64>::max()) + 1ULL
                 : static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (mag > limit) return false;
    out = negative ? static_cast<qint64>(0ULL - mag) : static_cast<qint64>(mag);
    return true;
}

QString rawToText(qint64 raw, QChar decimal) {
    const bool negative = raw < 0;
    unsigned long long mag =
        negative ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    const unsigned long long units = mag / Currency::Scale;
    unsigned long long frac = mag % Currency::Scale;
    QString text = QString::number(units);
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += decimal + f;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

Currency Currency::fromInteger(qint64 units) {
    if (units > std::numeric_limits<qint64>::max() / Scale ||
        units < std::numeric_limits<qint64>::min() / Scale)
        overflow();
    return fromRaw(units * Scale);
}

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value)) overflow();
    // Below half a ten-thousandth the amount is 0, however many digits its fixed text has.
    if (std::abs(value) < 0.00005) return Currency();
    // Most amounts have four decimals at most: a double that is the nearest one to a whole count
    // of ten-thousandths reads as that count. Below 1e11 doubles lie closer together than half a
    // ten-thousandth, so its shortest text rounds to the same count.
    if (std::abs(value) < 1e11) {
        const double count = std::nearbyint(value * 10000.0);
        if (count / 10000.0 == value) return fromRaw(qint64(count));
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) overflow();
    // Shortest fixed text that reads back as the same double.
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    const auto dot = text.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0) {
        decimals = int(text.size() - dot - 1);
        text.remove(dot, 1);
    }
    qint64 raw = 0;
    if (!roundDecimal(negative, text, decimals, raw)) overflow();
    return fromRaw(raw);
}

std::optional<Currency> Currency::parse(const QString& text) {
    const auto dec = parseDecimal(text);
    if (!dec) return std::nullopt;
    qint64 raw = 0;
    if (!roundDecimal(dec->negative, dec->digits, dec->decimals, raw)) return std::nullopt;
    return fromRaw(raw);
}

QString Currency::toString() const {
    return rawToText(raw_, regional().decimalSymbol);
}
QString Currency::toSqlText() const {
    return rawToText(raw_, QLatin1Char('.'));
}

Currency Currency::operator+(Currency o) const {
    qint64 r = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &r)) overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const {
    qint64 r = 0;
    if (__builtin_sub_overflow(raw_, o.raw_, &r)) overflow();
    return fromRaw(r);
}

namespace {

// Products of an amount and a weight need more than 64 bits.
__extension__ typedef unsigned __int128 Ancho;

unsigned long long magnitud(qint64 v) {
    return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

} // namespace

QList<Currency> reparte(Currency total, const QList<Currency>& pesos, Currency paso) {
    const qsizetype n = pesos.size();
    QList<Currency> partes;
    if (n == 0) return partes;
    const unsigned long long p = paso.raw() > 0 ? static_cast<unsigned long long>(paso.raw()) : 1ULL;
    const unsigned long long mag = magnitud(total.raw());
    const unsigned long long pasos = mag / p;
    const unsigned long long sobra = mag % p;

    QList<unsigned long long> w(n);
    Ancho suma = 0;
    for (qsizetype i = 0; i < n; ++i) {
        w[i] = magnitud(pesos[i].raw());
        suma += w[i];
    }
    if (suma == 0) {
        w.fill(1);
        suma = Ancho(n);
    }

    QList<unsigned long long> cuenta(n);
    QList<Ancho> resto(n);
    unsigned long long dados = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Ancho producto = Ancho(pasos) * w[i];
        cuenta[i] = static_cast<unsigned long long>(producto / suma);
        resto[i] = producto % suma;
        dados += cuenta[i];
    }
    QList<qsizetype> orden(n);
    std::iota(orden.begin(), orden.end(), qsizetype(0));
    std::stable_sort(orden.begin(), orden.end(),
                     [&](qsizetype a, qsizetype b) { return resto[a] > resto[b]; });
    for (unsigned long long k = 0; k < pasos - dados; ++k)
        ++cuenta[orden[qsizetype(k)]];

    const bool negativo = total.raw() < 0;
    partes.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned long long m = cuenta[i] * p + (i == n - 1 ? sobra : 0);
        partes << Currency::fromRaw(negativo ? static_cast<qint64>(0ULL - m) : static_cast<qint64>(m));
    }
    return partes;
}

QList<Currency> reparteIgual(Currency total, qsizetype partes, Currency paso) {
    return reparte(total, QList<Currency>(std::max<qsizetype>(partes, 0), Currency::fromRaw(1)), paso);
}

} // namespace platform
