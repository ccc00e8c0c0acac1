/*
 * Works out, for one statement's tokens, which tables it names and what kind of value each name,
 * operand, function call or written value holds. enter records the statement's table references
 * with their aliases. columnAt resolves a column name through them, taking columns declared
 * earlier in the batch before those read from the Schema, which are cached in read_. endingAt and
 * startingAt classify the operand on either side of an operator from literals, columns and calls,
 * and writeTargets pairs each value an INSERT or UPDATE writes with its column. enter has to run
 * for a statement before the lookups that use refs_.
 */
#include "tsqlscope.h"

#include <vector>

namespace platform::sqlite::tsql {

namespace {

Kind numberKindOf(QStringView number) {
    // Hex literals such as "0x1E" are whole numbers even though they may hold an "E"; otherwise a
    // "." or an exponent makes a Decimal, so "12" is Integer while "12.5" and "1e3" are Decimal.
    if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return Kind::Integer;
    for (QChar c : number)
        if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')) return Kind::Decimal;
    return Kind::Integer;
}

// What the functions the system calls return, when their name says it.
Kind functionKind(QStringView name) {
    static const struct {
        const char* name;
        Kind kind;
    } kFunctions[] = {
        {"LEN", Kind::Integer},        {"DATALENGTH", Kind::Integer}, {"CHARINDEX", Kind::Integer},
        {"PATINDEX", Kind::Integer},   {"DATEDIFF", Kind::Integer},   {"DATEPART", Kind::Integer},
        {"YEAR", Kind::Integer},       {"MONTH", Kind::Integer},      {"DAY", Kind::Integer},
        {"COUNT", Kind::Integer},      {"ASCII", Kind::Integer},      {"UNICODE", Kind::Integer},
        {"ROW_NUMBER", Kind::Integer}, {"RANK", Kind::Integer},       {"GETDATE", Kind::Date},
        {"GETUTCDATE", Kind::Date},    {"SYSDATETIME", Kind::Date},   {"DATEADD", Kind::Date},
        {"CONCAT", Kind::Text},        {"QUOTENAME", Kind::Text},     {"STUFF", Kind::Text},
        {"LOG", Kind::Decimal},        {"LOG10", Kind::Decimal},      {"EXP", Kind::Decimal},
        {"SQRT", Kind::Decimal},       {"PI", Kind::Decimal},         {"RAND", Kind::Decimal},
    };
    // Names match without regard to case; a function not listed gives Unknown.
    for (const auto& f : kFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return f.kind;
    return Kind::Unknown;
}

} // namespace

Kind Scope::numberKind(QStringView number) {
    return numberKindOf(number);
}

QString Scope::tableName(QStringView name) {
    // Strips "@Admin_" in any case, so "@ADMIN_Orders" becomes "Orders"; 7 is that prefix's
    // length, and other names come back unchanged.
    if (name.startsWith(QLatin1String("@admin_"), Qt::CaseInsensitive)) name = name.mid(7);
    return name.toString();
}

const QList<Column>& Scope::columnsOf(const QString& table) const {
    const QString k = key(table);
    // Columns declared earlier in the batch take precedence over what the schema reports for the
    // same name.
    if (const auto it = declared_.constFind(k); it != declared_.constEnd()) return *it;
    auto it = read_.find(k);
    // The schema's answer, or an empty list without a schema, is kept per key for this Scope's
    // lifetime, so each table is asked of the schema once.
    if (it == read_.end()) it = read_.insert(k, schema_ ? schema_->columns(table) : QList<Column>());
    return *it;
}

std::optional<Column> Scope::find(const QString& table, QStringView column) const {
    // Column names compare without regard to case; the first match wins.
    for (const Column& c : columnsOf(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

QString Scope::readName(size_t i, size_t e, size_t& next) const {
    QString name;
    next = i;
    // Follows a dotted name part by part and keeps only the last part, so "db.dbo.T" and "db..T"
    // both give "T"; a "@Admin_" variable counts as a part. An empty result means no name stands
    // at i.
    for (;;) {
        if (t_.isType(next, T::Var) && next < e)
            name = tableName(t_.text(next));
        else if (t_.isName(next, e))
            name = tableName(t_.bareName(next));
        else
            break;
        ++next;
        size_t dot = next;
        while (t_.isType(dot, T::Dot))
            ++dot; // db..T
        // Stops when no dot follows, or when the dots lead to no further name; next then stays
        // just past the last name read.
        if (dot == next || !(t_.isName(dot, e) || t_.isType(dot, T::Var))) break;
        next = dot;
    }
    return name;
}

size_t Scope::readRef(size_t i, size_t e) {
    TableRef ref;
    size_t j = i;
    if (t_.isType(i, T::LParen)) {
        // A derived table "(SELECT ...)" is skipped whole and recorded with an empty name: it can
        // carry an alias but yields no columns.
        j = t_.closingParen(i) + 1;
    } else {
        ref.name = readName(i, e, j);
        // Returning i itself means nothing was read; enter then goes on with the token after the
        // keyword.
        if (ref.name.isEmpty()) return i;
    }
    if (t_.isKw(j, Kw::As)) ++j;
    // Only a non-keyword name becomes the alias, so "FROM T AS x" and "FROM T x" both record x.
    if (t_.isName(j, e) && t_.tokens()[j].kw == Kw::None) ref.alias = t_.bareName(j++).toString();
    refs_.append(ref);
    return j;
}

void Scope::enter(size_t b, size_t e) {
    refs_.clear();
    // Indexed by parenthesis depth: a comma starts another table reference only inside a FROM
    // list, so commas in a select list or a call name no table.
    std::vector<bool> fromList{false}; // per depth: inside a FROM list, where commas name tables
    size_t depth = 0;
    for (size_t j = b; j < e; ++j) {
        const Token& tk = t_.tokens()[j];
        if (tk.type == T::LParen) {
            // Each new depth starts outside a FROM list, and the vector is sized to depth + 1 so
            // the index stays in range.
            fromList.resize(++depth + 1, false);
            fromList[depth] = false;
            continue;
        }
        if (tk.type == T::RParen) {
            // An unmatched ")" leaves depth at zero instead of wrapping the unsigned count.
            if (depth > 0) --depth;
            continue;
        }
        const bool afterOn = j > b && t_.isKw(j - 1, Kw::On); // ON DELETE / ON UPDATE of a key
        // UPDATE and DELETE name their table right after them only when FROM does not follow;
        // "DELETE FROM T" is read at FROM instead. Only FROM opens a comma list, while JOIN, INTO,
        // UPDATE and DELETE read one reference.
        if (tk.kw == Kw::From || t_.isWord(j, "JOIN") || tk.kw == Kw::Into ||
            ((tk.kw == Kw::Update || tk.kw == Kw::Delete) && !afterOn && !t_.isKw(j + 1, Kw::From))) {
            fromList[depth] = tk.kw == Kw::From;
            // readRef returns the index after the reference; the -1 offsets the loop's ++j.
            j = readRef(j + 1, e) - 1;
        } else if (tk.type == T::Comma && fromList[depth]) {
            j = readRef(j + 1, e) - 1;
        } else if (tk.kw == Kw::Union || tk.kw == Kw::Except || tk.kw == Kw::Intersect || tk.kw == Kw::On ||
                   tk.kw == Kw::Set || t_.isWord(j, "WHERE") || t_.isWord(j, "GROUP") ||
                   t_.isWord(j, "ORDER") || t_.isWord(j, "HAVING")) {
            // These words end a FROM list at the current depth, so later commas there stop naming
            // tables.
            fromList[depth] = false;
        }
    }
}

QString Scope::tableOf(QStringView qualifier) const {
    for (const TableRef& r : refs_)
        if (r.alias.compare(qualifier, Qt::CaseInsensitive) == 0) return r.name;
    // A qualifier that is no alias is taken as the table's own name, without any "@Admin_" prefix.
    return tableName(qualifier);
}

std::optional<Column> Scope::columnAt(size_t i) const {
    if (!t_.isName(i, t_.size())) return std::nullopt;
    const QStringView name = t_.bareName(i);
    // A qualified "x.col" looks only in the table x stands for; the qualifier may be a variable
    // token as well as a name.
    if (i >= 2 && t_.isType(i - 1, T::Dot)) {
        const QStringView qualifier = t_.isType(i - 2, T::Var) ? t_.text(i - 2) : t_.bareName(i - 2);
        return find(tableOf(qualifier), name);
    }
    std::optional<Column> found;
    for (const TableRef& r : refs_) {
        // An unqualified name is searched in every named reference; derived tables have no name to
        // look up and are skipped.
        if (r.name.isEmpty()) continue;
        const auto c = find(r.name, name);
        if (!c) continue;
        // When two tables hold the name with different kinds, only the name is returned, with
        // Unknown kind, and the search stops.
        if (found && found->kind != c->kind) return Column{c->name}; // two tables disagree
        // Same kind but different declared types keeps the kind and clears the type: x
        // DECIMAL(18,2) in A and x MONEY in B give Decimal with an empty type.
        if (found && found->type.compare(c->type, Qt::CaseInsensitive) != 0)
            found->type.clear();
        else
            found = c;
    }
    return found;
}

Kind Scope::column(size_t i) const {
    const auto c = columnAt(i);
    return c ? c->kind : Kind::Unknown;
}

QString Scope::typeEndingAt(size_t j, size_t b) const {
    // npos, an index before b or past the tokens, or a keyword gives no type.
    if (j == npos || j < b || j >= t_.size() || t_.tokens()[j].kw != Kw::None) return QString();
    const auto c = columnAt(j);
    return c ? c->type : QString();
}

QString Scope::typeStartingAt(size_t j, size_t e) const {
    if (!t_.isName(j, e) || t_.tokens()[j].kw != Kw::None) return QString();
    size_t last = j;
    // Walks over "a.b.c" to its last name, which is the column.
    while (t_.isType(last + 1, T::Dot) && t_.isName(last + 2, e))
        last += 2;
    // A name followed by "(" is a call, not a column.
    if (t_.isType(last + 1, T::LParen)) return QString();
    const auto c = columnAt(last);
    return c ? c->type : QString();
}

Kind Scope::call(size_t i) const {
    const Token& tk = t_.tokens()[i];
    const size_t open = i + 1;
    const size_t close = t_.closingParen(open);
    switch (tk.kw) {
    case Kw::Convert:
        // CONVERT's kind is that of its first argument, the target type: CONVERT(VARCHAR(10), x)
        // is Text.
        return t_.isName(i + 2, close) ? kindOfDeclaredType(t_.bareName(i + 2)) : Kind::Unknown;
    case Kw::Cast: {
        int depth = 0;
        // depth becomes 1 at the call's own "(", so only an AS at that depth belongs to this CAST;
        // an AS in a nested call or subquery is passed over.
        for (size_t j = open; j < close; ++j) {
            if (t_.isType(j, T::LParen)) ++depth;
            if (t_.isType(j, T::RParen)) --depth;
            if (depth == 1 && t_.isKw(j, Kw::As) && t_.isName(j + 1, close))
                return kindOfDeclaredType(t_.bareName(j + 1));
        }
        return Kind::Unknown;
    }
    case Kw::Isnull:
        // ISNULL takes the kind of its first argument.
        return startingAt(open + 1, close);
    default:
        break;
    }
    if (tk.flags & TextFn) return Kind::Text;
    const QStringView name = t_.text(i);
    for (const char* first : {"COALESCE", "MAX", "MIN"})
        if (name.compare(QLatin1String(first), Qt::CaseInsensitive) == 0) return startingAt(open + 1, close);
    if (name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("AVG"), Qt::CaseInsensitive) == 0) {
        // DISTINCT is skipped before the argument; SUM and AVG keep a numeric argument's kind, so
        // SUM over INT is Integer, and anything else gives Unknown.
        const Kind arg = startingAt(t_.isKw(open + 1, Kw::Distinct) ? open + 2 : open + 1, close);
        return arg == Kind::Integer || arg == Kind::Decimal ? arg : Kind::Unknown;
    }
    return functionKind(name);
}

// The kind of a value written as it is: a quoted text, a number, @@IDENTITY.
std::optional<Kind> Scope::valueKind(size_t j) const {
    switch (t_.tokens()[j].type) {
    case T::Str:
    case T::NStr:
        return Kind::Text;
    case T::Number:
        return numberKindOf(t_.text(j));
    case T::Var:
        // Any "@@" variable counts as Integer and other variables as Unknown; nullopt means the
        // token is no plain value and the caller looks further.
        return t_.text(j).startsWith(QLatin1String("@@")) ? Kind::Integer : Kind::Unknown;
    default:
        return std::nullopt;
    }
}

Kind Scope::endingAt(size_t j, size_t b) const {
    if (j == npos || j < b || j >= t_.size()) return Kind::Unknown;
    if (const auto value = valueKind(j)) return *value;
    const Token& tk = t_.tokens()[j];
    switch (tk.type) {
    case T::Word:
        if (tk.kw == Kw::CurrentTimestamp) return Kind::Date;
        // A keyword other than CURRENT_TIMESTAMP is no operand; a plain word is looked up as a
        // column.
        if (tk.kw != Kw::None) return Kind::Unknown;
        [[fallthrough]];
    case T::Bracket:
    case T::Quoted:
        return column(j);
    case T::RParen: {
        const size_t open = t_.openingParen(j);
        // The matching "(" has to lie inside the statement's range.
        if (open == npos || open < b) return Kind::Unknown;
        // A ")" closes a call when a non-delimiting name stands before its "("; otherwise "(x)"
        // with one token inside takes that token's kind, and a longer parenthesised expression
        // stays Unknown.
        if (open > b && (t_.isName(open - 1, t_.size()) && !(t_.tokens()[open - 1].flags & Delim)))
            return call(open - 1);
        return j == open + 2 ? endingAt(j - 1, open + 1) : Kind::Unknown;
    }
    default:
        return Kind::Unknown;
    }
}

Kind Scope::startingAt(size_t j, size_t e) const {
    if (j >= e || j >= t_.size()) return Kind::Unknown;
    if (const auto value = valueKind(j)) return *value;
    const Token& tk = t_.tokens()[j];
    switch (tk.type) {
    case T::Op:
        // A sign counts only before a number: "-5" is Integer and "+1.5" is Decimal.
        return (t_.text(j) == u"-" || t_.text(j) == u"+") && t_.isType(j + 1, T::Number)
                   ? numberKindOf(t_.text(j + 1))
                   : Kind::Unknown;
    case T::LParen: {
        const size_t close = t_.closingParen(j);
        // Only "(x)" with a single token inside is looked through.
        return close == j + 2 ? startingAt(j + 1, close) : Kind::Unknown;
    }
    case T::Word:
        if (tk.kw == Kw::CurrentTimestamp) return Kind::Date;
        [[fallthrough]];
    case T::Bracket:
    case T::Quoted: {
        size_t last = j;
        while (t_.isType(last + 1, T::Dot) && t_.isName(last + 2, e))
            last += 2;
        // A dotted name followed by "(" is a call, classified at its last part.
        if (t_.isType(last + 1, T::LParen)) return call(last);
        // A lone keyword is no column.
        if (tk.kw != Kw::None && last == j) return Kind::Unknown;
        return column(last);
    }
    default:
        return Kind::Unknown;
    }
}

std::unordered_map<size_t, Target> Scope::writeTargets(size_t head, size_t e) const {
    std::unordered_map<size_t, Target> out;
    const auto target = [&](const QString& table, QStringView column) {
        const auto c = find(table, column);
        // A column the table lacks gives an empty Target: Unknown kind and no type.
        return c ? Target{c->kind, c->type} : Target{};
    };
    // The items of a list between b and e, split by commas outside parentheses; each goes to the
    // item's column.
    const auto items = [&](size_t b, size_t end, const auto& kindOfItem, const auto& stop) {
        size_t start = b;
        int n = 0, depth = 0;
        for (size_t j = b; j <= end; ++j) {
            // An item ends at a top-level comma, at end, or where stop says the list ends, checked
            // only at depth zero; the ending token is not part of the item, which is passed as the
            // half-open range start..j with n counting from zero.
            const bool atEnd = j == end || (depth == 0 && stop(j));
            if (!atEnd) {
                if (t_.isType(j, T::LParen)) ++depth;
                if (t_.isType(j, T::RParen)) --depth;
                if (depth != 0 || !t_.isType(j, T::Comma)) continue;
            }
            kindOfItem(start, j, n++);
            start = j + 1;
            if (atEnd) break;
        }
    };
    const auto literalAt = [&](size_t s, size_t t) {
        if (s >= t) return false;
        const T type = t_.tokens()[s].type;
        const bool marker = type == T::Op && t_.text(s) == u"?";
        if (type != T::Str && type != T::NStr && type != T::Number && !marker) return false;
        // A literal or "?" counts only alone, followed by AS, or followed by one name as its
        // alias: "5", "'a' AS x" and "5 x" count, "5 + 1" does not.
        return t == s + 1 || t_.isKw(s + 1, Kw::As) || (t == s + 2 && t_.isName(s + 1, t));
    };
    // Where the value of an item s..t ends: before its alias, when a select list's item has one.
    const auto valueEnd = [&](size_t s, size_t t, bool aliased) {
        // Only an item of two or more tokens whose last token is a non-keyword name can end in an
        // alias.
        if (!aliased || t < s + 2 || !t_.isName(t - 1, t) || t_.tokens()[t - 1].kw != Kw::None) return t;
        if (t_.isKw(t - 2, Kw::As)) return t - 2;
        const Token& before = t_.tokens()[t - 2];
        // The name is an alias only when the token before it ends an operand: in "price * 2 total"
        // the value ends before "total", while in "x.total" a dot precedes it and the whole item
        // is the value.
        const bool endsOperand = before.type == T::Str || before.type == T::NStr ||
                                 before.type == T::Number || before.type == T::RParen ||
                                 before.type == T::Bracket || before.type == T::Quoted ||
                                 (before.type == T::Word && (before.kw == Kw::None || before.kw == Kw::End));
        return endsOperand ? t - 1 : t;
    };
    // The value s..t goes into `column`. A marker matters only to a number column.
    const auto write = [&](size_t s, size_t t, const Target& column, bool aliased) {
        if (s >= t) return;
        const bool number = column.kind == Kind::Integer || column.kind == Kind::Decimal;
        if (literalAt(s, t)) {
            // A "?" marker is recorded only for a number column; other literals are recorded for
            // every column.
            if (number || t_.tokens()[s].type != T::Op) out[s] = column;
        } else if (number) {
            Target value = column;
            value.end = valueEnd(s, t, aliased);
            out[s] = std::move(value);
        }
    };
    if (t_.isKw(head, Kw::Insert)) {
        size_t j = head + 1;
        if (t_.isKw(j, Kw::Into)) ++j;
        size_t next;
        const QString table = readName(j, e, next);
        if (table.isEmpty()) return out;
        QList<Target> columns;
        j = next;
        // "INSERT T (SELECT ...)" holds no column list; without one, the table's columns are taken
        // in order.
        if (t_.isType(j, T::LParen) && !t_.isKw(j + 1, Kw::Select)) {
            const size_t close = t_.closingParen(j);
            for (size_t k = j + 1; k < close; ++k)
                if (t_.isName(k, close)) columns.append(target(table, t_.bareName(k)));
            j = close + 1;
        } else {
            for (const Column& c : columnsOf(table))
                columns.append(Target{c.kind, c.type});
        }
        const auto assign = [&](size_t s, size_t t, int n) {
            // Values beyond the known columns are ignored.
            if (n < columns.size()) write(s, t, columns[n], false);
        };
        const auto never = [](size_t) { return false; };
        if (t_.isKw(j, Kw::Values)) {
            // Each row of "VALUES (...), (...)" is paired with the columns by position; reading
            // stops at the first row not introduced by a comma and "(".
            for (size_t k = j + 1; t_.isType(k, T::LParen) && k < e;) {
                const size_t close = t_.closingParen(k);
                items(k + 1, close, assign, never);
                k = close + 1;
                if (!t_.isType(k, T::Comma)) break;
                ++k;
            }
        } else if (t_.isKw(j, Kw::Select)) {
            ++j;
            if (t_.isKw(j, Kw::Distinct) || t_.isKw(j, Kw::All)) ++j;
            // TOP n or TOP (expr) is skipped, so j lands on the first select item.
            if (t_.isKw(j, Kw::Top)) j = t_.isType(j + 1, T::LParen) ? t_.closingParen(j + 1) + 1 : j + 2;
            if (t_.isKw(j, Kw::Percent)) ++j;
            bool star = false; // after SELECT *, no item tells its column
            const auto assignAliased = [&](size_t s, size_t t, int n) {
                // Once an item ends in "*" (SELECT * or T.*), that item and all later ones stop
                // matching columns by position.
                star = star || (t > s && t_.isType(t - 1, T::Op) && t_.text(t - 1) == u"*");
                if (!star && n < columns.size()) write(s, t, columns[n], true);
            };
            // The select list ends at a delimiting word, except those that may appear inside an
            // item's expression: AS, CASE, WHEN, THEN, ELSE, END, AND, OR, NOT, IS, IN, BETWEEN
            // and LIKE.
            items(j, e, assignAliased, [&](size_t k) {
                const Token& tk = t_.tokens()[k];
                return (tk.flags & Delim) && tk.kw != Kw::As && tk.kw != Kw::Case && tk.kw != Kw::When &&
                       tk.kw != Kw::Else && tk.kw != Kw::End && tk.kw != Kw::And && tk.kw != Kw::Not &&
                       !t_.isWord(k, "THEN") && !t_.isWord(k, "IS") && !t_.isWord(k, "OR") &&
                       tk.kw != Kw::In && tk.kw != Kw::Between && !t_.isWord(k, "LIKE");
            });
        }
    } else if (t_.isKw(head, Kw::Update)) {
        size_t j;
        const QString name = readName(head + 1, e, j);
        if (name.isEmpty()) return out;
        // The name after UPDATE may be an alias from a later FROM, so tableOf resolves it, as in
        // "UPDATE x SET ... FROM T x".
        const QString table = tableOf(name);
        // A hint group "WITH (...)" before SET is skipped.
        if (t_.isKw(j, Kw::With) && t_.isType(j + 1, T::LParen)) j = t_.closingParen(j + 1) + 1;
        if (!t_.isKw(j, Kw::Set)) return out;
        items(
            j + 1, e,
            [&](size_t s, size_t t, int) {
                size_t column = s;
                // In "SET a.col = value" the column is the last dotted name; only items of the
                // form name = value are recorded, with the value starting after "=".
                while (t_.isType(column + 1, T::Dot) && t_.isName(column + 2, t))
                    column += 2;
                if (!t_.isName(column, t) || !t_.isType(column + 1, T::Op) || t_.text(column + 1) != u"=")
                    return;
                write(column + 2, t, target(table, t_.bareName(column)), false);
            },
            [&](size_t k) {
                // SET items end at FROM, WHERE or OUTPUT.
                return t_.isKw(k, Kw::From) || t_.isWord(k, "WHERE") || t_.isWord(k, "OUTPUT");
            });
    }
    return out;
}

} // namespace platform::sqlite::tsql
