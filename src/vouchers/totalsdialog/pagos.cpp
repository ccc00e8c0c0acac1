// The payment tab of the totals dialog: the payment grid's set-up and editor properties, the
// payment totals with the balance and change, the default payment and its proposal in the quick
// entry; the editor is in pagos_edicion.cpp and the checks of the cells in pagos_validacion.cpp.
#include "vouchers/totalsdialog/dialogopagos.h"

#include "articulos/redondeo.h"
#include "vouchers/payments/bancos.h"
#include "vouchers/payments/cuentas.h"
#include "vouchers/payments/modmediosdepago.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QFileInfo>

#include <cmath>

using platform::Currency;
using platform::trimBlanks;

// ---- grid set-up and editor properties

void DialogoPagos::InicializaGrids() {
    const platform::Pasos paso = platform::pasosSinAviso();
    paso([this] {
        ModMediosDePago::InicializaGridsMP(MSFlexGrid2, [this](const QString& t) { return AnchoTexto(t); });
    });
    paso([this] { MSFlexGrid2.setRedraw(true); });
    paso([this] { txtEdit2.setVisible(false); });
    paso([this] {
        // The leading number of the configured value, rounded to the nearest integer, becomes the
        // check box's value; for example, "1" checks it.
        const double valor = DB_Dll::leadingNumber(ModGlobal::Cfg(ClaveImprimeRecibo()));
        ChkImprimeCobranza.setValue(int(std::nearbyint(valor)));
    });
}

void DialogoPagos::TextPropiedades(CajaTexto& Texto, int Columna) {
    // Only the grid editor and the two quick-entry boxes are reconfigured; any other box is left
    // as it is. DataField, Tag and MaxLength are reset first, so a column not in the switch leaves
    // the box with none of them and MaxLength 0. Tag later picks the F5 lookup in CmdConsultar.
    const QString nombre = trimBlanks(Texto.Name);
    if (nombre.compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) != 0 &&
        nombre.compare(QLatin1String("TXTAUX1"), Qt::CaseInsensitive) != 0 &&
        nombre.compare(QLatin1String("TXTAUX2"), Qt::CaseInsensitive) != 0)
        return;
    Texto.DataField.clear();
    Texto.Tag.clear();
    Texto.MaxLength = 0;
    switch (Columna) {
    case ColPagos::Cuenta:
        Texto.DataField = QStringLiteral("MP_Cuenta");
        Texto.MaxLength = 4;
        break;
    case ColPagos::Descripcion:
        Texto.DataField = QStringLiteral("MP_Descripcion");
        break;
    case ColPagos::CodBanco:
        Texto.DataField = QStringLiteral("MP_Banco");
        Texto.Tag = QStringLiteral("V_TA_BANCOS");
        Texto.MaxLength = 4;
        break;
    case ColPagos::Serie:
        Texto.DataField = QStringLiteral("MP_Serie");
        Texto.Tag = QStringLiteral("Serie");
        Texto.MaxLength = 8;
        break;
    case ColPagos::Numero:
        Texto.DataField = QStringLiteral("MP_Comprobante");
        break;
    case ColPagos::Vencimiento:
        Texto.DataField = QStringLiteral("MP_Vencimiento");
        Texto.Tag = QStringLiteral("FECHA");
        Texto.MaxLength = 10;
        break;
    case ColPagos::Importe:
        Texto.DataField = QStringLiteral("MP_Importe");
        break;
    case ColPagos::Clearing:
        Texto.DataField = QStringLiteral("MP_CLEARING");
        break;
    default:
        break;
    }
    // Called once, after all three properties hold their final values.
    Texto.propiedadesCambiadas();
}

// ---- payment totals, balance and change

Currency DialogoPagos::Saldo() const {
    // The amount still owed is debits plus surcharge minus collected. A positive result means
    // money is missing; a negative one is change. For example, debits 100, surcharge 5 and
    // collected 120 give -15.
    return Importe(TxtTot_Debitos) + Importe(TxtImporteRecargo) - Importe(TxtTot_Cobrado);
}

void DialogoPagos::ObtieneTotales(bool* lerror) {
    const Utiles u;
    const platform::Pasos paso = platform::pasosSinAviso();
    Currency A, C;
    const Currency Cred;
    paso([&] {
        // Row 0 is the header, so data rows start at 1.
        for (int r = 1; r < MSFlexGrid2.rows(); ++r) {
            A += u.TextoAMoneda(MSFlexGrid2.textMatrix(r, ColPagos::Importe));
            const QString obs = MSFlexGrid2.textMatrix(r, ColPagos::Observaciones);
            // An Observaciones cell starting with '@' holds a surcharge amount after the sign;
            // "@12.50" adds 12.50 to C.
            if (obs.startsWith(QLatin1Char('@'))) C += u.TextoAMoneda(obs.mid(1));
            // Each amount cell is rewritten in its rounded text in the same pass.
            MSFlexGrid2.setTextMatrix(
                r, ColPagos::Importe,
                redondeo::texto(u.TextoAMoneda(MSFlexGrid2.textMatrix(r, ColPagos::Importe))));
        }
    });
    paso([&] {
        // Discounts count as collected.
        A += Importe(TxtTot_Descuentos);
        TxtTot_Cobrado.setText(redondeo::texto(A));
    });
    paso([&] { TxtTot_Creditos.setText(redondeo::texto(Cred)); });
    paso([&] { TxtImporteRecargo.setText(redondeo::texto(C)); });
    paso([&] {
        // The advance is whatever was collected beyond debits and surcharge, floored at zero. Cred
        // stays zero here, so A=150, debits=100 and C=5 give 45.
        Currency ant = (A + Cred) - (Importe(TxtTot_Debitos) + C);
        if (ant < Currency()) ant = Currency();
        TxtAnticipo.setText(redondeo::texto(ant));
    });
    paso([&] { Tot_Retenciones(); });
    paso([&] {
        // A voucher in foreign currency is paid in local currency: the amount to collect.
        const Currency total = pCotizacion > Currency::fromInteger(1) && pTotalCobrarComanda > Currency()
                                   ? pTotalCobrarComanda
                                   : ImporteCampo(QStringLiteral("total"));
        LBLTOTAL.setCaption(QStringLiteral("Total :   ") + redondeo::texto(total + C));
    });
    paso([&] {
        const Currency debitos = Importe(TxtTot_Debitos);
        for (int r = 1; r < MSFlexGrid2.rows(); ++r) {
            const Currency monto = u.TextoAMoneda(MSFlexGrid2.textMatrix(r, ColPagos::Importe));
            // A negative payment that exactly equals the debits is reported as a duplicate. lerror
            // is set only when a pointer was given, and the return leaves only this step.
            if (monto < Currency() && -monto == debitos) {
                platform::msgBox(QStringLiteral("Medios de pago incorrectos, verifique duplicados."),
                                 platform::mb::Critical, QStringLiteral("Aviso"));
                if (lerror) *lerror = true;
                return;
            }
        }
    });
}

// Withholdings are summed by MedioDePago code, trimmed and uppercased: RI into IVA, RB into IB, RG
// into gan. Other codes are skipped, and all three members are overwritten on every call.
void DialogoPagos::Tot_Retenciones() {
    const Utiles u;
    Currency iva, ib, gan;
    for (int r = 1; r < MSFlexGrid2.rows(); ++r) {
        const QString tipo = trimBlanks(MSFlexGrid2.textMatrix(r, ColPagos::MedioDePago)).toUpper();
        const Currency monto = u.TextoAMoneda(MSFlexGrid2.textMatrix(r, ColPagos::Importe));
        if (tipo == QLatin1String("RI"))
            iva += monto;
        else if (tipo == QLatin1String("RB"))
            ib += monto;
        else if (tipo == QLatin1String("RG"))
            gan += monto;
    }
    mTotalRetGan = gan;
    mTotalRetIB = ib;
    mTotalRetIVA = iva;
}

namespace {
// A positive saldo shows "Faltante" on black. A negative one shows "Su vuelto" with the amount
// made positive, on red. Zero shows "Su vuelto: 0" on black only with ceroEnNegro; otherwise it
// falls into the red branch.
void banner(Etiqueta& vuelto, Currency saldo, bool ceroEnNegro) {
    vuelto.setForeColor(colores::Blanco);
    if (saldo > Currency()) {
        vuelto.setCaption(QStringLiteral("Faltante: ") + redondeo::texto(saldo));
        vuelto.setBackColor(colores::Negro);
    } else if (saldo == Currency() && ceroEnNegro) {
        vuelto.setCaption(QStringLiteral("Su vuelto: 0"));
        vuelto.setBackColor(colores::Negro);
    } else {
        vuelto.setCaption(QStringLiteral("Su vuelto: ") + redondeo::texto(-saldo));
        vuelto.setBackColor(colores::Rojo);
    }
}
} // namespace

void DialogoPagos::MuestraVuelto() {
    // Totals are recomputed first so Saldo reads the updated boxes.
    ObtieneTotales();
    banner(lblVuelto, Saldo(), true);
}

void DialogoPagos::MediosPagoDefault() {
    if (mAceptando) return;
    // Each step catches platform::Error on its own, so a failing step leaves its work partial and
    // the next step still runs.
    const auto paso = [](auto&& f) {
        try {
            f();
            return true;
        } catch (const platform::Error&) {
            return false;
        }
    };
    paso([&] { ObtieneTotales(); });
    // Reading the boxes cannot fail.
    Currency saldo = Saldo();
    paso([&] {
        // While YaPaso is false, a set comanda amount replaces both the balance used here and the
        // text of the debits box.
        if (pTotalCobrarComanda > Currency() && !YaPaso) {
            saldo = pTotalCobrarComanda;
            TxtTot_Debitos.setText(pTotalCobrarComanda.toString());
        }
    });
    int fila = -1;
    paso([&] {
        // No default payment is made when nothing is owed, on the supplier side, or when no cash
        // account is configured.
        if (saldo == Currency() || pEsProveedores || trimBlanks(mMedioDePagoContado).isEmpty()) return;
        const platform::Grid& g = MSFlexGrid2;
        // The row is chosen as follows. First, the current row if its account is empty. Next, the
        // following row if one exists and is empty. Otherwise, only when change is due and the
        // cursor is on a filled last row, a new row is appended. With a header and two rows,
        // cursor on row 2 and saldo -10, rows become 4 and fila is 3.
        if (trimBlanks(g.textMatrix(g.row(), ColPagos::Cuenta)).isEmpty()) {
            fila = g.row();
        } else if (g.row() < g.rows() - 1) {
            if (trimBlanks(g.textMatrix(g.row() + 1, ColPagos::Cuenta)).isEmpty()) fila = g.row() + 1;
        } else if (saldo < Currency()) {
            MSFlexGrid2.setRows(g.rows() + 1);
            // g refers to the same grid, so rows() already counts the appended row.
            fila = g.rows() - 1;
        }
        if (fila >= 0) MSFlexGrid2.setRow(fila);
    });
    if (fila >= 0) {
        bool error = false;
        paso([&] { cambioDePagoPorDefecto(fila, saldo, error); });
        // mErrorCampo tells the calling event that a step failed; the banner keeps its previous
        // text.
        if (error) {
            mErrorCampo = true;
            return;
        }
    }
    // The banner uses saldo as it was before any default row was filled, and zero goes to the red
    // branch because ceroEnNegro is false.
    paso([&] { banner(lblVuelto, saldo, false); });
}

namespace {
QString campo(platform::db::Recordset& rs, const char* nombre) {
    return Utiles().ValorCampo(rs.value(QLatin1String(nombre))).toString();
}
} // namespace

// Looks up the cash account in ma_cuentas by its CodigoOpcional and leaves the record in rs for
// the caller to read.
bool DialogoPagos::cuentaDelContado(platform::db::Recordset& rs) const {
    return ModGlobal::ExisteEnTablaSQL(QStringLiteral("ma_cuentas"), trimBlanks(mMedioDePagoContado),
                                       QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true);
}

void DialogoPagos::cambioDePagoPorDefecto(int fila, Currency saldo, bool& error) {
    // Two rows means the header plus one data row; only then is the quick entry also proposed.
    if (MSFlexGrid2.rows() == 2) proponerEnEntradaRapida(saldo);
    if (saldo < Currency()) {
        // Paid more than the vouchers' total: the change goes back in the default account.
        MSFlexGrid2.setTextMatrix(fila, ColPagos::Cuenta, mMedioDePagoContado);
        platform::db::Recordset rs;
        if (!cuentaDelContado(rs)) return;
        MSFlexGrid2.setTextMatrix(fila, ColPagos::Descripcion, campo(rs, "Descripcion"));
        // A bank-type account (TipoVista "BC") also fills the bank code from ast::BancoDeCuenta.
        if (trimBlanks(campo(rs, "TipoVista")).compare(QLatin1String("BC"), Qt::CaseInsensitive) == 0)
            MSFlexGrid2.setTextMatrix(
                fila, ColPagos::CodBanco,
                ast::BancoDeCuenta(campo(rs, "Codigo"), QStringLiteral("NOENVIADA"), false));
        // The negative saldo itself becomes the row amount, so the row is painted red and the
        // recomputed balance reaches zero.
        MSFlexGrid2.setTextMatrix(fila, ColPagos::Importe, saldo.toString());
        PintarImportes();
        ObtieneTotales(&error);
        if (error) return;
        // The cursor is left on the account column only when the totals raised no error.
        MSFlexGrid2.setCol(ColPagos::Cuenta);
    } else {
        PintarImportes();
        ObtieneTotales();
    }
}

// Fills the quick entry with the cash account and the balance. The proposed text is kept so
// PropuestaSigueAlTotal can tell whether the operator has overwritten it. If the account is not
// found, only the code box is written and no proposal is recorded.
void DialogoPagos::proponerEnEntradaRapida(Currency saldo) {
    TxtAux1.setText(mMedioDePagoContado);
    platform::db::Recordset rs;
    if (!cuentaDelContado(rs)) return;
    LblDescAux.setCaption(campo(rs, "Descripcion"));
    TxtAux2.setText(trimBlanks(saldo.toString()));
    mImportePropuesto = TxtAux2.Text();
    mHayPropuesta = true;
}

void DialogoPagos::PropuestaSigueAlTotal() {
    // This keeps the proposal in step with the balance, but only while it still stands untouched.
    if (!mHayPropuesta || mAceptando) return;
    // An amount typed over the proposal, or a quick entry already made, is the operator's.
    if (TxtAux2.Text() != mImportePropuesto || MSFlexGrid2.rows() != 2 ||
        !trimBlanks(MSFlexGrid2.textMatrix(1, ColPagos::Cuenta)).isEmpty()) {
        mHayPropuesta = false;
        return;
    }
    try {
        ObtieneTotales();
        const Currency saldo = Saldo();
        // Any non-zero balance, negative included, is proposed again with the new amount.
        if (saldo != Currency()) {
            proponerEnEntradaRapida(saldo);
            return;
        }
        // Nothing left to collect: nothing to propose, the quick entry as the design leaves it.
        TxtAux1.setText(QString());
        TxtAux2.setText(QString());
        LblDescAux.setCaption(QStringLiteral("..."));
        mHayPropuesta = false;
    } catch (const platform::Error&) {
        // As the default payment: a step that fails leaves the boxes as they were.
    }
}

// Each row's amount cell is selected in turn to be painted, so on return the cursor sits on the
// last row's Importe column.
void DialogoPagos::PintarImportes() {
    const Utiles u;
    for (int r = 1; r < MSFlexGrid2.rows(); ++r) {
        const bool negativo = u.TextoAMoneda(MSFlexGrid2.textMatrix(r, ColPagos::Importe)) < Currency();
        MSFlexGrid2.setRow(r);
        MSFlexGrid2.setCol(ColPagos::Importe);
        MSFlexGrid2.setCellBackColor(negativo ? colores::Rojo : colores::Blanco);
        MSFlexGrid2.setCellForeColor(negativo ? colores::Blanco : colores::Negro);
    }
}

// True as soon as any data row has an account code.
bool DialogoPagos::CargoMediosDePago() {
    for (int r = 1; r < MSFlexGrid2.rows(); ++r)
        if (!trimBlanks(MSFlexGrid2.textMatrix(r, ColPagos::Cuenta)).isEmpty()) return true;
    return false;
}

// The first argument is not read. The key is bank + series + number trimmed and joined, compared
// case-insensitively, skipping the grid's current row. The first match is returned in Enfila.
bool DialogoPagos::PagoCpteMPDuplicado(const QString&, const QString& Banco, const QString& Cheque,
                                       int& Enfila) {
    const QString clave = trimBlanks(Banco) + trimBlanks(Cheque);
    const int filas = MSFlexGrid2.rows();
    for (int r = 1; r < filas; ++r) {
        if (r == MSFlexGrid2.row()) continue;
        const QString fila = trimBlanks(MSFlexGrid2.textMatrix(r, ColPagos::CodBanco)) +
                             trimBlanks(MSFlexGrid2.textMatrix(r, ColPagos::Serie)) +
                             trimBlanks(MSFlexGrid2.textMatrix(r, ColPagos::Numero));
        if (fila.compare(clave, Qt::CaseInsensitive) == 0) {
            Enfila = r;
            return true;
        }
    }
    return false;
}

void DialogoPagos::PagoCpteMPVaciaLinea(int Enfila) {
    // With more than one data row the row is removed and the cursor pulled back inside the grid.
    // The last data row is emptied instead, so the grid always keeps the header and one data row.
    if (MSFlexGrid2.rows() > 2) {
        MSFlexGrid2.removeItem(Enfila);
        if (MSFlexGrid2.row() >= MSFlexGrid2.rows()) MSFlexGrid2.setRow(MSFlexGrid2.rows() - 1);
    } else {
        for (int c = 0; c < MSFlexGrid2.cols(); ++c)
            MSFlexGrid2.setTextMatrix(Enfila, c, QString());
    }
    ObtieneTotales();
}
