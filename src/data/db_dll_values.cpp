// Literals, field type classifiers and the class's error routine.
#include "db_dll.h"

#include "errorlog.h"

#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/environment.h"
#include "platform/fechahora.h"
#include "platform/fieldtypes.h"
#include "platform/utiles.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace {

QString numberText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return DB_Dll::numberLiteral(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return v.toString();
    }
}

// The value's text as it enters a statement: "." for numbers and ISO 8601 for dates, so that no
// statement depends on the workstation's regional settings.
QString valueText(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<platform::Currency>()) return v.value<platform::Currency>().toSqlText();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return numberText(v);
    case QMetaType::QDate: return DB_Dll::isoDateText(platform::fechaHora(v.toDate()));
    case QMetaType::QDateTime: return DB_Dll::isoDateText(v.toDateTime());
    default: return v.toString();
    }
}

bool codeIn(const QVariant& q, std::initializer_list<int> codes) {
    bool ok = false;
    const int code = q.toInt(&ok);
    return ok && std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

QString DB_Dll::numberLiteral(double value) {
    if (!std::isfinite(value)) throw platform::Error(platform::err::Overflow, QStringLiteral("Desbordamiento"));
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString DB_Dll::isoDateText(const QDateTime& dt) {
    // The day and time the value holds, never read through local time, where a day may have no
    // midnight. A value without them is refused: '' would be read as 1 January 1900.
    const QDateTime diaHora = platform::fechaHora(dt);
    if (!diaHora.isValid()) throw platform::sinFecha(QVariant(dt));
    return diaHora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString DB_Dll::dateLiteral(const QDateTime& dt) {
    return QLatin1Char('\'') + isoDateText(dt) + QLatin1Char('\'');
}

QString DB_Dll::dateLiteral(const QDate& day) {
    return dateLiteral(platform::fechaHora(day));
}

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo) {
    QVariant value = Valor;
    QString quote;
    if (Tipo.compare(QStringLiteral("@"), Qt::CaseInsensitive) == 0) {
        if (value.isNull()) value = 0;
        return Utiles().TextoAMoneda(value).toSqlText();
    }
    if (Tipo == QStringLiteral("'")) quote = QStringLiteral("'");
    if (value.isNull()) return QStringLiteral("NULL");
    // Bytes are a binary literal, never a text: a text would lose those that are no UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
    QString text = valueText(value);
    if (!quote.isEmpty()) text.replace(QStringLiteral("'"), QStringLiteral("''"));
    return quote + text + quote;
}

using namespace platform::adtype;

bool DB_Dll::adodate(const QVariant& q) { return codeIn(q, {Date, FileTime, DBDate, DBTime, DBTimeStamp, DBFileTime}); }
bool DB_Dll::ADOText(const QVariant& q) {
    return codeIn(q, {BSTR, Char, WChar, VarChar, LongVarChar, VarWChar, LongVarWChar});
}
bool DB_Dll::ADONumeric(const QVariant& q) {
    return codeIn(q, {SmallInt, Integer, Single, Double, Decimal, TinyInt, UnsignedTinyInt, UnsignedSmallInt,
                      UnsignedInt, BigInt, UnsignedBigInt, Numeric});
}
bool DB_Dll::ADOCurrency(const QVariant& q) { return codeIn(q, {platform::adtype::Currency}); }
bool DB_Dll::ADOBoolean(const QVariant& q) { return codeIn(q, {Boolean}); }
QString DB_Dll::ADOComilla(const QVariant& q) {
    return (adodate(q) || ADOText(q)) ? QStringLiteral("'") : QString();
}

short DB_Dll::TratamientoErrores(const platform::Error& CodErr, int Botones, const QString& Rutina) {
    const QString path = !gLogErr.isEmpty()
                             ? gLogErr
                             : platform::environment::withSlash(platform::environment::programFolder()) +
                                   QStringLiteral("QXERR.LOG");
    if (CodErr.number() == 0) return 0;
    const int answer = errorlog::ask(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 5 "));
    // A log that cannot be written is lost without notice: the operator has seen the error.
    errorlog::append(path, errorlog::line(platform::clock::now(), Rutina, CodErr, answer));
    return static_cast<short>(answer);
}
