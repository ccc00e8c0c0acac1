/*
 * Implements the position and lot dialog on the shared DialogoLotes base. CargaDatos sets the
 * caption from EsPosicion and EsLote and then runs skippable steps. InicializaGrid builds the
 * headers. VerificaAnteriores loads one row per stocked position (and lot) plus a row for the
 * deposit's balance outside positions, then either marks the quantities given before or proposes
 * new ones against Cantidad1. On accept, the quantities must be valid and sum to Cantidad1 unless
 * the shortfall is confirmed; ArmaLista then packs them into the pipe lists Posiciones and Lotes.
 */
#include "vouchers/lots/loteyposicion.h"

#include "vouchers/engine/internos.h"
#include "vouchers/lots/lecturas.h"

#include "articulos/equivalencias.h"
#include "data/db_dll.h"
#include "platform/blanks.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::trimBlanks;

namespace {} // namespace

LoteyPosicion::LoteyPosicion(QObject* parent) : DialogoLotes(parent) {
    setObjectName(QStringLiteral("FrmLoteyPosicion"));
    Caption = QStringLiteral("Posiciones");
}

// ---- preparing

void LoteyPosicion::CargaDatos() {
    EsPosicionYLote = EsPosicion && EsLote;
    // Empty when no deposit is named, so the caption is then the bare title.
    const QString deposito = lecturas::captionDeposito(Deposito);
    // When neither flag holds, Caption keeps the value it already had.
    if (EsPosicionYLote)
        Caption = QStringLiteral("Posiciones y Lotes") + deposito;
    else if (EsPosicion)
        Caption = QStringLiteral("Posiciones") + deposito;
    else if (EsLote)
        Caption = QStringLiteral("Números de Lote") + deposito;
    lblArticulo = lecturas::nombrePropio(ArticuloDescripcion);
    // The order matters: the grid is cleared before rows are loaded, and columns are sized only
    // once they hold their texts.
    pasoOmitible([&] { InicializaGrid(); });
    pasoOmitible([&] { VerificaAnteriores(); });
    pasoOmitible([&] {
        platform::Grid& g = MSFlexGrid1;
        // The cursor starts on the last row's quantity; with no data rows that is the header row.
        g.setRow(g.rows() - 1);
        g.setCol(ColCantidad);
    });
    pasoOmitible([&] { AjustaAnchoColumnas(); });
}

void LoteyPosicion::InicializaGrid() {
    platform::Grid& g = MSFlexGrid1;
    g.clear();
    g.setCols(Cols);
    // Every column shows its header: the position is a column like the others.
    g.setFixedCols(0);
    g.setRows(1);
    filaDeposito_ = -1;
    // Without positions the header row gets no titles and the lot column gets a zero width.
    if (!EsPosicion) {
        g.setColWidth(ColLote, 0);
        return;
    }
    g.setTextMatrix(0, ColPosicion, QStringLiteral("POSICION"));
    if (EsLote) g.setTextMatrix(0, ColLote, QStringLiteral("LOTE"));
    g.setTextMatrix(0, ColUnidad, QStringLiteral("UNIDAD"));
    g.setTextMatrix(0, ColDisponible, QStringLiteral("DISPONIBLE"));
    g.setTextMatrix(0, ColCantidad, QStringLiteral("CANT."));
    g.setColAlignment(ColPosicion, 3);
    g.setColAlignment(ColLote, 3);
    // Positions without lots get a zero-width lot column.
    if (!EsLote) g.setColWidth(ColLote, 0);
}

// Article and base unit are right-aligned to widths 25 and 4 before the stock conversion.
Currency LoteyPosicion::enUnidadLinea(const QString& unidadBase, double saldo) const {
    const Utiles u;
    QString unidad = IUNIDAD;
    // A quantity given in the base unit, expressed in the line's unit.
    return Currency::fromDouble(Stock::CantidadEquivalenteInversa(
        u.AlineaDerecha(Articulo, 25), unidad, saldo, u.AlineaDerecha(trimBlanks(unidadBase), 4)));
}

void LoteyPosicion::filasPosicion(bool conLotes) {
    const Utiles u;
    // Deposit and article are right-aligned to their stored widths, 4 and 25, before going into
    // the query.
    const QString dep = DB_Dll::SQLValue(u.AlineaDerecha(Deposito, 4));
    const QString art = DB_Dll::SQLValue(u.AlineaDerecha(Articulo, 25));
    // Only positive balances are read, ordered by lot, the position's entry order and then
    // position id, and that order becomes the row order.
    platform::db::Recordset rs;
    // Shelves meet trimmed, whatever width each side keeps them in; the trimmed texts are
    // compared under the database's own collation, which a function's result may not carry.
    cptes::abrir(
        QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,") +
            (conLotes ? QStringLiteral("AC_SALDOSLAYOUT.nrolote,") : QString()) +
            QStringLiteral(
                "AC_SALDOSLAYOUT.idunidadbase, isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM "
                "AC_SALDOSLAYOUT, ma_posiciones WHERE  "
                "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and "
                "LTRIM(RTRIM(ac_saldoslayout.idposicion))=LTRIM(RTRIM(ma_posiciones.idposicion)) COLLATE "
                "DATABASE_DEFAULT and  "
                "ac_saldoslayout.IDDEPOSITO=") +
            dep + QStringLiteral(" and ac_saldoslayout.idarticulo=") + art +
            QStringLiteral(" and ac_saldoslayout.saldo > 0 order by "
                           "ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,ac_saldoslayout.idposicion  "),
        rs);
    platform::Grid& g = MSFlexGrid1;
    // Bof and Eof are both checked, so an empty result adds no row.
    while (!rs.Bof() && !rs.Eof()) {
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, ColPosicion,
                        trimBlanks(u.ValorCampo(rs.value(QStringLiteral("idposicion"))).toString()));
        if (conLotes)
            g.setTextMatrix(r, ColLote,
                            trimBlanks(u.ValorCampo(rs.value(QStringLiteral("nrolote"))).toString()));
        g.setTextMatrix(r, ColUnidad, IUNIDAD);
        const Currency disponible =
            enUnidadLinea(u.ValorCampo(rs.value(QStringLiteral("idunidadbase"))).toString(),
                          u.TextoADoble(rs.value(QStringLiteral("disponible"))));
        g.setTextMatrix(r, ColDisponible, cantidadlotes::texto(disponible));
        // With lots the quantity starts at 0; without lots it is left blank here for marca or
        // ProponeCantidades.
        if (conLotes) g.setTextMatrix(r, ColCantidad, QStringLiteral("0"));
        rs.MoveNext();
    }
}

void LoteyPosicion::AgregaFilaDeposito() {
    const Utiles u;
    platform::db::Recordset rs;
    cptes::abrir(QStringLiteral("SELECT (ISNULL(SALDO,0)) AS SALDO, IDUNIDADBASE FROM AC_SALDOSLAYOUT WHERE "
                                "IDDEPOSITO=") +
                     DB_Dll::SQLValue(u.AlineaDerecha(Deposito, 4)) + QStringLiteral(" AND IDARTICULO=") +
                     DB_Dll::SQLValue(u.AlineaDerecha(Articulo, 25)) +
                     QStringLiteral(" and (idposicion is null or LTRIM(RTRIM(idposicion)) = '')"),
                 rs);
    // No balance outside positions means no deposit row, and filaDeposito_ stays -1.
    if (rs.Bof() || rs.Eof()) return;
    // The balance outside positions may be kept per lot and unit: all of it, in the line's unit.
    Currency saldo;
    // Each record's balance is converted from its own base unit before being added.
    for (; !rs.Eof(); rs.MoveNext())
        saldo += enUnidadLinea(u.ValorCampo(rs.value(QStringLiteral("IDUNIDADBASE"))).toString(),
                               u.TextoADoble(rs.value(QStringLiteral("SALDO"))));
    platform::Grid& g = MSFlexGrid1;
    const int r = g.rows();
    g.setRows(r + 1);
    // The deposit row is recognised by filaDeposito_, not by this text.
    g.setTextMatrix(r, ColPosicion, QStringLiteral("DEPOSITO ") + Deposito);
    g.setTextMatrix(r, ColUnidad, IUNIDAD);
    g.setTextMatrix(r, ColDisponible, cantidadlotes::texto(saldo));
    g.setTextMatrix(r, ColCantidad, QStringLiteral("0"));
    filaDeposito_ = r;
}

void LoteyPosicion::VerificaAnteriores() {
    filaDeposito_ = -1;
    // Nothing is loaded unless positions are used or this is a query of earlier positions and
    // lots.
    if (!EsConsultaDePosicionLote && !EsPosicion) return;
    const bool conLotes = EsPosicionYLote;
    filasPosicion(conLotes);
    AgregaFilaDeposito();
    // A query shows the quantities given before; otherwise new quantities are proposed.
    if (EsConsultaDePosicionLote)
        marca(conLotes);
    else
        ProponeCantidades();
}

void LoteyPosicion::marca(bool conLotes) {
    QStringList posiciones, cantidades, lotes;
    cmn().DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones, cantidades,
                                         lotes);
    platform::Grid& g = MSFlexGrid1;
    // The last element of the split lists is not read.
    for (qsizetype i = 0; i + 1 < posiciones.size(); ++i) {
        const QString posicion = trimBlanks(posiciones.at(i));
        const QString lote = lotes.value(i);
        const QString dada = trimBlanks(cantidades.value(i));
        const auto q = cantidadlotes::lee(dada);
        // A readable quantity is reformatted; an unreadable one is shown as it was given.
        const QString cantidad = q ? cantidadlotes::texto(*q) : dada;
        // An item without position is the deposit's balance outside positions.
        if (posicion.isEmpty()) {
            if (filaDeposito_ >= 0) g.setTextMatrix(filaDeposito_, ColCantidad, cantidad);
            continue;
        }
        // The first row matching the position (and the lot, with lots) takes the quantity; the
        // deposit row is never matched here.
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            if (r == filaDeposito_ || !cptes::igualRecortado(g.textMatrix(r, ColPosicion), posicion))
                continue;
            if (conLotes && !cptes::igualRecortado(g.textMatrix(r, ColLote), lote)) continue;
            g.setTextMatrix(r, ColCantidad, cantidad);
            break;
        }
    }
}

void LoteyPosicion::ProponeCantidades() {
    // Every row, the only one too, gives no more than its balance.
    propone(Currency::fromDouble(Cantidad1), ColDisponible, ColCantidad);
}

void LoteyPosicion::CompletaTodoIgual() {
    platform::Grid& g = MSFlexGrid1;
    // Without data rows there is nothing to copy.
    if (g.rows() <= g.fixedRows()) return;
    // The first data row's unit fills every data row whose unit is blank.
    const QString v = trimBlanks(g.textMatrix(g.fixedRows(), ColUnidad));
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        pasoOmitible([&] {
            if (trimBlanks(g.textMatrix(r, ColUnidad)).isEmpty()) g.setTextMatrix(r, ColUnidad, v);
        });
}

// ---- the cell editor

void LoteyPosicion::Text_Propiedades(EditorCelda& Texto, int Col) {
    Texto.DataField.clear();
    // Every column but the quantity takes at most 25 characters; the quantity sets the limit to 0
    // and names the Cantidad field.
    Texto.MaxLength = 25;
    Texto.Tag.clear();
    if (Col == ColCantidad) {
        Texto.DataField = QStringLiteral("Cantidad");
        Texto.MaxLength = 0;
    }
}

std::optional<QString> LoteyPosicion::valorRechazado(int Fila, int Col, const QString& valor) {
    // Only quantities are checked; a value in any other column passes.
    if (Col != ColCantidad) return std::nullopt;
    const auto q = cantidadlotes::lee(valor);
    // The checks run in order: "-1.5" fails as negative before its decimals are counted, "2.12345"
    // fails only on its decimals, and "5" against 3 available fails on availability.
    if (!q) return QStringLiteral("La Cantidad informada no es un número válido");
    if (*q < Currency()) return QStringLiteral("La Cantidad no puede ser Menor a Cero");
    // A quantity is an amount of four decimals.
    if (cantidadlotes::decimales(valor) > 4)
        return QStringLiteral("La Cantidad no puede tener más de 4 decimales");
    if (*q > cantidadlotes::celda(MSFlexGrid1, Fila, ColDisponible))
        return QStringLiteral("No hay disponible para esa posicion");
    return std::nullopt;
}

bool LoteyPosicion::MueveConEnter() {
    platform::Grid& g = MSFlexGrid1;
    // Outside the quantity column Enter returns focus to the grid.
    if (g.col() != ColCantidad) return false;
    // On the last row Enter moves on to the accept button; on any other row it goes down one row
    // and stays on the grid.
    if (g.row() >= g.rows() - 1) return true;
    g.setRow(g.row() + 1);
    return false;
}

// ---- toolbar

void LoteyPosicion::Toolbar1_ButtonClick(int Boton) {
    platform::Grid& g = MSFlexGrid1;
    // Button 3 resets every quantity to 0, proposes again, and puts the cursor on the last row's
    // quantity.
    if (Boton == 3) {
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            g.setTextMatrix(r, ColCantidad, QStringLiteral("0"));
        ProponeCantidades();
        if (g.rows() > g.fixedRows()) {
            g.setRow(g.rows() - 1);
            g.setCol(ColCantidad);
        }
        return;
    }
    // Buttons 1 and 2 act only from a data cell of the quantity column, and only on the rows below
    // it: 1 copies that cell's trimmed text, 2 writes 0.
    if (g.col() != ColCantidad || g.row() < g.fixedRows()) return;
    const QString v = Boton == 1 ? trimBlanks(g.text()) : QStringLiteral("0");
    // Any other button number changes nothing.
    if (Boton != 1 && Boton != 2) return;
    for (int r = g.row() + 1; r < g.rows(); ++r)
        g.setTextMatrix(r, ColCantidad, v);
}

// ---- acceptance

bool LoteyPosicion::ValidaCantidadCantidadPedida() const {
    // True only when the rows' total equals the requested amount exactly.
    return SumaFilas(-1) == Currency::fromDouble(Cantidad1);
}

QString LoteyPosicion::ArmaLista(int Col) const {
    const platform::Grid& g = MSFlexGrid1;
    // The list opens with '|' and each item closes with one, e.g. "|L1|L2|"; for positions each
    // item also carries '*' and its quantity, e.g. "|P1*2|P2*1|".
    QString lista = QStringLiteral("|");
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const QString q = trimBlanks(g.textMatrix(r, ColCantidad));
        // Zero or unreadable quantities are skipped in every call, so Posiciones and Lotes hold
        // the same rows in the same order.
        if (cantidadlotes::lee(q).value_or(Currency()) == Currency()) continue;
        // The deposit row stands for the balance outside positions: it has no position nor lot.
        const QString v = r == filaDeposito_ ? QString() : trimBlanks(g.textMatrix(r, Col));
        lista += v;
        if (Col == ColPosicion) lista += QLatin1Char('*') + q;
        lista += QLatin1Char('|');
    }
    return lista;
}

void LoteyPosicion::CmdAceptar_Click() {
    aceptaConPasos([this] {
        // Every quantity must pass validation first; then a total that differs from Cantidad1
        // needs sumaAceptada to let it through.
        if (!validaColumna(ColCantidad)) return false;
        if (!ValidaCantidadCantidadPedida() &&
            !sumaAceptada(
                SumaFilas(-1), Cantidad1, MostrarForm,
                QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")))
            return false;
        // The lists are written only after every check passes; with lots alone neither list is
        // set.
        if (EsPosicionYLote) {
            Posiciones = ArmaLista(ColPosicion);
            Lotes = ArmaLista(ColLote);
        } else if (EsPosicion) {
            Posiciones = ArmaLista(ColPosicion);
        }
        return true;
    });
}
