// The packaging quantities (bulks, cubic metres, kilograms) of the current line of an articles
// grid, from its unit and quantity.
#include "stock.h"

#include "vouchers/engine/grillas.h"

#include "articulos/leidos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "shell/globales.h"

#include "platform/blanks.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <optional>

namespace Stock {

namespace {

bool mismaUnidad(const QString& a, const QString& b) {
    return platform::trimBlanks(a).compare(platform::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// Whether the article has any unit equivalence at all. Without one, a line converts to no
// other unit (0), which spares the look-ups of every route.
bool tieneEquivalencias(const QString& articulo) {
    platform::db::Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT TOP 1 IdArticulo FROM S_TA_EQUIV with(nolock) WHERE IdArticulo = ") +
            DB_Dll::SQLValue(Utiles().AlineaDerecha(platform::trimBlanks(articulo), 25)),
        rs);
    if (rs.State() == 0)
        throw platform::Error(
            platform::db::code::ObjectClosed,
            QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    return !rs.Bof();
}

// One packaging column: the line converted to `unidad`, or, when the line's equivalent unit is
// that unit, the quantity the line already holds in it.
void columna(platform::Grid& g, int col, const QString& unidad, std::optional<bool>& equivalencias,
             const articulos::Leidos* leidos) {
    const int r = g.row();
    if (!mismaUnidad(g.textMatrix(r, ColArt::UnidadEquiv), unidad)) {
        QString desde = platform::trimBlanks(g.textMatrix(r, ColArt::Unidad));
        const double cantidad = Utiles().TextoAMoneda(g.textMatrix(r, ColArt::Cantidad)).toDouble();
        const QString articulo = g.textMatrix(r, ColArt::Codigo);
        double convertida = 0;
        if (cantidad != 0 && unidad.compare(desde, Qt::CaseInsensitive) == 0) {
            convertida = cantidad;
        } else {
            if (!equivalencias) {
                if (leidos)
                    equivalencias = leidos->tieneEquivalencias(
                        Utiles().AlineaDerecha(platform::trimBlanks(articulo), 25));
                if (!equivalencias) equivalencias = tieneEquivalencias(articulo);
            }
            if (*equivalencias) convertida = CantidadEquivalente(articulo, desde, cantidad, unidad, leidos);
        }
        g.setTextMatrix(r, col, platform::formatNumber(convertida));
    } else if (col == ColArt::CantidadBultos ||
               !mismaUnidad(g.textMatrix(r, ColArt::UnidadEquiv), g.textMatrix(r, ColArt::Unidad))) {
        g.setTextMatrix(r, col, g.textMatrix(r, ColArt::CantidadEquiv));
    } else {
        g.setTextMatrix(r, col, g.textMatrix(r, ColArt::Cantidad));
    }
}

} // namespace

void CantidadesPorUnidad(platform::Grid& grilla, const articulos::Leidos* leidos) {
    std::optional<bool> equivalencias;
    if (grilla.textMatrix(grilla.row(), ColArt::PideEquivalencia) != QLatin1String("-1"))
        columna(grilla, ColArt::CantidadBultos, ModGlobal::gUnidadBL, equivalencias, leidos);
    columna(grilla, ColArt::CantidadM3, ModGlobal::gUnidadM3, equivalencias, leidos);
    columna(grilla, ColArt::CantidadKg, ModGlobal::gUnidadKG, equivalencias, leidos);
}

} // namespace Stock
