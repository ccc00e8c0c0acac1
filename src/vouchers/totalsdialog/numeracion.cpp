// Receipt numbering and the accounting look-ups of the totals dialog; fixed-asset accounts.
#include "vouchers/totalsdialog/totalesdialogo.h"

#include "vouchers/stock/stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/utiles.h"
#include "shell/globales.h"

using platform::trimBlanks;

// The totals dialog numbers its receipts under type "CB"; AsignarNumeroComprobante passes this to
// ReservarNumeroRecibo.
QString TotalesDialogo::FNTC() {
    return QStringLiteral("CB");
}

// Only FC, NC, ND and CB have an equivalent. The match ignores case and surrounding blanks, so "
// fc" reads configuration key "EQU_FC". Any other type gives an empty string.
QString TotalesDialogo::ObtieneEQCpteCont(const QString& TC) {
    const QString tipo = trimBlanks(TC).toUpper();
    for (const char* t : {"FC", "NC", "ND", "CB"})
        if (tipo == QLatin1String(t))
            return trimBlanks(ModGlobal::Cfg(QStringLiteral("EQU_") + QLatin1String(t)));
    return QString();
}

QString TotalesDialogo::ObtieneTipoRegCont() {
    return ModGlobal::Cfg(QStringLiteral("TIPOREGFACTURACION"));
}

// If configuration key "NUM_"+TC is blank, TC itself is returned; otherwise the trimmed alias is.
// For example, "NUM_NC" set to "FC" returns "FC".
QString TotalesDialogo::NumerarEnBaseA(QString TC) {
    const QString alias = trimBlanks(ModGlobal::Cfg(QStringLiteral("NUM_") + trimBlanks(TC)));
    return alias.isEmpty() ? TC : alias;
}

void TotalesDialogo::AsignarNumeroComprobante() {
    // Every step below runs through paso. A step that is abandoned throws PasoAbandonado, which is
    // caught at the end, so boxes written before that point keep their new text.
    const auto paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("AsignarNumeroComprobante"));
    // The receipt's header boxes. A form without one of them is told to the programmer and
    // gets nothing written: never into its first box instead.
    short cajas[4] = {};
    const char* const campos[4] = {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"};
    for (int i = 0; i < 4; ++i) {
        cajas[i] = ClsID(QLatin1String(campos[i]), TxtFields);
        // The box ClsID returns must carry that exact DataField, ignoring case. All four are
        // checked before any step runs, so a form missing one gets no number reserved at all.
        if (TxtFields[cajas[i]]->DataField.compare(QLatin1String(campos[i]), Qt::CaseInsensitive) != 0)
            return;
    }
    const short cuentaCaja = cajas[0], sucursalCaja = cajas[1], numeroCaja = cajas[2], letraCaja = cajas[3];
    try {
        QString emisor, cliente, letra, sucursal, numero;
        paso([&] {
            QString nombre, cuit, inicio, ib, condicion, pdv, domicilio;
            ModGlobal::DatosEmpresa(ModGlobal::gUNegocio, nombre, cuit, inicio, ib, condicion, pdv,
                                    domicilio);
        });
        paso([&] { emisor = ModGlobal::gCondIvaEmpresaTexto; });
        paso([&] {
            // The customer's IVA condition is read from MA_CUENTASADIC using the account code
            // typed in the CABCUENTA box. Together with the company's condition, it decides the
            // receipt letter.
            cliente =
                ModGlobal::gDB
                    .DatosTabla(QStringLiteral("MA_CUENTASADIC"), TxtFields[cuentaCaja]->Text(),
                                QStringLiteral("IVA"), QStringLiteral("Codigo"), 8, QString(), true, false)
                    .toString();
        });
        paso([&] { letra = Stock::LetraComprobante(emisor, cliente); });
        const QString tipo = FNTC();
        bool reservado = false;
        // sucursal and numero start empty and are filled only by the reservation.
        paso([&] { reservado = ReservarNumeroRecibo(tipo, letra, sucursal, numero); });
        // No number taken: the operator has been told why; the boxes keep what they had.
        if (!reservado) return;
        const Utiles u;
        // Both values are reparsed as integers and zero-padded: sucursal "3" becomes "0003" and
        // numero "125" becomes "00000125". A longer value is not cut.
        paso([&] {
            TxtFields[sucursalCaja]->setText(
                QString::number(u.TextoAEntero(sucursal)).rightJustified(4, QLatin1Char('0')));
        });
        paso([&] {
            TxtFields[numeroCaja]->setText(
                QString::number(u.TextoAEntero(numero)).rightJustified(8, QLatin1Char('0')));
        });
        paso([&] { TxtFields[letraCaja]->setText(trimBlanks(letra)); });
    } catch (const platform::PasoAbandonado&) {
    }
}

bool TotalesDialogo::ReservarNumeroRecibo(const QString& Tipo, QString& Letra, QString& Sucursal,
                                          QString& Numero) {
    // Reserved, not only looked up: two receipts saved at once never get the same number.
    return Stock::ReservarNumeroComprobante(Tipo, Sucursal, Numero, Letra, QString(), true, false);
}

// Returns whether account QueCuenta is marked BIENES, and places its accumulated and yearly
// depreciation account codes in CDAcum and CdEjer.
bool TotalesDialogo::EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer) {
    const auto paso = pasosTratamiento(ModGlobal::gDB, QStringLiteral("UsaBienesDeUso"));
    const Utiles u;
    bool es = false;
    try {
        QString cuenta;
        platform::db::Recordset rs;
        // NUL characters are removed and blanks trimmed before the code is quoted into the SQL by
        // SQLValue.
        paso([&] { cuenta = trimBlanks(u.QuitaCaracteres(QueCuenta, QString(QChar(0)))); });
        paso([&] {
            ModGlobal::gDB.AbrirRecordset(
                QStringLiteral("SELECT BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio "
                               "FROM MA_CUENTAS WHERE CODIGO = ") +
                    DB_Dll::SQLValue(cuenta, QStringLiteral("'")),
                rs, &ModGlobal::gDB.gCnn());
        });
        bool vacio = true;
        // A closed recordset (State 0) or one at BOF counts as no such account: both outputs are
        // cleared and false is returned.
        paso([&] { vacio = rs.State() == 0 || rs.Bof(); });
        if (vacio) {
            CDAcum.clear();
            CdEjer.clear();
            return false;
        }
        // If a later step is abandoned, es keeps its value so far and the outputs may be only
        // partly set.
        paso([&] { es = rs.value(QStringLiteral("BIENES")).toBool(); });
        paso([&] { CDAcum = u.ValorCampo(rs.value(QStringLiteral("Codigo_Deprec_Acumulada"))).toString(); });
        paso([&] { CdEjer = u.ValorCampo(rs.value(QStringLiteral("Codigo_Deprec_Ejercicio"))).toString(); });
    } catch (const platform::PasoAbandonado&) {
    }
    return es;
}
