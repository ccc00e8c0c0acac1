/*
 * Ends parenthesis levels and finishes the translated statement. Before a level is dropped, its
 * operand chain is ended and its TOP text is written as LIMIT inside it. finish() then turns every
 * recorded position of a "+" between texts into "||".
 */
#include "tsqlwriter.h"

#include <algorithm>

namespace platform::sqlite::tsql {

void Writer::close(bool space) {
    Level& inner = level();
    endChain(inner);
    if (!inner.limit.isEmpty()) {
        out_ += QLatin1String(" LIMIT ");
        out_ += inner.limit;
    }
    levels_.pop_back();
    separate(space);
    out_ += QLatin1Char(')');
    // After the pop this is the outer level, where the whole parenthesized group counts as one
    // operand.
    level().operand = true;
}

QString Writer::finish() {
    Level& top = levels_.front();
    endChain(top);
    if (!top.limit.isEmpty()) {
        out_ += QLatin1String(" LIMIT ");
        out_ += top.limit;
    }
    if (concat_.isEmpty()) return out_;
    std::sort(concat_.begin(), concat_.end());
    QString result;
    // Each recorded "+" grows by one character: "a+b" with position 1 becomes "a" + "||" + "b".
    result.reserve(out_.size() + concat_.size());
    qsizetype from = 0;
    for (int at : concat_) {
        result += QStringView(out_).mid(from, at - from);
        result += QLatin1String("||");
        from = at + 1;
    }
    result += QStringView(out_).mid(from);
    return result;
}

void Writer::separate(bool space) {
    if ((space || pending_) && !out_.isEmpty()) out_ += QLatin1Char(' ');
    pending_ = false;
}

void Writer::endChain(Level& l) {
    if (l.text) concat_.append(l.plus.constData(), l.plus.size());
    l.plus.clear();
    l.text = false;
}

} // namespace platform::sqlite::tsql
