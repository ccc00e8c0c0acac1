#pragma once

#include <QList>
#include <QString>

// The saved column widths of the list dialog, per table, in CONSULTASLEN.QXT in the program
// folder: one line per table, "TABLE","2400|1200|", Windows-1252 with CR LF.
namespace AnchosColumnas {

// The file and its temporary twin in the program folder.
QString archivo();
QString archivoAuxiliar();

// The table whose record a lookup on `tabla` uses: the stock view of articles shares the
// article view's record, once the file exists.
QString tablaGuardada(const QString& tabla);

// Applies to `anchos` (twips, in column order) the widths saved for `tabla` (any case); extra
// values are ignored; when several records match, each is applied in turn, so the last wins.
// Without a file nothing changes. Reading stops quietly at its first error, keeping what was
// applied: a record with fewer values than columns sets the first columns and ends the reading.
void leer(const QString& tabla, QList<double>& anchos);

// Rewrites the file with the other tables' records as they were, in order, and then the
// record of `tabla` with `anchos`. Raises platform::Error when the file cannot be written;
// the old file then stays as it was.
void grabar(const QString& tabla, const QList<double>& anchos);

// A width as the file holds it: the regional standard text of a single-precision number.
QString textoAncho(double ancho);

} // namespace AnchosColumnas
