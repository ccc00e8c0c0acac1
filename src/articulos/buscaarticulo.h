#pragma once

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform::db {
class Recordset;
}
namespace articulos {
class Leidos;
}

namespace ModGlobal {

// Executable names of the suite's programs that change how the article finder behaves. The
// article maintenance program takes typed texts as they are (no quantity or lot shortcut);
// the sales programs refuse articles of another business unit. Names compare without regard
// to case and without the file extension. This program is neither.
struct ProgramasBuscaArticulo {
    QStringList mantenimientoArticulos;
    QStringList ventas;
};
const ProgramasBuscaArticulo& programasBuscaArticulo();
// Replaces the lists (tests stand in for a sibling program this way); returns the old ones.
ProgramasBuscaArticulo setProgramasBuscaArticulo(const ProgramasBuscaArticulo& programas);

// Finds one article of V_MA_ARTICULOS from a typed or scanned text: its code, one of its
// barcodes, a supplier's code for it, or an in-store or scale label. "3*code" carries a
// quantity and, with lot assignment on, "12Acode" a lot.
//
// Every query of the call runs on `RsArticulo`, which is left open on the last one: on the
// article's row after a hit, on an empty result when nothing matched. On a hit `CodigoBuscado`
// becomes the stored article code (except for a supplier code found by its unaligned form),
// `DescripcionArt` its description and `UnidadArt` its base unit. `CantidadArt`, `PrecioArt`
// and `LoteArt` receive what the text carried and are untouched otherwise.
//
// `AbreSoloLectura` chooses forward-only read-only sets (what every caller here asks for) or
// updatable ones. `BuscaCodigoPrimero` tries code and main barcode before the label decoding;
// it comes back false for texts of three characters or fewer. `CtaProveedor` (and, for a
// purchase list, `IdListaProv`) turn on the supplier-code lookups. `TipoCpte` and
// `AvisoUNegocio` drive the business-unit check of the sales programs: 0 shows a message and
// refuses the article, 1 becomes 2 and keeps it, anything else says nothing.
//
// `Leidos`, when given, holds articles read beforehand for many look-ups (a voucher's lines):
// a read-only look-up by code that it answers takes the row from there, which is the row the
// query would have opened; every rule above runs the same.
//
// No handler of its own: database and conversion errors reach the caller, with the arguments
// written so far keeping their values.
bool BuscaArticulo(QString& CodigoBuscado, platform::db::Recordset& RsArticulo, bool AbreSoloLectura,
                   bool& BuscaCodigoPrimero, QString& DescripcionArt, const QString& CtaProveedor,
                   QString& UnidadArt, const QString& IdListaProv, double& CantidadArt,
                   platform::Currency& PrecioArt, QString& LoteArt, const QString& TipoCpte,
                   qint16& AvisoUNegocio, const articulos::Leidos* Leidos = nullptr);

} // namespace ModGlobal
