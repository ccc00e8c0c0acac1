/*
 * Tests Def_QConsulta::ConsultaTabla, which maps a table name to display, key and item columns and
 * may run a lookup through the global Lib_ClsCons3 service. SetUp points that shared service at a
 * definitions path but writes no file; escribeDefiniciones adds one V_TA_VENDEDORES record. elige
 * scripts the next list dialog to accept with a chosen key and item values, and keeps the
 * statement and columns it was given. ConsultaTabla rewrites its table, columns and key in place,
 * so each test checks those strings after the call.
 */
#include "lookup/def_qconsulta.h"
#include "lookup/dialogos.h"
#include "lookup/lib_clscons3.h"
#include "lookup/regconsulta.h"

#include "platform/environment.h"

#include "support/sandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class ConsultaTablaTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        // The global service is shared, so SetUp configures it each time; its connection string
        // only needs to be non-empty here.
        Lib_ClsCons3& c = ModGlobal::gConsultas();
        c.gUsarMascarasConsultas = true;
        c.gRutaMascaraConsultas = ruta();
        c.gConnString = QStringLiteral("x");
    }
    void TearDown() override {
        // Clears the excluded-program list so the exclusion set by one test does not reach the
        // others.
        Def_QConsulta::setProgramasSinDefiniciones({});
        Sandbox::TearDown();
    }
    QString ruta() const { return path(QStringLiteral("consultas.qxt")); }
    void escribeDefiniciones() {
        RegConsulta r;
        r.Tabla = QStringLiteral("V_TA_VENDEDORES");
        r.Campos = QStringLiteral("|NOMBRE|IDVENDEDOR|");
        testsupport::writeBytes(ruta(), r.aBytes());
    }
    // Answers the next list dialog with a chosen key and item; records what it was given.
    void elige(const QString& clave, const QVariantList& valores = {}) {
        // The lambda copies clave and valores, since it may run after elige has returned.
        op_.onModal(QStringLiteral("SolicitudConsulta"), [=, this](QObject* form) {
            auto* d = dynamic_cast<ConsultaDialogo*>(form);
            sql_ = d->sql;
            campo_ = d->CampoDevuelto;
            cmps_ = d->CmpsDevueltos.value_or(QStringList());
            d->ValorDevuelto = clave;
            // An empty key stands for a cancel, so the item values are dropped too.
            if (clave.isEmpty())
                d->Valores.reset();
            else
                d->Valores = valores;
            // Returning 1 accepts the dialog even when no key was chosen.
            return 1;
        });
    }

    testsupport::ScriptedOperator op_;
    QString sql_, campo_;
    QStringList cmps_;
};

// tb is the name passed in; display, key and item are the expected columns and tbFinal the
// expected name afterwards.
struct Regla {
    const char* tb;
    const char* display;
    const char* key;
    const char* item;
    const char* tbFinal;
};

TEST_F(ConsultaTablaTest, ColumnCatalogue) {
    // Empty item columns are expected where the catalogue gives none. TA_COMPROBANTES and
    // v_ta_cpte both map to VT_TA_Cpte, and the bracketed [MA_CAMPOS] is matched while [MA_OTRA]
    // is not.
    const Regla reglas[] = {
        {"VT_CLIENTES", "Razon_Social", "Codigo", "", "VT_CLIENTES"},
        {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"v_ta_cpte", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", "V_TA_Bancos"},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", "V_TA_Cajas"},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", "V_TA_Tecnicos"},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "V_TA_TipoArticulo"},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", "", "V_TA_CPRA_VTA"},
        {"P_TA_CONOCIMIENTOS", "Descripcion", "IDCONOCIMIENTO", "", "P_TA_CONOCIMIENTOS"},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", "P_TA_Areas"},
        {"P_TA_TITULOs", "Descripcion", "IDTITULO", "", "P_TA_TITULOs"},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", "P_MA_Empresas"},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", "P_TA_Funciones"},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", "", "TA_Rubros"},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "TA_TipoArticulo"},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_Cpte"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "V_MA_ARTICULOS"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "MA_ARTICULOS"},
        {"MA_CHOFERES", "APELLIDO, NOMBRES", "CODIGO", "NOMBRES", "MA_CHOFERES"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", "", "TA_USUARIOS"},
        {"TA_MONEDAS", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_MONEDAS"},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD", "ta_codigospostales"},
        {"MA_PROVINCIAS", "Razon_Social", "Codigo", "Razon_Social", "MA_PROVINCIAS"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", "MA_CLIENTES"},
        {"MA_OTRA", "Descripcion", "Codigo", "Descripcion", "MA_OTRA"},
        {"[MA_CAMPOS]", "nombre", "Codigo", "nombre", "[MA_CAMPOS]"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", "MV_PROYECTOS"},
        // Not in the catalogue: the caller's columns stay.
        {"[MA_OTRA]", "d", "k", "i", "[MA_OTRA]"},
        {"MV_OTRA", "d", "k", "i", "MV_OTRA"},
        {"V_MV_OTRA", "d", "k", "i", "V_MV_OTRA"},
    };
    for (const Regla& r : reglas) {
        SCOPED_TRACE(r.tb);
        // Starting from d, k and i shows whether the catalogue overwrote them or left the caller's
        // values.
        QString tb = QString::fromLatin1(r.tb), display = QStringLiteral("d"), k = QStringLiteral("k"),
                i = QStringLiteral("i"), where;
        bool directa = false;
        Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
        EXPECT_EQ(tb, QString::fromLatin1(r.tbFinal));
        EXPECT_EQ(display, QString::fromLatin1(r.display));
        EXPECT_EQ(k, QString::fromLatin1(r.key));
        EXPECT_EQ(i, QString::fromLatin1(r.item));
    }
    // Not direct and with no definitions file, only the columns are filled and no dialog opens.
    EXPECT_TRUE(op_.modalsShown.isEmpty());
}

// A direct lookup shows the dialog even without a definitions file, with a plain "select
// display,key from table " statement.
TEST_F(ConsultaTablaTest, DirectLookupWithoutDefinitionsFile) {
    QString tb = QStringLiteral("VT_CLIENTES"), display, k, i, where;
    bool directa = true;
    elige(QStringLiteral("15"));
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    EXPECT_EQ(sql_, QStringLiteral("select Razon_Social,Codigo from VT_CLIENTES "));
    EXPECT_EQ(campo_, QStringLiteral("Codigo"));
    EXPECT_EQ(k, QStringLiteral("15"));

    // Outside the catalogue, an empty display: everything; the item keeps its column name.
    tb = QStringLiteral("V_MV_OTRA");
    display.clear();
    k = QStringLiteral("CLAVE");
    i = QStringLiteral("ITEM");
    elige(QString());
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    // An empty display becomes " * " followed by the key column; the cancel empties the key while
    // the item keeps its column name.
    EXPECT_EQ(sql_, QStringLiteral("select  * ,CLAVE from V_MV_OTRA "));
    EXPECT_TRUE(k.isEmpty());
    EXPECT_EQ(i, QStringLiteral("ITEM"));
}

// Once the file exists, a non-direct lookup also opens the dialog.
TEST_F(ConsultaTablaTest, SavedDefinitionsLookup) {
    escribeDefiniciones();
    // Not in the file: the statement built here is used, asking for the item as well.
    QString tb = QStringLiteral("TA_Cpte"), display, k, i, where;
    bool directa = false;
    elige(QStringLiteral("3"), {QStringLiteral("Factura")});
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    // The item column is requested as a returned column, and the first item value, "Factura",
    // becomes i.
    EXPECT_EQ(sql_, QStringLiteral("select DESCRIPCION,CODIGO from TA_Cpte "));
    EXPECT_EQ(campo_, QStringLiteral("CODIGO"));
    EXPECT_EQ(cmps_, QStringList{QStringLiteral("DESCRIPCION")});
    EXPECT_EQ(k, QStringLiteral("3"));
    EXPECT_EQ(i, QStringLiteral("Factura"));
    // The shared service's returned columns are emptied after the lookup.
    EXPECT_TRUE(ModGlobal::gConsultas().CmpsDevueltos.isEmpty());

    tb = QStringLiteral("vt_clientes");
    elige(QStringLiteral("9"));
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    // The lower-case name is kept as given; VT_CLIENTES has no item column, so i ends empty.
    EXPECT_EQ(sql_, QStringLiteral("select Razon_Social,CODIGO from vt_clientes "));
    EXPECT_EQ(k, QStringLiteral("9"));
    EXPECT_TRUE(i.isEmpty());

    // In the file: its definition wins; a cancel empties key and item.
    tb = QStringLiteral("V_TA_VENDEDORES");
    elige(QString());
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    // The file's definition produces the TOP 1000 form built by ConsultaSearch instead of the
    // plain select.
    EXPECT_TRUE(sql_.startsWith(QLatin1String("SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES")));
    EXPECT_TRUE(k.isEmpty());
    EXPECT_TRUE(i.isEmpty());
}

TEST_F(ConsultaTablaTest, ExcludedProgramsIgnoreTheFile) {
    escribeDefiniciones();
    // The running program's name, upper-cased, is excluded, so the file is ignored and no dialog
    // is shown; the key comes back as "idvendedor" in lower case.
    Def_QConsulta::setProgramasSinDefiniciones({platform::environment::executableName().toUpper()});
    QString tb = QStringLiteral("V_TA_VENDEDORES"), display, k, i, where;
    bool directa = false;
    Def_QConsulta::ConsultaTabla(tb, display, k, i, directa, where);
    EXPECT_TRUE(op_.modalsShown.isEmpty());
    EXPECT_EQ(k, QStringLiteral("idvendedor"));
    EXPECT_EQ(i, QStringLiteral("NOMBRE"));
}

} // namespace
