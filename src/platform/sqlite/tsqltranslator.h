#pragma once

// The translator of a batch: tsqldialect.cpp splits the batch into statements (blocks, IF,
// transactions, options), tsqlstatement.cpp writes each statement's text, tsqlvalues.cpp its
// literals and the values written into number columns.

#include "tsqldialect.h"
#include "tsqlscope.h"
#include "tsqltokens.h"
#include "tsqlwriter.h"

#include <unordered_map>

namespace platform::sqlite::tsql {

class Translator {
public:
    Translator(const QString& text, const Schema* schema) : list_(text), scope_(list_, schema) {}
    Translation run();

private:
    // Tokens ------------------------------------------------------------------------------------
    QStringView text(const Token& t) const { return list_.text(t); }
    QStringView text(size_t i) const { return list_.text(i); }
    bool isKw(size_t i, Kw k) const { return list_.isKw(i, k); }
    bool isType(size_t i, T t) const { return list_.isType(i, t); }
    bool isWord(size_t i, const char* upper) const { return list_.isWord(i, upper); }
    bool isName(size_t i, size_t e) const { return list_.isName(i, e); }
    QStringView bareName(size_t i) const { return list_.bareName(i); }
    size_t closingParen(size_t open) const { return list_.closingParen(open); }
    bool isDbo(size_t i, size_t e) const {
        return isName(i, e) && bareName(i).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
    }
    bool isGo(size_t i, size_t e) const {
        return isKw(i, Kw::Go) && (i == 0 || toks()[i].newline) && (i + 1 >= e || toks()[i + 1].newline);
    }
    static bool isComparison(QStringView op) {
        return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" ||
               op == u">=" || op == u"!<" || op == u"!>";
    }
    bool isComparison(size_t i) const {
        return i < toks().size() && toks()[i].type == T::Op && isComparison(text(i));
    }
    static bool isSetOperator(Kw k) { return k == Kw::Union || k == Kw::Except || k == Kw::Intersect; }
    const std::vector<Token>& toks() const { return list_.tokens(); }

    bool failed() const { return !error_.isEmpty(); }
    // The first failure counts; `native` is SQL Server's number when it refuses the text as well.
    void fail(const QString& message, int native = 0) {
        if (!error_.isEmpty()) return;
        error_ = message;
        native_ = native;
    }

    // Statements of a batch (tsqldialect.cpp) ---------------------------------------------------
    void sequence(size_t b, size_t e, QList<Statement>& out);
    size_t statement(size_t i, size_t e, QList<Statement>& out);
    size_t setOption(size_t i, size_t e, QList<Statement>& out);
    size_t transactionName(size_t j, size_t e) const;
    size_t blockEnd(size_t b, size_t e);
    size_t statementEnd(size_t b, size_t e) const;
    // TABLE, VIEW, INDEX...: what CREATE, ALTER or DROP at i - 1 acts on as a statement of its own.
    bool objectWord(size_t i) const;
    // After WITH name AS (...)[, ...]: the statement the common table expressions belong to.
    size_t mainKeyword(size_t b, size_t e) const;
    void checkAddedColumns(size_t b, size_t e);
    // CREATE TABLE: its columns for the rest of the batch, temporary tables and identities.
    void createTable(size_t b, size_t e);
    size_t ifStatement(size_t i, size_t e, QList<Statement>& out);
    // The one statement under IF or ELSE, into `out` (its text, whether it changes tables, its
    // markers).
    size_t branch(size_t i, size_t e, Statement& out);
    bool opensQuery(size_t i) const;
    bool queryOperand(size_t i) const;

    // One statement's text (tsqlstatement.cpp) --------------------------------------------------
    // A whole statement: its tables and written values are read first.
    QString translateStatement(size_t b, size_t e);
    QString translateRange(size_t b, size_t e);
    // Whether the expression s..end written into the number column `to` goes through tsql_number,
    // which stores it as SQL Server does: unless it is surely a number the column holds as it is.
    bool needsNumber(size_t s, size_t end, size_t b, const Target& to) const;
    size_t step(Writer& w, size_t i, size_t b, size_t e);
    size_t word(Writer& w, size_t i, size_t b, size_t e);
    size_t variable(Writer& w, size_t i, size_t b, size_t e);
    size_t name(Writer& w, size_t i, size_t b, size_t e);
    size_t callAt(Writer& w, size_t i, size_t b, size_t e);
    // A name part as SQLite writes it: [x] and #temp become "x" and "#temp".
    QString nameText(size_t i) const;
    bool isCall(size_t nameIndex, size_t b) const;
    size_t selectAlias(Writer& w, size_t i, size_t b, size_t e);
    size_t typeName(size_t j, size_t e, QString& type) const;
    size_t hintGroupEnd(size_t open, size_t e) const;
    bool aliasAt(size_t i) const;
    size_t top(Writer& w, size_t i, size_t b, size_t e);
    size_t deleteHead(Writer& w, size_t b, size_t e);
    bool listHasText(size_t open, Kind compared, const QString& type) const;
    void literal(Writer& w, size_t i, size_t b, size_t e);
    // The kind of what the literal at i is compared with, or nothing when it is not compared.
    std::optional<Kind> comparedWith(Writer& w, size_t i, size_t b, size_t e) const;
    // The declared type of the column the literal at i is compared with, when it is one.
    QString comparedType(Writer& w, size_t i, size_t b, size_t e) const;
    bool isArithmetic(size_t i) const {
        if (i >= toks().size() || toks()[i].type != T::Op) return false;
        const QStringView op = text(i);
        return op == u"+" || op == u"-" || op == u"*" || op == u"/" || op == u"%";
    }
    void number(Writer& w, size_t i, size_t b, size_t e);
    bool isBinaryConstant(size_t i) const {
        if (!isType(i, T::Number)) return false;
        const QStringView n = text(i);
        return n.size() >= 2 && n[0] == QLatin1Char('0') &&
               (n[1] == QLatin1Char('x') || n[1] == QLatin1Char('X'));
    }
    bool isBitwise(size_t i) const {
        if (i >= toks().size() || toks()[i].type != T::Op) return false;
        const QStringView op = text(i);
        return op == u"&" || op == u"|" || op == u"^";
    }
    // Whether the token at j (not before b) ends an operand, so that an operator after it is binary.
    bool endsOperand(size_t j, size_t b) const;
    // The whole-number type that the binary constant at i meets, as SQL Server converts it there
    // (INT when the other side does not say): in arithmetic or a bitwise operation, or compared with
    // a whole number; nothing where it meets bytes, a text or no number.
    std::optional<QString> wholeNumberMet(Writer& w, size_t i, size_t b, size_t e) const;
    // Whether the token at i is written into a number column.
    bool numberTarget(size_t i) const;
    // The declared type a value written into a number column is converted to (INT or FLOAT when
    // the schema does not say).
    static QString writtenType(const Target& to);
    // A "?" marker: the number column it is written into or compared with, for the engine.
    void marker(Writer& w, size_t i, size_t b, size_t e);

    TokenList list_;
    Scope scope_;
    QString error_;
    int native_ = 0;
    bool ddl_ = false;
    size_t statementStart_ = npos;
    size_t head_ = npos;                         // the statement's own keyword (after WITH ...)
    std::unordered_map<size_t, Target> targets_; // values written straight into a column
    std::unordered_map<size_t, QString> edits_;  // tokens written otherwise: index -> text
    std::unordered_map<size_t, size_t> skips_;   // tokens left out: first -> index after them
    QString pendingExtra_;                       // written before the ")" of the call being opened
    std::optional<Kind> pendingList_;            // IN (...) about to open, and the type of what it
    QString pendingListType_;                    // is compared with
    bool wraps_ = false;                         // some value may go into tsql_number(...)
    std::vector<size_t> wrapEnds_;               // where the values in tsql_number(...) end
    QList<Marker> markers_;                      // the statement's "?" markers: see Statement
    bool numberMarkers_ = false;                 // and whether one meets a number column
};

} // namespace platform::sqlite::tsql
