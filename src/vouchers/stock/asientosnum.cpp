// Accounting entries of a voucher: whether it has one, the register of its type, the numbering
// alias of a type, and the entry numbers.
#include "ast.h"
#include "rangos.h"
#include "stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/db/dberrors.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using namespace stockdb;

namespace {

QString cuatroBlancos() {
    return QStringLiteral("    ");
}

// The entries of a month counted with a register type: that type, or with no type the lines
// of the register coded by CHR(255) and "RS" and those without type.
QString filtroRegistro(const QString& R, int periodo) {
    // With a register type, only that type's lines of the period count; an empty R takes the
    // second form, which also admits lines whose TIPO_REG is empty.
    if (!R.isEmpty())
        return QStringLiteral(" AND TIPO_REG = ") + texto(R) + QStringLiteral(" AND PERIODO = ") + entero(periodo);
    return QStringLiteral(" AND (TIPO_REG = ") + texto(QChar(0xFF) + QStringLiteral("RS")) +
           QStringLiteral(" OR TIPO_REG = '') AND PERIODO = ") + entero(periodo);
}

qint64 maximo(Recordset rs) {
    // No row, or a Null maximum when the month holds no matching entries, gives 0, so the first
    // number of an empty month is 1.
    if (rs.Bof() || campoNulo(rs, QStringLiteral("NRO_ASIENTO"))) return 0;
    return qint64(campoNumero(rs, QStringLiteral("NRO_ASIENTO")));
}

// The next entry number as the stored entries say: the largest + 1, past a cost-centre line
// that already holds it.
qint64 siguienteAsiento(const Lector& leer, int mes, int periodo, const QString& R) {
    const QString F = filtroRegistro(R, periodo);
    const QString M = entero(mes);
    // Example: entries 1 to 41 stored for the month give n = 42.
    qint64 n = maximo(leer(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS "
                                          "WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                           M + F)) +
               1;
    // Checks whether the cost-centre table already holds n under the same month and register
    // filter.
    Recordset cc = leer(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) "
                                       "WHERE MES_OPERATIVO = ") +
                        M + F + QStringLiteral(" AND [NUMERO ASIENTO] = ") + entero(n));
    if (cc.Bof() || campoNulo(cc, QStringLiteral("NRO_ASIENTO"))) return n;
    // When n is taken there, counting restarts after the cost-centre table's own maximum: with 42
    // present there and 45 its largest, the result is 46.
    const qint64 mcc = maximo(leer(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM "
                                                  "@ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                                   M + F));
    // Since a line holding n was just found under the same filter, mcc is at least n here; the
    // zero test only covers a Null maximum.
    return mcc > 0 ? mcc + 1 : n;
}

QString claveNumerador(int mes, int periodo, const QString& R) {
    // The key of a counter row (period, month and register type), shared by the counter update,
    // its read-back and the reservation table.
    return QStringLiteral(" WHERE PERIODO = ") + entero(periodo) + QStringLiteral(" AND MES_OPERATIVO = ") + entero(mes) +
           QStringLiteral(" AND TIPO_REG = ") + texto(R);
}

bool numeroUsado(int mes, int periodo, const QString& R, qint64 n) {
    // A number counts as used when it is already reserved in MV_ASIENTOS_NUMEROS or already sits
    // on an entry line; both reads go straight on the connection, inside the caller's transaction.
    Recordset dado = consultaDirecta(QStringLiteral("SELECT PERIODO FROM MV_ASIENTOS_NUMEROS") +
                                     claveNumerador(mes, periodo, R) + QStringLiteral(" AND [NUMERO ASIENTO] = ") +
                                     entero(n));
    if (!dado.Bof()) return true;
    Recordset linea = consultaDirecta(QStringLiteral("SELECT PERIODO FROM MV_ASIENTOS WHERE MES_OPERATIVO = ") +
                                      entero(mes) + filtroRegistro(R, periodo) +
                                      QStringLiteral(" AND [NUMERO ASIENTO] = ") + entero(n));
    return !linea.Bof();
}

} // namespace

bool Stock::ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                     const QString& Letra, QString& Asiento, const QString& Cuenta, bool SinBloqueo) {
    // OC vouchers never have an entry, so no query runs for them; the test ignores case and
    // surrounding blanks.
    if (TC.trimmed().compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0) return false;
    // SinBloqueo adds the NOLOCK hint, so the read does not wait on rows other transactions hold.
    QString sql = SinBloqueo ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE ")
                             : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE ");
    sql += tipoIgual(QStringLiteral("TC"), TC) + QStringLiteral(" AND SUCURSAL = ") + texto(Sucursal) +
           QStringLiteral(" AND NUMERO = ") + texto(Numero) + QStringLiteral(" AND LETRA = ") + texto(Letra);
    // An empty Cuenta matches lines of any account.
    if (!Cuenta.isEmpty()) sql += QStringLiteral(" AND CUENTA = ") + texto(Cuenta);
    Recordset rs = consulta(sql);
    if (rs.Bof()) return false;
    // Built from the first matching line only: its month and entry number, joined by " - ".
    Asiento = digitos(qint64(campoNumero(rs, QStringLiteral("Mes_Operativo"))), 2) + QStringLiteral(" - ") +
              digitos(qint64(campoNumero(rs, QStringLiteral("numero asiento"))), 6);
    return true;
}

QString ast::TCNumeracion(const QString& TC) {
    // A blank setting counts as absent, and the type is then returned as the caller gave it,
    // untrimmed.
    const QString valor = ModGlobal::Cfg(QStringLiteral("NUM_") + TC.trimmed()).trimmed();
    return valor.isEmpty() ? TC : valor;
}

QString ast::ObtieneTipoRegCont(const QString& TC) {
    QString resultado;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ObtieneTipoRegCont$"),
                     platform::mb::RetryCancel | platform::mb::Critical)
        .soloPaso([&] {
            // Here the type is matched right-aligned to four (tc4) rather than through tipoIgual,
            // so "OP" is looked up as "  OP".
            Recordset rs = consulta(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ") +
                                    texto(tc4(TC)));
            // A missing mapping and a Null subdiary both give four blanks, the same answer as a
            // subdiary code with no MA_SUBDIARIOS row.
            if (rs.Bof() || campoNulo(rs, QStringLiteral("Subdiario"))) {
                resultado = cuatroBlancos();
                return;
            }
            const QString subdiario = campo(rs, QStringLiteral("Subdiario"));
            Recordset sd = consulta(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = ") +
                                    texto(subdiario));
            resultado = sd.Bof() ? cuatroBlancos() : subdiario;
        });
    return resultado;
}

qint32 ast::ValidaTCRegistraciones(const QVariant& Mes, const QVariant& Periodo, const QVariant& TipoReg) {
    const Utiles u;
    qint32 n = 0;
    // n stays 0 unless the step ran to its end.
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("ValidaTCRegistraciones"),
                     platform::mb::RetryCancel | platform::mb::Critical)
        .soloPaso([&] {
            // Reads go through consulta, so a query that fails to open raises YaAvisado inside the
            // step. Mes and Periodo are converted with TextoADoble and truncated to int, and a
            // Null TipoReg selects the filter used when there is no register type.
            n = qint32(siguienteAsiento(&consulta, int(u.TextoADoble(Mes)), int(u.TextoADoble(Periodo)),
                                        TipoReg.isNull() ? QString() : TipoReg.toString().trimmed()));
        });
    return n;
}

qint32 ast::ReservarNumeroAsiento(int Mes, int Periodo, const QString& TipoReg, const QString& TC,
                                  const QString& IdComprobante) {
    // Trimmed once, so the counter key, the stored-entry scan and the reservation row all use the
    // same register value.
    const QString R = TipoReg.trimmed();
    const QString clave = claveNumerador(Mes, Periodo, R);
    qint64 numero = 0;
    // The number is returned only when enTransaccion reports the body done; otherwise the result
    // is 0.
    const bool hecho = enTransaccion(QStringLiteral("ValidaTCRegistraciones"), [&](Connection&) {
        // Moving the counter first holds it until the end of the transaction.
        if (ejecutaDirecta(QStringLiteral("UPDATE TA_NUMERADOR_ASIENTOS SET ULTIMO = ULTIMO + 1") + clave) == 0) {
            // The first entry of this month and register: the counter starts after the entries
            // already stored.
            qint64 semilla = siguienteAsiento(&consultaDirecta, Mes, Periodo, R);
            // The seed is the larger of the stored-entry next number and one past the largest
            // reservation: with entries up to 41 and reservations up to 44, the counter starts at
            // 45.
            semilla = qMax(semilla, maximo(consultaDirecta(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS NRO_ASIENTO "
                                                                          "FROM MV_ASIENTOS_NUMEROS") +
                                                           clave)) +
                                        1);
            try {
                // The counter is inserted already at the seed, not one below it, because the
                // read-back below takes that value as this call's number.
                ejecutaDirecta(QStringLiteral("INSERT INTO TA_NUMERADOR_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, "
                                              "ULTIMO) VALUES (") +
                               entero(Periodo) + QLatin1Char(',') + entero(Mes) + QLatin1Char(',') + texto(R) +
                               QLatin1Char(',') + entero(semilla) + QLatin1Char(')'));
            } catch (const platform::Error& e) {
                // Another workstation started the same counter at the same time.
                if (e.number() == platform::db::code::IntegrityViolation) ocupado(QStringLiteral("asientos"));
                // Any other failure passes on unchanged.
                throw;
            }
        }
        Recordset leido = consultaDirecta(QStringLiteral("SELECT ULTIMO FROM TA_NUMERADOR_ASIENTOS") + clave);
        // A counter row missing right after it was updated or inserted is treated as taken by
        // another workstation.
        if (leido.Bof()) ocupado(QStringLiteral("asientos"));
        const qint64 tomado = qint64(campoNumero(leido, QStringLiteral("ULTIMO")));
        // Example: the counter reads 45 but 45 and 46 are already used, so n ends at 47.
        qint64 n = tomado;
        while (numeroUsado(Mes, Periodo, R, n)) ++n;
        // The counter is moved to the number taken only if it still holds the value read; any
        // other row count means another workstation moved it, and ocupado abandons the
        // transaction.
        if (n != tomado &&
            ejecutaDirecta(QStringLiteral("UPDATE TA_NUMERADOR_ASIENTOS SET ULTIMO = ") + entero(n) + clave +
                           QStringLiteral(" AND ULTIMO = ") + entero(tomado)) != 1)
            ocupado(QStringLiteral("asientos"));
        // The reservation is written last, so a duplicate refused by the table's key aborts the
        // whole transaction; TC is stored right-aligned to four.
        ejecutaDirecta(QStringLiteral("INSERT INTO MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO "
                                      "ASIENTO], TC, IDCOMPROBANTE) VALUES (") +
                       entero(Periodo) + QLatin1Char(',') + entero(Mes) + QLatin1Char(',') + texto(R) +
                       QLatin1Char(',') + entero(n) + QLatin1Char(',') + texto(tc4(TC)) + QLatin1Char(',') +
                       texto(IdComprobante) + QLatin1Char(')'));
        numero = n;
    });
    return hecho ? qint32(numero) : 0;
}
