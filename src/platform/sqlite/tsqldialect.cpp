#include "tsqldialect.h"

#include "tsqlliterals.h"
#include "tsqltokens.h"
#include "tsqlwriter.h"

namespace platform::sqlite {

namespace {

using namespace tsql;

// ---------------------------------------------------------------------------------------------
// The translator

constexpr size_t npos = size_t(-1);

class Translator {
public:
    explicit Translator(const QString& text) : src_(text) {}

    Translation run() {
        Translation result;
        const Failure f = tokenize(src_, toks_);
        if (!f.message.isEmpty()) fail(f.message, f.native);
        if (error_.isEmpty()) sequence(0, toks_.size(), result.statements);
        if (!error_.isEmpty()) {
            result.statements.clear();
            result.error = error_;
            result.nativeError = native_;
        }
        return result;
    }

private:
    QStringView text(const Token& t) const { return QStringView(src_).mid(t.pos, t.len); }
    QStringView text(size_t i) const { return text(toks_[i]); }
    bool isKw(size_t i, Kw k) const { return i < toks_.size() && toks_[i].kw == k; }
    bool isType(size_t i, T t) const { return i < toks_.size() && toks_[i].type == t; }
    bool failed() const { return !error_.isEmpty(); }
    // The first failure counts; `native` is SQL Server's number when it refuses the text as well.
    void fail(const QString& message, int native = 0) {
        if (!error_.isEmpty()) return;
        error_ = message;
        native_ = native;
    }

    // A name part: a plain word, [bracketed] or "quoted".
    bool isName(size_t i, size_t e) const {
        return i < e &&
               (toks_[i].type == T::Word || toks_[i].type == T::Bracket || toks_[i].type == T::Quoted);
    }
    QStringView bareName(size_t i) const {
        const Token& t = toks_[i];
        return t.type == T::Word ? text(t) : text(t).mid(1, t.len - 2);
    }
    bool isDbo(size_t i, size_t e) const {
        return isName(i, e) && bareName(i).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
    }
    bool isGo(size_t i, size_t e) const {
        return isKw(i, Kw::Go) && (i == 0 || toks_[i].newline) && (i + 1 >= e || toks_[i + 1].newline);
    }
    static bool isComparison(QStringView op) {
        return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" ||
               op == u">=" || op == u"!<" || op == u"!>";
    }
    bool isComparison(size_t i) const { return toks_[i].type == T::Op && isComparison(text(i)); }

    size_t closingParen(size_t open) const {
        int depth = 0;
        for (size_t j = open; j < toks_.size(); ++j) {
            if (toks_[j].type == T::LParen) ++depth;
            if (toks_[j].type == T::RParen && --depth == 0) return j;
        }
        return toks_.size();
    }

    // Whether the parenthesis at i opens a query: SELECT after one or more "(".
    bool opensQuery(size_t i) const {
        while (isType(i, T::LParen))
            ++i;
        return isKw(i, Kw::Select);
    }
    static bool isSetOperator(Kw k) { return k == Kw::Union || k == Kw::Except || k == Kw::Intersect; }

    // A parenthesized query that is an operand of UNION, EXCEPT or INTERSECT, or a whole statement:
    // SQLite takes it only as a subquery of its own SELECT.
    bool queryOperand(size_t i) const {
        if (!opensQuery(i)) return false;
        if (i == statementStart_) return true;
        if (i == 0) return false;
        const Kw prev = toks_[i - 1].kw;
        if (isSetOperator(prev) || (prev == Kw::All && i >= 2 && isSetOperator(toks_[i - 2].kw))) return true;
        if (toks_[i - 1].type != T::LParen) return false;
        const size_t close = closingParen(i);
        return close + 1 < toks_.size() && isSetOperator(toks_[close + 1].kw);
    }

    // Runs of statements -----------------------------------------------------------------------

    void sequence(size_t b, size_t e, QList<Statement>& out) {
        size_t i = b;
        while (i < e && !failed()) {
            if (toks_[i].type == T::Semi || isGo(i, e)) {
                ++i;
                continue;
            }
            i = statement(i, e, out);
        }
    }

    // One statement starting at i; returns where the next one starts.
    size_t statement(size_t i, size_t e, QList<Statement>& out) {
        switch (toks_[i].kw) {
        case Kw::If:
            return ifStatement(i, e, out);
        case Kw::Begin: {
            if (isKw(i + 1, Kw::Tran)) {
                out.append(Statement{Statement::Kind::Begin, {}, {}, {}});
                return transactionName(i + 2, e);
            }
            if (isKw(i + 1, Kw::Try) || isKw(i + 1, Kw::Catch)) {
                fail(QStringLiteral("BEGIN TRY and BEGIN CATCH are not supported."));
                return e;
            }
            const size_t close = blockEnd(i, e);
            if (failed()) return e;
            sequence(i + 1, close, out); // a block outside IF only groups statements
            return close + 1;
        }
        case Kw::Commit:
        case Kw::Rollback: {
            const bool commit = toks_[i].kw == Kw::Commit;
            out.append(Statement{commit ? Statement::Kind::Commit : Statement::Kind::Rollback, {}, {}, {}});
            size_t j = i + 1;
            if (isKw(j, Kw::Tran)) ++j;
            return transactionName(j, e);
        }
        case Kw::Set:
            if (isType(i + 1, T::Var)) {
                fail(QStringLiteral("Variables are not supported: SET %1.").arg(text(i + 1)));
                return e;
            }
            return statementEnd(i, e); // SET NOCOUNT, SET TRANSACTION ISOLATION LEVEL...: nothing to run
        case Kw::Use:
        case Kw::Print:
            return statementEnd(i, e);
        case Kw::Declare:
            fail(QStringLiteral("Variables are not supported: DECLARE."));
            return e;
        case Kw::Exec:
            fail(
                QStringLiteral("EXEC is not supported in a batch; procedures are called through a command."));
            return e;
        case Kw::Save:
            fail(QStringLiteral("SAVE TRANSACTION is not supported."));
            return e;
        case Kw::Else:
            fail(QStringLiteral("Incorrect syntax near 'ELSE': no IF before it."), 102);
            return e;
        case Kw::End:
            fail(QStringLiteral("Incorrect syntax near 'END': no BEGIN before it."), 102);
            return e;
        default: {
            if (toks_[i].type == T::RParen || (toks_[i].type == T::LParen && !opensQuery(i))) {
                fail(QStringLiteral("Incorrect syntax near '%1'.").arg(text(i)), 102);
                return e;
            }
            const size_t end = statementEnd(i, e);
            statementStart_ = i;
            if (toks_[i].kw == Kw::Alter) checkAddedColumns(i, end);
            QString sql = translateRange(i, end);
            if (!sql.isEmpty()) out.append(Statement{Statement::Kind::Sql, std::move(sql), {}, {}});
            return end;
        }
        }
    }

    // Skips the optional name after BEGIN/COMMIT/ROLLBACK TRANSACTION.
    size_t transactionName(size_t j, size_t e) const {
        if (j < e && !toks_[j].newline && toks_[j].kw == Kw::None &&
            (toks_[j].type == T::Word || toks_[j].type == T::Var))
            return j + 1;
        return j;
    }

    // The END that closes the block opened by the BEGIN at b (CASE ... END nests inside).
    // Parentheses count from BEGIN on: an END inside them is no block's end.
    size_t blockEnd(size_t b, size_t e) {
        int nesting = 0, depth = 0;
        for (size_t j = b; j < e; ++j) {
            if (toks_[j].type == T::LParen) ++depth;
            if (toks_[j].type == T::RParen) --depth;
            if (depth != 0) continue;
            const Kw k = toks_[j].kw;
            if (k == Kw::Case || (k == Kw::Begin && !isKw(j + 1, Kw::Tran))) ++nesting;
            if (k == Kw::End && --nesting == 0) return j;
        }
        fail(QStringLiteral("Incorrect syntax: BEGIN without END."), 102);
        return e;
    }

    // Where the statement that starts at b ends: at ";", ELSE, a block's END, or the keyword that
    // starts the next statement of the batch (at parenthesis depth 0, outside CASE).
    // Parentheses count from the first token: a statement may begin with one.
    size_t statementEnd(size_t b, size_t e) const {
        const Kw first = toks_[b].kw;
        int depth = toks_[b].type == T::LParen ? 1 : 0, cases = 0;
        bool setSeen = false, valuesSeen = false;
        for (size_t j = b + 1; j < e; ++j) {
            const Token& t = toks_[j];
            if (t.type == T::LParen) {
                ++depth;
                continue;
            }
            if (t.type == T::RParen) {
                if (depth == 0) return j; // closes what the statement never opened
                --depth;
                continue;
            }
            if (t.kw == Kw::Case) {
                ++cases;
                continue;
            }
            if (t.kw == Kw::End) {
                if (cases > 0) {
                    --cases;
                    continue;
                }
                if (depth == 0) return j;
                continue;
            }
            if (depth > 0 || cases > 0) continue;
            if (t.type == T::Semi || t.kw == Kw::Else) return j;
            if (t.kw == Kw::Values && first == Kw::Insert) valuesSeen = true;
            if (!(t.flags & Start)) continue;
            const Kw prev = toks_[j - 1].kw;
            switch (t.kw) {
            case Kw::Set:
                if (first == Kw::Update && !setSeen) {
                    setSeen = true;
                    continue;
                }
                if (first == Kw::Alter) continue;
                return j;
            case Kw::Select:
                if (prev == Kw::Union || prev == Kw::All || prev == Kw::Except || prev == Kw::Intersect)
                    continue;
                if (first == Kw::Create || first == Kw::Alter || (first == Kw::Insert && !valuesSeen))
                    continue;
                return j;
            case Kw::Exec:
                if (first == Kw::Insert && !valuesSeen) continue;
                return j;
            case Kw::Insert:
            case Kw::Update:
            case Kw::Delete:
                if (prev == Kw::On || prev == Kw::For) continue;
                return j;
            case Kw::Drop:
            case Kw::Alter:
                if (first == Kw::Alter) continue;
                return j;
            case Kw::Go:
                if (isGo(j, e)) return j;
                continue;
            default:
                return j;
            }
        }
        return e;
    }

    // ALTER TABLE T ADD C [type]...: SQLite takes a column without a type, SQL Server does not.
    void checkAddedColumns(size_t b, size_t e) {
        static const char* const kNoType[] = {"NOT",    "NULL",  "DEFAULT",    "CONSTRAINT", "PRIMARY",
                                              "UNIQUE", "CHECK", "REFERENCES", "IDENTITY",   "COLLATE"};
        static const char* const kTableConstraint[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
        auto isOneOf = [&](size_t j, const auto& words) {
            if (j >= e || toks_[j].type != T::Word) return false;
            for (const char* w : words)
                if (text(j).compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        size_t add = b;
        while (add < e && text(add).compare(QLatin1String("ADD"), Qt::CaseInsensitive) != 0)
            ++add;
        int depth = 0;
        for (size_t j = add; j < e; ++j) {
            if (toks_[j].type == T::LParen) ++depth;
            if (toks_[j].type == T::RParen) --depth;
            if (depth != 0 || (j != add && toks_[j].type != T::Comma)) continue;
            size_t column = j + 1;
            if (column < e && text(column).compare(QLatin1String("COLUMN"), Qt::CaseInsensitive) == 0)
                ++column;
            if (!isName(column, e) || isOneOf(column, kTableConstraint)) continue;
            const size_t type = column + 1;
            if (type >= e || toks_[type].type == T::Comma || isOneOf(type, kNoType)) {
                fail(QStringLiteral("The definition for column '%1' must include a data type.")
                         .arg(bareName(column)),
                     173);
                return;
            }
        }
    }

    // IF [NOT] EXISTS (...) statement [ELSE statement], or any IF condition.
    size_t ifStatement(size_t i, size_t e, QList<Statement>& out) {
        const size_t condB = i + 1;
        size_t condE = condB;
        for (int depth = 0; condE < e; ++condE) {
            const Token& t = toks_[condE];
            if (t.type == T::LParen) ++depth;
            if (t.type == T::RParen) --depth;
            if (depth == 0 && (t.flags & Start)) break;
        }
        if (condE == condB || condE >= e) {
            fail(QStringLiteral("Incorrect syntax near 'IF': a condition and a statement must follow it."),
                 102);
            return e;
        }
        const QString condition = QLatin1String("SELECT ") + translateRange(condB, condE);
        QString thenSql, elseSql;
        size_t next = branch(condE, e, thenSql);
        size_t k = next;
        while (k < e && toks_[k].type == T::Semi)
            ++k;
        if (isKw(k, Kw::Else)) next = branch(k + 1, e, elseSql);
        if (!failed() && !(thenSql.isEmpty() && elseSql.isEmpty()))
            out.append(Statement{Statement::Kind::Sql, thenSql, condition, elseSql});
        return next;
    }

    // The statement (or BEGIN ... END block of one statement) under IF or ELSE.
    size_t branch(size_t i, size_t e, QString& sql) {
        if (i >= e) {
            fail(QStringLiteral("Incorrect syntax: IF or ELSE without a statement."), 102);
            return e;
        }
        QList<Statement> inner;
        size_t next;
        if (isKw(i, Kw::Begin) && !isKw(i + 1, Kw::Tran) && !isKw(i + 1, Kw::Try) &&
            !isKw(i + 1, Kw::Catch)) {
            const size_t close = blockEnd(i, e);
            if (failed()) return e;
            sequence(i + 1, close, inner);
            next = close + 1;
        } else {
            next = statement(i, e, inner);
        }
        if (failed()) return e;
        if (inner.size() > 1) {
            fail(QStringLiteral("An IF branch of several statements is not supported."));
        } else if (inner.size() == 1) {
            if (inner.front().kind != Statement::Kind::Sql)
                fail(QStringLiteral("Transaction statements under IF are not supported."));
            else if (!inner.front().condition.isEmpty())
                fail(QStringLiteral("An IF inside an IF is not supported."));
            else
                sql = inner.front().sql;
        }
        return next;
    }

    // One statement's text --------------------------------------------------------------------

    QString translateRange(size_t b, size_t e) {
        Writer w(toks_[e - 1].pos + toks_[e - 1].len - toks_[b].pos);
        ddl_ = toks_[b].kw == Kw::Create || toks_[b].kw == Kw::Alter || toks_[b].kw == Kw::Drop;
        const bool ddl = ddl_;
        size_t i = b;
        if (toks_[b].kw == Kw::Delete) {
            i = deleteHead(w, b, e);
        } else if (toks_[b].kw == Kw::Insert && !isKw(b + 1, Kw::Into)) {
            w.delim(QLatin1String("INSERT INTO"), false);
            i = b + 1;
        }
        while (i < e && !failed()) {
            ddl_ = ddl;
            i = step(w, i, b, e);
        }
        return failed() ? QString() : w.finish();
    }

    // Writes the token at i (and whatever belongs to it); returns the next index.
    size_t step(Writer& w, size_t i, size_t b, size_t e) {
        const Token& t = toks_[i];
        // Database and schema prefixes: dbo.T, [db].dbo.T, db..T
        if (isName(i, e) && isType(i + 1, T::Dot) && (i == b || toks_[i - 1].type != T::Dot)) {
            size_t k = i;
            if (isDbo(i, e) && isName(i + 2, e))
                k = i + 2;
            else if (isDbo(i + 2, e) && isType(i + 3, T::Dot) && isName(i + 4, e))
                k = i + 4;
            else if (isType(i + 2, T::Dot) && isName(i + 3, e))
                k = i + 3;
            if (k != i) {
                w.drop(t);
                return k;
            }
        }
        switch (t.type) {
        case T::Word:
            return word(w, i, b, e);
        case T::Str:
        case T::NStr:
            literal(w, i, b, e);
            return i + 1;
        case T::Bracket: {
            QString quoted;
            quoted.reserve(t.len + 2);
            quoted += QLatin1Char('"');
            const QStringView inner = text(t).mid(1, t.len - 2);
            for (qsizetype j = 0; j < inner.size(); ++j) {
                if (inner[j] == QLatin1Char('"')) quoted += QLatin1Char('"');
                quoted += inner[j];
                if (inner[j] == QLatin1Char(']')) ++j; // "]]" stands for one "]"
            }
            quoted += QLatin1Char('"');
            w.operand(quoted, t.space);
            return i + 1;
        }
        case T::Var: {
            const QStringView v = text(t);
            if (v.startsWith(QLatin1String("@admin_"), Qt::CaseInsensitive)) {
                w.operand(v.mid(7), t.space);
            } else if (v.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
                w.operand(QLatin1String("last_insert_rowid()"), t.space);
            } else if (v.compare(QLatin1String("@@ROWCOUNT"), Qt::CaseInsensitive) == 0) {
                w.operand(QLatin1String("changes()"), t.space);
            } else {
                w.operand(v, t.space);
            }
            return i + 1;
        }
        case T::Quoted:
        case T::Number:
            w.operand(text(t), t.space);
            return i + 1;
        case T::LParen: {
            // FROM T (NOLOCK): the old form of a table hint
            if (i > b && (isName(i - 1, e) && toks_[i - 1].kw == Kw::None)) {
                const size_t close = hintGroupEnd(i, e);
                if (close != npos) {
                    w.drop(t);
                    return close + 1;
                }
            }
            if (queryOperand(i)) {
                w.delim(QLatin1String("SELECT * FROM"), t.space);
                w.open(QLatin1String("("), true);
            } else {
                w.open(QLatin1String("("), t.space);
            }
            return i + 1;
        }
        case T::RParen:
            if (w.depth() == 0) {
                fail(QStringLiteral("Incorrect syntax near ')'."), 102);
                return e;
            }
            w.close(t.space);
            return i + 1;
        case T::Comma:
        case T::Semi:
            w.delim(text(t), t.space);
            return i + 1;
        case T::Dot:
            w.arith(text(t), t.space);
            return i + 1;
        case T::Op: {
            const QStringView op = text(t);
            if (op == u"+") {
                w.plus(t.space);
            } else if (op == u"!<") {
                w.delim(QLatin1String(">="), t.space);
            } else if (op == u"!>") {
                w.delim(QLatin1String("<="), t.space);
            } else if (isComparison(op)) {
                w.delim(op, t.space);
            } else {
                w.arith(op, t.space);
            }
            return i + 1;
        }
        }
        return i + 1;
    }

    size_t word(Writer& w, size_t i, size_t b, size_t e) {
        const Token& t = toks_[i];
        const bool call = isType(i + 1, T::LParen);
        switch (t.kw) {
        case Kw::With:
            if (call) {
                const size_t close = hintGroupEnd(i + 1, e);
                if (close != npos) {
                    w.drop(t);
                    return close + 1;
                }
            }
            break;
        case Kw::Top:
            return top(w, i, b, e);
        case Kw::Isnull:
            if (call) {
                w.operand(QLatin1String("IFNULL"), t.space);
                return i + 1;
            }
            break;
        case Kw::Left:
        case Kw::Right:
            if (call) {
                w.level().text = true;
                w.operand(t.kw == Kw::Left ? QLatin1String("tsql_left") : QLatin1String("tsql_right"),
                          t.space);
                return i + 1;
            }
            w.delim(text(t), t.space); // LEFT JOIN
            return i + 1;
        case Kw::Convert:
            if (call) {
                QString type;
                const size_t j = typeName(i + 2, e, type);
                if (j == npos || !isType(j, T::Comma)) {
                    fail(QStringLiteral(
                             "Incorrect syntax in CONVERT: a data type and a comma must follow '('."),
                         102);
                    return e;
                }
                if (isCharType(type)) w.level().text = true;
                w.open(QLatin1String("tsql_convert("), t.space);
                w.raw(QLatin1String("'"));
                w.raw(type);
                w.raw(QLatin1String("',"));
                return j + 1;
            }
            break;
        case Kw::Cast:
            if (call) {
                w.open(QLatin1String("tsql_cast("), t.space);
                w.level().cast = true;
                return i + 2;
            }
            break;
        case Kw::As:
            if (w.level().cast) {
                QString type;
                const size_t j = typeName(i + 1, e, type);
                if (j == npos) {
                    fail(QStringLiteral("Incorrect syntax in CAST: a data type must follow AS."), 102);
                    return e;
                }
                if (isCharType(type)) w.outer().text = true;
                w.raw(QLatin1String(",'"));
                w.raw(type);
                w.raw(QLatin1String("'"));
                w.level().cast = false;
                return j;
            }
            break;
        case Kw::DateAdd:
        case Kw::DateDiff:
        case Kw::DatePart:
            if (call && (isType(i + 2, T::Word) || isType(i + 2, T::Str)) && isType(i + 3, T::Comma)) {
                const QStringView part =
                    toks_[i + 2].type == T::Str ? text(i + 2).mid(1, toks_[i + 2].len - 2) : text(i + 2);
                w.open(t.kw == Kw::DateAdd    ? QLatin1String("dateadd(")
                       : t.kw == Kw::DateDiff ? QLatin1String("datediff(")
                                              : QLatin1String("datepart("),
                       t.space);
                w.raw(QLatin1String("'"));
                w.raw(part.toString().toLower());
                w.raw(QLatin1String("',"));
                return i + 4;
            }
            break;
        case Kw::Collate:
            // SQL Server's collation names: those that tell case apart compare as bytes here.
            if (isName(i + 1, e)) {
                const QStringView name = bareName(i + 1);
                const bool exact = name.contains(QLatin1String("_CS"), Qt::CaseInsensitive) ||
                                   name.contains(QLatin1String("BIN"), Qt::CaseInsensitive);
                w.operand(exact ? QLatin1String("COLLATE BINARY") : QLatin1String("COLLATE MSSQL"), t.space);
                return i + 2;
            }
            break;
        case Kw::CurrentTimestamp:
            w.operand(QLatin1String("getdate()"), t.space);
            return i + 1;
        case Kw::Sysdatetime:
        case Kw::ScopeIdentity:
            if (call && isType(i + 2, T::RParen)) {
                w.operand(t.kw == Kw::Sysdatetime ? QLatin1String("getdate()")
                                                  : QLatin1String("last_insert_rowid()"),
                          t.space);
                return i + 3;
            }
            break;
        case Kw::Union:
        case Kw::Except:
        case Kw::Intersect:
            if (!w.level().limit.isEmpty()) {
                fail(QStringLiteral("TOP in a query joined by %1 is not supported.")
                         .arg(text(t).toString().toUpper()));
                return e;
            }
            break;
        case Kw::Not:
        case Kw::In: {
            // SQLite compares a list of values with the collation of the left side alone.
            const size_t open = t.kw == Kw::Not && isKw(i + 1, Kw::In) ? i + 2 : i + 1;
            const bool afterNot = t.kw == Kw::In && i > b && toks_[i - 1].kw == Kw::Not; // done at NOT
            if (!ddl_ && !afterNot && (t.kw == Kw::In || open == i + 2) && isType(open, T::LParen) &&
                !isKw(open + 1, Kw::Select) && listHasText(open))
                w.raw(QLatin1String(" COLLATE MSSQL"));
            break;
        }
        case Kw::Between:
            w.delim(text(t), t.space);
            w.level().between = true;
            return i + 1;
        case Kw::And: {
            const bool ofBetween = w.level().between;
            w.delim(text(t), t.space);
            w.level().between = false;
            w.level().afterBetweenAnd = ofBetween;
            return i + 1;
        }
        default:
            break;
        }
        if (t.flags & Delim) {
            w.delim(text(t), t.space);
        } else {
            if ((t.flags & TextFn) && call) w.level().text = true;
            w.operand(text(t), t.space);
        }
        return i + 1;
    }

    // A data type: a name with an optional (length), (MAX) or (precision, scale), written in capitals.
    size_t typeName(size_t j, size_t e, QString& type) const {
        if (!(j < e && (toks_[j].type == T::Word || toks_[j].type == T::Bracket))) return npos;
        type = bareName(j).toString().toUpper();
        ++j;
        if (isType(j, T::LParen)) {
            type += QLatin1Char('(');
            for (++j; j < e && toks_[j].type != T::RParen; ++j) {
                const T k = toks_[j].type;
                if (k != T::Number && k != T::Comma &&
                    !(k == T::Word && text(j).compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0))
                    return npos;
                type += text(j).toString().toUpper();
            }
            if (j >= e) return npos;
            type += QLatin1Char(')');
            ++j;
        }
        return j;
    }

    // Parentheses that hold only table hints (NOLOCK, ROWLOCK, INDEX(ix)...): the index of their
    // closing parenthesis, or npos.
    size_t hintGroupEnd(size_t open, size_t e) const {
        bool any = false;
        size_t j = open + 1;
        while (j < e && toks_[j].type != T::RParen) {
            if (toks_[j].kw == Kw::Hint) {
                const bool index = text(j).compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0;
                any = any || !index; // a lone INDEX may be a column list: (INDEX)
                ++j;
                if (index && isType(j, T::LParen)) {
                    j = closingParen(j) + 1;
                } else if (index && j < e && text(j) == u"=") {
                    j += 2;
                }
            } else if (toks_[j].type == T::Comma) {
                ++j;
            } else {
                return npos;
            }
        }
        return any && j < e ? j : npos;
    }

    // TOP n, TOP (n), TOP 100 PERCENT after SELECT [DISTINCT|ALL]: becomes LIMIT n at the end of that SELECT.
    size_t top(Writer& w, size_t i, size_t b, size_t e) {
        size_t p = i;
        if (p > b && (toks_[p - 1].kw == Kw::Distinct || toks_[p - 1].kw == Kw::All)) --p;
        if (p == b || toks_[p - 1].kw != Kw::Select) {
            fail(QStringLiteral("TOP is only supported right after SELECT."));
            return e;
        }
        size_t j = i + 1;
        QString limit;
        if (isType(j, T::LParen)) {
            const size_t close = closingParen(j);
            if (close >= e || close == j + 1) {
                fail(QStringLiteral("Incorrect syntax near 'TOP'."), 102);
                return e;
            }
            const bool ddl = ddl_;
            limit = translateRange(j + 1, close);
            ddl_ = ddl;
            j = close + 1;
        } else if (isType(j, T::Number)) {
            limit = text(j).toString();
            ++j;
        } else {
            fail(QStringLiteral("Incorrect syntax near 'TOP': a number must follow it."), 102);
            return e;
        }
        if (isKw(j, Kw::Percent)) {
            if (limit != QLatin1String("100")) {
                fail(QStringLiteral("TOP n PERCENT is only supported as TOP 100 PERCENT."));
                return e;
            }
            limit.clear();
            ++j;
        }
        if (isKw(j, Kw::With) && isKw(j + 1, Kw::Ties)) {
            fail(QStringLiteral("TOP ... WITH TIES is not supported."));
            return e;
        }
        w.drop(toks_[i]);
        w.level().limit = limit;
        return j;
    }

    // DELETE T WHERE ... gets its FROM; DELETE T FROM T JOIN U ... becomes a delete by rowid.
    // Returns where the main loop goes on.
    size_t deleteHead(Writer& w, size_t b, size_t e) {
        size_t j = b + 1;
        if (isKw(j, Kw::Top)) {
            fail(QStringLiteral("TOP in DELETE is not supported."));
            return e;
        }
        if (isKw(j, Kw::From)) ++j;
        const size_t target = j;
        while (isName(j, e) && isType(j + 1, T::Dot))
            j += isType(j + 2, T::Dot) ? 3 : 2;
        if (!isName(j, e)) {
            fail(QStringLiteral("Incorrect syntax near 'DELETE': a table must follow it."), 102);
            return e;
        }
        const size_t alias = j++;
        size_t from = j;
        for (int depth = 0; from < e; ++from) {
            if (toks_[from].type == T::LParen) ++depth;
            if (toks_[from].type == T::RParen) --depth;
            if (depth == 0 && toks_[from].kw == Kw::From) break;
        }
        if (from >= e) {
            w.delim(QLatin1String("DELETE FROM"), false);
            return target;
        }
        // The table that the alias names in the FROM clause.
        size_t tableB = npos, tableE = npos;
        for (size_t k = from + 1; k < e && tableB == npos;) {
            if (!isName(k, e) || toks_[k].kw != Kw::None) {
                ++k;
                continue;
            }
            size_t last = k;
            while (isType(last + 1, T::Dot) && isName(last + 2, e))
                last += 2;
            size_t a = last + 1;
            if (isKw(a, Kw::As)) ++a;
            const bool aliased = isName(a, e) && toks_[a].kw == Kw::None;
            const QStringView name = bareName(aliased ? a : last);
            if (name.compare(bareName(alias), Qt::CaseInsensitive) == 0) {
                tableB = k;
                tableE = last + 1;
            }
            k = aliased ? a + 1 : last + 1;
        }
        if (tableB == npos) {
            fail(QStringLiteral("DELETE %1 FROM ...: the FROM clause does not name that table.")
                     .arg(text(alias)));
            return e;
        }
        const QString table = translateRange(tableB, tableE);
        const QString ref = translateRange(alias, alias + 1);
        const QString source = translateRange(from + 1, e);
        if (failed()) return e;
        w.raw(QLatin1String("DELETE FROM "));
        w.raw(table);
        w.raw(QLatin1String(" WHERE rowid IN (SELECT "));
        w.raw(ref);
        w.raw(QLatin1String(".rowid FROM "));
        w.raw(source);
        w.raw(QLatin1String(")"));
        return e;
    }

    // Whether the values of IN (...) at `open` hold a text that a collation compares.
    bool listHasText(size_t open) const {
        const size_t close = closingParen(open);
        int depth = 0;
        for (size_t j = open + 1; j < close; ++j) {
            const Token& t = toks_[j];
            if (t.type == T::LParen) ++depth;
            if (t.type == T::RParen) --depth;
            if (depth != 0 || (t.type != T::Str && t.type != T::NStr)) continue;
            const QStringView quoted = text(t).mid(t.type == T::NStr ? 1 : 0);
            const QStringView inner = quoted.mid(1, quoted.size() - 2);
            if (!numericText(inner) && dateLiteral(inner).isEmpty()) return true;
        }
        return false;
    }

    // A quoted text: dates get the stored form; a text compared with something gets COLLATE MSSQL.
    void literal(Writer& w, size_t i, size_t b, size_t e) {
        const Token& t = toks_[i];
        const int skip = t.type == T::NStr ? 1 : 0;
        const QStringView quoted = text(t).mid(skip);
        const QStringView inner = quoted.mid(1, quoted.size() - 2);
        const QString date = dateLiteral(inner);
        if (!date.isEmpty()) {
            w.operand(date, t.space);
            return;
        }
        const bool number = numericText(inner);
        if (!number) w.level().text = true;
        bool collate = false;
        if (!ddl_ && !number && !isKw(i + 1, Kw::Collate)) {
            const Kw prev = i > b ? toks_[i - 1].kw : Kw::None;
            collate = (i > b && isComparison(i - 1)) || (i + 1 < e && isComparison(i + 1)) ||
                      prev == Kw::Between || prev == Kw::When ||
                      (prev == Kw::And && w.level().afterBetweenAnd);
        }
        if (!collate) {
            w.operand(quoted, t.space);
            return;
        }
        QString s;
        s.reserve(quoted.size() + 14);
        s += quoted;
        s += QLatin1String(" COLLATE MSSQL");
        // A word that touched the closing quote ('RM'AND) would now run into the collation's name.
        if (i + 1 < toks_.size() && !toks_[i + 1].space &&
            (toks_[i + 1].type == T::Word || toks_[i + 1].type == T::Number || toks_[i + 1].type == T::Var ||
             toks_[i + 1].type == T::Bracket || toks_[i + 1].type == T::Quoted))
            s += QLatin1Char(' ');
        w.operand(s, t.space);
    }

    const QString& src_;
    std::vector<Token> toks_;
    QString error_;
    int native_ = 0;
    bool ddl_ = false;
    size_t statementStart_ = npos;
};

} // namespace

Translation translate(const QString& tsql) {
    return Translator(tsql).run();
}

} // namespace platform::sqlite
