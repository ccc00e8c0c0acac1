/*
 * Tests DB_Dll against an embedded SQLite database kept in a sandbox. They cover building
 * connection strings, opening with and without the retry dialog, running statements and their
 * error list, recordsets, schema checks and the object-name helpers. Before each test the DbDll
 * fixture creates the "empresa" database from kSchema. Tests on the shared gDB open it through
 * openMain, and the others use local DB_Dll objects. ScriptedOperator answers the message boxes
 * and modal forms each test scripts, and it records what was shown and the wait notices. Failures
 * are read back from gCnn().errors() and compared by native number with each case table.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/connstring.h"
#include "platform/db/dberrors.h"
#include "platform/db/engine.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QFile>

#include <algorithm>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// Seed data the tests rely on. TA_MONEDAS codes are padded to exactly four characters, so '12345'
// overflows VARCHAR(4). The Administrador values 1, 1.0, 0, 2 and NULL drive the admin cases.
// CLIENTES starts with one row, so a delete leaves a count of 1.
const QString kSchema = QStringLiteral(
    "CREATE TABLE TA_MONEDAS (Codigo VARCHAR(4) COLLATE MSSQL PRIMARY KEY, DESCRIPCION VARCHAR(50) COLLATE "
    "MSSQL,"
    " Cotizacion FLOAT);"
    "CREATE TABLE TA_USUARIOS (nombre VARCHAR(30) COLLATE MSSQL PRIMARY KEY, Administrador FLOAT, Clave "
    "VARCHAR(30));"
    "CREATE TABLE CLIENTES (Codigo VARCHAR(10) COLLATE MSSQL PRIMARY KEY, Nombre VARCHAR(60) COLLATE MSSQL,"
    " Alta DATETIME, Saldo MONEY);"
    "INSERT INTO TA_MONEDAS VALUES ('   1','PESOS',1),('   2','DOLAR',1050.5),('   3','EURO',1130);"
    "INSERT INTO TA_USUARIOS VALUES "
    "('ana',1,'x'),('beto',1.0,'x'),('carla',0,'x'),('dario',2,'x'),('eva',NULL,'x');"
    "INSERT INTO CLIENTES VALUES ('C1','O''Brien','2026-12-14 00:00:00',12.5);");

// Each test gets a fresh "empresa" database, so rows written by one test never reach another.
class DbDll : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("empresa"), {kSchema});
    }
    // Counts rows through the sandbox's own query rather than through gDB, so the result does not
    // depend on gDB's connection or its pending transaction.
    long count(const QString& table) {
        return scalar(QStringLiteral("empresa"), QStringLiteral("SELECT count(*) FROM ") + table)
            .toLongLong();
    }
};

// ---------------------------------------------------------------- connections

TEST_F(DbDll, ConnectionStringsAndOpeningTheEmbeddedEngine) {
    DB_Dll db;
    db.gServidor = server();
    db.gDBName = QStringLiteral("empresa");
    db.gUsuario = QStringLiteral("empresa");
    db.gUserPassWord = QStringLiteral("empresa");
    // The expected text keeps the space in "Database =" exactly, so any change to the string
    // layout fails here.
    EXPECT_EQ(db.buildConnectionString(), QStringLiteral("PROVIDER=SQLOLEDB;Server=") + server() +
                                              QStringLiteral(";Database =empresa;UId=empresa;Pwd=empresa;"));
    db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin); // no admin check asked
    EXPECT_EQ(db.gProveedor, QStringLiteral("SQLOLEDB"));

    // A server name starting with '#' selects the other provider form: the database name becomes
    // Data Source, and the server name is left out of the string.
    db.gServidor = QStringLiteral("#ORCL");
    EXPECT_EQ(
        db.buildConnectionString(),
        QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=empresa;User Id=empresa;Password=empresa;"));
}

// Values holding ';' and '=' must parse back as the whole value of their own key and must not
// create extra keys such as a second Database or UId.
TEST_F(DbDll, AValueCannotAddAKeyToTheConnectionString) {
    DB_Dll db;
    db.gServidor = QStringLiteral("host;Database=otra");
    db.gDBName = QStringLiteral("a=b");
    db.gUsuario = QStringLiteral("u");
    db.gUserPassWord = QStringLiteral("p;UId=sa");
    const auto pairs = platform::db::parseConnectionString(db.buildConnectionString());
    EXPECT_EQ(platform::db::connectionValue(pairs, {"Server"}), QStringLiteral("host;Database=otra"));
    EXPECT_EQ(platform::db::connectionValue(pairs, {"Database"}), QStringLiteral("a=b"));
    EXPECT_EQ(platform::db::connectionValue(pairs, {"UId"}), QStringLiteral("u"));
    EXPECT_EQ(platform::db::connectionValue(pairs, {"Pwd"}), QStringLiteral("p;UId=sa"));
    const auto target = platform::db::targetFor(db.buildConnectionString(), QString(), QString());
    // The ODBC form wraps such values in braces, which keeps the ';' inside them from ending the
    // pair.
    EXPECT_TRUE(
        platform::db::odbcConnectionString(target).contains(QStringLiteral("SERVER={host;Database=otra};")));
    EXPECT_TRUE(platform::db::odbcConnectionString(target).contains(QStringLiteral("PWD={p;UId=sa};")));
}

// Maps each ODBC state and native pair to the expected error number and native number. Most
// natives pass through unchanged, but 08S01 always yields 11 and 08001 yields 17. For example,
// 08S01 with native 0 and 08S01 with native 20006 both come out as 11.
TEST(OdbcErrors, DiagnosticsMapOntoTheProvidersNumbers) {
    const struct {
        const char* state;
        int native;
        int number;
        int nativeOut;
    } cases[] = {
        {"23000", 2627, -2147217873, 2627}, {"23000", 547, -2147217873, 547},
        {"22001", 8152, -2147217833, 8152}, {"42S02", 208, -2147217865, 208},
        {"42000", 102, -2147217900, 102},   {"42S22", 207, -2147217900, 207},
        {"22018", 245, -2147217913, 245},   {"HYT00", 0, -2147217871, 0},
        {"08S01", 20006, -2147467259, 11},  {"08S01", 0, -2147467259, 11},
        {"08001", 20009, -2147467259, 17},  {"HY000", 3621, -2147467259, 3621},
    };
    for (const auto& c : cases) {
        const auto it = platform::db::odbcErrorItem(QLatin1String(c.state), c.native, QStringLiteral("m"));
        EXPECT_EQ(it.number, c.number) << c.state << "/" << c.native;
        EXPECT_EQ(it.nativeError, c.nativeOut) << c.state << "/" << c.native;
    }
}

// Every failed open must leave gOpenFlag false with exactly one error that has a description. A
// missing file and a file that is not a database both report 4060, and an address where nothing
// listens reports 17.
TEST_F(DbDll, FailedOpeningsSayWhatHappenedAndCreateNothing) {
    struct Case {
        const char* what;
        QString server;
        QString database;
        int native;
    };
    // Writes 4096 'x' bytes, which gives a file that exists but is not a database.
    testsupport::writeBytes(path(QStringLiteral("datos/basura.db")), QByteArray(4096, 'x'));
    const Case cases[] = {
        {"missing file", server(), QStringLiteral("nohay"), 4060},
        {"not a database", server(), QStringLiteral("basura"), 4060},
        {"nothing listens", QStringLiteral("127.0.0.1,1"), QStringLiteral("empresa"), 17},
    };
    for (const auto& c : cases) {
        DB_Dll db;
        db.gServidor = c.server;
        db.gDBName = db.gUsuario = db.gUserPassWord = c.database;
        db.OpenServerADODB(false, 3, QString(), true, false);
        EXPECT_FALSE(db.gOpenFlag) << c.what;
        ASSERT_EQ(db.gCnn().errors().Count(), 1) << c.what;
        EXPECT_EQ(db.gCnn().errors().first().nativeError, c.native) << c.what;
        EXPECT_FALSE(db.gCnn().errors().first().description.isEmpty()) << c.what;
    }
    // Opening a missing database must not create its file as a side effect.
    EXPECT_FALSE(QFile::exists(dbPath(QStringLiteral("nohay"))));
    // The Oracle provider is not on this machine: a clear message, no crash.
    DB_Dll ora;
    ora.gServidor = QStringLiteral("#ORCL");
    ora.gDBName = QStringLiteral("XE");
    ora.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_FALSE(ora.gOpenFlag);
    EXPECT_TRUE(ora.gCnn().errors().first().description.contains(QStringLiteral("Oracle")));
}

// The operator answers Yes to the connection error, then edits the SolicitudAcceso form. The open
// is retried with the form's database and server and succeeds, so gDBName and gUsuario end up
// holding the form's database name.
TEST_F(DbDll, TheConnectionErrorDialogOffersToTryAgainWithOtherData) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Codigo Nativo: 4060"), answer::Yes);
    op.onModal(QStringLiteral("SolicitudAcceso"), [&](QObject* form) {
        auto* dlg = dynamic_cast<AccesoDialogo*>(form);
        EXPECT_EQ(dlg->TxtDbName, QStringLiteral("nohay"));
        dlg->TxtDbName = QStringLiteral("empresa");
        dlg->TxtServidor = server();
        dlg->Aceptar = true;
        return 1;
    });
    // The admin check looks up this user in TA_USUARIOS of the database that is finally opened.
    ModGlobal::gUsuarioLogeado = QStringLiteral("ana");
    gDB.gServidor = server();
    gDB.gDBName = gDB.gUsuario = gDB.gUserPassWord = QStringLiteral("nohay");
    gDB.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("empresa"));
    EXPECT_EQ(gDB.gUsuario, QStringLiteral("empresa"));
    EXPECT_TRUE(gDB.gEsAdmin); // ana's Administrador is 1
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(op.shown[0].prompt.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
}

// The form returns 0 to refuse, so the connection stays closed (State 0) and gDBName keeps its
// earlier value. No message box is scripted for this first-argument-true open.
TEST_F(DbDll, CancellingTheDialogLeavesTheConnectionClosed) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("SolicitudAcceso"), [](QObject*) { return 0; });
    gDB.gServidor = server();
    gDB.gDBName = QStringLiteral("empresa");
    gDB.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gCnn().State(), 0);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("empresa"));
}

// Only a flag that reads as 1 grants admin, so 1 and 1.0 count as true. The values 0, 2, NULL and
// a user with no row all count as false.
TEST_F(DbDll, AdministratorIsTheUserWhoseFlagReadsAsOne) {
    const struct {
        const char* user;
        bool admin;
    } cases[] = {{"ana", true},    {"beto", true}, {"carla", false},
                 {"dario", false}, {"eva", false}, {"nadie", false}};
    for (const auto& c : cases) {
        ModGlobal::gUsuarioLogeado = QString::fromLatin1(c.user);
        // Resets gDB on each pass so that the flag from the previous user cannot carry over.
        gDB = DB_Dll();
        openMain(QStringLiteral("empresa"));
        EXPECT_EQ(gDB.gEsAdmin, c.admin) << c.user;
    }
}

// A second open on an open connection closes and reopens it, leaving State 1 with a single live
// connection.
TEST_F(DbDll, OpeningTwiceClosesAndReopensOnce) {
    openMain(QStringLiteral("empresa"));
    gDB.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gCnn().State(), 1);
}

TEST_F(DbDll, BadInputIsReportedAndNothingIsHalfWritten) {
    ScriptedOperator op; // statement execution shows nothing
    openMain(QStringLiteral("empresa"));
    struct Case {
        const char* what;
        QString sql;
        int native;
    };
    // Each case leaves at least one error, and the native number of the first one is checked. The
    // batch fails on its second insert because code '   1' already exists.
    const Case cases[] = {
        {"malformed statement", QStringLiteral("INSERT INTO TA_MONEDAS (Codigo VALUES ('   7')"), 102},
        {"unterminated literal", QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('   7)"), 105},
        {"unknown table", QStringLiteral("INSERT INTO NOHAY (Codigo) VALUES ('   7')"), 208},
        // A batch in a transaction: the caller rolls back after the second statement fails.
        {"failing batch", QStringLiteral("BEGIN TRANSACTION \r\nINSERT INTO TA_MONEDAS (Codigo) VALUES ('   7')\r\n"
                                         "INSERT INTO TA_MONEDAS (Codigo) VALUES ('   1')"),
         2627},
    };
    for (const auto& c : cases) {
        gDB.EjecutaConsultaSQL(c.sql);
        ASSERT_GE(gDB.gCnn().errors().Count(), 1) << c.what;
        EXPECT_EQ(gDB.gCnn().errors().first().nativeError, c.native) << c.what;
    }
    // The rollback ends the transaction that the batch began. This clears the error list and
    // undoes the batch's first insert, so the count is back to the three seeded rows.
    gDB.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(gDB.gCnn().errors().Count(), 0);
    EXPECT_EQ(count(QStringLiteral("TA_MONEDAS")), 3);

    // A database another program holds locked: a time-out, and the row is not there.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath(QStringLiteral("empresa")).toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    gDB.gCnn().setCommandTimeout(1);
    gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('   7')"));
    ASSERT_EQ(gDB.gCnn().errors().Count(), 1);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 1222);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(count(QStringLiteral("TA_MONEDAS")), 3);

    // An unknown provider in a ready connection string.
    DB_Dll db;
    // A ready-made connection string naming an unknown provider fails with error number 3706
    // instead of native error numbers.
    db.OpenServerADODB(false, 3, QStringLiteral("Provider=NoExiste.1;Data Source=x;"), false, false);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().errors().first().number, 3706);
}

// ---------------------------------------------------------------- statements

TEST_F(DbDll, StatementsReportFailuresOnlyInTheErrorList) {
    ScriptedOperator op; // nothing may be shown
    openMain(QStringLiteral("empresa"));
    // The @Admin_ prefix is removed from sql in place, as the check after the call shows, and the
    // affected count comes back as 1.
    QString sql =
        QStringLiteral("INSERT INTO @Admin_TA_MONEDAS (Codigo, DESCRIPCION) VALUES ('   4', 'REAL')");
    long affected = -1;
    gDB.EjecutaConsultaSQL(sql, &affected);
    EXPECT_EQ(gDB.gCnn().errors().Count(), 0);
    EXPECT_EQ(affected, 1);
    EXPECT_FALSE(sql.contains(QStringLiteral("@Admin_"), Qt::CaseInsensitive));

    // Each statement replaces the error list. A failure leaves one entry, and the successful
    // UPDATE after it leaves none.
    gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('   4')"));
    ASSERT_EQ(gDB.gCnn().errors().Count(), 1);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 2627);

    // Truncation stays reported: the statement wrote nothing.
    gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('12345')"));
    ASSERT_EQ(gDB.gCnn().errors().Count(), 1);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 8152);
    EXPECT_EQ(count(QStringLiteral("TA_MONEDAS")), 4);

    gDB.EjecutaConsultaSQL(QStringLiteral("SELEC nada"));
    EXPECT_EQ(gDB.gCnn().errors().Count(), 1);
    gDB.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_MONEDAS SET Cotizacion = 1 WHERE Codigo = '   4'"));
    EXPECT_EQ(gDB.gCnn().errors().Count(), 0);
}

// EjecutaConsultaRSQL keeps integrity and truncation errors silently in the list, and it shows
// only the conversion error, under the title asserted below.
TEST_F(DbDll, TheTwinRunnerShowsConversionErrorsButNotIntegrityOnes) {
    openMain(QStringLiteral("empresa"));
    ScriptedOperator op;
    QString dup = QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('   1')");
    gDB.EjecutaConsultaRSQL(dup);
    EXPECT_TRUE(op.shown.empty());
    QString longer = QStringLiteral("INSERT INTO TA_MONEDAS (Codigo) VALUES ('123456')");
    gDB.EjecutaConsultaRSQL(longer); // a truncation is kept on the list, silently
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 8152);
    op.expectMsgBox(QStringLiteral("Conversion failed"), answer::OK);
    QString conversion = QStringLiteral("UPDATE TA_MONEDAS SET Cotizacion = CONVERT(int, 'abc')");
    gDB.EjecutaConsultaRSQL(conversion);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 245);
}

TEST_F(DbDll, RecordsetsMoveAndReadFieldsByNameAndIndex) {
    openMain(QStringLiteral("empresa"));
    Recordset rs;
    // The duplicate alias, the mixed case and with(nolock) must all be accepted by the embedded
    // engine.
    QString sql = QStringLiteral(
        "SELECT Codigo, DESCRIPCION, Cotizacion, Codigo AS Codigo FROM TA_MONEDAS with(nolock) "
        "ORDER BY Codigo");
    gDB.AbrirRecordset(sql, rs);
    ASSERT_EQ(rs.State(), 1);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    // Field lookup by name ignores case. The VARCHAR(4) column reports type 200 with size 4, and
    // the FLOAT column reports type 5.
    EXPECT_EQ(rs.Fields(QStringLiteral("codigo")).Value().toString(), QStringLiteral("   1"));
    EXPECT_EQ(rs.Fields(0).Type(), 200);
    EXPECT_EQ(rs.Fields(0).DefinedSize(), 4);
    EXPECT_EQ(rs.Fields(2).Type(), 5);
    rs.MoveNext();
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Cotizacion")).toDouble(), 1050.5);
    rs.MoveNext();
    // Three MoveNext calls over three rows reach Eof. Reading a value, moving on or naming an
    // unknown field then throws platform::Error.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.value(0), platform::Error);
    EXPECT_THROW(rs.MoveNext(), platform::Error);
    EXPECT_THROW(rs.Fields(QStringLiteral("nohay")), platform::Error);
    gDB.CierraRecordset(rs);
    EXPECT_EQ(rs.State(), 0);
    // A second close on the same recordset must not throw.
    gDB.CierraRecordset(rs); // closing a closed one does nothing
}

// A Keyset, Optimistic recordset writes edits back. Update changes C1's Saldo, AddNew plus Update
// inserts C2, and Delete after MoveFirst removes C1, leaving one row.
TEST_F(DbDll, UpdatableRecordsetsWriteBackByKey) {
    openMain(QStringLiteral("empresa"));
    Recordset rs;
    gDB.AbrirRecordset(QStringLiteral("SELECT * FROM CLIENTES"), rs, nullptr, platform::db::cursor::Keyset,
                       platform::db::lock::Optimistic);
    rs.Fields(QStringLiteral("Saldo")).setValue(99.25);
    rs.Update();
    rs.AddNew();
    rs.Fields(QStringLiteral("Codigo")).setValue(QStringLiteral("C2"));
    // The quote and semicolons must reach the column unchanged, which the scalar read below
    // checks.
    rs.Fields(QStringLiteral("Nombre")).setValue(QStringLiteral("x'); DROP TABLE CLIENTES;--"));
    rs.Update();
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("empresa"), QStringLiteral("SELECT Saldo FROM CLIENTES WHERE Codigo='C1'"))
            .toDouble(),
        99.25);
    EXPECT_EQ(
        scalar(QStringLiteral("empresa"), QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo='C2'"))
            .toString(),
        QStringLiteral("x'); DROP TABLE CLIENTES;--"));
    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 1);
    Recordset ro;
    // Opened with the defaults, a recordset is read-only, so setValue throws.
    gDB.AbrirRecordset(QStringLiteral("SELECT * FROM CLIENTES"), ro);
    EXPECT_THROW(ro.Fields(0).setValue(QStringLiteral("y")), platform::Error);
}

// Another program holds the database: the write-back fails as the program's own error, for
// the key look-up as for the statement, so a handler can catch it.
TEST_F(DbDll, AWriteBackOnALockedDatabaseFailsAsTheProgramsError) {
    // Runs the locked-database write once as an update and once as a delete. Each must throw
    // platform::Error and also leave an entry in the connection's error list.
    openMain(QStringLiteral("empresa"));
    gDB.gCnn().setCommandTimeout(0);
    for (const bool borrar : {false, true}) {
        Recordset rs;
        gDB.AbrirRecordset(QStringLiteral("SELECT * FROM CLIENTES"), rs, nullptr,
                           platform::db::cursor::Keyset, platform::db::lock::Optimistic);
        ASSERT_EQ(rs.State(), 1);
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath(QStringLiteral("empresa")).toUtf8().constData(), &otro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            if (borrar) {
                rs.Delete();
            } else {
                rs.Fields(QStringLiteral("Saldo")).setValue(1.0);
                rs.Update();
            }
            ADD_FAILURE() << "the write went through a locked database";
        } catch (const platform::Error&) {
            EXPECT_FALSE(gDB.gCnn().errors().isEmpty());
        }
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        // Cancels a pending edit before closing, so that the next pass opens a new recordset
        // without it.
        if (rs.EditMode() != 0) rs.CancelUpdate();
        gDB.CierraRecordset(rs);
    }
    // Neither locked attempt changed the table, so only the seeded client remains.
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 1);
}

// A statement that meets a database held by another program waits for it up to the command
// time-out, and the operator is told while it waits and when the wait is over.
TEST_F(DbDll, ALockedDatabaseIsWaitedForAndTheWaitIsToldToTheOperator) {
    openMain(QStringLiteral("empresa"));
    gDB.gCnn().setCommandTimeout(1);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath(QStringLiteral("empresa")).toUtf8().constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ScriptedOperator op;
    gDB.EjecutaConsultaSQL(QStringLiteral("UPDATE CLIENTES SET Saldo = 1"));
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    ASSERT_FALSE(gDB.gCnn().errors().isEmpty());
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, platform::db::code::NativeLockTimeout);
    // The wait notices start at 0 and rise. The next-to-last one is at least 900 against a
    // one-second timeout, and a final -1 marks the end of the wait.
    ASSERT_GE(op.esperas.size(), 3u);
    EXPECT_EQ(op.esperas.front(), 0);
    EXPECT_GE(op.esperas[op.esperas.size() - 2], 900); // waited about the second it was given
    EXPECT_EQ(op.esperas.back(), -1);                  // and the wait was said to be over
    EXPECT_TRUE(std::is_sorted(op.esperas.begin(), op.esperas.end() - 1));

    // Once free, nothing waits and nothing is told.
    op.esperas.clear();
    gDB.EjecutaConsultaSQL(QStringLiteral("UPDATE CLIENTES SET Saldo = 1"));
    EXPECT_TRUE(gDB.gCnn().errors().isEmpty());
    EXPECT_TRUE(op.esperas.empty());
}

TEST_F(DbDll, ObjectNameHelpers) {
    QString two = QStringLiteral("dbo.TA_MONEDAS");
    // stSTF returns part 0 or part 1 of a two-part name. Given a three-part name, it also rewrites
    // the argument in place without its first part, then works on what remains.
    EXPECT_EQ(DB_Dll::stSTF(two, 0), QStringLiteral("dbo"));
    EXPECT_EQ(DB_Dll::stSTF(two, 1), QStringLiteral("TA_MONEDAS"));
    QString three = QStringLiteral("empresa.dbo.TA_MONEDAS");
    EXPECT_EQ(DB_Dll::stSTF(three, 0), QStringLiteral("dbo.TA_MONEDAS"));
    EXPECT_EQ(three, QStringLiteral("dbo.TA_MONEDAS"));
    // AddBrackets leaves a name that is already bracketed as it is. StripConnect keeps the text
    // before "->" without the trailing space and returns empty when nothing precedes it.
    // StripFileName returns the folder without its final backslash, or empty when the path has no
    // backslash.
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("a b")), QStringLiteral("[a b]"));
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("[a b]")), QStringLiteral("[a b]"));
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("tabla ->x")), QStringLiteral("tabla"));
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("->x")), QString());
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[a b]")), QStringLiteral("a b"));
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("C:\\qx\\base.mdb")), QStringLiteral("C:\\qx"));
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("base.mdb")), QString());
}

TEST_F(DbDll, SchemaQueriesAndAddingAColumn) {
    ScriptedOperator op;
    openMain(QStringLiteral("empresa"));
    // Table and column names are matched with surrounding spaces trimmed and without regard to
    // case.
    EXPECT_TRUE(gDB.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
    EXPECT_FALSE(gDB.ExisteTablaDB(QStringLiteral("NOHAY")));
    EXPECT_TRUE(gDB.ExisteCampoDB(QStringLiteral("TA_MONEDAS"), QStringLiteral(" descripcion ")));
    EXPECT_FALSE(gDB.ExisteCampoDB(QStringLiteral("TA_MONEDAS"), QStringLiteral("SIMBOLO")));
    QStringList sent;
    // The observer captures the text of every statement sent, so the exact ALTER TABLE can be
    // compared.
    gDB.gCnn().setObserver([&](const QString& t) { sent << t; });
    EXPECT_TRUE(gDB.VerCampoDB(QStringLiteral("TA_MONEDAS"), QStringLiteral("SIMBOLO"), true,
                               QStringLiteral("varchar(5)"), false, QStringLiteral("'$'")));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(),
              QStringLiteral("ALTER TABLE dbo.TA_MONEDAS ADD SIMBOLO varchar(5) Not Null  CONSTRAINT "
                             "DF_TA_MONEDAS_SIMBOLO DEFAULT ('$')"));
    EXPECT_TRUE(gDB.ExisteCampoDB(QStringLiteral("TA_MONEDAS"), QStringLiteral("SIMBOLO")));
    // The default constraint fills the new column in existing rows, so the first row reads '$'.
    EXPECT_EQ(scalar(QStringLiteral("empresa"), QStringLiteral("SELECT SIMBOLO FROM TA_MONEDAS LIMIT 1"))
                  .toString(),
              QStringLiteral("$"));
    // Without a type the server refuses it; the error stays in the list, nothing is shown.
    EXPECT_TRUE(gDB.VerCampoDB(QStringLiteral("TA_MONEDAS"), QStringLiteral("OTRO")));
    EXPECT_EQ(gDB.gCnn().errors().Count(), 1);
    EXPECT_TRUE(gDB.VerCampoDB(QStringLiteral("NOHAY"), QStringLiteral("X")));
    gDB.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    EXPECT_TRUE(gDB.ExisteCampoDB(QStringLiteral("NOHAY"), QStringLiteral("X")));
}

} // namespace
