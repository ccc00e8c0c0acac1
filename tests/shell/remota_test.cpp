#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/credentials.h"

#include "platform/clock.h"

#include "support/dbsandbox.h"
#include "support/discochico.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace ModGlobal;
using testsupport::ScriptedOperator;

class BaseRemota : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        olvidarLogin();
        gTimeOutBase = 90;
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        createDbFromFiles(QStringLiteral("CENTRAL"),
                          {QStringLiteral("central.sql"), QStringLiteral("demo-central.sql")});
        openMain(QStringLiteral("EMPRESA"));
        gDB.gCnn().setObserver([this](const QString& t) {
            if (t.contains(QLatin1String("V_TA_TPV"))) enviadas << t;
        });
    }
    void TearDown() override {
        olvidarLogin();
        DbSandbox::TearDown();
    }
    static void olvidarLogin() {
        gServidorRemoto.clear();
        gBaseRemota.clear();
        gUsuarioRemoto.clear();
        gClaveRemota.clear();
    }
    // The statistics database with these settings rows, open as start-up leaves it.
    void estadisticas(const QString& filas) {
        QStringList sql{QString::fromUtf8(
            testsupport::readBytes(testsupport::sourceDir() + QStringLiteral("/db/statistics.sql")))};
        if (!filas.isEmpty())
            sql << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ") + filas;
        createDb(kBaseEstadisticas, sql);
        ConectarEstadisticas();
        ASSERT_TRUE(gDBEstadisticas.gOpenFlag);
    }
    QString ajuste(const char* clave) {
        return scalar(
                   kBaseEstadisticas,
                   QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1' AND GRUPO = 'DATOS'")
                       .arg(QLatin1String(clave)))
            .toString();
    }
    bool conectar(QString servidor, QString base, QString terminal = QString(), QString puerto = QString()) {
        QString usuario = base, clave = base;
        bool reservado = true;
        return ConexionBaseRemota(servidor, base, usuario, clave, terminal, puerto, reservado);
    }
    QVariant terminal(const char* columna, const char* codigo) {
        return scalar(QStringLiteral("EMPRESA"), QStringLiteral("SELECT %1 FROM V_TA_TPV WHERE CODIGO = '%2'")
                                                     .arg(QLatin1String(columna), QLatin1String(codigo)));
    }
    QStringList enviadas;
};

TEST_F(BaseRemota, TheCentralServerLoginComesFromTheStatistics) {
    const QString sellada = platform::credentials::seal(QStringLiteral("CENTRAL"));
    estadisticas(QStringLiteral("('GRSERVER','DATOS',' ") + server() +
                 QStringLiteral(
                     " '),('GRDBNAME','DATOS','CENTRAL'),('GRUSER','DATOS','CENTRAL'),('GRPASS','DATOS','") +
                 sellada + QStringLiteral("')"));
    ScriptedOperator op;
    ASSERT_TRUE(conectar(QString(), QString(), QStringLiteral("1")));
    EXPECT_TRUE(gDBRemota.gOpenFlag);
    EXPECT_EQ(gDBRemota.gDBName, QStringLiteral("CENTRAL"));
    EXPECT_EQ(gDBRemota.gServidor, server()); // trimmed, and whole: no port in it
    EXPECT_EQ(gDBRemota.gCnn().CommandTimeout(), 360);
    // Remembered as read (untrimmed), with the password opened.
    EXPECT_EQ(gServidorRemoto, QLatin1Char(' ') + server() + QLatin1Char(' '));
    EXPECT_EQ(gBaseRemota, QStringLiteral("CENTRAL"));
    EXPECT_EQ(gUsuarioRemoto, QStringLiteral("CENTRAL"));
    EXPECT_EQ(gClaveRemota, QStringLiteral("CENTRAL"));
    EXPECT_TRUE(enviadas.isEmpty()); // no terminal status on this road
    EXPECT_TRUE(op.shown.empty());
    // Nothing was written back.
    EXPECT_EQ(scalar(kBaseEstadisticas,
                     QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE GRUPO = 'DATOS'"))
                  .toLongLong(),
              4);

    // The remembered login is used as a given server next time.
    QString s = gServidorRemoto, b = gBaseRemota, u = gUsuarioRemoto, c = gClaveRemota, t, p;
    bool reservado = true;
    EXPECT_TRUE(ConexionBaseRemota(s, b, u, c, t, p, reservado));
    EXPECT_EQ(gDBRemota.gCnn().State(), 1);
}

TEST_F(BaseRemota, BlankSettingsGetTheDefaultsAndTheFallBackSetIsTried) {
    testsupport::writeBytes(path(QStringLiteral("ZT740KB.INI")),
                            (QStringLiteral("[ServidorCentral]\r\nServidor=sqlite:") + home() +
                             QStringLiteral("/nohay\r\nServidorAlternativo=") + server() +
                             QStringLiteral("\r\nClave=CENTRAL\r\n"))
                                .toUtf8());
    estadisticas(QStringLiteral("('GRUSER','DATOS','  ')"));
    ScriptedOperator op;
    ASSERT_TRUE(conectar(QString(), QString()));
    EXPECT_EQ(gDBRemota.gDBName, QStringLiteral("CENTRAL"));
    EXPECT_EQ(gServidorRemoto, server());
    EXPECT_TRUE(op.shown.empty());
    // Both sets were completed with the defaults. The default word is the password, and also
    // the database and user: all of them are written sealed, nowhere in clear.
    EXPECT_EQ(ajuste("grserver"), QStringLiteral("sqlite:") + home() + QStringLiteral("/nohay"));
    EXPECT_EQ(ajuste("khIgydnk4"), server());
    for (const char* clave : {"grpass", "oxqrop8", "grdbname", "gruser", "grdbname1", "ogcftv7"}) {
        const QString guardada = ajuste(clave);
        EXPECT_TRUE(platform::credentials::isSealed(guardada)) << clave;
        EXPECT_EQ(platform::credentials::open(guardada), QStringLiteral("CENTRAL")) << clave;
    }
    EXPECT_EQ(scalar(kBaseEstadisticas,
                     QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE VALOR LIKE '%CENTRAL%'"))
                  .toLongLong(),
              0);
    // The password written in clear in the settings file is kept sealed there from now on.
    const QString ini = QString::fromLatin1(testsupport::readBytes(path(QStringLiteral("ZT740KB.INI"))));
    EXPECT_FALSE(ini.contains(QStringLiteral("Clave=CENTRAL"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Clave=QXC1:"))) << ini.toStdString();
    EXPECT_EQ(ClaveCentralPorDefecto(), QStringLiteral("CENTRAL"));
}

// On a full disk the settings file keeps its old content whole; the password still opens the
// central server this time, and the operator hears once that it could not be sealed.
TEST_F(BaseRemota, OnAFullDiskTheSettingsFileStaysWholeAndTheOperatorIsTold) {
    testsupport::DiscoChico disco(path(QStringLiteral("programa")));
    SALTAR_SIN_DISCO_CHICO(disco);
    qputenv("COTIZACIONES_HOME", disco.ruta().toLocal8Bit());
    const QString ini = disco.ruta() + QStringLiteral("/ZT740KB.INI");
    const QByteArray antes = QByteArrayLiteral("[ServidorCentral]\r\nServidor=central\r\nClave=CENTRAL\r\n");
    testsupport::writeBytes(ini, antes);
    disco.llenar();
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("La clave del servidor central está sin sellar en ") + ini +
                        QStringLiteral(" y no se pudo sellar"),
                    platform::answer::OK);
    EXPECT_EQ(ClaveCentralPorDefecto(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(ClaveCentralPorDefecto(), QStringLiteral("CENTRAL")); // told once
    EXPECT_EQ(testsupport::readBytes(ini), antes);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("ZT740KB.INI")});
}

TEST_F(BaseRemota, NoReachableCentralServerAnswersFalseAndRemembersNothing) {
    testsupport::writeBytes(path(QStringLiteral("ZT740KB.INI")),
                            (QStringLiteral("[ServidorCentral]\r\nServidor=sqlite:") + home() +
                             QStringLiteral("/a\r\nServidorAlternativo=sqlite:") + home() +
                             QStringLiteral("/b\r\n"))
                                .toUtf8());
    estadisticas(QString());
    ScriptedOperator op;
    EXPECT_FALSE(conectar(QString(), QString(), QStringLiteral("1")));
    EXPECT_FALSE(gDBRemota.gOpenFlag);
    EXPECT_TRUE(gServidorRemoto.isEmpty());
    EXPECT_TRUE(gClaveRemota.isEmpty());
    EXPECT_TRUE(enviadas.isEmpty());
    EXPECT_TRUE(op.shown.empty());
    // Without a default word in the settings file, nothing is made up for the login.
    EXPECT_EQ(ajuste("grserver"), QStringLiteral("sqlite:") + home() + QStringLiteral("/a"));
    EXPECT_EQ(ajuste("khIgydnk4"), QStringLiteral("sqlite:") + home() + QStringLiteral("/b"));
    EXPECT_EQ(scalar(kBaseEstadisticas, QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE IN "
                                                       "('grpass','gruser','grdbname','oxqrop8')"))
                  .toLongLong(),
              0);
}

// The time a terminal was last tried is the server's, whatever order the workstation writes
// dates in, and no statement carries it in that order.
TEST_F(BaseRemota, ATerminalsDetectionTimeIsTheServersUnderEveryDateOrder) {
    testsupport::enCadaOrdenYDia(fixedNow().time(), [&](const QDate& dia) {
        enviadas.clear();
        ScriptedOperator op;
        EXPECT_FALSE(conectar(server(), QStringLiteral("SUCURSAL1"), QStringLiteral("1")));
        EXPECT_EQ(terminal("ULTIMA_DETECCION", "   1").toString(),
                  QDateTime(dia, fixedNow().time()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_TRUE(op.shown.empty());
        ASSERT_EQ(enviadas.size(), 1);
        EXPECT_FALSE(testsupport::conFechaRegional(enviadas[0], dia)) << enviadas[0].toStdString();
    });
}

TEST_F(BaseRemota, ATerminalRecordsWhetherItAnswered) {
    ScriptedOperator op;
    // Terminal 1 does not answer: marked, with the server's time, and nothing else.
    EXPECT_FALSE(conectar(server(), QStringLiteral("SUCURSAL1"), QStringLiteral("1")));
    ASSERT_EQ(enviadas.size(), 1);
    EXPECT_EQ(terminal("CONECTADO", "   1").toLongLong(), 0);
    EXPECT_EQ(terminal("ULTIMA_DETECCION", "   1").toString(), QStringLiteral("2026-12-14 10:30:15"));
    EXPECT_EQ(terminal("PEND_ARTICULOS", "   1").toLongLong(), 0);
    EXPECT_EQ(terminal("CONECTADO", "   2").toLongLong(), 0);

    // Terminal 2 answers: marked in the company database.
    enviadas.clear();
    EXPECT_TRUE(conectar(server(), QStringLiteral("CENTRAL"), QStringLiteral("2")));
    EXPECT_EQ(gDBRemota.gCnn().CommandTimeout(), 360);
    ASSERT_EQ(enviadas.size(), 1);
    EXPECT_EQ(terminal("CONECTADO", "   2").toLongLong(), 1);
    EXPECT_TRUE(gServidorRemoto.isEmpty()); // a given login is not remembered

    // A code is a value, never part of the statement.
    EXPECT_TRUE(conectar(server(), QStringLiteral("CENTRAL"), QStringLiteral("9' OR '1'='1")));
    EXPECT_EQ(
        scalar(QStringLiteral("EMPRESA"), QStringLiteral("SELECT count(*) FROM V_TA_TPV WHERE CONECTADO = 1"))
            .toLongLong(),
        1);

    // Without a terminal nothing is written.
    enviadas.clear();
    EXPECT_TRUE(conectar(server(), QStringLiteral("CENTRAL")));
    EXPECT_FALSE(conectar(server(), QStringLiteral("NOHAY")));
    EXPECT_TRUE(enviadas.isEmpty());
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(BaseRemota, ANewCallClosesTheOpenConnectionButPort3306TouchesNothing) {
    ScriptedOperator op;
    ASSERT_TRUE(conectar(server(), QStringLiteral("CENTRAL")));
    EXPECT_FALSE(conectar(server(), QStringLiteral("CENTRAL"), QString(), QStringLiteral(" 3306 ")));
    EXPECT_EQ(gDBRemota.gCnn().State(), 1);
    EXPECT_TRUE(gDBRemota.gOpenFlag);
    EXPECT_FALSE(conectar(server(), QStringLiteral("NOHAY")));
    EXPECT_EQ(gDBRemota.gCnn().State(), 0);
    EXPECT_FALSE(gDBRemota.gOpenFlag);
}

} // namespace
