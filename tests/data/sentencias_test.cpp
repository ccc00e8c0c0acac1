/*
 * Tests the statement helpers of ModGlobal. AgregaCampoValor fills the global gCamposValores list
 * with column/literal pairs, and ArmaSentencia and ArmaInsert turn that list into INSERT or UPDATE
 * text. GActualizarDatoScript sends a whole script in one transaction, rolls it back on any error
 * and logs the failure in AUX_ERR. The file also covers ExisteEnTablaSQL, ArmaCondicion and
 * FechaServidor. The Builders fixture builds and opens a fresh database for each test, clears the
 * shared list and records every statement sent on the main connection. ScriptedOperator scripts
 * the answers to message boxes and records every box shown, so tests can tell which failures
 * reached the operator.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/diassinmedianoche.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using ModGlobal::gCamposValores;
using ModGlobal::gDB;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// The apostrophe would close a literal that was not escaped; VICTIMA existing afterwards, and
// staying empty, shows the rest never ran.
const QString kHostile = QStringLiteral("O'Brien'); DROP TABLE VICTIMA;--");

// CLIENTES starts with codes 1 and 2, so inserting either of them again fails on the primary key.
// HIJOS has a deferred foreign key to PADRES, so a bad parent shows up only at the commit.
const QString kSchema = QStringLiteral(
    "CREATE TABLE CLIENTES (Codigo INT PRIMARY KEY, Nombre VARCHAR(60) COLLATE MSSQL, Alta DATETIME, Saldo "
    "MONEY);"
    "INSERT INTO CLIENTES VALUES (1,'Perez','2026-12-14 00:00:00',10),(2,'Gomez',NULL,0);"
    "CREATE TABLE VICTIMA (x INT);"
    "CREATE TABLE PADRES (id INT PRIMARY KEY);"
    "CREATE TABLE HIJOS (id INT, padre INT REFERENCES PADRES(id) DEFERRABLE INITIALLY DEFERRED);"
    "CREATE TABLE AUX_ERR (Proceso VARCHAR(255) COLLATE MSSQL, fecha VARCHAR(20) COLLATE MSSQL, Error INT,"
    " Descripcion VARCHAR(250) COLLATE MSSQL, sql TEXT COLLATE MSSQL, PC VARCHAR(50) COLLATE MSSQL,"
    " Usuario VARCHAR(50) COLLATE MSSQL);");

class Builders : public testsupport::DbSandbox {
protected:
    // gCamposValores is global and every AgregaCampoValor call works on it, so it is emptied
    // before each test and again after.
    void SetUp() override {
        DbSandbox::SetUp();
        gCamposValores.clear();
        createDb(QStringLiteral("empresa"), {kSchema});
        openMain(QStringLiteral("empresa"));
        gDB.gCnn().setObserver([this](const QString& t) { sent << t; });
    }
    void TearDown() override {
        gCamposValores.clear();
        // gUtilizarFechaDia is global; it is set back to false after each test.
        ModGlobal::gUtilizarFechaDia = false;
        DbSandbox::TearDown();
    }
    QVariant db(const QString& sql) { return scalar(QStringLiteral("empresa"), sql); }
    int count(const QString& table) { return db(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // Runs a script as one transaction; the outputs land in the members.
    void run(const QStringList& script, bool silenceDup = false, bool show = true) {
        // Every call writes its outputs into the members below, which keeps each test short.
        ModGlobal::GActualizarDatoScript(script, hadErrors, native, silenceDup, false, batch, errorText,
                                         show);
    }
    // The starting values differ from anything a call writes, so a test can tell which outputs a
    // call left untouched (see AnEmptyScriptSendsNothing).
    bool hadErrors = true;
    int native = -1;
    QString batch = QStringLiteral("untouched"), errorText = QStringLiteral("untouched");
    QStringList sent;
};

// ---------------------------------------------------------------- builders

TEST_F(Builders, ColumnValuesAreLiteralsByTheirMarker) {
    // The marker picks the literal. "'" quotes the value and doubles any apostrophe. "@" reads a
    // localised number ("1.050,5" becomes 1050.5, and empty becomes 0). No marker leaves only
    // numbers bare. "null" in any case becomes Null.
    struct Case {
        QString value;
        const char* marker;
        const char* literal;
    };
    const Case cases[] = {
        {QStringLiteral("   1"), "'", "'   1'"},
        {QStringLiteral("O'Brien"), "'", "'O''Brien'"}, // kept, with the apostrophe doubled
        {QStringLiteral("null"), "'", "Null"},
        {QStringLiteral("NuLL"), "", "Null"},
        {QStringLiteral("1.050,5"), "@", "1050.5"},
        {QStringLiteral(""), "@", "0"},
        {QStringLiteral("5"), "", "5"},
        {QStringLiteral("-12.25"), "", "-12.25"},
        {QStringLiteral("5); DELETE FROM CLIENTES;--"), "",
         "'5); DELETE FROM CLIENTES;--'"}, // bare only numbers
    };
    for (const auto& c : cases) {
        // The last argument true starts a new list, so each round leaves exactly one pair.
        ModGlobal::AgregaCampoValor(QStringLiteral("C"), c.value, QLatin1String(c.marker), true);
        ASSERT_EQ(gCamposValores.size(), 1);
        EXPECT_EQ(gCamposValores[0].Valor, QLatin1String(c.literal)) << c.value.toStdString();
    }
}

TEST_F(Builders, StatementsAndTheStatesOfTheList) {
    using ModGlobal::AgregaCampoValor;
    // The script starts with one empty entry; each ArmaSentencia call adds its statement and then
    // another empty entry, taking the size from 1 to 3 and then to 5.
    QStringList script{QString()};
    AgregaCampoValor(QStringLiteral("TC"), QStringLiteral("   1"), QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("NUMERO"), QStringLiteral("5"), QString(), false);
    QString condition;
    // With the last argument true the pairs stay for the next statement; with false the list is
    // reset to a single default pair.
    ModGlobal::ArmaSentencia(gCamposValores, script, QStringLiteral("T"), false, condition, true);
    EXPECT_EQ(script, (QStringList{QString(), QStringLiteral("INSERT INTO T (TC,NUMERO) VALUES ('   1',5)"),
                                   QString()}));
    EXPECT_EQ(gCamposValores.size(), 2); // kept

    condition = QStringLiteral("ID = 7");
    // The condition gets " WHERE " in front and is written back to the caller in that form; it
    // follows the SET list after two blanks.
    ModGlobal::ArmaSentencia(gCamposValores, script, QStringLiteral("T"), true, condition, false);
    EXPECT_EQ(script.at(3), QStringLiteral("UPDATE T SET TC = '   1',NUMERO = 5  WHERE ID = 7"));
    EXPECT_EQ(condition, QStringLiteral(" WHERE ID = 7"));
    EXPECT_EQ(script.size(), 5);
    EXPECT_EQ(gCamposValores, (QList<ParCampoValor>{ParCampoValor()})); // reset

    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    condition = QStringLiteral("where ID = 8");
    // A condition that already begins with "where" goes as typed, after a single blank.
    ModGlobal::ArmaSentencia(gCamposValores, script, QStringLiteral("T"), true, condition, false);
    EXPECT_EQ(script.at(5), QStringLiteral("UPDATE T SET A = 'x' where ID = 8"));

    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    QString insert = QStringLiteral(" INSERT INTO T ");
    // ArmaInsert appends the column list and VALUES to the prefix the caller gave, and with true
    // it leaves the list empty.
    ModGlobal::ArmaInsert(insert, gCamposValores, true);
    EXPECT_EQ(insert, QStringLiteral(" INSERT INTO T (A) VALUES ('x')"));
    EXPECT_TRUE(gCamposValores.isEmpty());
    // After clearing, only a new list may be started.
    try {
        // Appending with false to an empty list throws platform::Error number 9.
        AgregaCampoValor(QStringLiteral("B"), QStringLiteral("1"), QString(), false);
        ADD_FAILURE() << "appending to an empty list must fail";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(Builders, BuiltStatementsRunAndStoreHostileTextsAsTyped) {
    ScriptedOperator op;
    using ModGlobal::AgregaCampoValor;
    QStringList script;
    QString none;
    AgregaCampoValor(QStringLiteral("Codigo"), QStringLiteral("3"), QString(), true);
    // The hostile name is quoted with its apostrophes doubled, the quoted day is stored as a
    // DATETIME at midnight, and "1.234,5" with "@" becomes 1234.5.
    AgregaCampoValor(QStringLiteral("Nombre"), kHostile, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("Alta"), QStringLiteral("14/12/26"), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("Saldo"), QStringLiteral("1.234,5"), QStringLiteral("@"), false);
    ModGlobal::ArmaSentencia(gCamposValores, script, QStringLiteral("CLIENTES"), false, none, false);
    AgregaCampoValor(QStringLiteral("Nombre"), kHostile + QStringLiteral("2"), QStringLiteral("'"), true);
    QString where = QStringLiteral("Codigo = 2");
    // The INSERT above ended with false, which reset the list, so this pair started a new one with
    // true.
    ModGlobal::ArmaSentencia(gCamposValores, script, QStringLiteral("CLIENTES"), true, where, false);
    run(script);
    EXPECT_FALSE(hadErrors) << errorText.toStdString();
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 3")).toString(), kHostile);
    EXPECT_EQ(db(QStringLiteral("SELECT Alta FROM CLIENTES WHERE Codigo = 3")).toString(),
              QStringLiteral("2026-12-14 00:00:00"));
    EXPECT_DOUBLE_EQ(db(QStringLiteral("SELECT Saldo FROM CLIENTES WHERE Codigo = 3")).toDouble(), 1234.5);
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 2")).toString(),
              kHostile + QStringLiteral("2"));
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 1")).toString(),
              QStringLiteral("Perez"));

    // Pairs can be set directly when the value is already a literal; here DB_Dll::SQLValue
    // provides it, and ArmaInsert only joins the pairs.
    gCamposValores = {{QStringLiteral("Codigo"), QStringLiteral("4")},
                      {QStringLiteral("Nombre"), DB_Dll::SQLValue(kHostile)}};
    QString insert = QStringLiteral("INSERT INTO CLIENTES");
    ModGlobal::ArmaInsert(insert, gCamposValores, true);
    gDB.EjecutaConsultaSQL(insert);
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 4")).toString(), kHostile);
    // Two seeded rows plus codes 3 and 4.
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 4);
    EXPECT_EQ(count(QStringLiteral("VICTIMA")), 0);

    // An UPDATE without a condition ends in " WHERE ", which the database refuses.
    AgregaCampoValor(QStringLiteral("Nombre"), QStringLiteral("todos"), QStringLiteral("'"), true);
    QStringList all;
    QString empty;
    ModGlobal::ArmaSentencia(gCamposValores, all, QStringLiteral("CLIENTES"), true, empty, false);
    EXPECT_EQ(all.first(), QStringLiteral("UPDATE CLIENTES SET Nombre = 'todos'  WHERE "));
    // The last argument false shows no box, and the operator has none scripted.
    run(all, false, false);
    EXPECT_TRUE(hadErrors);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM CLIENTES WHERE Nombre = 'todos'")).toInt(), 0);
}

// ---------------------------------------------------------------- one-transaction scripts

TEST_F(Builders, AScriptThatSucceedsIsCommittedWhole) {
    // Empty and blank entries send no statement of their own. The statements travel as one batch
    // after "BEGIN TRANSACTION", separated by carriage returns, followed by a separate COMMIT.
    const QStringList script{QString(),
                             QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (10, 'a')"),
                             QStringLiteral("   "),
                             QStringLiteral("UPDATE CLIENTES SET Nombre = 'b' WHERE Codigo = 1"), QString()};
    run(script);
    EXPECT_FALSE(hadErrors);
    // native is 0 on success, while errorText is not written at all.
    EXPECT_EQ(native, 0);
    EXPECT_EQ(batch, QStringLiteral(
                         "BEGIN TRANSACTION \r\r\rINSERT INTO CLIENTES (Codigo, Nombre) VALUES (10, 'a')\r"
                         "UPDATE CLIENTES SET Nombre = 'b' WHERE Codigo = 1\r"));
    EXPECT_EQ(errorText, QStringLiteral("untouched"));
    EXPECT_EQ(sent, (QStringList{batch, QStringLiteral("COMMIT TRANSACTION")}));
    // Seen from another connection: committed, not just visible inside an open transaction.
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 3);
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 1")).toString(),
              QStringLiteral("b"));
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 0);
}

TEST_F(Builders, AScriptOnAClosedConnectionIsAFailureNotASuccess) {
    ScriptedOperator op;
    // The error log's own opening fails too, then the script's message.
    op.expectMsgBox(QStringLiteral("(3709)"), answer::Abort).expectMsgBox(QStringLiteral("cerrada"), answer::OK);
    gDB.gCnn().Close();
    run({QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (10, 'a')")});
    EXPECT_TRUE(hadErrors);
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 2);
}

TEST_F(Builders, AnEmptyScriptSendsNothing) {
    // Only empty or blank entries: nothing is sent, native, batch and errorText keep their
    // starting values, and hadErrors is false.
    run({QString(), QStringLiteral("  ")});
    EXPECT_FALSE(hadErrors);
    EXPECT_EQ(native, -1);
    EXPECT_EQ(batch, QStringLiteral("untouched"));
    EXPECT_EQ(errorText, QStringLiteral("untouched"));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(Builders, AScriptThatFailsHalfWayLeavesNothingBehindAndOneLogRow) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("2627 : "), answer::OK);
    ModGlobal::gUsuarioLogeado = QStringLiteral("ana");
    // The third statement repeats code 2, which gives 2627. The fourth still runs inside the
    // batch, and the rollback then undoes all of them, including the update of code 1.
    run({QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (10, 'nuevo')"),
         QStringLiteral("UPDATE CLIENTES SET Nombre = 'cambiado' WHERE Codigo = 1"),
         QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (2, 'repetido')"),
         QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (11, 'despues')")});
    EXPECT_TRUE(hadErrors);
    EXPECT_EQ(native, 2627);
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("2627 : "))) << errorText.toStdString();
    EXPECT_TRUE(errorText.endsWith(QStringLiteral("\r\n")));
    // The last statement sent is the error log's query on AUX_ERR, which follows the ROLLBACK, so
    // the log row is not undone with the script.
    EXPECT_EQ(sent.last(), QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "));
    EXPECT_TRUE(sent.contains(QStringLiteral("ROLLBACK TRANSACTION")));
    EXPECT_FALSE(sent.contains(QStringLiteral("COMMIT TRANSACTION")));
    // Exactly one critical box titled "Aviso al Operador!", showing errorText itself.
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(op.shown[0].buttons, platform::mb::OKOnly | platform::mb::Critical);
    EXPECT_EQ(op.shown[0].prompt, errorText);

    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 2);
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 1")).toString(),
              QStringLiteral("Perez"));
    ASSERT_EQ(count(QStringLiteral("AUX_ERR")), 1);
    // The log keeps the whole batch, the native number, the executable as process, the message cut
    // or padded to 250 characters, and the logged-in user.
    EXPECT_EQ(db(QStringLiteral("SELECT sql FROM AUX_ERR")).toString(), batch);
    EXPECT_EQ(db(QStringLiteral("SELECT Error FROM AUX_ERR")).toInt(), 2627);
    EXPECT_EQ(db(QStringLiteral("SELECT Proceso FROM AUX_ERR")).toString(),
              platform::environment::executableName());
    EXPECT_EQ(db(QStringLiteral("SELECT Descripcion FROM AUX_ERR")).toString(),
              errorText.leftJustified(250, QLatin1Char(' '), true));
    EXPECT_EQ(db(QStringLiteral("SELECT Usuario FROM AUX_ERR")).toString(), QStringLiteral("ana"));

    // The transaction is closed: the next statement is committed on its own.
    gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO VICTIMA VALUES (1)"));
    EXPECT_EQ(count(QStringLiteral("VICTIMA")), 1);
}

TEST_F(Builders, EveryErrorOfTheScriptIsInTheMessage) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("2627 : "), answer::OK);
    // Both codes exist, so both inserts fail; errorText holds one "2627 : " line per failure,
    // separated by CRLF.
    run({QStringLiteral("INSERT INTO CLIENTES (Codigo) VALUES (1)"),
         QStringLiteral("INSERT INTO CLIENTES (Codigo) VALUES (2)")});
    const QStringList lines = errorText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << errorText.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2627 : ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2627 : ")));
    EXPECT_EQ(op.shown.at(0).prompt, errorText);
}

TEST_F(Builders, SilencedAndUnshownErrorsAreStillRolledBackAndLogged) {
    ScriptedOperator op; // no message expected in either run
    const QStringList script{QStringLiteral("INSERT INTO CLIENTES (Codigo) VALUES (20)"),
                             QStringLiteral("INSERT INTO CLIENTES (Codigo) VALUES (1)")};
    // Silenced: no box, errorText holds the description without the "2627 : " prefix, and the
    // logged description is blank.
    run(script, true, true);
    EXPECT_TRUE(hadErrors);
    EXPECT_EQ(native, 2627);
    EXPECT_FALSE(errorText.contains(QStringLiteral("2627 : "))); // the description alone
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_EQ(db(QStringLiteral("SELECT length(trim(Descripcion)) FROM AUX_ERR")).toInt(), 0);

    // Not shown but not silenced: the prefix is back. Both runs were rolled back and each left one
    // log row.
    run(script, false, false);
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("2627 : ")));
    EXPECT_EQ(count(QStringLiteral("CLIENTES")), 2);
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 2);
}

TEST_F(Builders, ACommitTheDatabaseRefusesRollsTheScriptBack) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("547 : "), answer::OK);
    // A deferred check fails only at the commit.
    run({QStringLiteral("INSERT INTO VICTIMA VALUES (7)"),
         QStringLiteral("INSERT INTO HIJOS VALUES (1, 99)")});
    EXPECT_TRUE(hadErrors);
    EXPECT_EQ(native, 547);
    EXPECT_EQ(count(QStringLiteral("VICTIMA")), 0);
    EXPECT_EQ(count(QStringLiteral("HIJOS")), 0);
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 1);
    // The connection is out of the transaction: the next statement commits on its own.
    gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO VICTIMA VALUES (8)"));
    EXPECT_EQ(count(QStringLiteral("VICTIMA")), 1);
}

// ---------------------------------------------------------------- existence query

TEST_F(Builders, ExistenceQueryTextsAndAnswers) {
    ScriptedOperator op;
    struct Case {
        QString value;
        QString column;
        QVariant type;
        QString condition;
        QString sql;
        bool found;
    };
    const QString n = QStringLiteral("Nombre"), c = QStringLiteral("Codigo"), a = QStringLiteral("Alta");
    // Each case gives the value, the column, a type and an optional condition, then the exact text
    // sent and whether a row was found.
    const Case cases[] = {
        {QStringLiteral("perez "), n, 8, QString(),
         QStringLiteral("SELECT * FROM CLIENTES  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='perez '"), true},
        {QStringLiteral("1abc"), c, 3, QString(),
         QStringLiteral("SELECT * FROM CLIENTES  with(nolock)  WHERE Codigo = 1"), true},
        {QStringLiteral("x"), c, 5, QString(),
         QStringLiteral("SELECT * FROM CLIENTES  with(nolock)  WHERE Codigo = 0"), false},
        {QStringLiteral(" '14/12/26' "), a, 7, QString(),
         QStringLiteral("SELECT * FROM CLIENTES  with(nolock)  WHERE Alta = '2026-12-14T00:00:00' "), true},
        {QStringLiteral("2"), c, 99, QString(),
         QStringLiteral("SELECT * FROM CLIENTES  with(nolock)  WHERE Codigo = 2"), true},
        {QString(), c, 8, QStringLiteral("Codigo = 2"),
         QStringLiteral("SELECT * FROM CLIENTES with(nolock)   WHERE Codigo = 2"), true},
        {QString(), c, 8, QStringLiteral("x where Codigo = 9"),
         QStringLiteral("SELECT * FROM CLIENTES with(nolock)   x where Codigo = 9"), false},
        // Hostile values stay values.
        {kHostile, n, 8, QString(),
         QStringLiteral(
             "SELECT * FROM CLIENTES  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='O''Brien''); DROP TABLE "
             "VICTIMA;--'"),
         false},
        {kHostile, n, 99, QString(),
         QStringLiteral(
             "SELECT * FROM CLIENTES  with(nolock)  WHERE Nombre = 'O''Brien''); DROP TABLE VICTIMA;--'"),
         false},
    };
    for (const auto& k : cases) {
        sent.clear();
        // An alias after the hint is refused by SQL Server (102): told, and "not there".
        if (k.condition.startsWith(QLatin1Char('x')))
            op.expectMsgBox(QStringLiteral("Incorrect syntax near 'x'."), answer::Abort);
        // A null recordset asks only whether a row exists.
        const bool found = ModGlobal::ExisteEnTablaSQL(QStringLiteral("CLIENTES"), k.value, k.column, nullptr,
                                                       k.type, k.condition, true);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last(), k.sql);
        EXPECT_EQ(found, k.found) << k.sql.toStdString();
    }
    // As a date it is no date: the box, and no statement at all.
    op.expectMsgBox(QStringLiteral("no es una fecha"), answer::Abort);
    sent.clear();
    // A text that is no date, with type 7, stops before any statement is built.
    EXPECT_FALSE(ModGlobal::ExisteEnTablaSQL(QStringLiteral("CLIENTES"), kHostile, a, nullptr, 7, QString(), true));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(count(QStringLiteral("VICTIMA")), 0);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='VICTIMA'")).toInt(), 1);
}

TEST_F(Builders, ExistenceQueryLeavesTheRowOpenForTheCaller) {
    ScriptedOperator op;
    Recordset rs;
    // Given a recordset, the call leaves it open on the row it found.
    EXPECT_TRUE(ModGlobal::ExisteEnTablaSQL(QStringLiteral("CLIENTES"), QStringLiteral("Gomez"),
                                            QStringLiteral("Nombre"), &rs, 8, QString(), true));
    ASSERT_EQ(rs.State(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toInt(), 2);
    // Opened again for writing with the lock the caller set, the same object takes the row's changes.
    rs.Close();
    rs.setLockType(platform::db::lock::Optimistic);
    // Called again with the last argument false on the closed object, which now has the optimistic
    // lock, the row can be changed and saved through it.
    EXPECT_TRUE(ModGlobal::ExisteEnTablaSQL(QStringLiteral("CLIENTES"), QStringLiteral("Gomez"),
                                            QStringLiteral("Nombre"), &rs, 8, QString(), false));
    rs.Fields(QStringLiteral("Nombre")).setValue(QStringLiteral("Gomez II"));
    rs.Update();
    rs.Close();
    EXPECT_EQ(db(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE Codigo = 2")).toString(),
              QStringLiteral("Gomez II"));

    // A missing table gives a box and false; its title has no "!", unlike the script's message.
    op.expectMsgBox(QStringLiteral("no such table"), answer::Abort);
    EXPECT_FALSE(ModGlobal::ExisteEnTablaSQL(QStringLiteral("NOHAY"), QStringLiteral("1"),
                                             QStringLiteral("x"), &rs, 3, QString(), true));
    EXPECT_EQ(op.shown.back().title, QStringLiteral("Aviso al Operador"));
}

// ---------------------------------------------------------------- conditions

TEST_F(Builders, ConditionsFromLists) {
    ScriptedOperator op;
    struct Case {
        QStringList values;
        const char* quote;
        QVariant addNull;
        bool skipEmpty;
        const char* result;
    };
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // The arguments are the column, the operator, the values, the joiner, the quote, whether to
    // add a null test, and the flag set in the fifth case.
    const Case cases[] = {
        {ab, "'", false, false, "CODIGO = 'A' OR CODIGO = 'B'"},
        {ab, "'", QVariant(), false, "CODIGO = 'A' OR CODIGO = 'B'"}, // left out
        {{QStringLiteral("A")}, "'", true, false, "CODIGO = 'A' OR CODIGO is null "},
        {{QStringLiteral("A")}, "'", QStringLiteral("1"), false, "CODIGO = 'A' OR CODIGO is null "},
        {{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("B")},
         "'",
         false,
         true,
         "CODIGO = ' ' OR CODIGO = 'B'"},
        {{QStringLiteral("A"), QStringLiteral("")}, "'", false, false, "CODIGO = 'A' OR CODIGO = ''"},
        {{QStringLiteral("1"), QStringLiteral("2")}, "", false, false, "CODIGO = 1 OR CODIGO = 2"},
        {{QStringLiteral("O'Brien")}, "'", false, false, "CODIGO = 'O''Brien'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModGlobal::ArmaCondicion(QStringLiteral("CODIGO"), QStringLiteral(" = "), c.values,
                                           QStringLiteral(" OR "), QLatin1String(c.quote), c.addNull,
                                           c.skipEmpty),
                  QLatin1String(c.result));

    // What cannot be built matches nothing, and says why.
    struct Bad {
        QStringList values;
        const char* quote;
        QVariant addNull;
    };
    // An empty list, an addNull that is neither true nor false, and an unquoted value that is no
    // number each give "1=0" and a box titled with " - ArmaCondicion ".
    const Bad bad[] = {
        {{}, "'", false},
        {ab, "'", QStringLiteral("quizas")},
        {{QStringLiteral("1 OR 1=1")}, "", false},
    };
    for (const auto& b : bad) {
        op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), answer::OK);
        EXPECT_EQ(ModGlobal::ArmaCondicion(QStringLiteral("CODIGO"), QStringLiteral(" = "), b.values,
                                           QStringLiteral(" OR "), QLatin1String(b.quote), b.addNull, false),
                  QStringLiteral("1=0"));
        EXPECT_TRUE(op.shown.back().title.contains(QStringLiteral(" - ArmaCondicion ")));
    }

    // Run on the engine: a hostile value narrows the query to nothing and changes nothing.
    const QString where = ModGlobal::ArmaCondicion(QStringLiteral("Nombre"), QStringLiteral("="),
                                                   {kHostile, QStringLiteral("Perez")},
                                                   QStringLiteral(" OR "), QStringLiteral("'"), false, false);
    Recordset rs;
    gDB.AbrirRecordset(QStringLiteral("SELECT count(*) AS n FROM CLIENTES WHERE ") + where, rs);
    EXPECT_EQ(rs.value(QStringLiteral("n")).toInt(), 1);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='VICTIMA'")).toInt(), 1);
}

// ---------------------------------------------------------------- server date

TEST_F(Builders, ServerDateToTheSecondAndAFailureIsNoDate) {
    ScriptedOperator op;
    // The milliseconds are dropped: the result is exact to the second.
    platform::clock::set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58, 789)));
    EXPECT_EQ(ModGlobal::FechaServidor(), testsupport::diaHora(QDate(2026, 12, 14), QTime(23, 59, 58)));
    EXPECT_EQ(sent.last(), QStringLiteral("select  getDate() as fecha"));

    // On a closed connection a box comes up, and the result is an invalid QDateTime.
    gDB.gCnn().Close();
    op.expectMsgBox(QStringLiteral("(3709)"), answer::Abort);
    EXPECT_FALSE(ModGlobal::FechaServidor().isValid());
}

} // namespace
