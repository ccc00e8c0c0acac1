// The loader's article phase: which stored lines become rows, the printed-sheet limit of an
// order being invoiced, the start of each row and the delivered and pending quantities.
#include "carga.h"

#include "grillas.h"

#include "data/modglobal.h"
#include "platform/operator.h"
#include "platform/regional.h"

#include <algorithm>

using platform::trimBlanks;

namespace cptes {

namespace {

// True when the value matches any of the codes by igual; an empty list gives false.
bool enLista(const QString& valor, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (igual(valor, QLatin1String(c))) return true;
    return false;
}

} // namespace

void Carga::cargarArticulos() {
    // The counter counts the rows taken for the sheet limit and starts at zero on every load, even
    // one that stops on the next line.
    contador_ = 0;
    if (!a_.articulos || lineas_.State() == 0 || lineas_.Bof()) return;
    platform::Grid& g = *a_.articulos;
    // The first line fills the grid's existing last row instead of adding one.
    reusar_ = true;
    // The setting is the same for every row of the load.
    paso_([&] { pideDeposito_ = bandera(QStringLiteral("PideDepositoEnCptes")); });
    // The count covers the lines of the current query, after the reopen in abrirFuentes.
    const int lineas = int(lineas_.RecordCount());
    // The sheet limit belongs to an order being invoiced: only then are lines left for another
    // voucher, and the operator is told which.
    const bool factura = igual(a_.TC, QStringLiteral("NP")) && (igual(a_.CpteDestino, QStringLiteral("FC")) ||
                                                                igual(a_.CpteDestino, QStringLiteral("FP")));
    // A limit of 0 or less, or the 9999 default, means no limit.
    const bool limitada = factura && limiteHoja_ > 0 && limiteHoja_ != 9999;
    paso_([&] {
        if (limitada && lineas > limiteHoja_) {
            // A filled NPP_Cliente also makes the loop below skip lines whose Recepcion is -999.
            cls_.NPP_Cliente = texto(cabecera_, "Cuenta");
            cls_.NPP_IDCpte = texto(cabecera_, "IdComprobante");
            // Whole sheets rounded up: 25 lines at 10 per sheet is 2 + 1 = 3 sheets.
            const int hojas = lineas / limiteHoja_ + (lineas % limiteHoja_ ? 1 : 0);
            platform::msgBox(
                QStringLiteral("Recuerde que para facturar este pedido completo necesita ") +
                    QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ") +
                    QString::number(limiteHoja_) + QStringLiteral(" por hoja)"),
                platform::mb::OKOnly | platform::mb::Information, QStringLiteral("Aviso al operador"));
        } else {
            // Without a limit to tell about, the client and voucher are cleared, so no line is
            // skipped for Recepcion -999.
            cls_.NPP_Cliente.clear();
            cls_.NPP_IDCpte.clear();
        }
    });
    int numeroLinea = 0;
    while (!lineas_.Eof()) {
        ++numeroLinea;
        const bool saltea = numero(lineas_, "Recepcion") == -999 && !cls_.NPP_Cliente.isEmpty();
        if (!saltea) {
            bool repetida = false;
            paso_([&] {
                // A flag of 2 from the previous line means that line was refused in iniciarFila
                // and left its row unused; the row is reused for this line.
                if (marcaUNeg_ == 2) reusar_ = true;
                if (reusar_) {
                    reusar_ = false;
                } else if (corre(ClsCmnCptes::programas().ingresoComprobantes) &&
                           cls_.ExisteEnGrid(g, texto(lineas_, "IdArticulo"))) {
                    repetida = true;
                } else {
                    g.setRows(g.rows() + 1);
                }
            });
            if (!repetida) {
                // The counter rises before the check, so with a limit of 10 the eleventh line that
                // takes a row is the first one left out.
                ++contador_;
                if (limitada && contador_ > limiteHoja_) {
                    // The row added for this line stays empty and one more follows: two rows to type
                    // into. What stays for the next sheet: this line and the later ones.
                    for (int n = numeroLinea; !lineas_.Eof(); ++n) {
                        // The skip test of the main loop applies here too, so skipped lines are
                        // never listed.
                        if (!(numero(lineas_, "Recepcion") == -999 && !cls_.NPP_Cliente.isEmpty()))
                            lineasQueQuedan_ << QString::number(n) + QStringLiteral(" (") +
                                                    linea("IdArticulo") + QLatin1Char(')');
                        // This advance runs outside paso_, and the loop below exits with the lines
                        // at their end.
                        lineas_.MoveNext();
                    }
                    break;
                }
                llenarFila();
            }
        }
        paso_([&] { lineas_.MoveNext(); });
    }
    // A last empty row is added after the loop, including when it ended at the sheet limit.
    paso_([&] { g.setRows(g.rows() + 1); });
}

void Carga::llenarFila() {
    // A refused line fills nothing and marks no row as in progress.
    if (!iniciarFila()) return;
    grillaEnCurso_ = a_.articulos;
    // The row is taken after iniciarFila, which may have added one. An abandoned step empties this
    // row in ejecutar.
    filaEnCurso_ = filaArt();
    // The row's steps in their fixed order; units, amounts and lots interleave.
    paso_([&] { identidad(); });
    paso_([&] { precios(); });
    paso_([&] { unidades(); });
    paso_([&] { importes(); });
    paso_([&] { lotes(); });
    paso_([&] { totales(); });
    paso_([&] { resto(); });
    // The measures run outside paso_ and after every other step of the row.
    medidas();
    grillaEnCurso_ = nullptr;
    filaEnCurso_ = -1;
}

bool Carga::iniciarFila() {
    platform::Grid& g = *a_.articulos;
    bool sigue = true;
    paso_([&] {
        // The voucher-entry check below runs only when the header's IdReparto is -1 and its TC is
        // not "PR", and never in the delivery-notes-only program.
        if (corre(ClsCmnCptes::programas().ventasSoloRemitos)) return;
        if (numero(cabecera_, "IdReparto") != -1 || igual(recortado(cabecera_, "TC"), QStringLiteral("PR")))
            return;
        const QString articulo = linea("IdArticulo");
        for (const QString& item : listaReparto_)
            if (igualRecortado(item, articulo)) {
                // A code already taken takes back the row just added, and the line is refused.
                // listaReparto_ lives for the whole load.
                g.setRows(g.rows() - 1);
                sigue = false;
                return;
            }
        listaReparto_ << articulo;
    });
    if (!sigue) return false;
    paso_([&] {
        // A last row that already holds a code gets a new row after it, so a filled row is never
        // overwritten.
        if (!trimBlanks(celda(ColArt::Codigo)).isEmpty()) g.setRows(g.rows() + 1);
    });
    // Both quantities start at zero for every row, since a case below may set only one of them.
    entregado_ = pendiente_ = 0;
    paso_([&] { cantidadesEntregadas(); });
    paso_([&] {
        if (corre(ClsCmnCptes::programas().ventasSoloRemitos) && igual(a_.TC, QStringLiteral("RM")) &&
            igual(a_.CpteDestino, QStringLiteral("FC")))
            entregado_ = cantidadAplicada();
    });
    // The flag is reset to 1 before each lookup; the lookup may set it to 2.
    marcaUNeg_ = 1;
    articuloEncontrado_ = false;
    paso_([&] { articuloEncontrado_ = buscaArticulo(marcaUNeg_); });
    // A found article flagged 2 is refused, except toward FP or NCFP. Its row stays and the next
    // line reuses it through the check at the top of the loop.
    if (articuloEncontrado_ && !igual(a_.CpteDestino, QStringLiteral("FP")) &&
        !igual(a_.CpteDestino, QStringLiteral("NCFP")) && marcaUNeg_ == 2) {
        // The refused line gives its place back, so it does not count toward the sheet limit.
        if (contador_ != 0) --contador_;
        return false;
    }
    return true;
}

// Delivered and pending quantities of the line, by the first case that applies.
void Carga::cantidadesEntregadas() {
    // For purchases the function returns with both quantities still 0, before the final clamp.
    const double cantidad = lineaNum("Cantidad");
    const double idReparto = numero(cabecera_, "IdReparto");
    const QString tc = trimBlanks(a_.TC);
    const QString articulo = texto(lineas_, "IdArticulo");
    // Caps a pending quantity at the ordered quantity: 12 pending on 10 ordered becomes 10.
    auto tope = [&](double p) { return p > cantidad ? cantidad : p; };
    bool devolucion = false; // a delivery note line stored negative keeps its own quantity
    if (a_.Compras) return;
    if (enLista(tc, {"RM", "NP"}) && entregaParcial_ && !descargaRemitos_) {
        if (idReparto == -1) {
            pendiente_ = cls_.CantRepartoPend(a_.TC, a_.SucNroLetra, articulo, aplicado_);
            // A returned delivery-note line with nothing pending keeps its negative quantity as
            // pending and nothing delivered.
            if (igual(a_.TC, QStringLiteral("RM")) && cantidad < 0 && pendiente_ == 0) {
                entregado_ = 0;
                pendiente_ = cantidad;
                devolucion = true;
            } else if (corre(ClsCmnCptes::programas().ingresoComprobantes)) {
                // The entry program takes the applied quantity as delivered and leaves pending
                // uncapped.
                entregado_ = aplicado_;
            } else {
                pendiente_ = tope(pendiente_);
                entregado_ = cantidad - pendiente_;
            }
        } else {
            // When the header's IdReparto is not -1, delivered is whatever other vouchers applied,
            // and pending stays 0 until the clamp.
            entregado_ = cantidadAplicada();
        }
    } else if (enLista(tc, {"FP", "FC"})) {
        // An invoice shows all of its quantity pending unless its header's IdReparto is -1.
        pendiente_ = cantidad;
        if (idReparto == -1) {
            double aplicado = 0;
            pendiente_ = tope(cls_.CantRepartoPend(a_.TC, a_.SucNroLetra, articulo, aplicado));
            entregado_ = cantidad - pendiente_;
        }
    } else if (idReparto == -1 && !descargaRemitos_) {
        // Pending here is not capped at the ordered quantity.
        double aplicado = 0;
        pendiente_ = cls_.CantRepartoPend(a_.TC, a_.SucNroLetra, articulo, aplicado);
        entregado_ = cantidad - pendiente_;
    } else if (idReparto == -1 && igual(a_.TC, QStringLiteral("PR"))) {
        // Reached only with DescargaStockRemitos on, since the case above takes every other -1
        // line.
        if (!nulo(lineas_, "Cantidadpreparada")) {
            pendiente_ = tope(cantidad - lineaNum("Cantidadpreparada"));
            entregado_ = lineaNum("Cantidadpreparada");
        } else {
            pendiente_ = cantidad;
        }
    } else if (idReparto == 0) {
        // A header with IdReparto 0 goes by its prepared quantity.
        const double preparada = lineaNum("Cantidadpreparada");
        if (nulo(lineas_, "Cantidadpreparada")) {
            pendiente_ = cantidad;
            entregado_ = 0;
        } else if (u_.TextoAMoneda(texto(lineas_, "CANTIDADAFACTURAR")) > platform::Currency()) {
            // With a positive quantity to invoice, 10 ordered, 6 to invoice and 7 prepared give 4
            // delivered and 3 pending.
            entregado_ = cantidad - lineaNum("CANTIDADAFACTURAR");
            pendiente_ = cantidad - preparada;
        } else {
            // Without one, 10 ordered with 4 prepared give 6 pending and 4 delivered.
            pendiente_ = tope(cantidad - preparada);
            entregado_ = preparada;
        }
    }
    // More prepared or delivered than ordered leaves nothing pending, never less than nothing.
    if (!devolucion) pendiente_ = std::max(pendiente_, 0.0);
}

// The quantity of the line already applied to other vouchers; none applied is 0.
double Carga::cantidadAplicada() {
    Recordset rs;
    abrir(
        QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = 'RM' or "
                       "TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = ") +
            literal(trimBlanks(a_.SucNroLetra)) + QStringLiteral(" AND IDARTICULO = ") +
            literal(u_.AlineaDerecha(linea("IdArticulo"), 25)),
        rs);
    // Only the first row is read; a Null value goes through ValorCampo like the other amounts.
    const double r = rs.Bof() ? 0 : u_.TextoAMoneda(u_.ValorCampo(campo(rs, "CantidadAplicada"))).toDouble();
    ModGlobal::gDB.CierraRecordset(rs);
    return r;
}

} // namespace cptes

double ClsCmnCptes::CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                                    double& Aplicado) {
    const Utiles u;
    // The key begins with ") AND", which closes the "(TC = " that both queries open.
    const QString clave = QStringLiteral(") AND IDCOMPROBANTE = ") +
                          cptes::literal(platform::trimBlanks(SucNroLetra)) +
                          QStringLiteral(" AND IDARTICULO = ") +
                          cptes::literal(u.AlineaDerecha(platform::trimBlanks(IdArticulo), 25));
    auto cantidad = [&](const QString& sql, const char* columna) {
        platform::db::Recordset rs;
        cptes::abrir(sql, rs);
        const QVariant v = rs.Bof() ? QVariant() : rs.value(QLatin1String(columna));
        // A query with no row, or a Null value, counts as 0.
        return v.isNull() ? 0.0 : u.TextoADoble(v);
    };
    const double pedido =
        cantidad(QStringLiteral("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE (TC = ") +
                     cptes::literal(TC) + clave,
                 "Cantidad");
    // Applied is the sum of the stock movements of the same voucher and article.
    const double aplicado =
        cantidad(QStringLiteral("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE (TC = ") +
                     cptes::literal(TC) + clave,
                 "CANTIDAD");
    Aplicado = aplicado;
    // The result is never negative: 10 ordered with 4 applied leaves 6, while 3 ordered with 5
    // applied leaves 0.
    return (pedido >= aplicado ? pedido : aplicado) - aplicado;
}
