// Text functions: LEN, CHARINDEX, SUBSTRING, LEFT, RIGHT, UPPER, LOWER, REPLACE, SPACE, REPLICATE.
#include "functionfamilies.h"

#include <algorithm>
#include <limits>

namespace platform::sqlite::fn {

namespace {

// LEN: characters without the trailing blanks.
void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    qint64 units = 0;
    for (int k = 0; k < n; ++k) {
        if ((s[k] & 0xC0) != 0x80) ++units;
        if (s[k] >= 0xF0) ++units; // outside the BMP: two UTF-16 units, as SQL Server counts them
    }
    sqlite3_result_int64(ctx, units);
}

// CHARINDEX(find, in [, start]): position from 1, 0 when absent; without regard to case or accents.
void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString find = folded(textOf(argv[0]));
    const QString in = folded(textOf(argv[1]));
    const qint64 start = argc > 2 ? std::max<qint64>(integerOf(argv[2]), 1) : 1;
    if (find.isEmpty() || start > in.size()) return sqlite3_result_int64(ctx, 0);
    sqlite3_result_int64(ctx, in.indexOf(find, start - 1) + 1);
}

// SUBSTRING(text, start, length): characters start..start+length-1, positions before 1 count.
void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 start = integerOf(argv[1]);
    const qint64 length = integerOf(argv[2]);
    if (length < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
    const QString s = textOf(argv[0]);
    const qint64 from = std::max<qint64>(start, 1) - 1;
    const qint64 to = std::min<qint64>(
        start > std::numeric_limits<qint64>::max() - length ? s.size() : start + length - 1, s.size());
    resultText(ctx, to > from ? s.mid(from, to - from) : QString());
}

void leftOrRight(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                    .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const QString s = textOf(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}
void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    leftOrRight(ctx, argc, argv, true);
}
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    leftOrRight(ctx, argc, argv, false);
}

void fnUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toUpper());
}
void fnLower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toLower());
}

// REPLACE(text, find, with), finding without regard to case or accents.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    if (find.isEmpty()) return resultText(ctx, s);
    const QString with = textOf(argv[2]);
    const QString fs = folded(s), ff = folded(find);
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = fs.indexOf(ff, from)) >= 0; from = at + find.size()) {
        out += QStringView(s).mid(from, at - from);
        out += with;
    }
    out += QStringView(s).mid(from);
    resultText(ctx, out);
}

constexpr qint64 kMaxText = 8000; // SQL Server's longest varchar that is not (max)

void fnSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    resultText(ctx, QString(std::min(n, kMaxText), QLatin1Char(' ')));
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const qint64 n = integerOf(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    if (s.isEmpty()) return resultText(ctx, s);
    resultText(ctx, s.repeated(std::min(n, kMaxText / s.size() + 1)).left(kMaxText));
}

} // namespace

void registerTextFunctions(sqlite3* db) {
    add(db, {
                {"len", 1, fnLen},
                {"charindex", 2, fnCharindex},
                {"charindex", 3, fnCharindex},
                {"substring", 3, fnSubstring},
                {"tsql_left", 2, fnLeft},
                {"tsql_right", 2, fnRight},
                {"upper", 1, fnUpper},
                {"lower", 1, fnLower},
                {"replace", 3, fnReplace},
                {"space", 1, fnSpace},
                {"replicate", 2, fnReplicate},
            });
}

} // namespace platform::sqlite::fn
