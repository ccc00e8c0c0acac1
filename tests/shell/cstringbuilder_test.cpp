/*
 * Checks that cStringBuilder keeps a capacity of zero until first used, then grows in whole chunks
 * (8192 by default). Insert and Remove count from 0, and when out of range they raise error 9
 * without touching the text. TheString replaces the content, and with empty text it frees the
 * buffer. HeapMinimize shrinks to the fewest chunks that still hold the text, and Find counts from
 * 1 and gives 0 when nothing matches.
 */
#include "shell/cstringbuilder.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

// Any error other than platform::Error is not caught here and ends the test.
void expectError9(const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(cStringBuilder, GrowsByWholeChunks) {
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());
    sb.Append(QStringLiteral("abc"));
    EXPECT_EQ(sb.Length(), 3);
    EXPECT_EQ(sb.Capacity(), 8192);

    cStringBuilder big;
    big.Append(QString(10000, QLatin1Char('x')));
    // 10000 characters need two chunks of 8192, so the capacity is 16384.
    EXPECT_EQ(big.Capacity(), 16384);

    cStringBuilder small;
    small.setChunkSize(100);
    small.Append(QString(250, QLatin1Char('x')));
    // With chunks of 100, 250 characters take three chunks, so 300.
    EXPECT_EQ(small.Capacity(), 300);
}

TEST(cStringBuilder, InsertRemoveAndErrors) {
    cStringBuilder sb;
    sb.Append(QStringLiteral("abc"));
    sb.Insert(0, QStringLiteral("x"));
    EXPECT_EQ(sb.toString(), QStringLiteral("xabc"));
    sb.TheString(QStringLiteral("abc"));
    sb.Insert(3, QStringLiteral("x"));
    EXPECT_EQ(sb.toString(), QStringLiteral("abcx"));
    sb.TheString(QStringLiteral("abc"));
    // Position 3 appends to "abc"; position 4 is past the end.
    expectError9([&] { sb.Insert(4, QStringLiteral("x")); });
    EXPECT_EQ(sb.toString(), QStringLiteral("abc"));

    const QString many(20000, QLatin1Char('y'));
    sb.Insert(0, many);
    // 20000 + 3 = 20003 characters need three chunks: 24576.
    EXPECT_EQ(sb.Capacity(), 24576);
    EXPECT_EQ(sb.toString(), many + QStringLiteral("abc"));

    cStringBuilder r;
    r.Append(QStringLiteral("abcd"));
    // Starting at 0-based index 1, two characters ("bc") go.
    r.Remove(1, 2);
    EXPECT_EQ(r.toString(), QStringLiteral("ad"));
    r.TheString(QStringLiteral("abcd"));
    // Index 3 plus 2 characters would reach past the 4 characters of "abcd".
    expectError9([&] { r.Remove(3, 2); });
    EXPECT_EQ(r.toString(), QStringLiteral("abcd"));
}

TEST(cStringBuilder, NewLinesResetShrinkAndFind) {
    cStringBuilder sb;
    sb.Append(QStringLiteral("a"));
    sb.AppendNL(QStringLiteral("x"));
    EXPECT_EQ(sb.toString(), QStringLiteral("ax\r\n"));

    cStringBuilder big;
    big.Append(QString(20000, QLatin1Char('z')));
    big.TheString(QString());
    EXPECT_EQ(big.Length(), 0);
    EXPECT_EQ(big.Capacity(), 0);

    big.Append(QString(20000, QLatin1Char('z')));
    EXPECT_EQ(big.Capacity(), 24576);
    big.Remove(0, 19990);
    big.HeapMinimize();
    // Ten characters are left, so a single chunk is enough.
    EXPECT_EQ(big.Capacity(), 8192);
    EXPECT_EQ(big.toString(), QString(10, QLatin1Char('z')));

    cStringBuilder f;
    f.Append(QStringLiteral("abc"));
    // By default the search ignores case, and the match at the second character gives 2. With 0 as
    // the third argument case counts, and "B" is not found.
    EXPECT_EQ(f.Find(QStringLiteral("B")), 2);
    EXPECT_EQ(f.Find(QStringLiteral("B"), 1, 0), 0);
    // A start of 0 behaves like a start of 1.
    EXPECT_EQ(f.Find(QStringLiteral("a"), 0), 1);
    EXPECT_EQ(f.Find(QStringLiteral("c"), 3), 3);
    EXPECT_EQ(f.Find(QStringLiteral("c "), 1), 0); // the blank spare room is not text
}

} // namespace
