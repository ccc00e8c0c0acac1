/*
 * Keeps one process-wide RegionalSettings, read from the system locale on first use and
 * replaceable through setRegional; every function here reads it at call time, so a change applies
 * to the next call. Numbers become text through a fast path for values with few decimals, else
 * through fifteen significant digits. standardText gives any value its displayed text, and
 * sameStandardText compares two values by that text, deciding from the values themselves where
 * their types allow. Parsing goes the other way: regional number text to exact digits or a double,
 * and short dates with an optional time to a date-time.
 */
#include "regional.h"

#include "currency.h"
#include "fechahora.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {
RegionalSettings& current() {
    // A function-local static, so the locale is read on the first call rather than at static
    // initialisation; setRegional overwrites this same object, so references already handed out by
    // regional() see the change.
    static RegionalSettings settings = RegionalSettings::fromSystem();
    return settings;
}
} // namespace

RegionalSettings RegionalSettings::argentina() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::c() {
    RegionalSettings s;
    s.decimalSymbol = QLatin1Char('.');
    s.thousandsSeparator = QLatin1Char(',');
    s.dateOrder = DateOrder::MonthDayYear;
    return s;
}

RegionalSettings RegionalSettings::fromSystem() {
    const QLocale loc = QLocale::system();
    // A C locale gives the argentina() defaults instead of the C locale's own settings.
    if (loc.language() == QLocale::C) return argentina(); // a bare workstation works as the suite's home market
    RegionalSettings s;
    s.decimalSymbol = loc.decimalPoint().isEmpty() ? QLatin1Char(',') : loc.decimalPoint().at(0);
    s.thousandsSeparator = loc.groupSeparator().isEmpty() ? QLatin1Char('.') : loc.groupSeparator().at(0);
    const QString fmt = loc.dateFormat(QLocale::ShortFormat).toLower();
    // Letter positions in the lowercased short format decide the order: "dd/mm/yyyy" gives d=0,
    // m=3, y=6 and so DayMonthYear; "m/d/yy" gives m=0 before d=2 and so MonthDayYear. A missing
    // letter is -1, which fails these tests and leaves DayMonthYear.
    const auto d = fmt.indexOf(QLatin1Char('d')), m = fmt.indexOf(QLatin1Char('m')), y = fmt.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < m && m < d) s.dateOrder = DateOrder::YearMonthDay;
    else if (m >= 0 && m < d) s.dateOrder = DateOrder::MonthDayYear;
    else s.dateOrder = DateOrder::DayMonthYear;
    // The first non-letter in the format becomes the separator; a format with none keeps the
    // default '/'.
    for (QChar c : fmt) {
        if (!c.isLetter()) {
            s.dateSeparator = c;
            break;
        }
    }
    // The locale's currency format tells how many decimals its amounts carry.
    const QString money = loc.toCurrencyString(1.0);
    // The digits after the last decimal symbol are counted: "$ 1,00" with a decimal comma gives 2.
    // With no decimal symbol found, point is -1, the loop never runs and the count is 0.
    const auto point = money.lastIndexOf(s.decimalSymbol);
    int digits = 0;
    for (qsizetype i = point + 1; point >= 0 && i < money.size() && money[i].isDigit(); ++i) ++digits;
    s.currencyDigits = digits;
    return s;
}

QString RegionalSettings::shortDatePattern() const {
    const QString sep(dateSeparator);
    switch (dateOrder) {
    case DateOrder::DayMonthYear: return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
    case DateOrder::MonthDayYear: return QStringLiteral("MM") + sep + QStringLiteral("dd") + sep + QStringLiteral("yyyy");
    case DateOrder::YearMonthDay: return QStringLiteral("yyyy") + sep + QStringLiteral("MM") + sep + QStringLiteral("dd");
    }
    // Only reached for a value outside the three enumerators, which gives the empty text.
    return {};
}

const RegionalSettings& regional() { return current(); }
void setRegional(const RegionalSettings& settings) { current() = settings; }

namespace {
// The text of a number with at most four decimals and fewer than sixteen digits, written
// straight from its digits: the same text as fifteen significant digits give (the digits are
// the exact ones to far below half a unit in the fifteenth), without the general conversion,
// which a grid of a thousand lines pays for in every cell. Nothing for any other number.
std::optional<QString> conPocosDecimales(double value) {
    // Positive zero is "0"; negative zero goes to the general conversion, which keeps its sign.
    if (value == 0) return std::signbit(value) ? std::nullopt : std::optional<QString>(QStringLiteral("0"));
    double escala = 1;
    // Tries scales 1, 10, ... 10000 and stops at the first that makes the value whole. For 0.05:
    // at two decimals x is 5, text "5" is padded to "005", and the symbol goes in before the last
    // two digits, giving "0,05".
    for (int decimales = 0; decimales <= 4; ++decimales, escala *= 10) {
        const double x = value * escala;
        // Keeps the qint64 conversion exact and within fifteen digits; larger values take the
        // general path.
        if (std::fabs(x) >= 1e15) return std::nullopt;
        if (x != std::trunc(x)) continue;
        QString text = QString::number(qint64(std::fabs(x)));
        if (decimales > 0) {
            if (text.size() <= decimales)
                text.prepend(QString(decimales - text.size() + 1, QLatin1Char('0')));
            text.insert(text.size() - decimales, regional().decimalSymbol);
            // Trailing fraction zeros are removed, then a decimal symbol left bare.
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(regional().decimalSymbol)) text.chop(1);
        }
        // The digits were taken from the absolute value, so the sign is added back here.
        if (value < 0) text.prepend(QLatin1Char('-'));
        return text;
    }
    return std::nullopt;
}
} // namespace

QString formatNumber(double value) {
    // NaN and both infinities show as "0".
    if (std::isnan(value) || std::isinf(value)) return QStringLiteral("0");
    if (auto corto = conPocosDecimales(value)) return *std::move(corto);
    // Very small or very large values come out of 'g' with an exponent: 1e-5 gives "1e-05",
    // rewritten with ten fixed decimals as "0.0000100000" and trimmed to "0.00001".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Plain digits as the original's conversion shows numbers of ordinary size.
        text = QString::number(value, 'f', 10);
        while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // Qt writes '.', swapped here for the regional symbol; no thousands separators are added.
    text.replace(QLatin1Char('.'), regional().decimalSymbol);
    return text;
}

QString shortDateForm() {
    QString form = regional().shortDatePattern().toLower();
    // For the operator's form: "dd/MM/yyyy" becomes "dd/mm/aaaa".
    form.replace(QLatin1Char('y'), QLatin1Char('a'));
    return form;
}

Error notADate(const QString& text) {
    return Error(err::TypeMismatch, QStringLiteral("La fecha \"") + text.trimmed() +
                                        QStringLiteral("\" no es una fecha válida: escríbala como ") +
                                        shortDateForm() + QLatin1Char('.'));
}

QString formatDate(const QDate& date) { return date.toString(regional().shortDatePattern()); }

QString formatDateTime(const QDateTime& dt) {
    QString text = formatDate(dt.date());
    // A time of exactly midnight is left out, so such a value reads as the date alone.
    if (dt.time() != QTime(0, 0)) text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString standardText(const QVariant& v) {
    if (v.isNull()) return QString();
    // Currency is a registered user type, so it is tested before the switch over built-in types.
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().toString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return formatNumber(v.toDouble());
    case QMetaType::QDateTime: return formatDateTime(v.toDateTime());
    case QMetaType::QDate: return formatDate(v.toDate());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default: return v.toString();
    }
}

namespace {
// Numbers that formatNumber writes with 15 significant digits, without falling back to ten
// fixed decimals.
bool conDigitosSignificativos(double v) {
    const double a = std::fabs(v);
    return a == 0 || (a >= 1e-4 && a < 1e15);
}
} // namespace

std::optional<bool> sameStandardNumber(double x, double y) {
    // The sign check keeps 0 and -0 apart, as formatNumber writes them as "0" and "-0".
    if (x == y && std::signbit(x) == std::signbit(y)) return true;
    // Texts of 15 significant digits that are equal lie closer than this.
    if (std::isfinite(x) && std::isfinite(y) && conDigitosSignificativos(x) && conDigitosSignificativos(y) &&
        std::fabs(x - y) > 1e-13 * std::max(std::fabs(x), std::fabs(y)))
        return false;
    // Nothing here means the caller must compare the formatted texts.
    return std::nullopt;
}

bool sameStandardText(const QVariant& a, const QVariant& b) {
    // Fast paths apply only to two non-null values of the same type; anything else, such as Int 5
    // against Double 5.0, compares texts ("5" and "5").
    if (!a.isNull() && !b.isNull() && a.typeId() == b.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QString:
            return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
        case QMetaType::Int:
        case QMetaType::LongLong:
            return a.toLongLong() == b.toLongLong();
        case QMetaType::Double:
            if (const std::optional<bool> igual = sameStandardNumber(
                    *static_cast<const double*>(a.constData()), *static_cast<const double*>(b.constData())))
                return *igual;
            break;
        case QMetaType::QDateTime: {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            // Only equality is decided here: times differing by milliseconds still print alike,
            // since seconds are the finest unit shown, so inequality falls through to the texts.
            if (x.date() == y.date() && x.time() == y.time()) return true;
            break;
        }
        default:
            break;
        }
    }
    return standardText(a) == standardText(b);
}

std::optional<DecimalText> parseDecimal(const QString& input) {
    const RegionalSettings& rs = regional();
    const QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    DecimalText out;
    int i = 0;
    // A single leading sign is accepted; a second sign fails as an unknown character.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        out.negative = text[0] == QLatin1Char('-');
        ++i;
    }
    bool seenDecimal = false, seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits are accepted; other Unicode digits reject the text.
        if (c.isDigit() && c.unicode() < 128) {
            out.digits.append(c);
            if (seenDecimal) ++out.decimals;
            seenDigit = true;
        } else if (c == rs.decimalSymbol && !seenDecimal) {
            seenDecimal = true;
        } else if (c == rs.thousandsSeparator && !seenDecimal && seenDigit) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // A sign or separators with no digit, such as "-" or ",", give nothing.
    if (!seenDigit) return std::nullopt;
    return out;
}

std::optional<double> parseNumber(const QString& text) {
    const auto dec = parseDecimal(text);
    if (!dec) return std::nullopt;
    QString plain = dec->digits;
    if (dec->decimals > 0) plain.insert(plain.size() - dec->decimals, QLatin1Char('.'));
    bool ok = false;
    double v = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return dec->negative ? -v : v;
}

std::optional<QDateTime> parseDateTime(const QString& input) {
    return parseDateTime(input, regional().dateOrder);
}

std::optional<QDateTime> parseDateTime(const QString& input, RegionalSettings::DateOrder order) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})[/.-](\d{1,2})[/.-](\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(input);
    if (!m.hasMatch()) return std::nullopt;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int day = 0, month = 0, year = 0;
    int yearDigits = 0;
    // A first field of three or four digits can only be a year, whatever the regional order.
    if (m.captured(1).size() >= 3) { // year first is always year/month/day
        year = a, month = b, day = c, yearDigits = int(m.captured(1).size());
    } else {
        switch (order) {
        case RegionalSettings::DateOrder::MonthDayYear: month = a, day = b, year = c; break;
        case RegionalSettings::DateOrder::YearMonthDay: year = a, month = b, day = c; break;
        case RegionalSettings::DateOrder::DayMonthYear: day = a, month = b, year = c; break;
        }
        // Digits are counted on the field that holds the year in the chosen order, so two-digit
        // years can be widened below.
        yearDigits =
            int((order == RegionalSettings::DateOrder::YearMonthDay ? m.captured(1) : m.captured(3)).size());
    }
    // "5/3/07" read day first gives 2007; "1/2/45" gives 1945.
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    // A day that does not exist, such as 31/2, gives nothing.
    if (!date.isValid()) return std::nullopt;
    QTime time(0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        // An hour or minute out of range, such as "25:00", refuses the whole text.
        if (!time.isValid()) return std::nullopt;
    }
    return fechaHora(date, time);
}

} // namespace platform
