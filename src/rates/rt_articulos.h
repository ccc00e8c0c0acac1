#pragma once

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;
class PreciosArticulos;

// The cost recalculation of the articles made from inputs and tasks, after a change of today's
// rate of a currency.
namespace RT_ARTICULOS {

// The code, without leading blanks, of the currency whose rate of today was just changed.
// The day view and the history grid set it right before they open the cost confirmation. The
// costs do not depend on it: every input in a foreign currency is priced at its own rate.
extern QString gMonedaActualizada;

// The pricing instance of the recalculation, created on first use with the settings of that
// moment and kept for the rest of the run.
PreciosArticulos& gTotales();
// Drops the pricing instance, so the next use creates it afresh (tests start from scratch).
void LiberarTotales();

// An article whose cost the recalculation rewrites.
struct CambioDeCosto {
    QString IdArticulo; // as stored, right-aligned in 25
    QString Descripcion;
    platform::Currency Costo;      // stored
    platform::Currency CostoNuevo; // worked out now
};

// The local-currency articles with cost update and inputs whose cost, worked out now from their
// inputs (those in a foreign currency priced at their currency's rate of the day, the others at
// their stored cost) and tasks, differs from the stored one: what ActualizaCostosArticulos
// would write, by the same rule. Nothing after a failure, which has been told once.
std::optional<QList<CambioDeCosto>> ArticulosARecalcular();

// Recalculates the cost of every local-currency article with cost update that has inputs, and
// writes the costs that changed (the articles ArticulosARecalcular lists). `Formulario` shows the progress in
// its child "PBActualizando" (properties minimum, maximum and value); it may be null. The run is one
// transaction: every cost or none. A failure is told once (a failed query or lookup where it happened,
// anything else with the routine "ActualizaCostosArticulos", whose Retry works the step again) and leaves
// every cost as it was. True when the costs were written.
bool ActualizaCostosArticulos(QObject* Formulario);

// Task time in hours: `Segundos` / 60 is added to `Minutos` (left in the caller's variable)
// and the sum / 60 comes back. 90 minutes 30 seconds: Minutos 90.5, result 1.5083.
platform::Currency SumaHoras(platform::Currency& Minutos, qint16& Segundos);

} // namespace RT_ARTICULOS
