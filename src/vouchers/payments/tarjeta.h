#pragma once

#include <QString>

// Card numbers as this system keeps them: never whole. A text holding more than 10 digits,
// whatever else it holds between them, is a card number and is kept as a card terminal prints
// it, its last four digits after asterisks; other texts (member numbers) stay as typed.
namespace tarjeta {

// The text as it may be kept.
QString Enmascarar(const QString& numero);

// What a card reader types: "%B" (either case), the card number, "&", the holder's name, "&"
// and further track data. Only the masked number and the holder's name come out; the rest of
// the track is dropped.
struct Lectura {
    QString numero; // masked
    QString titular;
};
// Nothing unless the text starts with "%b" and its first field has two characters or more.
bool LeerBanda(const QString& texto, Lectura& lectura);

} // namespace tarjeta
