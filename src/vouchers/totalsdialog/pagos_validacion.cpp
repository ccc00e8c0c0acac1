// CampoValida's rules of the payment cells (validacion.cpp), with the cheque and bank checks of
// a purchase.
#include "vouchers/totalsdialog/dialogopagos.h"

#include "articulos/redondeo.h"
#include "vouchers/payments/bancos.h"
#include "vouchers/payments/cuentas.h"
#include "vouchers/payments/modmediosdepago.h"
#include "vouchers/payments/tarjeta.h"
#include "vouchers/totalsdialog/validacion.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/db/recordset.h"
#include "platform/regional.h"
#include "platform/utiles.h"

using platform::Currency;
using platform::trimBlanks;
using namespace validacion;

namespace {

// Validates each edited cell of the payments grid (MSFlexGrid2) by its field name, always working
// on the grid's current row, and writes derived values back into that row. validarCelda dispatches
// by name; the account field goes to validarCuenta, which can hand card accounts to
// cuotasDeTarjeta, and on a purchase the document and bank fields also run chequeDeCompra and
// bancoDeCompra. Every refusal goes through rehusar. The flag mAceptando, set while the dialog is
// accepting, turns off the prompts and the refilling of a row, so that only checks run over rows
// already filled.
bool es(const QString& campo, const char* nombre) {
    return campo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

QString campo(platform::db::Recordset& rs, const char* nombre) {
    return Utiles().ValorCampo(rs.value(QLatin1String(nombre))).toString();
}

// "Falso", "False" or "0": the card's data are asked for.
bool falso(const QString& t) {
    const QString v = trimBlanks(t);
    return es(v, "Falso") || es(v, "False") || v == QLatin1String("0");
}

// Card fields that nobody is asked for are filled with "1", so only a field that is blank after
// trimming is replaced.
void unoSiVacio(QString& t) {
    if (trimBlanks(t).isEmpty()) t = QStringLiteral("1");
}

} // namespace

// Field names are matched without regard to case. Texto is the editor that raised the check and
// texto is its text. A name that matches no branch is accepted as it stands.
void DialogoPagos::validarCelda(const QString& nombre, CajaTexto& Texto, const QString& texto) {
    platform::Grid& g = MSFlexGrid2;
    const int fila = g.row();
    const auto celda = [&](int c) { return g.textMatrix(fila, c); };
    const auto poner = [&](int c, const QString& t) { g.setTextMatrix(fila, c, t); };
    // Reads the account cell at call time, so the cheque rules follow whatever account the row
    // holds now.
    const auto esCuentaCheque = [&] { return ast::EsMedioPagoCheque(trimBlanks(celda(ColPagos::Cuenta))); };

    if (es(nombre, "MP_IMPORTE")) {
        if (texto.isEmpty()) rehusar(QStringLiteral("Debe informar el Importe"));
        // On a sale a negative amount is change given back.
        QString prueba = texto;
        if (!pEsProveedores) prueba.remove(QLatin1Char('-'));
        // Both the text as typed and its sign-stripped form must read as an amount.
        if (!esImporte(prueba) || !esImporte(texto))
            rehusar(QStringLiteral("Campo Importe: Se requiere un valor numerico"));
        poner(ColPagos::Importe, texto);
        // Card data are gathered here only while editing, because at acceptance the row is only
        // checked.
        if (ast::EsMedioPagoTarjeta(celda(ColPagos::Cuenta)) && !mAceptando) {
            platform::db::Recordset rs;
            ModGlobal::gDB.AbrirRecordset(
                QStringLiteral("SELECT CODIGO,Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = ") +
                    DB_Dll::SQLValue(trimBlanks(celda(ColPagos::Cuenta)), QStringLiteral("'")),
                rs);
            // With no open recordset or no row, code and description stay empty and go to the
            // prompt that way.
            const QString codigo = rs.State() != 0 && !rs.Bof() ? campo(rs, "CODIGO") : QString();
            const QString descripcion = rs.State() != 0 && !rs.Bof() ? campo(rs, "Descripcion") : QString();
            ModGlobal::gDB.CierraRecordset(rs);
            QString socio = trimBlanks(celda(ColPagos::SocioNro));
            QString cupon = trimBlanks(celda(ColPagos::CuponNro));
            QString cuotas = trimBlanks(celda(ColPagos::Cuotas));
            QString autorizacion = trimBlanks(celda(ColPagos::Autorizacion));
            QString observaciones = trimBlanks(celda(ColPagos::Observaciones));
            // NoPideDatosTarjeta is read from MA_CUENTAS by the account's optional code, the same
            // key the grid's account cell holds.
            const QString noPide =
                ModGlobal::gDB
                    .DatosTabla(QStringLiteral("MA_CUENTAS"), celda(ColPagos::Cuenta),
                                QStringLiteral("NoPideDatosTarjeta"), QStringLiteral("CodigoOpcional"))
                    .toString();
            // A leading '@' is the surcharge marker that cuotasDeTarjeta writes, meaning the card
            // data were already filled from the instalment plan.
            const bool recargada = celda(ColPagos::Observaciones).startsWith(QLatin1Char('@'));
            // When the account asks for card data and the row has no marker, the operator is
            // prompted. With the marker, the row's values are kept as they are.
            if (falso(noPide)) {
                if (!recargada)
                    ModMediosDePago::PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas,
                                                             autorizacion, observaciones);
            } else {
                // When the account asks for no data, blanks become "1". A marked row keeps its
                // instalments and its "@" observation.
                unoSiVacio(socio);
                unoSiVacio(cupon);
                unoSiVacio(autorizacion);
                if (!recargada) {
                    // Instalments the operator typed stay.
                    unoSiVacio(cuotas);
                    unoSiVacio(observaciones);
                }
            }
            // The member number is stored masked. The other card fields are only trimmed.
            poner(ColPagos::SocioNro, tarjeta::Enmascarar(trimBlanks(socio)));
            poner(ColPagos::CuponNro, trimBlanks(cupon));
            poner(ColPagos::Cuotas, trimBlanks(cuotas));
            poner(ColPagos::Autorizacion, trimBlanks(autorizacion));
            poner(ColPagos::Observaciones, trimBlanks(observaciones));
        }
        const int col = g.col();
        PintarImportes();
        // Painting walks the rows; the cursor stays on the cell being validated.
        g.setRow(fila);
        g.setCol(col);
    } else if (es(nombre, "MP_CLEARING")) {
        if (!texto.isEmpty()) {
            if (!esEntero(texto)) rehusar(QStringLiteral("Campo Clearing: Se requiere un valor numerico"));
            // Only whole days from 1 to 7, written in hours, are accepted. For example, "72"
            // matches d = 3, while "36" and "192" are refused.
            const double horas = numeroInicial(texto);
            bool valido = false;
            for (int d = 1; d <= 7; ++d)
                valido = valido || horas == 24.0 * d;
            if (!valido) rehusar(QStringLiteral("Campo Clearing: Valor incorrecto"));
        } else if (!trimBlanks(celda(ColPagos::CodBanco)).isEmpty()) {
            // A row with a bank and no clearing gets 48 hours by default.
            poner(ColPagos::Clearing, QStringLiteral("48"));
            // The editor commits its text into this same cell.
            if (&Texto == &txtEdit2) Texto.setText(QStringLiteral("48"));
        }
    } else if (es(nombre, "MP_SERIE")) {
        // The series is not checked on its own. chequeDeCompra reads it together with the number.
        return;
    } else if (es(nombre, "MP_COMPROBANTE")) {
        if (!texto.isEmpty()) {
            // A cheque or document number is a whole number.
            if (!esEntero(texto))
                rehusar(QStringLiteral("Numero Comprobante: Se requiere un valor numerico"));
            // Only a purchase checks the number against chequebooks, issued cheques and the
            // portfolio.
            if (pEsProveedores) chequeDeCompra(texto);
        } else if (esCuentaCheque()) {
            // A cheque account cannot leave the number empty. Any other account can.
            rehusar(QStringLiteral("Numero Comprobante: Se requiere un valor"));
        }
    } else if (es(nombre, "MP_BANCO")) {
        if (!texto.isEmpty()) {
            // The bank's description is looked up by IDBANCO. An empty result means the code does
            // not exist.
            poner(ColPagos::Banco, ModGlobal::gDB
                                       .DatosTabla(QStringLiteral("V_TA_BANCOS"), texto,
                                                   QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"))
                                       .toString());
            if (trimBlanks(celda(ColPagos::Banco)).isEmpty())
                rehusar(QStringLiteral("Codigo de Banco Inexistente!!1"));
            // bancoDeCompra repeats the lookup and, for bank accounts, also checks that the bank's
            // own account exists.
            if (pEsProveedores) bancoDeCompra(texto);
        } else if (esCuentaCheque()) {
            rehusar(QStringLiteral("Codigo de Banco: Se requiere un valor"));
        }
    } else if (es(nombre, "MP_VENCIMIENTO")) {
        if (!texto.isEmpty()) {
            const auto vence = platform::parseDateTime(texto);
            if (!vence) rehusar(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
            const auto comprobante = platform::parseDateTime(trimBlanks(pFechaCpte));
            // Only the calendar dates are compared, so a due date on the voucher's own day passes.
            // A voucher date that does not parse skips the check.
            if (!trimBlanks(pFechaCpte).isEmpty() && comprobante && comprobante->date() > vence->date())
                rehusar(QStringLiteral(
                            "Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (") +
                        pFechaCpte + QStringLiteral(")"));
        } else if (esCuentaCheque()) {
            rehusar(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
        }
    } else if (es(nombre, "MP_CUENTA")) {
        validarCuenta(texto);
    }
}

// Validates the account code typed into the row and, while editing, fills the row from the
// account: description, payment medium, bank, card instalments, currency and rate. If the currency
// prompt is cancelled, the whole row is put back as it was before this call.
void DialogoPagos::validarCuenta(const QString& texto) {
    platform::Grid& g = MSFlexGrid2;
    const int fila = g.row();
    const auto poner = [&](int c, const QString& t) { g.setTextMatrix(fila, c, t); };
    if (texto.isEmpty()) {
        QString ayuda;
        // The list of valid payment accounts is shown with the refusal.
        ast::ListaCuentasMedioPago(&ayuda);
        rehusar(QStringLiteral("Debe informar el Medio de Pago\n") + ayuda);
    }
    platform::db::Recordset rs;
    // On success rs holds the account's row. It is read below and closed only after its last field
    // is taken.
    if (!ModGlobal::ExisteEnTablaSQL(QStringLiteral("ma_cuentas"), texto, QStringLiteral("CodigoOpcional"),
                                     &rs, 8, QString(), true)) {
        QString ayuda;
        // When no payment account is defined at all, the list is empty and the second message
        // applies instead.
        if (!ast::ListaCuentasMedioPago(&ayuda).isEmpty())
            rehusar(QStringLiteral("Tipo de Movimiento Incorrecto!!!\n\nPosibles Valores:\n") + ayuda);
        rehusar(QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago"));
    }
    QString habilitada = texto;
    // The check receives a copy, so the typed code stays as it was.
    if (!ModGlobal::CuentaHabilitada(habilitada))
        rehusar(QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"));
    const QString codigo = campo(rs, "Codigo");
    const QString medio = campo(rs, "MedioDePago");
    const QString vista = trimBlanks(campo(rs, "TipoVista"));
    const bool tarjeta = es(trimBlanks(medio), "TJ");
    if (mAceptando) {
        // At acceptance, a card account with no view type and no member number only gets "1" in
        // its card cells, and nothing else in the row changes.
        if (vista.isEmpty() && tarjeta && trimBlanks(g.textMatrix(fila, ColPagos::SocioNro)).isEmpty())
            for (int c :
                 {ColPagos::SocioNro, ColPagos::CuponNro, ColPagos::Autorizacion, ColPagos::Observaciones})
                poner(c, QStringLiteral("1"));
        return;
    }
    // Cancelling a prompt leaves the row as it was.
    QStringList antes;
    // The snapshot is taken before any cell is written, so a restore also undoes the bank code and
    // the instalment changes made below.
    for (int c = 0; c < g.cols(); ++c)
        antes << g.textMatrix(fila, c);
    poner(ColPagos::Descripcion, campo(rs, "Descripcion"));
    poner(ColPagos::MedioDePago, medio);
    // The flag holds only for a card account whose code equals the configured CtaSolicitudCredito
    // account.
    esSolicitudCredito =
        tarjeta && trimBlanks(codigo) == trimBlanks(ModGlobal::Cfg(QStringLiteral("CtaSolicitudCredito")));
    // Both values are copied out before the recordset is closed.
    const QVariant noPide = rs.value(QStringLiteral("NoPideDatosTarjeta"));
    const QVariant moneda = rs.value(QStringLiteral("Moneda"));
    rs.Close();
    // A bank-view account takes its bank code from the account. A card account with no view and a
    // non-Null NoPideDatosTarjeta goes through the instalment plan instead.
    if (es(vista, "BC"))
        poner(ColPagos::CodBanco, ast::BancoDeCuenta(codigo));
    else if (vista.isEmpty() && tarjeta && !noPide.isNull())
        cuotasDeTarjeta(trimBlanks(codigo), noPide.toBool());
    // The rate defaults to 1 in the account's currency, and only a currency whose number is above
    // 1 is asked for its rate.
    poner(ColPagos::Cotizacion, QStringLiteral("1"));
    poner(ColPagos::Moneda, moneda.isNull() ? QString() : moneda.toString());
    if (!moneda.isNull() && numeroInicial(moneda.toString()) > 1) {
        QString mon = moneda.toString(), cotizacion, cantidad, importe;
        // The server's date is used when it is valid, and the local date otherwise.
        QDate dia = ModGlobal::FechaServidor().date();
        if (!dia.isValid()) dia = platform::clock::today();
        // The day as the workstation writes it: the rate lookup reads it so.
        const QString hoy = platform::formatDate(dia);
        // On success the prompt returns the currency, the rate and the converted amount, and that
        // amount replaces the row's amount.
        if (!ModMediosDePago::PideCotizacionMoneda(mon, cotizacion, cantidad, importe, hoy)) {
            for (int c = 0; c < g.cols(); ++c)
                g.setTextMatrix(fila, c, antes[c]);
            // The operator gave the payment in that currency up: nothing to say.
            mErrorCampo = true;
            return;
        }
        poner(ColPagos::Moneda, mon);
        poner(ColPagos::Cotizacion, cotizacion);
        poner(ColPagos::Importe, importe);
        TxtAux2.setText(importe);
    }
}

// Resets the card members, lets VerCuotas choose instalments and surcharge for the row's amount,
// then writes the card fields back. With a surcharge it writes the surcharged amount and an "@"
// observation; without one it fills an empty amount with the open balance.
void DialogoPagos::cuotasDeTarjeta(const QString& codigo, bool noPideDatos) {
    platform::Grid& g = MSFlexGrid2;
    const int fila = g.row();
    const auto celda = [&](int c) { return g.textMatrix(fila, c); };
    const auto poner = [&](int c, const QString& t) { g.setTextMatrix(fila, c, t); };
    const Utiles u;
    QString socio = celda(ColPagos::SocioNro);
    QString cupon = celda(ColPagos::CuponNro);
    QString autorizacion = celda(ColPagos::Autorizacion);
    // What an earlier card account left counts for nothing here.
    mCuotasTarjeta = 0;
    mImporteTarjeta = Currency();
    mRecargoTarjeta = Currency();
    // An empty amount is 0.
    const Currency importeFila = u.TextoAMoneda(celda(ColPagos::Importe));
    Currency saldo = importeFila;
    // VerCuotas receives saldo and the card fields by reference, so a changed saldo means it
    // adjusted the amount.
    VerCuotas(codigo, mCuotasTarjeta, mImporteTarjeta, mRecargoTarjeta, saldo, socio, cupon, autorizacion);
    // The amount cell is written only when VerCuotas changed it.
    if (saldo != importeFila) poner(ColPagos::Importe, saldo.toString());
    // No plan chosen counts as a single instalment.
    if (mCuotasTarjeta == 0) mCuotasTarjeta = 1;
    unoSiVacio(socio);
    unoSiVacio(cupon);
    unoSiVacio(autorizacion);
    // The member number is masked before it is written in either branch.
    socio = tarjeta::Enmascarar(trimBlanks(socio));
    // Accounts that ask for no card data get the filled fields and "1" as observation here.
    if (noPideDatos) {
        poner(ColPagos::SocioNro, socio);
        poner(ColPagos::CuponNro, cupon);
        poner(ColPagos::Autorizacion, autorizacion);
        poner(ColPagos::Observaciones, QStringLiteral("1"));
    }
    // A surcharge of zero or less leaves the amount alone, unless the amount is zero, in which
    // case the balance is proposed.
    if (mRecargoTarjeta <= Currency()) {
        if (u.TextoAMoneda(celda(ColPagos::Importe)) == Currency()) {
            // The open balance: debits and surcharge less what was collected (discounts included).
            ObtieneTotales();
            poner(ColPagos::Importe, Saldo().toString());
        }
        TxtAux2.setText(celda(ColPagos::Importe));
    } else {
        // For example, a surcharge of 15.00 writes "@15.00". The '@' stops validarCelda from
        // prompting for card data again for this row.
        poner(ColPagos::Observaciones, QStringLiteral("@") + mRecargoTarjeta.toString());
        poner(ColPagos::Cuotas, QString::number(mCuotasTarjeta));
        poner(ColPagos::Importe, mImporteTarjeta.toString());
        poner(ColPagos::Autorizacion, autorizacion);
        poner(ColPagos::SocioNro, socio);
        poner(ColPagos::CuponNro, cupon);
        TxtAux2.setText(celda(ColPagos::Importe));
    }
}

// ---- purchases: own and portfolio cheques, own banks

void DialogoPagos::chequeDeCompra(const QString& texto) {
    // Checks a cheque number on a purchase. Own-bank cheques are checked against the chequebook,
    // cheques already issued and the other rows. A portfolio cheque must exist and, while editing,
    // is added to the row.
    platform::Grid& g = MSFlexGrid2;
    const int fila = g.row();
    const auto celda = [&](int c) { return trimBlanks(g.textMatrix(fila, c)); };
    platform::db::Recordset rs;
    // An unknown account is left to validarCuenta, so no refusal comes from here.
    if (!ModGlobal::ExisteEnTablaSQL(QStringLiteral("ma_cuentas"), celda(ColPagos::Cuenta),
                                     QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true))
        return;
    const QString medio = campo(rs, "MedioDePago");
    const QString vista = campo(rs, "TipoVista");
    rs.Close();
    // Only cheque ("CH") and "DB" media are checked here.
    if (!es(medio, "CH") && !es(medio, "DB")) return;
    // The cheque key is the series, a dash and the number. For example, series "A" and number
    // "123" give "A-123".
    const QString cheque = celda(ColPagos::Serie) + QStringLiteral("-") + texto;
    // A bank-view account means one of the buyer's own cheques, checked against the bank's
    // chequebook control.
    if (es(vista, "BC")) {
        if (!ast::ValidaChequera(celda(ColPagos::CodBanco), celda(ColPagos::Serie),
                                 Utiles().TextoADoble(texto), true))
            rehusar(QStringLiteral("El Numero informado no es valido, verifique el control de Chequeras"));
        const QString diferidos = ast::CuentaDeBanco(celda(ColPagos::CodBanco), true, false);
        if (ast::ChequeEmitido(diferidos, cheque))
            rehusar(QStringLiteral("El Numero de Cheque ya se encuentra registrado"));
        int enFila = 0;
        // The row-duplicate check keys series and number without a dash, for example "A123".
        // enFila receives the row that already holds it.
        if (PagoCpteMPDuplicado(celda(ColPagos::Cuenta), celda(ColPagos::CodBanco),
                                celda(ColPagos::Serie) + texto, enFila))
            rehusar(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") +
                    QString::number(enFila));
        return;
    }
    platform::db::Recordset cartera;
    // A portfolio cheque must be found under the row's bank and the series-number key.
    if (!ast::BuscaChequeEnCartera(celda(ColPagos::CodBanco), cheque, cartera, Currency()))
        rehusar(QStringLiteral("El Cheque Informado es Inexistente!!"));
    cartera.Close();
    // At acceptance the row already holds the cheque; it is checked, not filled again.
    if (!mAceptando) AgregaCheque(celda(ColPagos::CodBanco), cheque);
}

// Validates a bank code on a purchase. The description must exist, and when the row's account is a
// bank account, the account that CuentaDeBanco gives for that bank must exist in MA_CUENTAS by
// Codigo.
void DialogoPagos::bancoDeCompra(const QString& texto) {
    platform::Grid& g = MSFlexGrid2;
    const int fila = g.row();
    g.setTextMatrix(fila, ColPagos::Banco,
                    ModGlobal::gDB
                        .DatosTabla(QStringLiteral("V_TA_BANCOS"), texto, QStringLiteral("DESCRIPCION"),
                                    QStringLiteral("IDBANCO"))
                        .toString());
    if (trimBlanks(g.textMatrix(fila, ColPagos::Banco)).isEmpty())
        rehusar(QStringLiteral("Codigo de Banco Inexistente!!1"));
    if (ast::EsCuentaBancaria(trimBlanks(g.textMatrix(fila, ColPagos::Cuenta)))) {
        const QString cuenta = ast::CuentaDeBanco(texto, false, false);
        if (!ModGlobal::ExisteEnTablaSQL(QStringLiteral("MA_CUENTAS"), cuenta, QStringLiteral("Codigo"),
                                         nullptr, 8, QString(), true))
            rehusar(QStringLiteral("El Banco Informado no es correcto!!"));
    }
}
