// Every lookup of the program opens on the demo company and lists its rows, for an administrator
// and for a user who reads the restricted views: the saved definitions written at start-up, a
// table looked up without them, and the tree lookups.
#include "lookup/forms/dialogosconsulta.h"
#include "lookup/forms/lib_frmcons3.h"
#include "lookup/forms/lib_frmcons3tree.h"
#include "lookup/lib_clscons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/mascaras.h"

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;

struct Lista {
    const char* nombre;
    const char* sql;
    bool arbol = false;
    bool definiciones = true;
};

void PrintTo(const Lista& l, std::ostream* os) {
    *os << l.nombre;
}

class ListasDelDemo : public testsupport::EmpresaDemo,
                      public ::testing::WithParamInterface<std::tuple<Lista, bool>> {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        registrarDialogosConsulta();
        // The definitions file as start-up writes it.
        ModGlobal::gConsultas().gRutaMascaraConsultas = path(QStringLiteral("consultas.qxt"));
        ModGlobal::CrearMascaraConsultas();
        const bool admin = std::get<1>(GetParam());
        ModGlobal::gDB.gEsAdmin = admin;
        ModGlobal::gConfidencialidad = !admin;
    }
    void TearDown() override {
        setConsultaDialogoFactory({});
        setConsultaArbolFactory({});
        ModGlobal::gConfidencialidad = false;
        EmpresaDemo::TearDown();
    }
};

TEST_P(ListasDelDemo, AbreYMuestraSusFilas) {
    const Lista& l = std::get<0>(GetParam());
    ScriptedOperator op; // any message (a statement that fails) fails the test
    int filas = -1;
    QString sentencia;
    op.onModal(QStringLiteral("Lib_FrmCons3"), [&](QObject* o) {
        auto* f = qobject_cast<Lib_FrmCons3*>(o);
        filas = f->lista().cantidadFilas();
        sentencia = f->sqlOriginal();
        return int(QDialog::Rejected);
    });
    op.onModal(QStringLiteral("Lib_FrmCons3Tree"), [&](QObject* o) {
        auto* f = qobject_cast<Lib_FrmCons3Tree*>(o);
        filas = int(f->nodos().size()) - 1; // the root holds the caption
        sentencia = f->sql;
        return int(QDialog::Rejected);
    });
    Lib_ClsCons3 servicio;
    servicio.gUsarMascarasConsultas = l.definiciones;
    servicio.gRutaMascaraConsultas = ModGlobal::gConsultas().gRutaMascaraConsultas;
    QString campo, where;
    servicio.ConsultaSearch(QString::fromLatin1(l.sql), &servicio.CmpsDevueltos, QString(), campo, where, QString(),
                            l.arbol);
    EXPECT_GT(filas, 0) << sentencia.toStdString();
    EXPECT_EQ(op.modalsShown.size(), 1);
}

const Lista kListas[] = {
    {"Articulos", "V_MA_ARTICULOS"},
    {"Clientes", "VT_CLIENTES"},
    {"Proveedores", "VT_PROVEEDORES"},
    {"Contactos", "MA_CONTACTOS"},
    {"Vendedores", "V_TA_VENDEDORES"},
    {"Tecnicos", "V_TA_TECNICOS"},
    {"Mantenimientos", "V_MA_MANTENIMIENTOS"},
    {"Cuentas", "MA_CUENTAS"},
    {"Tareas", "V_TA_Tareas"},
    {"UnidadesDeNegocio", "V_TA_UnidadNegocio"},
    {"Depositos", "V_TA_DEPOSITO"},
    // Without the definitions the table's own columns are listed, a name with blanks included.
    {"EjerciciosPorSusColumnas", "MV_EJERCICIOS", false, false},
    {"DepositosPorSusColumnas", "V_TA_DEPOSITO", false, false},
    {"ArbolDeFamilias", "SELECT * FROM V_TA_FAMILIAS", true},
    {"ArbolDePosiciones", "SELECT * FROM MA_POSICIONES", true},
    {"ArbolDeCentrosDeCosto", "SELECT * FROM TA_CCOSTO", true},
    {"ArbolDeCuentas", "SELECT * FROM MA_CUENTAS", true},
};

INSTANTIATE_TEST_SUITE_P(Demo, ListasDelDemo, ::testing::Combine(::testing::ValuesIn(kListas), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Lista, bool>>& i) {
                             return std::string(std::get<0>(i.param).nombre) +
                                    (std::get<1>(i.param) ? "_Administrador" : "_Restringido");
                         });

} // namespace
