/*
 * Turns T-SQL text into a flat vector of tokens and recognises keywords through a hash table built
 * from a fixed, alphabetically ordered list. tokenize walks the text once, skipping blanks and
 * both comment styles, and records on each token whether blanks or a line break came before it.
 * Each word is passed to findKeyword, which builds one shared KeywordTable on first use; the
 * matched keyword's kind and flags are copied onto the token. Strings, quoted names, numbers,
 * variables and operators are scanned in place, and a final pass checks that parentheses balance.
 * Any error stops tokenizing and is returned as a Failure with a message and a number.
 */
#include "tsqltokens.h"

#include <cstring>

namespace platform::sqlite::tsql {

namespace {

// Each entry pairs an upper-case name with its Kw kind and a flag mask that tokenize copies onto
// matching word tokens. Several spellings can share one kind, as EXEC and EXECUTE, or TRAN,
// TRANSACTION and WORK. Names must be upper case and at most 24 characters long, because find
// upper-cases the word and rejects longer ones.
constexpr std::array kKeywords{
    Keyword{"ALL", Kw::All, Delim},
    Keyword{"ALTER", Kw::Alter, Delim | Start},
    Keyword{"AND", Kw::And, Delim},
    Keyword{"AS", Kw::As, Delim},
    Keyword{"ASC", Kw::Other, Delim},
    Keyword{"BEGIN", Kw::Begin, Delim | Start},
    Keyword{"BETWEEN", Kw::Between, Delim},
    Keyword{"BY", Kw::Other, Delim},
    Keyword{"CASE", Kw::Case, Delim},
    Keyword{"CAST", Kw::Cast, 0},
    Keyword{"CATCH", Kw::Catch, 0},
    Keyword{"CHAR", Kw::Other, TextFn},
    Keyword{"COLLATE", Kw::Collate, 0},
    Keyword{"COMMIT", Kw::Commit, Delim | Start},
    Keyword{"CONVERT", Kw::Convert, 0},
    Keyword{"CREATE", Kw::Create, Delim | Start},
    Keyword{"CROSS", Kw::Other, Delim},
    Keyword{"CURRENT_TIMESTAMP", Kw::CurrentTimestamp, 0},
    Keyword{"DATEADD", Kw::DateAdd, 0},
    Keyword{"DATEDIFF", Kw::DateDiff, 0},
    Keyword{"DATEPART", Kw::DatePart, 0},
    Keyword{"DECLARE", Kw::Declare, Delim | Start},
    Keyword{"DELETE", Kw::Delete, Delim | Start},
    Keyword{"DESC", Kw::Other, Delim},
    Keyword{"DISTINCT", Kw::Distinct, Delim},
    Keyword{"DROP", Kw::Drop, Delim | Start},
    Keyword{"ELSE", Kw::Else, Delim},
    Keyword{"END", Kw::End, Delim},
    Keyword{"ESCAPE", Kw::Other, Delim},
    Keyword{"EXCEPT", Kw::Except, Delim},
    Keyword{"EXEC", Kw::Exec, Delim | Start},
    Keyword{"EXECUTE", Kw::Exec, Delim | Start},
    Keyword{"EXISTS", Kw::Exists, Delim},
    Keyword{"FOR", Kw::For, Delim},
    Keyword{"FORCESCAN", Kw::Hint, 0},
    Keyword{"FORCESEEK", Kw::Hint, 0},
    Keyword{"FROM", Kw::From, Delim},
    Keyword{"FULL", Kw::Other, Delim},
    Keyword{"GO", Kw::Go, Start},
    Keyword{"GRANT", Kw::Other, Delim | Start},
    Keyword{"GROUP", Kw::Other, Delim},
    Keyword{"HAVING", Kw::Other, Delim},
    Keyword{"HOLDLOCK", Kw::Hint, 0},
    Keyword{"IF", Kw::If, Delim | Start},
    Keyword{"IN", Kw::In, Delim},
    Keyword{"INDEX", Kw::Hint, 0},
    Keyword{"INNER", Kw::Other, Delim},
    Keyword{"INSERT", Kw::Insert, Delim | Start},
    Keyword{"INTERSECT", Kw::Intersect, Delim},
    Keyword{"INTO", Kw::Into, Delim},
    Keyword{"IS", Kw::Other, Delim},
    Keyword{"ISNULL", Kw::Isnull, 0},
    Keyword{"JOIN", Kw::Other, Delim},
    Keyword{"LEFT", Kw::Left, TextFn},
    Keyword{"LIKE", Kw::Other, Delim},
    Keyword{"LOWER", Kw::Other, TextFn},
    Keyword{"LTRIM", Kw::Other, TextFn},
    Keyword{"NCHAR", Kw::Other, TextFn},
    Keyword{"NOEXPAND", Kw::Hint, 0},
    Keyword{"NOLOCK", Kw::Hint, 0},
    Keyword{"NOT", Kw::Not, Delim},
    Keyword{"NOWAIT", Kw::Hint, 0},
    Keyword{"ON", Kw::On, Delim},
    Keyword{"OR", Kw::Other, Delim},
    Keyword{"ORDER", Kw::Other, Delim},
    Keyword{"OUTER", Kw::Other, Delim},
    Keyword{"PAGLOCK", Kw::Hint, 0},
    Keyword{"PERCENT", Kw::Percent, 0},
    Keyword{"PRINT", Kw::Print, Delim | Start},
    Keyword{"READCOMMITTED", Kw::Hint, 0},
    Keyword{"READCOMMITTEDLOCK", Kw::Hint, 0},
    Keyword{"READPAST", Kw::Hint, 0},
    Keyword{"READUNCOMMITTED", Kw::Hint, 0},
    Keyword{"REPEATABLEREAD", Kw::Hint, 0},
    Keyword{"REPLACE", Kw::Other, TextFn},
    Keyword{"REPLICATE", Kw::Other, TextFn},
    Keyword{"REVOKE", Kw::Other, Delim | Start},
    Keyword{"RIGHT", Kw::Right, TextFn},
    Keyword{"ROLLBACK", Kw::Rollback, Delim | Start},
    Keyword{"ROWLOCK", Kw::Hint, 0},
    Keyword{"RTRIM", Kw::Other, TextFn},
    Keyword{"SAVE", Kw::Save, Delim | Start},
    Keyword{"SCOPE_IDENTITY", Kw::ScopeIdentity, 0},
    Keyword{"SELECT", Kw::Select, Delim | Start},
    Keyword{"SERIALIZABLE", Kw::Hint, 0},
    Keyword{"SET", Kw::Set, Delim | Start},
    Keyword{"SNAPSHOT", Kw::Hint, 0},
    Keyword{"SPACE", Kw::Other, TextFn},
    Keyword{"STR", Kw::Other, TextFn},
    Keyword{"SUBSTRING", Kw::Other, TextFn},
    Keyword{"SYSDATETIME", Kw::Sysdatetime, 0},
    Keyword{"TABLOCK", Kw::Hint, 0},
    Keyword{"TABLOCKX", Kw::Hint, 0},
    Keyword{"THEN", Kw::Other, Delim},
    Keyword{"TIES", Kw::Ties, 0},
    Keyword{"TOP", Kw::Top, Delim},
    Keyword{"TRAN", Kw::Tran, 0},
    Keyword{"TRANSACTION", Kw::Tran, 0},
    Keyword{"TRIM", Kw::Other, TextFn},
    Keyword{"TRUNCATE", Kw::Truncate, Delim | Start},
    Keyword{"TRY", Kw::Try, 0},
    Keyword{"UNION", Kw::Union, Delim},
    Keyword{"UPDATE", Kw::Update, Delim | Start},
    Keyword{"UPDLOCK", Kw::Hint, 0},
    Keyword{"UPPER", Kw::Other, TextFn},
    Keyword{"USE", Kw::Use, Delim | Start},
    Keyword{"VALUES", Kw::Values, Delim},
    Keyword{"WHEN", Kw::When, Delim},
    Keyword{"WHERE", Kw::Other, Delim},
    Keyword{"WITH", Kw::With, Delim},
    Keyword{"WORK", Kw::Tran, 0},
    Keyword{"XLOCK", Kw::Hint, 0},
};

// Keywords by a hash of their capitals, built once; a word is looked up with one probe or two.
class KeywordTable {
public:
    // Inserts every keyword by linear probing: on a taken slot it steps to the next one, wrapping
    // from 511 back to 0. With far fewer keywords than the 512 slots, empty slots always remain,
    // so both this loop and the probe loop in find end.
    KeywordTable() {
        for (const Keyword& k : kKeywords) {
            const size_t len = std::strlen(k.name);
            size_t slot = hash(k.name, len) & kMask;
            while (slots_[slot])
                slot = (slot + 1) & kMask;
            slots_[slot] = &k;
        }
    }
    const Keyword* find(QStringView word) const {
        constexpr qsizetype kMaxLen = 24;
        // Longer words cannot be keywords, and the cap keeps the copy inside the fixed upper
        // buffer.
        if (word.size() > kMaxLen) return nullptr;
        char upper[kMaxLen];
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = word[i].unicode();
            // A non-ASCII character rules the word out, and only a to z are upper-cased, so
            // matching ignores case for ASCII letters only.
            if (c >= 0x80) return nullptr;
            upper[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
        }
        const size_t len = size_t(word.size());
        // upper has no terminating zero, so the comparison is bounded by len, and name[len] must
        // then be the end of the name. For the word in, the INTO slot passes strncmp on IN but
        // fails because name[2] is T. An empty word never matches, because every name has a first
        // character. Probing stops at the first empty slot, the slot where the constructor would
        // have placed this word.
        for (size_t slot = hash(upper, len) & kMask; slots_[slot]; slot = (slot + 1) & kMask) {
            const char* name = slots_[slot]->name;
            if (std::strncmp(name, upper, len) == 0 && name[len] == 0) return slots_[slot];
        }
        return nullptr;
    }

private:
    static constexpr size_t kMask = 511;
    // FNV-1a over the bytes in 32 bits; only the low nine bits choose the slot, through kMask. The
    // constructor and find must hash the same upper-case bytes for a lookup to hit.
    static size_t hash(const char* s, size_t len) {
        quint32 h = 2166136261u;
        for (size_t i = 0; i < len; ++i)
            h = (h ^ quint8(s[i])) * 16777619u;
        return h;
    }
    std::array<const Keyword*, kMask + 1> slots_{};
};

} // namespace

const Keyword* findKeyword(QStringView word) {
    // Built on the first call and shared afterwards; C++ runs this static initialisation only
    // once, even with concurrent callers.
    static const KeywordTable table;
    return table.find(word);
}

// Splits the text into tokens. Blanks and comments only mark the next token.
Failure tokenize(const QString& text, std::vector<Token>& out) {
    const QChar* d = text.constData();
    const int n = int(text.size());
    // Capacity guess of one token per four characters, so 100 characters reserve 29 slots; the
    // vector still grows past this if needed.
    out.reserve(size_t(n / 4) + 4);
    // These flags record what came before the next token and are cleared once that token takes
    // them.
    bool space = false, newline = false;
    int i = 0;
    while (i < n) {
        const char16_t c = d[i].unicode();
        const char16_t next = i + 1 < n ? d[i + 1].unicode() : 0;
        if (isBlank(c)) {
            space = true;
            if (c == '\r' || c == '\n') newline = true;
            ++i;
            continue;
        }
        // A line comment runs up to the line break but not through it, so the break is read next
        // as a blank and still sets newline.
        if (c == '-' && next == '-') {
            while (i < n && d[i] != QLatin1Char('\n') && d[i] != QLatin1Char('\r'))
                ++i;
            space = true;
            continue;
        }
        if (c == '/' && next == '*') {
            // Nesting starts at zero because the loop reads the opening mark at i again and counts
            // it. With nested comments, only the close matching the outer opener ends the comment.
            // Line breaks inside a block comment do not set newline.
            int nesting = 0;
            for (;;) {
                if (i + 1 >= n) return {QStringLiteral("Missing end comment mark '*/'."), 113};
                if (d[i] == QLatin1Char('/') && d[i + 1] == QLatin1Char('*')) {
                    ++nesting;
                    i += 2;
                } else if (d[i] == QLatin1Char('*') && d[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--nesting == 0) break;
                } else {
                    ++i;
                }
            }
            space = true;
            continue;
        }
        Token t;
        t.pos = i;
        t.space = space;
        t.newline = newline;
        space = newline = false;
        // An N or n right before a quote starts a national string; the token span keeps the prefix
        // and the opening quote.
        if (c == '\'' || ((c == 'N' || c == 'n') && next == '\'')) {
            t.type = c == '\'' ? T::Str : T::NStr;
            i += c == '\'' ? 1 : 2;
            for (;;) {
                // The message quotes up to 40 characters that follow the opening quote.
                if (i >= n)
                    return {QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                .arg(text.mid(t.pos + (t.type == T::NStr ? 2 : 1), 40)),
                            105};
                if (d[i] == QLatin1Char('\'')) {
                    // Two quotes in a row are an escaped quote inside the literal, not its end, so
                    // 'it''s' is one token of length 7.
                    if (i + 1 < n && d[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == '[' || c == '"') {
            const QChar close = QLatin1Char(c == '[' ? ']' : '"');
            t.type = c == '[' ? T::Bracket : T::Quoted;
            ++i;
            for (;;) {
                if (i >= n)
                    return {QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                .arg(text.mid(t.pos + 1, 40)),
                            105};
                if (d[i] == close) {
                    // As with strings, a doubled closing mark belongs to the name, so [a]]b] is
                    // one bracket token.
                    if (i + 1 < n && d[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (isDigit(c) || (c == '.' && isDigit(next))) {
            t.type = T::Number;
            if (c == '0' && (next == 'x' || next == 'X')) {
                i += 2;
                // Any letters or digits QChar accepts are taken, with no check that they are hex
                // digits, so 0xZZ is a single number token.
                while (i < n && QChar(d[i]).isLetterOrNumber())
                    ++i;
            } else {
                // For .5 this loop takes nothing, and the dot branch then takes the dot and the 5.
                while (i < n && isDigit(d[i].unicode()))
                    ++i;
                if (i < n && d[i] == QLatin1Char('.')) {
                    ++i;
                    while (i < n && isDigit(d[i].unicode()))
                        ++i;
                }
                // An exponent is taken only when a digit follows the e and its optional sign. 1e+5
                // is one number, but 1e+ yields the number 1, after which e starts a word. The i +
                // 1 < n test leaves an e at the very end to the word branch.
                if (i + 1 < n && (d[i] == QLatin1Char('e') || d[i] == QLatin1Char('E'))) {
                    int j = i + 1;
                    if (d[j] == QLatin1Char('+') || d[j] == QLatin1Char('-')) ++j;
                    if (j < n && isDigit(d[j].unicode())) {
                        i = j;
                        while (i < n && isDigit(d[i].unicode()))
                            ++i;
                    }
                }
            }
        } else if (c == '@') {
            // The token includes the @ sign, so a lone @ still becomes a Var of length 1.
            t.type = T::Var;
            ++i;
            while (i < n && isWordChar(d[i].unicode()))
                ++i;
        } else if (isWordStart(c)) {
            t.type = T::Word;
            ++i;
            while (i < n && isWordChar(d[i].unicode()))
                ++i;
            if (const Keyword* k = findKeyword(QStringView(d + t.pos, i - t.pos))) {
                t.kw = k->kw;
                t.flags = k->flags;
            }
        } else {
            ++i;
            switch (c) {
            case '(':
                t.type = T::LParen;
                break;
            case ')':
                t.type = T::RParen;
                break;
            case ',':
                t.type = T::Comma;
                break;
            case ';':
                t.type = T::Semi;
                break;
            case '.':
                t.type = T::Dot;
                break;
            default:
                t.type = T::Op;
                // Only these pairs become two-character operators: <=, <>, >=, !=, !<, !> and ||.
                // Anything else stays one character, so >> gives two Op tokens.
                if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=') ||
                    (c == '!' && (next == '=' || next == '<' || next == '>')) || (c == '|' && next == '|'))
                    ++i;
            }
        }
        // The length covers the whole scanned span, including quotes, brackets and the N prefix.
        t.len = i - t.pos;
        out.push_back(t);
    }
    // Balance is checked on tokens, so parentheses inside strings, quoted names and comments do
    // not count. The first unmatched close fails at once, as in ( ) ), while an unclosed open
    // fails only after all tokens are read, as in ( (. Tokens already pushed stay in out when this
    // check fails.
    int depth = 0;
    for (const Token& t : out) {
        if (t.type == T::LParen) ++depth;
        if (t.type == T::RParen && --depth < 0) return {QStringLiteral("Incorrect syntax near ')'."), 102};
    }
    if (depth > 0) return {QStringLiteral("Incorrect syntax: a '(' is never closed."), 102};
    return {};
}

} // namespace platform::sqlite::tsql
