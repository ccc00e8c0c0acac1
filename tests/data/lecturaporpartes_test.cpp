// A recordset opened with a fetch size reads its first rows at the open and the rest as it
// moves on to them, through the engine's row source.
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/connection.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"

#include "support/dbsandbox.h"
#include "support/diassinmedianoche.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Recordset;
using ModGlobal::gDB;

class LecturaPorPartes : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("EMPRESA"),
                 {QStringLiteral("CREATE TABLE T (N INT, NOMBRE VARCHAR(20) COLLATE MSSQL, ALTA DATETIME);"
                                 "INSERT INTO T VALUES (1, 'uno', '2026-12-01 00:00:00'), (2, 'dos', NULL), "
                                 "(3, 'tres', NULL), (4, 'cuatro', NULL), (5, 'cinco', '2026-12-05 10:30:00');")});
        openMain(QStringLiteral("EMPRESA"));
    }
    void abrir(Recordset& rs, const QString& sql, int porParte) {
        rs.setFetchSize(porParte);
        rs.Open(sql, &gDB.gCnn());
    }
};

TEST_F(LecturaPorPartes, LeeAlAvanzarYTerminaIgualQueDeUnaVez) {
    for (const QString& sql :
         {QStringLiteral("SELECT N, NOMBRE, ALTA FROM T ORDER BY N"),
          // A batch is read whole by the engine and handed over in pieces all the same.
          QStringLiteral("UPDATE T SET N = N WHERE N > 9\nSELECT N, NOMBRE, ALTA FROM T ORDER BY N")}) {
        SCOPED_TRACE(sql.toStdString());
        Recordset rs;
        abrir(rs, sql, 2);
        EXPECT_FALSE(rs.Bof());
        QList<int> vistos;
        while (!rs.Eof()) {
            vistos << rs.value(0).toInt();
            rs.MoveNext();
        }
        EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(rs.fetchedAll());
        EXPECT_EQ(rs.RecordCount(), 5);
        // Rows read stay at hand by position, dates read as dates.
        EXPECT_EQ(rs.valueAt(4, 1).toString(), QStringLiteral("cinco"));
        EXPECT_EQ(rs.valueAt(4, 2).toDateTime(), testsupport::diaHora(QDate(2026, 12, 5), QTime(10, 30)));
        EXPECT_THROW(rs.valueAt(5, 0), platform::Error);
    }
}

TEST_F(LecturaPorPartes, LaAperturaLeeSoloLasPrimeras) {
    Recordset rs;
    abrir(rs, QStringLiteral("SELECT N FROM T ORDER BY N"), 2);
    EXPECT_EQ(rs.rowsFetched(), 2);
    EXPECT_FALSE(rs.fetchedAll());
    EXPECT_TRUE(rs.fetchMore(2));
    EXPECT_EQ(rs.rowsFetched(), 4);
    // The last piece is shorter than asked: nothing is left.
    EXPECT_TRUE(rs.fetchMore(2));
    EXPECT_EQ(rs.rowsFetched(), 5);
    EXPECT_TRUE(rs.fetchedAll());
    EXPECT_FALSE(rs.fetchMore(2));
    // Without rows: at the start and at the end at once.
    Recordset vacio;
    abrir(vacio, QStringLiteral("SELECT N FROM T WHERE N > 9"), 2);
    EXPECT_TRUE(vacio.Bof());
    EXPECT_TRUE(vacio.Eof());
    EXPECT_EQ(vacio.RecordCount(), 0);
}

TEST_F(LecturaPorPartes, UnaConexionPerdidaAlLeerLlegaALaListaDeErrores) {
    Recordset rs;
    abrir(rs, QStringLiteral("SELECT N FROM T ORDER BY N"), 2);
    gDB.gCnn().failNextOperations(1);
    try {
        rs.fetchMore(2);
        FAIL() << "la lectura debía fallar";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::db::code::GeneralFailure);
    }
    ASSERT_EQ(gDB.gCnn().errors().Count(), 1);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, platform::db::code::NativeLostConnection);
    // The rows read stay; the recordset goes on reading once the connection answers.
    EXPECT_EQ(rs.rowsFetched(), 2);
    EXPECT_TRUE(rs.fetchMore(2));
    EXPECT_EQ(rs.rowsFetched(), 4);
}

TEST_F(LecturaPorPartes, CerrarLaConexionAntesDeTerminarNoRompeNada) {
    Recordset rs;
    abrir(rs, QStringLiteral("SELECT N FROM T ORDER BY N"), 2);
    gDB.gCnn().Close();
    EXPECT_THROW(rs.fetchMore(2), platform::Error);
    EXPECT_EQ(rs.rowsFetched(), 2);
    // Reopened, the old recordset still cannot read from the statement of the closed one.
    gDB.gCnn().Open();
    EXPECT_THROW(rs.fetchMore(2), platform::Error);
    rs.Close();
}

TEST_F(LecturaPorPartes, UnaSentenciaRechazadaFallaAlAbrir) {
    Recordset rs;
    rs.setFetchSize(2);
    EXPECT_THROW(rs.Open(QStringLiteral("SELECT NOEXISTE FROM T"), &gDB.gCnn()), platform::Error);
    EXPECT_EQ(rs.State(), 0);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, platform::db::code::NativeInvalidColumn);
}

} // namespace
