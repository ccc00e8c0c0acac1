/*
 * A dialog for one article line. In the entry mode it takes the lot, serial or size of each unit.
 * In the choosing mode (EsConsultaDeSerieLote) the operator picks quantities from the stock of
 * each lot and serial in a deposit. CargaDatos builds the grid and then restores the line's
 * earlier choices into it. The editor hooks (valorRechazado, valorEscrito, MueveConEnter) check
 * and spread each typed value. CmdAceptar_Click validates the grid and writes the result back as
 * pipe lists into Lotes and Series, which a later CargaDatos reads again.
 */
#include "vouchers/lots/cargalotesyseries.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/internos.h"
#include "vouchers/lots/lecturas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <cmath>

using platform::Currency;
using platform::trimBlanks;

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

// The serial number of an entry cell: with the "serial * quantity" form, the part before "*".
QString numeroDeSerie(const QString& celda) {
    const QString t = trimBlanks(celda);
    // With "ABC * 3" this gives "ABC"; a cell without "*" gives its whole trimmed text.
    const qsizetype i = t.indexOf(QLatin1Char('*'));
    return i < 0 ? t : trimBlanks(t.left(i));
}

} // namespace

// The caption is only a default; CargaDatos replaces it according to the kind of article.
CargaLotesySeries::CargaLotesySeries(QObject* parent) : DialogoLotes(parent) {
    setObjectName(QStringLiteral("FrmCargaLotesySeries"));
    Caption = QStringLiteral("Numeros de Serie");
}

// ---- preparing

void CargaLotesySeries::CargaDatos() {
    pasoOmitible(
        [&] { FormatoSerieAsterisco = cptes::bandera(QStringLiteral("ART_FormatoSerieAsterisco")); });
    // A size article clears the combined flag below, so from then on it is handled as a
    // serial-only or lot-only article.
    EsSerieYLote = EsSerie && EsLote;
    const QString deposito = lecturas::captionDeposito(Deposito);
    if (EsTalle) {
        Caption = QStringLiteral("Talles, Colores, Sexo") + deposito;
        // A size article with lots and serials works as a serial article.
        if (EsSerieYLote) EsSerieYLote = EsLote = false;
    } else if (EsSerieYLote) {
        Caption = QStringLiteral("Números de Lote y Serie") + deposito;
    } else if (EsSerie) {
        Caption = QStringLiteral("Números de Serie") + deposito;
    } else if (EsLote) {
        Caption = QStringLiteral("Números de Lote") + deposito;
    }
    lblArticulo = lecturas::nombrePropio(ArticuloDescripcion);
    // The order matters. InicializaGrid sets the columns that VerificaAnteriores fills.
    // VerificaExistenciasEnGrilla finds the rows that VerificaAnteriores added. The widths are
    // adjusted once the contents are in.
    pasoOmitible([&] { InicializaGrid(); });
    pasoOmitible([&] { VerificaAnteriores(); });
    pasoOmitible([&] { VerificaExistenciasEnGrilla(); });
    pasoOmitible([&] { AjustaAnchoColumnas(); });
    platform::Grid& g = MSFlexGrid1;
    // With no data rows the cursor is left where it is. Otherwise it goes to the first data row,
    // in the quantity column when choosing or in the entry column when entering.
    if (g.rows() > g.fixedRows()) {
        g.setRow(g.fixedRows());
        g.setCol(EsConsultaDeSerieLote ? int(ColCantidad) : int(ColEntrada));
    }
}

void CargaLotesySeries::InicializaGrid() {
    platform::Grid& g = MSFlexGrid1;
    // The choosing layout starts with the header row only; agregaFila adds one row per lot and
    // serial. The lot or serial column is hidden by a width of 0 when the article has none.
    if (EsConsultaDeSerieLote) {
        g.clear();
        g.setCols(ColsEleccion);
        // Lot and serial are not typed over (the editor opens only on the quantity); as ordinary
        // columns they keep their headers in sight.
        g.setFixedCols(0);
        g.setTextMatrix(0, ColLote, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"));
        g.setTextMatrix(0, ColSerie, QStringLiteral("SERIE"));
        g.setTextMatrix(0, ColStock, QStringLiteral("CANT. STOCK"));
        g.setTextMatrix(0, ColCantidad, QStringLiteral("CANT. "));
        g.setColWidth(ColLote, anchoLetras(18));
        g.setColWidth(ColSerie, anchoLetras(25));
        g.setColWidth(ColStock, anchoLetras(12));
        g.setColWidth(ColCantidad, anchoLetras(25));
        g.setRows(1);
        if (!EsSerie) g.setColWidth(ColSerie, 0);
        if (!EsLote) g.setColWidth(ColLote, 0);
        g.setColAlignment(ColLote, 3);
        g.setColAlignment(ColSerie, 3);
        return;
    }
    // One row per unit; a fraction of a unit still gets one row to type its lot in.
    const double unidades = std::nearbyint(Cantidad);
    g.setRows(int(std::max(1.0, std::min(unidades, 100000.0))) + 1);
    if (EsSerieYLote) {
        // A line with lots and serials keeps both: the lot of each unit beside its serial.
        g.setCols(ColSerieEntrada + 1);
        g.setTextMatrix(0, ColEntrada, QStringLiteral("Número de Lote"));
        g.setColWidth(ColEntrada, anchoLetras(25));
        g.setTextMatrix(0, ColSerieEntrada, QStringLiteral("Número de Serie"));
        g.setColWidth(ColSerieEntrada, anchoLetras(25));
    } else if (EsSerie) {
        g.setTextMatrix(0, ColEntrada, QStringLiteral("Número de Serie"));
        g.setColWidth(ColEntrada, anchoLetras(25));
    }
    // Column 0 stays hidden in every entry layout.
    g.setColWidth(0, 0);
}

// Appends a row at the bottom, using the choosing layout's columns.
void CargaLotesySeries::agregaFila(const QString& lote, const QString& serie, const QString& stock,
                                   const QString& cantidad) {
    platform::Grid& g = MSFlexGrid1;
    const int r = g.rows();
    g.setRows(r + 1);
    g.setTextMatrix(r, ColLote, lote);
    g.setTextMatrix(r, ColSerie, serie);
    g.setTextMatrix(r, ColStock, stock);
    g.setTextMatrix(r, ColCantidad, cantidad);
}

// The key joins the trimmed lot and serial with lecturas::kMarca, in the form that
// lecturas::separa splits back.
QString CargaLotesySeries::clave(int Fila) const {
    return trimBlanks(MSFlexGrid1.textMatrix(Fila, ColLote)) + lecturas::kMarca +
           trimBlanks(MSFlexGrid1.textMatrix(Fila, ColSerie));
}

// A linear scan of the data rows; -1 when no row has the same lot and serial.
int CargaLotesySeries::filaDeClave(const QString& item) const {
    const lecturas::LoteSerie buscado = lecturas::separa(item);
    for (int r = MSFlexGrid1.fixedRows(); r < MSFlexGrid1.rows(); ++r)
        if (lecturas::mismoLoteSerie(lecturas::separa(clave(r)), buscado)) return r;
    return -1;
}

void CargaLotesySeries::VerificaAnteriores() {
    // In the entry mode the earlier values go back into the columns row by row. The lot-and-serial
    // layout takes each list into its own column; otherwise both lists, joined, go into the single
    // entry column.
    if (!EsConsultaDeSerieLote) {
        if (EsSerieYLote) {
            cargaListaAnterior(LotesAnteriores, ColEntrada);
            cargaListaAnterior(SeriesAnteriores, ColSerieEntrada);
        } else {
            cargaListaAnterior(SeriesAnteriores + LotesAnteriores, ColEntrada);
        }
        return;
    }

    // Stock of the article in the deposit, one row per lot and serial whatever positions hold
    // it (a serial's stock shows too).
    const Utiles u;
    platform::db::Recordset rs;
    // Sums CANTIDAD per lot and serial of the article, right-aligned to 25 as stored, and keeps
    // only positive totals.
    cptes::abrir(QStringLiteral("SELECT NroLote, NroSerie, SUM(CANTIDAD) AS Cantidad FROM STK_SERIES_Y_LOTES "
                                "WHERE IdArticulo = ") +
                     DB_Dll::SQLValue(u.AlineaDerecha(Articulo, 25)) + QStringLiteral(" AND IDDEPOSITO = ") +
                     DB_Dll::SQLValue(Deposito) +
                     QStringLiteral(" GROUP BY NroLote, NroSerie HAVING SUM(CANTIDAD) > 0 ORDER BY NroLote, "
                                    "NroSerie "),
                 rs);
    int registros = 0;
    // Checking Bof as well as Eof lets an empty result add no rows.
    while (!rs.Bof() && !rs.Eof()) {
        const Currency stock = u.TextoAMoneda(u.ValorCampo(rs.value(QStringLiteral("Cantidad"))));
        agregaFila(trimBlanks(u.ValorCampo(rs.value(QStringLiteral("NroLote"))).toString()),
                   trimBlanks(u.ValorCampo(rs.value(QStringLiteral("NroSerie"))).toString()),
                   cantidadlotes::texto(stock), QString());
        ++registros;
        rs.MoveNext();
    }

    // What the line chose before and is no longer in stock comes back with no stock.
    const QStringList anteriores = lecturas::items(cmn(), Lotes);
    // An earlier choice that is already on the grid, or has neither lot nor serial, is skipped.
    // Any other comes back with stock 0 and quantity 0.
    for (const QString& item : anteriores) {
        const lecturas::LoteSerie ls = lecturas::separa(item);
        if ((ls.lote.isEmpty() && ls.serie.isEmpty()) || filaDeClave(item) >= 0) continue;
        agregaFila(ls.lote, ls.serie, QStringLiteral("0"), QStringLiteral("0"));
    }
    // When there is stock, a final blank row follows. valorRechazado does not cap its quantity by
    // stock.
    if (registros > 0) agregaFila(QString(), QString(), QString(), QString());

    if (Lotes.isEmpty()) {
        CompletaCantidades();
        return;
    }
    // The earlier quantities, each on the row of its lot and serial.
    const QStringList cantidades = lecturas::items(cmn(), Series);
    platform::Grid& g = MSFlexGrid1;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        Currency q;
        const lecturas::LoteSerie fila = lecturas::separa(clave(r));
        for (qsizetype i = 0; i < anteriores.size(); ++i) {
            if (!lecturas::mismoLoteSerie(lecturas::separa(anteriores.at(i)), fila)) continue;
            q = cantidadlotes::lee(cantidades.value(i)).value_or(Currency());
            break;
        }
        g.setTextMatrix(r, ColCantidad, cantidadlotes::texto(q));
    }
}

// Items fill Col from the first data row onward; items beyond the last row are dropped.
void CargaLotesySeries::cargaListaAnterior(const QString& lista, int Col) {
    platform::Grid& g = MSFlexGrid1;
    int r = g.fixedRows();
    for (const QString& item : lecturas::items(cmn(), lista)) {
        if (r >= g.rows()) break;
        // "-" stands for a row left blank.
        g.setTextMatrix(r++, Col, item == QLatin1String("-") ? QString() : item);
    }
}

void CargaLotesySeries::VerificaExistenciasEnGrilla() {
    if (!EsConsultaDeSerieLote) return;
    platform::Grid& g = MSFlexGrid1;
    // The stock shown is reduced by what other lines took from the same lot and serial (parallel
    // lists). For example, a stock of 5 with 2 taken shows 3, and it may go below zero.
    pasoOmitible([&] {
        if (LotesExistentes.isEmpty()) return;
        const QStringList tomados = lecturas::items(cmn(), LotesExistentes);
        const QStringList cantidades = lecturas::items(cmn(), SeriesExistentes);
        for (qsizetype i = 0; i < tomados.size(); ++i) {
            const int r = filaDeClave(tomados.at(i));
            if (r < 0) continue;
            const Currency tomado = cantidadlotes::lee(cantidades.value(i)).value_or(Currency());
            g.setTextMatrix(r, ColStock, cantidadlotes::texto(cantidadlotes::celda(g, r, ColStock) - tomado));
        }
    });
    // With no earlier choice, the quantities written by CompletaCantidades are cleared and
    // proposed again, now against the reduced stock.
    pasoOmitible([&] {
        if (!Lotes.isEmpty()) return;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            g.setTextMatrix(r, ColCantidad, QStringLiteral("0"));
        ProponeCantidades();
    });
}

// Fills greedily from the top. Each row takes its stock (negative counts as 0) up to what is still
// pending. The first row with no stock takes all that is left. For example, Cantidad 7 over stocks
// 3 and 0 gives 3 and 4. Rows after the quantity is covered are left untouched.
void CargaLotesySeries::CompletaCantidades() {
    platform::Grid& g = MSFlexGrid1;
    Currency pendiente = Currency::fromDouble(Cantidad);
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        Currency s = std::max(cantidadlotes::celda(g, r, ColStock), Currency());
        if (s > pendiente) s = pendiente;
        if (s == Currency() && pendiente > Currency()) s = pendiente;
        pendiente -= s;
        g.setTextMatrix(r, ColCantidad, cantidadlotes::texto(s));
        if (pendiente <= Currency()) break;
    }
}

void CargaLotesySeries::ProponeCantidades() {
    // A stock that other lines took below zero offers nothing.
    propone(Currency::fromDouble(Cantidad), ColStock, ColCantidad);
}

// Copies the first row's entry into the blank rows below it. This never applies to a column of
// serials, which must not repeat.
void CargaLotesySeries::CompletaTodoIgual() {
    if (EsConsultaDeSerieLote || esColumnaDeSeries(ColEntrada)) return;
    platform::Grid& g = MSFlexGrid1;
    if (g.rows() <= g.fixedRows()) return;
    const QString v = trimBlanks(g.textMatrix(g.fixedRows(), ColEntrada));
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (trimBlanks(g.textMatrix(r, ColEntrada)).isEmpty()) g.setTextMatrix(r, ColEntrada, v);
}

// ---- the cell editor

bool CargaLotesySeries::esColumnaDeSeries(int Col) const {
    // In the lot-and-serial layout the serials are in ColSerieEntrada; otherwise the entry column
    // holds serials only for a serial-only article.
    if (EsConsultaDeSerieLote) return false;
    if (EsSerieYLote) return Col == ColSerieEntrada;
    return Col == ColEntrada && EsSerie && !EsLote;
}

bool CargaLotesySeries::columnaEditable(int Col) const {
    if (EsConsultaDeSerieLote) return Col == ColCantidad;
    return Col == ColEntrada || (EsSerieYLote && Col == ColSerieEntrada);
}

// The defaults allow 25 characters. The choosing mode's quantity columns take a "Cantidad" field
// with no length limit.
void CargaLotesySeries::Text_Propiedades(EditorCelda& Texto, int Col) {
    Texto.DataField.clear();
    Texto.MaxLength = 25;
    Texto.Tag.clear();
    if (EsConsultaDeSerieLote && (Col == ColStock || Col == ColCantidad)) {
        Texto.DataField = QStringLiteral("Cantidad");
        Texto.MaxLength = 0;
    }
}

std::optional<QString> CargaLotesySeries::valorRechazado(int Fila, int Col, const QString& valor) {
    const platform::Grid& g = MSFlexGrid1;
    if (EsConsultaDeSerieLote) {
        if (Col != ColCantidad) return std::nullopt;
        const auto q = cantidadlotes::lee(valor);
        if (!q) return QStringLiteral("La Cantidad informada no es un número válido");
        if (*q < Currency()) return QStringLiteral("La Cantidad no puede ser Menor a Cero");
        // A fraction is refused both by its written decimals and by the Currency value: "2.5" is
        // refused and "3.0000" is accepted.
        if (cantidadlotes::decimales(valor) > 4 || q->raw() % Currency::Scale != 0)
            return QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
        // A non-empty Deposito replaces IdDeposito; a blank IdDeposito becomes "Ignorar".
        IdDeposito = !Deposito.isEmpty()                ? Deposito
                     : trimBlanks(IdDeposito).isEmpty() ? QStringLiteral("Ignorar")
                                                        : IdDeposito;
        // Every row of a lot or a serial holds its stock; the row without either takes the rest.
        const lecturas::LoteSerie ls = lecturas::separa(clave(Fila));
        // Only the row with neither lot nor serial may go beyond the stock shown.
        if ((!ls.lote.isEmpty() || !ls.serie.isEmpty()) && *q > cantidadlotes::celda(g, Fila, ColStock))
            return QStringLiteral("La Cantidad supera a la cantidad disponible en Stock");
        return std::nullopt;
    }
    if (!esColumnaDeSeries(Col)) return std::nullopt;
    const QString serie = numeroDeSerie(valor);
    if (serie.isEmpty()) return std::nullopt;
    // Serials are compared by the part before "*", case ignored, against every other row of the
    // same column; a blank value is always accepted.
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (r != Fila && cptes::igual(numeroDeSerie(g.textMatrix(r, Col)), serie))
            return QStringLiteral("El Número de Serie ya fue informado en otra fila");
    return std::nullopt;
}

void CargaLotesySeries::valorEscrito(int Fila, int Col) {
    // The first lot typed goes to every unit that has none yet.
    if (!EsConsultaDeSerieLote && Fila == MSFlexGrid1.fixedRows() && Col == ColEntrada) CompletaTodoIgual();
}

// On the last row the row stays the same. In the lot-and-serial layout, Enter in the lot column
// goes to the serial of the same row.
bool CargaLotesySeries::MueveConEnter() {
    platform::Grid& g = MSFlexGrid1;
    const bool ultima = g.row() >= g.rows() - 1;
    if (EsConsultaDeSerieLote) {
        if (!ultima) g.setRow(g.row() + 1);
        g.setCol(ColCantidad);
    } else if (EsSerieYLote && g.col() == ColEntrada) {
        g.setCol(ColSerieEntrada);
    } else if (!ultima) {
        g.setRow(g.row() + 1);
        g.setCol(ColEntrada);
    }
    return false;
}

// ---- toolbar

void CargaLotesySeries::Toolbar1_ButtonClick(int Boton) {
    platform::Grid& g = MSFlexGrid1;
    const int col = g.col();
    // The header row and any column that is not editable are ignored.
    if (g.row() < g.fixedRows() || !columnaEditable(col)) return;
    if (Boton == 1 && esColumnaDeSeries(col)) {
        platform::msgBox(
            QStringLiteral("Un Número de Serie no puede repetirse: no se copia a las demas celdas"),
            platform::mb::Exclamation, kAviso);
        return;
    }
    // Button 1 copies the current cell down to every row below it, and button 2 clears those rows;
    // other buttons change nothing.
    const QString v = Boton == 1 ? trimBlanks(g.text()) : QString();
    if (Boton != 1 && Boton != 2) return;
    for (int r = g.row() + 1; r < g.rows(); ++r)
        g.setTextMatrix(r, col, v);
}

// ---- acceptance

bool CargaLotesySeries::ValidaCantidadCantidadPedida() const {
    // Requires an exact match between the sum of the rows and the quantity asked for.
    return SumaFilas(-1) == Currency::fromDouble(Cantidad);
}

// Each row adds its key and a "|", so two rows (L1, S1) and (L2, blank) give "|L1", the mark,
// "S1|L2", the mark and "|". The result is empty only when there are no data rows.
QString CargaLotesySeries::ArmaListaLoteSerie() const {
    QString lista = QStringLiteral("|");
    for (int r = MSFlexGrid1.fixedRows(); r < MSFlexGrid1.rows(); ++r)
        lista += clave(r) + QLatin1Char('|');
    return lista == QLatin1String("|") ? QString() : lista;
}

// A shortfall can still be accepted through sumaAceptada. The keys and the quantities are stored
// in the same row order, which VerificaAnteriores pairs again by position.
bool CargaLotesySeries::aceptaEleccion() {
    if (!validaColumna(ColCantidad)) return false;
    if (!ValidaCantidadCantidadPedida() &&
        !sumaAceptada(SumaFilas(-1), Cantidad, MostrarForm,
                      QStringLiteral("El Stock es Menor a la cantidad solicitada ")))
        return false;
    Lotes = ArmaListaLoteSerie();
    Series = ArmaListaColumna(ColCantidad);
    return true;
}

bool CargaLotesySeries::aceptaIngreso() {
    platform::Grid& g = MSFlexGrid1;
    CompletaTodoIgual();
    const int colSeries = EsSerieYLote ? int(ColSerieEntrada) : int(ColEntrada);
    const bool asterisco = EsSerie && FormatoSerieAsterisco && esColumnaDeSeries(colSeries);
    // With the asterisk setting, each filled serial must be written as "serial * quantity".
    if (asterisco) {
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            const QString v = trimBlanks(g.textMatrix(r, colSeries));
            if (v.isEmpty() || v.contains(QLatin1Char('*'))) continue;
            platform::msgBox(
                QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD "
                               "\r\nVerifique la configuracion del sistema - Stock / Otros"),
                platform::mb::OKOnly, QString());
            return false;
        }
    }
    // Every unit of an article with lots, serials or sizes needs its value; with the
    // "serial * quantity" form one serial may stand for several units.
    if (EsLote || EsSerie || EsTalle) {
        const QList<int> columnas =
            EsSerieYLote ? QList<int>{ColEntrada, ColSerieEntrada} : QList<int>{ColEntrada};
        for (int col : columnas) {
            // With the asterisk form, a single filled serial is enough for the whole serial
            // column.
            const bool unoBasta = asterisco && col == colSeries;
            int blanca = -1, llenas = 0;
            for (int r = g.fixedRows(); r < g.rows(); ++r) {
                if (!trimBlanks(g.textMatrix(r, col)).isEmpty())
                    ++llenas;
                else if (blanca < 0)
                    blanca = r;
            }
            // A column passes when it has no blank row. Otherwise the cursor goes to the first
            // blank row before the message is shown.
            if (blanca < 0 || (unoBasta && llenas > 0)) continue;
            const QString que = esColumnaDeSeries(col) ? QStringLiteral("el Número de Serie")
                                : EsTalle              ? QStringLiteral("Talle, Color y Sexo")
                                                       : QStringLiteral("el Número de Lote");
            g.setRow(blanca);
            g.setCol(col);
            platform::msgBox(QStringLiteral("Debe informar ") + que + QStringLiteral(" de cada unidad"),
                             platform::mb::Critical, kAviso);
            return false;
        }
    }
    if (esColumnaDeSeries(colSeries) && !validaColumna(colSeries)) return false;
    // Entry fills only the lists that the article uses and clears the other, so that no stale list
    // is left from an earlier kind of entry.
    if (EsSerieYLote) {
        Lotes = ArmaListaColumna(ColEntrada);
        Series = ArmaListaColumna(ColSerieEntrada);
    } else if (EsLote) {
        Lotes = ArmaListaColumna(ColEntrada);
        Series.clear();
    } else {
        Series = ArmaListaColumna(ColEntrada);
        Lotes.clear();
    }
    return true;
}

void CargaLotesySeries::CmdAceptar_Click() {
    aceptaConPasos([this] { return EsConsultaDeSerieLote ? aceptaEleccion() : aceptaIngreso(); });
}
