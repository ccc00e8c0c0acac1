#include "selectlist.h"

#include "platform/sqlite/tsqltokens.h"

namespace platform::db {

namespace {

using namespace platform::sqlite::tsql;

// A name as a column or table may be called: a word that is no keyword (NULL is a value), or a
// [bracketed] or "quoted" name.
bool plainName(const TokenList& t, size_t i, size_t end) {
    if (!t.isName(i, end)) return false;
    if (!t.isType(i, T::Word)) return true;
    return t.tokens()[i].kw == Kw::None && !t.isWord(i, "NULL");
}

bool isStar(const TokenList& t, size_t i) {
    return t.isType(i, T::Op) && t.text(i) == u"*";
}

// A qualified name from `k` ("a", "a.b", "[a].b.c"): moves k past it and gives the index of its
// last part, or npos when there is none.
size_t qualifiedName(const TokenList& t, size_t& k, size_t end) {
    if (!plainName(t, k, end)) return npos;
    while (t.isType(k + 1, T::Dot) && plainName(t, k + 2, end))
        k += 2;
    return k++;
}

SelectItem item(const TokenList& t, size_t s, size_t e) {
    SelectItem out;
    // "*" and "t.*"
    size_t k = s;
    while (plainName(t, k, e) && t.isType(k + 1, T::Dot))
        k += 2;
    if (isStar(t, k) && k + 1 == e) {
        out.kind = SelectItem::Kind::Star;
        return out;
    }
    // "label = column"
    size_t from = s;
    if (plainName(t, s, e) && t.isType(s + 1, T::Op) && t.text(s + 1) == u"=") from = s + 2;
    k = from;
    const size_t last = qualifiedName(t, k, e);
    if (last == npos) return out;
    const bool alone = k == e;
    const bool aliased =
        from == s && ((t.isKw(k, Kw::As) && k + 2 == e && (t.isName(k + 1, e) || t.isType(k + 1, T::Str))) ||
                      (k + 1 == e && (plainName(t, k, e) || t.isType(k, T::Str))));
    if (alone || aliased) {
        out.kind = SelectItem::Kind::Column;
        out.column = t.bareName(last).toString();
    }
    return out;
}

// The one table or view named after FROM at `f`, with its alias and table hints; empty when
// a join, a second table or a derived table follows.
QString singleSource(const TokenList& t, size_t f) {
    const size_t n = t.size();
    size_t k = f + 1;
    const size_t last = qualifiedName(t, k, n);
    if (last == npos) return {};
    if (t.isKw(k, Kw::As))
        k += 2;
    else if (plainName(t, k, n))
        ++k;
    if (t.isKw(k, Kw::With) && t.isType(k + 1, T::LParen))
        k = t.closingParen(k + 1) + 1;
    else if (t.isType(k, T::LParen))
        k = t.closingParen(k) + 1;
    const bool ends = k >= n || t.isType(k, T::Semi) || t.isKw(k, Kw::For) || t.isWord(k, "WHERE") ||
                      t.isWord(k, "ORDER") || t.isWord(k, "GROUP") || t.isWord(k, "HAVING") ||
                      t.isWord(k, "OPTION");
    return ends ? t.bareName(last).toString() : QString();
}

} // namespace

std::optional<SelectList> readSelectList(const QString& sql) {
    TokenList t(sql);
    if (!t.read().message.isEmpty() || !t.isKw(0, Kw::Select)) return std::nullopt;
    const size_t n = t.size();
    // One statement, one SELECT at the top: its select list names the result's columns.
    size_t fromAt = npos;
    int depth = 0;
    for (size_t i = 0; i < n; ++i) {
        if (t.isType(i, T::LParen)) ++depth;
        if (t.isType(i, T::RParen)) --depth;
        if (depth != 0) continue;
        if ((i > 0 && t.isKw(i, Kw::Select)) || t.isKw(i, Kw::Union) || t.isKw(i, Kw::Except) ||
            t.isKw(i, Kw::Intersect) || t.isKw(i, Kw::Into) || (t.isType(i, T::Semi) && i + 1 < n))
            return std::nullopt;
        if (fromAt == npos && t.isKw(i, Kw::From)) fromAt = i;
    }
    size_t i = 1;
    if (t.isKw(i, Kw::Distinct) || t.isKw(i, Kw::All)) ++i;
    if (t.isKw(i, Kw::Top)) {
        i += t.isType(i + 1, T::LParen) ? t.closingParen(i + 1) - i + 1 : 2;
        if (t.isKw(i, Kw::Percent)) ++i;
        if (t.isKw(i, Kw::With) && t.isKw(i + 1, Kw::Ties)) i += 2;
    }
    const size_t end = fromAt == npos ? n - (t.isType(n - 1, T::Semi) ? 1 : 0) : fromAt;
    SelectList out;
    depth = 0;
    for (size_t start = i; i <= end; ++i) {
        if (i < end) {
            if (t.isType(i, T::LParen)) ++depth;
            if (t.isType(i, T::RParen)) --depth;
            if (depth != 0 || !t.isType(i, T::Comma)) continue;
        }
        if (start == i) return std::nullopt; // an empty item: not SQL
        out.items.push_back(item(t, start, i));
        start = i + 1;
    }
    if (fromAt != npos) out.from = singleSource(t, fromAt);
    return out;
}

} // namespace platform::db
