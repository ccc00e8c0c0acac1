/*
 * Tests the loading of company settings from TA_CONFIGURACION, and of the logged-in user's
 * TA_USUARIOS row, into the ModGlobal globals, plus DatosEmpresa, EsAgenteRetPerc and
 * EsAgenteRetGan. Before each test every global the load writes is set to a value it must replace.
 * A company database is then built from scripts and opened, and CargarConfiguracion runs with
 * home() as its folder before the globals are read. A database must be open before cargar, and
 * TearDown clears gTablaConfiguracion because the load sets that global and it outlives the test.
 */
#include "shell/globales.h"
#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace ModGlobal;
using platform::Currency;

// The background colour the load is expected to leave when no colour, or 0, is stored.
constexpr qint32 kCian = 0xFFFF00;

// Every global the load writes, set to what the load must not leave behind.
void ensuciarGlobales() {
    gMostrarStockEnConsultas = gExigeClaveConsultaLike = gUsaConsultaLike = gUsaMultiplesMonedas = true;
    gUsaFacturaProforma = gUsaCCosto = gUsaStockUdKg = gRazonSocialPorUneg = gValidaCodigoBarra = true;
    gVModificaCPrecio = gCModificaCPrecio = gMaderera = gPideClaveStockNeg = gPideClaveMarkUpBase = true;
    gPideClaveLimiteCredito = gBloqueoActivo = gUtilizarFechaDia = gAsignaLoteIng = gAsignaLoteIngOP = true;
    gConfidencialidad = true;
    // These two are set false because the load is expected to leave them true; every other flag is
    // set true, the opposite of its empty-table default.
    gModuloOrdenDeTrabajo = gConfiguracionCargada = false;
    for (QString* t :
         {&gTituloClientes, &gTituloProveedores, &gUnidadM3, &gUnidadBL, &gUnidadKG, &gMadTiras, &gMadP2,
          &gMadML, &gMadM2, &gMadHojas, &gMadMLP2, &gMadM2P2, &gMadMLM2, &gCuentaCtroDist, &gTopDefault,
          &gCantidadDecimales, &gCondIvaEmpresaTexto, &gClasePUsa})
        *t = QStringLiteral("sucio");
    gPeriodo = 99;
    gMaxDto = gMaxDtoProforma = Currency::fromInteger(99);
    gCondIvaEmpresa = 99;
    gColorFondo = 0xFFFFFF; // as start-up leaves them
    gColorLetra = 0;
}

class CargaConfiguracion : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        // Runs after the base SetUp, so each test starts from the dirty values before it builds
        // its database.
        ensuciarGlobales();
    }
    void TearDown() override {
        gTablaConfiguracion.clear();
        DbSandbox::TearDown();
    }

    // An empty company database: no settings, no users, no business units.
    void empresaVacia() {
        createDbFromFiles(QStringLiteral("EMPRESA"), {QStringLiteral("company.sql")});
        openMain(QStringLiteral("EMPRESA"));
    }
    void demo() {
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(QStringLiteral("EMPRESA"));
    }
    void ejecutar(const QString& sql) {
        gDB.EjecutaConsultaSQL(sql);
        // An ASSERT inside a helper returns only from the helper, so the test itself goes on after
        // a failed statement.
        ASSERT_EQ(gDB.gCnn().errors().Count(), 0) << sql.toStdString();
    }
    // home() plus '/' is the folder; the load puts gArchivoDocTareas at that folder plus
    // "QXDOCTareas.qxt".
    void cargar() { CargarConfiguracion(home() + QLatin1Char('/')); }

    testsupport::ScriptedOperator op_;
};

TEST_F(CargaConfiguracion, EmptyTableGivesTheDefaults) {
    empresaVacia();
    gUsuarioLogeado = QStringLiteral("NADIE");
    // gUNegocio is cleared and no user row exists, so the "   1" expected below is the load's
    // default; a unit already set stays, as UserRowGivesUnitAndOptions shows with "   7".
    gUNegocio.clear();
    cargar();

    for (bool flag : {gMostrarStockEnConsultas,
                      gExigeClaveConsultaLike,
                      gUsaConsultaLike,
                      gUsaMultiplesMonedas,
                      gUsaFacturaProforma,
                      gUsaCCosto,
                      gUsaStockUdKg,
                      gRazonSocialPorUneg,
                      gValidaCodigoBarra,
                      gVModificaCPrecio,
                      gCModificaCPrecio,
                      gMaderera,
                      gPideClaveStockNeg,
                      gPideClaveMarkUpBase,
                      gPideClaveLimiteCredito,
                      gBloqueoActivo,
                      gUtilizarFechaDia,
                      gAsignaLoteIng,
                      gAsignaLoteIngOP,
                      gConfidencialidad})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_TRUE(gConfiguracionCargada);
    for (const QString& t :
         {gTituloClientes, gTituloProveedores, gUnidadM3, gUnidadBL, gUnidadKG, gMadTiras, gMadP2, gMadML,
          gMadM2, gMadHojas, gMadMLP2, gMadM2P2, gMadMLM2, gCuentaCtroDist})
        EXPECT_EQ(t, QString());
    // With nothing stored the decimals count and the VAT text become a single blank, while the VAT
    // number defaults to 1.
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_EQ(gColorFondo, kCian);
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(gPeriodo, 0);
    EXPECT_EQ(gMaxDto, Currency());
    EXPECT_EQ(gMaxDtoProforma, Currency());
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gCondIvaEmpresaTexto, QStringLiteral(" "));
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_EQ(gArchivoDocTareas, home() + QStringLiteral("/QXDOCTareas.qxt"));
    // Without a user row these are not touched.
    EXPECT_EQ(gClasePUsa, QStringLiteral("sucio"));
}

TEST_F(CargaConfiguracion, DemoCompany) {
    demo();
    gUsuarioLogeado = QStringLiteral("DEMO");
    // The DEMO user's row sets unit 1 and the class list "12".
    cargar();

    EXPECT_TRUE(gUsaMultiplesMonedas);
    EXPECT_EQ(gPeriodo, 2026);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(gUnidadKG, QStringLiteral("KG"));
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gClasePUsa, QStringLiteral("12"));
    EXPECT_EQ(gCondIvaEmpresaTexto, QStringLiteral("1"));
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gColorFondo, kCian);

    // Unit 1 has no fiscal data of its own: the company's, with the unit's point of sale.
    QString nombre, cuit, inicio, ingresos, condicion, pdv, domicilio;
    DatosEmpresa(gUNegocio, nombre, cuit, inicio, ingresos, condicion, pdv, domicilio);
    EXPECT_EQ(nombre, QStringLiteral("EMPRESA DEMO S.A."));
    EXPECT_EQ(cuit, QStringLiteral("30-71234567-8"));
    EXPECT_EQ(inicio, QStringLiteral("01/03/2010"));
    EXPECT_EQ(ingresos, QStringLiteral("901-123456-7"));
    EXPECT_EQ(condicion, QStringLiteral("1"));
    EXPECT_EQ(pdv, QStringLiteral("0001"));
    EXPECT_EQ(domicilio, QStringLiteral("Av. Corrientes 1234  5 B"));

    // Unit 2 has its own, found whatever the code's alignment.
    nombre = cuit = inicio = ingresos = condicion = pdv = domicilio = QString();
    DatosEmpresa(QStringLiteral("2"), nombre, cuit, inicio, ingresos, condicion, pdv, domicilio);
    EXPECT_EQ(nombre, QStringLiteral("EMPRESA DEMO NORTE S.R.L."));
    EXPECT_EQ(cuit, QStringLiteral("30-71234568-6"));
    EXPECT_EQ(inicio, QStringLiteral("01/06/2018"));
    EXPECT_EQ(ingresos, QStringLiteral("901-654321-0"));
    EXPECT_EQ(domicilio, QStringLiteral("Ruta 9 km 12"));
    EXPECT_EQ(pdv, QStringLiteral("0002"));

    // The demo withholds income tax for unit 1 only and perceives for none.
    EXPECT_TRUE(EsAgenteRetGan());
    EXPECT_FALSE(EsAgenteRetPerc());
}

// One stored setting (or none), and what the load makes of it.
struct CasoConversion {
    const char* clave;
    const char* valor;
    std::function<void()> verificar;
};

TEST_F(CargaConfiguracion, StoredTextsAreConverted) {
    empresaVacia();
    gUsuarioLogeado = QStringLiteral("NADIE");
    // "UsaMultilesMonedas" is matched without trimming: "SI " is false and "si" is true.
    // "RazonSocialPorUneg" and "ModuloOrdenDeTrabajo" are trimmed. MADERERA is false only for
    // "no": "x" and " NO" count as yes. The M3 unit is trimmed, the decimals kept as stored, and a
    // blank Top_Default falls back to "1000".
    const std::vector<CasoConversion> casos = {
        {"UsaMultilesMonedas", "SI ", [] { EXPECT_FALSE(gUsaMultiplesMonedas); }},
        {"UsaMultilesMonedas", "si", [] { EXPECT_TRUE(gUsaMultiplesMonedas); }},
        {"RazonSocialPorUneg", "SI ", [] { EXPECT_TRUE(gRazonSocialPorUneg); }},
        {"MADERERA", "no", [] { EXPECT_FALSE(gMaderera); }},
        {"MADERERA", "x", [] { EXPECT_TRUE(gMaderera); }},
        {"MADERERA", " NO", [] { EXPECT_TRUE(gMaderera); }},
        {"ModuloOrdenDeTrabajo", " no ", [] { EXPECT_FALSE(gModuloOrdenDeTrabajo); }},
        {"UNIDADDEMEDIDA_M3", " M3 ", [] { EXPECT_EQ(gUnidadM3, QStringLiteral("M3")); }},
        {"CantidadDecimales", " 3 ", [] { EXPECT_EQ(gCantidadDecimales, QStringLiteral(" 3 ")); }},
        {"Top_Default", "   ", [] { EXPECT_EQ(gTopDefault, QStringLiteral("1000")); }},
        {"Top_Default", "500", [] { EXPECT_EQ(gTopDefault, QStringLiteral("500")); }},
        {"PERIODO", " 12abc", [] { EXPECT_EQ(gPeriodo, 12); }},
        {"PERIODO", "2.5", [] { EXPECT_EQ(gPeriodo, 2); }},
        {"PERIODO", "3.5", [] { EXPECT_EQ(gPeriodo, 4); }},
        {"PERIODO", "40000", [] { EXPECT_EQ(gPeriodo, 99); }},
        {"MaxDto", " 12,5 ", [] { EXPECT_EQ(gMaxDto.raw(), 125000); }},
        {"CFondo", "255", [] { EXPECT_EQ(gColorFondo, 255); }},
        {"CFondo", "0", [] { EXPECT_EQ(gColorFondo, kCian); }},
        {"CLetra", "16777215", [] { EXPECT_EQ(gColorLetra, 0xFFFFFF); }},
        {"CONDIVAEMPRESA", "3",
         [] {
             // CONDIVAEMPRESA sets both the number and the text.
             EXPECT_EQ(gCondIvaEmpresa, 3);
             EXPECT_EQ(gCondIvaEmpresaTexto, QStringLiteral("3"));
         }},
        {"CONDIVA", "2",
         [] {
             // CONDIVA sets only the number; the text keeps the blank default.
             EXPECT_EQ(gCondIvaEmpresa, 2);
             EXPECT_EQ(gCondIvaEmpresaTexto, QStringLiteral(" "));
         }},
    };
    // Each pass re-dirties the globals and replaces the whole table with one row, so a case cannot
    // lean on the one before.
    for (const CasoConversion& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + " = '" + caso.valor + "'");
        ensuciarGlobales();
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        ejecutar(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                .arg(QLatin1String(caso.clave), QLatin1String(caso.valor)));
        cargar();
        // PERIODO takes the leading number: " 12abc" gives 12. Halves round to even, so "2.5"
        // gives 2 and "3.5" gives 4. "40000" leaves the dirty 99. MaxDto " 12,5 " has raw 125000,
        // that is 12.5 times 10000.
        caso.verificar();
    }
}

TEST_F(CargaConfiguracion, UserRowGivesUnitAndOptions) {
    empresaVacia();
    ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('USAFACTURAPROFORMA', "
                       "'DATOS', 'SI')"));
    // O'BRIEN has unit '   3', verproforma 0 and a padded class list. ANA has no unit, verproforma
    // 1 and no class list.
    ejecutar(
        QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, UNegocio, verproforma, clasepusa) VALUES "
                       "('O''BRIEN', 'zt740kb', '   3', 0, ' 1,2,3 '), ('ANA', 'zt740kb', NULL, 1, NULL)"));
    // The name is quoted: an apostrophe in it still finds the row.
    gUsuarioLogeado = QStringLiteral("O'BRIEN");
    cargar();
    EXPECT_EQ(gUNegocio, QStringLiteral("   3"));
    // verproforma 0 turns proforma off even though the setting says SI, and " 1,2,3 " loses its
    // blanks and commas to become "123".
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_EQ(gClasePUsa, QStringLiteral("123"));

    ensuciarGlobales();
    gUsuarioLogeado = QStringLiteral("ANA");
    cargar();
    // A NULL unit in the row gives the default "   1", and a NULL class list gives an empty one.
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(gUsaFacturaProforma);
    EXPECT_EQ(gClasePUsa, QString());

    // No row: the unit of before stays.
    gUNegocio = QStringLiteral("   7");
    gUsuarioLogeado = QStringLiteral("NADIE");
    cargar();
    EXPECT_EQ(gUNegocio, QStringLiteral("   7"));
}

TEST_F(CargaConfiguracion, UnitFiscalDataGivesTheVatCondition) {
    demo();
    // In the demo OPERADOR belongs to unit 2, so that unit's CONDICIONIVA_UN_2 value 4 sets both
    // the VAT text and the number.
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '4' WHERE CLAVE = 'CONDICIONIVA_UN_2'"));
    gUsuarioLogeado = QStringLiteral("OPERADOR");
    cargar();
    EXPECT_EQ(gUNegocio, QStringLiteral("   2"));
    EXPECT_EQ(gCondIvaEmpresaTexto, QStringLiteral("4"));
    EXPECT_EQ(gCondIvaEmpresa, 4);

    // Without a CUIT the unit takes the company's data but keeps its point of sale.
    ejecutar(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET Cuit = '' WHERE Codigo = '   2'"));
    QString nombre, cuit, inicio, ingresos, condicion, pdv, domicilio;
    DatosEmpresa(gUNegocio, nombre, cuit, inicio, ingresos, condicion, pdv, domicilio);
    EXPECT_EQ(nombre, QStringLiteral("EMPRESA DEMO S.A."));
    EXPECT_EQ(inicio, QStringLiteral("01/03/2010"));
    EXPECT_EQ(condicion, QStringLiteral("1"));
    EXPECT_EQ(pdv, QStringLiteral("0002"));
}

// The expected answers for units 1 and 2: perception with EsAgenteRetPerc, income tax with
// EsAgenteRetGan.
struct CasoAgente {
    const char* nombre;
    const char* filas; // VALUES of TA_CONFIGURACION rows (CLAVE, VALOR)
    bool percepcionUnidad1, percepcionUnidad2, gananciasUnidad1, gananciasUnidad2;
};

TEST_F(CargaConfiguracion, AgentTests) {
    empresaVacia();
    // The general flags alone make both units agents. Once unit keys exist only the units named
    // count. With the general flags off, the unit 1 keys give income tax but not perception.
    const std::vector<CasoAgente> casos = {
        {"general flags on, no unit keys", "('AGENTEDERETENCION','SI'),('AGENTEDERETENCIONGAN','SI')", true,
         true, true, true},
        {"general flags on, unit 2 only",
         "('AGENTEDERETENCION','SI'),('AGENTEDERETENCIONGAN','SI'),('AGENTE_RETPERC_UN_2','SI'),"
         "('AGENTE_RETGAN_UN_2','SI')",
         false, true, false, true},
        {"general flags off, unit 1 keys", "('AGENTE_RETPERC_UN_1','SI'),('AGENTE_RETGAN_UN_1','SI')", false,
         false, true, false},
        {"nothing", "('AGENTEDERETENCION','NO')", false, false, false, false},
    };
    for (const CasoAgente& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        // These rows set no GRUPO. No load runs between cases, so each answer comes from the table
        // as it is when the function is called.
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ") +
                 QLatin1String(c.filas));
        // The unit is set directly in its four-character padded form.
        gUNegocio = QStringLiteral("   1");
        EXPECT_EQ(EsAgenteRetPerc(), c.percepcionUnidad1);
        EXPECT_EQ(EsAgenteRetGan(), c.gananciasUnidad1);
        gUNegocio = QStringLiteral("   2");
        EXPECT_EQ(EsAgenteRetPerc(), c.percepcionUnidad2);
        EXPECT_EQ(EsAgenteRetGan(), c.gananciasUnidad2);
    }
}

} // namespace
