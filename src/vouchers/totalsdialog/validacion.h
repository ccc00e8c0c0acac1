#pragma once

#include "platform/currency.h"

#include <QString>

// The tests the field and cell checks make on a typed text.
namespace validacion {

// The regional number conversion takes the whole text as a number.
bool esNumero(const QString& texto);
// The whole text is a number that fits an amount (a value beyond the amount type is none).
bool esImporte(const QString& texto);
// Digits only: a whole number without sign.
bool esEntero(const QString& texto);
// The number the text starts with, "." as decimal point; 0 when it starts with none.
double numeroInicial(const QString& texto);
// A percentage between 0 and 100, both included.
bool enRango(platform::Currency porcentaje);

} // namespace validacion
