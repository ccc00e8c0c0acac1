/*
 * Tests tokenize from tsqltokens. It splits a T-SQL text into tokens, each holding a type, a
 * position and length in the text, a keyword, flags and marks for blanks and line breaks. On bad
 * input it returns a Failure carrying the native error number and the message SQL Server would
 * give. A helper renders the tokens as short texts so that a whole statement can be compared at
 * once.
 */
#include "sqlitefixture.h"

#include "platform/sqlite/tsqltokens.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::sqlite::tsql;
using testsupport::u8;

// The tokens of a text as "type:text" items; punctuation as its text alone.
QStringList tokens(const QString& text) {
    // Any failure message makes the test fail here, so a call to tokens asserts that the text
    // tokenizes cleanly.
    std::vector<Token> out;
    const Failure f = tokenize(text, out);
    EXPECT_EQ(f.message, QString()) << text.toStdString();
    // Indexed by int(t.type), so the order must follow the Token type enumeration. Entries 7 to 11
    // are empty and print no prefix.
    static const char* const names[] = {"Word", "Var", "Str", "NStr", "Bracket", "Quoted", "Number",
                                        "",     "",    "",    "",     "",        "Op"};
    QStringList items;
    for (const Token& t : out) {
        const QString name = QLatin1String(names[int(t.type)]);
        // pos and len index the original text, so mid gives the token exactly as written, quotes
        // and doubled quotes included.
        items << (name.isEmpty() ? QString() : name + QLatin1Char(':')) + text.mid(t.pos, t.len);
    }
    return items;
}

TEST(TsqlTokens, QuotedTextsNamesAndCommentsStayWhole) {
    // The comment after "--" runs to the end of the line and yields no token; its quote opens no
    // string. A doubled "]" or "\"" stays inside its token.
    EXPECT_EQ(tokens(u8("SELECT [a]]b], \"q\"\"q\", 'it''s', N'x' FROM T -- 'comment\n")),
              (QStringList{u8("Word:SELECT"), u8("Bracket:[a]]b]"), u8(","), u8("Quoted:\"q\"\"q\""), u8(","),
                           u8("Str:'it''s'"), u8(","), u8("NStr:N'x'"), u8("Word:FROM"), u8("Word:T")}));
    EXPECT_EQ(tokens(u8("a/* x /* nested */ y */+@v<>@@ROWCOUNT")),
              (QStringList{u8("Word:a"), u8("Op:+"), u8("Var:@v"), u8("Op:<>"), u8("Var:@@ROWCOUNT")}));
    EXPECT_EQ(tokens(u8("1.5e-3 .5 0x1F 12.")),
              (QStringList{u8("Number:1.5e-3"), u8("Number:.5"), u8("Number:0x1F"), u8("Number:12.")}));
    // A leading "#" and non-ASCII letters belong to the word; "." and parentheses are separate
    // punctuation.
    EXPECT_EQ(tokens(u8("#tmp.año(x);")), (QStringList{u8("Word:#tmp"), u8("."), u8("Word:año"), u8("("),
                                                      u8("Word:x"), u8(")"), u8(";")}));
}

TEST(TsqlTokens, KeywordsAreKnownWithoutRegardToCase) {
    std::vector<Token> out;
    // The failure is ignored here; only the keywords and flags are checked.
    tokenize(u8("select Top nolock Foo"), out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kw, Kw::Select);
    EXPECT_TRUE(out[0].flags & Start);
    EXPECT_EQ(out[1].kw, Kw::Top);
    // "nolock" maps to Kw::Hint, so a table hint is known by one shared keyword value.
    EXPECT_EQ(out[2].kw, Kw::Hint);
    EXPECT_EQ(out[3].kw, Kw::None);
}

TEST(TsqlTokens, BlanksAndLineBreaksMarkTheNextToken) {
    std::vector<Token> out;
    tokenize(u8("a b\r\nc/**/d"), out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FALSE(out[0].space);
    EXPECT_TRUE(out[1].space);
    EXPECT_FALSE(out[1].newline);
    EXPECT_TRUE(out[2].newline);
    EXPECT_TRUE(out[3].space);
}

TEST(TsqlTokens, UnclosedTextsCommentsAndParenthesesFailAsSqlServerDoes) {
    const struct {
        const char* text;
        int native;
        const char* message;
    } cases[] = {
        {"SELECT 'abc", 105, "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT N'abc", 105, "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT [abc", 105, "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT * FROM T /* x", 113, "Missing end comment mark '*/'."},
        {"SELECT A) FROM T", 102, "Incorrect syntax near ')'."},
        {"SELECT (A FROM T", 102, "Incorrect syntax: a '(' is never closed."},
    };
    // Each case gets a fresh vector, so tokens left by an earlier failing case cannot affect the
    // next one.
    for (const auto& c : cases) {
        std::vector<Token> out;
        const Failure f = tokenize(u8(c.text), out);
        EXPECT_EQ(f.native, c.native) << c.text;
        EXPECT_EQ(f.message, u8(c.message)) << c.text;
    }
}

} // namespace
