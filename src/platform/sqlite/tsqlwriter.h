#pragma once

// The output of one translated statement: its text, level by level of parentheses.

#include "tsqltokens.h"

#include <QString>
#include <QVarLengthArray>

#include <vector>

namespace platform::sqlite::tsql {

// State of one level of parentheses while a statement is written.
struct Level {
    QVarLengthArray<int, 4> plus; // offsets of the binary "+" of the current operand chain
    bool text = false;            // an operand of that chain is a text
    bool operand = false;         // the last thing written ends an operand
    bool between = false;         // after BETWEEN, before its AND
    bool afterBetweenAnd = false; // the AND of a BETWEEN was just written
    bool cast = false;            // the parentheses of CAST(...)
    QString limit;                // TOP of the SELECT at this level, written as LIMIT at its end
};

class Writer {
public:
    explicit Writer(qsizetype reserve) {
        out_.reserve(reserve + reserve / 4 + 16); // room for the COLLATE and LIMIT that may be added
        levels_.emplace_back();
    }

    Level& level() { return levels_.back(); }
    // Parentheses open at this point of the statement.
    size_t depth() const { return levels_.size() - 1; }
    Level& outer() { return levels_[levels_.size() - 2]; }

    void drop(const Token& t) {
        if (t.space) pending_ = true;
    }
    template <typename S> void operand(const S& s, bool space) {
        separate(space);
        out_ += s;
        level().operand = true;
    }
    template <typename S> void delim(const S& s, bool space) {
        endChain(level());
        separate(space);
        out_ += s;
        level().operand = false;
    }
    template <typename S> void arith(const S& s, bool space) {
        separate(space);
        out_ += s;
        level().operand = false;
    }
    void plus(bool space) {
        separate(space);
        if (level().operand) level().plus.push_back(int(out_.size()));
        out_ += QLatin1Char('+');
        level().operand = false;
    }
    // Writes an opening parenthesis (or "name(") and enters its level.
    template <typename S> void open(const S& s, bool space) {
        separate(space);
        out_ += s;
        levels_.emplace_back();
    }
    template <typename S> void raw(const S& s) { out_ += s; }
    void close(bool space);

    QString finish();

private:
    void separate(bool space);
    void endChain(Level& l);

    QString out_;
    std::vector<Level> levels_;
    QVarLengthArray<int, 8> concat_;
    bool pending_ = false;
};

} // namespace platform::sqlite::tsql
