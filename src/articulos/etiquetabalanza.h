#pragma once

#include "platform/currency.h"

#include <QString>

namespace ModGlobal {
// The scale label template (one of the texts decoded in etiquetabalanza.cpp, any case) and
// its decimals (0 to 4). Nothing in this program sets them, so labels are not decoded here;
// a build that decodes them fills both before the article finder runs.
extern QString gPlantillaBalanza;
extern QString gDecimalesBalanza;
} // namespace ModGlobal

// The article finder's step for labels printed by scales and in-store printers: a barcode
// that carries the article code with a weight, a count or a price, and a leading "-" on a
// return label.
namespace balanza {

// 10 to the power of the decimals text (0 to 4; empty counts as 0); 0 for any other value,
// which makes every count or price field fail as a division by zero.
double Divisor(const QString& decimales);

// What the step carries from the decoding to the correction after the lookups.
struct Estado {
    bool candidato = true; // the text may still be a label
    int signo = 1;         // -1 for a label with a leading "-"
};

// Runs on the text left after the shortcuts, when code and main barcode were not tried or did
// not match. Turns `estado.candidato` off when the text cannot be a label; otherwise drops a
// leading "-" into `estado.signo` and, with a template, cuts `codigo` down to the article
// code and puts the label's weight, count or price into `cantidad` and `precio`. Errors 11
// (divisor 0 on a count or price field) and 13 (a code that must be a number and is not).
void Decodifica(QString& codigo, Estado& estado, double& cantidad, platform::Currency& precio,
                const QString& plantilla, double divisor);

// After the lookups, for a text still taken as a label: a weight or count read for an article
// whose unit (`unidadArt`, "" when nothing was found) is not the kilogram unit becomes a count
// of units.
void CorrigeCantidad(double& cantidad, const Estado& estado, const QString& plantilla,
                     const QString& unidadArt, const QString& unidadKG);

} // namespace balanza
