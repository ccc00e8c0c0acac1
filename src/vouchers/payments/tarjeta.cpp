#include "vouchers/payments/tarjeta.h"

#include "platform/blanks.h"

namespace tarjeta {

QString Enmascarar(const QString& numero) {
    // The digits are counted whatever stands between them ("4111.1111.1111.1111",
    // "4111/1111/...", letters): a text with that many digits holds a card number.
    QString digitos;
    for (QChar c : numero)
        if (c.isDigit()) digitos += c;
    if (digitos.size() <= 10) return numero;
    return QString(digitos.size() - 4, QLatin1Char('*')) + digitos.right(4);
}

bool LeerBanda(const QString& texto, Lectura& lectura) {
    const QString t = platform::trimBlanks(texto);
    if (!t.startsWith(QStringLiteral("%b"), Qt::CaseInsensitive)) return false;
    const QString resto = t.mid(2);
    const qsizetype amp = resto.indexOf(QLatin1Char('&'));
    // The first field must have two characters or more.
    if (amp < 2) return false;
    lectura.numero = Enmascarar(resto.left(amp));
    const QString despues = resto.mid(amp + 1);
    const qsizetype fin = despues.indexOf(QLatin1Char('&'));
    // Without a second "&" the holder's name runs to the end of the text.
    lectura.titular = platform::trimBlanks(fin < 0 ? despues : despues.left(fin));
    return true;
}

} // namespace tarjeta
