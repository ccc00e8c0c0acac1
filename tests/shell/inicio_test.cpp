/*
 * Tests the shell start-up in three parts: the command-line item parser, the reading of session
 * items into globals, and the reduction of a server text to its host. It then runs the whole
 * IniciarAplicacion sequence against sandbox databases. The first three tests are plain case
 * tables over ItemLineaComandos, LeerItemsSesion and NombreServidor. The InicioAplicacion fixture
 * builds EMPRESA from SQL scripts, clears the session globals around each test and starts the
 * application with a command line that points at the sandbox server. In the fixture tests a
 * ScriptedOperator answers message boxes and modal dialogs in the order they are expected and
 * counts requests to end the program, so each test can check both the globals and what the
 * operator was shown.
 */
#include "shell/dll_display.h"
#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/discochico.h"
#include "support/scriptedoperator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace ModGlobal;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// Resets the session globals that a start fills, so one test's start leaves nothing for the next;
// the fixture calls it in both SetUp and TearDown. gUsuarioLogeado and gClaveUsuario are not reset
// here.
void limpiarSesion() {
    gParametroAdicional.clear();
    gMenu.clear();
    gCaja.clear();
    gCadenaODBC.clear();
    gTimeOutBase = 0;
    gIdAcceso = 0;
    gEntorno.Carpeta.clear();
}

TEST(LineaComandos, ItemsAreFoundByWholeNameInAnyCase) {
    // A single text mixes case, blanks around names and "=", an empty leading item, a value with
    // several "=" and an empty value, so each table row checks one parsing rule on the same input.
    const QString linea = QStringLiteral(" ; @server=SRV01; @DBNAME= EMPRESA ; @usuarioLogeado = ANA;@Caja = "
                                         " 7 ;@Password=a=b=c;@Menu;@Vacio=;");
    // std::nullopt means the item must be absent, which is a different outcome from a present item
    // with the empty value "".
    const struct {
        const char* nombre;
        std::optional<const char*> valor;
    } casos[] = {
        {"@Server", "SRV01"},
        {"@DbName", "EMPRESA"},     // blanks around the value are trimmed
        {"@UsuarioLogeado", "ANA"}, // blanks around "=" are allowed
        {"@Usuario", std::nullopt}, // not the start of "@UsuarioLogeado"
        {"@Caja", "7"},
        {"@Password", "abc"}, // every "=" is removed
        {"@Menu", ""},        // ";" right after the name
        {"@Vacio", ""},
        {"@ParametroAdicional", std::nullopt},
    };
    // Presence is asserted first, so *c.valor is only read when both the parser and the table
    // expect a value.
    for (const auto& c : casos) {
        const auto valor = ItemLineaComandos(linea, QLatin1String(c.nombre));
        ASSERT_EQ(valor.has_value(), c.valor.has_value()) << c.nombre;
        if (valor) {
            EXPECT_EQ(*valor, QString::fromLatin1(*c.valor)) << c.nombre;
        }
    }
    // The first occurrence counts; a value ends at its ";" and, without one, at the end.
    EXPECT_EQ(ItemLineaComandos(QStringLiteral("@Caja=1;@caja=2;"), QStringLiteral("@CAJA")),
              QStringLiteral("1"));
    // "Y;" after the first ";" belongs to no item, so the value stops at "X".
    EXPECT_EQ(ItemLineaComandos(QStringLiteral("@Menu=X;Y;"), QStringLiteral("@Menu")), QStringLiteral("X"));
    // The last item has no closing ";", so its value runs to the end of the text and the trailing
    // blank is trimmed.
    EXPECT_EQ(ItemLineaComandos(QStringLiteral("@Server=S; @Caja= 5 "), QStringLiteral("@Caja")),
              QStringLiteral("5"));
    EXPECT_EQ(
        ItemLineaComandos(QStringLiteral("@ParametroAdicional=ABC"), QStringLiteral("@ParametroAdicional")),
        QStringLiteral("ABC"));
}

// LeerItemsSesion returns the connection data and also writes gUsuarioLogeado, gClaveUsuario,
// gCaja, gParametroAdicional and gMenu as side effects.
TEST(LineaComandos, SessionItemsSetTheSessionValues) {
    const struct {
        const char* linea;
        const char* usuario; // the user item
        const char* logeado; // gUsuarioLogeado
        const char* clave;   // gClaveUsuario
        const char* caja;
    } casos[] = {
        {"", "", "", "previa", "1"},
        {"@Server=S; @DbName=EMPRESA; @Usuario= DEMO ; @Password=demo;", "DEMO", "DEMO", "demo", "1"},
        {"@UsuarioLogeado=ANA;", "", "ANA", "previa", "1"},
        {"@Usuario=DEMO; @UsuarioLogeado = ;", "DEMO", "DEMO", "previa", "1"},
        {"@Usuario=DEMO; @UsuarioLogeado=ANA; @Caja=;", "DEMO", "ANA", "previa", ""},
        {"@DbName=EMPRESA; @Usuario=DEMO; @Password=empresa; @Caja=3;", "DEMO", "DEMO", "* *", "3"},
        {"@DbName=EMPRESA; @Usuario=DEMO; @Password=;", "DEMO", "DEMO", "", "1"},
    };
    // gClaveUsuario is preset to "previa" on each round, so a row shows whether the items left it
    // alone (no @Password item) or replaced it. An empty @Password gives "". A password equal to
    // the database name in lower case is stored as "* *". With no @Caja item the value is "1", and
    // with "@Caja=;" it is "". An empty @UsuarioLogeado falls back to @Usuario.
    for (const auto& c : casos) {
        gClaveUsuario = QStringLiteral("previa");
        const DatosConexion d = LeerItemsSesion(QString::fromLatin1(c.linea));
        EXPECT_EQ(d.usuario, QString::fromLatin1(c.usuario)) << c.linea;
        EXPECT_EQ(gUsuarioLogeado, QString::fromLatin1(c.logeado)) << c.linea;
        EXPECT_EQ(gClaveUsuario, QString::fromLatin1(c.clave)) << c.linea;
        EXPECT_EQ(gCaja, QString::fromLatin1(c.caja)) << c.linea;
    }
    // The server text is returned whole here, with its "OFICINA/" part; only NombreServidor
    // reduces it to a host.
    const DatosConexion d = LeerItemsSesion(
        QStringLiteral(" ; @server=OFICINA/SRV01; @dbname=EMPRESA; @ParametroAdicional=1 2; @Menu=M;"));
    EXPECT_EQ(d.servidor, QStringLiteral("OFICINA/SRV01"));
    EXPECT_EQ(d.base, QStringLiteral("EMPRESA"));
    EXPECT_EQ(gParametroAdicional, QStringLiteral("1 2"));
    EXPECT_EQ(gMenu, QStringLiteral("M"));
    // These two globals are cleared by hand because limpiarSesion does not touch them and this
    // plain test has no fixture.
    gUsuarioLogeado.clear();
    gClaveUsuario.clear();
}

TEST(LineaComandos, ServerTextsKeepOnlyTheHost) {
    const struct {
        const char* texto;
        const char* host;
    } casos[] = {
        {"SRV01", "SRV01"},
        {"SRV01:1433", "SRV01"},
        {"OFICINA/SRV01\\INST:1433", "SRV01\\INST"},
        {"SRV01:abc", "SRV01:abc"}, // only digits make a port
        {"sqlite:demo", "sqlite:demo"},
        {"sqlite:/home/ana/datos", "sqlite:/home/ana/datos"},
        {"", ""},
    };
    // Traced case: "OFICINA/SRV01\\INST:1433" loses the part up to "/" and the all-digit port
    // after ":", leaving "SRV01\\INST". The "sqlite:" texts keep their colon because what follows
    // is not all digits.
    for (const auto& c : casos)
        EXPECT_EQ(NombreServidor(QString::fromLatin1(c.texto)), QString::fromLatin1(c.host)) << c.texto;
}

// Sandbox fixture for full starts. Each test gets an EMPRESA database that already holds one
// Control_Acceso row, so a successful start leaves two.
class InicioAplicacion : public testsupport::DbSandbox {
protected:
    // The sandbox must be set up first, because it provides the server and folders that
    // createDbFromFiles and the start use.
    void SetUp() override {
        DbSandbox::SetUp();
        limpiarSesion();
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
    }
    void TearDown() override {
        limpiarSesion();
        DbSandbox::TearDown();
    }
    // The statistics database is left out of SetUp so that tests can start both with and without
    // it.
    void crearEstadisticas() {
        createDbFromFiles(kBaseEstadisticas,
                          {QStringLiteral("statistics.sql"), QStringLiteral("demo-statistics.sql")});
    }
    // Builds a complete command line on the sandbox server. @Caja is fixed at 2, so gCaja reads
    // "2" after a start that read the items.
    QString linea(const QString& base, const QString& usuario, const QString& clave) const {
        return QStringLiteral("@Server=") + server() + QStringLiteral("; @DbName=") + base +
               QStringLiteral("; @Usuario=") + usuario + QStringLiteral("; @Password=") + clave +
               QStringLiteral("; @ParametroAdicional=; vexa@ ; @Caja=2;");
    }
    qlonglong accesos(const QString& base) {
        return scalar(base, QStringLiteral("SELECT count(*) FROM Control_Acceso")).toLongLong();
    }
    // connString and cursor are only receivers for IniciarAplicacion's reference parameters;
    // whatever it writes to them is ignored.
    void iniciar(const QString& texto) {
        QString connString;
        int cursor = 3;
        IniciarAplicacion(false, texto, connString, cursor);
    }
};

TEST_F(InicioAplicacion, StartsASessionOnTheDemoDatabases) {
    crearEstadisticas();
    ScriptedOperator op;
    iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("DEMO"), QStringLiteral("demo")));

    // A clean start shows no message box and asks for no end.
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_FALSE(gDisplay().abierto()); // the progress notice is closed again
    ASSERT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("EMPRESA"));
    // The session user is kept in gUsuarioLogeado, while the connection itself logs in under the
    // database name.
    EXPECT_EQ(gDB.gUsuario, QStringLiteral("EMPRESA")); // the database is its own login
    EXPECT_TRUE(gDBEstadisticas.gOpenFlag);
    // 120 is the stored time-out read from the demo statistics data, and the same value is applied
    // to the main connection; without that database the value stays 90.
    EXPECT_EQ(gTimeOutBase, 120);
    EXPECT_EQ(gDB.gCnn().CommandTimeout(), 120);
    EXPECT_EQ(gCaja, QStringLiteral("2"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("DEMO"));
    // The ODBC string repeats the database name as DSN, UID and PWD.
    EXPECT_EQ(gCadenaODBC, QStringLiteral("DSN=EMPRESA; UID=EMPRESA; PWD=EMPRESA"));
    EXPECT_EQ(gEntorno.Carpeta, home() + QLatin1Char('/'));
    EXPECT_EQ(gColorLetra, 0);
    // The default lookup definitions were written before the settings were loaded.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("consultas.qxt"))).size(), 13222);

    // One row came from demo.sql and the start adds id 2, which also becomes gIdAcceso.
    ASSERT_EQ(accesos(QStringLiteral("EMPRESA")), 2);
    const QString fila = QStringLiteral("SELECT %1 FROM Control_Acceso WHERE id = 2");
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), fila.arg(QStringLiteral("Usuario"))).toString(),
              QStringLiteral("DEMO"));
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), fila.arg(QStringLiteral("Ingreso"))).toString(),
              QStringLiteral("2026-12-14 10:30:00"));
    // No menu entry starts this executable, and the login is the database: the task is the program.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), fila.arg(QStringLiteral("Formulario"))).toString(), programa);
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), fila.arg(QStringLiteral("Tarea"))).toString(), programa);
    EXPECT_EQ(gIdAcceso, 2);
}

TEST_F(InicioAplicacion, AMissingStatisticsDatabaseLeavesTheDefaultTimeOut) {
    ScriptedOperator op;
    iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("DEMO"), QStringLiteral("demo")));
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_FALSE(gDBEstadisticas.gOpenFlag);
    EXPECT_EQ(gTimeOutBase, 90);
    // Connecting to statistics never creates its database file.
    EXPECT_FALSE(QFileInfo::exists(dbPath(kBaseEstadisticas)));
}

// The time-out is taken from the leading digits of the stored value, so "45,6 seg" gives 45. A
// value of "0", a missing row, "abc" and "99999" all leave the default of 90. A missing row and
// "abc" are written back as "0", while "99999" stays stored as it is.
TEST_F(InicioAplicacion, StoredTimeOutsAreReadAndZeroStandsForTheDefault) {
    const struct {
        const char* fila; // the TimeOut row, or none
        int timeOut;
        const char* guardado; // what the key holds afterwards
    } casos[] = {
        {"('TIMEOUT','BaseDeDatos','120')", 120, "120"},
        {"('TIMEOUT','BaseDeDatos','45,6 seg')", 45, "45,6 seg"},
        {"('TIMEOUT','BaseDeDatos','0')", 90, "0"},
        {nullptr, 90, "0"},
        {"('TIMEOUT','BaseDeDatos','abc')", 90, "0"},
        {"('TIMEOUT','BaseDeDatos','99999')", 90, "99999"},
    };
    // The schema text is read once and reused as the first statement of every case's database.
    const QString esquema = QString::fromUtf8(
        testsupport::readBytes(testsupport::sourceDir() + QStringLiteral("/db/statistics.sql")));
    // The main connection must be open, because ConectarEstadisticas reaches the statistics
    // database on the main connection's server.
    openMain(QStringLiteral("EMPRESA"));
    int n = 0;
    for (const auto& c : casos) {
        // Each case builds its own EST<n> database and renames it into place, so no rows carry
        // over from the previous case.
        const QString base = QStringLiteral("EST%1").arg(++n);
        QStringList sql{esquema};
        if (c.fila)
            sql << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ") +
                       QLatin1String(c.fila);
        createDb(base, sql);
        // The statistics database is reached on the main connection's server.
        ASSERT_TRUE(QFile::rename(dbPath(base), dbPath(kBaseEstadisticas)));
        ScriptedOperator op;
        ConectarEstadisticas();
        EXPECT_EQ(gTimeOutBase, c.timeOut) << c.fila;
        // The connection is closed and marked shut before the file is removed, so the next case's
        // ConectarEstadisticas opens a fresh connection.
        gDBEstadisticas.gCnn().Close();
        gDBEstadisticas.gOpenFlag = false;
        EXPECT_EQ(
            scalar(kBaseEstadisticas,
                   QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut' AND GRUPO = "
                                  "'BaseDeDatos'"))
                .toString(),
            QString::fromLatin1(c.guardado))
            << c.fila;
        QFile::remove(dbPath(kBaseEstadisticas));
    }
}

// When the connection fails, the error message with its native code is answered Yes. The
// SolicitudAcceso dialog then opens pre-filled with the bad database name, and the scripted
// handler corrects it and accepts.
TEST_F(InicioAplicacion, AFailedConnectionAsksForTheConnectionAgain) {
    crearEstadisticas();
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Codigo Nativo: 4060"), answer::Yes);
    // Returning 1 together with Aceptar = true is how the handler accepts the dialog.
    op.onModal(QStringLiteral("SolicitudAcceso"), [&](QObject* form) {
        auto* dlg = dynamic_cast<AccesoDialogo*>(form);
        EXPECT_EQ(dlg->TxtDbName, QStringLiteral("NOHAY"));
        dlg->TxtDbName = QStringLiteral("EMPRESA");
        dlg->TxtServidor = server();
        dlg->Aceptar = true;
        return 1;
    });
    iniciar(linea(QStringLiteral("NOHAY"), QStringLiteral("DEMO"), QStringLiteral("demo")));
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(gTimeOutBase, 120);
    EXPECT_EQ(accesos(QStringLiteral("EMPRESA")), 2);
}

// Answering No ends the program before anything that follows the connection runs. No lookup file
// is written and Control_Acceso keeps only its demo row.
TEST_F(InicioAplicacion, AConnectionThatIsNotMadeEndsTheProgram) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Codigo Nativo: 4060"), answer::No);
    iniciar(linea(QStringLiteral("NOHAY"), QStringLiteral("DEMO"), QStringLiteral("demo")));
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_FALSE(gDB.gOpenFlag);
    EXPECT_FALSE(
        QFileInfo::exists(path(QStringLiteral("consultas.qxt")))); // nothing after the connection ran
    EXPECT_EQ(accesos(QStringLiteral("EMPRESA")), 1);
}

// The line has no @Server and no @Usuario, so the dialog is offered before any connection is
// tried. Returning 0 cancels it, which ends the start.
TEST_F(InicioAplicacion, WithoutServerOrUserTheConnectionDialogIsOfferedAndItsCancelEnds) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("SolicitudAcceso"), [](QObject*) { return 0; });
    iniciar(QStringLiteral("@DbName=EMPRESA; @Password=x;"));
    EXPECT_EQ(op.modalsShown.size(), 1);
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_FALSE(gDB.gOpenFlag);
    EXPECT_EQ(gCaja, QStringLiteral("1"));
}

// OPERADOR is refused on EMPRESA with the wrong password. The dialog moves to EMPRESA2 with the
// right one, and the start begins again there, so the new access row lands only in EMPRESA2.
TEST_F(InicioAplicacion, ALoginAcceptedOnAnotherDatabaseStartsOverThere) {
    createDbFromFiles(QStringLiteral("EMPRESA2"),
                      {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!"), answer::OK);
    op.onModal(QStringLiteral("SolicitudAcceso"), [&](QObject* form) {
        auto* dlg = dynamic_cast<AccesoDialogo*>(form);
        EXPECT_EQ(dlg->TxtUserId, QStringLiteral("OPERADOR"));
        dlg->TxtDbName = QStringLiteral("EMPRESA2");
        dlg->TxtUserPassword = QStringLiteral("1234");
        dlg->Aceptar = true;
        return 1;
    });
    iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("OPERADOR"), QStringLiteral("mala")));
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_EQ(op.modalsShown.size(), 1); // validated again there, without a further try
    EXPECT_EQ(gDB.gDBName, QStringLiteral("EMPRESA2"));
    EXPECT_EQ(gDB.gUsuario, QStringLiteral("EMPRESA2"));
    EXPECT_EQ(gDB.gCnn().State(), 1);
    EXPECT_EQ(accesos(QStringLiteral("EMPRESA")), 1);
    EXPECT_EQ(accesos(QStringLiteral("EMPRESA2")), 2);
}

// With the connection already open, the items in the line are ignored, yet the session is set up
// again and a second access row is written.
TEST_F(InicioAplicacion, ASecondCallOnAnOpenConnectionOnlySetsTheSessionUpAgain) {
    openMain(QStringLiteral("EMPRESA"));
    gUsuarioLogeado = QStringLiteral("DEMO");
    gClaveUsuario = QStringLiteral("demo");
    ScriptedOperator op;
    iniciar(linea(QStringLiteral("OTRA"), QStringLiteral("OTRO"), QStringLiteral("otra")));
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("EMPRESA")); // the items were not read
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("DEMO"));
    EXPECT_EQ(accesos(QStringLiteral("EMPRESA")), 2);
}

TEST_F(InicioAplicacion, AReadOnlyProgramFolderIsSaidByNameAndEndsTheStart) {
    testsupport::DiscoChico carpeta(path(QStringLiteral("programa")));
    SALTAR_SIN_DISCO_CHICO(carpeta);
    carpeta.soloLectura();
    qputenv("COTIZACIONES_HOME", carpeta.ruta().toLocal8Bit());
    crearEstadisticas();
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("No se pudo escribir el archivo ") + carpeta.ruta() +
                        QStringLiteral("/consultas.qxt: la carpeta es de solo lectura"),
                    answer::OK);
    iniciar(linea(QStringLiteral("EMPRESA"), QStringLiteral("DEMO"), QStringLiteral("demo")));
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_EQ(op.shown.back().buttons, platform::mb::OKOnly | platform::mb::Critical);
}

} // namespace
