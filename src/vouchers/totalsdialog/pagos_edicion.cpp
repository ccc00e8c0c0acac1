// The payment grid's floating editor, the quick entry, the F5 lookups and the card prompt.
#include "vouchers/totalsdialog/dialogopagos.h"

#include "articulos/redondeo.h"
#include "vouchers/payments/cuentas.h"
#include "vouchers/payments/cuotas.h"

#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"
#include "shell/modglobal.h"

#include <QCoreApplication>

using platform::Currency;
using platform::trimBlanks;

namespace {

// Key codes compared against both KeyCode and KeyAscii arguments; kEnter stands for 13 in either.
constexpr int kEnter = 13, kEsc = 27, kArriba = 38, kAbajo = 40, kInsert = 45, kDelete = 46;

bool igual(const QString& a, const char* b) {
    return trimBlanks(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Only these three keys make the editor validate its text and move on.
bool navegacion(int KeyCode) {
    return KeyCode == kEnter || KeyCode == kArriba || KeyCode == kAbajo;
}

} // namespace

// ---- kinds of a payment row, by its account code

namespace {
struct TipoFila {
    bool efectivoOTarjeta = false; // cash, withholding or card
    bool chequeEnCartera = false;
    bool documento = false; // "NC"/"CB" on a sale, "PG"/"NCC" on a purchase
    bool moneda = false;    // foreign currency
};

// A row is classified by its account code. compra switches the document codes to the supplier's.
// moneda holds when the Moneda column's leading number is above 1.
TipoFila tipoFila(const platform::Grid& g, int fila, bool compra) {
    TipoFila t;
    const QString codigo = g.textMatrix(fila, ColPagos::Cuenta);
    t.efectivoOTarjeta = ast::EsMedioPagoEfectivo(codigo) || ast::EsMedioPagoTarjeta(codigo);
    t.chequeEnCartera = ast::EsMedioPagoCheque(codigo) && !ast::EsCuentaBancaria(codigo);
    t.documento =
        compra ? igual(codigo, "PG") || igual(codigo, "NCC") : igual(codigo, "NC") || igual(codigo, "CB");
    t.moneda = DB_Dll::leadingNumber(g.textMatrix(fila, ColPagos::Moneda)) > 1;
    return t;
}
} // namespace

void DialogoPagos::moverseA(int fila, int columna) {
    MSFlexGrid2.setRow(fila);
    MSFlexGrid2.setCol(columna);
}

// On the last row a new row is appended first, so the cursor always lands on an account cell.
void DialogoPagos::siguienteFila() {
    if (MSFlexGrid2.row() < MSFlexGrid2.rows() - 1) {
        moverseA(MSFlexGrid2.row() + 1, ColPagos::Cuenta);
    } else {
        MSFlexGrid2.setRows(MSFlexGrid2.rows() + 1);
        moverseA(MSFlexGrid2.rows() - 1, ColPagos::Cuenta);
    }
}

void DialogoPagos::pruebaDesplazamiento() {
    const platform::Grid& g = MSFlexGrid2;
    // Scrolls one row when the current cell's bottom passes the grid's visible height. A height of
    // 0 skips the check.
    if (g.height() > 0 && g.height() < g.cellTop() + g.cellHeight()) MSFlexGrid2.setTopRow(g.topRow() + 1);
}

void DialogoPagos::commitEditor() {
    // A hidden editor has nothing pending, so a second call writes nothing.
    if (!txtEdit2.Visible()) return;
    MSFlexGrid2.setText(txtEdit2.Text());
    txtEdit2.setVisible(false);
}

// ---- opening the editor and moving the cursor

void DialogoPagos::MsflexGridEdt(int KeyAscii) {
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("MSFLEXGRIDEDT"),
                                        platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                        {platform::err::InvalidCall});
    try {
        platform::Grid& g = MSFlexGrid2;
        // The column is read once, before any step; siguienteFila below may move the cursor.
        const int col = g.col();
        bool cerrada = false;
        pasos([&] {
            const TipoFila t = tipoFila(g, g.row(), pEsProveedores);
            const auto en = [col](std::initializer_list<int> cols) {
                for (int c : cols)
                    if (c == col) return true;
                return false;
            };
            const auto comunes = {int(ColPagos::Clearing), int(ColPagos::Numero), int(ColPagos::Serie),
                                  int(ColPagos::Vencimiento), int(ColPagos::CodBanco)};
            // cerrada means the editor does not open on this column. On the supplier side,
            // MedioDePago is also locked, and a portfolio cheque's amount, due date and clearing
            // are locked too, since AgregaCheque fills them. A foreign-currency amount is never
            // typed: the cursor jumps to the next row instead. On a cash-invoice sale, that jump
            // also refreshes the default payment.
            if (pEsProveedores) {
                cerrada = en({ColPagos::Descripcion, ColPagos::Banco, ColPagos::MedioDePago}) ||
                          (t.efectivoOTarjeta && en(comunes)) ||
                          (t.chequeEnCartera &&
                           en({ColPagos::Importe, ColPagos::Vencimiento, ColPagos::Clearing})) ||
                          (t.documento && en({ColPagos::Clearing, ColPagos::Serie}));
                if (!cerrada && t.moneda && col == ColPagos::Importe) {
                    siguienteFila();
                    cerrada = true;
                }
            } else {
                cerrada = en({ColPagos::Descripcion, ColPagos::Banco}) ||
                          (t.efectivoOTarjeta && en(comunes)) ||
                          (t.documento && en({ColPagos::Clearing, ColPagos::Serie}));
                if (!cerrada && t.moneda && col == ColPagos::Importe) {
                    siguienteFila();
                    if (pEsFacturaContado) MediosPagoDefault();
                    cerrada = true;
                }
            }
        });
        if (cerrada) return;
        pasos([&] { txtEdit2.setVisible(true); });
        pasos([&] { TextPropiedades(txtEdit2, g.col()); });
        pasos([&] {
            // A code above 32, or a negative one, starts the editor holding just that character,
            // replacing the cell. Codes 0 to 32, such as the 32 sent by a double click, open it
            // with the cell's current text.
            if (KeyAscii < 0 || KeyAscii > 32) {
                txtEdit2.setText(QString(QChar(char16_t(KeyAscii))));
                txtEdit2.setSeleccion(1, 0);
            } else {
                txtEdit2.setText(g.text());
                txtEdit2.setSeleccion(1000, 0);
            }
        });
        pasos([&] { pruebaDesplazamiento(); });
        pasos([&] { Enfocar(txtEdit2.objectName()); });
    } catch (const platform::PasoAbandonado&) {
    }
}

void DialogoPagos::EditKeyCode(int KeyCode, int) {
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("EditKeyCode"),
                                        platform::mb::AbortRetryIgnore | platform::mb::Critical,
                                        {platform::err::InvalidCall});
    platform::Grid& g = MSFlexGrid2;
    // Focus returns to the grid. If focusing fails or the editor is still visible,
    // MSFlexGrid2_GotFocus commits the editor and recomputes totals.
    const auto alGrid = [&] {
        pasos([&] {
            if (!Enfocar(QStringLiteral("MSFlexGrid2")) || txtEdit2.Visible()) MSFlexGrid2_GotFocus();
        });
        pasos([&] { DejarPasarEventos(); });
    };
    try {
        switch (KeyCode) {
        case kEsc:
            pasos([&] { txtEdit2.setVisible(false); });
            pasos([&] { Enfocar(QStringLiteral("MSFlexGrid2")); });
            break;
        case kEnter:
            alGrid();
            pasos([&] {
                // For a grid named msflexgrid2 the last column is Clearing, otherwise column 0.
                // Enter there goes to the next row's account.
                const int ultima = igual(g.name(), "msflexgrid2") ? int(ColPagos::Clearing) : 0;
                if (g.col() == ultima) {
                    siguienteFila();
                    return;
                }
                const TipoFila t = tipoFila(g, g.row(), pEsProveedores);
                // Unlike t.documento, this looks only at NC and CB, whatever side the dialog is
                // on.
                const bool documento = igual(g.textMatrix(g.row(), ColPagos::Cuenta), "NC") ||
                                       igual(g.textMatrix(g.row(), ColPagos::Cuenta), "CB");
                switch (g.col()) {
                // Enter order: a cash or card row goes from account to amount, then to the next
                // row. Other rows go from account to bank code, then to series. From number they
                // go to due date, or straight to amount for NC/CB. From amount they go to
                // clearing, except NC/CB, which go to the next row. Any other column advances by
                // one.
                case ColPagos::Cuenta:
                    g.setCol(t.efectivoOTarjeta ? ColPagos::Importe : ColPagos::CodBanco);
                    break;
                case ColPagos::CodBanco:
                    g.setCol(ColPagos::Serie);
                    break;
                case ColPagos::Numero:
                    g.setCol(documento ? ColPagos::Importe : ColPagos::Vencimiento);
                    break;
                case ColPagos::Importe:
                    if (t.efectivoOTarjeta || documento)
                        siguienteFila();
                    else
                        g.setCol(ColPagos::Clearing);
                    break;
                default:
                    g.setCol(g.col() + 1);
                    break;
                }
            });
            break;
        case kArriba:
            alGrid();
            pasos([&] {
                // Up stops at the first data row, and Down stops at the last one without adding
                // rows.
                if (g.row() > g.fixedRows()) g.setRow(g.row() - 1);
            });
            break;
        case kAbajo:
            alGrid();
            pasos([&] {
                if (g.row() < g.rows() - 1) moverseA(g.row() + 1, ColPagos::Cuenta);
            });
            break;
        default:
            break;
        }
        pasos([&] { pruebaDesplazamiento(); });
    } catch (const platform::PasoAbandonado&) {
    }
}

void DialogoPagos::MsflexKey(int KeyCode) {
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("MsflexKey"));
    try {
        pasos([&] {
            // Delete removes or empties the current row through PagoCpteMPVaciaLinea; Insert adds
            // an empty row right after it.
            if (KeyCode == kDelete)
                PagoCpteMPVaciaLinea(MSFlexGrid2.row());
            else if (KeyCode == kInsert)
                MSFlexGrid2.addItem(QString(), MSFlexGrid2.row() + 1);
        });
    } catch (const platform::PasoAbandonado&) {
    }
}

// ---- grid and editor events

void DialogoPagos::MSFlexGrid2_EnterCell() {
    // The editor's properties follow the new column, so a later F5 finds the right Tag.
    EditorActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
}

void DialogoPagos::MSFlexGrid2_LeaveCell() {
    commitEditor();
}

void DialogoPagos::MSFlexGrid2_GotFocus() {
    EditorActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
    if (!txtEdit2.Visible()) return;
    commitEditor();
    ObtieneTotales();
}

void DialogoPagos::MSFlexGrid2_KeyPress(int& KeyAscii) {
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
    // The key either opens the editor or, on a locked column, does nothing.
    MsflexGridEdt(KeyAscii);
    // The editor has the character; the grid does not take it.
    KeyAscii = 0;
}

void DialogoPagos::MSFlexGrid2_DblClick() {
    MsflexGridEdt(32);
    EditorActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
}

void DialogoPagos::MSFlexGrid2_KeyDown(int KeyCode, int) {
    // Delete and Insert are handled first; the totals and the change banner are then refreshed on
    // every key down.
    MsflexKey(KeyCode);
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
    EditorActivo = &txtEdit2;
    txtEdit2.setText(trimBlanks(txtEdit2.Text()));
    MuestraVuelto();
}

void DialogoPagos::txtEdit2_GotFocus() {
    txtEdit2.setBackColor(ModGlobal::gColorFondo);
    txtEdit2.setForeColor(ModGlobal::gColorLetra);
    EditorActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
    // The account column and any column with a lookup get their whole text selected on focus, so
    // typing replaces it.
    if (igual(txtEdit2.DataField, "MP_Cuenta") || !txtEdit2.Tag.isEmpty())
        txtEdit2.setSeleccion(0, int(trimBlanks(txtEdit2.Text()).size()));
}

void DialogoPagos::txtEdit2_KeyPress() {
    TextPropiedades(txtEdit2, MSFlexGrid2.col());
    EditorActivo = &txtEdit2;
}

void DialogoPagos::txtEdit2_KeyDown(int KeyCode, int Shift) {
    // A validation error keeps the cursor where it is. The amount column refreshes the default
    // payment whether or not validation failed.
    if (!navegacion(KeyCode)) return;
    CampoValida(txtEdit2);
    if (!mErrorCampo) EditKeyCode(KeyCode, Shift);
    if (igual(txtEdit2.DataField, "MP_IMPORTE")) MediosPagoDefault();
}

void DialogoPagos::txtEdit2_LostFocus() {
    txtEdit2.setBackColor(colores::Blanco);
    txtEdit2.setForeColor(colores::Negro);
}

// ---- quick entry

void DialogoPagos::TxtAux1_GotFocus() {
    TxtAux1.setBackColor(ModGlobal::gColorFondo);
    TxtAux1.setForeColor(ModGlobal::gColorLetra);
    TxtAux1.setSeleccion(0, int(trimBlanks(TxtAux1.Text()).size()));
    TxtAux2.setBackColor(colores::Blanco);
    // The quick entry always works on the grid's last row.
    moverseA(MSFlexGrid2.rows() - 1, ColPagos::Cuenta);
    TextPropiedades(TxtAux1, ColPagos::Cuenta);
    EditorActivo = &TxtAux1;
}

void DialogoPagos::TxtAux1_KeyDown() {
    // A card swiped into the code box must not stay readable on the screen.
    if (trimBlanks(TxtAux1.Text()).size() > 10) {
        TxtAux1.setForeColor(colores::Blanco);
        TxtAux1.setBackColor(colores::Blanco);
    }
}

void DialogoPagos::TxtAux1_KeyPress(short& KeyAscii) {
    const QString codigo = trimBlanks(TxtAux1.Text());
    if (KeyAscii == kEnter && codigo.size() > 10) {
        // No code is that long: it is what a card reader typed. Dropped, and not kept.
        KeyAscii = 0;
        TxtAux1.setText(QString());
        return;
    }
    // Enter with an empty code does nothing.
    if (KeyAscii != kEnter || codigo.isEmpty()) return;
    platform::Grid& g = MSFlexGrid2;
    moverseA(g.rows() - 1, ColPagos::Cuenta);
    // If the last row already has an account, a new row is appended so the code never overwrites
    // one.
    if (!trimBlanks(g.textMatrix(g.row(), ColPagos::Cuenta)).isEmpty()) {
        g.setRows(g.rows() + 1);
        moverseA(g.rows() - 1, ColPagos::Cuenta);
    }
    TextPropiedades(TxtAux1, ColPagos::Cuenta);
    EditorActivo = &TxtAux1;
    CampoValida(TxtAux1);
    // An invalid code clears the account cell, and focus stays in the code box.
    if (mErrorCampo) {
        g.setTextMatrix(g.row(), ColPagos::Cuenta, QString());
        return;
    }
    // The code is stored right-aligned to width 4.
    g.setTextMatrix(g.row(), ColPagos::Cuenta, Utiles().AlineaDerecha(codigo, 4));
    Enfocar(TxtAux2.objectName());
    LblDescAux.setCaption(g.textMatrix(g.row(), ColPagos::Descripcion));
    const QString obs = g.textMatrix(g.row(), ColPagos::Observaciones);
    // A row whose Observaciones starts with '@' takes its amount at once, as if Enter were pressed
    // in the amount box.
    if (obs.startsWith(QLatin1Char('@'))) {
        short enter = kEnter;
        TxtAux2_KeyPress(enter);
    }
}

void DialogoPagos::TxtAux1_LostFocus() {
    TxtAux1.setBackColor(colores::Blanco);
    TxtAux1.setForeColor(colores::Negro);
}

void DialogoPagos::TxtAux2_GotFocus() {
    TxtAux2.setBackColor(ModGlobal::gColorFondo);
    TxtAux2.setForeColor(ModGlobal::gColorLetra);
    TxtAux2.setSeleccion(0, int(trimBlanks(TxtAux2.Text()).size()));
    TxtAux1.setBackColor(colores::Blanco);
    if (trimBlanks(TxtAux1.Text()).isEmpty()) Enfocar(TxtAux1.objectName());
}

void DialogoPagos::TxtAux2_KeyPress(short& KeyAscii) {
    if (KeyAscii != kEnter) return;
    platform::Grid& g = MSFlexGrid2;
    moverseA(g.rows() - 1, ColPagos::Importe);
    TextPropiedades(TxtAux2, ColPagos::Importe);
    EditorActivo = &TxtAux2;
    // An amount above zero is written into the row. Zero or a negative amount keeps what
    // validation of the code placed there.
    if (Importe(TxtAux2) > Currency()) g.setTextMatrix(g.row(), ColPagos::Importe, TxtAux2.Text());
    CampoValida(TxtAux2);
    if (mErrorCampo) return;
    MediosPagoDefault();
    // After a valid entry, a fresh row is appended and both boxes are cleared for the next
    // payment.
    g.setRows(g.rows() + 1);
    moverseA(g.rows() - 1, ColPagos::Cuenta);
    pruebaDesplazamiento();
    Enfocar(TxtAux1.objectName());
    TxtAux1.setText(QString());
    TxtAux2.setText(QString());
}

void DialogoPagos::TxtAux2_LostFocus() {
    TxtAux2.setBackColor(colores::Blanco);
    TxtAux2.setForeColor(colores::Negro);
}

void DialogoPagos::ImgMP_Click(int Index) {
    // Each shortcut image carries an account code in its Tag. A click acts as typing that code and
    // pressing Enter. Indexes outside 0..kRapidos-1 are ignored.
    if (Index < 0 || Index >= kRapidos) return;
    TxtAux1.setText(ImgMP[Index].Tag);
    short enter = kEnter;
    TxtAux1_KeyPress(enter);
}

// ---- F5 lookups and portfolio cheques

void DialogoPagos::CmdConsultar() {
    // F5 works on the last active editor, and its Tag picks the lookup. Empty gives the
    // payment-account chooser; V_TA_BANCOS gives the bank list; SERIE gives portfolio cheques
    // (supplier side only); FECHA gives the date picker. Any other tag is treated as a table name
    // for Def_QConsulta.
    if (!EditorActivo) return;
    CajaTexto& editor = *EditorActivo;
    const QString tag = editor.Tag;
    QString valor;
    bool fecha = false;
    if (tag.isEmpty()) {
        valor = ModGlobal::ElegirCuentaMedioPago();
    } else if (igual(tag, "V_TA_BANCOS")) {
        Lib_ClsCons3& consultas = ModGlobal::gConsultas();
        consultas.CampoDevuelto = QStringLiteral("IDBANCO");
        QString campo, condicion;
        consultas.ConsultaSearch(
            QStringLiteral("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS ORDER BY DESCRIPCION"),
            &consultas.CmpsDevueltos, QString(), campo, condicion);
        valor = trimBlanks(consultas.ValorDevuelto.toString());
    } else if (igual(tag, "SERIE")) {
        if (!pEsProveedores) return;
        Lib_ClsCons3& consultas = ModGlobal::gConsultas();
        consultas.CampoDevuelto = QStringLiteral("NROCOMPROBANTEBANCARIO");
        consultas.CmpsDevueltos << QStringLiteral("Banco") << QStringLiteral("ChPropio");
        QString campo, condicion;
        consultas.ConsultaSearch(
            QStringLiteral(
                " SELECT "
                "V_ChequesEnCartera.VENCIMIENTO,V_ChequesEnCartera.IMPORTE,V_ChequesEnCartera.IdBanco "
                "AS Banco, ") +
                QStringLiteral(
                    " ISNULL(V_ChequesEnCartera.CuentaOrigen,V_ChequesEnCartera.CUENTA) AS "
                    "Cuenta,ISNULL(MA_CUENTAS1.DESCRIPCION, MA_CUENTAS.DESCRIPCION) AS cDescripcion, ") +
                QStringLiteral(" V_ChequesEnCartera.NroComprobanteBancario, V_ChequesEnCartera.ChPropio FROM "
                               "V_ChequesEnCartera LEFT OUTER JOIN MA_CUENTAS MA_CUENTAS1 ON "
                               "V_ChequesEnCartera.CuentaOrigen = MA_CUENTAS1.CODIGO LEFT ") +
                QStringLiteral(
                    " Outer Join MA_CUENTAS ON V_ChequesEnCartera.Cuenta = MA_CUENTAS.Codigo ORDER BY "
                    "V_ChequesEnCartera.VENCIMIENTO"),
            &consultas.CmpsDevueltos, QString(), campo, condicion);
        const QString cheque = consultas.ValorDevuelto.toString();
        // Cancelling the cheque lookup leaves the row untouched. The bank comes from the first
        // returned field, which is Banco.
        if (cheque.isEmpty()) return;
        const QString banco = consultas.Valores.isEmpty() ? QString() : consultas.Valores.first().toString();
        AgregaCheque(banco, cheque);
        if (!trimBlanks(cheque).isEmpty()) {
            // Once the cheque fills the row, its account is put in the editor and Down is sent, so
            // the row is validated and the cursor moves.
            editor.setText(MSFlexGrid2.textMatrix(MSFlexGrid2.row(), ColPagos::Cuenta));
            txtEdit2_KeyDown(kAbajo, 0);
        }
        return;
    } else if (igual(tag, "FECHA")) {
        // A date column offers the date picker.
        QDate dia;
        if (const auto escrito = platform::parseDateTime(editor.Text())) dia = escrito->date();
        if (!platform::op().pickDate(dia)) return;
        valor = platform::formatDate(dia);
        fecha = true;
    } else {
        QString tabla = tag, columnas, clave, item, condicion;
        bool directa = false;
        Def_QConsulta::ConsultaTabla(tabla, columnas, clave, item, directa, condicion);
        valor = clave;
    }
    // A COMPROBANTES lookup runs but writes nothing back.
    if (igual(tag, "COMPROBANTES")) return;
    editor.setText(fecha ? valor : trimBlanks(valor));
    // The chosen value is written, then Enter is sent to the box, so it goes through the usual
    // validation and cursor movement.
    if (igual(editor.Name, "txtfields")) {
        TxtFields_KeyDown(editor.Index, kEnter, 0);
    } else if (igual(editor.Name, "txtedit2")) {
        txtEdit2.setVisible(true);
        Enfocar(txtEdit2.objectName());
        txtEdit2_KeyDown(kEnter, 0);
    }
}

void DialogoPagos::AgregaCheque(const QString& CodBanco, const QString& NroCheque) {
    const Utiles u;
    const QString numero = trimBlanks(NroCheque);
    // A number without "-" has no series: the whole text is the number.
    const qsizetype guion = numero.indexOf(QLatin1Char('-'));
    // "0012-3456" gives series "0012" and number "3456". The query still matches on the whole
    // text.
    const QString serie = guion < 0 ? QString() : numero.left(guion);
    const QString nro = guion < 0 ? numero : numero.mid(guion + 1);
    platform::db::Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral("SELECT * FROM V_ChequesEnCartera  with(nolock)  Where IdBanco = ") +
            DB_Dll::SQLValue(u.AlineaDerecha(CodBanco, 4), QStringLiteral("'")) +
            QStringLiteral(" and NroComprobanteBancario = ") + DB_Dll::SQLValue(numero, QStringLiteral("'")),
        rs);
    // Only a cheque found in the portfolio fills the row; the recordset is closed either way.
    if (rs.State() != 0 && !rs.Bof()) {
        platform::Grid& g = MSFlexGrid2;
        const int fila = g.row();
        g.setTextMatrix(fila, ColPagos::CodBanco, CodBanco);
        g.setTextMatrix(fila, ColPagos::Serie, serie);
        g.setTextMatrix(fila, ColPagos::Numero, nro);
        g.setTextMatrix(fila, ColPagos::Importe,
                        u.TextoAMoneda(rs.value(QStringLiteral("Importe"))).toString());
        g.setTextMatrix(fila, ColPagos::Vencimiento,
                        platform::standardText(u.ValorCampo(rs.value(QStringLiteral("vencimiento")))));
        g.setTextMatrix(fila, ColPagos::Clearing,
                        platform::standardText(u.ValorCampo(rs.value(QStringLiteral("Clearing")))));
        g.setTextMatrix(fila, ColPagos::Banco,
                        ModGlobal::gDB
                            .DatosTabla(QStringLiteral("V_TA_BANCOS"), CodBanco,
                                        QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"), 8,
                                        QString(), true, false)
                            .toString());
        g.setTextMatrix(fila, ColPagos::Cuenta,
                        ModGlobal::gDB
                            .DatosTabla(QStringLiteral("MA_CUENTAS"),
                                        u.ValorCampo(rs.value(QStringLiteral("Cuenta"))).toString(),
                                        QStringLiteral("CodigoOpcional"), QStringLiteral("Codigo"), 8,
                                        QString(), true, false)
                            .toString());
        g.setTextMatrix(fila, ColPagos::CuentaOrigen,
                        u.ValorCampo(rs.value(QStringLiteral("CuentaOrigen"))).toString());
        // A new row is appended after the filled one, ready for the next payment.
        g.setRows(g.rows() + 1);
        int enFila = 0;
        // The cursor is still on fila, so the check skips the chosen row and finds only earlier
        // copies.
        if (PagoCpteMPDuplicado(trimBlanks(g.textMatrix(fila, ColPagos::Cuenta)),
                                trimBlanks(g.textMatrix(fila, ColPagos::CodBanco)),
                                trimBlanks(g.textMatrix(fila, ColPagos::Serie)) +
                                    trimBlanks(g.textMatrix(fila, ColPagos::Numero)),
                                enFila)) {
            platform::msgBox(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") +
                                 QString::number(enFila),
                             platform::mb::OKOnly, QCoreApplication::applicationName());
            PagoCpteMPVaciaLinea(enFila);
            // The cheque stays once, in the row it was chosen for.
            if (enFila < fila) g.setRow(fila - 1);
        }
    }
    ModGlobal::gDB.CierraRecordset(rs);
}

// ---- card instalments

void DialogoPagos::VerCuotas(const QString& pCuenta, qint16& Cuotas, Currency& ImporteTJT,
                             Currency& ImporteRecargoTJT, Currency& SaldoPagar, QString& lSocio,
                             QString& lCupon, QString& lAutorizo) {
    // The instalment dialog opens only when some record of the card account in TA_MONEDAS_BILLETE
    // has a Recargo above zero.
    const auto pasos = pasosAviso(QStringLiteral("VerCuotas"));
    const Utiles u;
    try {
        bool planes = false;
        pasos([&] {
            platform::db::Recordset rs;
            ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ") +
                                              DB_Dll::SQLValue(pCuenta, QStringLiteral("'")) +
                                              QStringLiteral(" ORDER BY DENOMINACION "),
                                          rs);
            if (rs.State() != 0 && !rs.Bof())
                for (; !rs.Eof() && !planes; rs.MoveNext())
                    planes = u.TextoAMoneda(u.ValorCampo(rs.value(QStringLiteral("Recargo")))) > Currency();
            ModGlobal::gDB.CierraRecordset(rs);
        });
        if (!planes) return;
        Currency abierto;
        pasos([&] {
            const QString caption = lblVuelto.Caption();
            const qsizetype dosPuntos = caption.indexOf(QLatin1Char(':'));
            // The open amount is parsed back from the banner: "Faltante: 120" gives 120. A change
            // banner leaves it at zero.
            if (dosPuntos >= 0 && igual(caption.left(dosPuntos), "Faltante"))
                abierto = u.TextoAMoneda(caption.mid(dosPuntos + 1));
        });
        pasos([&] {
            // SaldoPagar is capped at pTotal; when it is non-zero, it replaces the banner's amount
            // as the card total.
            if (SaldoPagar > pTotal) SaldoPagar = pTotal;
        });
        std::unique_ptr<DialogoCuotas> d = Fabrica<DialogoCuotas>::crear();
        pasos([&] {
            d->pCuenta = pCuenta;
            d->pTotalTjt = redondeo::mostrado(abierto);
            d->pTotalPer = redondeo::mostrado(ImporteCampo(QStringLiteral("PercepIb")) +
                                              ImporteCampo(QStringLiteral("PercepIVA")));
            if (SaldoPagar != Currency()) d->pTotalTjt = redondeo::mostrado(SaldoPagar);
            d->Form_Load();
            d->TxtFields[DialogoCuotas::Socio]->setText(lSocio);
            d->TxtFields[DialogoCuotas::CuponNro]->setText(lCupon);
            d->TxtFields[DialogoCuotas::Autorizacion]->setText(lAutorizo);
        });
        pasos([&] { d->Mostrar(); });
        // A cancelled dialog leaves every output as it came in.
        if (!d->pAceptar) return;
        pasos([&] {
            ImporteRecargoTJT = redondeo::mostrado(d->pRecargoTjt);
            ImporteTJT = redondeo::mostrado(u.TextoAMoneda(d->TxtFields[DialogoCuotas::Importe]->Text()));
            // The instalment count is rounded to the nearest integer, so "3" gives 3.
            Cuotas = qint16(
                std::nearbyint(u.TextoAMoneda(d->TxtFields[DialogoCuotas::Cuotas]->Text()).toDouble()));
            lSocio = d->TxtFields[DialogoCuotas::Socio]->Text();
            lCupon = d->TxtFields[DialogoCuotas::CuponNro]->Text();
            lAutorizo = d->TxtFields[DialogoCuotas::Autorizacion]->Text();
            // For a credit application the count and amount are also kept in scCuotas and
            // scImporte.
            if (esSolicitudCredito) {
                scCuotas = Cuotas;
                scImporte = ImporteTJT;
            }
        });
    } catch (const platform::PasoAbandonado&) {
    }
}
