// Values where they are written or compared: quoted texts and numbers as SQL Server converts them
// into the column or operand they meet.
#include "numbervalues.h"
#include "tsqlliterals.h"
#include "tsqltranslator.h"

#include <QByteArray>

namespace platform::sqlite::tsql {

namespace {

// A value converted where a date is meant; `yearMonthDay` for a DATE or DATETIME2, which read a
// year first as year-month-day.
QString convertToDate(QStringView value, bool yearMonthDay = false) {
    return QStringLiteral("tsql_datetime(") + value +
           (yearMonthDay ? QStringLiteral(", 1)") : QStringLiteral(")"));
}

// A quoted text that meets a whole number of the declared type (INT when not known), as SQL Server
// converts it: a whole number the type holds stays one; anything else goes through the conversion,
// which takes blanks and '' (0) and refuses what is no number ('0 OR 1=1': error 245) or does not
// fit ('300' for a TINYINT).
QString wholeNumber(QStringView quoted, const QString& declared) {
    const qsizetype paren = declared.indexOf(QLatin1Char('('));
    QString type = (paren < 0 ? declared : declared.left(paren)).trimmed().toUpper();
    if (kindOfDeclaredType(type) != ColumnKind::Integer) type = QStringLiteral("INT");
    const QStringView inner = quoted.mid(1, quoted.size() - 2).trimmed();
    bool plain = !inner.isEmpty() && inner.size() < 19 && type != QLatin1String("BIT");
    for (qsizetype k = 0; k < inner.size() && plain; ++k)
        plain = isDigit(inner[k].unicode()) || (k == 0 && inner.size() > 1 && inner[k] == QLatin1Char('-'));
    if (plain && storedAsWritten(*numberType(type), inner)) return inner.toString();
    return QStringLiteral("tsql_convert('") + type + QStringLiteral("', ") + quoted + QLatin1Char(')');
}

// A quoted text that meets a decimal, money or float column of the declared type (FLOAT when not
// known): a number (blanks around it allowed) that the type holds as it is stays as typed, for
// SQLite reads it as one; anything else goes through the conversion, which rounds it to the type's
// places, takes money's "$" and commas and a blank one as 0 (money, float), and refuses what is no
// number or does not fit with SQL Server's error (8114, 235, 8115).
QString decimalNumber(QStringView quoted, const QString& declared) {
    const QString type =
        kindOfDeclaredType(declared) == ColumnKind::Decimal ? declared : QStringLiteral("FLOAT");
    const QStringView inner = quoted.mid(1, quoted.size() - 2).trimmed();
    if (const auto number = numberType(type); numericText(inner) && number && storedAsWritten(*number, inner))
        return quoted.toString();
    return QStringLiteral("tsql_convert('") + type + QStringLiteral("', ") + quoted + QLatin1Char(')');
}

} // namespace

QString Translator::writtenType(const Target& to) {
    if (!to.type.isEmpty()) return to.type;
    return to.kind == Kind::Integer ? QStringLiteral("INT") : QStringLiteral("FLOAT");
}

bool Translator::needsNumber(size_t s, size_t end, size_t b, const Target& to) const {
    if (isWord(s, "DEFAULT") || isWord(s, "NULL") ||
        (isName(s, end) && isType(s + 1, T::Op) && text(s + 1) == u"="))
        return false;
    const auto type = numberType(writtenType(to));
    if (!type) return true;
    // A signed number (-1): as it is when the column holds it so.
    if (end == s + 2 && isType(s, T::Op) && (text(s) == u"-" || text(s) == u"+") && isType(s + 1, T::Number))
        return !storedAsWritten(*type, QString(text(s).toString() + text(s + 1)));
    const Kind first = scope_.startingAt(s, end), last = scope_.endingAt(end - 1, b);
    const auto number = [](Kind k) { return k == Kind::Integer || k == Kind::Decimal || k == Kind::Date; };
    if (!number(first) || !number(last)) return true; // it may be a text
    if (first == Kind::Date || last == Kind::Date || type->family == NumberType::Family::Float) return false;
    // Another column whose values the column holds as they are; any other number may have a
    // fraction to cut or round, or not fit.
    size_t name = s;
    while (isType(name + 1, T::Dot) && isName(name + 2, end))
        name += 2;
    if (name + 1 != end || !isName(s, end)) return true;
    const auto from = numberType(scope_.typeStartingAt(s, end));
    if (!from || from->family == NumberType::Family::Float) return true;
    const bool scaled =
        type->family == NumberType::Family::Decimal || type->family == NumberType::Family::Money;
    return (type->family == NumberType::Family::Bit && from->family != NumberType::Family::Bit) ||
           (!scaled && from->scale > 0) || from->scale > type->scale || from->lowest < type->lowest ||
           from->highest > type->highest;
}

namespace {

std::optional<QString> binaryLiteral(QStringView n) {
    if (n.size() < 2 || n[0] != QLatin1Char('0') || (n[1] != QLatin1Char('x') && n[1] != QLatin1Char('X')))
        return std::nullopt;
    const QStringView digits = n.mid(2);
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return std::nullopt;
    }
    return QStringLiteral("X'") + (digits.size() % 2 ? QStringLiteral("0") : QString()) + digits +
           QLatin1Char('\'');
}

// A whole-number type (or BIT) as it is declared; INT for anything else.
NumberType wholeType(const QString& declared) {
    const auto type = numberType(declared);
    if (type && (type->family == NumberType::Family::Integer || type->family == NumberType::Family::Bit))
        return *type;
    return *numberType(u"INT");
}

// The binary constant 0x... as the number `type` reads its bytes; nothing when it holds no hex digits.
std::optional<qint64> bytesAsNumber(QStringView constant, const NumberType& type) {
    QByteArray digits = constant.mid(2).toLatin1();
    if (digits.size() % 2) digits.prepend('0');
    const QByteArray bytes = QByteArray::fromHex(digits);
    if (bytes.size() * 2 != digits.size()) return std::nullopt;
    const StoredNumber n =
        numberFromBytes(type, reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    return n.integer;
}

} // namespace

bool Translator::numberTarget(size_t i) const {
    const auto it = targets_.find(i);
    return it != targets_.end() && (it->second.kind == Kind::Integer || it->second.kind == Kind::Decimal);
}

bool Translator::endsOperand(size_t j, size_t b) const {
    if (j == npos || j < b || j >= toks().size()) return false;
    const Token& t = toks()[j];
    switch (t.type) {
    case T::Number:
    case T::Str:
    case T::NStr:
    case T::RParen:
    case T::Bracket:
    case T::Quoted:
    case T::Var:
        return true;
    case T::Word:
        return t.kw == Kw::None || t.kw == Kw::End || t.kw == Kw::CurrentTimestamp;
    default:
        return false;
    }
}

std::optional<QString> Translator::wholeNumberMet(Writer& w, size_t i, size_t b, size_t e) const {
    // Compared with a whole number (a column, a number, an expression), unless with bytes.
    if (const auto compared = comparedWith(w, i, b, e); compared == Kind::Integer) {
        const bool before = i > b && isComparison(i - 1);
        const size_t other = before ? i - 2 : i + 1 < e && isComparison(i + 1) ? i + 2 : npos;
        // The other side is bytes when it is a constant alone, not one inside arithmetic.
        const size_t past = before ? other - 1 : other + 1;
        const bool bytes =
            other != npos && isBinaryConstant(other) && !isArithmetic(past) && !isBitwise(past);
        if (!bytes) return comparedType(w, i, b, e);
    }
    // An operand of arithmetic or of a bitwise operation: read as the type of the other operand
    // when it is a whole-number column (the wider of two), else INT. Beside another constant or a
    // binary column it stays bytes (SQL Server joins them with "+" and refuses the rest), and so
    // it does where "+" joins it to a text.
    std::optional<QString> met;
    const auto side = [&](bool binaryOp, const QString& op, size_t other, Kind kind, const QString& type) {
        if (!binaryOp || isBinaryConstant(other) || isBinaryType(type) || (op == u"+" && kind == Kind::Text))
            return;
        NumberType read = wholeType(type);
        if (read.family != NumberType::Family::Integer) read = wholeType(QString());
        if (!met || read.high > wholeType(*met).high) met = read.name;
    };
    if (i > b && (isArithmetic(i - 1) || isBitwise(i - 1)))
        side(endsOperand(i - 2, b), text(i - 1).toString(), i - 2, scope_.endingAt(i - 2, b),
             scope_.typeEndingAt(i - 2, b));
    if (i + 1 < e && (isArithmetic(i + 1) || isBitwise(i + 1)))
        side(true, text(i + 1).toString(), i + 2, scope_.startingAt(i + 2, e),
             scope_.typeStartingAt(i + 2, e));
    return met;
}

void Translator::number(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    QStringView written = text(t);
    const auto target = ddl_ ? targets_.end() : targets_.find(i);
    const bool intoColumn = target != targets_.end() && target->second.end == npos;
    // A binary constant that meets a whole number is that number (see numberFromBytes).
    QString converted;
    if (!ddl_ && isBinaryConstant(i)) {
        std::optional<QString> as;
        if (intoColumn && target->second.kind == Kind::Integer)
            as = writtenType(target->second);
        else if (!intoColumn)
            as = wholeNumberMet(w, i, b, e);
        if (as) {
            if (const auto value = bytesAsNumber(written, wholeType(*as))) {
                converted = QString::number(*value);
                written = converted;
            }
        }
    }
    if (intoColumn) {
        const Target& to = target->second;
        if (to.kind == Kind::Date) {
            w.operand(convertToDate(written), t.space, Kind::Date); // days since 1900-01-01
            return;
        }
        // A number the column does not hold as written (2.5 into an INT, 5 into a BIT, 12.345678
        // into MONEY, 300 into a TINYINT) is stored, or refused, as the column's type says.
        if (const auto type = numberType(writtenType(to));
            (to.kind == Kind::Integer || to.kind == Kind::Decimal) && type &&
            !storedAsWritten(*type, written)) {
            w.operand(QStringLiteral("tsql_number('") + writtenType(to) + QStringLiteral("', ") + written +
                          QLatin1Char(')'),
                      t.space, to.kind);
            return;
        }
    }
    if (!converted.isEmpty()) {
        // A negative number after an operator would run into it ("5--1" opens a comment).
        if (converted.startsWith(QLatin1Char('-')))
            converted = QLatin1Char('(') + converted + QLatin1Char(')');
        return w.operand(converted, t.space, Kind::Integer);
    }
    // Anywhere else 0x... is binary, as in SQL Server: a blob here, byte for byte (a digit short at
    // the front is a 0), except where a decimal column takes it as a number.
    if (const auto blob = binaryLiteral(written); blob && !numberTarget(i)) {
        w.operand(*blob, t.space, Kind::Unknown);
        return;
    }
    w.operand(written, t.space, Scope::numberKind(written));
}

void Translator::marker(Writer& w, size_t i, size_t b, size_t e) {
    Marker m;
    if (const auto to = targets_.find(i); to != targets_.end() && to->second.end == npos) {
        if (to->second.kind == Kind::Integer || to->second.kind == Kind::Decimal) {
            m.type = writtenType(to->second);
            m.written = true;
        }
    } else if (const auto compared = comparedWith(w, i, b, e);
               (compared == Kind::Integer || compared == Kind::Decimal) && !isArithmetic(i - 1) &&
               !isArithmetic(i + 1)) {
        // A bound text meets the column as a quoted one does (see literal()).
        m.type = comparedType(w, i, b, e);
        if (kindOfDeclaredType(m.type) != *compared)
            m.type = *compared == Kind::Integer ? QStringLiteral("INT") : QStringLiteral("FLOAT");
    }
    if (!m.type.isEmpty()) m.number = numberType(m.type);
    numberMarkers_ = numberMarkers_ || m.number.has_value();
    markers_.append(std::move(m));
    w.other(text(i), toks()[i].space);
}

// Whether the values of IN (...) at `open` hold a text that a collation compares: a date meeting
// a date is none.
bool Translator::listHasText(size_t open, Kind compared, const QString& type) const {
    if (compared == Kind::Integer || compared == Kind::Decimal)
        return false; // its texts are numbers: see literal()
    const size_t close = closingParen(open);
    int depth = 0;
    for (size_t j = open + 1; j < close; ++j) {
        const Token& t = toks()[j];
        if (t.type == T::LParen) ++depth;
        if (t.type == T::RParen) --depth;
        if (depth != 0 || (t.type != T::Str && t.type != T::NStr)) continue;
        const QStringView quoted = text(t).mid(t.type == T::NStr ? 1 : 0);
        const QStringView inner = quoted.mid(1, quoted.size() - 2);
        const bool date = (compared == Kind::Date || compared == Kind::Unknown) &&
                          !dateLiteral(inner, readsYearMonthDay(type)).isEmpty();
        if (!numericText(inner) && !date) return true;
    }
    return false;
}

QString Translator::comparedType(Writer& w, size_t i, size_t b, size_t e) const {
    if (i > b && isComparison(i - 1)) return i >= b + 2 ? scope_.typeEndingAt(i - 2, b) : QString();
    if (i + 1 < e && isComparison(i + 1)) return scope_.typeStartingAt(i + 2, e);
    const Level& level = w.level();
    const Kw prev = i > b ? toks()[i - 1].kw : Kw::None;
    if (prev == Kw::Between || (prev == Kw::And && level.afterBetweenAnd)) return level.betweenType;
    if (level.listKind && i > b && (isType(i - 1, T::LParen) || isType(i - 1, T::Comma)))
        return level.listType;
    return QString();
}

std::optional<Kind> Translator::comparedWith(Writer& w, size_t i, size_t b, size_t e) const {
    if (i > b && isComparison(i - 1)) return i >= b + 2 ? scope_.endingAt(i - 2, b) : Kind::Unknown;
    if (i + 1 < e && isComparison(i + 1)) return scope_.startingAt(i + 2, e);
    const Level& level = w.level();
    const Kw prev = i > b ? toks()[i - 1].kw : Kw::None;
    if (prev == Kw::Between || (prev == Kw::And && level.afterBetweenAnd)) return level.betweenKind;
    if (prev == Kw::When) return Kind::Unknown; // CASE x WHEN 'a'
    if (level.listKind && i > b && (isType(i - 1, T::LParen) || isType(i - 1, T::Comma)))
        return level.listKind;
    return std::nullopt;
}

// A quoted text. Written straight into a date column, or compared with a date, a date text takes
// the stored form, read as the column's type reads it (a year first: see readsYearMonthDay), and
// any other text is converted (and refused when it is no date, as SQL Server refuses it); a text
// compared with something gets COLLATE MSSQL; anywhere else it stays as typed.
void Translator::literal(Writer& w, size_t i, size_t b, size_t e) {
    const Token& t = toks()[i];
    const QStringView quoted = text(t).mid(t.type == T::NStr ? 1 : 0);
    const QStringView inner = quoted.mid(1, quoted.size() - 2);
    // The type matters to a year first alone ('2024-01-05'): only then is it looked up.
    const auto dateValue = [&](bool convertOthers, const auto& typeMet) {
        const bool yearMonthDay = beginsWithYear(inner) && readsYearMonthDay(typeMet());
        const QString date = dateLiteral(inner, yearMonthDay);
        if (!date.isEmpty()) {
            w.operand(date, t.space, Kind::Date);
            return true;
        }
        if (!convertOthers) return false;
        w.operand(convertToDate(quoted, yearMonthDay), t.space, Kind::Date);
        return true;
    };
    if (ddl_) return w.operand(quoted, t.space, Kind::Text);
    if (const auto target = targets_.find(i); target != targets_.end() && target->second.end == npos) {
        const Target& to = target->second;
        if (to.kind == Kind::Date && dateValue(true, [&] { return to.type; })) return;
        if (to.kind == Kind::Integer) return w.operand(wholeNumber(quoted, to.type), t.space, Kind::Integer);
        if (to.kind == Kind::Decimal)
            return w.operand(decimalNumber(quoted, to.type), t.space, Kind::Decimal);
        return w.operand(quoted, t.space, Kind::Text);
    }
    const std::optional<Kind> compared = comparedWith(w, i, b, e);
    if (compared && (*compared == Kind::Date || *compared == Kind::Unknown) &&
        dateValue(*compared == Kind::Date, [&] { return comparedType(w, i, b, e); }))
        return;
    if ((compared == Kind::Integer || compared == Kind::Decimal) && !isArithmetic(i - 1) &&
        !isArithmetic(i + 1)) {
        const QString type = comparedType(w, i, b, e);
        return w.operand(compared == Kind::Integer ? wholeNumber(quoted, type) : decimalNumber(quoted, type),
                         t.space, *compared);
    }
    // In a list of values the left side carries the collation (see IN).
    const bool inList = w.level().listKind && (isType(i - 1, T::LParen) || isType(i - 1, T::Comma));
    if (!compared || inList || numericText(inner) || isKw(i + 1, Kw::Collate))
        return w.operand(quoted, t.space, Kind::Text);
    QString s;
    s.reserve(quoted.size() + 14);
    s += quoted;
    s += QLatin1String(" COLLATE MSSQL");
    // A word that touched the closing quote ('RM'AND) would now run into the collation's name.
    if (i + 1 < toks().size() && !toks()[i + 1].space &&
        (toks()[i + 1].type == T::Word || toks()[i + 1].type == T::Number || toks()[i + 1].type == T::Var ||
         toks()[i + 1].type == T::Bracket || toks()[i + 1].type == T::Quoted))
        s += QLatin1Char(' ');
    w.operand(s, t.space, Kind::Text);
}

} // namespace platform::sqlite::tsql
