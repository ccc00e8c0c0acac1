// Values as a number column of SQL Server stores them (see numbervalues.h).
#include "numbervalues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::sqlite {

namespace {

using Family = NumberType::Family;

// A decimal number as written: its sign, whole digits (without leading zeros, empty for none) and
// the digits after the point.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
};

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "[+-]digits[.digits]", and for money "[+-][$]digits[.digits]" with commas among the whole digits
// (the money page: a currency symbol before it, commas only in a text converted to money).
std::optional<Decimal> readDecimal(QStringView s, bool money = false) {
    Decimal d;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        d.negative = s[i++] == QLatin1Char('-');
    if (money && i < s.size() && s[i] == QLatin1Char('$')) ++i;
    bool digits = false;
    for (; i < s.size() && (isDigit(s[i]) || (money && s[i] == QLatin1Char(','))); ++i) {
        if (s[i] == QLatin1Char(',')) continue;
        digits = true;
        if (!d.whole.isEmpty() || s[i] != QLatin1Char('0')) d.whole += s[i];
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            d.fraction += s[i];
            digits = true;
        }
    }
    if (!digits || i != s.size()) return std::nullopt;
    return d;
}

// Rounded to `scale` places, half away from zero.
void roundTo(Decimal& d, int scale) {
    if (d.fraction.size() <= scale) return;
    const bool up = d.fraction[scale] >= QLatin1Char('5');
    d.fraction.truncate(scale);
    if (!up) return;
    QString digits = d.whole + d.fraction;
    qsizetype k = digits.size() - 1;
    while (k >= 0 && digits[k] == QLatin1Char('9'))
        digits[k--] = QLatin1Char('0');
    if (k < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[k] = QChar(digits[k].unicode() + 1);
    d.whole = digits.left(digits.size() - scale);
    d.fraction = digits.right(scale);
}

StoredNumber valueOf(const Decimal& d) {
    StoredNumber n;
    bool fraction = false;
    for (QChar c : d.fraction)
        fraction = fraction || c != QLatin1Char('0');
    if (!fraction && d.whole.size() <= 18) {
        n.whole = true;
        n.integer = d.whole.isEmpty() ? 0 : d.whole.toLongLong();
        if (d.negative) n.integer = -n.integer;
        return n;
    }
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    text += QLatin1Char('.');
    text += d.fraction;
    n.real = text.toDouble();
    return n;
}

double power10(int n) {
    static const auto powers = [] {
        std::array<double, 39> p{};
        p[0] = 1;
        for (size_t k = 1; k < p.size(); ++k)
            p[k] = p[k - 1] * 10;
        return p;
    }();
    return powers[size_t(std::clamp(n, 0, 38))];
}

// A double rounded to `scale` places, half away from zero. Close to a half, the decimal the value
// reads as decides: 2.00005 is held as 2.0000499..., and rounds to 2.0001 as the written number does.
double roundedAt(double v, int scale) {
    const double p = power10(scale);
    const double r = v * p;
    if (!(std::abs(r) < 4.5e15)) return v; // nothing left to round at that many places
    const double part = std::abs(r - std::trunc(r));
    if (std::abs(part - 0.5) > 1e-6) return std::round(r) / p;
    // The shortest decimal that reads back as v, cut after `scale` places and rounded by the next
    // digit (|r| < 4.5e15: the digits kept fit in a whole number). Many values come this way
    // (money times a rate often ends in a 5), so nothing here allocates.
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, std::abs(v), std::chars_format::fixed).ptr;
    qint64 kept = 0;
    int places = -1; // digits after the point read so far; -1 before the point
    bool up = false;
    for (const char* c = buf; c < end; ++c) {
        if (*c == '.') {
            places = 0;
            continue;
        }
        if (places == scale) {
            up = *c >= '5';
            break;
        }
        kept = kept * 10 + (*c - '0');
        if (places >= 0) ++places;
    }
    for (int k = std::max(places, 0); k < scale; ++k)
        kept *= 10;
    const double rounded = double(kept + (up ? 1 : 0)) / p;
    return v < 0 ? -rounded : rounded;
}

StoredNumber refused(const QString& message) {
    StoredNumber n;
    n.error = message;
    return n;
}

StoredNumber whole(qint64 v) {
    StoredNumber n;
    n.whole = true;
    n.integer = v;
    return n;
}

StoredNumber real(double v) {
    StoredNumber n;
    n.real = v;
    return n;
}

// 8115, the server's overflow of a conversion; `from` names what was converted.
QString overflow(const NumberType& type, const char* from = "expression") {
    return QStringLiteral("Arithmetic overflow error converting %1 to data type %2.")
        .arg(QLatin1String(from), type.name);
}

// A whole number that does not fit: 220 for a smallint or tinyint given an int, else 8115.
QString wholeOverflow(const NumberType& type, qint64 v) {
    const bool small = type.high < std::numeric_limits<qint32>::max();
    if (small && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return QStringLiteral("Arithmetic overflow error for data type %1, value = %2.")
            .arg(type.name)
            .arg(v);
    return overflow(type);
}

// A decimal, money or float value within the type's range; a whole one kept as a whole number.
StoredNumber fitted(const NumberType& type, double v, const char* from) {
    if (!(v >= type.lowest && v <= type.highest)) return refused(overflow(type, from));
    if (type.family != Family::Float && v == std::trunc(v) && std::abs(v) < 9e15) return whole(qint64(v));
    return real(v);
}

} // namespace

std::optional<NumberType> numberType(QStringView declared) {
    declared = declared.trimmed();
    qsizetype end = 0;
    while (end < declared.size() && declared[end] != QLatin1Char('(') && declared[end] != QLatin1Char(' '))
        ++end;
    const QStringView name = declared.left(end);
    const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    NumberType t;
    // The names are static texts: reading a type allocates nothing (the translator reads many).
    const auto integer = [&](QString n, qint64 low, qint64 high) {
        t.family = Family::Integer, t.name = std::move(n), t.low = low, t.high = high;
        t.lowest = double(low), t.highest = double(high);
    };
    const auto decimal = [&](Family f, QString n, int precision, int scale, double highest) {
        t.family = f, t.name = std::move(n), t.precision = precision, t.scale = scale;
        t.lowest = -highest, t.highest = highest;
    };
    if (is("INT") || is("INTEGER")) {
        integer(QStringLiteral("int"), std::numeric_limits<qint32>::min(),
                std::numeric_limits<qint32>::max());
    } else if (is("BIGINT")) {
        integer(QStringLiteral("bigint"), std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint64>::max());
    } else if (is("SMALLINT")) {
        integer(QStringLiteral("smallint"), -32768, 32767);
    } else if (is("TINYINT")) {
        integer(QStringLiteral("tinyint"), 0, 255);
    } else if (is("BIT")) {
        integer(QStringLiteral("bit"), 0, 1);
        t.family = Family::Bit;
    } else if (is("DECIMAL") || is("NUMERIC") || is("DEC")) {
        // (precision, scale): 18 and 0 when not given
        int args[2] = {18, 0};
        QStringView rest = declared.mid(end).trimmed();
        if (rest.startsWith(QLatin1Char('('))) {
            rest = rest.mid(1);
            for (int k = 0; k < 2; ++k) {
                const qsizetype stop = rest.indexOf(k == 0 ? QLatin1Char(',') : QLatin1Char(')'));
                bool ok = false;
                const int v = rest.left(stop).trimmed().toInt(&ok);
                if (ok) args[k] = v;
                if (stop < 0) break;
                rest = rest.mid(stop + 1);
            }
        }
        const int precision = std::clamp(args[0], 1, 38);
        const int scale = std::clamp(args[1], 0, precision);
        // The largest value of p digits, s of them after the point.
        decimal(Family::Decimal, QStringLiteral("numeric"), precision, scale,
                power10(precision - scale) - 1 / power10(scale) / 2);
    } else if (is("MONEY")) {
        decimal(Family::Money, QStringLiteral("money"), 19, 4, 922337203685477.5807);
        t.lowest = -922337203685477.5808;
    } else if (is("SMALLMONEY")) {
        decimal(Family::Money, QStringLiteral("smallmoney"), 10, 4, 214748.3647);
        t.lowest = -214748.3648;
    } else if (is("FLOAT") || is("DOUBLE")) {
        decimal(Family::Float, QStringLiteral("float"), 53, 0, std::numeric_limits<double>::max());
    } else if (is("REAL")) {
        decimal(Family::Float, QStringLiteral("real"), 24, 0, std::numeric_limits<float>::max());
    } else {
        return std::nullopt;
    }
    return t;
}

StoredNumber numberFromText(const NumberType& type, QStringView text) {
    const QStringView t = text.trimmed();
    const auto noNumber = [&] {
        return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
            .arg(text, type.name);
    };
    switch (type.family) {
    case Family::Integer: {
        if (t.isEmpty()) return whole(0);
        const auto d = readDecimal(t);
        bool point = false;
        for (QChar c : t)
            point = point || c == QLatin1Char('.');
        if (!d || point) return refused(noNumber());
        bool fits = d->whole.size() <= 19;
        qint64 v = 0;
        if (fits) {
            const quint64 magnitude = d->whole.isEmpty() ? 0 : d->whole.toULongLong();
            fits = magnitude <= quint64(std::numeric_limits<qint64>::max()) + (d->negative ? 1 : 0);
            v = d->negative ? qint64(0 - magnitude) : qint64(magnitude);
        }
        if (fits && v >= type.low && v <= type.high) return whole(v);
        if (type.name == QLatin1String("int"))
            return refused(
                QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.")
                    .arg(text));
        return refused(overflow(type));
    }
    case Family::Bit: {
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return whole(1);
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return whole(0);
        const auto d = readDecimal(t);
        if (!d) return refused(noNumber());
        const StoredNumber n = valueOf(*d);
        return whole(n.whole ? n.integer != 0 : n.real != 0);
    }
    case Family::Decimal:
    case Family::Money: {
        const bool money = type.family == Family::Money;
        auto d = t.isEmpty() && money ? std::optional<Decimal>(Decimal{}) : readDecimal(t, money);
        if (!d)
            return refused(
                money ? QStringLiteral(
                            "Cannot convert a char value to money. The char value has incorrect syntax.")
                      : QStringLiteral("Error converting data type varchar to numeric."));
        roundTo(*d, type.scale);
        if (!money && d->whole.size() > type.precision - type.scale)
            return refused(overflow(type, "varchar"));
        const StoredNumber n = valueOf(*d);
        return fitted(type, n.whole ? double(n.integer) : n.real, money ? "expression" : "varchar");
    }
    case Family::Float: {
        bool ok = t.isEmpty();
        const double v = ok ? 0 : t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) // 'inf' is no number there
            return refused(QStringLiteral("Error converting data type varchar to %1.").arg(type.name));
        return fitted(type, v, "expression");
    }
    }
    return refused(noNumber());
}

StoredNumber numberFromWhole(const NumberType& type, qint64 v) {
    switch (type.family) {
    case Family::Integer:
        if (v < type.low || v > type.high) return refused(wholeOverflow(type, v));
        return whole(v);
    case Family::Bit:
        return whole(v != 0);
    case Family::Decimal: {
        const bool small = v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
        if (double(v) < type.lowest || double(v) > type.highest)
            return refused(overflow(type, small ? "int" : "numeric"));
        return whole(v);
    }
    case Family::Money:
        if (double(v) < type.lowest || double(v) > type.highest) return refused(overflow(type));
        return whole(v);
    case Family::Float:
        return fitted(type, double(v), "expression");
    }
    return whole(v);
}

StoredNumber numberFromBytes(const NumberType& type, const uchar* bytes, qsizetype size) {
    if (type.family == Family::Bit)
        return whole(std::any_of(bytes, bytes + size, [](uchar b) { return b != 0; }));
    const int width = type.high <= 0xFF ? 1 : type.high <= 0x7FFF ? 2 : type.high <= 0x7FFFFFFF ? 4 : 8;
    quint64 v = 0;
    for (qsizetype k = std::max<qsizetype>(0, size - width); k < size; ++k)
        v = (v << 8) | bytes[k];
    if (type.low < 0 && width < 8 && (v >> (width * 8 - 1)) != 0) v -= quint64(1) << (width * 8); // signed
    return whole(qint64(v));
}

StoredNumber numberFromReal(const NumberType& type, double v) {
    switch (type.family) {
    case Family::Integer: {
        // A fraction is cut off, as the server converts a numeric or float to a whole number.
        const double cut = std::trunc(v);
        if (!(cut >= type.lowest && cut <= type.highest) || cut >= 9.2233720368547758e18)
            return refused(overflow(type));
        return whole(qint64(cut));
    }
    case Family::Bit:
        return whole(v != 0);
    case Family::Decimal:
        return fitted(type, roundedAt(v, type.scale), "numeric");
    case Family::Money:
        return fitted(type, roundedAt(v, type.scale), "expression");
    case Family::Float:
        return fitted(type, v, "expression");
    }
    return real(v);
}

bool storedAsWritten(const NumberType& type, QStringView number) {
    if (type.family == Family::Float) return true;
    // Counted where it stands, without copying: the translator asks this of every number it writes.
    qsizetype i = 0;
    const bool negative = i < number.size() && number[i] == QLatin1Char('-');
    if (i < number.size() && (number[i] == QLatin1Char('-') || number[i] == QLatin1Char('+'))) ++i;
    if (number.mid(i).startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return true;
    while (i < number.size() && number[i] == QLatin1Char('0'))
        ++i;
    const qsizetype wholeStart = i;
    qint64 whole = 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        if (i - wholeStart < 18) whole = whole * 10 + (number[i].unicode() - '0');
    const qsizetype wholeDigits = i - wholeStart;
    qsizetype places = -1; // no point
    if (i < number.size() && number[i] == QLatin1Char('.')) {
        const qsizetype point = i++;
        while (i < number.size() && isDigit(number[i]))
            ++i;
        places = i - point - 1;
    }
    if (i != number.size()) return false; // an exponent: converted when it runs
    switch (type.family) {
    case Family::Integer:
    case Family::Bit: {
        if (places >= 0 || wholeDigits > 18) return false;
        const qint64 v = negative ? -whole : whole;
        return v >= type.low && v <= type.high;
    }
    case Family::Decimal:
        return places <= type.scale && wholeDigits <= type.precision - type.scale;
    case Family::Money: {
        if (places > type.scale || wholeDigits > 15) return false;
        const double v = number.toDouble();
        return v >= type.lowest && v <= type.highest;
    }
    case Family::Float:
        break;
    }
    return true;
}

} // namespace platform::sqlite
