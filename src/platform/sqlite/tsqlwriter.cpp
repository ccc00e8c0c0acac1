#include "tsqlwriter.h"

namespace platform::sqlite::tsql {

namespace {

bool numeric(Kind k) {
    return k == Kind::Integer || k == Kind::Decimal;
}

// Kind of a product or quotient: whole numbers stay whole, a decimal side makes it decimal.
Kind productKind(Kind a, Kind b) {
    if (a == Kind::Integer && b == Kind::Integer) return Kind::Integer;
    if (a == Kind::Decimal || b == Kind::Decimal) return Kind::Decimal;
    return Kind::Unknown;
}

struct Piece {
    QString text;
    Kind kind;
};

QString callOf(const char* name, const Piece& a, const Piece& b, const char* last = nullptr) {
    QString s = QLatin1String(name) + QLatin1Char('(') + a.text + QStringLiteral(", ") + b.text;
    if (last) s += QStringLiteral(", ") + QLatin1String(last);
    return s + QLatin1Char(')');
}

} // namespace

void Writer::separate(bool space) {
    if ((space || pending_) && !out_.isEmpty()) out_ += QLatin1Char(' ');
    pending_ = false;
}

void Writer::startFactor(Kind kind) {
    Level& l = level();
    if (l.factorStart < 0) {
        l.factorStart = int(out_.size());
        l.factorKind = kind;
        l.factorHasValue = true;
    } else if (!l.factorHasValue) { // only a sign before it
        l.factorKind = kind;
        l.factorHasValue = true;
    }
}

void Writer::endFactor(Level& l) {
    if (l.factorStart < 0) return;
    l.factors.append(Level::Factor{l.factorStart, l.factorKind});
    l.factorStart = -1;
    l.factorHasValue = false;
}

void Writer::beforeOperand(bool space, Kind kind) {
    separate(space);
    startFactor(kind);
}

void Writer::beforeAlias(bool space) {
    endChain(level());
    separate(space);
}

void Writer::beforeDelim(bool space) {
    Level& l = level();
    endChain(l);
    separate(space);
    l.operand = false;
    l.delims = true;
}

void Writer::arith(char16_t op, bool space) {
    Level& l = level();
    if (!l.operand && op == u'*') return operand(QLatin1Char('*'), space); // SELECT *, COUNT(*)
    separate(space);
    if (l.operand) {
        endFactor(l);
        l.ops.append(Level::Op{int(out_.size()), op});
    } else if (l.factorStart < 0) { // a sign: the operand begins with it
        l.factorStart = int(out_.size());
        l.factorKind = Kind::Unknown;
        l.factorHasValue = false;
    }
    out_ += QChar(op);
    l.operand = false;
}

void Writer::beforeOther(bool space) {
    Level& l = level();
    separate(space);
    if (l.factorStart < 0) {
        l.factorStart = int(out_.size());
        l.factorHasValue = false;
    }
    l.factorKind = Kind::Unknown;
    l.operand = false;
}

bool Writer::beforeCall(bool space) {
    Level& l = level();
    separate(space);
    const bool starts = l.factorStart < 0 || !l.factorHasValue;
    if (l.factorStart < 0) l.factorStart = int(out_.size());
    return starts;
}

void Writer::openCall(bool starts, Kind kind, const QString& extra) {
    out_ += QLatin1Char('(');
    Level inner;
    inner.call = true;
    inner.callKind = kind;
    inner.closeExtra = extra;
    inner.startsFactor = starts;
    levels_.push_back(std::move(inner));
}

void Writer::open(bool space) {
    Level& l = level();
    separate(space);
    const bool starts = l.factorStart < 0 || !l.factorHasValue;
    if (l.factorStart < 0) l.factorStart = int(out_.size());
    out_ += QLatin1Char('(');
    Level inner;
    inner.startsFactor = starts;
    levels_.push_back(std::move(inner));
}

void Writer::close(bool space) {
    Level& inner = level();
    endChain(inner);
    const Kind kind = inner.call ? inner.callKind : (!inner.delims ? inner.lastKind : Kind::Unknown);
    out_ += inner.closeExtra;
    if (!inner.limit.isEmpty()) {
        out_ += QLatin1String(" LIMIT ");
        out_ += inner.limit;
    }
    const bool starts = inner.startsFactor;
    levels_.pop_back();
    separate(space);
    out_ += QLatin1Char(')');
    Level& l = level();
    l.operand = true;
    if (starts) {
        l.factorKind = kind;
        l.factorHasValue = true;
    }
}

// CASE ... END is one operand of the chain around it; the chains inside it are its own.
void Writer::beforeCase(bool space) {
    Level& l = level();
    if (l.operand) endChain(l);
    separate(space);
    l.cases.append(int(out_.size()));
    l.factors.append(Level::Factor{l.factorStart, Kind::Unknown}); // what was open before it
    l.ops.append(Level::Op{-1, u'('});                             // marks where the CASE began
    l.factorStart = -1;
    l.factorHasValue = false;
    l.operand = false;
}

void Writer::beforeEndCase(bool space) {
    Level& l = level();
    endFactor(l);
    // The chain inside the CASE's last branch ends here.
    qsizetype mark = l.ops.size();
    while (mark > 0 && l.ops[mark - 1].at != -1)
        --mark;
    if (mark > 0) {
        Level inside;
        inside.factors.append(l.factors.constData() + mark, l.factors.size() - mark);
        inside.ops.append(l.ops.constData() + mark, l.ops.size() - mark);
        endChain(inside);
        const int before = l.factors[mark - 1].start;
        l.factors.resize(mark - 1);
        l.ops.resize(mark - 1);
        l.factorStart = before >= 0 ? before : l.cases.back();
        l.cases.removeLast();
    }
    separate(space);
    l.factorKind = Kind::Unknown;
    l.factorHasValue = true;
    l.operand = true;
}

void Writer::endChain(Level& l) {
    endFactor(l);
    // Inside a CASE only what follows its beginning belongs to the chain.
    qsizetype first = l.ops.size();
    while (first > 0 && l.ops[first - 1].at != -1)
        --first;
    const qsizetype factorCount = l.factors.size() - first;
    const qsizetype opCount = l.ops.size() - first;
    const auto clear = [&] {
        l.factors.resize(first);
        l.ops.resize(first);
    };
    if (factorCount <= 0) return clear();
    if (opCount == 0 || opCount >= factorCount) { // nothing to do, or an operator with nothing after it
        l.lastKind = opCount == 0 ? l.factors[first].kind : Kind::Unknown;
        return clear();
    }
    const auto text = [&](qsizetype k) {
        const int start = l.factors[first + k].start;
        const int end = k < opCount ? l.ops[first + k].at : int(out_.size());
        QString t = out_.mid(start, end - start);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return Piece{t, l.factors[first + k].kind};
    };
    bool rewrite = false;
    QVarLengthArray<int, 4> joins; // offsets of the "+" that become "||" when nothing else changes
    // Products first, then sums, each from left to right.
    QList<Piece> terms;
    QList<qsizetype> termOps;
    Piece current = text(0);
    for (qsizetype k = 0; k < opCount; ++k) {
        const char16_t op = l.ops[first + k].op;
        const Piece next = text(k + 1);
        if (op == u'*' || op == u'/' || op == u'%') {
            const Kind kind = productKind(current.kind, next.kind);
            if (op == u'*') {
                current.text += QStringLiteral(" * ") + next.text;
            } else {
                const bool decimal = current.kind == Kind::Decimal || next.kind == Kind::Decimal;
                current.text =
                    callOf(op == u'/' ? "tsql_div" : "tsql_mod", current, next, decimal ? "1" : "0");
                rewrite = true;
            }
            current.kind = kind;
        } else {
            terms.append(current);
            termOps.append(k);
            current = next;
        }
    }
    terms.append(current);
    Piece sum = terms.front();
    for (qsizetype t = 0; t < termOps.size(); ++t) {
        const Level::Op& op = l.ops[first + termOps[t]];
        const Piece& next = terms[t + 1];
        if (op.op == u'+' && sum.kind == Kind::Text && next.kind == Kind::Text) {
            sum.text += QStringLiteral(" || ") + next.text;
            joins.append(op.at);
        } else if (numeric(sum.kind) && numeric(next.kind)) {
            sum.text += (op.op == u'+' ? QStringLiteral(" + ") : QStringLiteral(" - ")) + next.text;
            sum.kind =
                sum.kind == Kind::Integer && next.kind == Kind::Integer ? Kind::Integer : Kind::Decimal;
        } else {
            const bool date = sum.kind == Kind::Date && next.kind != Kind::Date;
            sum.text = callOf(op.op == u'+' ? "tsql_add" : "tsql_sub", sum, next);
            sum.kind = date ? Kind::Date : Kind::Unknown;
            rewrite = true;
        }
    }
    const int start = l.factors[first].start;
    if (rewrite) {
        out_.replace(start, out_.size() - start, sum.text);
    } else {
        for (qsizetype j = joins.size(); j-- > 0;)
            out_.replace(joins[j], 1, QStringLiteral("||"));
    }
    l.lastKind = sum.kind;
    clear();
}

QString Writer::finish() {
    Level& top = levels_.front();
    endChain(top);
    if (!top.limit.isEmpty()) {
        out_ += QLatin1String(" LIMIT ");
        out_ += top.limit;
    }
    return out_;
}

} // namespace platform::sqlite::tsql
