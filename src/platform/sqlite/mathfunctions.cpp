// Arithmetic as SQL Server does it: "+" between texts joins them and between a text and a number
// converts the text (or fails), a date plus days is a date, division by zero is an error, whole
// numbers stay whole; ROUND with negative places, LOG in base e, POWER in its first argument's
// type, AVG of whole numbers.
#include "datevalues.h"
#include "functionfamilies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform::sqlite::fn {

namespace {

const QString kDivideByZero = QStringLiteral("Divide by zero error encountered.");

struct Number {
    bool whole = true;
    qint64 i = 0;
    double d = 0;
    double value() const { return whole ? double(i) : d; }
};

bool isText(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT || sqlite3_value_type(v) == SQLITE_BLOB;
}

Number numberOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return Number{true, sqlite3_value_int64(v), 0};
    return Number{false, 0, sqlite3_value_double(v)};
}

// A text converted to the type of the number it meets: to int it must be whole digits (blanks
// around are allowed), to float any number. Nothing, with the error given, when it is none.
std::optional<Number> textAsNumber(sqlite3_context* ctx, sqlite3_value* text, bool toWhole) {
    const QString s = textOf(text);
    const QString t = s.trimmed();
    bool ok = false;
    if (toWhole) {
        const qint64 i = t.isEmpty() ? 0 : t.toLongLong(&ok);
        if (ok || t.isEmpty()) return Number{true, i, 0};
        resultError(
            ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                     .arg(s));
        return std::nullopt;
    }
    const double d = t.isEmpty() ? 0 : t.toDouble(&ok);
    if ((ok && std::isfinite(d)) || t.isEmpty()) return Number{false, 0, d};
    resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
    return std::nullopt;
}

// Both operands as numbers: a text takes the other side's type. Nothing after an error.
std::optional<std::pair<Number, Number>> operands(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b) {
    std::optional<Number> x, y;
    if (isText(a) && isText(b)) {
        x = textAsNumber(ctx, a, true);
        if (x) y = textAsNumber(ctx, b, true);
    } else if (isText(a)) {
        y = numberOf(b);
        x = textAsNumber(ctx, a, y->whole);
    } else if (isText(b)) {
        x = numberOf(a);
        y = textAsNumber(ctx, b, x->whole);
    } else {
        x = numberOf(a);
        y = numberOf(b);
    }
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
}

void resultNumber(sqlite3_context* ctx, const Number& n) {
    if (n.whole) return sqlite3_result_int64(ctx, n.i);
    if (!std::isfinite(n.d))
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting expression to data type float."));
    sqlite3_result_double(ctx, n.d);
}

// A value as a float: numbers as they are, a text converted (or the error given).
std::optional<double> textOrNumber(sqlite3_context* ctx, sqlite3_value* v) {
    if (!isText(v)) return sqlite3_value_double(v);
    const auto n = textAsNumber(ctx, v, false);
    return n ? std::optional<double>(n->value()) : std::nullopt;
}

void overflow(sqlite3_context* ctx) {
    resultError(ctx, QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
}

// A stored date and a number of days (whole or part of a day).
void dateAndDays(sqlite3_context* ctx, sqlite3_value* date, double days) {
    Moment m;
    readMoment(date, m);
    const double total = double(m.msecs) + days * 86400000.0;
    const double dayCount = std::floor(total / 86400000.0);
    if (std::abs(dayCount) > 3e6)
        return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    m.date = m.date.addDays(qint64(dayCount));
    m.msecs = std::llround(total - dayCount * 86400000.0);
    if (m.msecs >= 86400000) m.date = m.date.addDays(1), m.msecs -= 86400000;
    if (m.date.year() < 1753 || m.date.year() > 9999)
        return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    resultText(ctx, storedText(m));
}

bool storedDate(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT && isStoredDate(textOf(v));
}

// tsql_add(a, b)
void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (storedDate(a) && !isText(b)) return dateAndDays(ctx, a, numberOf(b).value());
    if (storedDate(b) && !isText(a)) return dateAndDays(ctx, b, numberOf(a).value());
    if (isText(a) && isText(b)) return resultText(ctx, textOf(a) + textOf(b));
    const auto n = operands(ctx, a, b);
    if (!n) return;
    const auto [x, y] = *n;
    if (x.whole && y.whole) {
        qint64 sum;
        if (__builtin_add_overflow(x.i, y.i, &sum)) return overflow(ctx);
        return sqlite3_result_int64(ctx, sum);
    }
    resultNumber(ctx, Number{false, 0, x.value() + y.value()});
}

// tsql_sub(a, b): a date minus days is a date, a date minus a date the time between them.
void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (storedDate(a) && !isText(b)) return dateAndDays(ctx, a, -numberOf(b).value());
    if (isText(a) && isText(b))
        return resultError(ctx,
                           QStringLiteral("Operand data type varchar is invalid for subtract operator."));
    const auto n = operands(ctx, a, b);
    if (!n) return;
    const auto [x, y] = *n;
    if (x.whole && y.whole) {
        qint64 difference;
        if (__builtin_sub_overflow(x.i, y.i, &difference)) return overflow(ctx);
        return sqlite3_result_int64(ctx, difference);
    }
    resultNumber(ctx, Number{false, 0, x.value() - y.value()});
}

// tsql_div(a, b, decimal) and tsql_mod(a, b, decimal): whole numbers give a whole result unless
// `decimal` says a side is of a decimal type (its whole values are stored as integers here).
void divideOrRemainder(sqlite3_context* ctx, sqlite3_value** argv, bool remainder) {
    for (int k = 0; k < 2; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = operands(ctx, argv[0], argv[1]);
    if (!n) return;
    const auto [x, y] = *n;
    const bool whole = x.whole && y.whole && sqlite3_value_int(argv[2]) == 0;
    if (y.value() == 0) return resultError(ctx, kDivideByZero);
    if (whole) {
        if (x.i == std::numeric_limits<qint64>::min() && y.i == -1) return overflow(ctx);
        return sqlite3_result_int64(ctx, remainder ? x.i % y.i : x.i / y.i);
    }
    resultNumber(ctx, Number{false, 0, remainder ? std::fmod(x.value(), y.value()) : x.value() / y.value()});
}
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    divideOrRemainder(ctx, argv, false);
}
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    divideOrRemainder(ctx, argv, true);
}

// A number rounded to `places` decimal places (negative: tens, hundreds...), half away from zero,
// on its shortest decimal text, so that 2.675 rounds as it reads; or cut when `cut`.
double roundDecimal(double value, int places, bool cut) {
    if (!std::isfinite(value)) return value;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return value;
    std::string text(buf, res.ptr);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const size_t dot = text.find('.');
    const std::string digits = dot == std::string::npos ? text : text.substr(0, dot) + text.substr(dot + 1);
    int point = dot == std::string::npos ? int(text.size()) : int(dot);
    const long keep = long(point) + places;
    if (keep >= long(digits.size())) return value;
    if (keep < 0) return 0.0;
    std::string kept = digits.substr(0, size_t(keep));
    if (!cut && digits[size_t(keep)] >= '5') {
        int k = int(kept.size()) - 1;
        for (; k >= 0 && kept[size_t(k)] == '9'; --k)
            kept[size_t(k)] = '0';
        if (k >= 0) {
            ++kept[size_t(k)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    std::string out = int(kept.size()) <= point
                          ? kept + std::string(size_t(point) - kept.size(), '0')
                          : kept.substr(0, size_t(point)) + "." + kept.substr(size_t(point));
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '0');
    double rounded = 0;
    std::from_chars(out.data(), out.data() + out.size(), rounded);
    return negative ? -rounded : rounded;
}

const QString kInvalidFloat = QStringLiteral("An invalid floating point operation occurred.");

// ROUND(value, places [, cut]): the value's type kept, so a whole number stays whole.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const bool cut = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    const int places = int(std::clamp<qint64>(integerOf(argv[1]), -400, 400));
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (places >= 0) return sqlite3_result_int64(ctx, v);
        const double r = roundDecimal(double(v), places, cut);
        if (!(std::abs(r) < 9.2e18)) return overflow(ctx);
        return sqlite3_result_int64(ctx, qint64(r));
    }
    const auto n = textOrNumber(ctx, argv[0]);
    if (!n) return;
    sqlite3_result_double(ctx, roundDecimal(*n, places, cut));
}

// LOG(x): natural; LOG(x, base).
void fnLog(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto x = textOrNumber(ctx, argv[0]);
    if (!x) return;
    double result = std::log(*x);
    if (argc > 1) {
        const auto base = textOrNumber(ctx, argv[1]);
        if (!base) return;
        if (*base <= 0 || *base == 1) return resultError(ctx, kInvalidFloat);
        result /= std::log(*base);
    }
    if (*x <= 0 || !std::isfinite(result)) return resultError(ctx, kInvalidFloat);
    sqlite3_result_double(ctx, result);
}

// tsql_power(x, y, mode): mode -2 gives a whole number (x was whole), -1 a float, n a decimal of
// n places (x was a literal with n places).
void fnPower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto x = textOrNumber(ctx, argv[0]);
    if (!x) return;
    const auto y = textOrNumber(ctx, argv[1]);
    if (!y) return;
    const double r = std::pow(*x, *y);
    if (std::isnan(r)) return resultError(ctx, kInvalidFloat);
    const qint64 mode = sqlite3_value_int64(argv[2]);
    if (mode == -2) {
        if (!(std::abs(r) < 9.2e18)) return overflow(ctx);
        return sqlite3_result_int64(ctx, qint64(std::trunc(r)));
    }
    resultNumber(ctx,
                 Number{false, 0, mode >= 0 ? roundDecimal(r, int(std::min<qint64>(mode, 38)), false) : r});
}

// tsql_intavg(x): AVG of a whole-number column, whole as on SQL Server (cut toward zero).
struct Average {
    qint64 sum = 0;
    qint64 count = 0;
    bool overflowed = false;
};

void avgStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* a = static_cast<Average*>(sqlite3_aggregate_context(ctx, sizeof(Average)));
    if (!a || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    if (__builtin_add_overflow(a->sum, sqlite3_value_int64(argv[0]), &a->sum)) a->overflowed = true;
    ++a->count;
}

void avgFinal(sqlite3_context* ctx) {
    auto* a = static_cast<Average*>(sqlite3_aggregate_context(ctx, 0));
    if (!a || a->count == 0) return sqlite3_result_null(ctx);
    if (a->overflowed) return overflow(ctx);
    sqlite3_result_int64(ctx, a->sum / a->count);
}

} // namespace

void registerMathFunctions(sqlite3* db) {
    add(db, {
                {"tsql_add", 2, fnAdd},
                {"tsql_sub", 2, fnSub},
                {"tsql_div", 3, fnDiv},
                {"tsql_mod", 3, fnMod},
                {"round", 2, fnRound},
                {"round", 3, fnRound},
                {"log", 1, fnLog},
                {"log", 2, fnLog},
                {"tsql_power", 3, fnPower},
            });
    sqlite3_create_function(db, "tsql_intavg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                            nullptr, nullptr, avgStep, avgFinal);
}

} // namespace platform::sqlite::fn
