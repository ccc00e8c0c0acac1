// The V_MV_STOCK row of one stock movement of a posting.
#include "clscmncptes.h"
#include "grillas.h"
#include "posteostock.h"

#include "vouchers/stock/acceso.h"
#include "vouchers/stock/stock.h"

#include "data/modglobal.h"

#include "platform/grid/grid.h"
#include "platform/utiles.h"

#include "shell/globales.h"
#include "shell/modglobal.h"

using platform::Currency;
using namespace stockdb;

namespace posteo {

namespace {

// Returns a copy of the text with every single quote removed, so "O'Brien" becomes "OBrien"; the
// argument itself is left as it was.
QString sinApostrofes(const QString& t) {
    return QString(t).remove(QLatin1Char('\''));
}

// Blank or whitespace-only text gives an empty Valor, which the rows write as Null; any other text
// is kept as it is, untrimmed, so " A1" stays " A1".
Valor textoONulo(const QString& t) {
    return t.trimmed().isEmpty() ? Valor() : Valor::texto(t);
}

} // namespace

// With SignoRemota at 1 and no deposit column in the grid, every line uses the posting's deposit.
// Otherwise the line's own Deposito cell wins, and an empty cell falls back to the posting's
// deposit.
QString Posteo::depositoDeLinea(int fila) const {
    if (p_.SignoRemota == 1 && !depositoGrilla_) return deposito_;
    const QString propio = celda(fila, ColArt::Deposito);
    return propio.isEmpty() ? deposito_ : propio;
}

// Without a reason column in the grid, the posting's reason applies. Otherwise the line's cell is
// used with quotes removed and trimmed, falling back to the posting's reason when nothing is left.
QString Posteo::motivoDeLinea(int fila) const {
    if (!motivoGrilla_) return motivo_;
    const QString propio = sinApostrofes(celda(fila, ColArt::MotivoStock)).trimmed();
    return propio.isEmpty() ? motivo_ : propio;
}

// Codes already cached, and repeats that differ only in case, are dropped before querying. The
// rest are looked up in batches of 200, so 450 new codes cost three batches of 200, 200 and 50,
// each with two queries.
void Posteo::cargarArticulos(const QStringList& codigos25) {
    QStringList faltan;
    for (const QString& c : codigos25)
        if (!articulos_.contains(c.toUpper()) && !faltan.contains(c, Qt::CaseInsensitive)) faltan << c;
    for (qsizetype i = 0; i < faltan.size(); i += 200) {
        QStringList lista;
        for (const QString& c : faltan.mid(i, 200)) {
            lista << texto(c);
            // A default entry is cached before the query, so a code that V_MA_ARTICULOS lacks
            // stays cached with empty data and is not queried again.
            articulos_.insert(c.toUpper(), DatosArticulo());
        }
        const QString en = QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')');
        Recordset rs = consulta(
            QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CUENTAPROVEEDOR, COSTO, PROCEDENCIA FROM "
                           "V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO") +
            en);
        // Entries are keyed by the upper-cased IDARTICULO the table returns, the same key the
        // placeholders and articulo() use.
        for (; !rs.Eof(); rs.MoveNext()) {
            DatosArticulo& d = articulos_[campo(rs, QStringLiteral("IDARTICULO")).toUpper()];
            d.descripcion = campo(rs, QStringLiteral("DESCRIPCION")).trimmed();
            d.cuentaProveedor = campo(rs, QStringLiteral("CUENTAPROVEEDOR")).trimmed();
            d.costo = Utiles().TextoAMoneda(rs.value(QStringLiteral("COSTO")));
            d.procedencia = campo(rs, QStringLiteral("PROCEDENCIA")).trimmed();
        }
        // Only codes that have rows in V_MA_INSUMOS get tieneInsumos set; every other code keeps
        // the default value of its entry.
        Recordset ins = consulta(
            QStringLiteral("SELECT DISTINCT IDARTICULO FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO") +
            en);
        for (; !ins.Eof(); ins.MoveNext())
            articulos_[campo(ins, QStringLiteral("IDARTICULO")).toUpper()].tieneInsumos = true;
    }
}

// Loads the article through cargarArticulos on first use, then answers from the upper-case-keyed
// cache, so "ab1" and "AB1" share one entry.
const DatosArticulo& Posteo::articulo(const QString& codigo25) {
    if (!articulos_.contains(codigo25.toUpper())) cargarArticulos({codigo25});
    return articulos_[codigo25.toUpper()];
}

// Builds one V_MV_STOCK insert for movement m of grid line m.fila. Along the way it rewrites some
// cells of that line and records cuentaMov_, ultimoMotivo_, ultimoTcOrigen_ and esComodato_ for
// the caller.
Fila Posteo::filaStock(const Movimiento& m) {
    const int f = m.fila;
    const qint16 s = m.signo;
    // True only on the second pass of a transfer, the leg that enters the destination.
    const bool entrada2 = p_.EsTransferencia && m.pasada == 2;
    Fila fila(QStringLiteral("INSERT INTO V_MV_STOCK"));
    auto agrega = [&fila](const char* nombre, Valor valor) { fila.agrega(nombre, std::move(valor)); };
    auto monto = [&](int col) { return Valor::numero(importe(f, col)); };
    // Gives the movement's share of a line column from m.partes, or a default Currency when the
    // column has no share, negated for leaving movements: a share of 3 with signo -1 writes -3.
    auto parte = [&](int col) {
        const Currency share = m.partes.value(col);
        return Valor::numero(s < 0 ? -share : share);
    };

    // Cells the posting normalises on the caller's line.
    g_.setTextMatrix(f, ColArt::UnidadEquiv, alinea(celda(f, ColArt::UnidadEquiv), 4));
    // A blank Pesable becomes "0" and a blank Coeficiente becomes "1", so the later flag and
    // EQUIV_UDBASE reads of this line see those values.
    if (g_.textMatrix(f, ColArt::Pesable).isEmpty())
        g_.setTextMatrix(f, ColArt::Pesable, QStringLiteral("0"));
    if (g_.textMatrix(f, ColArt::Coeficiente).trimmed().isEmpty())
        g_.setTextMatrix(f, ColArt::Coeficiente, QStringLiteral("1"));
    // Only leaving movements fill an empty PideTalle cell with "0".
    if (s < 0 && celda(f, ColArt::PideTalle).isEmpty())
        g_.setTextMatrix(f, ColArt::PideTalle, QStringLiteral("0"));

    agrega("TC", fijos_.tc);
    agrega("IdComprobante", fijos_.comprobante);
    if (!esCompras_) agrega("IdComplemento", fijos_.complemento);
    // The sequence is written as a whole number with no decimals, 12 as "12".
    agrega("Secuencia", Valor::escrito(QString::number(double(secuencia_), 'f', 0)));
    agrega("Fecha", fijos_.fecha);
    if (fijos_.hayCaja) agrega("IdCaja", fijos_.caja);
    // The entering leg of a transfer enters the destination and names the line's own origin.
    const QString origen = depositoDeLinea(f);
    // With origin "01" and destination "02", the leaving leg writes IdDeposito "01" and
    // IDDEPOSITO_DESTINO "02", while the entering leg swaps them.
    agrega("IdDeposito", Valor::texto(alinea(entrada2 ? destino_ : origen, 4)));
    if (p_.EsTransferencia)
        agrega("IDDEPOSITO_DESTINO", Valor::texto(alinea(entrada2 ? origen : destino_, 4)));
    // The position as the line holds it (a blank one as an empty text): balances by position
    // compare it trimmed, whatever width other programs store.
    agrega("IdPosicion", Valor::texto(sinApostrofes(celda(f, ColArt::Ancho))));
    const QString codigo = alinea(celda(f, ColArt::Codigo), 25);
    agrega("IdArticulo", Valor::texto(codigo));
    agrega("Descripcion",
           Valor::texto(sinApostrofes(g_.textMatrix(f, ColArt::Descripcion).trimmed().left(lenDesc_))));
    agrega("NroLote", textoONulo(m.lote));

    // A lot's dispatch data is fetched once per trimmed, upper-case lot and then reused from
    // despachos_ for later movements with the same lot.
    QString controlado, origenDespacho;
    if (!m.lote.trimmed().isEmpty()) {
        const QString clave = m.lote.trimmed().toUpper();
        if (!despachos_.contains(clave)) {
            QString ctrl, orig;
            ModGlobal::DatosDespacho(m.lote, ctrl, orig);
            despachos_.insert(clave, {ctrl, orig});
        }
        controlado = despachos_[clave].first;
        origenDespacho = despachos_[clave].second;
    }
    // Precedence: the line's ControladoPor cell first. Then, when the line has no customs lot, the
    // posting's Aduana without quotes, or the lot's dispatch controller if Aduana is blank. Last,
    // the line's customs lot cell.
    QString controladoPor;
    if (!celda(f, ColArt::ControladoPor).isEmpty())
        controladoPor = celda(f, ColArt::ControladoPor);
    else if (celda(f, ColArt::LoteAduana).isEmpty())
        controladoPor =
            sinApostrofes(p_.Aduana).trimmed().isEmpty() ? controlado : sinApostrofes(p_.Aduana).trimmed();
    else
        controladoPor = sinApostrofes(celda(f, ColArt::LoteAduana));
    agrega("ControladoPor", Valor::texto(controladoPor));
    // Precedence: the line's origin lot, then the posting's LoteOrigen, then the lot's dispatch
    // origin; with none of them the column is Null.
    QString idOrigen;
    if (!celda(f, ColArt::LoteOrigen).isEmpty())
        idOrigen = alinea(celda(f, ColArt::LoteOrigen), 4);
    else if (!p_.LoteOrigen.trimmed().isEmpty())
        idOrigen = alinea(p_.LoteOrigen.trimmed(), 4);
    else if (!origenDespacho.trimmed().isEmpty())
        idOrigen = alinea(origenDespacho.trimmed(), 4);
    agrega("IdOrigen", textoONulo(idOrigen));
    // The serial is left Null on the entering leg of a transfer when the line does not ask for
    // serials.
    const bool sinSerie = p_.EsTransferencia && s > 0 && !bandera(f, ColArt::PideSerie);
    agrega("NroSerie", sinSerie ? Valor() : textoONulo(m.serie));
    agrega("IdUnidad",
           celda(f, ColArt::Unidad).isEmpty() ? Valor() : Valor::texto(alinea(celda(f, ColArt::Unidad), 4)));
    // The signed quantity: 5 units leaving (signo -1) writes -5.
    const double cantidadStock = m.cantidad * s;
    agrega("Cantidad", Valor::numero(cantidadStock));

    // The quantity in the base unit, this movement's share of the line's.
    const QString base = celda(f, ColArt::UnidadBase);
    // The line's shape picks the base-unit quantity. A weighed line writes its share of
    // CantidadUnidades in the base unit, or Null in both columns without a base unit. A confirmed
    // equivalence writes its share of CantidadEquiv in that unit. With a base unit it writes the
    // CantidadUnidades share, or the signed quantity when that cell is zero. With none of these it
    // writes the signed quantity in the line's own unit.
    if (bandera(f, ColArt::Pesable)) {
        agrega("CantidadUD", base.isEmpty() ? Valor() : parte(ColArt::CantidadUnidades));
        agrega("IdUnidadBase", base.isEmpty() ? Valor() : Valor::texto(alinea(base, 4)));
    } else if (confirmaUDEquiv_) {
        agrega("CantidadUD", parte(ColArt::CantidadEquiv));
        agrega("IdUnidadBase", Valor::texto(alinea(celda(f, ColArt::UnidadEquiv), 4)));
    } else if (!base.isEmpty()) {
        agrega("CantidadUD", importe(f, ColArt::CantidadUnidades) != Currency()
                                 ? parte(ColArt::CantidadUnidades)
                                 : Valor::numero(cantidadStock));
        agrega("IdUnidadBase", Valor::texto(alinea(base, 4)));
    } else {
        agrega("CantidadUD", Valor::numero(cantidadStock));
        agrega("IdUnidadBase", Valor::texto(alinea(celda(f, ColArt::Unidad), 4)));
    }

    // "PorDefault" takes the article's supplier account, and an empty one becomes the "NULL"
    // marker. cuentaMov_ keeps the marker as text.
    QString cuenta = p_.Cuenta.trimmed();
    if (igual(cuenta, "PorDefault")) {
        cuenta = articulo(codigo).cuentaProveedor;
        if (cuenta.isEmpty()) cuenta = QStringLiteral("NULL");
    }
    cuentaMov_ = cuenta;
    // A movement without account writes the column as Null, so every row of a posting has the
    // same columns and consecutive rows share one INSERT.
    agrega("CuentaProveedor", igual(cuenta, "NULL") ? Valor() : Valor::texto(cuenta));
    const QString motivo = motivoDeLinea(f);
    ultimoMotivo_ = motivo;
    agrega("IdMotivoStock", Valor::texto(alinea(motivo, 4)));
    agrega("PrecioVenta", monto(ColArt::Importe));
    agrega("Importe_S_Iva", monto(ColArt::PrecioSinIva));
    const Currency costo = importe(f, ColArt::CostoUnitario);
    // A zero line cost falls back to the article's cached cost.
    agrega("Costo", Valor::numero(costo != Currency() ? costo : articulo(codigo).costo));
    // Impuestos is the sum of the line's Impuestos and Itc cells.
    agrega("Impuestos", Valor::numero(importe(f, ColArt::Impuestos) + importe(f, ColArt::Itc)));
    agrega("DtoItem", monto(ColArt::PorcDtoArticulo));
    // When taken from the grid, the CpteOrigen cell holds the voucher type in its first 4
    // characters and the number in the next 13, each trimmed.
    const QString tcOrigen =
        tcOrigenGrilla_ ? g_.textMatrix(f, ColArt::CpteOrigen).left(4).trimmed() : tcOrigen_;
    const QString cpteOrigen =
        cpteOrigenGrilla_ ? g_.textMatrix(f, ColArt::CpteOrigen).mid(4, 13).trimmed() : cpteOrigen_;
    ultimoTcOrigen_ = tcOrigen;
    agrega("Tc_Origen", textoONulo(tcOrigen));
    agrega("IdComprobante_Origen", textoONulo(cpteOrigen));
    agrega("Id_Origen", monto(ColArt::IdCpteOrigen));
    // A line with zero rate that is not flagged exempt ("-1") takes the posting's rate piva_. An
    // exempt line keeps its own rate, so zero is written as 0.
    const bool exento = celda(f, ColArt::EsExento) == QLatin1String("-1");
    agrega("IVARI", importe(f, ColArt::TasaIva) == Currency() && !exento ? Valor::numero(piva_)
                                                                         : monto(ColArt::TasaIva));
    agrega("IVARNI", monto(ColArt::TasaIvaNoInscripto));
    if (fijos_.hayTecnico) agrega("IdTecnico", fijos_.tecnico);
    agrega("EQUIV_UDBASE", monto(ColArt::Coeficiente));
    agrega("IDINSERT", monto(ColArt::IdInsercion));
    agrega("IDCOMPULSA", monto(ColArt::IdComparacionPrecio));
    agrega("Oferta", monto(ColArt::Oferta));
    agrega("IdVendedor", fijos_.vendedor);
    agrega("Importe_Ud", monto(ColArt::ImportePorUnidadPrecio));
    agrega("Ud_Pr", Valor::texto(alinea(celda(f, ColArt::UnidadPrecio), 4)));
    agrega("UNEGOCIO", fijos_.unegocio);
    agrega("ARTMONEDA", fijos_.artMoneda);
    agrega("ARTCOTIZACION", fijos_.artCotizacion);
    agrega("EnComodato", monto(ColArt::EnComodato));
    // Only sets esComodato_ when the line is flagged 1; nothing here resets it.
    if (importe(f, ColArt::EnComodato) == Currency::fromInteger(1)) esComodato_ = true;
    // Bulk, kilogram and cubic-metre counts are written as this movement's signed shares, like
    // CantidadUD.
    agrega("CANT_BL", parte(ColArt::CantidadBultos));
    agrega("CANT_KG", parte(ColArt::CantidadKg));
    agrega("CANT_M3", parte(ColArt::CantidadM3));
    return fila;
}

} // namespace posteo
