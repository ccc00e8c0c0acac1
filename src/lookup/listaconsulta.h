#pragma once

#include "lookup/cachefilas.h"

#include <QList>
#include <QString>

// The rows and columns of the list dialog as data: what the list holds, whatever part of it
// the window shows. Columns and rows are counted from 1, as the dialog's routines count them.
// The rows come from a CacheFilas, so a long result is read as far as it is looked at.
class ListaConsulta {
public:
    using Fila = CacheFilas::Fila;
    struct Columna {
        QString titulo;
        int ancho = 0; // twips
    };

    QList<Columna> columnas;
    CacheFilas filas;
    // The selected row (1-based); 0 when none.
    int seleccionada = 0;
    // The list's own sorting: on or off, its column (1-based) and order.
    bool ordenar = false;
    int columnaOrden = 1;
    bool descendente = false;

    int cantidadColumnas() const { return int(columnas.size()); }
    // Rows known so far (all of them once filas.completa()).
    int cantidadFilas() const { return filas.cantidad(); }
    // Row r (1-based), read and formatted when first asked for.
    const Fila& fila(int r) { return filas.fila(r - 1); }
    Fila& filaEditable(int r) { return filas.editable(r - 1); }
    // Left edge of column k: the widths of the columns before it.
    int izquierda(int k) const;
    // The value of row `fila`, column `col` (the row's text for column 1); empty out of range.
    QString valor(int fila, int col);
    void setValor(int fila, int col, const QString& texto);

    // First row whose column `clave` (0 = the first) starts with `queValor` trimmed, any case,
    // its own leading and trailing blanks ignored; rows are read on as far as the walk goes.
    // Empty text matches the first row. 0: none.
    int busqueda(int clave, const QString& queValor);
    // First column whose title equals `columna`, both trimmed, any case; 0 when none.
    int indiceColumna(const QString& columna) const;

    // Sorts the rows as text on the sort column when the list's own sorting is on; the
    // selected row stays selected.
    void ordenarFilas();
};
