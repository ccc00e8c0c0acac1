#pragma once

#include "platform/currency.h"
#include "platform/error.h"

#include <QString>

#include <optional>

namespace Cotizaciones {

// How a rate lookup failed: a query that did not open has been told by the database class
// (`informado`); any other failure (a rate without a value, a day that is no date) is `error`,
// which nobody has shown yet.
struct FalloCotizacion {
    bool informado = false;
    std::optional<platform::Error> error;
    explicit operator bool() const { return informado || error.has_value(); }
};

} // namespace Cotizaciones

namespace ModGlobal {
// The rate of currency `Moneda` ("2".."5" name Moneda2..Moneda5) on day `Fecha` (a date text; empty
// is today): the day's row, else the latest earlier row, else 1. `Moneda` comes back trimmed and
// an empty `Fecha` as today's short date. No failure stops it (the result is then 0 for a code
// that names a column); `Fallo`, when given, says whether and how one happened.
platform::Currency ObtieneCotizacion(QString& Moneda, QString& Fecha,
                                     Cotizaciones::FalloCotizacion* Fallo = nullptr);
} // namespace ModGlobal
