#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace platform {

// A fixed-point amount: a 64-bit count of ten-thousandths, as the original's currency type.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Whole units; throws overflow (6) outside the range.
    static Currency fromInteger(qint64 units);
    // Rounds half to even at the fourth decimal, reading the double as its shortest decimal
    // text (so 2.00005 is a tie, as a person typed it). Throws overflow (6) outside the range
    // or for NaN and infinities.
    static Currency fromDouble(double value);
    // Regional text ("1.234,5678" under Argentine settings). Nothing for text that is no
    // number, or an amount out of range. More than four decimals round half to even.
    static std::optional<Currency> parse(const QString& text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }

    // The standard text form: regional decimal symbol, no thousands separator, no trailing
    // zeros ("12,5", "1050", "-0,0001").
    QString toString() const;
    // The same with "." whatever the regional settings: the form SQL takes.
    QString toSqlText() const;

    Currency operator-() const { return fromRaw(-raw_); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(double factor) const { return fromDouble(toDouble() * factor); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 raw_ = 0;
};

// Splits `total` into shares that add up to it exactly, one share per weight and in proportion
// to the weights (taken by their size; with no weight at all the shares are equal). Every share
// is a whole number of `paso` (a positive amount) but the last, which also takes what is finer
// than a step. Rounding each share alone loses steps: those are given one at a time to the
// shares with the largest remainders, the first of them on a tie, so equal weights give the
// extra steps to the first shares. Shares carry the sign of the total.
QList<Currency> reparte(Currency total, const QList<Currency>& pesos, Currency paso = Currency::fromRaw(1));
// The same over `partes` equal shares.
QList<Currency> reparteIgual(Currency total, qsizetype partes, Currency paso = Currency::fromRaw(1));

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
