#include "rates/modgruposemp.h"

#include "fallos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using ModGruposEmp::ActualizaGEmpresas;
using ModGruposEmp::gDBGrupo;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

QString leer(const char* archivo) {
    return testsupport::scriptDb(archivo);
}

// A point of sale keeps the currencies; TA_USUARIOS is read when the connection opens.
const QString kPuntoDeVenta = QStringLiteral(R"(
CREATE TABLE TA_MONEDAS (
    CODIGO      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_MONEDAS PRIMARY KEY (CODIGO)
);
CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) COLLATE MSSQL NOT NULL, Administrador SMALLINT NULL);
)");

// The demo company with its group database and terminals on the sandbox's server, and the
// rates of today (14/12/2026) just saved by the day view.
class Replicacion : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        gDBGrupo() = DB_Dll();
        ModGlobal::gParametroAdicional.clear();
        createDb(QStringLiteral("EMPRESA"),
                 {leer("company.sql"), leer("demo.sql"),
                  QStringLiteral(
                      "UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'GRP_SERVER';"
                      "UPDATE V_TA_TPV SET Server = '%1';"
                      "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                      "VALUES ('2026-12-14 00:00:00', 1, 950.25, 130.5, 190.25, 0);")
                      .arg(server())});
        openMain(QStringLiteral("EMPRESA"));
    }
    void TearDown() override {
        gDBGrupo() = DB_Dll();
        DbSandbox::TearDown();
    }

    void grupo(const QString& extra = QString()) {
        gDBGrupo() = DB_Dll();
        createDb(QStringLiteral("GRUPO"), {leer("group.sql"), extra});
    }
    // Statements sent to the targets from now on.
    void observar() {
        gDBGrupo().gCnn().setObserver([this](const QString& t) {
            if (!t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) enviadas << t;
        });
    }
    void empresa(const QString& sql) {
        QString t = sql;
        ModGlobal::gDB.EjecutaConsultaSQL(t);
        ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty()) << sql.toStdString();
    }
    void ajuste(const char* clave, const QString& valor, const QString& aux = QString()) {
        empresa(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1', ValorAux = '%2' WHERE CLAVE = '%3'")
                    .arg(valor, aux, QLatin1String(clave)));
    }
    static void tasaDeHoy() {
        ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 2, QStringLiteral("'14/12/2026'"));
    }
    QVariant enGrupo(const char* sql) { return scalar(QStringLiteral("GRUPO"), QLatin1String(sql)); }
    // TA_MONEDAS with the columns `columnas` adds, in the company and the group, listed for the group.
    void monedasConColumnas(const char* columnas) {
        empresa(QLatin1String(columnas));
        empresa(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoTablas = 1"));
        ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_MONEDAS|"));
        grupo(QLatin1String(columnas));
    }
    // The currencies copied to the group: the one of key `clave` (its values written in), or those
    // the condition selects (their values bound).
    static void copiarMonedas(const QString& clave, const QString& condicion) {
        ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 1, clave, QString(), QString(), QString(), QString(),
                           QString(), condicion);
    }
    QVariant enEmpresa(const char* sql) { return scalar(QStringLiteral("EMPRESA"), QLatin1String(sql)); }

    QStringList enviadas;
};

TEST_F(Replicacion, ARateRowReachesTheGroupOnlyWhenTheGroupSettingsListIt) {
    struct Caso {
        const char* deshabilitado;
        const char* tablas;
        bool llega;
    } casos[] = {
        {"0", "|TA_COTIZACION|", true},   {"0", "ta_cotizacion|", true}, {"0", "TA_COTIZACION", false},
        {" 0", "|TA_COTIZACION|", false}, {"0", "|TA_MONEDAS|", false},  {"0", "", false},
    };
    for (const Caso& c : casos) {
        grupo();
        ajuste("GRP_DESHABILITADO", QLatin1String(c.deshabilitado));
        ajuste("GRP_TABLAS", QString(), QLatin1String(c.tablas));
        ScriptedOperator op;
        tasaDeHoy();
        EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), c.llega ? 1 : 0) << c.tablas;
        if (c.llega) {
            EXPECT_DOUBLE_EQ(
                enGrupo("SELECT Moneda2 FROM TA_COTIZACION WHERE FECHA_HORA = '2026-12-14 00:00:00'")
                    .toDouble(),
                950.25);
        }
        // A rate row never goes to a point of sale: the terminal was not even tried.
        EXPECT_EQ(enEmpresa("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'").toInt(), 1);
        EXPECT_TRUE(op.shown.empty());
    }
}

// The day the group receives is the day chosen, whatever order the workstation writes dates in:
// the row added or brought up to date is that day's, nothing is told or logged, and no statement
// carries the day in the workstation's order.
TEST_F(Replicacion, TheGroupReceivesTheDayChosenUnderEveryDateOrder) {
    const char* const destinos[] = {
        "", // the group lacks the day: it is added
        "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, "
        "Moneda5) VALUES ('2026-12-14 00:00:00', 1, 1, 1, 1, 0), "
        "('2026-12-03 00:00:00', 1, 1, 1, 1, 0);"};
    testsupport::enCadaOrdenYDia(fixedNow().time(), [&](const QDate& dia) {
        for (const char* destino : destinos) {
            SCOPED_TRACE(destino);
            grupo(QLatin1String(destino));
            QStringList sentencias;
            gDBGrupo().gCnn().setObserver([&](const QString& t) { sentencias << t; });
            ScriptedOperator op;
            ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 2, DB_Dll::dateLiteral(dia));
            gDBGrupo().gCnn().setObserver(nullptr);
            const QString guardado =
                QStringLiteral("SELECT Moneda2 || ';' || Moneda3 FROM TA_COTIZACION WHERE FECHA_HORA = '%1'")
                    .arg(dia.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            EXPECT_EQ(scalar(QStringLiteral("GRUPO"), guardado).toString(),
                      scalar(QStringLiteral("EMPRESA"), guardado).toString());
            EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), *destino ? 2 : 1);
            EXPECT_TRUE(op.shown.empty());
            EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
            ASSERT_FALSE(sentencias.isEmpty());
            for (const QString& t : sentencias)
                EXPECT_FALSE(testsupport::conFechaRegional(t, dia)) << t.toStdString();
        }
    });
}

// Copying rows lets nothing queued run in between: the row is in the group when the
// queued handlers get their turn.
TEST_F(Replicacion, CopyingRowsLetsNoQueuedEventRun) {
    grupo();
    int corridos = 0;
    QTimer::singleShot(0, [&] { ++corridos; });
    QMetaObject::invokeMethod(
        qApp, [&] { ++corridos; }, Qt::QueuedConnection);
    ScriptedOperator op;
    tasaDeHoy();
    EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), 1);
    EXPECT_EQ(corridos, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(corridos, 2);
}

TEST_F(Replicacion, AnExistingRowGetsOnlyItsChangedColumnsAndAnEqualRowNothing) {
    grupo(
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                       "VALUES ('2026-12-14 00:00:00', 1, 940, 129, 190.25, 0);"));
    ScriptedOperator op;
    observar();
    tasaDeHoy();
    ASSERT_EQ(enviadas.size(), 1);
    EXPECT_EQ(enviadas[0],
              QStringLiteral("UPDATE TA_COTIZACION SET Moneda2=950.25  , Moneda3=130.5   WHERE FECHA_HORA "
                             "= '14/12/2026'"));
    EXPECT_DOUBLE_EQ(enGrupo("SELECT Moneda3 FROM TA_COTIZACION").toDouble(), 130.5);

    enviadas.clear();
    tasaDeHoy();
    EXPECT_TRUE(enviadas.isEmpty());
    EXPECT_TRUE(op.shown.empty());
}

// Currencies are a master table: they reach every active terminal that does not except the
// code tables (a Null flag excepts nothing), and not the group, which does not list them.
TEST_F(Replicacion, AMasterTableReachesThePointsOfSale) {
    grupo();
    for (const char* base : {"SUCURSAL1", "SUCURSAL2", "SUCURSAL3"})
        createDb(QLatin1String(base), {kPuntoDeVenta});
    empresa(QStringLiteral(
                "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, INTERNET, BAJA, "
                "OL_ExceptoTablas) VALUES ('   3', 'CAJA DEPOSITO', '%1', 'SUCURSAL3', 'SUCURSAL3', 0, 0, 1)")
                .arg(server()));
    const auto enCaja = [this](const char* base) {
        return scalar(QLatin1String(base),
                      QStringLiteral(
                          "SELECT COALESCE(MAX(DESCRIPCION), '-') FROM TA_MONEDAS WHERE CODIGO = '   5'"))
            .toString();
    };
    ScriptedOperator op;

    // An apostrophe is kept, on the way in and on the update; so is a change of case alone.
    for (const char* descripcion : {"LIBRA D'ESCOCIA", "LIBRA DE O'HIGGINS", "Libra De O'Higgins"}) {
        empresa(QStringLiteral("DELETE FROM TA_MONEDAS WHERE CODIGO = '   5'"));
        empresa(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   5', %1)")
                    .arg(DB_Dll::SQLValue(QString::fromUtf8(descripcion))));
        ActualizaGEmpresas(QStringLiteral("@admin_ta_monedas"), 1, QStringLiteral("'   5'"));
        EXPECT_EQ(enCaja("SUCURSAL1"), QString::fromUtf8(descripcion));
    }
    EXPECT_EQ(enCaja("SUCURSAL2"), QStringLiteral("-")); // closed
    EXPECT_EQ(enCaja("SUCURSAL3"), QStringLiteral("-")); // excepts the code tables
    EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_MONEDAS").toInt(), 0);
    EXPECT_EQ(enEmpresa("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'").toInt(), 1);

    // A delete removes the terminal's row.
    ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 3, QStringLiteral("'   5'"));
    EXPECT_EQ(enCaja("SUCURSAL1"), QStringLiteral("-"));
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Replicacion, AGroupDatabaseThatCannotBeOpenedIsRecordedAndTheCompanyKeepsItsRow) {
    ajuste("GRP_BASE", QStringLiteral("NOEXISTE"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Desea Intentarlo Nuevamente"), answer::No);
    tasaDeHoy();
    EXPECT_EQ(
        enEmpresa("SELECT Moneda2 FROM TA_COTIZACION WHERE FECHA_HORA = '2026-12-14 00:00:00'").toDouble(),
        950.25);
    EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 1);
    EXPECT_EQ(enEmpresa("SELECT sql FROM AUX_ERR").toString(),
              QStringLiteral("TA_COTIZACION WHERE FECHA_HORA = '14/12/2026'"));
    EXPECT_EQ(enEmpresa("SELECT Error FROM AUX_ERR").toInt(), 4060);
}

// A terminal that does not answer is told and recorded; the group is still written.
TEST_F(Replicacion, AnUnreachablePointOfSaleIsRecordedAndTheGroupStillGetsTheChange) {
    grupo();
    ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_COTIZACION|TA_CONFIGURACION|"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("No se pudo conectar al Punto de ventas CAJA SUCURSAL NORTE"), answer::OK);
    ActualizaGEmpresas(QStringLiteral("TA_CONFIGURACION"), 2, QStringLiteral("'GRP_TIPOS'"));
    EXPECT_EQ(enEmpresa("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'").toInt(), 0);
    EXPECT_EQ(enEmpresa("SELECT sql FROM AUX_ERR").toString(),
              QStringLiteral("TA_CONFIGURACION WHERE Clave = 'GRP_TIPOS'"));
    EXPECT_EQ(enGrupo("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_TIPOS'").toString(),
              QStringLiteral("111"));
}

// Several rows of one change reach the target together or not at all; each source row goes
// to the target row of its own key.
TEST_F(Replicacion, SeveralRowsAreCopiedWholeOrNotAtAll) {
    struct Caso {
        const char* destino; // rows already in the group database
        const char* monedas; // its currencies after the copy
        int errores;
    } casos[] = {
        {"", "DOLAR|EURO|REAL", 0},
        {"INSERT INTO TA_MONEDAS VALUES ('   2', 'DOLAR VIEJO'), ('   3', 'EURO');", "DOLAR|EURO|REAL", 0},
        {"CREATE UNIQUE INDEX UQ_DESC ON TA_MONEDAS (DESCRIPCION);"
         "INSERT INTO TA_MONEDAS VALUES ('   9', 'EURO');",
         "EURO", 1},
    };
    empresa(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoTablas = 1"));
    ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_MONEDAS|"));
    for (const Caso& c : casos) {
        grupo(QLatin1String(c.destino));
        empresa(QStringLiteral("DELETE FROM AUX_ERR"));
        ScriptedOperator op;
        if (c.errores) op.expectMsgBox(QStringLiteral("Error en base de datos"), answer::OK);
        ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 1, QString(), QString(), QString(), QString(),
                           QString(), QString(), QStringLiteral("CODIGO > '   1'"));
        EXPECT_EQ(enGrupo("SELECT GROUP_CONCAT(DESCRIPCION, '|') FROM (SELECT DESCRIPCION FROM TA_MONEDAS "
                          "ORDER BY CODIGO)")
                      .toString(),
                  QLatin1String(c.monedas))
            << c.destino;
        // A refused insert is only told: no AUX_ERR row.
        EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
        EXPECT_EQ(int(op.shown.size()), c.errores);
    }
}

// A target busy with another workstation's write is waited for: the rows already sent are
// undone with the rest and the whole change written again, and nothing is told or logged.
TEST_F(Replicacion, ABusyTargetIsWaitedForAndWrittenWhole) {
    empresa(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoTablas = 1"));
    ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_MONEDAS|"));
    grupo();
    empresa(QStringLiteral("DELETE FROM AUX_ERR"));
    platform::db::Connection& c = gDBGrupo().gCnn();
    int altas = 0;
    c.setObserver([&](const QString& t) {
        if (t.startsWith(QLatin1String("INSERT")) && ++altas == 2) c.failOperation(1, testsupport::ocupada());
    });
    ScriptedOperator op;
    ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 1, QString(), QString(), QString(), QString(), QString(),
                       QString(), QStringLiteral("CODIGO > '   1'"));
    c.setObserver({});
    EXPECT_GT(altas, 3); // the second insert met the busy target, and all went again
    EXPECT_EQ(
        enGrupo("SELECT GROUP_CONCAT(DESCRIPCION, '|') FROM (SELECT DESCRIPCION FROM TA_MONEDAS ORDER BY "
                "CODIGO)")
            .toString(),
        QStringLiteral("DOLAR|EURO|REAL"));
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
}

// Each operation of a write of several rows to the group may fail (refused, locked, the
// connection lost), a statement or the commit: the group keeps none of the rows, the failure is
// told once and, for inserts, not logged.
TEST_F(Replicacion, AFailureInsideTheWriteLeavesNoRowAndIsToldOnce) {
    empresa(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoTablas = 1"));
    ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_MONEDAS|"));
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        // The three inserts, then the commit.
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(
                QStringLiteral("operation %1 fails: %2").arg(k).arg(fallo.description).toStdString());
            grupo();
            empresa(QStringLiteral("DELETE FROM AUX_ERR"));
            platform::db::Connection& c = gDBGrupo().gCnn();
            bool armado = false;
            c.setObserver([&](const QString& t) {
                if (armado || !t.startsWith(QLatin1String("INSERT"))) return;
                armado = true;
                c.failOperation(k, fallo);
            });
            ScriptedOperator op;
            op.expectMsgBox(QStringLiteral("Error en base de datos ") + fallo.description, answer::OK);
            ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 1, QString(), QString(), QString(), QString(),
                               QString(), QString(), QStringLiteral("CODIGO > '   1'"));
            c.setObserver({});
            c.failOperation(0, fallo);
            EXPECT_TRUE(armado);
            EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_MONEDAS").toInt(), 0);
            EXPECT_EQ(op.shown.size(), 1u);
            EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
        }
    }
}

// Several changed rows go with their values bound, one prepared text for the rows that change
// the same columns, and leave what the written-in values leave: amounts as the literal rounds
// them, Null as Null.
TEST_F(Replicacion, SeveralChangedRowsLeaveWhatTheirLiteralsWouldLeave) {
    constexpr int kDias = 40;
    QString empresaDias, grupoDias;
    for (int d = 0; d < kDias; ++d) {
        // The company's rows go through the dialect (ISO with "T", read alike by any session); the
        // group's file is written as the engine stores dates.
        const QDate fecha = QDate(2027, 1, 1).addDays(d);
        const QString dia = fecha.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        empresaDias += QStringLiteral("%1('%2', 1, %3, 0.123456, %4, 0)")
                           .arg(d ? QStringLiteral(",") : QString(),
                                fecha.toString(QStringLiteral("yyyy-MM-ddT00:00:00")))
                           .arg(1000 + d)
                           .arg(d % 2 ? QStringLiteral("NULL") : QStringLiteral("7.5"));
        grupoDias += QStringLiteral("%1('%2', 1, 9, 9, 9, 9)").arg(d ? QStringLiteral(",") : QString(), dia);
    }
    empresa(
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                       "VALUES ") +
        empresaDias);
    grupo(
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                       "VALUES ") +
        grupoDias + QLatin1Char(';'));
    ScriptedOperator op;
    gDBGrupo().gCnn().setObserver({});
    ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 2, QString(), QString(), QString(), QString(),
                       QString(), QString(), QStringLiteral("FECHA_HORA >= '01/01/2027'"));
    const char* filas = "SELECT GROUP_CONCAT(FECHA_HORA || '|' || Moneda2 || '|' || Moneda3 || '|' || "
                        "COALESCE(Moneda4, 'Null') || '|' || Moneda5, ';') FROM (SELECT * FROM TA_COTIZACION "
                        "WHERE FECHA_HORA >= '2027-01-01T00:00:00' ORDER BY FECHA_HORA)";
    const QString enLaEmpresa =
        enEmpresa(filas).toString().replace(QStringLiteral("0.123456"), QStringLiteral("0.1235"));
    EXPECT_EQ(enGrupo(filas).toString(), enLaEmpresa);
    EXPECT_TRUE(enLaEmpresa.contains(QStringLiteral("|Null|"))) << enLaEmpresa.toStdString();
    // Forty updates of two kinds (a rate to Null or to a value): far fewer texts compiled.
    EXPECT_LT(gDBGrupo().gCnn().statementsCompiled(), 12);
    EXPECT_TRUE(op.shown.empty());
}

// An update of several that the target refuses undoes them all; the log keeps the refused
// statement with its values written in.
TEST_F(Replicacion, ARefusedUpdateAmongSeveralUndoesThemAllAndIsLogged) {
    empresa(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoTablas = 1"));
    ajuste("GRP_TABLAS", QString(), QStringLiteral("|TA_MONEDAS|"));
    grupo(QStringLiteral("CREATE UNIQUE INDEX UQ_DESC ON TA_MONEDAS (DESCRIPCION);"
                         "INSERT INTO TA_MONEDAS VALUES ('   2', 'DOLAR VIEJO'), ('   3', 'EURO VIEJO'), "
                         "('   9', 'EURO');"));
    empresa(QStringLiteral("DELETE FROM AUX_ERR"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("No se pudo actualizar la base de datos GRUPO"), answer::OK);
    ActualizaGEmpresas(QStringLiteral("TA_MONEDAS"), 1, QString(), QString(), QString(), QString(), QString(),
                       QString(), QStringLiteral("CODIGO > '   1'"));
    EXPECT_EQ(
        enGrupo("SELECT GROUP_CONCAT(DESCRIPCION, '|') FROM (SELECT DESCRIPCION FROM TA_MONEDAS ORDER BY "
                "CODIGO)")
            .toString(),
        QStringLiteral("DOLAR VIEJO|EURO VIEJO|EURO"));
    EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 1);
    EXPECT_EQ(enEmpresa("SELECT sql FROM AUX_ERR").toString().toStdString(),
              "UPDATE TA_MONEDAS SET DESCRIPCION='EURO'   WHERE CODIGO = '   3'");
    EXPECT_EQ(enEmpresa("SELECT Error FROM AUX_ERR").toInt(), 2627);
}

// A change that does not say which rows, or whose key is not a plain value, is refused before
// any target sees it.
TEST_F(Replicacion, AChangeWithoutASoundKeyIsRefused) {
    struct Caso {
        const char* valor1;
        const char* valor2;
        const char* mensaje;
    } casos[] = {
        {"", "", "No se indic"},
        {"'14/12/2026' OR 1=1", "", "no es un valor SQL"},
        {"'14/12/2026'", "'x'", "no tiene columna clave para el valor 2"},
    };
    grupo(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA) VALUES ('2026-12-11 00:00:00');"));
    for (const Caso& c : casos) {
        empresa(QStringLiteral("DELETE FROM AUX_ERR"));
        ScriptedOperator op;
        op.expectMsgBox(QLatin1String(c.mensaje), answer::OK);
        gDBGrupo() = DB_Dll();
        observar();
        ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 3, QLatin1String(c.valor1),
                           QLatin1String(c.valor2));
        EXPECT_TRUE(enviadas.isEmpty()) << c.mensaje;
        EXPECT_FALSE(gDBGrupo().gOpenFlag);
        EXPECT_EQ(enEmpresa("SELECT COUNT(*) FROM AUX_ERR").toInt(), 1);
    }
    EXPECT_EQ(enGrupo("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), 1);
}

// A date column's value that holds no date (an empty text another tool left in the company's
// file) is refused through the replication's error routine before anything is sent: never copied
// as '', which the target reads as 1 January 1900: as a value bound to an insert (the group has no
// such row) or written into an update (it has one).
TEST_F(Replicacion, ADateThatHoldsNoneIsRefusedAndNothingIsSent) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath(QStringLiteral("EMPRESA")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER date_TA_COTIZACION_INSERT; INSERT INTO TA_COTIZACION (FECHA_HORA, "
                           "Moneda2, Moneda5) VALUES ('', 960, 77)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    for (const char* enElGrupo : {"", "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2, Moneda5) VALUES "
                                      "('2026-12-11 00:00:00', 1, 77);"}) {
        SCOPED_TRACE(enElGrupo);
        grupo(QLatin1String(enElGrupo));
        const QVariant antes =
            enGrupo("SELECT group_concat(FECHA_HORA || '|' || Moneda2) FROM TA_COTIZACION");
        observar();
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("Falta la fecha: el valor está vacío o no es una fecha válida."),
                        answer::Abort);
        ActualizaGEmpresas(QStringLiteral("TA_COTIZACION"), 2, QString(), QString(), QString(), QString(),
                           QString(), QString(), QStringLiteral("Moneda5 = 77"));
        EXPECT_EQ(op.shown.size(), 1u);
        EXPECT_TRUE(enviadas.isEmpty()) << enviadas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(enGrupo("SELECT group_concat(FECHA_HORA || '|' || Moneda2) FROM TA_COTIZACION"), antes);
        enviadas.clear();
    }
}

TEST_F(Replicacion, GroupRulesReadTheSettings) {
    struct Caso {
        const char* tabla;
        const char* lista;
        const char* checks;
        const char* parametro;
        bool replica;
    } casos[] = {
        {"V_MV_CPTEINSUMOS", "|TA_COTIZACION|", "", "", true},
        {"V_MV_CPTEINSUMOS", "", "", "", false},
        {"ma_contactos_cuentas", "", "", "", true},
        {"MA_CUENTAS", "|MA_CUENTAS|", "0|1", "1", false},
        {"MA_CUENTAS", "|MA_CUENTAS|", "0|1", "", true},
        {"MA_CUENTAS", "|MA_CUENTAS|", "1|0", "", false},
        {"MA_CUENTAS", "|MA_CUENTAS|", "1", "", true},
        {"@ADMIN_TA_COTIZACION", "TA_COTIZACION|", "", "", true},
    };
    empresa(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('GRP_CHECKS', 'DATOS', '')"));
    for (const Caso& c : casos) {
        ajuste("GRP_TABLAS", QString(), QLatin1String(c.lista));
        ajuste("GRP_CHECKS", QLatin1String(c.checks));
        ModGlobal::gParametroAdicional = QLatin1String(c.parametro);
        EXPECT_EQ(ModGruposEmp::TablaSeReplicaAlGrupo(QLatin1String(c.tabla)), c.replica)
            << c.tabla << " " << c.lista << " " << c.checks;
    }
}

// A binary column reaches the group byte for byte: several rows with their values bound, and one
// row with its values written into the statement, inserted and then updated.
TEST_F(Replicacion, ABinaryColumnArrivesByteForByte) {
    monedasConColumnas("ALTER TABLE TA_MONEDAS ADD FOTO VARBINARY(8000) NULL;");
    const auto fotos = [this](const char* cambios) { empresa(QLatin1String(cambios)); };
    const auto enElGrupo = [this] {
        return enGrupo("SELECT GROUP_CONCAT(TRIM(CODIGO) || ':' || typeof(FOTO) || ':' || "
                       "COALESCE(hex(FOTO), ''), "
                       "'|') FROM (SELECT * FROM TA_MONEDAS ORDER BY CODIGO)")
            .toString()
            .toStdString();
    };
    const auto copiar = copiarMonedas;
    ScriptedOperator op;

    fotos("UPDATE TA_MONEDAS SET FOTO = 0x00FFFE80C328 WHERE CODIGO = '   2';"
          "UPDATE TA_MONEDAS SET FOTO = 0xC32800 WHERE CODIGO = '   3'");
    copiar(QString(), QStringLiteral("CODIGO > '   1'"));
    EXPECT_EQ(enElGrupo(), "2:blob:00FFFE80C328|3:blob:C32800|4:null:");
    // Bytes that read alike as texts are a change too.
    fotos("UPDATE TA_MONEDAS SET FOTO = 0x00FFFE80C329 WHERE CODIGO = '   2';"
          "UPDATE TA_MONEDAS SET FOTO = 0xFF WHERE CODIGO = '   4'");
    copiar(QString(), QStringLiteral("CODIGO > '   1'"));
    EXPECT_EQ(enElGrupo(), "2:blob:00FFFE80C329|3:blob:C32800|4:blob:FF");

    // One row: its values written in, as a binary literal.
    fotos("UPDATE TA_MONEDAS SET FOTO = 0x0080 WHERE CODIGO = '   3'");
    copiar(QStringLiteral("'   3'"), QString());
    EXPECT_EQ(enElGrupo(), "2:blob:00FFFE80C329|3:blob:0080|4:blob:FF");
    empresa(
        QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, FOTO) VALUES ('   7', 'YEN', 0x00FE)"));
    copiar(QStringLiteral("'   7'"), QString());
    EXPECT_EQ(enElGrupo(), "2:blob:00FFFE80C329|3:blob:0080|4:blob:FF|7:blob:00FE");
    EXPECT_TRUE(op.shown.empty());
}

// A TIME column holds a time of no day: it replicates as stored, with the row's other changes,
// bound for several rows and written in for one, on an insert and on an update. So does a
// DATETIMEOFFSET. A DATETIME that holds no date is still refused (see above).
TEST_F(Replicacion, ATimeColumnReplicatesAsStored) {
    monedasConColumnas("ALTER TABLE TA_MONEDAS ADD HORA TIME(7) NULL;"
                       "ALTER TABLE TA_MONEDAS ADD CIERRE TIME NULL;"
                       "ALTER TABLE TA_MONEDAS ADD DESDE DATETIMEOFFSET NULL;");
    const auto enElGrupo = [this] {
        return enGrupo(
                   "SELECT GROUP_CONCAT(TRIM(CODIGO) || ':' || COALESCE(DESCRIPCION, '') || ':' || "
                   "COALESCE(HORA, '') || ':' || COALESCE(CIERRE, '') || ':' || COALESCE(DESDE, ''), '|') "
                   "FROM (SELECT * FROM TA_MONEDAS ORDER BY CODIGO)")
            .toString()
            .toStdString();
    };
    const auto copiar = copiarMonedas;
    ScriptedOperator op;

    // Several rows, their values bound: new in the group.
    empresa(QStringLiteral("UPDATE TA_MONEDAS SET HORA = '10:30:00', CIERRE = '18:00:00', "
                           "DESDE = '2024-01-05 10:30:00 -03:00' WHERE CODIGO = '   2';"
                           "UPDATE TA_MONEDAS SET HORA = '09:15:00.1234567' WHERE CODIGO = '   3'"));
    copiar(QString(), QStringLiteral("CODIGO > '   1'"));
    const std::string inicial = enElGrupo();
    EXPECT_NE(inicial.find("2:DOLAR:10:30:00:18:00:00:2024-01-05 10:30:00 -03:00|3:"), std::string::npos)
        << inicial;
    EXPECT_NE(inicial.find(":09:15:00.1234567::|4:"), std::string::npos) << inicial;
    // The same rows changed again: a time and the other columns reach the group's rows.
    empresa(QStringLiteral("UPDATE TA_MONEDAS SET HORA = '11:45:00', DESCRIPCION = 'DOLAR USA' "
                           "WHERE CODIGO = '   2'"));
    copiar(QString(), QStringLiteral("CODIGO > '   1'"));
    EXPECT_NE(enElGrupo().find("2:DOLAR USA:11:45:00:18:00:00:2024-01-05 10:30:00 -03:00|3:"),
              std::string::npos)
        << enElGrupo();

    // One row, its values written in: an update, then an insert.
    empresa(QStringLiteral(
        "UPDATE TA_MONEDAS SET HORA = '23:59:59', DESCRIPCION = 'DOLAR' WHERE CODIGO = '   2'"));
    copiar(QStringLiteral("'   2'"), QString());
    EXPECT_NE(enElGrupo().find("2:DOLAR:23:59:59:18:00:00:2024-01-05 10:30:00 -03:00|3:"), std::string::npos)
        << enElGrupo();
    empresa(QStringLiteral(
        "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, HORA) VALUES ('   7', 'YEN', '07:00:00')"));
    copiar(QStringLiteral("'   7'"), QString());
    EXPECT_NE(enElGrupo().find("|7:YEN:07:00:00::"), std::string::npos) << enElGrupo();
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Replicacion, TheColumnListComesFromTheSchemaWithoutTheExcludedNames) {
    QString tipos;
    const auto campos = [&](const QString& tabla, bool corchetes) {
        return ModGruposEmp::VerificaCampos(tabla, ModGlobal::gDB, QStringLiteral("id"), QString(),
                                            QStringLiteral("IMAGEN"), QString(), corchetes, tipos,
                                            QStringLiteral("Moneda5"));
    };
    EXPECT_EQ(campos(QStringLiteral("TA_COTIZACION"), false),
              QStringLiteral("FECHA_HORA,Moneda1,Moneda2,Moneda3,Moneda4"));
    EXPECT_EQ(tipos.count(QLatin1Char(',')), 4);
    EXPECT_EQ(campos(QStringLiteral("ta_monedas"), true), QStringLiteral("[CODIGO],[DESCRIPCION]"));
    EXPECT_EQ(campos(QStringLiteral("NO_EXISTE"), false), QString());
    EXPECT_TRUE(tipos.isEmpty());
}

} // namespace
