#pragma once

// A grid read as texts, to compare what it shows with what a test expects.

#include "platform/grid/grid.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace testsupport {

// A row of the grid, its cells joined by "|" (from column `desde`).
inline QString fila(const platform::Grid& g, int r, int desde = 0) {
    QStringList c;
    for (int col = desde; col < g.cols(); ++col)
        c << g.textMatrix(r, col);
    return c.join(QLatin1Char('|'));
}
// Every data row.
inline QStringList filas(const platform::Grid& g, int desde = 0) {
    QStringList r;
    for (int i = g.fixedRows(); i < g.rows(); ++i)
        r << fila(g, i, desde);
    return r;
}
// Texts of a list written as literals.
inline QStringList lista(std::initializer_list<const char*> textos) {
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}
// Every data row's cell of a column.
inline QStringList columna(const platform::Grid& g, int col) {
    QStringList r;
    for (int i = g.fixedRows(); i < g.rows(); ++i)
        r << g.textMatrix(i, col);
    return r;
}

} // namespace testsupport
