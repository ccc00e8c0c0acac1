// The MSSQL collation: SQL Server's default comparison, without regard to case or accents and
// ignoring trailing blanks.
#include "functionfamilies.h"

#include <QChar>

#include <array>

namespace platform::sqlite::fn {

namespace {

// Code points below this bound are folded once into a table; every other character is folded again
// on each call.
constexpr char32_t kTableSize = 0x250; // Latin-1 and Latin Extended-A/B: what Spanish text uses

char32_t foldSlow(char32_t c) {
    // Each pass replaces the character with the first character of its canonical decomposition, so
    // "É" becomes "E" and then "e" after case folding; a base outside the BMP arrives as a
    // surrogate pair and is rejoined.
    while (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) break;
        const char32_t base = d.front().isHighSurrogate() && d.size() > 1
                                  ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                  : char32_t(d.front().unicode());
        // Stops if a decomposition starts with the character itself, which would otherwise loop
        // forever.
        if (base == c) break;
        c = base;
    }
    return QChar::toCaseFolded(c);
}

const std::array<char16_t, kTableSize>& foldTable() {
    // Built once, on first use, by a function-local static.
    static const std::array<char16_t, kTableSize> table = [] {
        std::array<char16_t, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c)
            t[c] = char16_t(foldSlow(c));
        return t;
    }();
    return table;
}

char32_t fold(char32_t c) {
    return c < kTableSize ? foldTable()[c] : foldSlow(c);
}

// Sort weight of a folded character: blanks and controls, then punctuation, then digits, then
// letters, as SQL Server orders ASCII; everything else after, by code.
const std::array<quint16, 128>& asciiWeights() {
    static const std::array<quint16, 128> weights = [] {
        std::array<quint16, 128> w{};
        quint16 next = 0;
        // Traced: controls and blank take weights 0 to 32, punctuation 33 to 64, DEL 65, digits 66
        // to 75, and letters 76 to 101. Upper- and lowercase share a weight, so "A" and "a"
        // compare equal.
        for (int c = 0; c <= ' '; ++c)
            w[c] = next++;
        for (int c = '!'; c < 127; ++c)
            if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) w[c] = next++;
        w[127] = next++;
        for (int c = '0'; c <= '9'; ++c)
            w[c] = next++;
        for (int c = 'a'; c <= 'z'; ++c)
            w[c] = w[c - 32] = next++;
        return w;
    }();
    return weights;
}

quint32 weight(char32_t folded) {
    // Adding 0x100 puts every non-ASCII character after all ASCII weights, which stop at 101.
    return folded < 128 ? asciiWeights()[folded] : quint32(folded) + 0x100;
}

char32_t decodeUtf8(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    // A truncated sequence returns the bits read so far, and never reads past n.
    if (extra == 0) return c; // a stray continuation byte stands for itself
    while (extra-- > 0 && i < n && (s[i] & 0xC0) == 0x80)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

int compareMssql(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // Only trailing ASCII blanks are trimmed, so "abc  " equals "abc".
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const auto& ascii = asciiWeights();
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        quint32 wa, wb;
        // If only one side is ASCII, decodeUtf8 returns that byte unchanged, so both paths weigh
        // it alike.
        if (a[i] < 0x80 && b[j] < 0x80) {
            wa = ascii[a[i++]];
            wb = ascii[b[j++]];
        } else {
            wa = weight(fold(decodeUtf8(a, n1, i)));
            wb = weight(fold(decodeUtf8(b, n2, j)));
        }
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // With equal leading characters, the longer text sorts after the shorter one: "ab" comes
    // before "abc".
    return i < n1 ? 1 : j < n2 ? -1 : 0;
}

} // namespace

QString folded(const QString& s) {
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype k = 0; k < s.size(); ++k) {
        const char16_t c = s[k].unicode();
        // Works on UTF-16 units, so surrogate halves are copied unfolded and the length never
        // changes.
        o[k] = QChar(c < kTableSize ? foldTable()[c] : char16_t(QChar(c).isSurrogate() ? c : fold(c)));
    }
    return out;
}

void registerCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, "MSSQL", SQLITE_UTF8, nullptr, compareMssql, nullptr);
}

} // namespace platform::sqlite::fn
