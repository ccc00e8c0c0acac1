// The discharge of the inputs of the articles a posting moves, under a stock voucher PE.
#include "clscmncptes.h"
#include "grillas.h"
#include "posteostock.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "articulos/buscaarticulo.h"

#include "data/modglobal.h"

#include "platform/grid/grid.h"
#include "platform/utiles.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

#include <map>

using platform::Currency;
using namespace stockdb;

namespace posteo {

namespace {

// Asks BuscaArticulo whether the code is a known article. All of its other outputs are thrown
// away, and only the returned flag is used.
bool esArticulo(QString& codigo) {
    platform::db::Recordset rs;
    bool primero = false;
    QString descripcion, unidad, lote;
    double cantidad = 0;
    Currency precio;
    qint16 aviso = 0;
    return ModGlobal::BuscaArticulo(codigo, rs, true, primero, descripcion, QString(), unidad, QString(), cantidad,
                                    precio, lote, QString(), aviso);
}

} // namespace

// Skipped for vouchers SPL, AJP, AJN and OP, and when DescargaInsumosProduccion is "SI". Each line
// with a code and a nonzero quantity whose article has inputs and is not of PRODUCCION origin adds
// rows under one PE voucher. In percent mode this includes a row taking back the line's own
// article, then one row per assigned input, split by lot where lots were found.
void Posteo::descargarInsumos() {
    if (igual(TC_, "SPL") || igual(TC_, "AJP") || igual(TC_, "AJN") || igual(TC_, "OP")) return;
    if (ModGlobal::Cfg(QStringLiteral("DescargaInsumosProduccion")).trimmed().compare(QLatin1String("SI"),
                                                                                      Qt::CaseInsensitive) == 0)
        return;

    // The PE number is always requested with branch "0001" and letter "X".
    QString sucursal = QStringLiteral("0001"), letra = QStringLiteral("X");
    // A transfer takes the inputs out of the origin with the leaving leg and into the
    // destination with the entering one, the same lots both ways.
    const int corridas = p_.EsTransferencia ? 2 : 1;
    // Keyed by grid line and upper-case input code. Lots are chosen in the first run and reused in
    // the second, so both legs move the same lots and quantities.
    std::map<std::pair<int, QString>, std::pair<bool, QList<Stock::RegArticuloCantidad>>> lotesTomados;
    for (int corrida = 1; corrida <= corridas; ++corrida) {
        // A transfer leaves with -1 on run 1 and enters with +1 on run 2; other postings use the
        // posting's sign once.
        const qint16 s = p_.EsTransferencia ? (corrida == 1 ? -1 : 1) : signo_;
        // Grid rows are read from 1.
        for (int f = 1; f < g_.rows(); ++f) {
            if (importe(f, ColArt::Cantidad) == Currency() || celda(f, ColArt::Codigo).isEmpty()) continue;
            const QString articulo25 = alinea(celda(f, ColArt::Codigo), 25);
            const bool porcentaje = bandera(f, ColArt::InsumosPorPorcentaje);
            double cantidadLinea = doble(f, ColArt::Cantidad);
            // In percent mode, a positive unit count replaces the line quantity as the base of the
            // percentages.
            if (porcentaje && importe(f, ColArt::CantidadUnidades) > Currency())
                cantidadLinea = doble(f, ColArt::CantidadUnidades);
            const DatosArticulo& datos = articulo(articulo25);
            // The cached article flags are checked first. Stock::IdArticuloTieneInsumos, passed
            // Stock::gInsumos, is reached only by the remaining lines, and that list is read just
            // below.
            if (igual(datos.procedencia, "PRODUCCION") || !datos.tieneInsumos) continue;
            if (!Stock::IdArticuloTieneInsumos(celda(f, ColArt::Codigo), Stock::gInsumos)) continue;
            // The PE number is taken once, on the first line that needs it. Failing to get one
            // abandons the posting by throwing Abandono.
            if (idPE_.isEmpty()) {
                idPE_ = Stock::AsignarNumeroComprobante(QStringLiteral("PE"), sucursal, letra);
                if (idPE_.isEmpty()) throw Abandono{};
            }
            const QString deposito = corrida == 2 ? destino_ : depositoDeLinea(f);
            // Percent mode first writes a row for the line's own article, which its inputs
            // replace.
            if (porcentaje)
                agregaFila(filaInsumo(f, s, deposito, true, articulo25, QString(), QString(), cantidadLinea,
                                      QString(), false));
            // Iterates over a copy, so the loop does not read Stock::gInsumos while calls below
            // run.
            const QList<Stock::RegArticuloCantidad> insumos = Stock::gInsumos;
            for (const Stock::RegArticuloCantidad& r : insumos) {
                QString codigo = ModGlobal::ExtraeCampo(r.Codigo);
                if (!r.Asignado || codigo.isEmpty()) continue;
                QString textoLibre;
                // A code such as "*GLUE" is a free-text input: the code becomes "*" and the text
                // "GLUE". A bare "*" keeps empty text.
                if (codigo.size() > 1 && codigo.startsWith(QLatin1Char('*'))) {
                    textoLibre = codigo.mid(1);
                    codigo = QStringLiteral("*");
                }
                // A line of 10 with input 25 in percent mode gives 2.5; a plain input of 3 per
                // unit gives 30.
                const double cantidad = cantidadLinea * r.Cantidad / (porcentaje ? 100.0 : 1.0);
                // Keeps the code as extracted, because esArticulo receives codigo by non-const
                // reference.
                const QString limpio = codigo;
                if (codigo != QLatin1String("*") && !esArticulo(codigo)) continue;
                const QString unidad = ModGlobal::ExtraeCampo(r.Unidad);
                auto& tomados = lotesTomados[{f, limpio.toUpper()}];
                // Lots are looked up only in run 1, storing whether the article uses lots and the
                // lots assigned for this quantity in this deposit.
                if (corrida == 1 && codigo != QLatin1String("*"))
                    tomados.first = Stock::ArticuloTieneLotes(limpio, texto(alinea(deposito, 4)), tomados.second, cantidad);
                // Free-text inputs, grids with their own deposit column, and inputs without lots
                // get one row with no lot.
                if (codigo == QLatin1String("*") || depositoGrilla_ || !tomados.first) {
                    agregaFila(filaInsumo(f, s, deposito, false, limpio, textoLibre, unidad, cantidad, QString(), false));
                    continue;
                }
                // Otherwise one row per assigned lot with a nonzero quantity, each carrying that
                // lot's own quantity.
                for (const Stock::RegArticuloCantidad& l : tomados.second)
                    if (l.Asignado && l.Cantidad != 0)
                        agregaFila(filaInsumo(f, s, deposito, false, limpio, textoLibre, unidad, l.Cantidad,
                                              ModGlobal::ExtraeCampo(l.Codigo), true));
            }
        }
    }
}

// Each call bumps secuenciaPE_ first, so every PE row gets the next sequence number. s is the
// movement sign, and propia marks the row for the line's own article.
Fila Posteo::filaInsumo(int f, qint16 s, const QString& deposito, bool propia, const QString& codigo,
                        const QString& textoLibre, const QString& unidad, double cantidad,
                        const QString& lote, bool conLote) {
    secuenciaPE_ += 1;
    Fila fila(QStringLiteral("INSERT INTO V_MV_STOCK"));
    auto agrega = [&fila](const char* nombre, const Valor& valor) { fila.agrega(nombre, valor); };
    const QString articulo25 = alinea(codigo.trimmed(), 25);
    const QString unidadLinea = celda(f, ColArt::Unidad);

    agrega("TC", Valor::texto(QStringLiteral("PE")));
    agrega("IdComprobante", Valor::texto(idPE_));
    if (!esCompras_) agrega("IdComplemento", fijos_.complemento);
    agrega("Secuencia", Valor::escrito(QString::number(double(secuenciaPE_), 'f', 0)));
    agrega("Fecha", fijos_.fecha);
    agrega("IdDeposito", Valor::texto(alinea(deposito, 4)));
    agrega("IdArticulo", Valor::texto(articulo25));
    QString descripcion;
    // The description comes from the line for the own article, from the free text for "*", and
    // otherwise from the article's cached description with quotes removed.
    if (propia)
        descripcion = celda(f, ColArt::Descripcion);
    else if (codigo == QLatin1String("*"))
        descripcion = textoLibre;
    else
        descripcion = QString(articulo(articulo25).descripcion).remove(QLatin1Char('\''));
    agrega("Descripcion", Valor::texto(descripcion));
    // A lot is written only for lot-split input rows with a non-blank lot, padded to 25.
    agrega("NroLote", !conLote || propia || lote.trimmed().isEmpty()
                          ? Valor()
                          : Valor::texto(alinea(lote.trimmed(), 25)));

    // The own article's row uses the opposite sign, so with s = -1 a line of 4 writes +4 in every
    // quantity column.
    if (propia) {
        // The line's own article: its inputs replace it, so this row takes back the line's own
        // movement.
        agrega("IdUnidad", Valor::texto(alinea(unidadLinea, 4)));
        const qint16 contrario = qint16(-s);
        if (bandera(f, ColArt::Pesable)) {
            agrega("CantidadUD", Valor::numero(doble(f, ColArt::CantidadUnidades) * contrario));
            agrega("IdUnidadBase", Valor::texto(alinea(celda(f, ColArt::UnidadBase), 4)));
        } else if (confirmaUDEquiv_) {
            agrega("CantidadUD", Valor::numero(doble(f, ColArt::CantidadEquiv) * contrario));
            agrega("IdUnidadBase", Valor::texto(alinea(celda(f, ColArt::UnidadEquiv), 4)));
        } else {
            agrega("CantidadUd", Valor::numero(doble(f, ColArt::Cantidad) * contrario));
            agrega("IdUnidadBase", Valor::texto(alinea(celda(f, ColArt::UnidadBase), 4)));
        }
        agrega("equiv_udbase", Valor::entero(1));
        agrega("Cantidad", Valor::numero(cantidad * contrario));
    } else {
        agrega("IdUnidad", unidad.trimmed().isEmpty() ? Valor() : Valor::texto(alinea(unidad.trimmed(), 4)));
        // The input's quantity in the line's unit.
        double enLinea = cantidad * s;
        // With matching units the quantity is kept and equiv_udbase is written as 1.
        double coeficiente = 1;
        if (unidad.trimmed().compare(unidadLinea, Qt::CaseInsensitive) != 0) {
            QString operacion, referencia = unidad.trimmed();
            bool sinUnidad = false;
            coeficiente = 0;
            if (Stock::IdArticuloTieneEquivalencias(articulo25, unidadLinea, operacion, referencia, coeficiente,
                                                    sinUnidad) &&
                coeficiente != 0) {
                if (operacion == QLatin1String("*")) enLinea /= coeficiente;
                if (operacion == QLatin1String("/")) enLinea *= coeficiente;
            }
        }
        agrega("CantidadUd", Valor::numero(enLinea));
        agrega("IdUnidadBase", Valor::texto(alinea(unidadLinea, 4)));
        agrega("equiv_udbase", Valor::numero(coeficiente));
        agrega("Cantidad", Valor::numero(cantidad * s));
    }
    if (fijos_.hayCaja) agrega("IdCaja", fijos_.caja);
    // "PorDefault" takes the supplier account of the line's article in percent mode and of the
    // input otherwise. An empty account becomes Null.
    QString cuenta = p_.Cuenta.trimmed();
    if (igual(cuenta, "PorDefault")) {
        const QString de = bandera(f, ColArt::InsumosPorPorcentaje) ? alinea(celda(f, ColArt::Codigo), 25) : articulo25;
        cuenta = articulo(de).cuentaProveedor;
        if (cuenta.isEmpty()) cuenta = QStringLiteral("NULL");
    }
    agrega("CuentaProveedor", igual(cuenta, "NULL") ? Valor() : Valor::texto(cuenta));
    agrega("IdMotivoStock", Valor::texto(alinea(motivoDeLinea(f), 4)));
    agrega("PrecioVenta", Valor::entero(0));
    agrega("Importe_S_iva", Valor::entero(0));
    // The own-article row costs at the line's unit cost; input rows use the input article's cached
    // cost.
    agrega("Costo", Valor::numero(propia ? importe(f, ColArt::CostoUnitario) : articulo(articulo25).costo));
    // The origin fields point at the posting's own voucher, and ControladoPor holds the line's
    // article code, so every PE row can be traced to its line.
    agrega("Tc_Origen", fijos_.tc);
    agrega("IdComprobante_Origen", fijos_.comprobante);
    agrega("ControladoPor", Valor::texto(celda(f, ColArt::Codigo)));
    // A global business unit of "Null" is written as a real Null.
    agrega("Unegocio", igual(ModGlobal::gUNegocio, "Null") ? Valor() : Valor::texto(ModGlobal::gUNegocio));
    agrega("ARTMONEDA", fijos_.artMoneda);
    agrega("ARTCOTIZACION", fijos_.artCotizacion);
    return fila;
}

} // namespace posteo
