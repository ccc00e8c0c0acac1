/*
 * Fills an articles grid with the demo voucher lines that the stock posting tests post, and sets
 * the stock parameters each voucher needs. Each function appends whole lines through Grilla::linea
 * as column/value pairs, so the order of calls is the order of the lines. Each writes only the
 * parameter fields it names and leaves the rest as the caller set them. Lot lists are texts split
 * by "|", with kFF between a lot and its serial. Where lots are listed, the NroSerie column holds
 * one quantity per entry, in the same order.
 */
#include "comprobantesdemo.h"

#include "vouchers/engine/grillas.h"

namespace stocktest::demo {

// The quantities "|3|2|" give 3 of L-2401 and 2 of L-2402, which add up to the line's 5. The price
// without VAT is the amount over 1.21 at the 21 rate: 3200 / 1.21 = 2644,63.
void ventaConLotes(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3001")},
             {ColArt::Descripcion, QStringLiteral("VINO MALBEC")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("5")},
             {ColArt::PideLote, QStringLiteral("1")},
             {ColArt::NroLote, QStringLiteral("|L-2401") + kFF + QStringLiteral("|L-2402") + kFF + QStringLiteral("|")},
             {ColArt::NroSerie, QStringLiteral("|3|2|")},
             {ColArt::Importe, QStringLiteral("3200")},
             {ColArt::PrecioSinIva, QStringLiteral("2644,63")},
             {ColArt::CostoUnitario, QStringLiteral("1500")},
             {ColArt::TasaIva, QStringLiteral("21")}});
    // The hammer has no lot and no rate column. Its 4297,52 is again 5200 / 1.21.
    g.linea({{ColArt::Codigo, QStringLiteral("3006")},
             {ColArt::Descripcion, QStringLiteral("MARTILLO")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("2")},
             {ColArt::Importe, QStringLiteral("5200")},
             {ColArt::PrecioSinIva, QStringLiteral("4297,52")},
             {ColArt::CostoUnitario, QStringLiteral("2500")}});
    p.IdDeposito = QStringLiteral("1");
}

// The two serial numbers match the quantity of 2. The origin number joins branch 0001, number
// 00000041 and letter X into one 13-character text.
void compraConSeries(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3002")},
             {ColArt::Descripcion, QStringLiteral("NOTEBOOK 14")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("2")},
             {ColArt::PideSerie, QStringLiteral("1")},
             {ColArt::NroSerie, QStringLiteral("|SN-0101|SN-0102|")},
             {ColArt::PrecioSinIva, QStringLiteral("600000")},
             {ColArt::CostoUnitario, QStringLiteral("650000")}});
    p.IdDeposito = QStringLiteral("1");
    p.TcOrigen = QStringLiteral("OC");
    p.ComprobanteOrigen = QStringLiteral("000100000041X");
}

// A single lot entry whose quantity of 4 is the whole line.
void transferencia(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3001")},
             {ColArt::Descripcion, QStringLiteral("VINO MALBEC")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("4")},
             {ColArt::PideLote, QStringLiteral("1")},
             {ColArt::NroLote, QStringLiteral("|L-2401") + kFF + QStringLiteral("|")},
             {ColArt::NroSerie, QStringLiteral("|4|")},
             {ColArt::CostoUnitario, QStringLiteral("1500")}});
    // This line names its own deposit in the Deposito column, the same as the source deposit set
    // below.
    g.linea({{ColArt::Codigo, QStringLiteral("3006")},
             {ColArt::Descripcion, QStringLiteral("MARTILLO")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Deposito, QStringLiteral("1")},
             {ColArt::Cantidad, QStringLiteral("1")},
             {ColArt::CostoUnitario, QStringLiteral("2500")}});
    p.IdDeposito = QStringLiteral("1");
    p.IdDepositoDestino = QStringLiteral("2");
    p.IdMotivoStock = QStringLiteral("3");
    // The transfer goes from IdDeposito to IdDepositoDestino. Cuenta is the literal text NULL, not
    // an empty string.
    p.EsTransferencia = true;
    p.Cuenta = QStringLiteral("NULL");
}

// CantidadInsumo -1 marks the loaf line as the one made. The flour line, in KG, also fills
// CantidadKg with its 5.
void produccion(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3007")},
             {ColArt::Descripcion, QStringLiteral("PAN DE CAMPO")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("10")},
             {ColArt::CantidadInsumo, QStringLiteral("-1")},
             {ColArt::CostoUnitario, QStringLiteral("300")}});
    g.linea({{ColArt::Codigo, QStringLiteral("3008")},
             {ColArt::Descripcion, QStringLiteral("HARINA")},
             {ColArt::Unidad, QStringLiteral("KG")},
             {ColArt::Cantidad, QStringLiteral("5")},
             {ColArt::CantidadKg, QStringLiteral("5")},
             {ColArt::CostoUnitario, QStringLiteral("600")}});
    p.IdDeposito = QStringLiteral("1");
    p.IdMotivoStock = QStringLiteral("6");
    p.Cuenta = QStringLiteral("NULL");
}

// EnComodato 1 is the mark that makes this line a lent kit.
void comodato(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3004")},
             {ColArt::Descripcion, QStringLiteral("KIT DE HERRAMIENTAS")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("1")},
             {ColArt::EnComodato, QStringLiteral("1")},
             {ColArt::CostoUnitario, QStringLiteral("8000")}});
    p.IdDeposito = QStringLiteral("1");
}

// Here the lot before each kFF is empty and the serial follows it, with a quantity of 1 each.
// comodato then appends the kit line after the notebooks and sets IdDeposito to 1 again.
void seriesYKit(Grilla& g, Parametros& p) {
    g.linea({{ColArt::Codigo, QStringLiteral("3002")},
             {ColArt::Descripcion, QStringLiteral("NOTEBOOK 14")},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QStringLiteral("2")},
             {ColArt::PideSerie, QStringLiteral("1")},
             {ColArt::NroLote,
              QStringLiteral("|") + kFF + QStringLiteral("SN-0001|") + kFF + QStringLiteral("SN-0002|")},
             {ColArt::NroSerie, QStringLiteral("|1|1|")},
             {ColArt::CostoUnitario, QStringLiteral("650000")}});
    comodato(g, p);
}

// The lot and serial texts go in as given, already in list form. No stock parameters are touched.
void linea(Grilla& g, const char* articulo, const char* cantidad, const QString& lotes, const QString& series) {
    g.linea({{ColArt::Codigo, QString::fromLatin1(articulo)},
             {ColArt::Unidad, QStringLiteral("UN")},
             {ColArt::Cantidad, QString::fromLatin1(cantidad)},
             {ColArt::NroLote, lotes},
             {ColArt::NroSerie, series}});
}

} // namespace stocktest::demo
