#pragma once

#include "platform/currency.h"

#include <QString>
#include <QtGlobal>

class QObject;
class clsTotales;

// The cost recalculation of the articles made from inputs and tasks, after a change of today's
// rate of a currency.
namespace RT_ARTICULOS {

// The code, without leading blanks, of the currency whose rate of today was just changed.
// The day view and the history grid set it right before they open the cost confirmation.
extern QString gMonedaActualizada;

// The pricing instance of the recalculation, created on first use with the settings of that
// moment and kept for the rest of the run.
clsTotales& gTotales();
// Drops the pricing instance, so the next use creates it afresh (tests start from scratch).
void LiberarTotales();

// Recalculates and writes the cost of every local-currency article with cost update that has
// inputs. `Formulario` shows the progress in its child "PBActualizando" (properties minimum,
// maximum and value); it may be null. The run is one transaction: every cost or none. A failure
// is told once (a failed query or lookup where it happened, anything else with the routine
// "ActualizaCostosArticulos", whose Retry works the step again) and leaves every cost as it
// was. True when the costs were written.
bool ActualizaCostosArticulos(QObject* Formulario);

// Task time in hours: `Segundos` / 60 is added to `Minutos` (left in the caller's variable)
// and the sum / 60 comes back. 90 minutes 30 seconds: Minutos 90.5, result 1.5083.
platform::Currency SumaHoras(platform::Currency& Minutos, qint16& Segundos);

} // namespace RT_ARTICULOS
