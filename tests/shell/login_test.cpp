/*
 * Tests the login checks. ValidarUsuario matches a user against TA_USUARIOS rows, IniciarSesion
 * retries through the SolicitudAcceso dialog until a limit of refused tries, and RegistrarAcceso
 * writes Control_Acceso rows. The fixture creates and opens EMPRESA from the company and demo
 * scripts before each test and resets gIdAcceso around it. Refused tries are counted from rows in
 * V_MV_CPTEACCIONES. The dialogo helper scripts the dialog to answer successive tries from a list,
 * so a test can drive several refusals in order.
 */
#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/credentials.h"
#include "platform/infosistema.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace ModGlobal;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;
namespace mb = platform::mb;

class Login : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        gIdAcceso = 0;
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        // The connection is opened here because the login functions work on an already open
        // connection.
        openMain(QStringLiteral("EMPRESA"));
    }
    void TearDown() override {
        gIdAcceso = 0;
        DbSandbox::TearDown();
    }
    QVariant empresa(const QString& sql) { return scalar(QStringLiteral("EMPRESA"), sql); }
    // The assertion stops the test when a setup statement fails, instead of letting later checks
    // fail for unrelated reasons.
    void ejecutar(const QString& sql) {
        gDB.EjecutaConsultaSQL(sql);
        ASSERT_TRUE(gDB.gCnn().errors().isEmpty()) << sql.toStdString();
    }
    qlonglong intentosFallidos() {
        return empresa(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES WHERE Tipo_accion = 'A' AND "
                                      "SYSTEMUSER = 'Intento de inicio de sesion fallido'"))
            .toLongLong();
    }
    // A dialog that answers each try with the next user and password of the list.
    std::function<int(QObject*)> dialogo(QStringList respuestas, int* vistos = nullptr) {
        // The lambda is mutable so that takeFirst consumes the captured list across calls, taking
        // a user and then a password on each try. When the list is empty it returns 0, which
        // cancels.
        return [this, respuestas, vistos](QObject* form) mutable {
            auto* dlg = dynamic_cast<AccesoDialogo*>(form);
            // The dialog is expected to open pre-filled with the current database and server.
            EXPECT_EQ(dlg->TxtDbName, QStringLiteral("EMPRESA"));
            EXPECT_EQ(dlg->TxtServidor, server());
            if (vistos) ++*vistos;
            if (respuestas.isEmpty()) return 0; // cancel
            dlg->TxtUserId = respuestas.takeFirst();
            dlg->TxtUserPassword = respuestas.takeFirst();
            dlg->Aceptar = true;
            return 1;
        };
    }
};

TEST_F(Login, UsersAreValidatedAgainstTheirStoredPassword) {
    // The rows cover a password sealed with credentials::seal, a sealed value that does not open,
    // one name in two systems with different passwords, and a name with an apostrophe.
    ejecutar(QStringLiteral(
                 "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('SELLADO', 'zt740kb', '") +
             platform::credentials::seal(QStringLiteral("secreto")) +
             QStringLiteral("'), ('AJENO', 'zt740kb', 'QXC1:bm8tZXMtZGUtZXN0YS1sbGF2ZQ'), ('DOBLE', 'VEXA', "
                            "'uno'), ('DOBLE', 'zt740kb', 'dos'), ('O''BRIEN', 'VEXA', 'x')"));
    const struct {
        const char* usuario;
        const char* clave;
        bool aceptado;
        const char* logeado; // gUsuarioLogeado afterwards
    } casos[] = {
        {"DEMO", "demo", true, "DEMO"},
        {"demo ", "demo", true, "demo "}, // the row is found by the trimmed name
        {"DEMO", "DEMO", true, "DEMO"},   // without regard to case, as the suite compares them
        {"DEMO", "otra", false, "DEMO"},  // a known user is taken even when refused
        {"OPERADOR", "1234", true, "OPERADOR"},
        {"PERSONAL", "rrhh", false, "antes"}, // a user of another system of the suite
        {"NADIE", "", false, "antes"},
        {"empresa", "", true, "empresa"}, // the database's own name needs no row
        {"SELLADO", "secreto", true, "SELLADO"},
        {"AJENO", "", false, "AJENO"},   // a sealed password that does not open matches nothing
        {"DOBLE", "uno", true, "DOBLE"}, // the first row returned decides
        {"O'BRIEN", "x", true, "O'BRIEN"},
        {"x' OR '1'='1", "", false, "antes"},
    };
    for (const auto& c : casos) {
        // Presetting "antes" shows which users are taken into the session: a known user is taken
        // even when refused, while an unknown one leaves the global unchanged.
        gUsuarioLogeado = QStringLiteral("antes");
        ScriptedOperator op;
        EXPECT_EQ(Def_QConsulta::ValidarUsuario(QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave)),
                  c.aceptado)
            << c.usuario;
        EXPECT_EQ(gUsuarioLogeado, QString::fromLatin1(c.logeado)) << c.usuario;
    }
}

TEST_F(Login, TheMarkerStandsForTheStoredPasswordWithoutExposingIt) {
    ScriptedOperator op;
    gUsuarioLogeado = QStringLiteral("DEMO");
    gClaveUsuario = kMarcaClave;
    // With the marker as the password, a known user is accepted on the stored password without any
    // dialog, and the marker is kept.
    EXPECT_EQ(IniciarSesion(), ResultadoLogin::Aceptado);
    EXPECT_EQ(gClaveUsuario, kMarcaClave);
    EXPECT_TRUE(op.modalsShown.isEmpty());

    // A user without a row keeps the marker, which matches no password.
    int vistos = 0;
    gUsuarioLogeado = QStringLiteral("NADIE");
    op.expectMsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!"), answer::OK);
    op.onModal(QStringLiteral("SolicitudAcceso"), [&](QObject* form) {
        auto* dlg = dynamic_cast<AccesoDialogo*>(form);
        ++vistos;
        // The dialog receives the marker in its password field.
        EXPECT_EQ(dlg->TxtUserPassword, kMarcaClave);
        return 0;
    });
    EXPECT_EQ(IniciarSesion(), ResultadoLogin::Terminado);
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_EQ(intentosFallidos(), 0); // a cancel is no refused try
}

// The stored password "mala" is refused first, with a critical message. Three dialog tries then
// fail, each with an information message, because OPERADOR's password is not "demo". A critical
// message follows and the program ends, for five messages in all.
TEST_F(Login, ThreeRefusedTriesEndTheProgram) {
    ScriptedOperator op;
    gUsuarioLogeado = QStringLiteral("DEMO");
    gClaveUsuario = QStringLiteral("mala");
    int vistos = 0;
    op.expectMsgBox(
        QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
        answer::OK);
    for (int i = 0; i < 3; ++i)
        op.expectMsgBox(QStringLiteral("Usuario o Clave incorrecta"), answer::OK);
    op.expectMsgBox(
        QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador"),
        answer::OK);
    op.onModal(QStringLiteral("SolicitudAcceso"),
               dialogo({QStringLiteral("DEMO"), QStringLiteral("x"), QStringLiteral("DEMO"),
                        QStringLiteral("y"), QStringLiteral("OPERADOR"), QStringLiteral("demo")},
                       &vistos));
    EXPECT_EQ(IniciarSesion(), ResultadoLogin::Terminado);
    EXPECT_EQ(vistos, 3);
    EXPECT_EQ(op.endRequests, 1);
    ASSERT_EQ(op.shown.size(), 5u);
    EXPECT_EQ(op.shown[0].buttons, mb::OKOnly | mb::Critical);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Atencion!"));
    EXPECT_EQ(op.shown[1].buttons, mb::OKOnly | mb::Information);
    EXPECT_EQ(op.shown[1].title, QStringLiteral("Atencion"));
    EXPECT_EQ(op.shown[4].buttons, mb::OKOnly | mb::Critical);
    // Only the dialog tries write refused rows; the first refusal of the stored password writes
    // none.
    EXPECT_EQ(intentosFallidos(), 3);
    // Each refused row names the user typed in that try.
    EXPECT_EQ(empresa(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES WHERE Usuario = 'OPERADOR'"))
                  .toLongLong(),
              1);
}

// The server differs only in case and the database name is lower case, so the dialog counts as the
// same connection and no new start begins. The second try, with "1234", is accepted.
TEST_F(Login, ATryInTheDialogOnTheSameConnectionIsAccepted) {
    ScriptedOperator op;
    gUsuarioLogeado = QStringLiteral("DEMO");
    gClaveUsuario = QStringLiteral("mala");
    op.expectMsgBox(QStringLiteral("incorrecto"), answer::OK);
    op.expectMsgBox(QStringLiteral("Usuario o Clave incorrecta"), answer::OK);
    int vistos = 0;
    op.onModal(QStringLiteral("SolicitudAcceso"), [&](QObject* form) {
        auto* dlg = dynamic_cast<AccesoDialogo*>(form);
        ++vistos;
        dlg->TxtServidor = server().toUpper(); // the same server in another case
        dlg->TxtDbName = QStringLiteral("empresa");
        dlg->TxtUserId = QStringLiteral("OPERADOR");
        dlg->TxtUserPassword = vistos == 1 ? QStringLiteral("4321") : QStringLiteral("1234");
        dlg->Aceptar = true;
        return 1;
    });
    EXPECT_EQ(IniciarSesion(), ResultadoLogin::Aceptado);
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("OPERADOR"));
    EXPECT_EQ(gDB.gDBName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(intentosFallidos(), 1);
}

TEST_F(Login, TheAccessRowNamesMachineUserProgramAndTask) {
    ScriptedOperator op;
    gUsuarioLogeado = QStringLiteral("demo");
    RegistrarAcceso(QStringLiteral("cotizaciones"));
    ASSERT_EQ(empresa(QStringLiteral("SELECT count(*) FROM Control_Acceso")).toLongLong(), 2);
    const QString fila = QStringLiteral("SELECT %1 FROM Control_Acceso WHERE id = 2");
    const auto campo = [&](const char* c) { return empresa(fila.arg(QLatin1String(c))).toString(); };
    // The machine name is trimmed and upper-cased. Usuario is upper-cased, while NombreUsuario
    // keeps the name as typed.
    EXPECT_EQ(campo("Maquina"), InfoSistema().NombrePC().trimmed().toUpper());
    EXPECT_EQ(campo("Usuario"), QStringLiteral("DEMO"));
    EXPECT_EQ(campo("NombreUsuario"), QStringLiteral("demo"));
    EXPECT_EQ(campo("Formulario"), QStringLiteral("COTIZACIONES"));
    // The task name comes from the task table for the given program.
    EXPECT_EQ(campo("Tarea"), QStringLiteral("TABLA DIARIA DE COTIZACIÓN"));
    EXPECT_EQ(campo("Ingreso"), QStringLiteral("2026-12-14 10:30:00"));
    EXPECT_EQ(gIdAcceso, 2);

    // A name with an apostrophe is written whole and stays the session's name.
    gUsuarioLogeado = QStringLiteral("O'Brien");
    RegistrarAcceso(QStringLiteral("cotizaciones"));
    EXPECT_EQ(empresa(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso WHERE id = 3")).toString(),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(empresa(QStringLiteral("SELECT Tarea FROM Control_Acceso WHERE id = 3")).toString(),
              QStringLiteral("SHELL_TESTS")); // no task of his: the running program
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("O'Brien"));
    EXPECT_EQ(gIdAcceso, 3);

    // Without a user the database login is the user; the backup utility writes nothing.
    gUsuarioLogeado.clear();
    RegistrarAcceso(QStringLiteral("respaldo"));
    // The login name fills the empty user.
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("EMPRESA"));
    EXPECT_EQ(empresa(QStringLiteral("SELECT count(*) FROM Control_Acceso")).toLongLong(), 3);
}

// With both tables dropped, the task lookup and the access insert each report their error in a
// message box. The start is not ended and gIdAcceso stays 0.
TEST_F(Login, AnAccessRowThatCannotBeWrittenIsReportedAndTheStartGoesOn) {
    ejecutar(QStringLiteral("DROP TABLE TA_TAREAS"));
    ejecutar(QStringLiteral("DROP TABLE Control_Acceso"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("TA_TAREAS"), answer::OK); // the task look-up's error
    op.expectMsgBox(QStringLiteral("Control_Acceso"), answer::OK);
    gUsuarioLogeado = QStringLiteral("DEMO");
    RegistrarAcceso();
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_EQ(gIdAcceso, 0);
}

} // namespace
