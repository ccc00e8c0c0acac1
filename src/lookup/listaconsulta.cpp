/*
 * Counts rows and columns from 1 over a CacheFilas, which reads rows on demand. valor and setValor
 * first make sure the row has been read.
 */
#include "lookup/listaconsulta.h"

int ListaConsulta::izquierda(int k) const {
    int x = 0;
    // A k past the last column gives the sum of all widths: with widths 1000 and 1500,
    // izquierda(3) is 2500.
    for (int i = 1; i < k && i <= cantidadColumnas(); ++i)
        x += columnas[i - 1].ancho;
    return x;
}

QString ListaConsulta::valor(int fila, int col) {
    if (fila < 1 || col < 1 || !filas.asegurar(fila - 1)) return QString();
    return filas.texto(fila - 1, col - 1);
}

void ListaConsulta::setValor(int fila, int col, const QString& texto) {
    if (fila < 1 || col < 1 || !filas.asegurar(fila - 1)) return;
    QStringList& t = filas.editable(fila - 1).textos;
    while (t.size() < col)
        t.append(QString());
    t[col - 1] = texto;
}

int ListaConsulta::busqueda(int clave, const QString& queValor) {
    // The cache counts from 0 and the result from 1, so a miss at -1 gives 0. A negative key is
    // searched as the first column.
    return filas.buscar(clave <= 0 ? 0 : clave, QStringView(queValor).trimmed()) + 1;
}

int ListaConsulta::indiceColumna(const QString& columna) const {
    const QString buscado = columna.trimmed();
    for (int k = 1; k <= cantidadColumnas(); ++k)
        if (columnas[k - 1].titulo.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return k;
    return 0;
}

void ListaConsulta::ordenarFilas() {
    if (!ordenar || cantidadFilas() == 0) return;
    // No selection, 0, is passed as -1. The cache returns the selected row's new position.
    seleccionada = filas.ordenar(columnaOrden - 1, descendente, seleccionada - 1) + 1;
}
