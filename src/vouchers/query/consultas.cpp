/*
 * Builds and opens the query behind the voucher picker. SeparaModo rewrites a compound type such
 * as "RM/PENDIENTES" into its base code plus the pending or transport flag, and the search boxes
 * become one extra LIKE condition. `arma` then picks one of thirty numbered statements from the
 * type, the flags, the filter and settings read through error-handling steps. It can strip "where"
 * out of `Filtro`. ConsultaCptes runs these in order, and an abandoned step ends the build with no
 * query.
 */
#include "vouchers/query/consultas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <array>
#include <cmath>

using ModGlobal::gDB;
using platform::Error;

namespace Consultas {

namespace {

// The boxes' placeholder texts. A box holding one of them, in any case, counts as empty.
const QString kNombreInicial = QStringLiteral("Buscar por nombre...");
const QString kNumeroInicial = QStringLiteral("Buscar por Numero...");

bool es(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool esUno(const QString& tc, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (es(tc, c)) return true;
    return false;
}

// A search box counts only when it is not empty and does not hold its placeholder.
bool caja(const QString& texto, const QString& inicial) {
    return !texto.isEmpty() && texto.compare(inicial, Qt::CaseInsensitive) != 0;
}

// The setting is read inside a step. An ignored failure leaves an empty string, which every caller
// here treats as "not SI".
QString cfg(const char* clave) {
    QString valor;
    Pasos()([&] { valor = ModGlobal::Cfg(QLatin1String(clave)); });
    return valor;
}

} // namespace

// Each call builds a new step handler over gDB, reporting under kRutina with abort, retry and
// ignore buttons. The two numbers are passed to pasosTratamiento as they stand.
platform::Pasos Pasos() {
    return pasosTratamiento(gDB, kRutina, platform::mb::AbortRetryIgnore | platform::mb::Critical, {3265, 380});
}

// Every rule is tested. After a rewrite the type no longer contains "/", so no second rule can
// match. "rm/pendientes" becomes "RM" with Pendientes set. "RM/TRANSPORTE" becomes "RM-T" with
// Transporte set. "FC/ANTICIPOS" and "FP/PENDIENTES" only drop their suffix. Any other code comes
// back unchanged with both flags false.
Modo SeparaModo(QString& TC) {
    struct Regla {
        const char* entrada;
        const char* salida;
        bool pendientes;
        bool transporte;
    };
    static constexpr std::array<Regla, 8> reglas{{
        {"RM/PENDIENTES", "RM", true, false},
        {"NP/PENDIENTES", "NP", true, false},
        {"OT/PENDIENTES", "OT", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
        {"PR/PENDIENTES", "PR", true, false},
        {"FC/ANTICIPOS", "FC", false, false},
        {"RM/TRANSPORTE", "RM-T", false, true},
        {"FP/PENDIENTES", "FP", false, false},
    }};
    Modo modo;
    for (const Regla& r : reglas) {
        if (!es(TC, r.entrada)) continue;
        TC = QLatin1String(r.salida);
        modo.Pendientes = modo.Pendientes || r.pendientes;
        modo.Transporte = modo.Transporte || r.transporte;
    }
    return modo;
}

// Only purchase order lists have tick boxes, matching the ticked handling in
// Columnas::EligeComprobante.
bool ConCasillas(const QString& TC) {
    return es(TC, "OC");
}

// When both boxes are filled, the number condition replaces the name condition instead of being
// added to it. The text starts with "AND", so it is placed straight after the type test, and it is
// empty when neither box counts.
QString CondicionBusqueda(const QString& TxtNombre, const QString& TxtNumero) {
    QString condicion;
    if (caja(TxtNombre, kNombreInicial))
        condicion = QStringLiteral("AND NOMBRE LIKE ") +
                    DB_Dll::SQLValue(QString(QLatin1Char('%') + TxtNombre.trimmed() + QLatin1Char('%'))) +
                    QLatin1Char(' ');
    if (caja(TxtNumero, kNumeroInicial))
        condicion = QStringLiteral("AND IDCOMPROBANTE LIKE ") +
                    DB_Dll::SQLValue(QString(QLatin1Char('%') + TxtNumero.trimmed() + QLatin1Char('%'))) +
                    QLatin1Char(' ');
    return condicion;
}

// The setting's leading number is rounded to the nearest integer, halves to even, so "2.5" gives 2
// days. "30 dias" gives " and fecha >= " followed by the literal for `hoy` minus 30 days. A value
// outside the 16-bit range raises Overflow, which the caller's step reports. Zero, a negative
// value or an invalid `hoy` give no condition.
QString CondicionVigencia(const QString& VigenciaPresupuestos, const QDate& hoy) {
    // Halves to even, as the setting's number has always been rounded.
    const double dias = std::nearbyint(DB_Dll::leadingNumber(VigenciaPresupuestos));
    if (dias > 32767 || dias < -32768) throw Error(platform::err::Overflow, QStringLiteral("Desbordamiento"));
    if (dias <= 0 || !hoy.isValid()) return {};
    // ISO form: the server reads it alike whatever its language or the workstation's settings.
    return QStringLiteral(" and fecha >= ") + DB_Dll::dateLiteral(hoy.addDays(-static_cast<qint64>(dias))) +
           QLatin1Char(' ');
}

// Removes every "where", in any case, wherever it stands, inside longer words included. For
// example, "WHERE CUENTA = 1" becomes " CUENTA = 1".
void QuitaWhere(QString& Filtro) {
    if (Filtro.trimmed().contains(QLatin1String("where"), Qt::CaseInsensitive))
        Filtro.remove(QLatin1String("where"), Qt::CaseInsensitive);
}

namespace {

// The opening of the order lists that keep only vouchers with a prepared quantity still to
// invoice; the statement closes it with ") as a WHERE preparado>0".
const QString kPreparado = QStringLiteral(
    " SELECT * FROM ( SELECT *  , (Select top 1 v_mv_cpteinsumos.cantidadafacturar from "
    "mv_preparacion_detalles  inner "
    "join mv_preparacion on mv_preparacion_detalles.idpreparacion = mv_preparacion.idpreparacion and not "
    "mv_preparacion.fecha_finalizacion is null inner join v_mv_cpteinsumos on "
    "mv_preparacion_detalles.tc=v_mv_cpteinsumos.tc  and "
    "mv_preparacion_detalles.idcomprobante=v_mv_cpteinsumos.idcomprobante and "
    "mv_preparacion_detalles.IdArticulo = "
    "v_mv_cpteinsumos.IdArticulo LEFT JOIN VT_V_MV_INSUMOS_APLICACION on "
    "mv_preparacion_detalles.TC=VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN and "
    "mv_preparacion_detalles.IDCOMPROBANTE = "
    "VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen and "
    "ltrim(mv_preparacion_detalles.IDARTICULO)=ltrim(VT_V_MV_INSUMOS_APLICACION.IDARTICULO) WHERE  "
    "v_mv_cpteinsumos.cantidadafacturar > 0 and (V_MV_CPTEINSUMOS.cantidadafacturar - "
    "isnull(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada,0)) > 0 and v_mv_cpteinsumos.TC=V_MV_CPTE.tc and  "
    "v_mv_cpteinsumos.idcomprobante= V_MV_CPTE.idcomprobante) as preparado");

// Both columns take OBSERVACIONES, or COMENTARIOS when it is Null, so the row's comment cell finds
// text under either name.
const QString kObservaciones =
    QStringLiteral("CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS "
                   "OBSERVACIONES ,CASE WHEN OBSERVACIONES "
                   "IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS ");

// The tests run in order and the first match returns. The number with each statement identifies
// the branch that built it. `Filtro` is appended without a leading "WHERE", since the statements
// already have one.
Consulta arma(const QString& TC, QString& Filtro, const Modo& modo, const QString& busqueda) {
    // The voucher type is one literal: an apostrophe in it is doubled, never closes the text.
    const QString tc4 = DB_Dll::SQLValue(Utiles().AlineaDerecha(TC.trimmed(), 4), QStringLiteral("'"));
    // Judged on the filter as passed in, before any QuitaWhere; `unir` looks at it again when the
    // statement is built.
    const bool hayFiltro = !Filtro.trimmed().isEmpty();
    const QString y = QStringLiteral(" AND ");
    // " AND " only before a condition: a bare " AND " before ORDER BY is refused by the server.
    // Judged when the statement is built, after the lists that drop the word "where" from the
    // condition have done so: a condition that was only that word joins nothing.
    const auto unir = [&] { return Filtro.trimmed().isEmpty() ? QString() : y + Filtro; };
    const auto si = [](const QString& valor) { return es(valor, "SI"); };

    // Pending purchase delivery notes, from "RM/PENDIENTES_COMPRAS".
    if (es(TC, "RMC") && modo.Pendientes)
        return {1,
                QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM "
                               "C_RemitosPendientes with(nolock) WHERE TC = ") +
                    tc4 + QLatin1Char(' ') + busqueda + unir() +
                    QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};

    // Pending delivery notes pick one of four statements from the filter and the two settings.
    // EntregaParcialRemito is read only when UsaRemitoContado is "SI" and there is no filter.
    if (es(TC, "RM") && modo.Pendientes) {
        const bool contado = si(cfg("UsaRemitoContado"));
        if (hayFiltro && contado)
            return {2, QStringLiteral(
                           " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, "
                           "'' AS OBSERVACIONES FROM V_RemitosPendientes with(nolock) WHERE TC = ") +
                           tc4 + QLatin1Char(' ') + busqueda + y + Filtro +
                           QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
        if (hayFiltro)
            return {3,
                    QStringLiteral(
                        " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, ") +
                        kObservaciones +
                        QStringLiteral(
                            ",FechaHora_Grabacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 "
                            "AND TC = ") +
                        tc4 + busqueda + y + Filtro +
                        QStringLiteral("  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC")};
        if (contado && !si(cfg("EntregaParcialRemito")))
            return {4, QStringLiteral(
                           " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe "
                           "FROM V_RemitosPendientes with(nolock) WHERE TC = ") +
                           tc4 + busqueda + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
        return {5, QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
                       "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE "
                       "COMPLEMENTARIO = 0 AND TC = ") +
                       tc4 + busqueda +
                       QStringLiteral(" AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC")};
    }

    // The third-party list ignores the filter and the search boxes.
    if (es(TC, "T3"))
        return {
            6,
            QStringLiteral(
                "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO")};

    // Entries take no search condition. Without a filter, only rows with SECUENCIA = 1 are listed.
    if (esUno(TC, {"NCPE", "NDPR"})) {
        const QString inicio = QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ") + tc4;
        if (hayFiltro)
            return {7, inicio + y + Filtro + QStringLiteral(" ORDER BY SUCURSAL, NUMERO, LETRA DESC ")};
        return {8, inicio + QStringLiteral(" AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC")};
    }

    if (esUno(TC, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) {
        const QString inicio =
            QStringLiteral("SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = ") + tc4 + busqueda;
        if (hayFiltro) return {9, inicio + y + Filtro + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC ")};
        return {10, inicio + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
    }

    // OT reads V_OT_Pendientes whether or not the pending mode is set. The three branches differ
    // only in the filter and the timestamp columns.
    if (es(TC, "OT")) {
        if (modo.Pendientes)
            return {11, QStringLiteral(
                            " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento,ID,"
                            "FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes "
                            "with(nolock) WHERE TC = ") +
                            tc4 + busqueda + unir() + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
        if (hayFiltro)
            return {12,
                    QStringLiteral(
                        " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,"
                        "FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes "
                        "with(nolock) WHERE TC = ") +
                        tc4 + busqueda + y + Filtro + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
        return {13, QStringLiteral(
                        " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,"
                        "FECHA, Importe FROM V_OT_Pendientes with(nolock) WHERE TC = ") +
                        tc4 + busqueda + QStringLiteral("  ORDER BY IDCOMPROBANTE DESC")};
    }

    // With FacturaNPPreparadas set to "SI", pending orders are wrapped in kPreparado and keep only
    // those with a prepared quantity above zero.
    if (es(TC, "NP") && modo.Pendientes) {
        const bool preparadas = si(cfg("FacturaNPPreparadas").trimmed());
        if (preparadas && hayFiltro)
            return {14, kPreparado + QStringLiteral(" FROM V_MV_CPTE  with(nolock) WHERE TC = ") + tc4 +
                            busqueda + y + Filtro +
                            QStringLiteral(
                                " AND FINALIZADA = 0 and anulada = 0 ) as a WHERE preparado>0 ORDER BY "
                                "IDCOMPROBANTE DESC")};
        if (preparadas)
            return {15,
                    kPreparado + QStringLiteral(" FROM V_MV_CPTE  with(nolock)  WHERE TC = ") + tc4 +
                        busqueda +
                        QStringLiteral(" AND FINALIZADA = 0 and anulada = 0) as a WHERE preparado>0 ORDER BY "
                                       "IDCOMPROBANTE DESC")};
        if (hayFiltro)
            return {16,
                    QStringLiteral(
                        " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,"
                        "FECHA, Importe, FechaPreparacion, fechahora_grabacion,IdPalm,") +
                        kObservaciones +
                        QStringLiteral(
                            ",Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE  with(nolock)  "
                            "WHERE TC = ") +
                        tc4 + busqueda + y + Filtro +
                        QStringLiteral(" AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC")};
        return {17,
                QStringLiteral(
                    " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, "
                    "Importe,FechaPreparacion,fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,"
                    "fechahora_modificacion,") +
                    kObservaciones + QStringLiteral(" FROM V_MV_CPTE with(nolock) WHERE TC = ") + tc4 +
                    busqueda +
                    QStringLiteral(" AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC")};
    }

    // A failure in CondicionVigencia, such as the overflow, is reported inside its step. If the
    // operator ignores it, `vigencia` stays empty and no date limit applies. NPSinAprobar set to
    // "NO" keeps only approved budgets.
    if (es(TC, "PR") && modo.Pendientes) {
        QString vigencia;
        const QString dias = cfg("VigenciaPresupuestos");
        Pasos()([&] { vigencia = CondicionVigencia(dias, ModGlobal::FechaServidor().date()); });
        const bool soloAprobados = es(cfg("NPSinAprobar"), "NO");
        const QString columnas =
            QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
                           "Importe, comentarios");
        if (hayFiltro && !soloAprobados)
            return {18, columnas +
                            QStringLiteral(
                                ",Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) "
                                "WHERE TC = ") +
                            tc4 + busqueda + QStringLiteral(" AND   ") + Filtro + vigencia +
                            QStringLiteral(" AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC")};
        if (hayFiltro)
            return {19, columnas +
                            QStringLiteral(
                                ",Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) "
                                "WHERE TC = ") +
                            tc4 + busqueda + QStringLiteral(" AND APROBADO = 1 AND ") + Filtro + vigencia +
                            QStringLiteral(" AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC")};
        // Without a filter, pending budgets come from V_PR_PENDIENTES.
        const QString inicio = columnas + QStringLiteral(" FROM V_PR_PENDIENTES with(nolock)  WHERE TC = ") +
                               tc4 + busqueda + vigencia;
        if (!soloAprobados) return {20, inicio + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
        return {21, inicio + QStringLiteral(" AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC")};
    }

    // "where" is stripped before `unir` looks at the filter, so a filter that held only that word
    // adds nothing.
    if (es(TC, "OC")) {
        QuitaWhere(Filtro);
        return {22, QStringLiteral(
                        " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, "
                        "comentarios, Garantia FROM C_MV_CPTE  with(nolock) WHERE TC = ") +
                        tc4 + busqueda +
                        QStringLiteral(" AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)") +
                        unir() + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC")};
    }

    // Here the filter goes before the search condition, and `unir` supplies its own " AND ".
    if (es(TC, "FP")) {
        QuitaWhere(Filtro);
        return {23,
                QStringLiteral(
                    " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
                    "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE "
                    "TC = ") +
                    tc4 + QLatin1Char(' ') + unir() + QLatin1Char(' ') + busqueda +
                    QStringLiteral("  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC")};
    }

    // The transport list ignores the search boxes; only the filter, without its "where", is added.
    if (es(TC, "RM") && modo.Transporte) {
        QuitaWhere(Filtro);
        return {
            24,
            QStringLiteral(
                "SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
                "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR  FROM         dbo.V_MV_Stock LEFT OUTER "
                "JOIN dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = "
                "dbo.MV_APLICACION.IDComprobante_Origen "
                "AND dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen WHERE     (dbo.V_MV_Stock.TC = N'RM') "
                "AND "
                "(dbo.V_MV_Stock.IDVIAJE = N'TTE') AND (dbo.V_MV_Stock.Revisado = 0) AND "
                "(dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = N'TKFC' OR dbo.MV_APLICACION.TC = "
                "N'TK') ") +
                unir() +
                QStringLiteral(" GROUP BY dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock."
                               "IDCOMPLEMENTO,dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ORDER BY "
                               "dbo.V_MV_Stock.FECHA DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock."
                               "IDCOMPLEMENTO")};
    }

    // Every plain type: "RM" and "NP" without a mode, "PR", "FC" and any other code.
    const bool np = es(TC, "NP");
    // The setting is read only for "NP"; other types never consult it.
    const bool preparadas = np && si(cfg("FacturaNPPreparadas").trimmed());
    const QString orden = QStringLiteral(" ORDER BY  fecha DESC, idcomprobante desc  ");
    if (hayFiltro && preparadas)
        return {25, kPreparado +
                        QStringLiteral(" FROM V_MV_CPTE  with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = ") +
                        tc4 + busqueda + y + Filtro +
                        QStringLiteral(
                            " AND FINALIZADA = 0 AND BLOQUEADA = 0 ) as a WHERE preparado>0 ORDER BY  fecha "
                            "DESC, idcomprobante desc ")};
    // With a filter, "RM" and "NP" exclude complementary, finalized and blocked vouchers. Other
    // types (27) apply only the filter.
    if (hayFiltro && (np || es(TC, "RM")))
        return {26,
                QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND TC = ") +
                    tc4 + busqueda + y + Filtro + QStringLiteral(" AND FINALIZADA = 0 AND BLOQUEADA = 0 ") +
                    orden};
    if (hayFiltro)
        return {27, QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = ") + tc4 + busqueda +
                        y + Filtro + orden};
    // Without a filter, "RM" excludes complementary and blocked vouchers but not finalized ones.
    if (es(TC, "RM"))
        return {28,
                QStringLiteral(
                    "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND "
                    "TC = ") +
                    tc4 + busqueda + orden};
    if (preparadas)
        return {29, kPreparado + QStringLiteral(" FROM V_MV_CPTE  with(nolock) WHERE   TC = ") + tc4 +
                        busqueda + QStringLiteral(" ) as a WHERE preparado>0") + orden};
    return {30,
            QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = ") + tc4 + busqueda + orden};
}

} // namespace

// The transport type "RM-T" is turned back into "RM" for the statement, and the caller sees the
// change through `TC`. An abandoned step anywhere in the build gives nothing.
std::optional<Consulta> ArmaConsulta(QString& TC, QString& Filtro, const Modo& modo, const QString& TxtNombre,
                                     const QString& TxtNumero) {
    try {
        if (modo.Transporte && es(TC, "RM-T")) TC = QStringLiteral("RM");
        return arma(TC, Filtro, modo, CondicionBusqueda(TxtNombre, TxtNumero));
    } catch (const platform::PasoAbandonado&) {
        return std::nullopt;
    }
}

// The statement is copied so that AbrirRecordset can take it by reference without touching `sql`.
// An open recordset positioned before its first row counts as having no rows.
Apertura AbreConsulta(const QString& sql, platform::db::Recordset& rs) {
    QString texto = sql;
    gDB.AbrirRecordset(texto, rs, nullptr, 0, 1, -1, true);
    // A statement the server refused was reported by AbrirRecordset and left the recordset
    // closed: nothing to read, and no second message for the same fault.
    if (rs.State() == 0) return Apertura::Abandonada;
    return rs.Bof() ? Apertura::SinFilas : Apertura::ConFilas;
}

// SeparaModo has to run first, because `arma` works on the rewritten type and its flags. When no
// query is built, `apertura` keeps its default and `rs` is left untouched.
Corrida ConsultaCptes(QString& TC, QString& Filtro, const QString& TxtNombre, const QString& TxtNumero,
                      platform::db::Recordset& rs) {
    Corrida c;
    c.modo = SeparaModo(TC);
    c.consulta = ArmaConsulta(TC, Filtro, c.modo, TxtNombre, TxtNumero);
    if (!c.consulta) return c;
    c.apertura = AbreConsulta(c.consulta->sql, rs);
    return c;
}

} // namespace Consultas
