/*
 * Tests how Lib_ClsCons3::ConsultaSearch turns a table name or a whole statement into the
 * statement handed to the list or tree dialog, and what it copies back afterwards. Each test
 * builds a sandboxed EMPRESA database and writes a definitions file of RegConsulta records at
 * consultas.qxt. servicio() points a fresh service at that file, with its definitions switch on or
 * off. The scripted operator stands in for the user: it captures the dialog named
 * "SolicitudConsulta", reads or sets its fields, answers 1 or 0, and records any message box.
 * Expected statements are compared as exact text, so every blank in them matters.
 */
#include "lookup/dialogos.h"
#include "lookup/lib_clscons3.h"
#include "lookup/regconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"
#include "support/impresion.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Configuration table the row-limit test fills with a TOPCONSART row; SetUp creates it empty, so
// the other tests run with no configured limit and get TOP 1000.
const QString kConfiguracion = QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100) COLLATE "
                                              "MSSQL NOT NULL, GRUPO VARCHAR(50) COLLATE MSSQL NOT "
                                              "NULL, VALOR VARCHAR(255) COLLATE MSSQL NULL, ValorAux "
                                              "VARCHAR(255) NULL, PoliticaNegocio BIT NOT NULL DEFAULT "
                                              "0)");

// The title is set to the table name too; the tests never look at it separately.
RegConsulta registro(const QString& tabla, const QString& campos, const QString& condicion = QString()) {
    RegConsulta r;
    r.Titulo = tabla;
    r.Tabla = tabla;
    r.Campos = campos;
    r.Condicion = condicion;
    return r;
}

// The default records the start-up writes.
QByteArray definicionesPorDefecto() {
    // Each field list is pipe-delimited and starts and ends with a pipe; the first listed column
    // becomes the default search and order column in the expectations below.
    const std::vector<std::pair<const char*, const char*>> defs = {
        {"V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
        {"VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"V_TA_Tareas", "|Descripcion|IdTarea|"},
        {"V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    // The definitions file is simply the records' bytes laid end to end, with no header or count.
    QByteArray out;
    for (const auto& [tabla, campos] : defs)
        out += registro(QString::fromLatin1(tabla), QString::fromLatin1(campos)).aBytes();
    return out;
}

class ConsultaSearchTest : public testsupport::DbSandbox {
protected:
    // Database, then main connection, then definitions: the default records must be on disk before
    // any test builds a service, and a test may overwrite them with its own.
    void SetUp() override {
        DbSandbox::SetUp();
        // T_PRUEBA and V_MV_TROPA_STOCK share one layout, so the two default-builder cases can
        // show which columns each name takes; T_FECHAS has bracketed names containing blanks.
        createDb(QStringLiteral("EMPRESA"),
                 {kConfiguracion,
                  QStringLiteral(
                      "CREATE TABLE T_PRUEBA (ID INT, CODIGO INT, DESCRIPCION VARCHAR(50), PRECIO FLOAT, "
                      "FECHAHORA_GRABACION DATETIME)"),
                  QStringLiteral(
                      "CREATE TABLE V_MV_TROPA_STOCK (ID INT, CODIGO INT, DESCRIPCION VARCHAR(50), PRECIO "
                      "FLOAT, FECHAHORA_GRABACION DATETIME)"),
                  QStringLiteral(
                      "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(20), CODIGO INT, SUSPENDIDO INT)"),
                  QStringLiteral("CREATE TABLE T_FECHAS ([Fecha DESDE] DATETIME, [Fecha HASTA] DATETIME, PERIODO INT)")});
        openMain(QStringLiteral("EMPRESA"));
        escribeDefiniciones(definicionesPorDefecto());
    }
    // Clears the global configuration table so one test's TOPCONSART row does not carry into the
    // next, and removes any registered dialog factories so later tests get the plain modal request
    // again.
    void TearDown() override {
        ModGlobal::gTablaConfiguracion.clear();
        setConsultaDialogoFactory({});
        setConsultaArbolFactory({});
        DbSandbox::TearDown();
    }
    void escribeDefiniciones(const QByteArray& bytes) { testsupport::writeBytes(ruta(), bytes); }
    QString ruta() const { return path(QStringLiteral("consultas.qxt")); }

    // A service set up as start-up leaves it.
    std::unique_ptr<Lib_ClsCons3> servicio(bool definiciones = true) {
        auto s = std::make_unique<Lib_ClsCons3>();
        s->gUsarMascarasConsultas = definiciones;
        s->gRutaMascaraConsultas = ruta();
        return s;
    }

    // Runs a lookup whose list dialog is cancelled; returns the statement the dialog got.
    QString sentencia(Lib_ClsCons3& s, const QString& sql, QString& campo, QString& where,
                      const QString& opcional = QString()) {
        QString visto;
        // The handler must be registered before ConsultaSearch runs; if no list dialog is shown,
        // visto stays empty.
        op_.onModal(QStringLiteral("SolicitudConsulta"), [&](QObject* form) {
            visto = dynamic_cast<ConsultaDialogo*>(form)->sql;
            return 0;
        });
        // Passes the service's own CmpsDevueltos and an empty initial filter, as the parameterised
        // and record tests expect.
        s.ConsultaSearch(sql, &s.CmpsDevueltos, QString(), campo, where, opcional);
        return visto;
    }

    testsupport::ScriptedOperator op_;
};

// One lookup by name: the caller's table, condition and search column, and the statement the
// list dialog gets with the search column and condition the caller sees afterwards.
struct Caso {
    const char* nombre;
    const char* sql;
    const char* where;
    const char* campo;
    const char* sentencia;
    const char* campoFinal;
    const char* whereFinal;
    bool corre = false; // the statement runs on this test's small database
};

// Lets gtest print a failing parameter as the case name instead of dumping the raw structure.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

// The bool in each parameter is the definitions flag passed to servicio().
class Sentencias : public ConsultaSearchTest, public ::testing::WithParamInterface<std::pair<bool, Caso>> {};

TEST_P(Sentencias, ConElCampoYLaCondicionQueVeElLlamador) {
    const auto& [definiciones, c] = GetParam();
    auto s = servicio(definiciones);
    QString campo = QString::fromLatin1(c.campo), where = QString::fromLatin1(c.where);
    EXPECT_EQ(sentencia(*s, QString::fromLatin1(c.sql), campo, where), QString::fromLatin1(c.sentencia));
    EXPECT_EQ(campo, QString::fromLatin1(c.campoFinal));
    EXPECT_EQ(where, QString::fromLatin1(c.whereFinal));
    // Only cases marked corre are executed, because definition-based statements name views such as
    // VT_MA_ARTICULOS that this database lacks; State 1 means the recordset opened, and no message
    // box may appear.
    if (c.corre) {
        Recordset rs;
        QString texto = QString::fromLatin1(c.sentencia);
        ModGlobal::gDB.AbrirRecordset(texto, rs);
        EXPECT_EQ(rs.State(), 1);
        EXPECT_TRUE(op_.shown.empty());
    }
    // Nothing a lookup sends changes a table.
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), QStringLiteral("SELECT COUNT(*) FROM T_PRUEBA")), QVariant(0));
}

// Pairs one definitions flag with every case, so each instantiation below runs with a single flag.
std::vector<std::pair<bool, Caso>> con(bool definiciones, std::initializer_list<Caso> casos) {
    std::vector<std::pair<bool, Caso>> r;
    for (const Caso& c : casos)
        r.emplace_back(definiciones, c);
    return r;
}

// Test names come from nombre, so each nombre must be unique and a valid gtest name.
std::string nombreDeSentencia(const ::testing::TestParamInfo<std::pair<bool, Caso>>& i) {
    return i.param.second.nombre;
}

// With definitions on, the expected statements use TOP 1000 and with(nolock); V_MA_ARTICULOS reads
// VT_MA_ARTICULOS filtered on SUSPENDIDO = 0, and VT_PROVEEDORES filters Dada_De_Baja = 0. A
// caller's condition replaces that fixed filter and is written back wrapped as " (CODIGO > 5) ",
// except a one-character condition or one already in parentheses. The name " v_ta_tareas " matches
// the stored V_TA_Tareas after trimming and ignoring case, and the stored spelling appears in the
// statement.
INSTANTIATE_TEST_SUITE_P(
    DesdeLasDefiniciones, Sentencias,
    ::testing::ValuesIn(con(
        true,
        {
            {"ArticulosLeeLaVistaSinSuspendidos", "V_MA_ARTICULOS", "", "",
             "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
             "ORDER BY DESCRIPCION",
             "DESCRIPCION", ""},
            {"CondicionDelLlamadorReemplazaLaDeLaTabla", "VT_CLIENTES", "CODIGO > 5", "",
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (CODIGO > 5)  "
             "ORDER BY RAZON_SOCIAL",
             "RAZON_SOCIAL", " (CODIGO > 5) "},
            {"ProveedoresSinDadosDeBaja", "VT_PROVEEDORES", "", "",
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0 "
             "ORDER BY RAZON_SOCIAL",
             "RAZON_SOCIAL", ""},
            {"NombreEnMinusculasYConBlancos", " v_ta_tareas ", "", "",
             "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  ORDER BY Descripcion",
             "Descripcion", ""},
            {"CampoDelLlamadorGana", "V_MA_ARTICULOS", "", "IDARTICULO",
             "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
             "ORDER BY IDARTICULO",
             "IDARTICULO", ""},
            {"CondicionDeUnCaracterSinParentesis", "VT_CLIENTES", "X", "",
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE X ORDER BY "
             "RAZON_SOCIAL",
             "RAZON_SOCIAL", "X"},
            {"CondicionEntreParentesisQuedaComoEsta", "VT_CLIENTES", "(A = 1)", "",
             "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE (A = 1) ORDER "
             "BY RAZON_SOCIAL",
             "RAZON_SOCIAL", "(A = 1)"},
        })),
    nombreDeSentencia);

// With definitions off there is no with(nolock). V_TA_Unidad gets a fixed column list whose key
// IdUnidad replaces the caller's search column OTRO. Other tables list their columns last-declared
// first: T_PRUEBA is declared ID, CODIGO, DESCRIPCION, PRECIO, FECHAHORA_GRABACION and is expected
// to read PRECIO,DESCRIPCION,CODIGO, ordered by DESCRIPCION.
INSTANTIATE_TEST_SUITE_P(
    ArmadorPorDefecto, Sentencias,
    ::testing::ValuesIn(con(
        false,
        {
            {"ListaFijaDeUnidades", "V_TA_Unidad", "", "OTRO",
             "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad", "IdUnidad", ""},
            {"ColumnasDeLaTabla", "T_PRUEBA", "", "",
             "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T_PRUEBA  ORDER BY DESCRIPCION", "DESCRIPCION", "", true},
            {"ColumnasConCondicion", "T_PRUEBA", "PRECIO > 1", "",
             "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T_PRUEBA WHERE   (PRECIO > 1)  ORDER BY DESCRIPCION",
             "DESCRIPCION", " (PRECIO > 1) ", true},
            // This view lists its key and time stamp too; the last special column taken orders.
            {"VistaQueTomaClaveYFechas", "V_MV_TROPA_STOCK", "", "",
             "SELECT TOP 1000 FECHAHORA_GRABACION,PRECIO,DESCRIPCION,CODIGO,ID FROM V_MV_TROPA_STOCK  ORDER BY "
             "FECHAHORA_GRABACION",
             "FECHAHORA_GRABACION", "", true},
            // Read as the view itself: no article replacement, no SUSPENDIDO filter.
            {"ArticulosSinReemplazo", "V_MA_ARTICULOS", "", "",
             "SELECT TOP 1000 SUSPENDIDO,CODIGO,IDARTICULO FROM V_MA_ARTICULOS  ORDER BY IDARTICULO",
             "IDARTICULO", "", true},
            // Names with a blank are bracketed where they are listed and where they order.
            {"NombresConBlancosEntreCorchetes", "T_FECHAS", "", "",
             "SELECT TOP 1000 PERIODO,[Fecha HASTA],[Fecha DESDE] FROM T_FECHAS  ORDER BY [Fecha DESDE]",
             "Fecha DESDE", "", true},
            // Not a table name: its columns are not asked for, and no empty ORDER BY is left.
            {"NoEsUnNombreDeTabla", "T_PRUEBA;DROP TABLE T_PRUEBA", "", "",
             "SELECT TOP 1000  *  FROM T_PRUEBA;DROP TABLE T_PRUEBA ", "", ""},
        })),
    nombreDeSentencia);

// Replaces the default records with three, so VT_PROVEEDORES now carries its own condition, and
// the two odd field lists are covered.
TEST_F(ConsultaSearchTest, RecordConditionAndOddColumnLists) {
    escribeDefiniciones(registro(QStringLiteral("VT_PROVEEDORES"), QStringLiteral("|RAZON_SOCIAL|CODIGO|"),
                                 QStringLiteral("ACTIVO = 1"))
                            .aBytes() +
                        registro(QStringLiteral("MA_VACIA"), QStringLiteral("||NOMBRE|")).aBytes() +
                        registro(QStringLiteral("MA_TODO"), QStringLiteral("||")).aBytes());
    auto s = servicio();
    QString campo, where = QStringLiteral("CODIGO > 5");
    // The record's condition replaces both the caller's and the table default.
    EXPECT_EQ(sentencia(*s, QStringLiteral("VT_PROVEEDORES"), campo, where),
              QStringLiteral(
                  "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE ACTIVO = 1 "
                  "ORDER BY RAZON_SOCIAL"));
    // Both strings are reset because the previous call may have rewritten them.
    campo.clear();
    where.clear();
    // The leading and trailing commas go once each: the first column is empty, so no order.
    EXPECT_EQ(sentencia(*s, QStringLiteral("MA_VACIA"), campo, where),
              QStringLiteral("SELECT TOP 1000 ,NOMBRE FROM MA_VACIA with(nolock) "));
    // For MA_TODO, "||" leaves no columns, so the expected statement reads * and orders by the
    // caller's CODIGO.
    campo = QStringLiteral("CODIGO");
    EXPECT_EQ(sentencia(*s, QStringLiteral("MA_TODO"), campo, where),
              QStringLiteral("SELECT TOP 1000 * FROM MA_TODO  with(nolock)  ORDER BY CODIGO"));
}

// A definition with one column and no caller search column is expected to raise a notice and show
// no dialog.
TEST_F(ConsultaSearchTest, SingleColumnDefinitionIsRefusedWithoutSearchColumn) {
    escribeDefiniciones(registro(QStringLiteral("MA_UNA"), QStringLiteral("|NOMBRE|")).aBytes());
    auto s = servicio();
    // These fields are given values first so the test can check that the refused lookup still
    // resets them.
    s->Checks = true;
    s->CampoDevuelto = QStringLiteral("NOMBRE");
    s->CmpsDevueltos << QStringLiteral("X");
    s->ValorDevuelto = QStringLiteral("viejo");
    // The expected message box is answered with OK; its title and buttons are checked below.
    op_.expectMsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), platform::answer::OK);
    QString campo, where;
    s->ConsultaSearch(QStringLiteral("MA_UNA"), &s->CmpsDevueltos, QString(), campo, where);
    EXPECT_TRUE(op_.modalsShown.isEmpty());
    ASSERT_EQ(op_.shown.size(), 1u);
    EXPECT_EQ(op_.shown[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(op_.shown[0].buttons, platform::mb::OKOnly | platform::mb::Information);
    EXPECT_EQ(s->ValorDevuelto, QVariant(QString()));
    EXPECT_FALSE(s->Checks);
    EXPECT_TRUE(s->CampoDevuelto.isEmpty());
    EXPECT_TRUE(s->CmpsDevueltos.isEmpty());

    // The same one-column definition is accepted once the caller names the search column.
    campo = QStringLiteral("NOMBRE");
    EXPECT_EQ(sentencia(*s, QStringLiteral("MA_UNA"), campo, where),
              QStringLiteral("SELECT TOP 1000 NOMBRE FROM MA_UNA  with(nolock)  ORDER BY NOMBRE"));
}

// TOPCONSART sets the row limit: "50" gives TOP 50, while a non-numeric value or 0 falls back to
// 1000.
TEST_F(ConsultaSearchTest, RowLimitFromTopConsArt) {
    for (const auto& [valor, top] : std::vector<std::pair<const char*, const char*>>{
             {"50", "SELECT TOP 50 "}, {"abc", "SELECT TOP 1000 "}, {"0", "SELECT TOP 1000 "}}) {
        SCOPED_TRACE(valor);
        // Empties the in-memory configuration table and the stored rows, so each round reads only
        // the row inserted for that round.
        ModGlobal::gTablaConfiguracion.clear();
        ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        // The value goes through DB_Dll::SQLValue, so "abc" reaches the table as a quoted literal.
        ModGlobal::gDB.EjecutaConsultaSQL(
            QStringLiteral(
                "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TOPCONSART', 'DATOS', ") +
            DB_Dll::SQLValue(QString::fromLatin1(valor)) + QLatin1Char(')'));
        auto s = servicio();
        QString campo, where;
        EXPECT_TRUE(
            sentencia(*s, QStringLiteral("VT_CLIENTES"), campo, where).startsWith(QLatin1String(top)));
    }
}

// When no definition matches, the optional statement is expected verbatim under both flags,
// without the caller's "A = 1" appended.
TEST_F(ConsultaSearchTest, OptionalStatementWhenNoDefinitionMatches) {
    const QString opcional = QStringLiteral("select NOMBRE,CODIGO from MA_OTRA ");
    for (bool definiciones : {true, false}) {
        auto s = servicio(definiciones);
        QString campo, where = QStringLiteral("A = 1");
        EXPECT_EQ(sentencia(*s, QStringLiteral("MA_OTRA"), campo, where, opcional), opcional);
    }
    // A missing definitions file is taken as one without the table.
    QFile::remove(ruta());
    auto s = servicio();
    QString campo, where;
    EXPECT_EQ(sentencia(*s, QStringLiteral("MA_OTRA"), campo, where, opcional), opcional);
}

// A whole SELECT is passed with nullptr for the returned columns; its view name may still be
// replaced, as V_MA_ARTICULOS becomes VT_MA_ARTICULOS.
TEST_F(ConsultaSearchTest, WholeStatementsPassWithTheirCondition) {
    auto s = servicio();
    bool ordenar = false;
    QString visto;
    op_.onModal(QStringLiteral("SolicitudConsulta"), [&](QObject* form) {
        auto* d = dynamic_cast<ConsultaDialogo*>(form);
        visto = d->sql;
        ordenar = d->OrdenarPorLwv;
        return 0;
    });
    QString campo = QStringLiteral("X"), where = QStringLiteral("ACTIVO = 1");
    s->ConsultaSearch(QStringLiteral("SELECT * FROM V_MA_ARTICULOS"), nullptr, QString(), campo, where);
    // The caller's condition is appended as " WHERE  (ACTIVO = 1) ", and that same text is written
    // back to where, while campo stays "X".
    EXPECT_EQ(visto, QStringLiteral("SELECT * FROM VT_MA_ARTICULOS WHERE  (ACTIVO = 1) "));
    EXPECT_EQ(where, QStringLiteral(" WHERE  (ACTIVO = 1) "));
    EXPECT_EQ(campo, QStringLiteral("X"));
    EXPECT_TRUE(ordenar);

    where = QStringLiteral("WHERE A = 1");
    // A statement already holding ORDER BY only gets the caller's text appended in parentheses,
    // WHERE included, and the dialog is told not to order its list.
    s->ConsultaSearch(QStringLiteral("select a from t order by a"), nullptr, QString(), campo, where);
    EXPECT_EQ(visto, QStringLiteral("select a from t order by a (WHERE A = 1) "));
    EXPECT_FALSE(ordenar);
}

// Checks which service fields reach the list dialog and which come back after it is accepted with
// 1.
TEST_F(ConsultaSearchTest, HandsOverToTheListDialogAndReadsItBack) {
    auto s = servicio();
    // The empty connection string is expected to be filled from ModGlobal::gDB before the dialog
    // sees it, and to remain on the service afterwards.
    s->gConnString.clear();
    s->StkNivel1 = 255;
    s->MuestraStock = QStringLiteral("SI");
    s->Checks = true;
    s->UsaCantidades = true;
    s->CampoDevuelto = QStringLiteral("CODIGO");
    s->CmpsDevueltos << QStringLiteral("RAZON_SOCIAL");
    s->Valores << QStringLiteral("viejo");
    // The caller's "Ana" arrives as FiltroInicial and RAZON_SOCIAL, the first listed column, as
    // the search column; "7" is passed as the default values.
    op_.onModal(QStringLiteral("SolicitudConsulta"), [&](QObject* form) {
        auto* d = dynamic_cast<ConsultaDialogo*>(form);
        EXPECT_EQ(d->StkNivel1, QVariant(255));
        EXPECT_EQ(d->MuestraStock, QStringLiteral("SI"));
        EXPECT_EQ(d->FiltroInicial, QStringLiteral("Ana"));
        EXPECT_EQ(d->CampoBusqueda, QStringLiteral("RAZON_SOCIAL"));
        EXPECT_EQ(d->gConnString, ModGlobal::gDB.gConnString);
        EXPECT_EQ(d->CampoDevuelto, QStringLiteral("CODIGO"));
        EXPECT_TRUE(d->CheckBoxes);
        EXPECT_TRUE(d->UsaCantidades);
        EXPECT_FALSE(d->OrdenarPorLwv);
        EXPECT_EQ(d->ValoresDefault, QStringLiteral("7"));
        EXPECT_EQ(d->CmpsDevueltos, std::optional<QStringList>(QStringList{QStringLiteral("RAZON_SOCIAL")}));
        d->ValorDevuelto = QStringLiteral("7");
        d->Valores = QVariantList{QStringLiteral("Ana SA")};
        d->Cantidades = QVariantList{2};
        return 1;
    });
    QString campo, where;
    // The seventh argument false asks for the list dialog rather than the tree.
    s->ConsultaSearch(QStringLiteral("VT_CLIENTES"), &s->CmpsDevueltos, QStringLiteral("Ana"), campo, where,
                      QString(), false, QStringLiteral("7"));
    EXPECT_EQ(s->gConnString, ModGlobal::gDB.gConnString);
    EXPECT_EQ(s->ValorDevuelto, QVariant(QStringLiteral("7")));
    EXPECT_EQ(s->Valores, QVariantList{QStringLiteral("Ana SA")});
    EXPECT_EQ(s->Cantidades, QVariantList{2});
    // After the lookup, Checks, CampoDevuelto and CmpsDevueltos are reset, while UsaCantidades
    // keeps its value.
    EXPECT_FALSE(s->Checks);
    EXPECT_TRUE(s->UsaCantidades);
    EXPECT_TRUE(s->CampoDevuelto.isEmpty());
    EXPECT_TRUE(s->CmpsDevueltos.isEmpty());

    // Cancelled: nothing chosen, and the old values are gone.
    op_.onModal(QStringLiteral("SolicitudConsulta"), [](QObject* form) {
        auto* d = dynamic_cast<ConsultaDialogo*>(form);
        d->ValorDevuelto = QString();
        d->Valores.reset();
        d->CmpsDevueltos.reset();
        return 0;
    });
    s->ConsultaSearch(QStringLiteral("VT_CLIENTES"), &s->CmpsDevueltos, QString(), campo, where);
    EXPECT_EQ(s->ValorDevuelto, QVariant(QString()));
    EXPECT_TRUE(s->Valores.isEmpty());
}

// With the seventh argument true, the tree dialog "SolicitudConsultaArbol" is shown instead and
// the statement is passed to it unchanged.
TEST_F(ConsultaSearchTest, TreeDialogLeavesQuantitiesAlone) {
    auto s = servicio();
    s->Cantidades = QVariantList{3};
    s->Checks = true;
    s->CampoDevuelto = QStringLiteral("IDFAMILIA");
    s->CmpsDevueltos << QStringLiteral("X");
    op_.onModal(QStringLiteral("SolicitudConsultaArbol"), [](QObject* form) {
        auto* d = dynamic_cast<ConsultaArbolDialogo*>(form);
        EXPECT_EQ(d->sql, QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS"));
        EXPECT_EQ(d->CampoDevuelto, QStringLiteral("IDFAMILIA"));
        EXPECT_TRUE(d->CheckBoxes);
        // The tree dialog is expected to get no returned-column list even though the service had
        // one.
        EXPECT_FALSE(d->CmpsDevueltos);
        d->ValorDevuelto = QString();
        d->Valores = QStringList{QStringLiteral("01"), QStringLiteral("0102")};
        return 1;
    });
    QString campo, where;
    s->ConsultaSearch(QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS"), &s->CmpsDevueltos,
                      QStringLiteral("clave"), campo, where, QString(), true);
    EXPECT_EQ(op_.modalsShown, QStringList{QStringLiteral("SolicitudConsultaArbol")});
    EXPECT_EQ(s->Valores, (QVariantList{QStringLiteral("01"), QStringLiteral("0102")}));
    // Quantities set before the lookup survive it, since the tree dialog reports none.
    EXPECT_EQ(s->Cantidades, QVariantList{3});
    EXPECT_FALSE(s->Checks);
    EXPECT_TRUE(s->CampoDevuelto.isEmpty());
    EXPECT_TRUE(s->CmpsDevueltos.isEmpty());
}

// A registered dialog replaces the plain request, and every lookup gets a fresh one.
class DialogoFalso : public ConsultaDialogo {
public:
    explicit DialogoFalso(QStringList& log) : log_(log) {}
    void cargar() override { log_ << QStringLiteral("cargar"); }
    void mostrar() override {
        log_ << QStringLiteral("mostrar ") + sql;
        ValorDevuelto = QStringLiteral("x");
    }
    void descargar() override { log_ << QStringLiteral("descargar"); }
    // The list, width and screen-size hooks do nothing, since only the call order and the returned
    // value are checked.
    void llenarLista(const QString&, const QList<FilaConsulta>&) override {}
    void fijarAncho(int) override {}
    int anchoPantalla() const override { return 0; }

private:
    // Held by reference, so the log must outlive every dialog the factory makes.
    QStringList& log_;
};

// The factory is expected to be called once per lookup, and only mostrar and descargar are logged;
// cargar is not.
TEST_F(ConsultaSearchTest, RegisteredDialogIsUsedOncePerLookup) {
    QStringList log;
    int creados = 0;
    setConsultaDialogoFactory([&] {
        ++creados;
        return std::make_unique<DialogoFalso>(log);
    });
    auto s = servicio();
    QString campo, where;
    s->ConsultaSearch(QStringLiteral("select 1"), nullptr, QString(), campo, where);
    s->ConsultaSearch(QStringLiteral("select 2"), nullptr, QString(), campo, where);
    EXPECT_EQ(creados, 2);
    EXPECT_EQ(log, (QStringList{QStringLiteral("mostrar select 1"), QStringLiteral("descargar"),
                                QStringLiteral("mostrar select 2"), QStringLiteral("descargar")}));
    EXPECT_EQ(s->ValorDevuelto, QVariant(QStringLiteral("x")));
    // With a factory registered, the scripted operator sees no modal at all.
    EXPECT_TRUE(op_.modalsShown.isEmpty());
}

} // namespace
