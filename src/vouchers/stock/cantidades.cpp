// The packaging quantities (bulks, cubic metres, kilograms) of the current line of an articles
// grid, from its unit and quantity.
#include "stock.h"

#include "vouchers/engine/grillas.h"

#include "shell/globales.h"

#include "platform/blanks.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/utiles.h"

namespace Stock {

namespace {

bool mismaUnidad(const QString& a, const QString& b) {
    return platform::trimBlanks(a).compare(platform::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// One packaging column: the line converted to `unidad`, or, when the line's equivalent unit is
// that unit, the quantity the line already holds in it.
void columna(platform::Grid& g, int col, const QString& unidad) {
    const int r = g.row();
    if (!mismaUnidad(g.textMatrix(r, ColArt::UnidadEquiv), unidad)) {
        QString desde = platform::trimBlanks(g.textMatrix(r, ColArt::Unidad));
        const double cantidad = Utiles().TextoAMoneda(g.textMatrix(r, ColArt::Cantidad)).toDouble();
        g.setTextMatrix(r, col,
                        platform::formatNumber(
                            CantidadEquivalente(g.textMatrix(r, ColArt::Codigo), desde, cantidad, unidad)));
    } else if (col == ColArt::CantidadBultos ||
               !mismaUnidad(g.textMatrix(r, ColArt::UnidadEquiv), g.textMatrix(r, ColArt::Unidad))) {
        g.setTextMatrix(r, col, g.textMatrix(r, ColArt::CantidadEquiv));
    } else {
        g.setTextMatrix(r, col, g.textMatrix(r, ColArt::Cantidad));
    }
}

} // namespace

void CantidadesPorUnidad(platform::Grid& grilla) {
    if (grilla.textMatrix(grilla.row(), ColArt::PideEquivalencia) != QLatin1String("-1"))
        columna(grilla, ColArt::CantidadBultos, ModGlobal::gUnidadBL);
    columna(grilla, ColArt::CantidadM3, ModGlobal::gUnidadM3);
    columna(grilla, ColArt::CantidadKg, ModGlobal::gUnidadKG);
}

} // namespace Stock
