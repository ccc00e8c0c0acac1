// An error raised by the database layer names the statement that failed, for whoever reads the
// test output or the debugger; the description the operator sees stays as the provider gave it.
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"

#include "support/dbsandbox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ModGlobal::gDB;
using platform::db::Connection;
using platform::db::Recordset;

// One case of the suite. nombre names it in test output, through PrintTo and the suite's name
// generator, so each must be unique and usable in a test name. falla must throw for the test to
// pass. sentencia is a substring searched for, not the whole statement.
struct Caso {
    const char* nombre;
    // Runs the failing operation on the connection.
    std::function<void(Connection&)> falla;
    // Part of the statement the error must name.
    const char* sentencia;
};

// Found by gtest through argument-dependent lookup, so a failing case prints as its name rather
// than as the bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class ErrorConSentencia : public testsupport::DbSandbox, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        // The sandbox's own setup runs first, because createDb and openMain rely on it.
        DbSandbox::SetUp();
        // Two rows, with N 1 and 2, under a primary key, so the insert case that sets N to 1
        // collides with an existing row.
        createDb(QStringLiteral("EMPRESA"),
                 {QStringLiteral("CREATE TABLE T (N INT PRIMARY KEY, NOMBRE VARCHAR(20) NOT NULL);"
                                 "INSERT INTO T VALUES (1, 'uno'), (2, 'dos');")});
        // Opened as the main connection, which the test reaches through gDB.gCnn().
        openMain(QStringLiteral("EMPRESA"));
    }
};

TEST_P(ErrorConSentencia, NombraLaSentenciaSinTocarLaDescripcion) {
    Connection& c = gDB.gCnn();
    try {
        GetParam().falla(c);
        // Reached only when falla returned without throwing.
        FAIL() << "la operación debía fallar";
    } catch (const platform::Error& e) {
        const QString sentencia = QString::fromUtf8(GetParam().sentencia);
        EXPECT_TRUE(e.sentencia().contains(sentencia)) << e.sentencia().toStdString();
        // The statement must show in what() too, not only in the dedicated accessor.
        EXPECT_NE(std::string(e.what()).find(sentencia.toStdString()), std::string::npos) << e.what();
        // What the operator is shown is the provider's text alone.
        ASSERT_FALSE(c.errors().isEmpty());
        // The error's description must equal the first entry the connection recorded, so naming
        // the statement never alters that text.
        EXPECT_EQ(e.description(), c.errors().first().description);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Capa, ErrorConSentencia,
    ::testing::Values(Caso{"EjecutarUnaSentenciaRechazada",
                           [](Connection& c) { c.Execute(QStringLiteral("UPDATE T SET NOEXISTE = 1")); },
                           "UPDATE T SET NOEXISTE = 1"},
                      Caso{"AbrirUnaConsultaRechazada",
                           [](Connection& c) {
                               Recordset rs;
                               rs.Open(QStringLiteral("SELECT NOEXISTE FROM T"), &c);
                           },
                           "SELECT NOEXISTE FROM T"},
                      Caso{"AbrirPorPartesUnaConsultaRechazada",
                           [](Connection& c) {
                               Recordset rs;
                               // A fetch size of 1 opens the query in parts, a different path from
                               // the plain open in the case above.
                               rs.setFetchSize(1);
                               rs.Open(QStringLiteral("SELECT NOEXISTE FROM T"), &c);
                           },
                           "SELECT NOEXISTE FROM T"},
                      Caso{"LeerElRestoConLaConexionPerdida",
                           [](Connection& c) {
                               Recordset rs;
                               rs.setFetchSize(1);
                               rs.Open(QStringLiteral("SELECT N FROM T ORDER BY N"), &c);
                               // Makes the next operation on the connection fail, so fetchMore
                               // throws rather than Open, and the error must still name the query
                               // opened before.
                               c.failNextOperations(1);
                               rs.fetchMore(1);
                           },
                           "SELECT N FROM T ORDER BY N"},
                      Caso{"AgregarUnaFilaConClaveRepetida",
                           [](Connection& c) {
                               Recordset rs;
                               // A dynamic cursor with optimistic locking lets AddNew and Update
                               // write the row. N set to 1 repeats an existing key, and the
                               // statement the recordset builds is matched only by its INSERT OR
                               // ABORT INTO start.
                               rs.Open(QStringLiteral("SELECT N, NOMBRE FROM T"), &c,
                                       platform::db::cursor::Dynamic, platform::db::lock::Optimistic);
                               rs.AddNew();
                               rs.Fields(QStringLiteral("N")).setValue(1);
                               rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("otro"));
                               rs.Update();
                           },
                           "INSERT OR ABORT INTO"},
                      Caso{"ProcedimientoInexistente",
                           [](Connection& c) {
                               platform::db::Command cmd;
                               cmd.ActiveConnection = &c;
                               cmd.CommandType = platform::db::cmdtype::StoredProc;
                               cmd.CommandText = QStringLiteral("SP_NO_EXISTE");
                               cmd.Execute();
                           },
                           "SP_NO_EXISTE"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace
