#pragma once

#include "platform/grid/grid.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows and columns of the list dialog as data: what the list holds, whatever part of it
// the window shows. Columns and rows are counted from 1, as the dialog's routines count them.
class ListaConsulta {
public:
    struct Columna {
        QString titulo;
        int ancho = 0; // twips
    };
    struct Fila {
        QStringList textos; // one per column
        bool marcada = false;
        bool negrita = false;
        qint32 color = platform::kDefaultColor;
    };

    QList<Columna> columnas;
    QList<Fila> filas;
    // The selected row (1-based); 0 when none.
    int seleccionada = 0;
    // The list's own sorting: on or off, its column (1-based) and order.
    bool ordenar = false;
    int columnaOrden = 1;
    bool descendente = false;

    int cantidadColumnas() const { return int(columnas.size()); }
    int cantidadFilas() const { return int(filas.size()); }
    // Left edge of column k: the widths of the columns before it.
    int izquierda(int k) const;
    // The value of row `fila`, column `col` (the row's text for column 1); empty out of range.
    QString valor(int fila, int col) const;
    void setValor(int fila, int col, const QString& texto);

    // First row whose column `clave` (0 = the first) starts with `queValor` trimmed, any case,
    // its own leading and trailing blanks ignored. Empty text matches the first row. 0: none.
    int busqueda(int clave, const QString& queValor) const;
    // First column whose title equals `columna`, both trimmed, any case; 0 when none.
    int indiceColumna(const QString& columna) const;

    // Sorts the rows as text on the sort column when the list's own sorting is on; the
    // selected row stays selected.
    void ordenarFilas();
};
