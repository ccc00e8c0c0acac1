/*
 * Helpers the lot dialogs share: splitting pipe lists and lot-and-serial items, comparing items,
 * and formatting names and captions.
 */
#include "vouchers/lots/lecturas.h"

#include "vouchers/engine/clscmncptes.h"

#include "platform/blanks.h"

namespace lecturas {

QStringList items(ClsCmnCptes& c, const QString& lista) {
    QStringList a;
    c.DescomponeSerieLote(lista, a);
    // Drops the trailing empty slot the reader leaves; the split list must not be empty.
    a.removeLast();
    return a;
}

LoteSerie separa(const QString& item) {
    const qsizetype i = item.indexOf(kMarca);
    if (i < 0) return {platform::trimBlanks(item), QString()};
    // mid(i + 1) skips the one-character mark, so the serial is everything after it.
    return {platform::trimBlanks(item.left(i)), platform::trimBlanks(item.mid(i + 1))};
}

bool mismoLoteSerie(const LoteSerie& a, const LoteSerie& b) {
    return a.lote.compare(b.lote, Qt::CaseInsensitive) == 0 &&
           a.serie.compare(b.serie, Qt::CaseInsensitive) == 0;
}

QString nombrePropio(const QString& texto) {
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter()) c = c.toUpper();
        // A capital follows only whitespace or the start, so "juan-PEREZ x" becomes "Juan-perez
        // X".
        inicio = c.isSpace();
    }
    return r;
}

QString captionDeposito(const QString& deposito) {
    const QString codigo = deposito.trimmed();
    if (codigo.isEmpty()) return QString();
    return QStringLiteral(" (Deposito: ") + codigo + QLatin1Char(')');
}

} // namespace lecturas
