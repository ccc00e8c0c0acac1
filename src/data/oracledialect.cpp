#include "oracledialect.h"

#include "platform/regional.h"
#include "platform/utiles.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace oracle {

namespace {

using platform::Error;

const QChar kQuote = QLatin1Char('\'');

[[noreturn]] void invalidArgument() {
    throw Error(platform::err::InvalidCall, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
}

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

bool matchAt(const QString& s, qsizetype i, QStringView find) {
    return i >= 0 && i + find.size() <= s.size() &&
           QStringView(s).mid(i, find.size()).compare(find, Qt::CaseInsensitive) == 0;
}

// `word` at i, not part of a longer name on either side.
bool wordAt(const QString& s, qsizetype i, QStringView word) {
    if (!matchAt(s, i, word)) return false;
    if (i > 0 && isIdentChar(s[i - 1])) return false;
    const qsizetype end = i + word.size();
    return end == s.size() || !isIdentChar(s[end]);
}

// For each character, whether it belongs to a quoted literal, its apostrophes included.
// A doubled apostrophe inside a literal stays inside it.
std::vector<bool> literalMask(const QString& s, bool* closed = nullptr) {
    std::vector<bool> mask(size_t(s.size()), false);
    bool inside = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != kQuote) {
            mask[i] = inside;
            continue;
        }
        mask[i] = true;
        if (!inside) {
            inside = true;
        } else if (i + 1 < s.size() && s[i + 1] == kQuote) {
            mask[++i] = true;
        } else {
            inside = false;
        }
    }
    if (closed) *closed = !inside;
    return mask;
}

// The ")" that closes the "(" at `open`, outside literals; -1 when it never closes.
qsizetype closingParen(const QString& s, const std::vector<bool>& mask, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (mask[i]) continue;
        if (s[i] == QLatin1Char('(')) {
            ++depth;
        } else if (s[i] == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Arguments of a call, split at the commas of the outer level; each keeps its blanks.
QStringList splitArgs(const QString& inner) {
    const auto mask = literalMask(inner);
    QStringList args;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (mask[i]) continue;
        const QChar c = inner[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            args << inner.mid(start, i - start);
            start = i + 1;
        }
    }
    args << inner.mid(start);
    return args;
}

// Replaces the content of `slot` by that of `with`, keeping the blanks around the slot.
QString putInSlot(const QString& slot, const QString& with) {
    const QString core = slot.trimmed();
    const qsizetype lead = core.isEmpty() ? slot.size() : slot.indexOf(core);
    return slot.left(lead) + with.trimmed() + slot.mid(lead + core.size());
}

// Every occurrence of `find` (any case) that begins outside a literal and that `accept`
// agrees to, replaced by `replacement` as written.
template <typename Accept>
QString replaceOutside(const QString& s, QStringView find, const QString& replacement, Accept accept) {
    const auto mask = literalMask(s);
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (!mask[i] && matchAt(s, i, find) && accept(s, i)) {
            out += replacement;
            i += find.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

QString replaceOutside(const QString& s, QStringView find, const QString& replacement) {
    return replaceOutside(s, find, replacement, [](const QString&, qsizetype) { return true; });
}

QString replaceOutside(const QString& s, QLatin1String find, const QString& replacement) {
    const QString f = find;
    return replaceOutside(s, QStringView(f), replacement);
}

// Matches of `re` that begin outside a literal, replaced by `replacement`.
QString replaceOutside(const QString& s, const QRegularExpression& re, const QString& replacement) {
    const auto mask = literalMask(s);
    QString out;
    qsizetype done = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() < done || mask[m.capturedStart()]) continue;
        out += QStringView(s).mid(done, m.capturedStart() - done);
        out += replacement;
        done = m.capturedEnd();
    }
    out += QStringView(s).mid(done);
    return out;
}

// Rewrites every call of a function. `openAt(s, i)` gives the index of the call's "(" when
// the function's name begins at i, else -1; `build` makes the replacement from the text of
// the name and the arguments, each already rewritten the same way.
template <typename OpenAt, typename Build>
QString rewriteCalls(const QString& s, OpenAt openAt, Build build) {
    const auto mask = literalMask(s);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (!mask[i]) {
            const qsizetype open = openAt(s, i);
            const qsizetype close = open < 0 ? -1 : closingParen(s, mask, open);
            if (close > 0) {
                QStringList args = splitArgs(s.mid(open + 1, close - open - 1));
                for (auto& a : args)
                    a = rewriteCalls(a, openAt, build);
                out += build(s.mid(i, open - i), args);
                i = close + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// A text of one word: only LEN changes.
QString oneWord(const QString& valor) {
    if (valor.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) != 0) return valor;
    const qsizetype at = valor.indexOf(QLatin1String("LEN"), 0, Qt::CaseInsensitive);
    return valor.left(at) + QStringLiteral("LENGTH") + valor.mid(at + 3);
}

// The first TOP keyword outside literals from `from` on: the word followed by a blank or "(".
// A TOP inside a name (STOPPED) or a quoted text does not count.
qsizetype findTop(const QString& s, const std::vector<bool>& mask, qsizetype from = 0) {
    for (qsizetype i = from; i + 3 < s.size(); ++i)
        if (!mask[i] && wordAt(s, i, u"TOP") && (s[i + 3].isSpace() || s[i + 3] == QLatin1Char('(')))
            return i;
    return -1;
}

// First WHERE, GROUP BY and ORDER BY of a query at its own level (not in a subquery or literal).
struct Clauses {
    qsizetype where = -1;
    qsizetype group = -1;
    qsizetype order = -1;
};

bool twoWordsAt(const QString& s, qsizetype i, QStringView first, QStringView second) {
    if (!wordAt(s, i, first)) return false;
    qsizetype j = i + first.size();
    if (j >= s.size() || !s[j].isSpace()) return false;
    while (j < s.size() && s[j].isSpace())
        ++j;
    return wordAt(s, j, second);
}

Clauses findClauses(const QString& body) {
    const auto mask = literalMask(body);
    Clauses c;
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (mask[i]) continue;
        if (body[i] == QLatin1Char('(')) ++depth;
        if (body[i] == QLatin1Char(')')) --depth;
        if (depth != 0) continue;
        if (c.where < 0 && wordAt(body, i, u"WHERE")) c.where = i;
        if (c.group < 0 && twoWordsAt(body, i, u"GROUP", u"BY")) c.group = i;
        if (c.order < 0 && twoWordsAt(body, i, u"ORDER", u"BY")) c.order = i;
    }
    return c;
}

// Where the SELECT that owns a TOP begins, the head being the text before the TOP; -1 when
// the TOP belongs to something else (UPDATE, DELETE).
qsizetype selectStart(const QString& head) {
    static const QRegularExpression re(QStringLiteral("\\bSELECT\\s+(?:(?:DISTINCT|ALL)\\s+)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(head);
    return m.hasMatch() ? m.capturedStart() : -1;
}

// TOP n becomes a ROWNUM condition. When the query orders or groups its rows, the limit is
// taken from an inline view around it, because ROWNUM counts rows before they are sorted
// or grouped.
QString rewriteTop(QString s) {
    for (;;) {
        const auto mask = literalMask(s);
        const qsizetype at = findTop(s, mask);
        if (at < 0) return s;

        // The query ends where the parenthesis around it closes, or with the text.
        qsizetype end = s.size();
        int depth = 0;
        for (qsizetype j = at + 3; j < s.size(); ++j) {
            if (mask[j]) continue;
            if (s[j] == QLatin1Char('(')) ++depth;
            if (s[j] == QLatin1Char(')') && depth-- == 0) {
                end = j;
                break;
            }
        }
        const QString head = s.left(at);
        const QString rest = s.mid(at + 3, end - at - 3).trimmed();
        const QString suffix = s.mid(end);

        QString limit;
        QString body;
        if (rest.startsWith(QLatin1Char('('))) {
            const qsizetype close = closingParen(rest, literalMask(rest), 0);
            if (close < 0 || close + 1 >= rest.size()) invalidArgument();
            limit = rest.left(close + 1);
            body = rest.mid(close + 1);
            if (body.front().isSpace()) body.remove(0, 1);
        } else {
            qsizetype blank = 0;
            while (blank < rest.size() && !rest[blank].isSpace())
                ++blank;
            if (blank >= rest.size()) invalidArgument(); // nothing follows the limit
            limit = rest.left(blank);
            body = rest.mid(blank + 1);
        }

        const Clauses c = findClauses(body);
        const qsizetype sel = selectStart(head);
        QString out;
        if ((c.group >= 0 || c.order >= 0) && sel >= 0) {
            out = head.left(sel) + QStringLiteral("SELECT * FROM (") + head.mid(sel) + body +
                  QStringLiteral(") WHERE ROWNUM <= ") + limit;
        } else {
            qsizetype tail = body.size();
            if (c.group >= 0) tail = c.group;
            if (c.order >= 0 && c.order < tail) tail = c.order;
            const QString condition = (c.where >= 0 && c.where < tail ? QStringLiteral(" AND ROWNUM <= ")
                                                                      : QStringLiteral(" WHERE ROWNUM <= ")) +
                                      limit;
            out = head + QLatin1Char(' ') + body.left(tail) + QLatin1Char(' ') + condition +
                  QLatin1Char(' ') + body.mid(tail) + QLatin1Char(' ');
        }
        s = out + suffix;
    }
}

// LEN(, with any blanks before the parenthesis, becomes LENGTH(.
QString rewriteLen(const QString& s) {
    const auto mask = literalMask(s);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (!mask[i] && wordAt(s, i, u"LEN")) {
            qsizetype p = i + 3;
            while (p < s.size() && s[p].isSpace())
                ++p;
            if (p < s.size() && s[p] == QLatin1Char('(')) {
                out += QStringLiteral("LENGTH(");
                i = p + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// A date written in a literal as the regional short date (day, month and year, with "/" or
// the regional separator; two- or four-digit year), with an optional time.
struct LiteralDate {
    QDate date;
    std::optional<QTime> time;
};

std::optional<LiteralDate> literalDate(const QString& text) {
    const QChar sepChar = platform::regional().dateSeparator;
    const QString sep =
        QStringLiteral("[/") + QRegularExpression::escape(QString(sepChar)) + QLatin1Char(']');
    const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})") + sep + QStringLiteral("(\\d{1,2})") + sep +
                                QStringLiteral("(\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QString d, mo, y;
    switch (platform::regional().dateOrder) {
    case platform::RegionalSettings::DateOrder::DayMonthYear:
        d = m.captured(1), mo = m.captured(2), y = m.captured(3);
        break;
    case platform::RegionalSettings::DateOrder::MonthDayYear:
        mo = m.captured(1), d = m.captured(2), y = m.captured(3);
        break;
    case platform::RegionalSettings::DateOrder::YearMonthDay:
        y = m.captured(1), mo = m.captured(2), d = m.captured(3);
        break;
    }
    if (d.size() > 2 || mo.size() > 2 || (y.size() != 2 && y.size() != 4)) return std::nullopt;
    int year = y.toInt();
    if (y.size() == 2) year += year < 50 ? 2000 : 1900; // the server's reading of a two-digit year
    LiteralDate out{QDate(year, mo.toInt(), d.toInt()), std::nullopt};
    if (!out.date.isValid()) return std::nullopt;
    if (m.capturedLength(4) > 0) {
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid()) return std::nullopt;
        out.time = t;
    }
    return out;
}

// Quoted dates become TO_DATE; a written time is kept.
QString rewriteDates(const QString& s) {
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != kQuote) {
            out += s[i++];
            continue;
        }
        QString content;
        qsizetype j = i + 1;
        bool closed = false;
        while (j < s.size()) {
            if (s[j] == kQuote) {
                if (j + 1 < s.size() && s[j + 1] == kQuote) {
                    content += kQuote;
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            content += s[j++];
        }
        if (!closed) invalidArgument();
        if (const auto d = literalDate(content)) {
            const QString day = d->date.toString(QStringLiteral("dd/MM/yyyy"));
            if (d->time)
                out += QStringLiteral("TO_DATE('") + day + QLatin1Char(' ') +
                       d->time->toString(QStringLiteral("HH:mm:ss")) +
                       QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
            else
                out += QStringLiteral("TO_DATE('") + day + QStringLiteral("','DD/MM/YYYY')");
        } else {
            out += QStringView(s).mid(i, j - i + 1);
        }
        i = j + 1;
    }
    return out;
}

// CHARINDEX(find, in [, start]) is INSTR(in, find [, start]) on Oracle.
QString rewriteCharindex(const QString& s) {
    const auto openAt = [](const QString& t, qsizetype i) -> qsizetype {
        if (!wordAt(t, i, u"CHARINDEX")) return -1;
        qsizetype p = i + 9;
        while (p < t.size() && t[p].isSpace())
            ++p;
        return p < t.size() && t[p] == QLatin1Char('(') ? p : -1;
    };
    const auto build = [](const QString&, QStringList args) -> QString {
        if (args.size() == 2 || args.size() == 3) {
            const QString find = args[0];
            args[0] = putInSlot(args[0], args[1]);
            args[1] = putInSlot(args[1], find);
        }
        return QStringLiteral("InStr(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    return rewriteCalls(s, openAt, build);
}

// Comparisons with the empty text in the WHERE part: '' is Null on Oracle.
QString rewriteEmptyComparisons(const QString& s) {
    const auto mask = literalMask(s);
    qsizetype where = -1;
    for (qsizetype i = 0; i < s.size() && where < 0; ++i)
        if (!mask[i] && matchAt(s, i, u"WHERE ")) where = i;
    if (where < 0) return s;

    // Only an equality with a whole empty literal: not >=, <=, != and not the start of 'x''...'.
    const auto accept = [](qsizetype length) {
        return [length](const QString& t, qsizetype i) {
            const bool comparison = i == 0 || (t[i - 1] != QLatin1Char('<') && t[i - 1] != QLatin1Char('>') &&
                                               t[i - 1] != QLatin1Char('!'));
            return comparison && (i + length >= t.size() || t[i + length] != kQuote);
        };
    };
    QString tail = s.mid(where);
    tail = replaceOutside(tail, u"= ''", QStringLiteral(" IS NULL "), accept(4));
    tail = replaceOutside(tail, u"=''", QStringLiteral(" IS NULL "), accept(3));
    return s.left(where) + tail;
}

// Style 103 as the second argument of TO_CHAR is Oracle's 'DD/MM/YYYY'.
QString rewriteDateStyle(const QString& s) {
    const auto openAt = [](const QString& t, qsizetype i) -> qsizetype {
        return matchAt(t, i, u"TO_CHAR(") ? i + 7 : -1;
    };
    const auto build = [](const QString& name, QStringList args) -> QString {
        if (args.size() >= 2 && args[1].trimmed() == QLatin1String("103"))
            args[1] = putInSlot(args[1], QStringLiteral("'DD/MM/YYYY'"));
        return name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    return rewriteCalls(s, openAt, build);
}

// Statement keywords of a batch, in the order they are searched.
const QLatin1String kKeywords[] = {
    QLatin1String("INSERT "),         QLatin1String("DELETE "),  QLatin1String("UPDATE "),
    QLatin1String("CREATE "),         QLatin1String("DROP "),    QLatin1String("ALTER "),
    QLatin1String("SET TRANSACTION"), QLatin1String("COMMIT"),   QLatin1String("ROLLBACK"),
    QLatin1String("IF NOT EXIST"),    QLatin1String("IF EXIST"), QLatin1String("GRANT "),
};

// A keyword at i that starts a statement: a word of its own (COLUMN_UPDATE, COMMITTED and
// EXISTSX do not count). EXIST may be followed by an S.
bool keywordAt(const QString& s, qsizetype i, QLatin1String keyword) {
    const QString kw = keyword;
    if (!matchAt(s, i, kw)) return false;
    if (i > 0 && isIdentChar(s[i - 1])) return false;
    if (kw.endsWith(QLatin1Char(' '))) return true;
    qsizetype end = i + kw.size();
    if (kw.endsWith(QLatin1String("EXIST")) && end < s.size() && s[end].toUpper() == QLatin1Char('S')) ++end;
    return end >= s.size() || !isIdentChar(s[end]);
}

// The earliest statement start from `from` on, outside literals and parentheses (so that
// ON DELETE in a table's definition or a quoted 'UPDATE ' does not cut a statement); -1.
qsizetype nextKeyword(const QString& s, const std::vector<bool>& mask, const std::vector<int>& depth,
                      qsizetype from) {
    for (qsizetype i = from; i < s.size(); ++i) {
        if (mask[i] || depth[i] != 0) continue;
        for (const auto kw : kKeywords)
            if (keywordAt(s, i, kw)) return i;
    }
    return -1;
}

std::vector<int> parenDepth(const QString& s, const std::vector<bool>& mask) {
    std::vector<int> depth(size_t(s.size()), 0);
    int d = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!mask[i] && s[i] == QLatin1Char(')') && d > 0) --d;
        depth[i] = d;
        if (!mask[i] && s[i] == QLatin1Char('(')) ++d;
    }
    return depth;
}

QString normaliseBatch(QString s) {
    s = replaceOutside(s, QLatin1String("SET NOCOUNT ON"), QString());
    s = replaceOutside(s, QLatin1String("SET NOCOUNT OFF"), QString());
    s = replaceOutside(s, QLatin1String(" GO "), QStringLiteral(" "));
    s = replaceOutside(s, QLatin1String("\r\nGO "), QStringLiteral(" "));
    s = replaceOutside(s, QLatin1String("\r\nGO\r\n"), QStringLiteral(" "));
    s = replaceOutside(s, QLatin1String("\r\n"), QStringLiteral(" "));
    s = replaceOutside(s, QLatin1String("\r"), QStringLiteral(" "));
    // A GO that ends the batch would otherwise stick to its last statement.
    static const QRegularExpression finalGo(QStringLiteral("\\sGO\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    s = replaceOutside(s, finalGo, QStringLiteral(" "));
    s = replaceOutside(s, QLatin1String("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    s = replaceOutside(s, QLatin1String("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    s = replaceOutside(s, QLatin1String("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    s = replaceOutside(s, QLatin1String("COMMIT TRANS"), QStringLiteral("COMMIT"));
    s = replaceOutside(s, QLatin1String("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    s = replaceOutside(s, QLatin1String("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
    return s;
}

bool isGuard(const QString& statement) {
    return keywordAt(statement, 0, QLatin1String("IF NOT EXIST")) ||
           keywordAt(statement, 0, QLatin1String("IF EXIST"));
}

// Whether the statement that a guard "IF [NOT] EXISTS (query)" stands before is to run.
bool guardHolds(const QString& statement, ScriptTarget& target) {
    const bool negated = matchAt(statement, 0, u"IF NOT EXIST");
    qsizetype p = negated ? 12 : 8;
    if (p < statement.size() && statement[p].toUpper() == QLatin1Char('S')) ++p;
    while (p < statement.size() && statement[p].isSpace())
        ++p;
    const qsizetype close = p < statement.size() && statement[p] == QLatin1Char('(')
                                ? closingParen(statement, literalMask(statement), p)
                                : -1;
    // Only the plain form is understood; any other condition stops the batch rather than
    // letting the statement run unguarded.
    if (close < 0 || !statement.mid(close + 1).trimmed().isEmpty())
        throw Error(platform::err::InvalidCall,
                    QStringLiteral("Condición no admitida en Oracle: ") + statement);
    const bool rows = target.returnsRows(Dicc(statement.mid(p + 1, close - p - 1).trimmed()));
    return negated ? !rows : rows;
}

} // namespace

bool isOracleConnString(const QString& connString, OracleMatch where) {
    return connString.indexOf(QLatin1String("ORACLE"), where == OracleMatch::FromSecondCharacter ? 1 : 0,
                              Qt::CaseInsensitive) >= 0;
}

QString Dicc(const QString& valor) {
    if (Utiles().CuentaPalabras(valor) < 2) return oneWord(valor);
    QString s = rewriteTop(valor);
    s = rewriteLen(s);
    s = replaceOutside(s, QLatin1String("["), QStringLiteral("\""));
    s = replaceOutside(s, QLatin1String("]"), QStringLiteral("\""));
    s = rewriteDates(s);
    s = rewriteCharindex(s);
    s = replaceOutside(s, QLatin1String("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    s = replaceOutside(s, QLatin1String("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
    s = rewriteEmptyComparisons(s);
    s = rewriteDateStyle(s);
    s = replaceOutside(s, QLatin1String("SUBSTRING("), QStringLiteral("SUBSTR("));
    s = replaceOutside(s, QLatin1String("ISNULL("), QStringLiteral("NVL("));
    return s;
}

QString DepuraSentencia(QString& sentencia) {
    // Left over after the batch was normalised, it stands at the end of another statement.
    static const QRegularExpression nocount(QStringLiteral("\\bSET\\s+NOCOUNT(?:\\s+(?:ON|OFF)\\b)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString cleaned = replaceOutside(sentencia, nocount, QString());
    if (cleaned != sentencia) sentencia = cleaned.trimmed().isEmpty() ? QString() : cleaned;
    return sentencia;
}

void EjecutaScriptOracle(QString& batch, int& recordsAffected, ScriptTarget& target) {
    batch = normaliseBatch(batch);
    const QString text = batch;
    const auto mask = literalMask(text);
    const auto depth = parenDepth(text, mask);

    // A guard and the statement it guards are one step: the batch is written back after both,
    // so that a run resumed after an error evaluates the guard again.
    bool skipping = false; // a guard said no: the next statement (with its own guards) is skipped
    bool guarded = false;  // a guard said yes: its statement is still to come
    qsizetype start = nextKeyword(text, mask, depth, 0);
    while (start >= 0) {
        qsizetype end = nextKeyword(text, mask, depth, start + 1);
        if (end < 0) end = text.size();
        const QString statement = text.mid(start, end - start).trimmed();

        if (isGuard(statement)) {
            if (!skipping && !guardHolds(statement, target)) skipping = true;
            if (!skipping) guarded = true;
        } else if (skipping) {
            skipping = false;
        } else if (statement.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            target.beginTrans();
        } else if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            target.commitTrans();
        } else if (statement.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            target.rollbackTrans();
        } else {
            QString sql = Dicc(statement);
            if (!DepuraSentencia(sql).trimmed().isEmpty()) recordsAffected += target.execute(sql);
        }

        if (!isGuard(statement)) guarded = false;
        if (!skipping && !guarded) batch = text.mid(end);
        start = nextKeyword(text, mask, depth, end);
    }
    // The last statement runs to the end of the text; a guard left there guards nothing.
    if (nextKeyword(text, mask, depth, 0) >= 0) batch.clear();
    target.batchEnded();
}

QString AdaptaSQLOracle(const QString& valor) {
    if (Utiles().CuentaPalabras(valor) < 2) return oneWord(valor);
    const qsizetype at = findTop(valor, literalMask(valor));
    if (at < 0) return valor;
    const QString rest = valor.mid(at + 3);
    const qsizetype star = rest.indexOf(QLatin1Char('*'));
    if (star < 0) invalidArgument();
    return valor.left(at) + QStringLiteral(" * ") + rest.mid(star + 1) + QStringLiteral(" WHERE ROWNUM <= ") +
           rest.left(star);
}

} // namespace oracle
