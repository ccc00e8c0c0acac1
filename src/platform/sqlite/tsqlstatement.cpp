// One statement's text: names, values, functions and operators as SQLite takes them.
#include "tsqlliterals.h"
#include "tsqltranslator.h"

namespace platform::sqlite::tsql {

namespace {

// Words that end the columns of a SELECT.
bool endsSelectList(const TokenList& t, size_t i) {
    // Any of these words at depth zero ends a select item for selectAlias and turns off selectList
    // in word.
    const Kw k = t.tokens()[i].kw;
    return k == Kw::From || k == Kw::Into || k == Kw::Union || k == Kw::Except || k == Kw::Intersect ||
           t.isWord(i, "WHERE") || t.isWord(i, "GROUP") || t.isWord(i, "ORDER") || t.isWord(i, "HAVING") ||
           t.isWord(i, "FOR") || t.isWord(i, "OPTION");
}

} // namespace

QString Translator::translateStatement(size_t b, size_t e) {
    scope_.enter(b, e);
    // A statement starting "WITH name AS (...)" has its main keyword after the common table
    // expressions; WITH directly followed by "(" is not taken as that prefix.
    head_ = isKw(b, Kw::With) && !isType(b + 1, T::LParen) ? mainKeyword(b, e) : b;
    // The written values are found once per statement, before translation, keyed by the token
    // where each value begins.
    targets_ = head_ < e ? scope_.writeTargets(head_, e) : std::unordered_map<size_t, Target>();
    markers_.clear();
    numberMarkers_ = false;
    wraps_ = false;
    for (const auto& [at, to] : targets_)
        wraps_ = wraps_ || to.end != npos;
    QString sql = translateRange(b, e);
    // markers_ is kept only when numberMarkers_ was set while the range was translated.
    if (!numberMarkers_) markers_.clear();
    return sql;
}

QString Translator::translateRange(size_t b, size_t e) {
    // The Writer's size hint is the text span from the range's first token to the end of its last.
    Writer w(toks()[e - 1].pos + toks()[e - 1].len - toks()[b].pos);
    // The main keyword is worked out again here because translateRange also runs on sub-ranges
    // (TOP's expression, the parts of a DELETE), where head_ does not apply.
    const size_t head = isKw(b, Kw::With) && !isType(b + 1, T::LParen) ? mainKeyword(b, e) : b;
    // A statement led by CREATE, ALTER or DROP sets ddl_, which turns off the numeric wrapping
    // below and the IN-list collation in word.
    const bool ddl = toks()[head < e ? head : b].kw == Kw::Create ||
                     toks()[head < e ? head : b].kw == Kw::Alter ||
                     toks()[head < e ? head : b].kw == Kw::Drop;
    ddl_ = ddl;
    size_t i = b;
    // The common table expressions are translated up to head, so no step reads into the main
    // statement.
    while (i < head && i < e && !failed()) // WITH name AS (...): the common table expressions
        i = step(w, i, b, head);
    if (i < e && !failed()) {
        if (isKw(head, Kw::Delete)) {
            // deleteHead writes its own head and returns where the loop goes on: the target table,
            // or e when it wrote the whole statement.
            i = deleteHead(w, head, e);
        } else if (isKw(head, Kw::Insert)) {
            // A table's own ON CONFLICT REPLACE or IGNORE never decides: a write that meets a key
            // held fails, as on SQL Server, and no row is removed or skipped.
            w.delim(QLatin1String("INSERT OR ABORT INTO"), toks()[head].space);
            // The INSERT [INTO] tokens are replaced by the text above, so the loop starts after
            // them.
            i = head + (isKw(head + 1, Kw::Into) ? 2 : 1);
        } else if (isKw(head, Kw::Update)) {
            w.delim(QLatin1String("UPDATE OR ABORT"), toks()[head].space);
            i = head + 1;
        }
    }
    while (i < e && !failed()) {
        // Set again before each step because nested translateRange calls, such as those from
        // deleteHead, overwrite the member.
        ddl_ = ddl;
        // An expression written into a number column, when needsNumber agrees, is wrapped as
        // tsql_number(kind, 'type', value); its end goes on wrapEnds_ so the call is closed once
        // the loop passes it.
        if (const auto to = wraps_ ? targets_.find(i) : targets_.end();
            !ddl && to != targets_.end() && to->second.end != npos &&
            needsNumber(i, to->second.end, b, to->second)) {
            w.call(u"tsql_number", toks()[i].space, to->second.kind);
            w.raw(QLatin1Char('\'') + writtenType(to->second) + QStringLiteral("',"));
            wrapEnds_.push_back(to->second.end);
        }
        i = step(w, i, b, e);
        // Several wraps can end at the same index; the stack closes the innermost first.
        while (!wrapEnds_.empty() && i >= wrapEnds_.back()) {
            w.close(false);
            wrapEnds_.pop_back();
        }
    }
    // Any failure gives an empty text, with the error held by fail.
    return failed() ? QString() : w.finish();
}

// Writes the token at i (and whatever belongs to it); returns the next index.
size_t Translator::step(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    const auto edit = edits_.find(i);
    // A skip jumps over a run of tokens: an edit for the same index takes the run's place,
    // otherwise the token is dropped, and the loop resumes at the skip's end.
    if (const auto skip = skips_.find(i); skip != skips_.end()) {
        if (edit != edits_.end())
            w.operand(edit->second, t.space);
        else
            w.drop(t);
        return skip->second;
    }
    // An edit alone replaces just this token.
    if (edit != edits_.end()) {
        w.operand(edit->second, t.space);
        return i + 1;
    }
    Level& level = w.level();
    // The first token of a select item may begin "name = expression"; DISTINCT, ALL and TOP leave
    // the flag set for the token after them.
    if (level.itemStart && t.kw != Kw::Distinct && t.kw != Kw::All && t.kw != Kw::Top) {
        level.itemStart = false;
        // SELECT name = expression: the name is the column's alias
        if (isName(i, e) && t.kw == Kw::None && isType(i + 1, T::Op) && text(i + 1) == u"=")
            return selectAlias(w, i, b, e);
    }
    // Database and schema prefixes: dbo.T, [db].dbo.T, db..T
    if (isName(i, e) && isType(i + 1, T::Dot) && (i == b || toks()[i - 1].type != T::Dot)) {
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
    case T::Bracket:
    case T::Quoted:
        return name(w, i, b, e);
    case T::Var:
        return variable(w, i, b, e);
    case T::Number:
        number(w, i, b, e);
        return i + 1;
    case T::LParen: {
        // FROM T (NOLOCK): the old form of a table hint
        if (i > b && (isName(i - 1, e) && toks()[i - 1].kw == Kw::None)) {
            const size_t close = hintGroupEnd(i, e);
            if (close != npos) {
                w.drop(t);
                return close + 1;
            }
        }
        if (queryOperand(i)) {
            w.delim(QLatin1String("SELECT * FROM"), t.space);
            w.open(true);
        } else {
            w.open(t.space);
        }
        // An IN list prepared by word hands its compared kind and type to this new level; it is
        // reset so no later "(" receives it.
        if (pendingList_) w.level().listKind = pendingList_, w.level().listType = pendingListType_;
        pendingList_.reset();
        return i + 1;
    }
    case T::RParen:
        // A ")" with no open level fails with error 102.
        if (w.depth() == 0) {
            fail(QStringLiteral("Incorrect syntax near ')'."), 102);
            return e;
        }
        w.close(t.space);
        return i + 1;
    case T::Comma:
        w.delim(text(t), t.space);
        // A comma in a select list starts a new item, so the "name = expression" check runs again.
        if (w.level().selectList) w.level().itemStart = true;
        return i + 1;
    case T::Semi:
        w.delim(text(t), t.space);
        return i + 1;
    case T::Dot:
        w.other(text(t), t.space);
        return i + 1;
    case T::Op: {
        const QStringView op = text(t);
        if (op == u"+" || op == u"-" || op == u"*" || op == u"/" || op == u"%") {
            w.arith(op.front().unicode(), t.space);
        } else if (op == u"!<") {
            // "!<" and "!>" become ">=" and "<=".
            w.delim(QLatin1String(">="), t.space);
        } else if (op == u"!>") {
            w.delim(QLatin1String("<="), t.space);
        } else if (isComparison(op)) {
            w.delim(op, t.space);
        } else if (op == u"?") {
            marker(w, i, b, e);
        } else {
            w.other(op, t.space);
        }
        return i + 1;
    }
    }
    return i + 1;
}

QString Translator::nameText(size_t i) const {
    const Token& t = toks()[i];
    switch (t.type) {
    case T::Var:
        // A "@Admin_" variable names an object and is written without the prefix.
        return Scope::tableName(text(t));
    case T::Bracket: {
        QString quoted;
        quoted.reserve(t.len + 2);
        quoted += QLatin1Char('"');
        const QStringView inner = text(t).mid(1, t.len - 2);
        for (qsizetype j = 0; j < inner.size(); ++j) {
            // A bracketed name becomes a double-quoted one: an inner '"' is doubled and "]]" gives
            // one "]", so "[a]]b]" becomes "a]b" in double quotes.
            if (inner[j] == QLatin1Char('"')) quoted += QLatin1Char('"');
            quoted += inner[j];
            if (inner[j] == QLatin1Char(']')) ++j; // "]]" stands for one "]"
        }
        quoted += QLatin1Char('"');
        return quoted;
    }
    case T::Word:
        // Names beginning with "#" are written in double quotes.
        if (text(t).startsWith(QLatin1Char('#'))) return QLatin1Char('"') + text(t) + QLatin1Char('"');
        [[fallthrough]];
    default:
        return text(t).toString();
    }
}

// A name followed by "(" that is a function: not a table with its columns or hints after it.
bool Translator::isCall(size_t i, size_t b) const {
    // Only a plain word that is no delimiting keyword can be a call, and a "(" that holds only
    // table hints marks a table.
    if (!isType(i + 1, T::LParen) || toks()[i].type != T::Word || (toks()[i].flags & Delim)) return false;
    if (hintGroupEnd(i + 1, toks().size()) != npos) return false;
    if (i == b) return true;
    // After FROM, INTO, UPDATE, INSERT, ON, WITH, JOIN, TABLE, VIEW or REFERENCES, or after a dot,
    // a name with "(" is not taken as a call.
    const Kw prev = toks()[i - 1].kw;
    if (prev == Kw::From || prev == Kw::Into || prev == Kw::Update || prev == Kw::Insert || prev == Kw::On ||
        prev == Kw::With || toks()[i - 1].type == T::Dot)
        return false;
    for (const char* word : {"JOIN", "TABLE", "VIEW", "REFERENCES"})
        if (isWord(i - 1, word)) return false;
    return true;
}

// A column, table or alias name, maybe qualified (a.b, T.*), or a function called by name.
size_t Translator::name(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    QString out = nameText(i);
    size_t last = i;
    // A qualified name is gathered part by part; "T.*" is written whole and ends the name.
    while (isType(last + 1, T::Dot) && last + 2 < e) {
        if (isType(last + 2, T::Op) && text(last + 2) == u"*") {
            w.operand(out + QStringLiteral(".*"), t.space);
            return last + 3;
        }
        if (!isName(last + 2, e)) break;
        out += QLatin1Char('.') + nameText(last + 2);
        last += 2;
    }
    // Only an unqualified name can be a call.
    if (last == i && isCall(i, b)) return callAt(w, i, b, e);
    if (w.level().operand) {
        w.alias(out, t.space); // SELECT A + B TOTAL, FROM T a
        return last + 1;
    }
    // LIKE matches text: SQL Server writes a column of another type as text first, in its default
    // style (money 10.50, datetime 'Dec 14 2026 12:00AM'), and matches that.
    const Kind kind = scope_.column(last);
    const bool liked = isWord(last + 1, "LIKE") || (isKw(last + 1, Kw::Not) && isWord(last + 2, "LIKE"));
    // The text form is used for Decimal and Date columns that LIKE or NOT LIKE follows directly,
    // when no arithmetic operator stands before the name and the declared type is known; otherwise
    // the column is written as it is.
    if (liked && (kind == Kind::Decimal || kind == Kind::Date) && !isArithmetic(i - 1)) {
        const QString type = scope_.typeStartingAt(i, e);
        if (!type.isEmpty()) {
            // A MONEY column price in "price LIKE '10%'" becomes tsql_text(price, 'MONEY'), whose
            // kind is Text.
            w.operand(QStringLiteral("tsql_text(") + out + QStringLiteral(", '") + type +
                          QStringLiteral("')"),
                      t.space, Kind::Text);
            return last + 1;
        }
    }
    w.operand(out, t.space, kind);
    return last + 1;
}

// A function by its name: FORMAT is refused, AVG of whole numbers stays whole, POWER keeps the
// type of its first argument.
size_t Translator::callAt(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    const QStringView fn = text(i);
    QString name = fn.toString();
    QString extra;
    // FORMAT fails the statement and returns e so the loop stops.
    if (fn.compare(QLatin1String("FORMAT"), Qt::CaseInsensitive) == 0) {
        fail(QStringLiteral("FORMAT is not supported: format the value in the program."));
        return e;
    }
    // AVG is replaced only when call() finds its argument Integer, as for AVG(qty) over an INT
    // column.
    if (fn.compare(QLatin1String("AVG"), Qt::CaseInsensitive) == 0 && scope_.call(i) == Kind::Integer) {
        name = QStringLiteral("tsql_intavg");
    } else if (fn.compare(QLatin1String("POWER"), Qt::CaseInsensitive) == 0) {
        // -2: a whole number, cut; -1: a float; n: a decimal of n places, rounded
        name = QStringLiteral("tsql_power");
        const Kind first = scope_.startingAt(i + 2, e);
        int mode = first == Kind::Integer ? -2 : -1;
        // A literal first argument sets the places: POWER(2.50, 3) has two digits after the point,
        // so mode 2; an exponent form keeps the mode from the kind, -2 for Integer and -1
        // otherwise.
        if (isType(i + 2, T::Number) && (isType(i + 3, T::Comma))) {
            const QStringView n = text(i + 2);
            const qsizetype point = n.indexOf(QLatin1Char('.'));
            if (point >= 0 && !n.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                mode = int(n.size() - point - 1);
        }
        extra = QStringLiteral(", ") + QString::number(mode);
    }
    (void)b;
    // extra carries ", mode" for tsql_power; returning i + 2 goes on with the first argument, past
    // the name and its "(".
    w.call(name, t.space, scope_.call(i), extra, toks()[i + 1].space);
    return i + 2;
}

size_t Translator::variable(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    const QStringView v = text(t);
    // A "@Admin_" variable is an object name and is handled by name().
    if (v.startsWith(QLatin1String("@admin_"), Qt::CaseInsensitive))
        return name(w, i, b, e); // an object's name
    if (v.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
        w.operand(QLatin1String("last_insert_rowid()"), t.space, Kind::Integer);
    } else if (v.compare(QLatin1String("@@ROWCOUNT"), Qt::CaseInsensitive) == 0) {
        w.operand(QLatin1String("changes()"), t.space, Kind::Integer);
    } else if (v.startsWith(QLatin1String("@@"))) {
        // Other "@@" system variables fail with their name in capitals.
        fail(QStringLiteral("%1 is not supported.").arg(v.toString().toUpper()));
        return e;
    } else {
        // Nothing declares variables here (DECLARE is refused), so none can be used.
        fail(QStringLiteral("Must declare the scalar variable \"%1\".").arg(v), 137);
        return e;
    }
    return i + 1;
}

// SELECT name = expression, SQL Server's other way of naming a column: written expression AS name.
size_t Translator::selectAlias(Writer& w, size_t i, size_t b, size_t e) {
    size_t end = i + 2;
    // The expression ends at a top-level comma, at a word that ends the select list, or at a ")"
    // closing an enclosing level.
    for (int depth = 0; end < e; ++end) {
        if (isType(end, T::LParen)) ++depth;
        if (isType(end, T::RParen) && --depth < 0) break;
        if (depth == 0 && (isType(end, T::Comma) || endsSelectList(list_, end))) break;
    }
    // "name =" with nothing after it fails with error 102.
    if (end == i + 2) {
        fail(QStringLiteral("Incorrect syntax near '='."), 102);
        return e;
    }
    w.drop(toks()[i]);
    // The expression is translated by step up to end and followed by "AS name": "SELECT total = a
    // + b" becomes "SELECT a + b AS total".
    for (size_t k = i + 2; k < end && !failed();)
        k = step(w, k, b, end);
    w.delim(QLatin1String("AS"), true);
    w.operand(nameText(i), true);
    return end;
}

size_t Translator::word(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    const bool call = isType(i + 1, T::LParen);
    switch (t.kw) {
    case Kw::None:
        return name(w, i, b, e);
    case Kw::With:
        if (call) {
            const size_t close = hintGroupEnd(i + 1, e);
            if (close != npos) {
                // The alias comes before the hints: SQL Server refuses "T WITH (NOLOCK) x".
                if (const size_t after = close + 1; after < e && (isKw(after, Kw::As) || aliasAt(after))) {
                    fail(isKw(after, Kw::As)
                             ? QStringLiteral("Incorrect syntax near the keyword 'AS'.")
                             : QStringLiteral("Incorrect syntax near '%1'.").arg(bareName(after)),
                         102);
                    return e;
                }
                // A hint group after WITH is dropped whole.
                w.drop(t);
                return close + 1;
            }
        }
        break;
    case Kw::Top:
        return top(w, i, b, e);
    case Kw::Isnull:
        if (call) {
            // ISNULL becomes IFNULL, with the kind of its first argument.
            w.call(u"IFNULL", t.space, scope_.call(i));
            return i + 2;
        }
        break;
    case Kw::Left:
    case Kw::Right:
        if (call) {
            // LEFT and RIGHT followed by "(" are functions; without "(" they are join words.
            w.call(t.kw == Kw::Left ? u"tsql_left" : u"tsql_right", t.space, Kind::Text);
            return i + 2;
        }
        w.delim(text(t), t.space); // LEFT JOIN
        return i + 1;
    case Kw::Convert:
        if (call) {
            QString type;
            // CONVERT(type, value ...) becomes tsql_convert('TYPE', value ...) with the type as
            // typeName writes it: CONVERT(varchar(10), x) gives tsql_convert('VARCHAR(10)', x
            // ...). Returning j + 1 goes on after the comma.
            const size_t j = typeName(i + 2, e, type);
            if (j == npos || !isType(j, T::Comma)) {
                fail(QStringLiteral("Incorrect syntax in CONVERT: a data type and a comma must follow '('."),
                     102);
                return e;
            }
            w.call(u"tsql_convert", t.space, kindOfDeclaredType(type));
            w.raw(QLatin1String("'"));
            w.raw(type);
            w.raw(QLatin1String("',"));
            return j + 1;
        }
        break;
    case Kw::Cast:
        if (call) {
            w.call(u"tsql_cast", t.space, Kind::Unknown);
            // CAST(value AS type) becomes tsql_cast(value,'TYPE'); the level's cast flag tells the
            // AS case below that the next AS at this level belongs to the call.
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
            // The call was opened as Unknown; its kind is set here once the type is read.
            w.level().callKind = kindOfDeclaredType(type);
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
        // DATEADD, DATEDIFF and DATEPART take the date part as a word or a quoted text and write
        // it lowercased and quoted as the first argument: DATEADD(Day, 1, d) gives dateadd('day',
        // 1, d).
        if (call && (isType(i + 2, T::Word) || isType(i + 2, T::Str)) && isType(i + 3, T::Comma)) {
            const QStringView part =
                toks()[i + 2].type == T::Str ? text(i + 2).mid(1, toks()[i + 2].len - 2) : text(i + 2);
            w.call(t.kw == Kw::DateAdd    ? u"dateadd"
                   : t.kw == Kw::DateDiff ? u"datediff"
                                          : u"datepart",
                   t.space, t.kw == Kw::DateAdd ? Kind::Date : Kind::Integer);
            w.raw(QLatin1String("'"));
            w.raw(part.toString().toLower());
            w.raw(QLatin1String("',"));
            return i + 4;
        }
        break;
    case Kw::Collate:
        // SQL Server's collation names: those that tell case apart compare as bytes here.
        if (isName(i + 1, e)) {
            const QStringView collation = bareName(i + 1);
            // A collation name holding "_CS" or "BIN" becomes COLLATE BINARY, any other COLLATE
            // MSSQL: Latin1_General_CS_AS gives BINARY and Latin1_General_CI_AS gives MSSQL.
            const bool exact = collation.contains(QLatin1String("_CS"), Qt::CaseInsensitive) ||
                               collation.contains(QLatin1String("BIN"), Qt::CaseInsensitive);
            w.operand(exact ? QLatin1String("COLLATE BINARY") : QLatin1String("COLLATE MSSQL"), t.space);
            return i + 2;
        }
        break;
    case Kw::CurrentTimestamp:
        w.operand(QLatin1String("getdate()"), t.space, Kind::Date);
        return i + 1;
    case Kw::Sysdatetime:
    case Kw::ScopeIdentity:
        if (call && isType(i + 2, T::RParen)) {
            if (t.kw == Kw::Sysdatetime)
                w.operand(QLatin1String("getdate()"), t.space, Kind::Date);
            else
                w.operand(QLatin1String("last_insert_rowid()"), t.space, Kind::Integer);
            return i + 3;
        }
        break;
    case Kw::Union:
    case Kw::Except:
    case Kw::Intersect:
        // A level with a pending TOP limit fails when UNION, EXCEPT or INTERSECT follows.
        if (!w.level().limit.isEmpty()) {
            fail(QStringLiteral("TOP in a query joined by %1 is not supported.")
                     .arg(text(t).toString().toUpper()));
            return e;
        }
        break;
    case Kw::Into:
        // INTO at depth zero of a SELECT statement is SELECT ... INTO; INSERT INTO and an INTO
        // inside parentheses pass.
        if (isKw(head_, Kw::Select) && w.depth() == 0) {
            fail(QStringLiteral(
                "SELECT ... INTO is not supported: create the table, then INSERT ... SELECT."));
            return e;
        }
        break;
    case Kw::Not:
    case Kw::In: {
        // SQLite compares a list of values with the collation of the left side alone.
        const size_t open = t.kw == Kw::Not && isKw(i + 1, Kw::In) ? i + 2 : i + 1;
        const bool afterNot = t.kw == Kw::In && i > b && toks()[i - 1].kw == Kw::Not; // done at NOT
        // Only a list of values, not a subquery, outside DDL is prepared, and IN right after NOT
        // is skipped since NOT already did it; the kind and type of the operand before the keyword
        // wait in pendingList_ and pendingListType_ for the next "(".
        if (!ddl_ && !afterNot && (t.kw == Kw::In || open == i + 2) && isType(open, T::LParen) &&
            !isKw(open + 1, Kw::Select)) {
            const Kind compared = scope_.endingAt(i - 1, b);
            pendingListType_ = scope_.typeEndingAt(i - 1, b);
            // When listHasText finds text compared, COLLATE MSSQL is written after the left
            // operand, before the keyword.
            if (listHasText(open, compared, pendingListType_)) w.raw(QLatin1String(" COLLATE MSSQL"));
            pendingList_ = compared;
        }
        break;
    }
    case Kw::Between:
        // The left operand's kind and type are kept on the level for the bounds that follow.
        w.level().betweenKind = scope_.endingAt(i - 1, b);
        w.level().betweenType = scope_.typeEndingAt(i - 1, b);
        w.delim(text(t), t.space);
        w.level().between = true;
        return i + 1;
    case Kw::And: {
        const bool ofBetween = w.level().between;
        w.delim(text(t), t.space);
        w.level().between = false;
        // afterBetweenAnd tells later steps whether this AND closed a BETWEEN rather than joining
        // conditions.
        w.level().afterBetweenAnd = ofBetween;
        return i + 1;
    }
    case Kw::Case:
        w.beginCase(text(t), t.space);
        return i + 1;
    case Kw::End:
        w.endCase(text(t), t.space);
        return i + 1;
    case Kw::Select:
        w.delim(text(t), t.space);
        // SELECT opens a select list at this level and marks its first item.
        w.level().selectList = true;
        w.level().itemStart = true;
        return i + 1;
    default:
        break;
    }
    // A word with "(" that none of the cases above took is written as a call when isCall agrees.
    if (call && isCall(i, b)) return callAt(w, i, b, e);
    if (t.flags & Delim) {
        // A delimiting word that ends the select list clears the flag, so later commas at this
        // level start no items.
        if (endsSelectList(list_, i)) w.level().selectList = false;
        w.delim(text(t), t.space);
    } else {
        w.operand(text(t), t.space);
    }
    return i + 1;
}

// A data type: a name with an optional (length), (MAX) or (precision, scale), written in capitals.
size_t Translator::typeName(size_t j, size_t e, QString& type) const {
    if (!(j < e && (toks()[j].type == T::Word || toks()[j].type == T::Bracket))) return npos;
    type = bareName(j).toString().toUpper();
    ++j;
    if (isType(j, T::LParen)) {
        type += QLatin1Char('(');
        // Only numbers, commas and MAX may stand in the parentheses: "decimal(18, 4)" gives
        // "DECIMAL(18,4)" and "nvarchar(max)" gives "NVARCHAR(MAX)"; anything else, or no ")"
        // before e, gives npos.
        for (++j; j < e && toks()[j].type != T::RParen; ++j) {
            const T k = toks()[j].type;
            if (k != T::Number && k != T::Comma &&
                !(k == T::Word && text(j).compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0))
                return npos;
            type += text(j).toString().toUpper();
        }
        if (j >= e) return npos;
        type += QLatin1Char(')');
        ++j;
    }
    // Returns the index after the type.
    return j;
}

// A name that can only be a table's alias where it stands (after a table and its hints): no
// keyword, and none of the clause words that may follow a table.
bool Translator::aliasAt(size_t i) const {
    const Token& t = toks()[i];
    // A bracketed or quoted name counts as an alias; a plain word only when it is no keyword and
    // none of the listed clause words.
    if (t.type == T::Bracket || t.type == T::Quoted) return true;
    if (t.type != T::Word || t.kw != Kw::None || (t.flags & Delim)) return false;
    for (const char* word : {"OPTION", "OUTPUT", "PIVOT", "UNPIVOT", "APPLY", "DEFAULT", "TABLESAMPLE"})
        if (isWord(i, word)) return false;
    return true;
}

// Parentheses that hold only table hints (NOLOCK, ROWLOCK, INDEX(ix)...): the index of their
// closing parenthesis, or npos.
size_t Translator::hintGroupEnd(size_t open, size_t e) const {
    bool any = false;
    size_t j = open + 1;
    while (j < e && toks()[j].type != T::RParen) {
        if (toks()[j].kw == Kw::Hint) {
            const bool index = text(j).compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0;
            // INDEX may be followed by "(ix)" or "= ix", both skipped; a group needs one hint
            // other than INDEX, so "(NOLOCK, INDEX(ix))" qualifies and "(INDEX(ix))" does not.
            any = any || !index; // a lone INDEX may be a column list: (INDEX)
            ++j;
            if (index && isType(j, T::LParen)) {
                j = closingParen(j) + 1;
            } else if (index && j < e && text(j) == u"=") {
                j += 2;
            }
        } else if (toks()[j].type == T::Comma) {
            ++j;
        } else {
            // A token that is neither a hint nor a comma means no hint group.
            return npos;
        }
    }
    // A group with no ")" before e also gives npos.
    return any && j < e ? j : npos;
}

// TOP n, TOP (n), TOP (SELECT ...), TOP 100 PERCENT after SELECT [DISTINCT|ALL]: becomes LIMIT at
// the end of that SELECT.
size_t Translator::top(Writer& w, size_t i, size_t b, size_t e) {
    size_t p = i;
    if (p > b && (toks()[p - 1].kw == Kw::Distinct || toks()[p - 1].kw == Kw::All)) --p;
    // TOP has to follow SELECT, maybe after DISTINCT or ALL: "SELECT DISTINCT TOP 5" passes.
    if (p == b || toks()[p - 1].kw != Kw::Select) {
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
        // A parenthesised limit is translated as its own range and kept in parentheses unless it
        // is one token: "TOP (5)" gives "5". ddl_ is saved and restored because translateRange
        // sets it.
        limit = translateRange(j + 1, close);
        if (close != j + 2) limit = QLatin1Char('(') + limit + QLatin1Char(')');
        ddl_ = ddl;
        j = close + 1;
    } else if (isType(j, T::Number)) {
        limit = text(j).toString();
        ++j;
    } else {
        fail(QStringLiteral("Incorrect syntax near 'TOP': a number must follow it."), 102);
        return e;
    }
    // "TOP 100 PERCENT" means no limit, so the limit is cleared; any other percentage fails.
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
    w.drop(toks()[i]);
    // The TOP words are dropped and the limit is stored on the current level, to end up as LIMIT
    // after that SELECT.
    w.level().limit = limit;
    return j;
}

// DELETE T WHERE ... gets its FROM; DELETE T FROM T JOIN U ... becomes a delete by rowid.
// Returns where the main loop goes on.
size_t Translator::deleteHead(Writer& w, size_t b, size_t e) {
    size_t j = b + 1;
    if (isKw(j, Kw::Top)) {
        fail(QStringLiteral("TOP in DELETE is not supported."));
        return e;
    }
    if (isKw(j, Kw::From)) ++j;
    const size_t target = j;
    // Steps over prefixes: "dbo.T" by two tokens and "db..T" by three, leaving j on the last name.
    while (isName(j, e) && isType(j + 1, T::Dot))
        j += isType(j + 2, T::Dot) ? 3 : 2;
    if (!isName(j, e)) {
        fail(QStringLiteral("Incorrect syntax near 'DELETE': a table must follow it."), 102);
        return e;
    }
    // That last name is the target's name or alias; a FROM at depth zero after it marks the joined
    // form.
    const size_t alias = j++;
    size_t from = j;
    for (int depth = 0; from < e; ++from) {
        if (toks()[from].type == T::LParen) ++depth;
        if (toks()[from].type == T::RParen) --depth;
        if (depth == 0 && toks()[from].kw == Kw::From) break;
    }
    if (from >= e) {
        // Without a second FROM, "DELETE [FROM] T WHERE ..." is written as DELETE FROM, and the
        // loop goes on from the table's first token so its prefixes get the usual handling.
        w.delim(QLatin1String("DELETE FROM"), false);
        return target;
    }
    // The table that the alias names in the FROM clause.
    size_t tableB = npos, tableE = npos;
    // Scans the FROM clause for the table whose alias, or last name part when it has none, matches
    // the name after DELETE: in "DELETE x FROM T x JOIN U ..." it finds T, with tableB..tableE
    // spanning T and its prefixes.
    for (size_t k = from + 1; k < e && tableB == npos;) {
        if (!isName(k, e) || toks()[k].kw != Kw::None) {
            ++k;
            continue;
        }
        size_t last = k;
        while (isType(last + 1, T::Dot) && isName(last + 2, e))
            last += 2;
        size_t a = last + 1;
        if (isKw(a, Kw::As)) ++a;
        const bool aliased = isName(a, e) && toks()[a].kw == Kw::None;
        const QStringView name = bareName(aliased ? a : last);
        if (name.compare(bareName(alias), Qt::CaseInsensitive) == 0) {
            tableB = k;
            tableE = last + 1;
        }
        // Goes on past the alias, so an alias is not read as another table.
        k = aliased ? a + 1 : last + 1;
    }
    if (tableB == npos) {
        fail(
            QStringLiteral("DELETE %1 FROM ...: the FROM clause does not name that table.").arg(text(alias)));
        return e;
    }
    // The three parts are translated apart and joined as DELETE FROM table WHERE rowid IN (SELECT
    // ref.rowid FROM source): "DELETE FROM T WHERE rowid IN (SELECT x.rowid FROM T x JOIN U ...)".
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
    // The whole statement has been written here, so e ends the main loop.
    return e;
}

} // namespace platform::sqlite::tsql
