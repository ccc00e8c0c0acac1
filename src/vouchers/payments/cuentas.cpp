/*
 * Looks up payment accounts in MA_CUENTAS and their per-user grants in MA_CUENTAS_USUARIOS, and
 * loads the sizes of the chart-of-accounts levels from settings. The helpers in the unnamed
 * namespace quote SQL literals, read fields as text and find a row by one column. The kind tests
 * (cash, cheque, card, bank) locate a row through these helpers or through ExisteCuenta, then
 * compare its MedioDePago and TipoVista. ExisteCuenta, CuentaHabilitada and ElegirCuentaMedioPago
 * share the gDB connection, and the last two also use gUsuarioLogeado. gDigitos and gLongitudes
 * start at zero and get their values from their Carga functions.
 */
#include "vouchers/payments/cuentas.h"

#include "lookup/lib_clscons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <cmath>

using platform::trimBlanks;
using platform::db::Recordset;

namespace {

// Quotes a value as an SQL string literal with single quotes through DB_Dll::SQLValue; the queries
// built in this file pass codes and the user name through it.
QString literal(const QString& valor) {
    return DB_Dll::SQLValue(valor, QStringLiteral("'"));
}

// Trims the field text before a case-insensitive comparison, so a stored " ch " matches "CH".
bool igual(const QString& a, const char* b) {
    return trimBlanks(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Reads a column of the recordset's current row through Utiles::ValorCampo and returns it as text.
QString texto(Recordset& rs, const char* campo) {
    return Utiles().ValorCampo(rs.value(QLatin1String(campo))).toString();
}

// The column name goes in as given and only the code is quoted; with(nolock) makes SQL Server read
// without waiting for row locks.
QString consultaCuenta(const QString& columna, const QString& codigo) {
    return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + columna +
           QStringLiteral(" =  ") + literal(codigo);
}

// The account row by one column, trimmed comparison; the recordset is left on it.
bool buscar(const QString& columna, const QString& valor, Recordset& rs) {
    // The value is trimmed here, so callers may pass it padded.
    return ModGlobal::gDB.ExisteEnTabla(QStringLiteral("ma_cuentas"), trimBlanks(valor), columna, &rs, 8,
                                        QString(), true);
}

// The row for a kind test: by Codigo when given, else by the typed short code.
bool filaDeCuenta(const QString& Tipeado, const QString& Cuenta, Recordset& rs) {
    // Cuenta is tested untrimmed, so a Cuenta of blanks is still searched by Codigo and never
    // falls back to the typed code; Tipeado is tested only after trimming.
    if (!Cuenta.isEmpty()) return buscar(QStringLiteral("Codigo"), Cuenta, rs);
    if (!trimBlanks(Tipeado).isEmpty()) return buscar(QStringLiteral("CodigoOpcional"), Tipeado, rs);
    return false;
}

// Body shared by the cheque and card tests. With no row it returns false and leaves Descripcion
// untouched; otherwise Descripcion is written before the kind is compared, so it is filled even
// when the kind differs.
bool pruebaDeTipo(const QString& Tipeado, QString* Descripcion, const QString& Cuenta, const char* medio) {
    Recordset rs;
    if (!filaDeCuenta(Tipeado, Cuenta, rs)) return false;
    if (Descripcion) *Descripcion = trimBlanks(texto(rs, "Descripcion"));
    return igual(texto(rs, "MedioDePago"), medio);
}

} // namespace

namespace ModGlobal {

// Read-only searches open a forward-only, read-only cursor; otherwise the cursor is dynamic with
// optimistic locking, which leaves the row in LRCS open for updates.
bool ExisteCuenta(QString& Codigo, Recordset& LRCS, bool SoloLectura, bool& PorOpcional) {
    const int cursor = SoloLectura ? platform::db::cursor::ForwardOnly : platform::db::cursor::Dynamic;
    const int bloqueo = SoloLectura ? platform::db::lock::ReadOnly : platform::db::lock::Optimistic;
    // Each step runs through pasosAviso. A step whose error ends the search surfaces as
    // PasoAbandonado, caught below, and existe keeps the value it had; that value is false if the
    // first search never completed.
    const auto pasos = pasosAviso(QStringLiteral("ExisteCuenta"));
    bool existe = false;
    try {
        // The first search column and the fallback column are the two code columns in opposite
        // order.
        const QString primera = PorOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo");
        const QString segunda = PorOpcional ? QStringLiteral("Codigo") : QStringLiteral("CodigoOpcional");
        pasos([&] { gDB.AbrirRecordset(consultaCuenta(primera, Codigo), LRCS, nullptr, cursor, bloqueo); });
        pasos([&] {
            // Bof right after opening means the query returned no rows.
            if (!LRCS.Bof()) {
                // Replaces the argument with the row's Codigo, so after a search by short code the
                // caller holds the account code.
                Codigo = texto(LRCS, "Codigo");
                existe = true;
            }
        });
        if (existe) return true;
        // Codigo still holds the caller's value here, because the first search found nothing.
        pasos([&] { gDB.AbrirRecordset(consultaCuenta(segunda, Codigo), LRCS, nullptr, cursor, bloqueo); });
        pasos([&] {
            if (LRCS.Bof()) return;
            existe = true;
            // Example: PorOpcional is false, and Codigo "7" matches no Codigo but is the
            // CodigoOpcional of the row whose Codigo is "1.1.07". PorOpcional becomes true and
            // Codigo becomes "1.1.07".
            if (!PorOpcional) {
                PorOpcional = true;
                Codigo = texto(LRCS, "Codigo");
            }
        });
    } catch (const platform::PasoAbandonado&) {
    }
    return existe;
}

bool CuentaHabilitada(QString& Codigo) {
    // Trimming first makes an all-blank argument count as empty.
    Codigo = trimBlanks(Codigo);
    if (Codigo.isEmpty()) return false;
    // Maps the short code to the account's Codigo through the CODIGOOPCIONAL column; the grant
    // query below matches cuenta against this Codigo.
    Codigo = gDB.DatosTabla(QStringLiteral("MA_CUENTAS"), Codigo, QStringLiteral("Codigo"),
                            QStringLiteral("CODIGOOPCIONAL"), 8, QString(), true, false)
                 .toString();
    Recordset rs;
    gDB.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser=") +
                           literal(gUsuarioLogeado) + QStringLiteral(" and cuenta=") + literal(Codigo),
                       rs);
    // A grant row for this user and account enables it. A recordset whose State() is 0 did not
    // open and counts as not enabled.
    bool habilitada = rs.State() != 0 && !rs.Bof();
    if (!habilitada) {
        gDB.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser=") +
                               literal(gUsuarioLogeado),
                           rs);
        // Without a grant for this account, the account is enabled only when the user has no grant
        // rows at all. Example: a user with grants for A and B who asks for C gets false; a user
        // with no rows gets true for C.
        habilitada = rs.State() != 0 && rs.Bof();
    }
    gDB.CierraRecordset(rs);
    return habilitada;
}

QString ElegirCuentaMedioPago() {
    Recordset rs;
    gDB.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser = ") +
                           literal(gUsuarioLogeado),
                       rs);
    // Same rule as CuentaHabilitada: a user without grant rows, or a query that did not open, is
    // offered every payment account; any other user is offered only the granted ones.
    const bool sinFilas = rs.State() == 0 || rs.Bof();
    gDB.CierraRecordset(rs);
    Lib_ClsCons3& consultas = gConsultas();
    // Tells the lookup which column of the chosen row to return in ValorDevuelto.
    consultas.CampoDevuelto = QStringLiteral("CodigoOpcional");
    QString sql;
    if (sinFilas) {
        sql = QStringLiteral(
            "Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not "
            "null AND mediodepago <> '')  order by Descripcion, CodigoOpcional ");
    } else {
        // Payment means only: the kind is there and not empty (both conditions).
        sql = QStringLiteral("SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,"
                             "dbo.MA_CUENTAS_USUARIOS.Cuenta, dbo.MA_CUENTAS_USUARIOS.GrupoUser, "
                             "dbo.MA_CUENTAS.MedioDePago ") +
              QStringLiteral(" FROM dbo.MA_CUENTAS_USUARIOS LEFT OUTER JOIN dbo.MA_CUENTAS ON "
                             "dbo.MA_CUENTAS_USUARIOS.Cuenta = dbo.MA_CUENTAS.CODIGO") +
              QStringLiteral(
                  " WHERE  (dbo.MA_CUENTAS.MedioDePago <> N'' AND NOT (dbo.MA_CUENTAS.MedioDePago IS "
                  "NULL)) AND     (dbo.MA_CUENTAS_USUARIOS.GrupoUser = ") +
              literal(gUsuarioLogeado) + QStringLiteral(")");
    }
    QString campo, condicion;
    consultas.ConsultaSearch(sql, &consultas.CmpsDevueltos, QString(), campo, condicion);
    const QVariant elegido = consultas.ValorDevuelto;
    if (elegido.isNull() || elegido.toString().isEmpty()) return QString();
    return elegido.toString();
}

} // namespace ModGlobal

namespace ast {

qint16 gDigitos[6] = {};
qint16 gLongitudes[6] = {};

QString ListaCuentasMedioPago(QString* Ayuda, QString* ListaCodigos) {
    QString ayuda, codigos, resultado;
    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(
        QStringLiteral(
            "Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where (MedioDePago is not null AND "
            "MEDIODEPAGO <> '') order by CodigoOpcional"),
        rs);
    // A State() of 0 or Bof means no rows. The loop is then skipped, and the recordset is still
    // closed below.
    if (rs.State() != 0 && !rs.Bof()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString opcional = texto(rs, "CodigoOpcional");
            // Rows with a blank short code are left out of all three outputs, so the two lists
            // stay in step.
            if (trimBlanks(opcional).isEmpty()) continue;
            ayuda += opcional + QStringLiteral(": ") + texto(rs, "Descripcion") + QStringLiteral("\r\n");
            // Each entry is prefixed with " , ", so each list starts with the separator. Example:
            // rows (A, 1.1.01) and (B, 1.1.02) give " , A , B" and " , 1.1.01 , 1.1.02".
            resultado += QStringLiteral(" , ") + opcional;
            codigos += QStringLiteral(" , ") + texto(rs, "Codigo");
        }
    }
    ModGlobal::gDB.CierraRecordset(rs);
    if (Ayuda) *Ayuda = ayuda;
    if (ListaCodigos) *ListaCodigos = codigos;
    return resultado;
}

bool EsMedioPagoEfectivo(const QString& Tipeado, QString* Descripcion, const QString& Cuenta) {
    // Cleared up front, so Descripcion is empty whenever no account is found.
    if (Descripcion) Descripcion->clear();
    Recordset rs;
    bool encontrada = false;
    if (!Cuenta.isEmpty()) {
        encontrada = buscar(QStringLiteral("Codigo"), Cuenta, rs);
    } else if (!trimBlanks(Tipeado).isEmpty()) {
        QString codigo = trimBlanks(Tipeado);
        bool porOpcional = true;
        // Searches read-only by short code first, then by Codigo. codigo is a local copy, so the
        // caller's typed text is not replaced.
        encontrada = ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional);
    }
    if (!encontrada) return false;
    if (Descripcion) *Descripcion = trimBlanks(texto(rs, "Descripcion"));
    // Upper-cased as well as trimmed, so "ef" also counts. EF and the four withholding kinds are
    // all accepted here.
    const QString medio = trimBlanks(texto(rs, "MedioDePago")).toUpper();
    return medio == QLatin1String("EF") || medio == QLatin1String("RI") || medio == QLatin1String("RG") ||
           medio == QLatin1String("RB") || medio == QLatin1String("RO");
}

bool EsMedioPagoCheque(const QString& Tipeado, QString* Descripcion, const QString& Cuenta) {
    return pruebaDeTipo(Tipeado, Descripcion, Cuenta, "CH");
}

bool EsMedioPagoTarjeta(const QString& Tipeado, QString* Descripcion, const QString& Cuenta) {
    return pruebaDeTipo(Tipeado, Descripcion, Cuenta, "TJ");
}

bool EsCuentaBancaria(const QString& Tipeado, QString* Cuenta, const QString& /*NoUsado*/,
                      QString* Descripcion) {
    Recordset rs;
    bool encontrada = false;
    // Unlike the other tests, the typed code takes precedence over Cuenta, and Tipeado is checked
    // untrimmed.
    if (!Tipeado.isEmpty())
        encontrada = buscar(QStringLiteral("CodigoOpcional"), Tipeado, rs);
    else if (Cuenta && !trimBlanks(*Cuenta).isEmpty())
        encontrada = buscar(QStringLiteral("Codigo"), *Cuenta, rs);
    if (!encontrada) return false;
    if (Descripcion) *Descripcion = trimBlanks(texto(rs, "Descripcion"));
    // Descripcion and Cuenta are written for any row found, whether or not it turns out to be a
    // bank account.
    if (Cuenta) *Cuenta = trimBlanks(texto(rs, "Codigo"));
    return igual(texto(rs, "TipoVista"), "BC") && igual(texto(rs, "MedioDePago"), "CH");
}

namespace {
// The six level names, from top to bottom, that make up the setting keys.
const char* const kNiveles[6] = {"Capitulo", "SubCapitulo", "Rubro", "SubRubro", "Cuenta", "SubCuenta"};

// Parses one setting and rounds it with std::nearbyint under the current rounding mode; under the
// default round-to-nearest-even mode, "2.5" gives 2.
qint16 digitos(const QString& clave) {
    const QString valor = ModGlobal::Cfg(clave);
    const auto n = platform::parseNumber(valor);
    return n ? qint16(std::nearbyint(*n)) : qint16(0);
}
} // namespace

void CargaDigitosPlanCuentas() {
    // Keys are "Digitos_" followed by the level name, for example Digitos_Rubro.
    for (int i = 0; i < 6; ++i)
        gDigitos[i] = digitos(QStringLiteral("Digitos_") + QLatin1String(kNiveles[i]));
}

void CargaLongitudesPlanCuentas() {
    qint16 suma = 0;
    // Keeps a running sum of the level digits, read under the upper-case keys, so each entry is
    // the code length up to and including its level. Example: digits 1, 1, 2, 2, 3, 0 give 1, 2,
    // 4, 6, 9, 9; a level with 0 digits repeats the previous length.
    for (int i = 0; i < 6; ++i) {
        suma =
            qint16(suma + digitos(QStringLiteral("DIGITOS_") + QString::fromLatin1(kNiveles[i]).toUpper()));
        gLongitudes[i] = suma;
    }
}

} // namespace ast
