#pragma once

#include "platform/currency.h"
#include "platform/error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Grid;
}

// The daily rate table TA_COTIZACION: one row per day with the rates of currencies 1 to 5
// (Moneda1..Moneda5). Everything the main form does to it that needs no window.
namespace Cotizaciones {

// Grid columns of the rates, shared by the day view and the history: Moneda2 is column 3 ...
// Moneda5 column 6, so a column's currency code is its number minus 1.
constexpr int kPrimeraColumnaTasa = 3;
constexpr int kColumnasHistorico = 7;

// One day as the day view shows it.
struct Dia {
    qint32 id = 0;
    QStringList tasas; // Moneda2..Moneda5 as text (regional decimal symbol, no trailing zeros)
};

// A date typed by the operator (regional short date). Error 13, with a message that names the
// text, when it is no day: nothing built from it ever reaches SQL.
QDate LeerFecha(const QString& texto);
// The SQL literal of a day, at midnight: '2026-12-14T00:00:00' (DB_Dll::dateLiteral).
QString FechaSql(const QDate& dia);

// DESCRIPCION of the currency with that code ("1".."5", compared trimmed); empty when none.
QString DescripcionMoneda(const QString& codigo);

// A rate as typed for a currency (its name, for the message): a positive regional number with at
// most four decimals that the table keeps exactly. Empty is 0 when `sinMoneda` (the code names
// no currency, so its column holds 0). Otherwise error 13 (or 6, out of range) with a message
// for the operator.
platform::Currency LeerTasa(const QString& texto, const QString& moneda, bool sinMoneda);

// The row of that day. Nothing when the day has no row. A rate without a value raises 94; a
// query that did not open has been told and raises platform::PasoAbandonado.
std::optional<Dia> LeerDia(const QDate& fecha);

// Whether `valor` differs from the stored rate of grid column `columna` ("3".."6") in the row
// with that ID. No row, another column or a stored Null count as a change. Texts compare
// without regard to case, so "350,50" is a change of a stored 350.5. A query that did not open
// has been told and raises platform::PasoAbandonado.
bool CotizacionModificada(const QString& id, const QString& valor, const QString& columna);

// Saves the four rates (texts as typed) on the day typed in `fecha`: updates its row, or inserts
// it when the day has none; then hands the change to the replication, keyed by today. Every
// rate is checked first; a code that names no currency is not written. True when the row was stored; false
// after telling the operator why nothing was (a date or rate refused, a failed query or statement): nothing
// follows then.
bool GrabarCotizacion(const QString& fecha, const QStringList& tasas);

// Start-up's filling of missing days: reads the setting "Periodo" and fills from the start of
// that fiscal period up to today. `Ejercicio` is not read.
void CrearDiasCotizacion(qint64 Ejercicio);
// Adds the days after the newest row on or before today up to `Hasta`, each with the rates of
// the day before it; from the day after `Desde` with all rates 1 when there is no row up to
// today. All the days or none: a failure is told and leaves the table as it was.
void LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta);

// ---- the history grid
// Clears the grid to its header and one empty row; `anchoFecha` is the date column's width in
// twips.
void InicializaGrid(platform::Grid& grid, int anchoFecha);
// Lays the grid out and fills it with the rows from the setting "[FECHA DESDE]" to today,
// newest first, followed by one empty row.
void AsignarExistentes(platform::Grid& grid, int anchoFecha);

enum class Edicion {
    SinCambio, // the cell holds the stored rate: nothing written
    Grabada,   // the edited rate was written; the cell shows it as stored
    Rechazada  // refused or failed, and told: the cell shows the stored rate again
};
// Writes the edited rate of row `fila`, column `columna`, alone, when it changed.
Edicion GrabarFilaHistorico(platform::Grid& grid, int fila, int columna);
// True when the row's ID and date are there and its five rates are numbers.
bool FilaCorrecta(const platform::Grid& grid, int fila);
// Fills a new row: the next ID, the date (now when none is given), Moneda1 1 and the rates of
// the row above (1 in the first row).
void AsignarDatosDefaultFila(platform::Grid& grid, int fila,
                             const std::optional<QDateTime>& lFecha = std::nullopt);

} // namespace Cotizaciones
