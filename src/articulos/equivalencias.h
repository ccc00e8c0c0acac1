#pragma once

#include "platform/currency.h"

#include <QString>

// The unit equivalences of articles, part of module Stock. A row of S_TA_EQUIV reads: one
// IDUNIDAD of the article is Coeficiente units IDUNIDAD_EQUIV. An equivalence found is an
// operation and a coefficient: "/" means one reference unit is Coeficiente units of the other,
// "*" means one unit of the other is Coeficiente reference units.
namespace articulos {
class Leidos;
}

namespace Stock {

// The routines below take, when given, `leidos`: articles and equivalences read beforehand for
// many lines (a voucher's). What it answers is not asked of the database; the answers are the
// same.

// The article's base unit, trimmed; a Null unit reads as empty. The article must exist: a
// missing row raises 3021 to the caller. A query that did not open has been told; the caller
// leaves (platform::PasoAbandonado).
QString UnidadArticulo(const QString& IdArticulo, const articulos::Leidos* leidos = nullptr);

// Finds how the reference unit `IdUnidad` relates to `IdUnidadEquiv` for the article: the
// stored row, the row stored the other way round, or, when `IdUnidadEquiv` is the kilogram
// unit, through the base unit. An empty `IdUnidad` is the base unit, written back into it.
// `SinUnidad` tells that the reference unit is blank. Errors go to the operator, routine
// "IdArticuloTieneEquivalencias" (a query that did not open has been told already and leaves);
// `Fallo`, when given, says that one happened, whatever the answer: "no equivalence" is then
// not to be trusted.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& IdUnidadEquiv, QString& Operacion,
                                  QString& IdUnidad, double& Coeficiente, bool& SinUnidad,
                                  bool* Fallo = nullptr, const articulos::Leidos* leidos = nullptr);

// A quantity in `Unidad` expressed in `UnidadEquiv`, rounded to four decimals; 0 when the
// units have no equivalence.
double CantidadEquivalente(const QString& IdArticulo, QString& Unidad, double Cantidad,
                           const QString& UnidadEquiv, const articulos::Leidos* leidos = nullptr);

// A quantity in `UnidadEquiv` expressed in `Unidad`, not rounded; the quantity unchanged when
// the units have no equivalence.
double CantidadEquivalenteInversa(const QString& IdArticulo, QString& Unidad, double Cantidad,
                                  const QString& UnidadEquiv);

// An amount per reference unit as the amount per the other unit of the equivalence. A zero
// amount or coefficient gives the amount back; an unknown operation gives 0.
platform::Currency ImporteEquivalente(platform::Currency Importe, const QString& Operacion,
                                      double Coeficiente);

} // namespace Stock
