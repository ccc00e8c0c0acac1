/*
 * Looks up banks, their accounts, cheque books and cheques with read-only queries on views of the
 * cheque books and of the cheques. Each public function builds its SQL from quoted literals, opens
 * it through ModGlobal::gDB, reads what it needs and closes the recordset. BuscaChequeEnCartera is
 * the exception: it leaves its recordset open for the caller. BancoDeCuenta and CuentaDeBanco rely
 * on AnchoParteBanco to split an account into the title and the bank part.
 */
#include "vouchers/payments/bancos.h"

#include "vouchers/payments/cuentas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using platform::trimBlanks;
using platform::db::Recordset;

namespace ast {

namespace {

QString literal(const QString& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

QString bancoEn4(const QString& banco) {
    return literal(Utiles().AlineaDerecha(trimBlanks(banco), 4));
}

QString campo(Recordset& rs, const char* nombre) {
    return Utiles().ValorCampo(rs.value(QLatin1String(nombre))).toString();
}

// True only when the recordset opened and has a first row, so a closed or empty result counts as
// no match.
bool abrir(const QString& sql, Recordset& rs) {
    ModGlobal::gDB.AbrirRecordset(sql, rs);
    return rs.State() != 0 && !rs.Bof();
}

QString porCuenta(const QString& cuenta) {
    return QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where CuentaBanco  = ") +
           literal(cuenta) + QStringLiteral(" or CuentaBancoDiferido  = ") + literal(cuenta) +
           QLatin1Char(' ');
}

// An empty string is not all digits, so CuentaDeBanco never pads an empty value into a row of
// zeros.
bool soloDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

// Both tables are reloaded on each call. The title's length is then compared with the first five
// level lengths in order, and the first equal level i gives the digits of level i + 1. For
// example, a title as long as gLongitudes[1] gives gDigitos[2].
int AnchoParteBanco(const QString& TituloTrimado) {
    CargaDigitosPlanCuentas();
    CargaLongitudesPlanCuentas();
    const int largo = int(TituloTrimado.size());
    for (int nivel = 0; nivel < 5; ++nivel)
        if (largo == gLongitudes[nivel]) return gDigitos[nivel + 1];
    platform::msgBox(
        QStringLiteral("Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, "
                       "detectado al intentar asignar la cuenta Banco"),
        platform::mb::Critical, QStringLiteral("Atención"));
    return 0;
}

QString BancoDeCuenta(const QString& Cuenta, const QString&, bool) {
    // The title as configured, without the blanks a stored setting may carry.
    const int ancho = AnchoParteBanco(trimBlanks(ModGlobal::Cfg(QStringLiteral("TituloBancos"))));
    // An account shorter than the bank part comes back unchanged without a query. When
    // AnchoParteBanco gave 0, nothing is shorter, so the query always runs.
    if (trimBlanks(Cuenta).size() < ancho) return Cuenta;
    Recordset rs;
    const QString banco = abrir(porCuenta(Cuenta), rs) ? campo(rs, "IdBanco") : Cuenta;
    ModGlobal::gDB.CierraRecordset(rs);
    return banco;
}

QString CuentaDeBanco(const QString& Valor, bool Diferido, bool EsCuenta) {
    QString titulo = trimBlanks(ModGlobal::Cfg(QStringLiteral("TituloBancos")));
    Recordset rs;
    // The length test uses the current title even when Diferido is set. A trimmed value longer
    // than that title is taken as a full account.
    if (EsCuenta || trimBlanks(Valor).size() > titulo.size()) {
        const bool hay = abrir(porCuenta(Valor), rs);
        ModGlobal::gDB.CierraRecordset(rs);
        return hay ? Valor : QString();
    }
    if (Diferido) titulo = trimBlanks(ModGlobal::Cfg(QStringLiteral("TITULOBANCOSDIFERIDO")));
    const int ancho = AnchoParteBanco(titulo);
    const QString valor = trimBlanks(Valor);
    // Digits are zero-padded on the left and then cut to the width. With width 3, "7" gives
    // "0007".right(3) = "007", and "1234" gives "234". Anything else stays as typed.
    const QString parte =
        soloDigitos(valor) ? QString(QString(ancho, QLatin1Char('0')) + valor).right(ancho) : valor;
    QString cuenta;
    // The bank's cheque book decides the account. Only when the bank has none is the account
    // built, as in title "11" and part "007" giving "11007".
    if (abrir(QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where IdBanco  = ") +
                  bancoEn4(Valor),
              rs))
        cuenta = campo(rs, Diferido ? "CuentaBancoDiferido" : "CuentaBanco");
    else
        cuenta = titulo + parte;
    ModGlobal::gDB.CierraRecordset(rs);
    return cuenta;
}

bool BuscaChequeEnCartera(const QString& Banco, const QString& Numero, Recordset& LRCS,
                          platform::Currency Importe) {
    ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesEnCartera Where IdBanco = ") +
                                      bancoEn4(Banco) + QStringLiteral(" and NroComprobanteBancario = ") +
                                      literal(trimBlanks(Numero)),
                                  LRCS, nullptr, platform::db::cursor::Static, platform::db::lock::ReadOnly);
    if (LRCS.State() == 0 || LRCS.Bof()) return false;
    // With no row of that amount, LRCS goes back to its first row and the cheque still counts as
    // found.
    if (Importe > platform::Currency() && LRCS.RecordCount() > 1) {
        const Utiles u;
        for (; !LRCS.Eof(); LRCS.MoveNext())
            if (u.TextoAMoneda(LRCS.value(QStringLiteral("Importe"))) == Importe) return true;
        LRCS.MoveFirst();
    }
    return true;
}

bool ChequeEmitido(const QString& Cuenta, const QString& Numero) {
    Recordset rs;
    const bool emitido =
        abrir(QStringLiteral("SELECT * FROM V_ChequesFirmados  with(nolock)  Where CUENTA = ") +
                  literal(trimBlanks(Cuenta)) + QStringLiteral(" and NroComprobanteBancario = ") +
                  literal(trimBlanks(Numero)),
              rs);
    ModGlobal::gDB.CierraRecordset(rs);
    return emitido;
}

bool ValidaChequera(const QString& Banco, const QString& Serie, double Numero, bool MostrarRangos) {
    Recordset rs;
    const Utiles u;
    if (abrir(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = ") +
                  bancoEn4(Banco) + QStringLiteral(" and SERIE = ") + literal(trimBlanks(Serie)),
              rs)) {
        // These keep the last row read, so the range message shows the last cheque book of the
        // series.
        QString desde, hasta;
        for (; !rs.Eof(); rs.MoveNext()) {
            desde = campo(rs, "Numero_Desde");
            hasta = campo(rs, "Numero_Hasta");
            // Both ends are inclusive and compared as doubles: a book from 1 to 50 takes both 1
            // and 50.
            if (u.TextoADoble(rs.value(QStringLiteral("Numero_Desde"))) <= Numero &&
                Numero <= u.TextoADoble(rs.value(QStringLiteral("Numero_Hasta")))) {
                ModGlobal::gDB.CierraRecordset(rs);
                return true;
            }
        }
        ModGlobal::gDB.CierraRecordset(rs);
        if (MostrarRangos)
            platform::msgBox(QStringLiteral("Rangos Habilitados: \r\nSerie: ") + Serie +
                                 QStringLiteral(" Desde: ") + desde + QStringLiteral(" Hasta: ") + hasta,
                             platform::mb::Information, QStringLiteral("Atención!"));
        return false;
    }
    // Reached only when the series has no cheque book. The bank's books are then shown whatever
    // MostrarRangos says.
    if (abrir(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = ") +
                  bancoEn4(Banco),
              rs)) {
        QString lista;
        // Each row is put before the rows already read, so the message lists the books in reverse
        // of the query's order.
        for (; !rs.Eof(); rs.MoveNext())
            lista = QStringLiteral("Serie: ") + campo(rs, "Serie") + QStringLiteral(" Desde: ") +
                    campo(rs, "Numero_Desde") + QStringLiteral(" Hasta: ") + campo(rs, "Numero_Hasta") +
                    QStringLiteral("\r\n") + lista;
        platform::msgBox(QStringLiteral("Chequeras Habilitadas:\r\n") + lista, platform::mb::Information,
                         QStringLiteral("Atención!"));
    } else {
        platform::msgBox(QStringLiteral("No hay Chequeras Habilitadas "), platform::mb::Information,
                         QStringLiteral("Atención!"));
    }
    ModGlobal::gDB.CierraRecordset(rs);
    return false;
}

} // namespace ast
