// One article row of the loader: identity, units and quantities; prices and the article's
// attributes; amounts, VAT and currency; units, lots, serials and origin.
#include "carga.h"

#include "grillas.h"

#include "articulos/redondeo.h"
#include "data/modglobal.h"
#include "platform/regional.h"
#include "shell/globales.h"
#include "vouchers/stock/stock.h"

using platform::Currency;
using platform::formatNumber;
using platform::trimBlanks;

namespace cptes {

namespace {

// A flag cell from an article's flag: "-1" yes, "0" no (also for Null).
QString celdaBandera(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("0");
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString();
        // A text value is read with ValorLogico, and a false default is passed.
        return ModGlobal::ValorLogico(t, false) ? QStringLiteral("-1") : QStringLiteral("0");
    }
    // Any nonzero number is a yes.
    return v.toDouble() != 0 ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

void Carga::identidad() {
    using namespace ColArt;
    // Decided once for the row, so the unit and quantity cells below agree.
    const bool kilos = aKilos();
    celda(Codigo, linea("IdArticulo"));
    celda(Descripcion, linea("Descripcion"));
    celda(Unidad, kilos ? linea("IdUnidadBase") : linea("IdUnidad"));
    // The stored unit is kept even when the row shows the base unit.
    celda(UnidadOriginal, linea("IdUnidad"));
    celda(SecuenciaOrigen, linea("Secuencia"));
    // Switched on here, inversion stays on for the later lines of the load.
    if (igual(a_.TC, QStringLiteral("RM")) &&
        (igual(a_.CpteDestino, QStringLiteral("NC")) || igual(a_.CpteDestino, QStringLiteral("NCFP"))))
        inversion_ = true;
    const double cantidad = lineaNum("Cantidad");
    const QStringList programa = ClsCmnCptes::programas().ingresoComprobantes;
    if (inversion_) {
        // What is not yet delivered, with its sign inverted.
        entregado_ = -entregado_;
        // With 10 ordered and 4 delivered, delivered becomes -4 and the cell shows -10 - (-4) =
        // -6. The negated value stays for resto.
        celda(Cantidad, formatNumber(cantidad * -1 - entregado_));
    } else {
        if (corre(programa)) {
            // The entry program shows what is pending rather than what remains undelivered.
            celda(Cantidad, formatNumber(pendiente_));
        } else if (kilos) {
            // Converted lines show the stored kilograms in both quantity cells, which keeps
            // CantidadEquiv from being overwritten below.
            celda(Cantidad, linea("CANT_KG"));
            celda(CantidadEquiv, linea("CANT_KG"));
        } else if (igual(a_.TC, QStringLiteral("FC")) || igual(a_.TC, QStringLiteral("FP")) ||
                   igual(a_.TC, QStringLiteral("TK")) || igual(a_.TC, QStringLiteral("TKFC"))) {
            celda(Cantidad, linea("Cantidad"));
        } else if (igual(linea("TC"), QStringLiteral("NP")) && facturaPreparadas_ && !a_.esModificacion) {
            // An order being invoiced from preparations shows its quantity to invoice.
            celda(Cantidad, linea("CANTIDADAFACTURAR"));
        } else {
            // Otherwise the row shows what remains: 10 ordered with 4 delivered shows 6.
            celda(Cantidad, formatNumber(cantidad - entregado_));
        }
        // A negative remainder is nothing to carry, except a returned line with nothing delivered.
        if (monto(Cantidad) < Currency() &&
            !(cantidad < 0 && igual(a_.TC, QStringLiteral("RM")) && entregado_ == 0))
            celda(Cantidad, QStringLiteral("0"));
    }
    // The equivalent unit is always the base unit, whichever unit the row shows.
    celda(UnidadEquiv, linea("IdUnidadBase"));
    if (corre(programa)) {
        celda(CantidadEquiv, formatNumber(pendiente_));
    } else if (corre(ClsCmnCptes::programas().ventasSoloRemitos)) {
        // In the delivery-notes-only program, the equivalent quantity copies the shown quantity.
        celda(CantidadEquiv, celda(Cantidad));
    } else if (monto(CantidadEquiv) == Currency()) {
        // The line's own quantity, as stored: a credit note does not turn it.
        celda(CantidadEquiv,
              igualRecortado(celda(UnidadEquiv), celda(Unidad)) ? linea("Cantidad") : linea("CantidadUd"));
    }
}

void Carga::precios() {
    using namespace ColArt;
    const double importe = lineaNum("Importe");
    const double sinIva = lineaNum("Importe_S_IVA");
    // When converting currency, the stored price is multiplied by cotizacion.
    if (a_.ConvertirMoneda)
        celda(Importe, formatNumber(importe * cotizacion()));
    else if (recortado(cabecera_, "CondicionIva") == QLatin1String("1") && importe > sinIva &&
             !preciosFinales_)
        celda(Importe, linea("Importe_S_IVA"));
    else
        celda(Importe, linea("Importe"));

    // Only non-exempt lines get a price with VAT, and only for letter B or final prices; a Null
    // exemption flag gives none.
    if (!nulo(lineas_, "Exento") && !campo(lineas_, "Exento").toBool()) {
        if (igual(letra(), QStringLiteral("B")) || preciosFinales_) {
            if (a_.ConvertirMoneda)
                celda(PrecioConIva, formatNumber(importe * cotizacion()));
            else if (preciosFinales_)
                celda(PrecioConIva, formatNumber(importe - lineaNum("Impuestos")));
            else
                celda(PrecioConIva, linea("Importe"));
        }
    }
    if (!sistemaCompras_) {
        celda(PorcDtoArticulo, linea("PorcDto"));
        celda(Lista, linea("IdLista"));
        const QVariant comodato = campo(cabecera_, "EnComodato");
        // The loan flag counts as "1" from text, or 1 from a number; a Null counts as not lent.
        const bool prestado = comodato.typeId() == QMetaType::QString
                                  ? trimBlanks(comodato.toString()) == QLatin1String("1")
                                  : !comodato.isNull() && comodato.toInt() == 1;
        celda(EnComodato, prestado ? QStringLiteral("1") : QStringLiteral("0"));
        // The deposit is shown only when PideDepositoEnCptes, read once per load, is on.
        if (pideDeposito_) celda(Deposito, linea("IdDeposito"));
    }
    // The article as the row start found it; a code the master no longer knows keeps the
    // columns below as they are.
    if (!articuloEncontrado_) {
        // Each missing code is listed once for the notice at the end of the load.
        if (!articulosFaltantes_.contains(linea("IdArticulo"))) articulosFaltantes_ << linea("IdArticulo");
        return;
    }
    celda(DescripcionTipo, descripcionTipo(texto(articulo_, "idTipo")));
    celda(Presentacion, recortado(articulo_, "Presentacion"));
    celda(PideSerie, celdaBandera(campo(articulo_, "UsaSerie")));
    celda(PideLote, celdaBandera(campo(articulo_, "UsaLote")));
    // The global lot settings force the lot flag on, whatever the article says.
    if (ModGlobal::gAsignaLoteIng || ModGlobal::gAsignaLoteIngOP) celda(PideLote, QStringLiteral("-1"));
    celda(Perecedero, celdaBandera(campo(articulo_, "Perecedero")));
    // The coefficient defaults to 1 with "*"; unidades may replace the value.
    celda(Coeficiente, QStringLiteral("1"));
    celda(TipoCoeficiente, QStringLiteral("*"));
    celda(PideTalle, celdaBandera(campo(articulo_, "UsaTalle")));
    celda(PideEquivalencia, celdaBandera(campo(articulo_, "PIDEEQUIVALENCIA")));
    celda(Pesable, celdaBandera(campo(articulo_, "pesable")));
    celda(CodigoBarras, recortado(articulo_, "codigobarra"));
    celda(CuentaContable, recortado(articulo_, "CuentaContable"));
    celda(CodProveedor, recortado(articulo_, "codigoArtProveedor"));
    // A rate of 0 (or none) is the general rate, except on an order the order-to-invoice
    // program loads.
    celda(TasaIva, texto(articulo_, "TasaIVA"));
    if (monto(TasaIva) == Currency()) {
        // The order-to-invoice branch writes back the same rate, so a zero rate stays zero there.
        if (igual(a_.TC, QStringLiteral("NP")) && corre(ClsCmnCptes::programas().pedidosAFacturas))
            celda(TasaIva, texto(articulo_, "TasaIVA"));
        else
            celda(TasaIva, formatNumber(cls_.PIVA()));
    }
    // An invoice turned into its credit note keeps the line's stored rate, overriding the
    // article's.
    if (igual(a_.TC, QStringLiteral("FP")) && igual(a_.CpteDestino, QStringLiteral("NCFP")))
        celda(TasaIva, texto(lineas_, "alicIva"));
    celda(PrecioSinIvaOriginal, linea("Importe_S_IVA"));
}

void Carga::unidades() {
    using namespace ColArt;
    // Purchases keep the equivalence in Equiv_UDBase, and sales in CantidadUd.
    const char* equivalencia = sistemaCompras_ ? "Equiv_UDBase" : "CantidadUd";
    // A Null equivalence gives 1. The stored one is used only when both units are present and
    // differ; otherwise the cell keeps what precios wrote.
    if (nulo(lineas_, equivalencia))
        celda(Coeficiente, QStringLiteral("1"));
    else if (!nulo(lineas_, "IdUnidad") && !nulo(lineas_, "IdUnidadBase") &&
             !igual(linea("IdUnidad"), linea("IdUnidadBase")))
        celda(Coeficiente, recortado(lineas_, equivalencia));
    // Without a base unit, the unit the row shows stands in as the base unit.
    celda(UnidadBase, nulo(lineas_, "IdUnidadBase") ? celda(Unidad) : linea("IdUnidadBase"));
    // The line's presentation overrides the article's, which precios wrote.
    if (!nulo(lineas_, "Presentacion")) celda(Presentacion, linea("Presentacion"));
}

void Carga::importes() {
    using namespace ColArt;
    const bool conIva = !trimBlanks(celda(PrecioConIva)).isEmpty();
    // The total is the price with VAT times the shown quantity: 121 by 3 gives 363.
    const QString porPrecioConIva =
        conIva ? formatNumber(u_.TextoADoble(celda(PrecioConIva)) * u_.TextoADoble(celda(Cantidad)))
               : QString();
    // When converting currency, every amount is scaled by the same rate and the list-price
    // handling below is skipped.
    if (a_.ConvertirMoneda) {
        const double k = cotizacion();
        celda(CostoUnitario, formatNumber(lineaNum("Costo") * k));
        celda(PrecioSinIva, formatNumber(lineaNum("Importe_S_IVA") * k));
        celda(Impuestos, formatNumber(lineaNum("Impuestos") * k));
        celda(Itc, formatNumber(u_.TextoAMoneda(texto(lineas_, "iTC")).toDouble() * k));
        celda(Total, conIva ? porPrecioConIva : formatNumber(lineaNum("Total") * k));
        return;
    }
    // Purchases take the cost from the article master; sales take the line's stored cost.
    celda(CostoUnitario, sistemaCompras_
                             ? ModGlobal::gDB
                                   .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), texto(lineas_, "IdArticulo"),
                                               QStringLiteral("Costo"), QStringLiteral("IdArticulo"), 8)
                                   .toString()
                             : linea("Costo"));
    celda(PrecioSinIva, linea("Importe_S_IVA"));
    celda(Impuestos, linea("Impuestos"));
    celda(Itc, linea("iTC"));
    celda(Total, conIva ? porPrecioConIva : linea("Total"));
    // Purchases stop here and keep the stored amounts.
    if (sistemaCompras_) return;

    // Prices with VAT of a sales line.
    const double cantidad = lineaNum("Cantidad");
    if (!nulo(lineas_, "IdLista")) {
        // Only lines with a list get the with-VAT flag from listaConIva.
        celda(ListaConIva, listaConIva());
        // An invoice turned into a credit note keeps the amounts above.
        if (igual(trimBlanks(a_.CpteDestino), QStringLiteral("NC")) &&
            igual(trimBlanks(a_.TC), QStringLiteral("FC")))
            return;
        // With final prices, a line stored without VAT whose final total is larger in size takes
        // that final total. For example, 363 over 3 gives a price of 121.
        if (preciosFinales_ && lineaNum("Importe_S_IVA") == lineaNum("Importe") &&
            qAbs(lineaNum("TotalFinal")) > qAbs(lineaNum("Total"))) {
            celda(Total, linea("TotalFinal"));
            // A zero quantity keeps the price and changes only the total.
            if (cantidad != 0)
                celda(Importe, ModGlobal::FmtMoneda(formatNumber(lineaNum("TotalFinal") / cantidad)));
        }
    } else if (preciosFinales_) {
        if (!linea("TotalFinal").isEmpty()) {
            celda(Total, linea("TotalFinal"));
            if (lineaNum("Total") > 0) {
                // A discounted line keeps its price; only the total changes.
                if (!(lineaNum("PorcDto") > 0) && cantidad != 0)
                    celda(Importe, ModGlobal::FmtMoneda(formatNumber(lineaNum("Total") / cantidad)));
            } else if (cantidad != 0) {
                // A credit line's negative total over its negative quantity: a positive price.
                celda(Importe, ModGlobal::FmtMoneda(formatNumber(lineaNum("TotalFinal") / cantidad)));
            } else {
                // With a zero quantity, the final total itself becomes the price.
                celda(Importe, ModGlobal::FmtMoneda(linea("TotalFinal")));
            }
        } else if (linea("Total").isEmpty() && igual(a_.TC, QStringLiteral("NP"))) {
            // An order with no stored total gets price times quantity: 121 by 3 is 363.
            celda(Total, ModGlobal::FmtMoneda(formatNumber(lineaNum("Importe") * cantidad)));
        }
    }
}

void Carga::lotes() {
    using namespace ColArt;
    // Order rows carry no lot, serial or origin columns.
    if (igual(trimBlanks(a_.TC), QStringLiteral("NP"))) return;
    celda(NroLote, linea("Nro_Lote"));
    // A perishable purchase line with no lot takes the lot from the stock movement of the same
    // voucher and article.
    if (celda(Perecedero) == QLatin1String("-1") && sistemaCompras_ && trimBlanks(celda(NroLote)).isEmpty())
        celda(NroLote,
              ModGlobal::gDB
                  .DatosTabla(QStringLiteral("V_MV_STOCK"), u_.AlineaDerecha(trimBlanks(celda(Codigo)), 25),
                              QStringLiteral("NROLOTE"), QStringLiteral("idarticulo"), 8,
                              QStringLiteral(" TC = ") + literal(a_.TC) +
                                  QStringLiteral(" AND IDCOMPROBANTE = ") + literal(a_.SucNroLetra),
                              false)
                  .toString());
    celda(NroSerie, linea("Nro_Serie"));
    celda(LoteAduana, linea("ControladoPor"));
    celda(LoteOrigen, linea("IdOrigen"));
}

void Carga::totales() {
    using namespace ColArt;
    // A Null exemption counts as not exempt.
    celda(EsExento, campo(lineas_, "Exento").toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
    const double cantidad = u_.TextoADoble(celda(Cantidad));
    // The final total adds the rounded quantity times taxes and times Itc, using the shown
    // quantity. For example, 300 + 3 × 2 + 3 × 1 = 309.
    const Currency final = monto(Total) + redondeo::importe(cantidad * monto(Impuestos).toDouble()) +
                           redondeo::importe(cantidad * monto(Itc).toDouble());
    if (!sistemaCompras_) {
        // A positive stored rate replaces the rate precios chose.
        if (u_.TextoAMoneda(linea("alicIva")) > Currency()) celda(TasaIva, linea("alicIva"));
        // With final prices, the total already is the final total.
        celda(TotalFinal, preciosFinales_ ? monto(Total).toString() : final.toString());
        return;
    }
    // Purchases show a list price only when the line stores one, converted like the other amounts.
    if (!nulo(lineas_, "Precio_Lista"))
        celda(PrecioLista, a_.ConvertirMoneda ? formatNumber(lineaNum("Precio_Lista") * cotizacion())
                                              : texto(lineas_, "Precio_Lista"));
    celda(TotalFinal, final.toString());
    celda(CodArtProveedor, texto(lineas_, "codigoArtProveedor"));
}

void Carga::resto() {
    using namespace ColArt;
    const double cantidad = lineaNum("Cantidad");
    // The entry program carries what is pending; every other program carries what remains
    // undelivered.
    if (corre(ClsCmnCptes::programas().ingresoComprobantes))
        celda(RestoPorAplicar, formatNumber(pendiente_));
    else
        // On a credit note the delivered quantity is the negated one: 10 with 4 delivered leaves 14.
        celda(RestoPorAplicar, formatNumber(cantidad - entregado_));
    // Every row records the loaded voucher as its origin.
    celda(CpteOrigenLinea, trimBlanks(a_.SucNroLetra));
}

} // namespace cptes
