#include "rates/cotizaciones.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/grid/grid.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace Cotizaciones;
using ModGlobal::gDB;
using testsupport::ScriptedOperator;

const QString kEmpresa = QStringLiteral("EMPRESA");

// The demo company (rates on working days up to Friday 11/12/2026) on the sandbox's clock,
// Monday 14/12/2026.
class TablaCotizaciones : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(kEmpresa, {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(kEmpresa);
    }
    void ejecutar(const QString& sql) {
        gDB.EjecutaConsultaSQL(sql);
        ASSERT_EQ(gDB.gCnn().errors().Count(), 0) << sql.toStdString();
    }
    qlonglong contar(const QString& condicion = QStringLiteral("1=1")) {
        return scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION WHERE ") + condicion)
            .toLongLong();
    }
    QVariant tasa(const QString& dia, const QString& columna) {
        return scalar(kEmpresa,
                      QStringLiteral("SELECT %1 FROM TA_COTIZACION WHERE FECHA_HORA = '%2 00:00:00'")
                          .arg(columna, dia));
    }
    ScriptedOperator op;
};

TEST_F(TablaCotizaciones, ADayIsReadAsTheDayViewShowsIt) {
    const auto dia = LeerDia(QStringLiteral("11/12/2026"));
    ASSERT_TRUE(dia);
    EXPECT_EQ(dia->id, 17);
    EXPECT_EQ(dia->tasas, QStringList({QStringLiteral("1043,5"), QStringLiteral("1202,45"),
                                       QStringLiteral("190,25"), QStringLiteral("0")}));
    EXPECT_FALSE(LeerDia(QStringLiteral("12/12/2026")));
    EXPECT_EQ(DescripcionMoneda(QStringLiteral("3")), QStringLiteral("EURO"));
    EXPECT_EQ(DescripcionMoneda(QStringLiteral("5")), QString());

    // A rate without a value cannot be shown.
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda4 = NULL WHERE ID = 17"));
    try {
        LeerDia(QStringLiteral("11/12/2026"));
        FAIL() << "a Null rate was read";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST_F(TablaCotizaciones, ChangeTestComparesTheStoredRateAsText) {
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda5 = NULL WHERE ID = 16"));
    const struct {
        const char* id;
        const char* valor;
        const char* columna;
        bool cambio;
    } casos[] = {
        {"17", "1043,5", "3", false}, {"17", "1202,45", "4", false}, {" 17", "190,25", "5", false},
        {"17", "1043,50", "3", true}, // a trailing zero is a change of the same number
        {"17", "", "3", true},        {"17", "1043,5", "7", true}, // not a rate column
        {"999", "1043,5", "3", true}, {"", "0", "3", true},        // no such row
        {"16", "", "6", true},                                     // a stored Null always counts as changed
    };
    for (const auto& c : casos)
        EXPECT_EQ(CotizacionModificada(QLatin1String(c.id), QLatin1String(c.valor), QLatin1String(c.columna)),
                  c.cambio)
            << c.id << " " << c.valor << " " << c.columna;
}

TEST_F(TablaCotizaciones, SavingInsertsOrUpdatesTheDayAndReplicatesTodaysRow) {
    createDbFromFiles(QStringLiteral("GRUPO"), {QStringLiteral("group.sql")});
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + DB_Dll::SQLValue(server()) +
             QStringLiteral(" WHERE CLAVE = 'GRP_SERVER'"));

    // A day without a row is inserted; Moneda1 keeps the table's default, an empty box is 0.
    GrabarCotizacion(QStringLiteral("14/12/2026"),
                     {QStringLiteral("1050,75"), QStringLiteral("1210"), QStringLiteral("191,5"), QString()});
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda1")).toDouble(), 1.0);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda2")).toDouble(), 1050.75);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda4")).toDouble(), 191.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda5")).toDouble(), 0.0);
    // The replication copied today's row to the group database.
    EXPECT_EQ(
        scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT Moneda2 FROM TA_COTIZACION WHERE FECHA_HORA = "
                                                       "'2026-12-14 00:00:00'"))
            .toDouble(),
        1050.75);

    // A stored day is updated in all four rates; its date and Moneda1 stay.
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda1 = 3 WHERE ID = 17"));
    GrabarCotizacion(QStringLiteral("11/12/2026"),
                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4,25")});
    EXPECT_EQ(contar(), 18);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("ID")).toInt(), 17);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("Moneda1")).toDouble(), 3.0);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("Moneda5")).toDouble(), 4.25);
    // Only today's row travels, whatever day was saved.
    EXPECT_EQ(scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(),
              1);
}

TEST_F(TablaCotizaciones, AnApostropheInTheDateCannotChangeTheStatement) {
    // Unquoted, this text would make the condition true for every row. Quoted, it is a text that is
    // no date, which the server refuses as one (241): no row is read.
    op.expectMsgBox(QStringLiteral("Conversion failed when converting date"), platform::answer::Abort);
    EXPECT_THROW(LeerDia(QStringLiteral("x' OR '1'='1")), platform::Error);
    EXPECT_EQ(gDB.gCnn().errors().first().nativeError, 241);
}

TEST_F(TablaCotizaciones, MissingDaysCarryTheLastRatesForwardUpToToday) {
    // A row after today is neither a reason to stop nor touched.
    ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2) VALUES ('2026-12-20', 5)"));
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda1 = 2 WHERE ID = 17"));
    CrearDiasCotizacion(2026);

    EXPECT_EQ(contar(), 17 + 1 + 3);
    for (const char* dia : {"2026-12-12", "2026-12-13", "2026-12-14"}) {
        const QString d = QLatin1String(dia);
        EXPECT_EQ(tasa(d, QStringLiteral("Moneda1")).toDouble(), 2.0) << dia;
        EXPECT_EQ(tasa(d, QStringLiteral("Moneda2")).toDouble(), 1043.5) << dia;
        EXPECT_EQ(tasa(d, QStringLiteral("Moneda3")).toDouble(), 1202.45) << dia;
        EXPECT_EQ(tasa(d, QStringLiteral("Moneda4")).toDouble(), 190.25) << dia;
    }
    // Older gaps stay; the later row is as it was.
    EXPECT_EQ(contar(QStringLiteral("FECHA_HORA = '2026-12-07 00:00:00'")), 0);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-20"), QStringLiteral("Moneda2")).toDouble(), 5.0);

    // Today is stored now: a second run adds nothing.
    CrearDiasCotizacion(2026);
    EXPECT_EQ(contar(), 21);
}

TEST_F(TablaCotizaciones, AnEmptyTableIsFilledFromThePeriodStartWithRatesOfOne) {
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION"));
    ejecutar(QStringLiteral("UPDATE MV_EJERCICIOS SET [Fecha DESDE] = '2026-12-01' WHERE PERIODO = 2026"));
    CrearDiasCotizacion(0);
    EXPECT_EQ(contar(), 14);
    EXPECT_EQ(
        contar(QStringLiteral("Moneda1 = 1 AND Moneda2 = 1 AND Moneda3 = 1 AND Moneda4 = 1 AND Moneda5 = 1")),
        14);
    EXPECT_EQ(contar(QStringLiteral("FECHA_HORA = '2026-12-01 00:00:00'")), 1);

    // A period that names no fiscal year fills nothing.
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION"));
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '1999' WHERE CLAVE = 'PERIODO'"));
    CrearDiasCotizacion(0);
    EXPECT_EQ(contar(), 0);
}

TEST_F(TablaCotizaciones, HistoryGridListsNewestFirstAndWritesAnEditedRow) {
    platform::Grid grid;
    AsignarExistentes(grid, 1500);
    ASSERT_EQ(grid.rows(), 1 + 17 + 1);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.cols(), 7);
    const QStringList cabecera = {QStringLiteral("Id"),
                                  QStringLiteral("Fecha-Hora"),
                                  QStringLiteral("PESO"),
                                  QStringLiteral("DOLAR"),
                                  QStringLiteral("EURO"),
                                  QStringLiteral("REAL"),
                                  QString()};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(grid.textMatrix(0, c), cabecera[c]) << c;
    EXPECT_EQ(grid.colWidth(1), 1500);
    EXPECT_EQ(grid.colWidth(2), 0);
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("17"));
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("11/12/2026"));
    EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("1043,5"));
    EXPECT_EQ(grid.textMatrix(17, 0), QStringLiteral("1"));
    EXPECT_TRUE(grid.textMatrix(18, 0).isEmpty());
    EXPECT_TRUE(FilaCorrecta(grid, 1));
    EXPECT_FALSE(FilaCorrecta(grid, 18));

    // An unchanged cell writes nothing; a changed one rewrites the whole row.
    EXPECT_FALSE(GrabarFilaHistorico(grid, 2, 4));
    grid.setTextMatrix(2, 4, QStringLiteral("1200,5"));
    grid.setTextMatrix(2, 2, QStringLiteral("1,5")); // the hidden Moneda1 goes back too
    EXPECT_TRUE(GrabarFilaHistorico(grid, 2, 4));
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda3")).toDouble(), 1200.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda1")).toDouble(), 1.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda2")).toDouble(), 1041.75);
    // The empty row after the stored ones has nothing to write.
    grid.setTextMatrix(18, 3, QStringLiteral("5"));
    EXPECT_FALSE(GrabarFilaHistorico(grid, 18, 3));
    EXPECT_EQ(contar(), 17);

    AsignarDatosDefaultFila(grid, 18, QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_EQ(grid.textMatrix(18, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.textMatrix(18, 1), QStringLiteral("12/12/2026"));
    EXPECT_EQ(grid.textMatrix(18, 6), grid.textMatrix(17, 6));
}

TEST_F(TablaCotizaciones, RateLookupByCurrencyAndDay) {
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda1 = 7 WHERE ID = 17"));
    const struct {
        const char* moneda;
        const char* fecha;
        double tasa;
    } casos[] = {
        {" 2 ", "11/12/2026", 1043.5}, {"3", "13/12/2026", 1202.45}, // the latest earlier day, whatever the
                                                                     // gap
        {"2", "01/01/2020", 1},        {"", "11/12/2026", 1},        {"  ", "11/12/2026", 1},
        {"1", "11/12/2026", 1}, // on a stored day code 1 is the local currency
        {"1", "12/12/2026", 7}, // on a day without a row it is the stored Moneda1
        {"7", "11/12/2026", 1},        {"7", "12/12/2026", 0},
    };
    for (const auto& c : casos) {
        QString moneda = QLatin1String(c.moneda);
        QString fecha = QLatin1String(c.fecha);
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha).toDouble(), c.tasa)
            << c.moneda << " " << c.fecha;
        EXPECT_EQ(moneda, QString::fromLatin1(c.moneda).trimmed());
    }
    // An empty day is today, and the caller's variable says so.
    QString moneda = QStringLiteral("4");
    QString fecha = QStringLiteral(" ");
    EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha).toDouble(), 190.25);
    EXPECT_EQ(fecha, QStringLiteral("14/12/2026"));
}

} // namespace
