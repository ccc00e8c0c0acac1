// LIKE: %, _, [abc], [a-z], [^a-z] and ESCAPE, without regard to case or accents.
#include "functionfamilies.h"

#include <utility>
#include <vector>

namespace platform::sqlite::fn {

namespace {

// A compiled LIKE pattern. items is the sequence to match, and each Set item points into sets by
// index. source and escape record what was compiled.
struct Pattern {
    enum class Kind : quint8 { Char, One, Any, Set };
    struct Item {
        Kind kind;
        char16_t c = 0;
        int set = -1;
    };
    struct Set {
        bool negated = false;
        std::vector<std::pair<char16_t, char16_t>> ranges;
    };
    std::vector<Item> items;
    std::vector<Set> sets;
    QString source;
    QString escape;

    // Checks every range. A match in any one is enough, and negation flips the answer for
    // '[^...]'.
    bool inSet(const Set& s, char16_t c) const {
        bool found = false;
        for (const auto& [low, high] : s.ranges)
            if (c >= low && c <= high) found = true;
        return found != s.negated;
    }
    bool matches(const Item& item, char16_t c) const {
        switch (item.kind) {
        case Kind::Char:
            return item.c == c;
        case Kind::One:
            return true;
        case Kind::Set:
            return inSet(sets[size_t(item.set)], c);
        case Kind::Any:
            return false;
        }
        return false;
    }
    // A greedy scan that remembers only the last '%' (Any). On a mismatch it retries with that '%'
    // taking one more subject character. For 'a%c' against 'abc', 'a' matches and the '%' is noted
    // at i = 1. 'c' then fails against 'b', so the scan restarts at i = 2, where 'c' matches and p
    // reaches m.
    bool match(const QString& subject) const {
        const QChar* s = subject.constData();
        const size_t n = size_t(subject.size()), m = items.size();
        size_t i = 0, p = 0, starP = size_t(-1), starI = 0;
        while (i < n) {
            if (p < m && items[p].kind != Kind::Any && matches(items[p], s[i].unicode())) {
                ++i, ++p;
            } else if (p < m && items[p].kind == Kind::Any) {
                starP = p++;
                starI = i;
            } else if (starP != size_t(-1)) {
                p = starP + 1;
                i = ++starI;
            } else {
                return false;
            }
        }
        // Any '%' left at the end of the pattern matches the empty remainder.
        while (p < m && items[p].kind == Kind::Any)
            ++p;
        return p == m;
    }
};

// Special characters are found in the raw source, but literal characters and set bounds come from
// the folded copy. The subject is folded the same way, so case and accents are ignored. An escape
// character in the last position is an ordinary character.
Pattern compile(const QString& source, const QString& escape) {
    Pattern p;
    p.source = source;
    p.escape = escape;
    const QString f = folded(source);
    const qsizetype n = f.size();
    const bool hasEscape = !escape.isEmpty();
    const QChar esc = hasEscape ? escape.front() : QChar();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar raw = source[k];
        if (hasEscape && raw == esc && k + 1 < n) {
            p.items.push_back({Pattern::Kind::Char, f[++k].unicode()});
            continue;
        }
        if (raw == QLatin1Char('%')) {
            // Consecutive '%' collapse into one Any item, which keeps the backtracking in match
            // from retrying the same positions.
            if (p.items.empty() || p.items.back().kind != Pattern::Kind::Any)
                p.items.push_back({Pattern::Kind::Any});
        } else if (raw == QLatin1Char('_')) {
            p.items.push_back({Pattern::Kind::One});
        } else if (raw == QLatin1Char('[') && f.indexOf(QLatin1Char(']'), k + 1) > k + 1) {
            const qsizetype close = f.indexOf(QLatin1Char(']'), k + 1);
            Pattern::Set set;
            qsizetype j = k + 1;
            // '^' negates only when something follows it, so '[^]' is a set holding '^'.
            if (f[j] == QLatin1Char('^') && j + 1 < close) set.negated = true, ++j;
            for (; j < close; ++j) {
                // A range needs a character between '-' and ']'. In '[a-]' the '-' is kept as a
                // member.
                if (j + 2 < close && f[j + 1] == QLatin1Char('-')) {
                    set.ranges.emplace_back(f[j].unicode(), f[j + 2].unicode());
                    j += 2;
                } else {
                    set.ranges.emplace_back(f[j].unicode(), f[j].unicode());
                }
            }
            p.sets.push_back(std::move(set));
            p.items.push_back({Pattern::Kind::Set, 0, int(p.sets.size() - 1)});
            k = close;
        } else {
            p.items.push_back({Pattern::Kind::Char, f[k].unicode()});
        }
    }
    return p;
}

// SQLite calls like(pattern, subject) for X LIKE Y and like(pattern, subject, escape) with ESCAPE,
// so argv[0] is the pattern. An escape must be exactly one character.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString escape = argc > 2 ? textOf(argv[2]) : QString();
    if (argc > 2 && escape.size() != 1)
        return resultError(
            ctx, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.")
                     .arg(escape));
    // The pattern is usually the same for every row: compile it once per statement. The cache is
    // handed to SQLite last, since SQLite may free it at once.
    const auto* cached = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0));
    // Slot 0 of the auxdata belongs to argument 0, and SQLite drops it when the pattern changes,
    // so a hit means the same pattern. The escape is compared too because it is not argument 0.
    if (cached && cached->escape == escape) {
        sqlite3_result_int(ctx, cached->match(folded(textOf(argv[1]))) ? 1 : 0);
        return;
    }
    auto* pattern = new Pattern(compile(textOf(argv[0]), escape));
    sqlite3_result_int(ctx, pattern->match(folded(textOf(argv[1]))) ? 1 : 0);
    // From here on SQLite owns the Pattern and deletes it through the lambda.
    sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
}

} // namespace

// Registering both arities routes LIKE and LIKE ... ESCAPE through fnLike instead of SQLite's own
// like.
void registerLike(sqlite3* db) {
    add(db, {
                {"like", 2, fnLike},
                {"like", 3, fnLike},
            });
}

} // namespace platform::sqlite::fn
