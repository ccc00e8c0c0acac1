/*
 * Holds a lookup list's rows of text and its column titles and widths, addressed from 1, together
 * with the sort settings and the selected row. Reads outside the table give an empty string, and
 * writes widen a short row. Sorting reorders the rows and moves the selection with its row.
 */
#include "lookup/forms/listaconsulta.h"

#include <algorithm>
#include <numeric>
#include <vector>

int ListaConsulta::izquierda(int k) const {
    int x = 0;
    // Sum of the widths of the columns before k; with widths 100 and 50, izquierda(3) is 150.
    for (int i = 1; i < k && i <= cantidadColumnas(); ++i)
        x += columnas[i - 1].ancho;
    return x;
}

QString ListaConsulta::valor(int fila, int col) const {
    if (fila < 1 || fila > cantidadFilas() || col < 1) return QString();
    const QStringList& t = filas[fila - 1].textos;
    return col <= t.size() ? t[col - 1] : QString();
}

void ListaConsulta::setValor(int fila, int col, const QString& texto) {
    if (fila < 1 || fila > cantidadFilas() || col < 1) return;
    QStringList& t = filas[fila - 1].textos;
    while (t.size() < col)
        t.append(QString());
    t[col - 1] = texto;
}

int ListaConsulta::busqueda(int clave, const QString& queValor) const {
    const QString q = queValor.trimmed();
    // Search key 0 looks in column 1, and key k looks in column k+1.
    const int col = clave <= 0 ? 1 : clave + 1;
    for (int r = 1; r <= cantidadFilas(); ++r) {
        const QString v = valor(r, col).trimmed();
        // A prefix test that ignores case. Empty text matches row 1, and no match gives 0.
        if (v.left(q.size()).compare(q, Qt::CaseInsensitive) == 0) return r;
    }
    return 0;
}

int ListaConsulta::indiceColumna(const QString& columna) const {
    const QString buscado = columna.trimmed();
    for (int k = 1; k <= cantidadColumnas(); ++k)
        if (columnas[k - 1].titulo.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return k;
    return 0;
}

void ListaConsulta::ordenarFilas() {
    if (!ordenar || filas.isEmpty()) return;
    std::vector<int> orden(filas.size());
    std::iota(orden.begin(), orden.end(), 0);
    const int col = columnaOrden;
    // A stable sort, so rows with equal text keep their relative order; seleccionada then follows
    // its row to the row's new position.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = QString::compare(valor(a + 1, col), valor(b + 1, col), Qt::CaseInsensitive);
        return descendente ? c > 0 : c < 0;
    });
    QList<Fila> nuevas;
    nuevas.reserve(filas.size());
    int nuevaSeleccion = 0;
    for (int i = 0; i < int(orden.size()); ++i) {
        nuevas.append(filas[orden[i]]);
        if (orden[i] + 1 == seleccionada) nuevaSeleccion = i + 1;
    }
    filas = std::move(nuevas);
    seleccionada = nuevaSeleccion;
}
