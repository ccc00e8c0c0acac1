// Formatting, time and file helpers of the global module.
#include "db_dll.h"

#include "platform/blanks.h"
#include "platform/clock.h"
#include "modglobal.h"

#include "platform/currency.h"
#include "platform/error.h"
#include "platform/fechahora.h"
#include "platform/infosistema.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <optional>

using platform::Error;

namespace ModGlobal {

// Read only when FmtMoneda is given -1 as its decimals: the number at the start of this text,
// rounded half to even, becomes the decimals, and "0" there means the workstation's currency
// digits.
QString gCantidadDecimales;
// The entries IndiceEntrada searches by Campo, ignoring case, blanks and the characters 0 and
// 0xFF.
QList<ParCampoValor> gTotalizador;

namespace {

using platform::trimBlanks;


// Every helper below that reads a number from the start of a text goes through this one call.
double leadingNumber(const QString& text) {
    return DB_Dll::leadingNumber(text);
}

qint64 roundHalfEven(double value) {
    return static_cast<qint64>(std::nearbyint(value));
}

// The decimals of the workstation's currency format.
int currencyDigits() {
    return platform::regional().currencyDigits;
}

// Strings go through platform::parseNumber and other variants are converted when valid and not
// null. A null variant, text that is not a number, or an infinite or NaN value raises
// TypeMismatch. A magnitude above 1000 raises InvalidCall. The value is then rounded half to even,
// so "2.5" gives 2.
int decimalsArgument(const QVariant& value) {
    double d = 0;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = platform::parseNumber(value.toString());
        ok = parsed.has_value();
        if (ok) d = *parsed;
    } else if (value.isValid() && !value.isNull() && value.canConvert<double>()) {
        d = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        throw Error(platform::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    // The bound is checked before rounding, which keeps the int conversion below in range.
    if (std::fabs(d) > 1000)
        throw Error(platform::err::InvalidCall,
                    QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    return int(roundHalfEven(d));
}

// Formats a count of ten-thousandths with `decimals` decimals, rounding half to even.
QString formatAmount(qint64 raw, int decimals, bool thousands) {
    // The magnitude is taken in unsigned arithmetic, so even the most negative qint64 has a
    // magnitude.
    const auto& reg = platform::regional();
    unsigned long long mag =
        raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    // With fewer than four decimals the amount is rounded to a multiple of factor =
    // 10^(4-decimals). At 2 decimals (factor 100), raw 12345 gives q 123 and r 45, so it stays 123
    // and becomes 1.23. Raw 12350 ties with an odd q and becomes 1.24. Raw 12250 ties with an even
    // q and stays 1.22.
    if (decimals < 4) {
        unsigned long long factor = 1;
        for (int i = decimals; i < 4; ++i)
            factor *= 10;
        unsigned long long q = mag / factor;
        const unsigned long long r = mag % factor;
        if (r * 2 > factor || (r * 2 == factor && q % 2 == 1)) ++q;
        mag = q * factor;
    }
    // The separator goes in every three digits counted from the right: "1234567" becomes "1",
    // "234", "567".
    QString whole = QString::number(mag / platform::Currency::Scale);
    if (thousands)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, reg.thousandsSeparator);
    // The sign is shown only when something is left after rounding: raw -4 at 2 decimals gives
    // "0.00", not "-0.00".
    QString text = (raw < 0 && mag != 0) ? QLatin1Char('-') + whole : whole;
    if (decimals > 0) {
        // The fraction is padded to four digits: 500 gives "0500", which is "05" at 2 decimals and
        // "050000" at 6.
        QString fraction =
            QString::number(mag % platform::Currency::Scale).rightJustified(4, QLatin1Char('0'));
        fraction =
            decimals <= 4 ? fraction.left(decimals) : fraction + QString(decimals - 4, QLatin1Char('0'));
        text += reg.decimalSymbol + fraction;
    }
    return text;
}

// Text without a colon is taken as hours: "2" gives 120. With a colon, the hours before the first
// colon and the minutes after it are added: "1:30" gives 90.
double splitTime(const QString& text) {
    const auto colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return leadingNumber(text) * 60;
    return leadingNumber(text.left(colon)) * 60 + leadingNumber(text.mid(colon + 1));
}

// A time (h:mm or h:mm:ss, hours below 24) or a regional date with an optional time.
std::optional<QTime> validTime(const QString& text) {
    // Text shaped like a time but not valid, such as "25:00" or "9:75", returns nullopt here and
    // is never tried as a date.
    static const QRegularExpression timeOnly(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    if (const auto m = timeOnly.match(text); m.hasMatch()) {
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                      m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (t.isValid()) return t;
        return std::nullopt;
    }
    // Anything else must parse as a regional date and time, and only its time part is kept.
    if (const auto dt = platform::parseDateTime(text)) return dt->time();
    return std::nullopt;
}

// Pads the magnitude to at least two digits and puts any sign in front: -5 gives "-05", 123 gives
// "123".
QString twoDigits(qint64 value) {
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(2, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

// The decimals code works like this: -3 returns Valor untouched, and -1 takes the count from
// gCantidadDecimales. A 0, whether given or taken from the global, becomes the workstation's
// currency digits, and -2 means no decimals. Because 0 is tested before -2, a global of "-2" also
// gives none. Anything still negative, or above 1000, raises InvalidCall. Valor becomes a Currency
// through TextoAMoneda before formatting.
QString FmtMoneda(const QString& Valor, const QVariant& Decimales, bool Miles, short& Ancho) {
    const int argument = decimalsArgument(Decimales);
    if (argument == -3) return Valor;
    qint64 d = argument == -1 ? roundHalfEven(leadingNumber(gCantidadDecimales)) : argument;
    if (d == 0) d = currencyDigits();
    if (d == -2) d = 0;
    if (d < 0 || d > 1000)
        throw Error(platform::err::InvalidCall,
                    QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    const platform::Currency amount = Utiles().TextoAMoneda(Valor);
    QString text = formatAmount(amount.raw(), int(d), Miles);
    if (Ancho > 0) {
        // Ancho is the caller's variable, so the cap at 25 is seen by the caller too.
        if (Ancho > 25) Ancho = 25;
        text = Utiles().FormatoAncho(text, Ancho);
    }
    return text;
}

QString FmtMoneda(const QString& Valor, const QVariant& Decimales, bool Miles) {
    short ancho = 0;
    return FmtMoneda(Valor, Decimales, Miles, ancho);
}

// An empty Texto is replaced by "0" in the caller's string. When Lectura is true, every word
// except the listed false words is true. Otherwise only the listed true words are true, so "X" is
// true in the first case and false in the second. A null Lectura counts as false.
bool ValorLogico(QString& Texto, const QVariant& Lectura) {
    if (Texto.isEmpty()) Texto = QStringLiteral("0");
    const QString t = Texto.toUpper();
    const bool readingTrue = !Lectura.isNull() && Lectura.toBool();
    if (readingTrue) {
        static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                       QStringLiteral("NO"), QStringLiteral("N")};
        return !no.contains(t);
    }
    static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("-1"),
                                    QStringLiteral("1"),    QStringLiteral("SI"),        QStringLiteral("S")};
    return yes.contains(t);
}

// Non-strings other than bool are true when TextoADoble gives non-zero. A string is trimmed first:
// empty is false and a number is true when non-zero. The listed words are matched ignoring case.
// Any other text, including "SI", which is not listed here, gives the answer `otro` asks for.
bool LogicoGuardado(const QVariant& Valor, OtroTexto otro) {
    if (Valor.isNull()) return false;
    if (Valor.typeId() == QMetaType::Bool) return Valor.toBool();
    if (Valor.typeId() != QMetaType::QString) return Utiles().TextoADoble(Valor) != 0;
    const QString t = Valor.toString().trimmed();
    if (t.isEmpty()) return false;
    if (const auto n = platform::parseNumber(t)) return *n != 0;
    static const QStringList si = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO")};
    static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("NO"),
                                   QStringLiteral("N")};
    if (si.contains(t, Qt::CaseInsensitive)) return true;
    if (no.contains(t, Qt::CaseInsensitive)) return false;
    return otro == OtroTexto::Verdadero;
}

// These three formats use a two-digit year and a 24-hour clock.
QString FormatoFechaHora() {
    return QStringLiteral("dd/MM/yy HH:mm");
}
QString FormatoFecha() {
    return QStringLiteral("dd/MM/yy");
}
QString FormatoHora() {
    return QStringLiteral("HH:mm");
}
// The time is rebuilt from hour and minute alone, so seconds and milliseconds are dropped.
QDateTime AhoraAlMinuto() {
    const QDateTime ahora = platform::clock::now();
    return platform::fechaHora(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
}

// Directo splits the text without validating it. Otherwise a valid time gives hours times 60 plus
// minutes, dropping seconds, so "1:30:45" gives 90. Non-blank text that is not a valid time is
// still split: "25:00" gives 1500. Blank text falls back to Horas and Minutos, which count only
// when one of them is positive.
double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos, bool Directo) {
    if (Directo) return splitTime(Hora);
    if (const auto t = validTime(Hora)) return t->hour() * 60 + t->minute();
    if (!trimBlanks(Hora).isEmpty()) return splitTime(Hora);
    const double hours = leadingNumber(Horas), minutes = leadingNumber(Minutos);
    if (hours > 0 || minutes > 0) return hours * 60 + minutes;
    return 0;
}

QString MinutosAHora(const QVariant& Minutos, qint32& Horas, qint32& MinutosResto, bool DosPuntos) {
    // The setting is read on every call; with DosPuntos its answer would not be used.
    QString separator = DosPuntos ? QStringLiteral(":") : Cfg(QStringLiteral("SeparadorHora"));
    if (trimBlanks(separator).isEmpty()) separator = QStringLiteral(":");
    const double minutes = Utiles().TextoADoble(Minutos);
    if (separator != QLatin1String(".")) {
        // The minutes are rounded half to even before splitting: 135.5 gives 136, so "02:16" with
        // Horas 2 and MinutosResto 16.
        const qint64 whole = roundHalfEven(minutes);
        Horas = qint32(whole / 60);
        MinutosResto = qint32(whole % 60);
        return twoDigits(whole / 60) + separator + twoDigits(whole % 60);
    }
    // Decimal hours, two decimals, "." whatever the locale, no leading zero.
    const qint64 cents = std::llround(minutes / 60.0 * 100.0);
    const qint64 mag = cents < 0 ? -cents : cents;
    QString text = (mag / 100 ? QString::number(mag / 100) : QString()) + QLatin1Char('.') +
                   QString::number(mag % 100).rightJustified(2, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString MinutosAHora(const QVariant& Minutos, bool DosPuntos) {
    qint32 h = 0, m = 0;
    return MinutosAHora(Minutos, h, m, DosPuntos);
}

// Returns the index of the first entry whose cleaned Campo matches, or -1. The key is only
// trimmed; it is not cleaned of 0 or 0xFF.
int IndiceEntrada(const QString& Clave) {
    const QString key = trimBlanks(Clave);
    for (qsizetype i = 0; i < gTotalizador.size(); ++i) {
        QString campo = gTotalizador[i].Campo;
        campo.remove(QChar(0xFF)).remove(QChar(0));
        if (trimBlanks(campo).compare(key, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

// A null value gives an empty text. NUL, 0xFF and LF are removed anywhere in the text, but CR is
// kept, and the result is then trimmed of blanks.
QString ExtraeCampo(const QVariant& Valor) {
    QString text = Valor.isNull() ? QString() : Valor.toString();
    text.remove(QChar(0)).remove(QChar(0xFF)).remove(QLatin1Char('\n'));
    return trimBlanks(text);
}

// Double quotes are removed wherever they appear. A file counts only when it can be opened for
// reading, so an existing file that cannot be read reports false; QFile closes it on return.
bool ExisteArchivo(const QString& Ruta) {
    QString path = Ruta;
    path.remove(QLatin1Char('"'));
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// Inicio must index an element, so an empty list always raises. The match is exact but ignores
// case, and -1 means no element from Inicio on matched.
int BuscaEnArreglo(const QStringList& Arreglo, const QString& Valor, int Inicio) {
    if (Inicio < 0 || Inicio >= Arreglo.size())
        throw Error(platform::err::SubscriptOutOfRange,
                    QStringLiteral("El subíndice está fuera del intervalo"));
    for (qsizetype i = Inicio; i < Arreglo.size(); ++i)
        if (Arreglo[i].compare(Valor, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void AbrirDocumento(const QString& Documento, const QVariant& Visible) {
    // The document reaches the associated program as one argument: the quotes a command
    // line needs around a path with blanks would only be part of the name here.
    QString document = Documento;
    // Only a pair of quotes at both ends is removed; a text that is just one quote stays as it is.
    if (document.size() >= 2 && document.startsWith(QLatin1Char('"')) && document.endsWith(QLatin1Char('"')))
        document = document.mid(1, document.size() - 2);
    InfoSistema().Ejecuta(0, QString(), document, QString(), QString(), Visible.toBool() ? 6 : 1);
}

} // namespace ModGlobal
