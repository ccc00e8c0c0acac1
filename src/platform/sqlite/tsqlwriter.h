#pragma once

// The output of one translated statement: its text, level by level of parentheses. Within a level
// the writer keeps the operands and the arithmetic operators between them (an operand chain, ended
// by a delimiter: a comparison, a comma, a clause word), and when the chain ends writes each
// operator as SQL Server means it for the kinds of its operands:
// - "+" joins two texts (||), adds two numbers (+), and otherwise goes to tsql_add, which decides
//   by the values (a text and a number: the text converted or error 245; a date and days);
// - "-" subtracts two numbers, and otherwise goes to tsql_sub (a date minus days);
// - "/" and "%" go to tsql_div and tsql_mod (error 8134 on zero; whole numbers stay whole unless a
//   side is a decimal type);
// - "*" stays.

#include "tsqlschema.h"
#include "tsqltokens.h"

#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <vector>

namespace platform::sqlite::tsql {

using Kind = ColumnKind;

// State of one level of parentheses while a statement is written.
struct Level {
    struct Factor {
        int start;
        Kind kind;
    };
    struct Op {
        int at;
        char16_t op;
    };
    QVarLengthArray<Factor, 4> factors; // finished operands of the current chain
    QVarLengthArray<Op, 4> ops;         // the binary operators after each of them
    QVarLengthArray<int, 2> cases;      // where each open CASE began
    int factorStart = -1;               // where the operand being written began, -1 none
    Kind factorKind = Kind::Unknown;
    bool factorHasValue = false;      // more than a sign has been written of it
    bool operand = false;             // the last thing written ends an operand
    bool delims = false;              // the level holds more than one expression
    Kind lastKind = Kind::Unknown;    // the kind of the last chain that ended
    bool call = false;                // the parentheses of a function call
    Kind callKind = Kind::Unknown;    // what that function returns
    bool startsFactor = false;        // the parentheses begin an operand of the level outside
    QString closeExtra;               // written before the closing parenthesis
    bool between = false;             // after BETWEEN, before its AND
    bool afterBetweenAnd = false;     // the AND of a BETWEEN was just written
    Kind betweenKind = Kind::Unknown; // the operand that BETWEEN compares
    QString betweenType;              // and its declared type, when a column's
    std::optional<Kind> listKind;     // IN (...): the operand its values are compared with
    QString listType;                 // and its declared type, when a column's
    bool cast = false;                // the parentheses of CAST(...)
    bool selectList = false;          // between SELECT and the end of its columns
    bool itemStart = false;           // a column of that list begins here
    QString limit;                    // TOP of the SELECT at this level, written as LIMIT at its end
};

class Writer {
public:
    explicit Writer(qsizetype reserve) {
        out_.reserve(reserve + reserve / 4 + 16); // room for the COLLATE and LIMIT that may be added
        levels_.emplace_back();
    }

    Level& level() { return levels_.back(); }
    Level& outer() { return levels_[levels_.size() - 2]; }
    // Parentheses open at this point of the statement.
    size_t depth() const { return levels_.size() - 1; }

    void drop(const Token& t) {
        if (t.space) pending_ = true;
    }
    // A value, a name or a word that belongs to the operand being written.
    template <typename S> void operand(const S& s, bool space, Kind kind = Kind::Unknown) {
        beforeOperand(space, kind);
        out_ += s;
        level().operand = true;
    }
    // A name right after an operand: its alias; the chain before it ends.
    template <typename S> void alias(const S& s, bool space) {
        beforeAlias(space);
        out_ += s;
        level().operand = true;
    }
    // A word or sign that ends the operand chain (comparison, comma, clause word).
    template <typename S> void delim(const S& s, bool space) {
        beforeDelim(space);
        out_ += s;
    }
    // + - * / %: binary after an operand, else a sign; * with no operand before it is "all columns".
    void arith(char16_t op, bool space);
    // Any other operator inside an operand (bitwise ones): written as it is.
    template <typename S> void other(const S& s, bool space) {
        beforeOther(space);
        out_ += s;
    }
    // "name(" of a function returning `kind`; `extra` goes before its ")".
    template <typename S>
    void call(const S& name, bool space, Kind kind, const QString& extra = QString(),
              bool parenSpace = false) {
        const bool starts = beforeCall(space);
        out_ += name;
        if (parenSpace) out_ += QLatin1Char(' ');
        openCall(starts, kind, extra);
    }
    // A parenthesis of a group or subquery.
    void open(bool space);
    void close(bool space);
    template <typename S> void beginCase(const S& s, bool space) {
        beforeCase(space);
        out_ += s;
    }
    template <typename S> void endCase(const S& s, bool space) {
        beforeEndCase(space);
        out_ += s;
    }
    template <typename S> void raw(const S& s) { out_ += s; }

    // The finished text.
    QString finish();

private:
    void beforeOperand(bool space, Kind kind);
    void beforeAlias(bool space);
    void beforeDelim(bool space);
    void beforeOther(bool space);
    bool beforeCall(bool space);
    void openCall(bool starts, Kind kind, const QString& extra);
    void beforeCase(bool space);
    void beforeEndCase(bool space);
    void separate(bool space);
    void startFactor(Kind kind);
    void endFactor(Level& l);
    // Writes the level's chain anew with each operator as its operands' kinds ask.
    void endChain(Level& l);

    QString out_;
    std::vector<Level> levels_;
    bool pending_ = false;
};

} // namespace platform::sqlite::tsql
