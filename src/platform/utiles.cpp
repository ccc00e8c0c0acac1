/*
 * Conversions and small helpers behind the Utiles methods. Values arrive as QVariant and are
 * sorted into null, Currency, plain numbers and text. The operator-facing calls pass through to
 * platform::op().
 */
#include "utiles.h"

#include "clock.h"
#include "credentials.h"
#include "operator.h"
#include "regional.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using platform::Currency;

namespace {

// Bool counts as a number here, so true converts to 1 in the numeric paths.
bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

Currency Utiles::TextoAMoneda(const QVariant& value) const {
    // Null gives a default Currency, and text that does not parse gives one too.
    if (value.isNull()) return {};
    if (value.typeId() == qMetaTypeId<Currency>()) return value.value<Currency>();
    if (isNumeric(value)) return Currency::fromDouble(value.toDouble());
    return Currency::parse(value.toString()).value_or(Currency());
}

double Utiles::TextoADoble(const QVariant& value) const {
    if (value.isNull()) return 0;
    if (value.typeId() == qMetaTypeId<Currency>()) return value.value<Currency>().toDouble();
    if (isNumeric(value)) return value.toDouble();
    // Text that does not parse as a regional number gives 0.
    return platform::parseNumber(value.toString()).value_or(0.0);
}

qint64 Utiles::TextoAEntero(const QVariant& value) const {
    const double d = TextoADoble(value);
    // The negated comparison also rejects NaN and infinity. The bound stays below the largest
    // qint64, so the cast that follows is defined.
    if (!(std::fabs(d) < 9.2e18)) throw platform::Error(platform::err::Overflow, QStringLiteral("Desbordamiento"));
    // With that mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(d)); // the default rounding mode is half to even
}

QVariant Utiles::ValorCampo(const QVariant& value) const {
    return value.isNull() ? QVariant(QString()) : value;
}

QString Utiles::AlineaDerecha(const QString& text, int width) const {
    // "7" with width 4 gives "   7"; "12345" comes back as it is.
    return text.size() >= width ? text : text.rightJustified(width, QLatin1Char(' '));
}

QString Utiles::AjustaLargo(const QString& text, int width) const {
    if (width <= 0) return QString();
    // Truncation is on: "abcdef" with width 4 gives "abcd", and "ab" gives "ab  ".
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString Utiles::FormatoAncho(const QString& text, int width) const {
    // A width of 0 becomes 1, and 40 becomes 25.
    width = std::clamp(width, 1, 25);
    // A longer text comes back whole: a cut amount would read as another amount.
    return text.size() >= width ? text : text.rightJustified(width, QLatin1Char(' '));
}

QString Utiles::QuitaCaracteres(const QString& text, const QString& c1, const QString& c2, const QString& c3) const {
    QString out = text;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty()) out.remove(*c);
    return out;
}

QString Utiles::Reemplaza(const QString& text, const QString& find, const QString& replacement) const {
    // An empty pattern leaves the text as it is.
    if (find.isEmpty()) return text;
    QString out = text;
    return out.replace(find, replacement, Qt::CaseSensitive);
}

QString Utiles::ReemplazaTexto(const QString& text, const QString& find, const QString& replacement) const {
    if (find.isEmpty()) return text;
    QString out = text;
    return out.replace(find, replacement, Qt::CaseInsensitive);
}

int Utiles::CuentaPalabras(const QString& text) const {
    // Runs of blanks split words and empty pieces are skipped, so "  a  b " counts 2 and the empty
    // text counts 0.
    return int(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

QString Utiles::RutaConBarra(const QString& folder) const {
    QString out = folder;
    while (out.endsWith(QLatin1Char('/')) || out.endsWith(QLatin1Char('\\'))) out.chop(1);
    return out + QLatin1Char('/');
}

QString Utiles::LimpiaTexto(const QString& text) const {
    QString out = text;
    out.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return out.trimmed();
}

QString Utiles::Slot60(const QVariant& value) const {
    if (value.isNull()) return QString();
    if (value.typeId() == qMetaTypeId<Currency>()) return value.value<Currency>().toString();
    // Bool is left out here, so it goes to toString below rather than becoming 1 or 0.
    if (isNumeric(value) && value.typeId() != QMetaType::Bool) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            QString t = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            // 0.1 is written as "0.1", then the point is swapped for the regional decimal symbol.
            return t.replace(QLatin1Char('.'), platform::regional().decimalSymbol);
        }
        return QString::number(value.toLongLong());
    }
    return value.toString();
}

// found is only ever set to true, never reset, so the caller starts it as false. The loop stops at
// the first match.
void Utiles::EnLista(const QVariant& value, const QVariantList& list, bool& found) const {
    const QString v = value.toString().trimmed();
    for (const QVariant& item : list) {
        if (item.toString().trimmed().compare(v, Qt::CaseInsensitive) == 0) {
            found = true;
            return;
        }
    }
}

QString Utiles::CodificaClave(const QString& plain) const { return platform::credentials::seal(plain); }

QString Utiles::DecodificaClave(const QString& stored) const {
    if (!platform::credentials::isSealed(stored)) return stored;
    // Sealed text that does not open gives the empty text.
    return platform::credentials::open(stored).value_or(QString());
}

bool Utiles::PideFecha(QString& dateText) const {
    const auto current = platform::parseDateTime(dateText);
    // Text that is not a date opens the picker on today.
    QDate date = current ? current->date() : platform::clock::today();
    // On Cancel, dateText is left untouched.
    if (!platform::op().pickDate(date)) return false;
    dateText = platform::formatDate(date);
    return true;
}

// The flag is ignored.
void Utiles::PreparaForm(QObject* form, bool) const { platform::op().prepareForm(form); }

int Utiles::MuestraError(const platform::Error& error, const QVariant& Botones,
                         const QString& routine) const {
    // Error number 0 means no error: nothing is shown and 0 is returned.
    if (error.number() == 0) return 0;
    QString text = QStringLiteral("Error ") + QString::number(error.number()) + QStringLiteral(": ") +
                   error.description().trimmed();
    if (!routine.isEmpty()) text += QStringLiteral("\n\nRutina: ") + routine;
    // An invalid QVariant, the default, stands for Abort, Retry, Ignore with the critical icon.
    const int botones =
        Botones.isValid() ? Botones.toInt() : platform::mb::AbortRetryIgnore | platform::mb::Critical;
    return platform::op().msgBox(text, botones, error.source());
}
