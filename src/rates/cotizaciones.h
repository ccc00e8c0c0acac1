#pragma once

#include "platform/currency.h"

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

// DESCRIPCION of the currency with that code ("1".."5", compared trimmed); empty when none.
QString DescripcionMoneda(const QString& codigo);

// The row of the day named by `fecha` (a date text as typed). Nothing when the day has no row.
// Errors raise: a failed query, or a rate without a value (94).
std::optional<Dia> LeerDia(const QString& fecha);

// Whether `valor` differs from the stored rate of grid column `columna` ("3".."6") in the row
// with that ID. No row, another column or a stored Null count as a change. Texts compare
// without regard to case, so "350,50" is a change of a stored 350.5.
bool CotizacionModificada(const QString& id, const QString& valor, const QString& columna);

// Saves the four rates (texts as typed; empty is 0) on the day named by `fecha`: updates its row,
// or inserts it when the day has none. Then hands the change to the replication, keyed by today.
void GrabarCotizacion(const QString& fecha, const QStringList& tasas);

// Start-up's filling of missing days: reads the setting "Periodo" and fills from the start of
// that fiscal period up to today. `Ejercicio` is not read.
void CrearDiasCotizacion(qint64 Ejercicio);
// Adds the days after the newest row on or before today up to `Hasta`, each with the rates of the
// day before it; from the day after `Desde` with all rates 1 when there is no row up to today.
void LlenarHuecos(const QDateTime& Desde, const QDateTime& Hasta);

// ---- the history grid
// Clears the grid to its header and one empty row; `anchoFecha` is the date column's width in
// twips.
void InicializaGrid(platform::Grid& grid, int anchoFecha);
// Lays the grid out and fills it with the rows from the setting "[FECHA DESDE]" to today,
// newest first, followed by one empty row.
void AsignarExistentes(platform::Grid& grid, int anchoFecha);
// Writes row `fila` back to its stored row when the cell of `columna` changed. True when a
// statement was sent. A row without an ID (the empty last row) is not stored and writes nothing.
bool GrabarFilaHistorico(const platform::Grid& grid, int fila, int columna);
// True when the row's ID and date are there and its five rates are numbers.
bool FilaCorrecta(const platform::Grid& grid, int fila);
// Fills a new row: the next ID, the date (now when none is given), Moneda1 1 and the rates of
// the row above (1 in the first row).
void AsignarDatosDefaultFila(platform::Grid& grid, int fila,
                             const std::optional<QDateTime>& lFecha = std::nullopt);

} // namespace Cotizaciones

namespace ModGlobal {
// The rate of currency `Moneda` ("2".."5" name Moneda2..Moneda5) on day `Fecha` (a date text; empty
// is today): the day's row, else the latest earlier row, else 1. `Moneda` comes back trimmed and
// an empty `Fecha` as today's short date.
platform::Currency ObtieneCotizacion(QString& Moneda, QString& Fecha);
} // namespace ModGlobal
