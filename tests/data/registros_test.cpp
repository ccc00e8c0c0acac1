/*
 * Tests how ModGlobal::RegistrarAccionCpte writes one row into V_MV_CPTEACCIONES and how
 * ModGlobal::RegistrarErrorSQL writes one into AUX_ERR, against a sandbox database built for each
 * test from the schema strings below. The Logs fixture creates and opens the "empresa" database,
 * sets the logged-in user and hangs an observer on the main connection that copies every statement
 * text into `sent`. Each test can then check both the values stored, read back through the
 * sandbox's scalar helper, and the exact SQL that went out. The fixed sandbox clock stands in for
 * the server time in every stored moment.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/environment.h"
#include "platform/infosistema.h"
#include "platform/operator.h"

#include "platform/clock.h"

#include "support/dbsandbox.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// The action table, plus VICTIMA, an empty table whose survival shows that no hostile text ran as
// a statement.
const QString kAcciones = QStringLiteral(
    "CREATE TABLE V_MV_CPTEACCIONES (TC VARCHAR(4) COLLATE MSSQL, IdComprobante VARCHAR(50) COLLATE MSSQL,"
    " IdComplemento INT, Tipo_accion VARCHAR(2) COLLATE MSSQL, FECHAHORA DATETIME, Usuario VARCHAR(50) "
    "COLLATE MSSQL,"
    " PC VARCHAR(50) COLLATE MSSQL, SYSTEMUSER VARCHAR(255) COLLATE MSSQL, Proceso VARCHAR(255) COLLATE "
    "MSSQL,"
    " ProcesoLote VARCHAR(25) COLLATE MSSQL, Cuenta VARCHAR(15) COLLATE MSSQL);"
    "CREATE TABLE VICTIMA (x INT);");
// Error log whose fecha column is plain text.
const QString kErroresTexto = QStringLiteral(
    "CREATE TABLE AUX_ERR (Proceso VARCHAR(255) COLLATE MSSQL, fecha VARCHAR(20) COLLATE MSSQL, Error INT,"
    " Descripcion VARCHAR(250) COLLATE MSSQL, sql TEXT COLLATE MSSQL, PC VARCHAR(50) COLLATE MSSQL,"
    " Usuario VARCHAR(50) COLLATE MSSQL);");
// Error log whose fecha column is a DATETIME, with an integer key in front;
// SqlErrorRowsInATextOrADateColumn runs against both layouts.
const QString kErroresFecha = QStringLiteral(
    "CREATE TABLE AUX_ERR (Id INTEGER PRIMARY KEY, Proceso VARCHAR(255) COLLATE MSSQL, fecha DATETIME, Error "
    "INT,"
    " Descripcion VARCHAR(250) COLLATE MSSQL, sql TEXT COLLATE MSSQL, PC VARCHAR(50) COLLATE MSSQL,"
    " Usuario VARCHAR(50) COLLATE MSSQL);");

class Logs : public testsupport::DbSandbox {
protected:
    // The observer is installed once the main connection is open, so every later statement on it,
    // including those the code under test sends, lands in `sent`.
    void open(const QStringList& schema) {
        createDb(QStringLiteral("empresa"), schema);
        openMain(QStringLiteral("empresa"));
        ModGlobal::gUsuarioLogeado = QStringLiteral("ana");
        gDB.gCnn().setObserver([this](const QString& t) { sent << t; });
    }
    // gParametroAdicional is global and one test sets it; clearing it keeps it out of the Proceso
    // column of later tests.
    void TearDown() override {
        ModGlobal::gParametroAdicional.clear();
        DbSandbox::TearDown();
    }
    QVariant db(const QString& sql) { return scalar(QStringLiteral("empresa"), sql); }
    // Ordered by rowid descending, so after several calls the newest row is the one read.
    QVariant action(const QString& column) {
        return db(QStringLiteral("SELECT ") + column +
                  QStringLiteral(" FROM V_MV_CPTEACCIONES ORDER BY rowid DESC"));
    }
    QStringList sent;
};

// A login attempt with no voucher: empty TC and IdComprobante, the add flag on, and the text that
// ends up in SYSTEMUSER.
TEST_F(Logs, ARefusedLoginWritesOneActionRow) {
    open({kAcciones});
    QString complement;
    ModGlobal::RegistrarAccionCpte(QString(), QString(), complement, true, false, false,
                                   QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    // The empty complement comes back to the caller as "0", and 0 is what the row stores.
    EXPECT_EQ(complement, QStringLiteral("0"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES")).toInt(), 1);
    // The empty voucher type is stored padded to the column's four characters.
    EXPECT_EQ(action(QStringLiteral("TC")).toString(), QStringLiteral("    "));
    EXPECT_EQ(action(QStringLiteral("IdComprobante")).toString(), QString());
    EXPECT_EQ(action(QStringLiteral("IdComplemento")).toInt(), 0);
    EXPECT_EQ(action(QStringLiteral("Tipo_accion")).toString(), QStringLiteral("A"));
    EXPECT_EQ(action(QStringLiteral("FECHAHORA")).toString(),
              QStringLiteral("2026-12-14 10:30:15")); // server time
    EXPECT_EQ(action(QStringLiteral("Usuario")).toString(), QStringLiteral("ana"));
    EXPECT_EQ(action(QStringLiteral("PC")).toString(), InfoSistema().NombrePC());
    EXPECT_EQ(action(QStringLiteral("SYSTEMUSER")).toString(),
              QStringLiteral("Intento de inicio de sesion fallido"));
    const QString process = action(QStringLiteral("Proceso")).toString();
    // Proceso is padded to its full 255 characters.
    EXPECT_EQ(process.size(), 255);
    // The executable name, a blank, the empty additional parameter and another blank; compare "
    // @SUC2 " in ActionCodesFittedTextsAndTheProcessParameter.
    EXPECT_TRUE(process.startsWith(platform::environment::executableName() + QStringLiteral("  ")));
    EXPECT_EQ(action(QStringLiteral("ProcesoLote")).toString(), QString());
    EXPECT_EQ(action(QStringLiteral("Cuenta")).toString(), QString());
    // The statement lists all eleven columns and sends the moment in ISO form with a "T", while
    // the column reads back with a space.
    EXPECT_TRUE(sent.last().startsWith(QStringLiteral(
        " INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,PC,"
        "SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('    ','',0,'A','2026-12-14T10:30:15','ana',")))
        << sent.last().toStdString();
    // The end of the padded Proceso, then the empty ProcesoLote and Cuenta.
    EXPECT_TRUE(sent.last().endsWith(QStringLiteral("','','')")));
}

// The moment of an action is the one the server gave, whatever order the workstation writes
// dates in, and no statement carries it in that order.
TEST_F(Logs, TheActionTimeIsTheServersUnderEveryDateOrder) {
    // The body runs once for each day the helper gives, and each run expects a new row with that
    // day at the fixed time.
    open({kAcciones});
    testsupport::enCadaOrdenYDia(fixedNow().time(), [&](const QDate& dia) {
        sent.clear();
        // A ScriptedOperator with no expectations: `op.shown` staying empty proves that no message
        // box came up.
        ScriptedOperator op;
        QString complement;
        ModGlobal::RegistrarAccionCpte(QStringLiteral("FC"), QStringLiteral("1"), complement, true, false,
                                       false, QString(), QString(), false);
        EXPECT_EQ(action(QStringLiteral("FECHAHORA")).toString(),
                  QDateTime(dia, fixedNow().time()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_TRUE(op.shown.empty());
        ASSERT_FALSE(sent.isEmpty());
        for (const QString& t : sent)
            EXPECT_FALSE(testsupport::conFechaRegional(t, dia)) << t.toStdString();
    });
}

// The error flag outranks add and modify ("ER"); add gives "A", modify alone "M", and neither
// gives "B".
TEST_F(Logs, ActionCodesFittedTextsAndTheProcessParameter) {
    open({kAcciones});
    struct Case {
        bool add, modify, error;
        const char* code;
    };
    const Case cases[] = {{true, true, true, "ER"},
                          {false, false, true, "ER"},
                          {true, true, false, "A"},
                          {false, true, false, "M"},
                          {false, false, false, "B"}};
    for (const auto& c : cases) {
        // A numeric complement is left as the caller gave it and stored as 3.
        QString complement = QStringLiteral("3");
        // " FC " is stored as "  FC": the trimmed code, padded on the left to four characters. The
        // account loses its blanks.
        ModGlobal::RegistrarAccionCpte(QStringLiteral(" FC "), QStringLiteral("A0001-00000012"), complement,
                                       c.add, c.modify, true, QStringLiteral("x"),
                                       QStringLiteral("  1.1.01  "), c.error);
        EXPECT_EQ(action(QStringLiteral("Tipo_accion")).toString(), QLatin1String(c.code));
        EXPECT_EQ(complement, QStringLiteral("3"));
    }
    EXPECT_EQ(action(QStringLiteral("TC")).toString(), QStringLiteral("  FC"));
    EXPECT_EQ(action(QStringLiteral("IdComplemento")).toInt(), 3);
    EXPECT_EQ(action(QStringLiteral("Cuenta")).toString(), QStringLiteral("1.1.01"));

    // The additional parameter goes into Proceso between blanks.
    ModGlobal::gParametroAdicional = QStringLiteral("@SUC2");
    QString complement;
    // Oversized texts are cut to their columns: 300 characters in SYSTEMUSER keep 255, and the
    // 19-digit account keeps its first 15.
    ModGlobal::RegistrarAccionCpte(QStringLiteral("FC"), QString(), complement, false, false, false,
                                   QString(300, QLatin1Char('s')), QStringLiteral("1234567890123456789"),
                                   false);
    EXPECT_EQ(action(QStringLiteral("Cuenta")).toString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(action(QStringLiteral("length(SYSTEMUSER)")).toInt(), 255);
    EXPECT_TRUE(action(QStringLiteral("Proceso"))
                    .toString()
                    .startsWith(platform::environment::executableName() + QStringLiteral(" @SUC2 ")));
}

TEST_F(Logs, HostileTextsAreLoggedAsTyped) {
    open({kAcciones, kErroresTexto});
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE VICTIMA;--");
    // A complement that is no number goes as a text, which the number column refuses as SQL Server
    // does (245): nothing is logged, and nothing of it runs.
    QString complement = QStringLiteral("1); DROP TABLE VICTIMA;--");
    // The logged-in user is hostile too, so the Usuario column is tested as well.
    ModGlobal::gUsuarioLogeado = hostile;
    ModGlobal::RegistrarAccionCpte(QStringLiteral("FC"), hostile, complement, true, false, false, hostile,
                                   hostile, false);
    // The first error the connection kept is the one the number column raised.
    EXPECT_EQ(ModGlobal::gDB.gCnn().errors().first().nativeError, 245);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES")).toInt(), 0);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='VICTIMA'")).toInt(), 1);

    // With a numeric complement the row is written, and each hostile text reads back exactly as
    // given; Cuenta keeps its first 15 characters.
    complement = QStringLiteral("1");
    ModGlobal::RegistrarAccionCpte(QStringLiteral("FC"), hostile, complement, true, false, false, hostile,
                                   hostile, false);
    EXPECT_EQ(action(QStringLiteral("IdComprobante")).toString(), hostile);
    EXPECT_EQ(action(QStringLiteral("SYSTEMUSER")).toString(), hostile);
    EXPECT_EQ(action(QStringLiteral("Usuario")).toString(), hostile);
    EXPECT_EQ(action(QStringLiteral("Cuenta")).toString(), hostile.left(15));

    QString process = hostile;
    // The hostile text goes in as both the failed SQL and the process, and both columns store it
    // verbatim.
    ModGlobal::RegistrarErrorSQL(hostile, process, 5, hostile);
    EXPECT_EQ(db(QStringLiteral("SELECT sql FROM AUX_ERR")).toString(), hostile);
    EXPECT_EQ(db(QStringLiteral("SELECT Proceso FROM AUX_ERR")).toString(), hostile);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='VICTIMA'")).toInt(), 1);
}

TEST_F(Logs, SqlErrorRowsInATextOrADateColumn) {
    // Runs once for each error-log layout, opening a fresh database each time.
    for (const QString& schema : {kErroresTexto, kErroresFecha}) {
        SCOPED_TRACE(schema.toStdString());
        open({schema});
        QString process;
        // The statement's trailing "\r" is kept. A 300-character description is cut to 250, while
        // the short one below is padded to 250 with blanks.
        ModGlobal::RegistrarErrorSQL(QStringLiteral("INSERT INTO X VALUES (1)\r"), process, 2627,
                                     QString(300, QLatin1Char('d')));
        EXPECT_EQ(process, platform::environment::executableName()); // the caller's text too
        // A process holding a slash and a backslash is stored unchanged, and the caller's string
        // stays unchanged too.
        const QString server = platform::environment::executableName() + QStringLiteral("/SERVIDOR\\SQL");
        process = server;
        ModGlobal::RegistrarErrorSQL(QStringLiteral("x"), process, -2147217873, QStringLiteral("corta"));
        EXPECT_EQ(process, server);

        EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM AUX_ERR")).toInt(), 2);
        EXPECT_EQ(db(QStringLiteral("SELECT group_concat(Proceso, '|') FROM AUX_ERR")).toString(),
                  platform::environment::executableName() + QLatin1Char('|') + server);
        // The text column gets a two-digit day/month/year with hours and minutes. The DATETIME
        // column gets the same minute with the seconds zeroed, because the clock's seconds are
        // dropped.
        EXPECT_EQ(db(QStringLiteral("SELECT fecha FROM AUX_ERR")).toString(),
                  schema == kErroresTexto ? QStringLiteral("14/12/26 10:30")
                                          : QStringLiteral("2026-12-14 10:30:00"));
        // A large negative error number is stored whole, so it is read back as a 64-bit value.
        EXPECT_EQ(db(QStringLiteral("SELECT Error FROM AUX_ERR WHERE sql = 'x'")).toLongLong(),
                  -2147217873LL);
        EXPECT_EQ(db(QStringLiteral("SELECT Descripcion FROM AUX_ERR WHERE Error = 2627")).toString(),
                  QString(250, QLatin1Char('d')));
        EXPECT_EQ(db(QStringLiteral("SELECT Descripcion FROM AUX_ERR WHERE sql = 'x'")).toString(),
                  QStringLiteral("corta").leftJustified(250, QLatin1Char(' ')));
        EXPECT_EQ(db(QStringLiteral("SELECT sql FROM AUX_ERR WHERE Error = 2627")).toString(),
                  QStringLiteral("INSERT INTO X VALUES (1)\r"));
        EXPECT_EQ(db(QStringLiteral("SELECT PC || '|' || Usuario FROM AUX_ERR WHERE sql = 'x'")).toString(),
                  InfoSistema().NombrePC() + QStringLiteral("|ana"));
        // Resetting gDB drops the connection to this round's database before the next schema is
        // opened.
        gDB = DB_Dll();
    }
}

// Neither log table exists, so both writes fail.
TEST_F(Logs, AMissingTableLosesTheRowWithoutRaising) {
    open({QStringLiteral("CREATE TABLE OTRA (x INT);")});
    ScriptedOperator op;
    QString complement;
    // The action's failed insert neither throws nor shows a box; the single box counted below
    // comes from the error log.
    EXPECT_NO_THROW(ModGlobal::RegistrarAccionCpte(QStringLiteral("FC"), QStringLiteral("1"), complement,
                                                   true, false, false, QString(), QString(), false));
    // The database class reports the failed query of the error log; nothing else is shown.
    op.expectMsgBox(QStringLiteral("AUX_ERR"), answer::Abort);
    QString process;
    EXPECT_NO_THROW(ModGlobal::RegistrarErrorSQL(QStringLiteral("x"), process, 1, QStringLiteral("y")));
    EXPECT_EQ(op.shown.size(), 1u);
}

} // namespace
