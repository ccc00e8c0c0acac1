#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the voucher picker shows, worked out without a window: the columns for a voucher type,
// the text, type and picture of every row read from the query, the column sort and the rule by
// which the accept button turns the selected or ticked rows into the choice.
namespace Columnas {

// A column header: its caption and its width as a count of capital "X" in the dialog's font.
struct Columna {
    QString titulo;
    int letras = 0;
};

// One cell of a row; color is 0x00BBGGRR, -1 for the list's own colour.
struct Celda {
    QString texto;
    bool negrita = false;
    qint32 color = -1;
};

// One row: its first cell is the item's own text. Picture indexes are 1-based, 0 for none.
struct Fila {
    QList<Celda> celdas;
    int imagenGrande = 0;
    int imagenChica = 0;
    // The text of column `columna` (0 the item's own text); empty past the last cell.
    QString texto(int columna) const;
};

// Voucher type families; codes compared without regard to case.
bool esFamiliaA(const QString& tc);
bool esFamiliaB(const QString& tc);

// The column set for the type as it stands when the columns are laid out ("RM-T" the transport
// list).
QList<Columna> ColumnasDe(const QString& tc);

// The tags of the eleven pictures, in their order: picture k (1-based) has tag k - 1.
const QStringList& EtiquetasImagenes();
// The picture whose tag equals `tc` (both trimmed, any case); the "Generico" one when none does.
int ObtieneIndiceImagen(const QString& tc);

// The row of the current record of `rs` for the type `tc` (after the query's rewrite, so the
// transport list is "RM" with `transporte`). Nothing when the record is not listed.
// A field the query does not return leaves its cell blank, and a condition on it counts as
// holding; a Null condition field counts as false. Other errors go to the operator under
// "ConsultarCptes"; retry runs the step again, ignore goes on, and any other answer raises
// platform::PasoAbandonado (the steps of Consultas::Pasos()).
std::optional<Fila> ArmaFila(platform::db::Recordset& rs, const QString& tc, bool transporte,
                             bool pendientes);

// Reads `rs` from its current record to its end, handing each listed row to `agregar`, then
// closes it with gDB.CierraRecordset. `agregar` returns false to stop the fill (a new run took
// its place); the recordset is then left to the new run. Returns the rows handed over.
int LlenaFilas(platform::db::Recordset& rs, const QString& tc, bool transporte, bool pendientes,
               const std::function<bool(const Fila&)>& agregar);

// ---- sorting: the list's SortKey (0 the item text), SortOrder (0 ascending, 1 descending)
struct Orden {
    bool Sorted = false;
    int SortKey = 0;
    int SortOrder = 0;
};
// A click on column header `indice` (1-based). False when nothing changes (the first column).
bool OrdenaPorColumna(Orden& orden, int indice);

// ---- the choice
// What accepting sets; a member left empty keeps the variable as it was.
struct Eleccion {
    QString NroComprobante;
    std::optional<QString> IdComplemento;
    std::optional<QString> Proveedor;
};
// `filas` are the rows' column texts in the list's item order; `seleccionada` the index of the
// selected one (-1 none); `marcadas` the ticked flags in the same order.
Eleccion EligeComprobante(const QString& tc, const QList<QStringList>& filas, int seleccionada,
                          const QList<bool>& marcadas);

} // namespace Columnas
