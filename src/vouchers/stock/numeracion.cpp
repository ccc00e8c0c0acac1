// The next number of a voucher type: the look-up, the reservation and the counter update.
#include "ast.h"
#include "rangos.h"
#include "stock.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"

#include "platform/clock.h"
#include "platform/operator.h"
#include "platform/utiles.h"

using namespace stockdb;

namespace {

// Line break placed before and after the control-row statement that GrabaUltimoNumero appends to
// the caller's SQL batch, so it stands apart from the counter UPDATE.
const QString kCrLf = QStringLiteral("\r\n");

// Only the first argument is trimmed and the comparison ignores case, so igual(" oc ", "OC") is
// true, but a padded second argument never matches.
bool igual(const QString& a, const QString& b) {
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

// True when the value equals any listed code under igual's rules, i.e. trimmed and
// case-insensitive.
bool enLista(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* v : lista)
        if (igual(valor, QLatin1String(v))) return true;
    return false;
}

// Reads the value through Utiles::TextoADoble and truncates to a whole number, so "00000123" gives
// 123 and any fraction is dropped.
qint64 valorNumero(const QVariant& v) {
    return qint64(Utiles().TextoADoble(v));
}

// Current time, to the minute, as a date literal for the FechaHora_Modificacion columns.
QString ahora() {
    return DB_Dll::dateLiteral(ModGlobal::AhoraAlMinuto());
}

// The largest number of a branch and letter among the ids IDCOMPROBANTE of a table, + 1; 0
// when none.
qint64 siguienteDeIds(const Lector& leer, const QString& tabla, const QString& T, const QString& B,
                      const QString& L) {
    // Ids are 4 branch characters, 8 number digits and 1 letter. Because the number has a fixed
    // width, the string MAX within one branch and letter is also the numeric maximum. For example,
    // "000100000123A" gives mid(4,8) = "00000123", so the result is 124.
    Recordset rs =
        leer(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla + QStringLiteral(" WHERE ") +
             tipoIgual(QStringLiteral("TC"), T) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") +
             texto(B) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + texto(L));
    // MAX returns one row even when nothing matches, holding NULL; the null test is what yields 0
    // in that case.
    if (rs.Bof() || campoNulo(rs, QStringLiteral("ULTIMO"))) return 0;
    return valorNumero(campo(rs, QStringLiteral("ULTIMO")).mid(4, 8)) + 1;
}

// True when the type already has a row with exactly this 13-character id.
bool existeId(const Lector& leer, const QString& tabla, const QString& T, const QString& id) {
    Recordset rs =
        leer(QStringLiteral("SELECT TC From ") + tabla + QStringLiteral("  with(nolock)  WHERE ") +
             tipoIgual(QStringLiteral("TC"), T) + QStringLiteral(" AND IDCOMPROBANTE = ") + texto(id));
    return !rs.Bof();
}

// Moves a proposed number past the numbers that the tables of the voucher type already hold.
// T is the type as the caller gave it; the rows are found whatever width their type is stored
// in.
qint64 pasarUsados(const Lector& leer, const QString& T, const QString& B, qint64 N, const QString& L) {
    // Same layout as the stored ids: B="0001", N=123, L="A" gives "000100000123A".
    const QString id = B + digitos(N, 8) + L;
    // Trips look only at MV_VIAJES. A free proposal is kept; a taken one moves to the largest id +
    // 1, and qMax keeps N when it is already higher.
    if (igual(T, QStringLiteral("VJ"))) {
        if (existeId(leer, QStringLiteral("MV_VIAJES"), T, id))
            N = qMax(N, siguienteDeIds(leer, QStringLiteral("MV_VIAJES"), T, B, L));
        return N;
    }
    // The stock vouchers, and the discharges of inputs (PE), number the stock movements.
    if (enLista(T, {"AJP", "AJN", "VS", "IR", "PE"})) {
        if (existeId(leer, QStringLiteral("V_MV_STOCK"), T, id))
            N = qMax(N, siguienteDeIds(leer, QStringLiteral("V_MV_STOCK"), T, B, L));
        return N;
    }
    // Purchase orders look at C_MV_CPTE. A taken number is replaced by the next after the largest,
    // and a result of 0 becomes 1.
    if (igual(T, QStringLiteral("OC"))) {
        if (existeId(leer, QStringLiteral("C_MV_CPTE"), T, id)) {
            const qint64 s = siguienteDeIds(leer, QStringLiteral("C_MV_CPTE"), T, B, L);
            N = s == 0 ? 1 : s;
        }
        return N;
    }
    // Every other type is checked against the accounting entries, matched on branch, 8-digit
    // number and letter as separate columns.
    Recordset a = leer(QStringLiteral("SELECT TC FROM MV_ASIENTOS  with(nolock)  WHERE ") +
                       tipoIgual(QStringLiteral("TC"), T) + QStringLiteral(" AND SUCURSAL = ") + texto(B) +
                       QStringLiteral(" AND NUMERO = ") + texto(digitos(N, 8)) +
                       QStringLiteral(" AND LETRA = ") + texto(L));
    // A number with no accounting entry is free and is returned unchanged.
    if (a.Bof()) return N;
    // A taken number restarts after the largest NUMERO of that type, branch and letter, or at 1
    // when there is none.
    Recordset m = leer(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE ") +
                       tipoIgual(QStringLiteral("TC"), T) + QStringLiteral(" AND SUCURSAL= ") + texto(B) +
                       QStringLiteral(" AND LETRA = ") + texto(L));
    N = (m.Bof() || campoNulo(m, QStringLiteral("ULTIMO"))) ? 1 : valorNumero(campo(m, QStringLiteral("ULTIMO"))) + 1;
    // CBFP numbers are also kept in the ids of V_MV_CPTE, so the result is moved past those as
    // well.
    if (igual(T, QStringLiteral("CBFP")))
        N = qMax(N, siguienteDeIds(leer, QStringLiteral("V_MV_CPTE"), T, B, L));
    return N;
}

// The control table holds each number already reserved or recorded by ReservarNumeroComprobante
// and GrabaUltimoNumero. It is read with consultaDirecta, the same reader the reservation uses
// inside its transaction.
bool existeControl(const QString& TC4, const QString& B, qint64 N, const QString& L) {
    Recordset rs = consultaDirecta(QStringLiteral("SELECT TC FROM V_MV_CTROL_CPTE WHERE ") +
                                   tipoIgual(QStringLiteral("TC"), TC4) + QStringLiteral(" AND SUCURSAL = ") +
                                   texto(B) + QStringLiteral(" AND NUMERO = ") + texto(digitos(N, 8)) +
                                   QStringLiteral(" AND LETRA = ") + texto(L));
    return !rs.Bof();
}

// Only builds the statement with the number padded to 8 digits; callers either run it or append it
// to a batch.
QString insertControl(const QString& TC4, const QString& B, qint64 N, const QString& L) {
    return QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (") + texto(TC4) +
           QLatin1Char(',') + texto(B) + QLatin1Char(',') + texto(digitos(N, 8)) + QLatin1Char(',') + texto(L) +
           QLatin1Char(')');
}

} // namespace

// Proposes the next number without reserving it: no counter or control row is written. The range
// comes from ast::Obtener_Nro_Comprobante_Contable, and Controla additionally moves the number
// past ones already in the movement tables.
bool Stock::Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                    bool& ModificaNumeracion, bool Controla, const QString& Texto,
                                    const QString& UNegocio, bool SinAlias) {
    Q_UNUSED(Texto)
    if (TC.trimmed().isEmpty()) return false;
    // The ranges are looked up under the alias, but pasarUsados below gets TC itself, since the
    // movement rows carry the voucher's own type.
    const QString alias = SinAlias ? TC : ast::TCNumeracion(TC);
    QString ultimo;
    if (!ast::Obtener_Nro_Comprobante_Contable(alias, Sucursal, Numero, Letra, ModificaNumeracion, QString(), UNegocio,
                                               ultimo))
        return false;
    // Without Controla the range's next number is returned as
    // ast::Obtener_Nro_Comprobante_Contable set it.
    if (!Controla) return true;
    // A database failure inside the step is offered to the user as retry or cancel; a cancel makes
    // soloPaso false, and so the result false.
    auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("Obtener_Nro_Comprobante"),
                                  platform::mb::RetryCancel | platform::mb::Critical);
    qint64 n = 0;
    if (!pasos.soloPaso(
            [&] { n = pasarUsados(&consulta, TC, Sucursal, valorNumero(Numero), Letra.trimmed()); }))
        return false;
    // The moved number goes back zero-padded to 8 digits, e.g. 124 becomes "00000124".
    Numero = digitos(n, 8);
    return true;
}

// Reserves a number inside one transaction. It chooses a range, skips used numbers, advances the
// range counter only if it is unchanged since it was read, and records the number in the control
// table. The output arguments change only when the transaction succeeds.
bool Stock::ReservarNumeroComprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      const QString& UNegocio, bool Controla, bool SinAlias,
                                      const QString& FechaReferencia) {
    if (TC.trimmed().isEmpty()) return false;
    const QString alias = SinAlias ? TC : ast::TCNumeracion(TC);
    // TC4 is the code form matched by V_TA_CPTE.CODIGO and by the control rows.
    const QString TC4 = tc4(alias);
    // The choice and the number are kept outside the lambda so they can be copied to the outputs
    // after the transaction ends.
    EleccionRango e;
    qint64 numero = 0;
    const bool hecho = enTransaccion(QStringLiteral("ReservarNumeroComprobante"), [&](Connection&) {
        // Holds the type's ranges (the whole database on the embedded engine) until the end.
        ejecutaDirecta(QStringLiteral("UPDATE V_TA_CPTE SET TALONARIO = TALONARIO WHERE CODIGO = ") + texto(TC4));
        // A range whose numbers up to its last one are taken already is used up: the next one
        // is chosen.
        QSet<qint16> agotados;
        QString L;
        qint64 n = 0;
        // Each pass takes the first usable range not yet in agotados. Example: a range 1..100
        // whose counter gives 100 while the control table already holds 100 yields n = 101 > 100,
        // so that range joins agotados and the next range is tried.
        for (;;) {
            e = elegirRango(&consultaDirecta, alias, Sucursal, Letra, FechaReferencia, UNegocio, agotados);
            // With no usable range left, the notice from avisoSinRango is thrown, ending the
            // transaction before anything is written.
            if (!e.tomado) throw avisoSinRango(TC, e);
            L = letraValida(e.letra);
            n = e.numero.toLongLong();
            // The movement tables are checked with the chosen range's branch and the column
            // letter, not the ones the caller asked for.
            if (Controla) n = qMax(n, pasarUsados(&consultaDirecta, TC, e.sucursal, n, L));
            // Numbers already in the control table are skipped one at a time.
            while (existeControl(TC4, e.sucursal, n, L))
                ++n;
            // Ranges without limits never run out, so their number is accepted whatever its size.
            if (e.sinLimites || n <= e.hasta) break;
            agotados.insert(e.talonario);
        }
        // The counter update applies only while the column still holds the value read when the
        // range was chosen. A NULL needs IS NULL because "= NULL" matches no row.
        const QString cond = e.contador.isNull()
                                 ? QString(L + QStringLiteral("_ULTIMO_NRO IS NULL"))
                                 : QString(L + QStringLiteral("_ULTIMO_NRO = ") + entero(valorNumero(e.contador)));
        const QString donde = QStringLiteral(" WHERE CODIGO = ") + texto(TC4) + QStringLiteral(" AND TALONARIO = ") +
                              entero(e.talonario);
        // The counter is left at the next number to give: reserving 57 stores 58.
        const long filas = ejecutaDirecta(QStringLiteral("UPDATE V_TA_CPTE SET ") + L + QStringLiteral("_ULTIMO_NRO = ") +
                                          entero(n + 1) + QStringLiteral(", FechaHora_Modificacion = ") + ahora() +
                                          donde + QStringLiteral(" AND ") + cond);
        // Any count other than one means the counter moved since it was read, or the row no longer
        // matches; ocupado is called with the type.
        if (filas != 1) ocupado(TC4);
        // The counter is read back in the same transaction to confirm it holds n + 1 before the
        // number is recorded.
        Recordset leido =
            consultaDirecta(QStringLiteral("SELECT ") + L + QStringLiteral("_ULTIMO_NRO AS ULTIMO FROM V_TA_CPTE") + donde);
        if (leido.Bof() || valorNumero(leido.value(QStringLiteral("ULTIMO"))) != n + 1) ocupado(TC4);
        // The control row is written in the same transaction, so later reservations skip n through
        // existeControl.
        ejecutaDirecta(insertControl(TC4, e.sucursal, n, L));
        numero = n;
    });
    if (!hecho) return false;
    Sucursal = e.sucursal;
    Numero = digitos(numero, 8);
    Letra = e.letra;
    // TalonarioActual, shared with the validation in rangos.cpp, is left on the range just used.
    TalonarioActual = e.talonario;
    return true;
}

// Moves a range's counter after a number was used: NuevoValor is the number following the used
// one. With Genera the statements go into SQL for the caller's batch; otherwise the update runs in
// its own transaction. The counter is never moved backwards.
bool Stock::GrabaUltimoNumero(const QString& TC, const QString& Sistema, const QString& Sucursal,
                              const QString& NuevoValor, QString& Letra, bool Genera, QString& SQL,
                              bool ForzarControl, bool SinActualizar) {
    const QString alias = ast::TCNumeracion(TC);
    const QString TC4 = tc4(alias);
    // An empty letter becomes "X", and that letter is also written back to the caller.
    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
    const QString L = letraValida(Letra);
    const qint64 nuevo = valorNumero(NuevoValor);
    // The used number is the one before the new value: NuevoValor "00000124" gives 123, whose
    // range is then searched.
    const qint64 usado = nuevo - 1;
    const qint64 suc = valorNumero(Sucursal);
    // An unknown letter, or a new value of 1 or less (no used number), is refused with a message.
    if (L.isEmpty() || usado < 1) {
        platform::msgBox(QStringLiteral("El número ") + NuevoValor.trimmed() + QStringLiteral(" o la letra ") +
                             Letra + QStringLiteral(" no son válidos para el comprobante ") + TC.trimmed(),
                         platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("ATENCION"));
        return false;
    }
    const QString contador = L + QStringLiteral("_ULTIMO_NRO");
    // The update is limited to the branch and to a counter that is NULL or below the new value. A
    // counter at 130 with new value 124 matches no row, so it stays at 130.
    const QString condicion = QStringLiteral(" AND ") + L + QStringLiteral("_SUC_DEFAULT = ") + entero(suc) +
                              QStringLiteral(" AND (") + contador + QStringLiteral(" IS NULL OR ") + contador +
                              QStringLiteral(" < ") + entero(nuevo) + QLatin1Char(')');
    QString update;
    QString sistema;
    bool adelantado = false; // the counter already stands at the new value or beyond
    try {
        auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("ConsultaComprobante"),
                                      platform::mb::RetryCancel | platform::mb::Critical);
        bool externo = false;
        bool encontrado = false;
        pasos([&] {
            // rangoDelNumero gives the range of V_TA_CPTE holding the used number, or reports that
            // the type is external.
            const RangoDelNumero r = rangoDelNumero(&consulta, alias, L, suc, usado);
            externo = r.externo;
            if (r.talonario) {
                Recordset rs = consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") +
                                        texto(TC4) + QStringLiteral(" AND TALONARIO = ") + entero(*r.talonario));
                sistema = rs.Bof() ? QString() : campo(rs, QStringLiteral("Sistema"));
                // When the counter is already at or past the new value, no UPDATE is handed back
                // under Genera; the control row may still be.
                adelantado = !rs.Bof() && !campoNulo(rs, contador) && valorNumero(rs.value(contador)) >= nuevo;
                update = QStringLiteral("UPDATE V_TA_CPTE SET ") + contador + QStringLiteral(" = ") + entero(nuevo) +
                         QStringLiteral(", FechaHora_Modificacion = ") + ahora() + QStringLiteral(" WHERE CODIGO = ") +
                         texto(TC4) + QStringLiteral(" AND TALONARIO = ") + entero(*r.talonario) + condicion;
                encontrado = true;
                return;
            }
            // External types have no counter to move, so the per-system table is not searched.
            if (externo) return;
            // A range kept only in the table of every system.
            Recordset t = consulta(QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = ") + texto(TC4) +
                                   QStringLiteral(" AND SISTEMA = ") + texto(Sistema.trimmed()) + QStringLiteral(" AND ") +
                                   L + QStringLiteral("_SUC_DEFAULT = ") + entero(suc));
            // The first per-system range whose NRO_DESDE..NRO_HASTA holds the used number is
            // updated.
            for (; !t.Eof(); t.MoveNext()) {
                const qint64 desde = valorNumero(t.value(L + QStringLiteral("_NRO_DESDE")));
                const qint64 hasta = valorNumero(t.value(L + QStringLiteral("_NRO_HASTA")));
                if (desde <= usado && usado <= hasta) {
                    sistema = Sistema.trimmed();
                    update = QStringLiteral("UPDATE TA_Comprobantes SET ") + contador + QStringLiteral(" = ") +
                             entero(nuevo) + QStringLiteral(", FechaHora_Modificacion = ") + ahora() +
                             QStringLiteral(" WHERE CODIGO = ") + texto(TC4) + QStringLiteral(" AND SISTEMA = ") +
                             texto(Sistema.trimmed()) + QStringLiteral(" AND TALONARIO = ") +
                             entero(qint64(campoNumero(t, QStringLiteral("TALONARIO")))) + condicion;
                    encontrado = true;
                    return;
                }
            }
        });
        if (externo) return true; // numbers given outside the system move no counter
        // The message tells apart a type with no configuration at all from a number that falls
        // outside every range.
        if (!encontrado) {
            Recordset tipo = consulta(QStringLiteral("SELECT CODIGO FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") +
                                      texto(TC4));
            if (tipo.Bof())
                platform::msgBox(QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el "
                                                "comprobante configurado"),
                                 platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("ATENCION"));
            else
                platform::msgBox(QStringLiteral("El número ") + QString::number(usado) +
                                     QStringLiteral(" de la sucursal ") + digitos(suc, 4) + QStringLiteral(", letra ") +
                                     L + QStringLiteral(", no pertenece a ningún talonario del comprobante ") +
                                     alias.trimmed() + QStringLiteral(": el contador no se movió"),
                                 platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("ATENCION"));
            return false;
        }
    } catch (const platform::PasoAbandonado&) {
        return false;
    } catch (const YaAvisado&) {
        return false;
    }

    if (Genera) {
        // The update replaces the SQL text when included; otherwise SQL keeps what the caller
        // passed and only the control row is appended.
        if (!SinActualizar && !adelantado) SQL = update;
        // The control row is added for ranges of the "Contable" system, when ForzarControl is set,
        // or for purchase orders. The IF NOT EXISTS guard makes a repeated batch insert at most
        // one row.
        if (sistema.trimmed().compare(QLatin1String("Contable"), Qt::CaseInsensitive) == 0 || ForzarControl ||
            igual(alias, QStringLiteral("OC"))) {
            const QString B = digitos(suc, 4);
            SQL += kCrLf + QStringLiteral(" IF NOT EXISTS (SELECT TC FROM V_MV_CTROL_CPTE WHERE ") +
                   tipoIgual(QStringLiteral("TC"), TC4) + QStringLiteral(" AND SUCURSAL = ") + texto(B) +
                   QStringLiteral(" AND NUMERO = ") + texto(digitos(usado, 8)) +
                   QStringLiteral(" AND LETRA = ") + texto(L) + QStringLiteral(") ") +
                   insertControl(TC4, B, usado, L) + kCrLf;
        }
        return true;
    }
    // Without Genera the update, including its forward-only condition, runs alone in a new
    // transaction.
    return enTransaccion(QStringLiteral("ConsultaComprobante"), [&](Connection&) { ejecutaDirecta(update); });
}
