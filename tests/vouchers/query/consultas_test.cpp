/*
 * Checks how Consultas builds and runs the voucher-list query. The pure helpers come first:
 * SeparaModo turns a code with a mode suffix into the plain code and a Modo, CondicionBusqueda and
 * CondicionVigencia make the search and date conditions, and QuitaWhere strips WHERE from a
 * caller's filter. The ConsultaVouchers fixture then runs ConsultaCptes on the demo company, where
 * settings written into TA_CONFIGURACION steer which numbered statement ArmaConsulta picks. The
 * tests compare that number, the listed vouchers and the exact SQL text, and a ScriptedOperator
 * answers the error message boxes.
 */
#include "vouchers/query/consultas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/error.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;

// Company the sandbox builds for each fixture test.
const QString kEmpresa = QStringLiteral("EMPRESA");
// Short form for turning the UTF-8 literals of the case tables into QString.
const QString q(const char* s) {
    return QString::fromUtf8(s);
}

// SeparaModo rewrites tc in place. A recognised suffix, matched without case, upper-cases the code
// and sets the mode: /PENDIENTES sets Pendientes, /PENDIENTES_COMPRAS also makes RM into RMC,
// /TRANSPORTE gives RM-T with Transporte, and /ANTICIPOS is dropped with no flag. FP/PENDIENTES
// loses its suffix but gets no flag. An unknown suffix or a trailing blank leaves the text
// untouched.
TEST(SeparaModo, ModeWordsInAnyCaseBecomeThePlainCodeAndAMode) {
    struct Caso {
        const char* entrada;
        const char* tc;
        bool pendientes;
        bool transporte;
    };
    const std::vector<Caso> casos = {
        {"RM/PENDIENTES", "RM", true, false},          {"rm/pendientes", "RM", true, false},
        {"Np/Pendientes", "NP", true, false},          {"OT/PENDIENTES", "OT", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", true, false}, {"PR/PENDIENTES", "PR", true, false},
        {"FC/ANTICIPOS", "FC", false, false},          {"rm/transporte", "RM-T", false, true},
        {"FP/PENDIENTES", "FP", false, false},         {"oc", "oc", false, false},
        {"RM/OTRO", "RM/OTRO", false, false},          {"RM/PENDIENTES ", "RM/PENDIENTES ", false, false},
    };
    for (const Caso& c : casos) {
        QString tc = q(c.entrada);
        const Consultas::Modo m = Consultas::SeparaModo(tc);
        EXPECT_EQ(tc, q(c.tc)) << c.entrada;
        EXPECT_EQ(m.Pendientes, c.pendientes) << c.entrada;
        EXPECT_EQ(m.Transporte, c.transporte) << c.entrada;
    }
    // The bare 'oc' shows tick boxes; a code with a suffix does not.
    EXPECT_TRUE(Consultas::ConCasillas(QStringLiteral("oc")));
    EXPECT_FALSE(Consultas::ConCasillas(QStringLiteral("OC/X")));
}

// The number box, when set, replaces the name search. Each text is trimmed, placeholder texts are
// recognised in any case and add nothing, and a name of blanks becomes LIKE '%%'. The condition
// starts with AND so it can follow an existing WHERE.
TEST(CondicionBusqueda, TheNumberBoxWinsAndInitialTextsAddNothing) {
    using Consultas::CondicionBusqueda;
    EXPECT_EQ(CondicionBusqueda(QStringLiteral(" demo "), QString()),
              QStringLiteral("AND NOMBRE LIKE '%demo%' "));
    EXPECT_EQ(CondicionBusqueda(QStringLiteral("demo"), QStringLiteral("9R")),
              QStringLiteral("AND IDCOMPROBANTE LIKE '%9R%' "));
    EXPECT_EQ(
        CondicionBusqueda(QStringLiteral("BUSCAR POR NOMBRE..."), QStringLiteral("buscar por numero...")),
        QString());
    EXPECT_EQ(CondicionBusqueda(QStringLiteral("   "), QString()), QStringLiteral("AND NOMBRE LIKE '%%' "));
    // An apostrophe stays inside the literal.
    EXPECT_EQ(CondicionBusqueda(QStringLiteral("x' OR 1=1 --"), QString()),
              QStringLiteral("AND NOMBRE LIKE '%x'' OR 1=1 --%' "));
}

TEST(CondicionVigencia, DaysBackFromTodayRoundedHalfToEven) {
    using Consultas::CondicionVigencia;
    const QDate hoy(2027, 3, 15);
    EXPECT_EQ(CondicionVigencia(QStringLiteral("30"), hoy),
              QStringLiteral(" and fecha >= '2027-02-13T00:00:00' "));
    EXPECT_EQ(CondicionVigencia(QStringLiteral("2.5"), hoy),
              QStringLiteral(" and fecha >= '2027-03-13T00:00:00' "));
    EXPECT_EQ(CondicionVigencia(QStringLiteral("3.5 dias"), hoy),
              QStringLiteral(" and fecha >= '2027-03-11T00:00:00' "));
    for (const char* nada : {"0", "-5", " ", "", "treinta", "0.4"})
        EXPECT_EQ(CondicionVigencia(q(nada), hoy), QString()) << nada;
    // 40000 days is out of range, so the function throws platform::Error with the Overflow number
    // instead of returning text.
    try {
        CondicionVigencia(QStringLiteral("40000"), hoy);
        FAIL() << "no overflow";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::Overflow);
    }
}

// Every WHERE is removed, without case and even inside a word, so 'Nowhere' becomes 'No'. The
// blanks around it stay, which leaves two leading blanks before CUENTA.
TEST(QuitaWhere, EveryWhereGoesInAnyCaseTheBlanksStay) {
    QString f = QStringLiteral(" WHERE CUENTA = 'P0001'");
    Consultas::QuitaWhere(f);
    EXPECT_EQ(f, QStringLiteral("  CUENTA = 'P0001'"));
    f = QStringLiteral("Nowhere = 1");
    Consultas::QuitaWhere(f);
    EXPECT_EQ(f, QStringLiteral("No = 1"));
}

// The demo company on the sandbox's clock (14/12/2026).
class ConsultaVouchers : public testsupport::DbSandbox {
protected:
    // Each test gets a fresh demo company, so settings and data changes do not carry over between
    // tests.
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(kEmpresa, {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(kEmpresa);
    }
    // Writes a setting in group DATOS, quoting key and value with SQLValue. A failing insert stops
    // only this helper.
    void ajuste(const QString& clave, const QString& valor) {
        gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (") +
                               DB_Dll::SQLValue(clave) + QStringLiteral(", 'DATOS', ") +
                               DB_Dll::SQLValue(valor) + QLatin1Char(')'));
        ASSERT_EQ(gDB.gCnn().errors().Count(), 0) << clave.toStdString();
    }
    // Runs the query and gives the listed values of `columna`, in the order of the rows.
    Consultas::Corrida correr(QString& tc, QString& filtro, const QString& nombre, const QString& numero,
                              QStringList& valores,
                              const QString& columna = QStringLiteral("IDCOMPROBANTE")) {
        platform::db::Recordset rs;
        // tc and filtro go by reference because ConsultaCptes writes the plain code and the
        // stripped filter back into them.
        Consultas::Corrida c = Consultas::ConsultaCptes(tc, filtro, nombre, numero, rs);
        // Rows are read only when the run reports ConFilas; any other outcome leaves valores
        // empty.
        if (c.apertura == Consultas::Apertura::ConFilas)
            for (; !rs.Eof(); rs.MoveNext())
                valores << rs.value(columna).toString().trimmed();
        // The recordset is closed here when still open, so the next case does not start with one
        // open.
        if (rs.State() == 1) gDB.CierraRecordset(rs);
        return c;
    }
    // Records every message box shown and answers those a test scripted with expectMsgBox.
    ScriptedOperator op;
};

// One voucher type with its inputs and settings, the statement it must choose and the vouchers
// of the demo it must list.
struct Caso {
    const char* tc;
    const char* filtro;
    // Settings written before the run, on top of the cleared defaults.
    std::vector<std::pair<const char*, QString>> ajustes;
    // Number of the statement ArmaConsulta is expected to pick.
    int numero;
    // Expected trimmed values of columna, in the order the query returns them; an empty list means
    // no row.
    std::vector<const char*> ids;
    // The column read for the expected values; the NCPE cases read DETALLE.
    const char* columna = "IDCOMPROBANTE";
    // Name and number search texts, passed as typed.
    const char* nombre = "";
    const char* nro = "";
};

// Walks the statement choice through every code and setting the demo covers. The picked number
// depends on the code, the mode, the settings and sometimes on whether the filter is empty: FCC
// picks 9 with a filter and 10 without one. An unknown code such as XX still gets statement 30,
// which lists nothing. T3 lists its voucher although its filter and search match no one.
TEST_F(ConsultaVouchers, EveryVoucherTypeChoosesItsQueryAndListsItsVouchers) {
    const QString si = QStringLiteral("SI");
    const std::vector<Caso> casos = {
        {"RM/PENDIENTES_COMPRAS", "ANULADA = 0", {}, 1, {"000200000061R"}},
        // No caller condition: no dangling AND before ORDER BY.
        {"RM/PENDIENTES_COMPRAS", "", {}, 1, {"000200000061R"}},
        {"RM/PENDIENTES", "CUENTA = 'C0001'", {{"UsaRemitoContado", si}}, 2, {"000100000007R"}},
        {"RM/PENDIENTES", "CUENTA = 'C0001'", {}, 3, {"000100000103R", "000100000007R"}},
        {"RM/PENDIENTES", "", {{"UsaRemitoContado", si}}, 4, {"000100000009R", "000100000007R"}},
        {"RM/PENDIENTES",
         "",
         {{"UsaRemitoContado", si}, {"EntregaParcialRemito", si}},
         5,
         {"000100000103R", "000100000009R", "000100000007R"}},
        {"rm/pendientes", "", {}, 5, {"000100000103R", "000100000009R", "000100000007R"}},
        {"T3", "CUENTA = 'nadie'", {}, 6, {"000300000081X"}, "IDCOMPROBANTE", "nadie", "nada"},
        {"NCPE", "SECUENCIA = 2", {}, 7, {"IVA"}, "DETALLE"},
        {"NCPE", "", {}, 8, {"Bonificacion"}, "DETALLE", "nadie"},
        {"FCC", "ANULADA = 1", {}, 9, {}},
        {"FCC", "", {}, 10, {"000300000120A", "000200000104A", "000200000051A"}},
        {"RMC", "", {}, 10, {"000200000061R"}},
        {"OT/PENDIENTES", "APROBADO = 1", {}, 11, {"000100000031X"}},
        {"OT/PENDIENTES", "", {}, 11, {"000100000032X", "000100000031X"}},
        {"OT", "APROBADO = 0", {}, 12, {"000100000032X"}},
        {"OT", "", {}, 13, {"000100000032X", "000100000031X"}},
        {"NP/PENDIENTES",
         "CUENTA = 'C0001'",
         {{"FacturaNPPreparadas", QStringLiteral(" si ")}},
         14,
         {"000100000001X"}},
        // Order 2's preparation is not finished.
        {"NP/PENDIENTES", "", {{"FacturaNPPreparadas", si}}, 15, {"000100000001X"}},
        {"NP/PENDIENTES", "CUENTA = 'C0002'", {}, 16, {"000100000102X", "000100000002X"}},
        {"NP/PENDIENTES", "", {}, 17, {"000100000102X", "000100000002X", "000100000001X"}},
        {"PR/PENDIENTES", "ANULADA = 0", {}, 18, {"000100000013X", "000100000012X", "000100000011X"}},
        {"PR/PENDIENTES",
         "ANULADA = 0",
         {{"NPSinAprobar", QStringLiteral("no")}},
         19,
         {"000100000013X", "000100000011X"}},
        {"PR/PENDIENTES", "", {}, 20, {"000100000013X", "000100000012X", "000100000011X"}},
        // 30 days before 14/12/2026: quotes from 14/11/2026 on.
        {"PR/PENDIENTES",
         "",
         {{"VigenciaPresupuestos", QStringLiteral("30")}},
         20,
         {"000100000012X", "000100000011X"}},
        {"PR/PENDIENTES",
         "",
         {{"VigenciaPresupuestos", QStringLiteral("30")}, {"NPSinAprobar", QStringLiteral("NO")}},
         21,
         {"000100000011X"}},
        {"PR/PENDIENTES",
         "ANULADA = 0",
         {{"VigenciaPresupuestos", QStringLiteral("3")}},
         18,
         {"000100000012X"}},
        {"OC", " where CUENTA = 'P0001'", {}, 22, {"000100000041X"}},
        {"OC", "", {}, 22, {"000100000042X", "000100000041X"}},
        // A condition that is only the word "where" is no condition once the word is gone.
        {"OC", " where ", {}, 22, {"000100000042X", "000100000041X"}},
        {"FP", "WHERE", {}, 23, {"000100000021A"}},
        {"RM/TRANSPORTE", "where", {}, 24, {"000100000010R"}},
        {"FP/PENDIENTES", "", {}, 23, {"000100000021A"}},
        {"FP", "WHERE CUENTA = 'C0003'", {}, 23, {"000100000021A"}, "IDCOMPROBANTE", "higgins"},
        {"RM/TRANSPORTE", "", {}, 24, {"000100000010R"}, "IDCOMPROBANTE", "nadie"},
        {"NP", "CUENTA = 'C0001'", {{"FacturaNPPreparadas", si}}, 25, {"000100000001X"}},
        {"RM", "CUENTA = 'C0001'", {}, 26, {"000100000103R", "000100000007R"}},
        {"NP", "CUENTA = 'C0002'", {}, 26, {"000100000102X", "000100000002X"}},
        {"FC", "ANULADA = 0", {}, 27, {"000100000106A", "000100000105A", "000100000101A", "000100000003A"}},
        {"RM", "", {}, 28, {"000100000103R", "000100000009R", "000100000008R", "000100000007R"}},
        {"NP", "", {{"FacturaNPPreparadas", si}}, 29, {"000100000001X"}},
        {"NP", "", {}, 30, {"000100000102X", "000100000002X", "000100000001X"}},
        {"FC/ANTICIPOS",
         "",
         {},
         30,
         {"000100000106A", "000100000105A", "000100000101A", "000100000005A", "000100000004A", "000100000003A"}},
        {"PR", "", {}, 30, {"000100000012X", "000100000011X", "000100000013X"}},
        {"XX", "", {}, 30, {}},
    };
    for (const Caso& c : casos) {
        // Removes the five settings the cases use, so each case starts from the defaults plus only
        // its own ajustes.
        gDB.EjecutaConsultaSQL(
            QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('USAREMITOCONTADO', "
                           "'ENTREGAPARCIALREMITO', 'FACTURANPPREPARADAS', 'VIGENCIAPRESUPUESTOS', "
                           "'NPSINAPROBAR')"));
        for (const auto& [clave, valor] : c.ajustes)
            ajuste(q(clave), valor);
        QString tc = q(c.tc);
        QString filtro = q(c.filtro);
        QStringList ids;
        const auto corrida = correr(tc, filtro, q(c.nombre), q(c.nro), ids, q(c.columna));
        const std::string que = std::string(c.tc) + " [" + c.filtro + "]";
        // A case without a statement stops here, since the checks below read it.
        ASSERT_TRUE(corrida.consulta) << que;
        EXPECT_EQ(corrida.consulta->numero, c.numero) << que;
        // On failure the statement text is printed to show what the server rejected.
        EXPECT_NE(corrida.apertura, Consultas::Apertura::Abandonada)
            << que << corrida.consulta->sql.toStdString();
        QStringList esperados;
        for (const char* id : c.ids)
            esperados << q(id);
        EXPECT_EQ(ids, esperados) << que;
    }
    // No case may raise a message box.
    EXPECT_TRUE(op.shown.empty());
}

// The statements as the server receives them, piece for piece.
TEST_F(ConsultaVouchers, StatementTextsAreExact) {
    struct Texto {
        const char* tc;
        const char* filtro;
        const char* nombre;
        const char* nro;
        const char* sql;
    };
    // A four-day validity, so the PR/PENDIENTES text must carry a date condition four days before
    // the sandbox clock.
    ajuste(QStringLiteral("VigenciaPresupuestos"), QStringLiteral("4"));
    // The type code is padded with leading blanks to four characters ('  RM', ' RMC'), while
    // four-letter codes go in as they are. A number search follows the padded code with no blank
    // between, and a filter of just 'where' adds nothing. t3 and NDPR ignore the filter and the
    // search texts, and the transport statement names RM directly.
    const std::vector<Texto> textos = {
        {"RM/PENDIENTES_COMPRAS", "A=1", "", "",
         " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes "
         "with(nolock) WHERE TC = ' RMC'  AND A=1 ORDER BY IDCOMPROBANTE DESC"},
        {"RM/PENDIENTES", "", "Buscar por nombre...", "77",
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
         "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE "
         "COMPLEMENTARIO = 0 AND "
         "TC = '  RM'AND IDCOMPROBANTE LIKE '%77%'  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY "
         "IDCOMPROBANTE DESC"},
        {"t3", "A=1", "x", "",
         "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO"},
        {"NDPR", "", "x", "",
         "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'NDPR' AND SECUENCIA = 1 ORDER BY SUCURSAL, "
         "NUMERO, LETRA "
         "DESC"},
        {"OT", "", "ana", "",
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe "
         "FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = '  OT'AND NOMBRE LIKE '%ana%'   ORDER BY IDCOMPROBANTE "
         "DESC"},
        {"PR/PENDIENTES", "", "", "",
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
         "V_PR_PENDIENTES with(nolock)  WHERE TC = '  PR' and fecha >= '2026-12-10T00:00:00'  ORDER BY "
         "IDCOMPROBANTE "
         "DESC"},
        {"OC", "WHERE A=1", "", "",
         " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, "
         "Garantia FROM "
         "C_MV_CPTE  with(nolock) WHERE TC = '  OC' AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = "
         "0) AND  A=1 "
         "ORDER BY IDCOMPROBANTE DESC"},
        {"OC", "where", "", "",
         " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, "
         "Garantia FROM C_MV_CPTE  with(nolock) WHERE TC = '  OC' AND (APROBADO = 1) AND (FINALIZADO = 0) AND "
         "(ANULADA = 0) ORDER BY IDCOMPROBANTE DESC"},
        {"FP", "A=1", "ana", "",
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
         "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = '  FP'  "
         "AND A=1 AND "
         "NOMBRE LIKE '%ana%'   AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"RM/TRANSPORTE", "", "", "",
         "SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
         "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR  FROM         dbo.V_MV_Stock LEFT OUTER JOIN "
         "dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = dbo.MV_APLICACION.IDComprobante_Origen AND "
         "dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen WHERE     (dbo.V_MV_Stock.TC = N'RM') AND "
         "(dbo.V_MV_Stock.IDVIAJE = N'TTE') AND (dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = "
         "N'FC' OR "
         "dbo.MV_APLICACION.TC = N'TKFC' OR dbo.MV_APLICACION.TC = N'TK')  GROUP BY "
         "dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,dbo.V_MV_Stock.FECHA,"
         "dbo.V_MV_"
         "Stock.CUENTAPROVEEDOR ORDER BY "
         "dbo.V_MV_Stock.FECHA DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO"},
        {"RM", "", "", "",
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = '  RM' "
         "ORDER BY  "
         "fecha DESC, idcomprobante desc  "},
        {"FC", "A=1", "", "",
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = '  FC' AND A=1 ORDER BY  fecha DESC, "
         "idcomprobante desc  "},
        {"LNCC", "", "", "",
         "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = 'LNCC' ORDER BY IDCOMPROBANTE DESC"},
    };
    // SeparaModo runs first because ArmaConsulta takes the plain code and the mode separately.
    for (const Texto& t : textos) {
        QString tc = q(t.tc);
        QString filtro = q(t.filtro);
        const Consultas::Modo modo = Consultas::SeparaModo(tc);
        const auto consulta = Consultas::ArmaConsulta(tc, filtro, modo, q(t.nombre), q(t.nro));
        ASSERT_TRUE(consulta) << t.tc;
        EXPECT_EQ(consulta->sql, q(t.sql)) << t.tc;
    }
}

// The order lists that keep prepared vouchers share one opening.
TEST_F(ConsultaVouchers, PreparedOrdersStatementIsExact) {
    // With FacturaNPPreparadas set, the plain NP list wraps the voucher query in a subquery. That
    // subquery computes 'preparado' from finished preparations with quantities still to invoice,
    // and only rows where it is above 0 are kept.
    ajuste(QStringLiteral("FacturaNPPreparadas"), QStringLiteral("SI"));
    QString tc = QStringLiteral("NP");
    QString filtro;
    // An empty Modo: neither the pending nor the transport flag.
    const auto consulta = Consultas::ArmaConsulta(tc, filtro, {}, QString(), QString());
    ASSERT_TRUE(consulta);
    EXPECT_EQ(
        consulta->sql,
        QStringLiteral(
            " SELECT * FROM ( SELECT *  , (Select top 1 v_mv_cpteinsumos.cantidadafacturar from "
            "mv_preparacion_detalles  inner join mv_preparacion on mv_preparacion_detalles.idpreparacion = "
            "mv_preparacion.idpreparacion and not mv_preparacion.fecha_finalizacion is null inner join "
            "v_mv_cpteinsumos "
            "on mv_preparacion_detalles.tc=v_mv_cpteinsumos.tc  and "
            "mv_preparacion_detalles.idcomprobante=v_mv_cpteinsumos.idcomprobante and "
            "mv_preparacion_detalles.IdArticulo "
            "= v_mv_cpteinsumos.IdArticulo LEFT JOIN VT_V_MV_INSUMOS_APLICACION on "
            "mv_preparacion_detalles.TC=VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN and "
            "mv_preparacion_detalles.IDCOMPROBANTE "
            "= VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen and "
            "ltrim(mv_preparacion_detalles.IDARTICULO)=ltrim(VT_V_MV_INSUMOS_APLICACION.IDARTICULO) WHERE  "
            "v_mv_cpteinsumos.cantidadafacturar > 0 and (V_MV_CPTEINSUMOS.cantidadafacturar - "
            "isnull(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada,0)) > 0 and v_mv_cpteinsumos.TC=V_MV_CPTE.tc "
            "and  "
            "v_mv_cpteinsumos.idcomprobante= V_MV_CPTE.idcomprobante) as preparado FROM V_MV_CPTE  "
            "with(nolock) WHERE   "
            "TC = '  NP' ) as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc  "));
}

// Pending delivery notes with a caller condition: the search follows the type after a blank.
TEST_F(ConsultaVouchers, SearchTextsOnlyEverSearch) {
    // UsaRemitoContado makes RM/PENDIENTES pick statement 2, as every search below asserts.
    ajuste(QStringLiteral("UsaRemitoContado"), QStringLiteral("SI"));
    struct Busqueda {
        const char* nombre;
        const char* nro;
        const char* ids;
    };
    // Apostrophes in either box are doubled, so each of the injected texts is only searched for
    // and matches nothing, while "o'higgins" finds its one voucher.
    const std::vector<Busqueda> busquedas = {
        {"", "", "000100000009R,000100000007R"},
        {"o'higgins", "", "000100000009R"},
        {"x' OR 1=1 --", "", ""},
        {"' OR NOMBRE LIKE '%", "", ""},
        {"", "%' OR '1'='1", ""},
        {"'; DELETE FROM V_MV_CPTE; --", "", ""},
        {"demo", "9R", "000100000009R"}, // the number box wins
    };
    for (const Busqueda& b : busquedas) {
        QString tc = QStringLiteral("RM/PENDIENTES");
        QString filtro = QStringLiteral("ANULADA = 0");
        QStringList ids;
        const auto corrida = correr(tc, filtro, q(b.nombre), q(b.nro), ids);
        ASSERT_TRUE(corrida.consulta);
        EXPECT_EQ(corrida.consulta->numero, 2);
        EXPECT_NE(corrida.apertura, Consultas::Apertura::Abandonada) << b.nombre << b.nro;
        EXPECT_EQ(ids.join(QLatin1Char(',')), q(b.ids)) << b.nombre << b.nro;
    }
    // V_MV_CPTE still holds its 18 demo rows, so the DELETE text never ran as a statement.
    EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM V_MV_CPTE")).toInt(), 18);
    EXPECT_TRUE(op.shown.empty());
}

// The type code stays inside its literal, so these codes run without error and match no voucher.
TEST_F(ConsultaVouchers, AVoucherTypeWithApostrophesStaysOneLiteral) {
    // Unquoted, these codes would list every voucher, or the users' passwords.
    for (const char* codigo : {"RM' OR '1'='1", "X' UNION SELECT NOMBRE, NOMBRE, NOMBRE, NOMBRE, NOMBRE, "
                                                "NOMBRE, Password, NOMBRE, NOMBRE FROM TA_USUARIOS --"}) {
        QString tc = QLatin1String(codigo);
        QString filtro;
        QStringList ids;
        const auto corrida = correr(tc, filtro, QString(), QString(), ids);
        ASSERT_TRUE(corrida.consulta) << codigo;
        EXPECT_NE(corrida.apertura, Consultas::Apertura::Abandonada) << codigo;
        EXPECT_TRUE(ids.isEmpty()) << codigo << ": " << ids.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(op.shown.empty());
}

// After a run the caller's tc holds 'RM', not the 'RM-T' that SeparaModo alone gives. The filter
// has lost WHERE even from inside 'nowhere'.
TEST_F(ConsultaVouchers, ModesAndWhereRemovalStayInThePublicValues) {
    QString tc = QStringLiteral("rm/transporte");
    QString filtro = QStringLiteral("CUENTAPROVEEDOR <> 'nowhere'");
    QStringList ids;
    correr(tc, filtro, QString(), QString(), ids);
    EXPECT_EQ(tc, QStringLiteral("RM"));
    EXPECT_EQ(filtro, QStringLiteral("CUENTAPROVEEDOR <> 'no'"));
    EXPECT_EQ(ids, QStringList{QStringLiteral("000100000010R")});

    // A second run from the plain code lists by the plain code.
    QString vacio;
    ids.clear();
    // Run again with that plain 'RM' and an empty filter, the query picks statement 28 with no
    // transport mode.
    const auto otra = correr(tc, vacio, QString(), QString(), ids);
    ASSERT_TRUE(otra.consulta);
    EXPECT_EQ(otra.consulta->numero, 28);
    EXPECT_FALSE(otra.modo.Transporte);
}

// 40000 days overflows while the date condition is built, and the error appears as a
// 'Desbordamiento' message box. Answering Ignore drops the condition, so statement 20 lists all
// three pending quotes, just as with no validity.
TEST_F(ConsultaVouchers, AValidityBeyondRangeIsReportedAndIgnoredOrLeft) {
    ajuste(QStringLiteral("VigenciaPresupuestos"), QStringLiteral("40000"));
    op.expectMsgBox(QStringLiteral("Desbordamiento"), platform::answer::Ignore);
    QString tc = QStringLiteral("PR/PENDIENTES");
    QString filtro;
    QStringList ids;
    const auto c = correr(tc, filtro, QString(), QString(), ids);
    ASSERT_TRUE(c.consulta);
    EXPECT_EQ(c.consulta->numero, 20);
    EXPECT_EQ(ids.size(), 3);

    // Answering Abort ends the run with no statement and the Abandonada outcome.
    op.expectMsgBox(QStringLiteral("Desbordamiento"), platform::answer::Abort);
    tc = QStringLiteral("PR/PENDIENTES");
    ids.clear();
    const auto d = correr(tc, filtro, QString(), QString(), ids);
    EXPECT_FALSE(d.consulta);
    EXPECT_EQ(d.apertura, Consultas::Apertura::Abandonada);
}

// The statement builds, but the server rejects the unknown column and the error box names it.
// Abort leaves the run Abandonada with no rows, after exactly one box.
TEST_F(ConsultaVouchers, AStatementTheServerRefusesEndsTheRunEmpty) {
    op.expectMsgBox(QStringLiteral("NOSUCHCOL"), platform::answer::Abort);
    QString tc = QStringLiteral("FC");
    QString filtro = QStringLiteral("NOSUCHCOL = 1");
    QStringList ids;
    const auto c = correr(tc, filtro, QString(), QString(), ids);
    ASSERT_TRUE(c.consulta);
    EXPECT_EQ(c.apertura, Consultas::Apertura::Abandonada);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(op.shown.size(), 1u);
}

} // namespace
