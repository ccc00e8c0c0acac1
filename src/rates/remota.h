#pragma once

// Today's rates taken from the group's central server.
namespace ModGlobal {

// Runs sp_ObtenerCotizacion on the central server and writes into today's row of
// TA_COTIZACION the rates that are positive and differ from the stored ones: the first to
// Moneda2, the next two to the columns of the currencies named like "EURO" and "REAL".
// `Interactivo`: show the changes and ask first, and say when nothing changed; otherwise write
// without asking. `ServidorFijo`: the fixed central server and its default login; otherwise the
// login that last worked in this run (or the one the statistics settings give). Records the
// moment in FECHA_ULTIMA_COTIZACION_AUTO. Every failure (a central server that cannot be
// reached, that does not answer in time, or that gives a rate that is missing or no number; a
// write refused) is shown once as "Error al obtener cotizaciones" with a line in the error log,
// and nothing is written. False after a failure; true when the refresh ran to its end (written,
// nothing to write, or declined by the operator).
bool ActualizarCotizacionRemota(bool Interactivo, bool ServidorFijo);

} // namespace ModGlobal
