#pragma once

// What the lot dialogs and prompts share to read the company database and the lists.

#include <QString>
#include <QStringList>

class ClsCmnCptes;

namespace lecturas {

// The mark that joins a lot and its serial in the items of choice mode.
inline const QChar kMarca = QChar(0xFF);

// The items of a pipe list as the engine's reader splits them, trimmed, without its trailing
// empty slot.
QStringList items(ClsCmnCptes& c, const QString& lista);

// A lot-and-serial item split at its mark; an item without the mark is a bare lot.
struct LoteSerie {
    QString lote;
    QString serie;
};
LoteSerie separa(const QString& item);
// Whether two lot-and-serial items name the same lot and serial (trimmed, case ignored).
bool mismoLoteSerie(const LoteSerie& a, const LoteSerie& b);

// The first letter of every word in capitals, the others in small letters.
QString nombrePropio(const QString& texto);

// The deposit part of a lot dialog's caption, " (Deposito: 1)": the code as the operator knows it,
// without the blanks of its stored width, so that every dialog names a deposit alike; nothing when
// the line names no deposit (serials typed as they come in), rather than an empty "(Deposito: )".
QString captionDeposito(const QString& deposito);

} // namespace lecturas
