// Lost-connection recovery: automatic re-runs, silent reconnection tries, the operator's
// question, and the end of the program.
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/db/transaccion.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

const QString kQuestion = QStringLiteral("Se perdio la conexion con la base de datos ");

class Recovery : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("empresa"),
                 {QStringLiteral("CREATE TABLE T (Codigo VARCHAR(4) COLLATE MSSQL PRIMARY KEY, N INT);"
                                 "INSERT INTO T VALUES ('   1', 1);")});
        openMain(QStringLiteral("empresa"));
    }
    long rows() {
        return scalar(QStringLiteral("empresa"), QStringLiteral("SELECT count(*) FROM T")).toLongLong();
    }
    void insert(const QString& code) {
        gDB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES ('") + code + QStringLiteral("', 2)"));
    }
};

TEST_F(Recovery, StatementRunsAgainSilentlyWhenTheServerIsBackAtOnce) {
    ScriptedOperator op;
    gDB.gCnn().failNextOperations(1);
    insert(QStringLiteral("   2"));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Recovery, StatementLostThreeTimesInOneCallEndsSilently) {
    ScriptedOperator op;
    gDB.gCnn().failNextOperations(3);
    insert(QStringLiteral("   2"));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 11);
    gDB.gCnn().failNextOperations(2); // two losses are still recovered
    insert(QStringLiteral("   3"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(Recovery, StatementTriesFourReconnectionsBeforeItAsks) {
    {
        ScriptedOperator op; // three failed reconnections, the fourth works: no question
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(3);
        insert(QStringLiteral("   2"));
        EXPECT_EQ(rows(), 2);
        EXPECT_TRUE(op.shown.empty());
    }
    {
        ScriptedOperator op; // four fail: the question; Yes and the fifth works
        op.expectMsgBox(kQuestion, answer::Yes);
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(4);
        insert(QStringLiteral("   3"));
        EXPECT_EQ(rows(), 3);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].title, QStringLiteral("AVISO AL OPERADOR"));
        EXPECT_EQ(op.shown[0].buttons, platform::mb::YesNo | platform::mb::Critical);
        EXPECT_TRUE(op.shown[0].prompt.contains(QStringLiteral("empresa\r\n Servidor ") + server()));
        EXPECT_EQ(op.endRequests, 0);
    }
}

TEST_F(Recovery, EveryFurtherFailureAsksAgainAndNoEndsTheProgram) {
    ScriptedOperator op;
    op.expectMsgBox(kQuestion, answer::Yes).expectMsgBox(kQuestion, answer::No);
    gDB.gCnn().failNextOperations(1);
    gDB.gCnn().failReconnections(-1);
    insert(QStringLiteral("   2"));
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_EQ(rows(), 1);
}

TEST_F(Recovery, ATransactionalBatchIsNeverRunAgain) {
    ScriptedOperator op;
    gDB.gCnn().failNextOperations(1);
    gDB.EjecutaConsultaSQL(
        QStringLiteral("BEGIN TRANSACTION \r\nINSERT INTO T VALUES ('   2', 2)\r\nCOMMIT TRANSACTION"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 11);
    EXPECT_TRUE(op.shown.empty());
}

// Inside a transaction the lost connection ends the operation: nothing runs again on a new
// connection (it would run outside the transaction), the operator is told once and the
// transaction is rolled back by its guard.
TEST_F(Recovery, InsideATransactionALostConnectionIsNeverRunAgain) {
    {
        ScriptedOperator op; // a statement: its caller reads the list and tells
        platform::db::Transaccion t(gDB.gCnn());
        insert(QStringLiteral("   2"));
        gDB.gCnn().failNextOperations(1);
        insert(QStringLiteral("   3"));
        ASSERT_FALSE(gDB.gCnn().errors().isEmpty());
        EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 11);
        EXPECT_TRUE(op.shown.empty());
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(gDB.enTransaccion());
    {
        ScriptedOperator op; // an opening: told once, with no retry to offer
        op.expectMsgBox(QStringLiteral("General network error"), answer::OK);
        platform::db::Transaccion t(gDB.gCnn());
        insert(QStringLiteral("   2"));
        gDB.gCnn().failNextOperations(1);
        Recordset rs;
        gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
        EXPECT_EQ(rs.State(), 0);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].buttons, platform::mb::OKOnly | platform::mb::Critical);
    }
    {
        ScriptedOperator op; // a column lookup and an existence test alike
        op.expectMsgBox(QStringLiteral("General network error"), answer::OK);
        op.expectMsgBox(QStringLiteral("General network error"), answer::OK);
        platform::db::Transaccion t(gDB.gCnn());
        gDB.gCnn().failNextOperations(1);
        EXPECT_TRUE(gDB.DatosTabla(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("N"))
                        .toString()
                        .isEmpty());
        gDB.gCnn().failNextOperations(1);
        EXPECT_FALSE(gDB.ExisteEnTabla(QStringLiteral("T"), QStringLiteral("1")));
        EXPECT_EQ(op.shown.size(), 2u);
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(Recovery, RecordsetOpeningGoesToTheErrorRoutineWhoseRetryReopens) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259)"), answer::Retry);
    gDB.gCnn().failNextOperations(1);
    Recordset rs;
    gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
    EXPECT_EQ(rs.State(), 1);
    EXPECT_FALSE(rs.Bof());
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_TRUE(op.shown[0].title.endsWith(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));
}

TEST_F(Recovery, RecordsetOpeningTriesTwoReconnectionsBeforeItAsks) {
    {
        ScriptedOperator op; // the second reconnection works: the opening runs again by itself
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(1);
        Recordset rs;
        gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
        EXPECT_EQ(rs.State(), 1);
        EXPECT_TRUE(op.shown.empty());
    }
    {
        ScriptedOperator op;
        op.expectMsgBox(kQuestion, answer::No);
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(2);
        Recordset rs;
        gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
        EXPECT_EQ(op.endRequests, 1);
        EXPECT_EQ(rs.State(), 0);
    }
}

TEST_F(Recovery, LookupsRecoverWithTheirOwnCounts) {
    {
        ScriptedOperator
            op; // existence test: after a failed first reconnection it tries once more, then asks
        op.expectMsgBox(kQuestion, answer::Yes);
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(2);
        EXPECT_TRUE(gDB.ExisteEnTabla(QStringLiteral("T"), QStringLiteral("1")));
    }
    {
        ScriptedOperator op; // column lookup: its opening recovers as recordset openings do
        gDB.gCnn().failNextOperations(1);
        gDB.gCnn().failReconnections(1);
        EXPECT_EQ(gDB.DatosTabla(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("N")).toString(),
                  QStringLiteral("1"));
        EXPECT_TRUE(op.shown.empty());
    }
    {
        ScriptedOperator op; // a third loss within one existence test ends in the Abort, Retry, Ignore box
        op.expectMsgBox(QStringLiteral("General network error"), answer::Abort);
        gDB.gCnn().failNextOperations(3);
        EXPECT_FALSE(gDB.ExisteEnTabla(QStringLiteral("T"), QStringLiteral("1")));
        EXPECT_EQ(op.shown.back().title, QStringLiteral("Aviso al Operador"));
    }
}

TEST_F(Recovery, AnotherInstanceReconnectsWithItsOwnLogin) {
    ScriptedOperator op;
    createDb(QStringLiteral("estadisticas"),
             {QStringLiteral("CREATE TABLE S (N INT); INSERT INTO S VALUES (7);")});
    DB_Dll& stats = ModGlobal::gDBEstadisticas;
    stats.gServidor = server();
    stats.gDBName = stats.gUsuario = stats.gUserPassWord = QStringLiteral("estadisticas");
    stats.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(stats.gOpenFlag);
    // The main instance holds no error: the loss is recognised on the instance's own list.
    stats.gCnn().failNextOperations(1);
    stats.EjecutaConsultaSQL(QStringLiteral("INSERT INTO S VALUES (8)"));
    EXPECT_EQ(scalar(QStringLiteral("estadisticas"), QStringLiteral("SELECT count(*) FROM S")).toLongLong(),
              2);
    EXPECT_EQ(stats.gUsuario, QStringLiteral("estadisticas"));
    EXPECT_TRUE(op.shown.empty());
}

} // namespace
