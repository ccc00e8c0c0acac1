#pragma once

// The tokens of a SQL Server text: words and keywords, variables, quoted texts, [bracketed] and
// "quoted" names, numbers and punctuation. Blanks and comments only mark the token after them.

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace platform::sqlite::tsql {

enum class T : quint8 { Word, Var, Str, NStr, Bracket, Quoted, Number, LParen, RParen, Comma, Semi, Dot, Op };

enum class Kw : quint8 {
    None,
    All,
    Alter,
    And,
    As,
    Begin,
    Between,
    Case,
    Cast,
    Catch,
    Collate,
    Commit,
    Convert,
    Create,
    CurrentTimestamp,
    DateAdd,
    DateDiff,
    DatePart,
    Declare,
    Delete,
    Distinct,
    Drop,
    Else,
    End,
    Except,
    Exec,
    Exists,
    For,
    From,
    Go,
    Hint,
    If,
    In,
    Insert,
    Intersect,
    Into,
    Isnull,
    Left,
    Not,
    On,
    Percent,
    Print,
    Right,
    Rollback,
    Save,
    ScopeIdentity,
    Select,
    Set,
    Sysdatetime,
    Ties,
    Top,
    Tran,
    Truncate,
    Try,
    Union,
    Update,
    Use,
    Values,
    When,
    With,
    Other, // a keyword with no rewrite of its own
};

// What a keyword does to the statement around it.
enum : quint8 {
    Delim = 1,  // ends an operand chain (clause and logic words)
    Start = 2,  // may begin a statement of a batch
    TextFn = 4, // a function that returns text: "+" next to it joins texts
};

struct Keyword {
    const char* name;
    Kw kw;
    quint8 flags;
};

// The keyword a word is, or nullptr.
const Keyword* findKeyword(QStringView word);

struct Token {
    T type = T::Op;
    Kw kw = Kw::None;
    quint8 flags = 0;
    bool space = false;   // blanks, a line break or a comment before it
    bool newline = false; // a line break before it
    int pos = 0;
    int len = 0;
};

// Character classes of ASCII; other characters are letters when Unicode says so.
enum : quint8 { Blank = 1, WordStart = 2, WordChar = 4 };
inline constexpr std::array<quint8, 128> kClasses = [] {
    std::array<quint8, 128> c{};
    for (char ch : {' ', '\t', '\r', '\n', '\f', '\v'})
        c[size_t(ch)] = Blank;
    for (int ch = 'a'; ch <= 'z'; ++ch)
        c[size_t(ch)] = c[size_t(ch - 32)] = WordStart | WordChar;
    c['_'] = c['#'] = WordStart | WordChar;
    for (int ch = '0'; ch <= '9'; ++ch)
        c[size_t(ch)] = WordChar;
    c['@'] = c['$'] = WordChar;
    return c;
}();

inline bool isBlank(char16_t c) {
    return c < 128 && (kClasses[c] & Blank);
}
inline bool isDigit(char16_t c) {
    return c >= '0' && c <= '9';
}
inline bool isWordStart(char16_t c) {
    return c < 128 ? (kClasses[c] & WordStart) != 0 : QChar(c).isLetter();
}
inline bool isWordChar(char16_t c) {
    return c < 128 ? (kClasses[c] & WordChar) != 0 : QChar(c).isLetter();
}

struct Failure {
    QString message;
    int native = 0;
};

// Splits the text into tokens; a failure carries SQL Server's message and number.
Failure tokenize(const QString& text, std::vector<Token>& out);

} // namespace platform::sqlite::tsql
