#pragma once

// Today's rates taken from the group's central server.
namespace ModGlobal {

// Runs sp_ObtenerCotizacion on the central server and writes into today's row of
// TA_COTIZACION the rates that are positive and differ from the stored ones: the first to
// Moneda2, the next two to the columns of the currencies named like "EURO" and "REAL".
// `Interactivo`: show the changes and ask first, and say when nothing changed; otherwise write
// without asking. `ServidorFijo`: the fixed central server and its default login; otherwise the
// login that last worked in this run (or the one the statistics settings give). Records the
// moment in FECHA_ULTIMA_COTIZACION_AUTO. Failures are shown as "Error al obtener
// cotizaciones"; a refresh that fails half-way writes nothing.
void ActualizarCotizacionRemota(bool Interactivo, bool ServidorFijo);

} // namespace ModGlobal
