/*
 * Keeps text in a space-padded buffer whose size, the capacity, grows and shrinks in whole chunks;
 * length_ marks how much of it is text. Every edit copies characters within the buffer and moves
 * length_. Positions outside the text raise SubscriptOutOfRange.
 */
#include "cstringbuilder.h"

#include "platform/error.h"

#include <algorithm>

namespace {
[[noreturn]] void outOfRange() {
    throw platform::Error(platform::err::SubscriptOutOfRange, QStringLiteral("El subíndice está fuera del intervalo"));
}
} // namespace

void cStringBuilder::growFor(qsizetype needed) {
    // Non-positive chunks would never grow: take one character at a time.
    const int step = std::max(chunk_, 1);
    qsizetype capacity = buffer_.size();
    // Example: with chunk 8192, a capacity of 8192 and 8200 needed, the capacity becomes 16384.
    if (capacity >= needed) return;
    while (capacity < needed) capacity += step;
    buffer_.resize(capacity, QLatin1Char(' '));
}

void cStringBuilder::TheString(const QString& sThis) {
    // An empty text releases the buffer; a non-empty one reuses the buffer and never shrinks it.
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    growFor(sThis.size());
    std::copy(sThis.begin(), sThis.end(), buffer_.begin());
    length_ = int(sThis.size());
}

void cStringBuilder::Clear() {
    buffer_.clear();
    length_ = 0;
}

void cStringBuilder::Append(const QString& sThis) {
    if (sThis.isEmpty()) return;
    growFor(length_ + sThis.size());
    std::copy(sThis.begin(), sThis.end(), buffer_.begin() + length_);
    length_ += int(sThis.size());
}

void cStringBuilder::AppendNL(const QString& sThis) {
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Insert(int iIndex, const QString& sThis) {
    if (iIndex < 0 || iIndex > length_) outOfRange();
    if (sThis.isEmpty()) return;
    const auto n = sThis.size();
    growFor(length_ + n);
    // The iterator is taken after growFor because resizing may move the buffer. The tail shifts
    // right by n, copied from its end backward, and then the piece fills the gap.
    auto begin = buffer_.begin();
    std::copy_backward(begin + iIndex, begin + length_, begin + length_ + n);
    std::copy(sThis.begin(), sThis.end(), begin + iIndex);
    length_ += int(n);
}

void cStringBuilder::Remove(int iIndex, int lLen) {
    if (iIndex < 0 || lLen < 0 || iIndex > length_ || iIndex + lLen > length_) outOfRange();
    auto begin = buffer_.begin();
    // The tail shifts left over the removed range; the capacity stays as it was.
    std::copy(begin + iIndex + lLen, begin + length_, begin + iIndex);
    length_ -= lLen;
}

int cStringBuilder::Find(const QString& sToFind, int lStartIndex, int compare) const {
    // Examples on "abc": Find("", 4) gives 4, Find("", 5) gives 0 and Find("C", 1) gives 3.
    const int from = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    if (from > length_) return 0;
    if (sToFind.isEmpty()) return from + 1; // as InStr: an empty text is found where the search starts
    if (from >= length_) return 0;
    const auto cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only the first Length characters are searched, so the padding blanks never match.
    const auto pos = QStringView(buffer_).left(length_).indexOf(sToFind, from, cs);
    return pos < 0 ? 0 : int(pos) + 1;
}

void cStringBuilder::HeapMinimize() {
    const int step = std::max(chunk_, 1);
    qsizetype capacity = buffer_.size();
    if (capacity - length_ <= step) return;
    while (capacity - length_ > step) capacity -= step;
    buffer_.truncate(capacity);
}
