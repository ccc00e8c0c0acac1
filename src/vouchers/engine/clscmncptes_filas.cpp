// Small services on the voucher grids: painting rows and columns, finding codes.
#include "clscmncptes.h"

#include "internos.h"

#include "platform/error.h"
#include "platform/pasos.h"

#include <cmath>

using platform::Grid;

// Paints every cell of row Fila by making each one the current cell, because setCellBackColor acts
// on the current cell. The current column is restored afterwards, but the current row is left at
// Fila.
void ClsCmnCptes::PintarFila(qint32 Fila, Grid& MsFlexGrid, qint32 Color) {
    const int columna = MsFlexGrid.col();
    for (int c = 0; c < MsFlexGrid.cols(); ++c) {
        MsFlexGrid.setCol(c);
        MsFlexGrid.setRow(Fila);
        MsFlexGrid.setCellBackColor(Color);
    }
    MsFlexGrid.setCol(columna);
}

void ClsCmnCptes::PintarColuma(qint32 Columna, Grid& MsFlexGrid, qint32 FilaDesde, qint32 FilaHasta,
                               qint32 Color) {
    // Every step that fails is passed over.
    const platform::Pasos paso = platform::pasosSinAviso();
    const int fila = MsFlexGrid.row();
    // -1 stands for the first or last row. With 10 rows, (-1, -1) paints rows 0 to 9, header
    // included.
    const int desde = FilaDesde == -1 ? 0 : FilaDesde;
    const int hasta = FilaHasta == -1 ? MsFlexGrid.rows() - 1 : FilaHasta;
    for (int r = desde; r <= hasta; ++r)
        paso([&] {
            MsFlexGrid.setCol(Columna);
            MsFlexGrid.setRow(r);
            MsFlexGrid.setCellBackColor(Color);
        });
    // Only the row is restored; the current column stays at Columna.
    paso([&] { MsFlexGrid.setRow(fila); });
}

// Searches column 0 from row 0, so a header equal to idArt also counts as found.
bool ClsCmnCptes::ExisteEnGrid(const Grid& MsFlexGrid, const QString& idArt) {
    for (int r = 0; r < MsFlexGrid.rows(); ++r)
        if (cptes::igualRecortado(MsFlexGrid.textMatrix(r, 0), idArt)) return true;
    return false;
}

namespace {

// The one rule of the three finders of repeated codes.
bool repetido(const Grid& g, const QString& codigo, qint32 ignorar, qint32* encontrada) {
    // Row 0 is the header and is skipped. ignorar lets the row being edited avoid matching itself,
    // and only the first match is reported.
    for (int r = 1; r < g.rows(); ++r) {
        if (r == ignorar) continue;
        if (cptes::igualRecortado(g.textMatrix(r, 0), codigo)) {
            if (encontrada) *encontrada = r;
            return true;
        }
    }
    return false;
}

} // namespace

bool ClsCmnCptes::TareaRepetida(const Grid& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar,
                                qint32* FilaEncontrada) {
    return repetido(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(const Grid& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar,
                                   qint32* FilaEncontrada) {
    return repetido(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(const Grid& MSFlexGrid3, const QString& OtroConcepto,
                                          qint32 FilaIgnorar, qint32* FilaEncontrada) {
    return repetido(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::NumeroEsFraccion(const QVariant& Numero) {
    // Whole parts beyond 16 bits are fine here: the nearest whole number is taken as a double.
    const double x = Utiles().TextoADoble(Numero);
    // For example, 2.5 is a fraction and 3.0 is not.
    return x != std::nearbyint(x);
}
