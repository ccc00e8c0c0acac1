#include "rates/cotizaciones.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/currency.h"
#include "platform/grid/grid.h"
#include "platform/regional.h"

#include "fallos.h"
#include "support/dbsandbox.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"
#include "tablacotizaciones.h"

#include <gtest/gtest.h>

namespace {

using namespace Cotizaciones;
using ModGlobal::gDB;
using testsupport::ScriptedOperator;

TEST_F(TablaCotizaciones, ADayIsReadAsTheDayViewShowsIt) {
    ScriptedOperator op;
    const auto dia = LeerDia(QDate(2026, 12, 11));
    ASSERT_TRUE(dia);
    EXPECT_EQ(dia->id, 17);
    EXPECT_EQ(dia->tasas, QStringList({QStringLiteral("1043,5"), QStringLiteral("1202,45"),
                                       QStringLiteral("190,25"), QStringLiteral("0")}));
    EXPECT_FALSE(LeerDia(QDate(2026, 12, 12)));
    EXPECT_EQ(DescripcionMoneda(QStringLiteral("3")), QStringLiteral("EURO"));
    EXPECT_EQ(DescripcionMoneda(QStringLiteral("5")), QString());

    // A rate without a value cannot be shown.
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda4 = NULL WHERE ID = 17"));
    try {
        LeerDia(QDate(2026, 12, 11));
        FAIL() << "a Null rate was read";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 94);
    }
}

// What the operator types as a date is a day, or it is refused with its own text in the
// message: no junk reaches a statement.
TEST(FechaTecleada, IsADayOrIsRefused) {
    platform::setRegional(platform::RegionalSettings::argentina());
    struct Caso {
        const char* texto;
        QDate dia; // invalid: refused
    };
    const Caso casos[] = {
        {"14/12/2026", QDate(2026, 12, 14)},
        {"1/2/26", QDate(2026, 2, 1)},
        {" 29/02/2028 ", QDate(2028, 2, 29)},
        {"31/02/2026", {}},
        {"32/12/2026", {}},
        {"29/02/2026", {}},
        {"''", {}},
        {"x' OR '1'='1", {}},
        {"", {}},
        {"14/12/2026 10:30", {}}, // a day, not a moment
    };
    for (const Caso& c : casos) {
        try {
            EXPECT_EQ(LeerFecha(QLatin1String(c.texto)), c.dia) << c.texto;
            EXPECT_TRUE(c.dia.isValid()) << c.texto << " was taken for a day";
        } catch (const platform::Error& e) {
            EXPECT_FALSE(c.dia.isValid()) << c.texto;
            EXPECT_EQ(e.number(), 13);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.texto).trimmed())) << e.what();
        }
    }
    EXPECT_EQ(FechaSql(QDate(2026, 2, 1)), QStringLiteral("'2026-02-01T00:00:00'"));
}

// A rate is what the operator typed and the table keeps it exactly, or it is refused.
TEST(TasaTecleada, IsAPositiveAmountTheTableKeepsOrIsRefused) {
    platform::setRegional(platform::RegionalSettings::argentina());
    struct Caso {
        const char* nombre;
        const char* texto;
        bool sinMoneda;
        std::optional<double> valor; // nothing: refused
        int error = 13;
    };
    const Caso casos[] = {
        {"Decimales", "1050,75", false, 1050.75},
        {"Miles", "1.050,7525", false, 1050.7525},
        {"Entero", " 1062 ", false, 1062},
        {"PuntoComoDecimal", "1234.56", false, std::nullopt},
        {"MilesMalAgrupados", "1.05,7", false, std::nullopt},
        {"CincoDecimales", "1,23456", false, std::nullopt},
        {"Letras", "mil", false, std::nullopt},
        {"FueraDelMonto", "99999999999999999999", false, std::nullopt, 6},
        {"MasQueElTipo", "922337203685478", false, std::nullopt, 6},
        {"SinDevolverseExacto", "92233720368547,758", false, std::nullopt, 6},
        {"Cero", "0", false, std::nullopt},
        {"Negativo", "-1050", false, std::nullopt},
        {"Vacio", "", false, std::nullopt},
        {"VacioSinMoneda", "", true, 0},
        {"CeroSinMoneda", "0", true, 0},
        {"NegativoSinMoneda", "-1", true, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            const platform::Currency v =
                LeerTasa(QLatin1String(c.texto), QStringLiteral("DOLAR"), c.sinMoneda);
            ASSERT_TRUE(c.valor) << "taken as " << v.toString().toStdString();
            EXPECT_EQ(v, platform::Currency::fromDouble(*c.valor));
        } catch (const platform::Error& e) {
            EXPECT_FALSE(c.valor) << e.what();
            EXPECT_EQ(e.number(), c.error);
            EXPECT_TRUE(e.description().contains(QStringLiteral("DOLAR"))) << e.what();
        }
    }
}

// A number refused says which decimal separator the workstation takes, as its settings say.
TEST(TasaTecleada, ANumberRefusedNamesTheDecimalSeparator) {
    struct Caso {
        const char* nombre;
        platform::RegionalSettings regional;
        const char* texto;
        const char* aclaracion;
    };
    const Caso casos[] = {
        {"ComaDecimal", platform::RegionalSettings::argentina(), "1234.56",
         "El separador decimal es la coma (\",\")."},
        {"PuntoDecimal", platform::RegionalSettings::c(), "1234,56",
         "El separador decimal es el punto (\".\")."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        platform::setRegional(c.regional);
        try {
            LeerTasa(QLatin1String(c.texto), QStringLiteral("DOLAR"), false);
            ADD_FAILURE() << "taken as a number";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("La cotización de DOLAR no es un número: \"") +
                                           QLatin1String(c.texto) + QStringLiteral("\". ") +
                                           QString::fromUtf8(c.aclaracion));
        }
    }
    platform::setRegional(platform::RegionalSettings::argentina());
}

TEST_F(TablaCotizaciones, ChangeTestComparesTheStoredRateAsText) {
    ScriptedOperator op;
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
    ScriptedOperator op;
    // A day without a row is inserted, typed in any regional form; Moneda1 keeps the table's
    // default, and currency 5 (which the demo has not) may be left empty.
    EXPECT_TRUE(
        GrabarCotizacion(QStringLiteral("14/12/26"), {QStringLiteral("1050,75"), QStringLiteral("1210"),
                                                      QStringLiteral("191,5"), QString()}));
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda1")).toDouble(), 1.0);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda2")).toDouble(), 1050.75);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda4")).toDouble(), 191.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda5")).toDouble(), 0.0);
    // The replication copied today's row to the group database.
    EXPECT_EQ(tasa(QStringLiteral("2026-12-14"), QStringLiteral("Moneda2"), kGrupo).toDouble(), 1050.75);

    // A stored day is updated in the rates of its currencies; its date and Moneda1 stay.
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda1 = 3 WHERE ID = 17"));
    EXPECT_TRUE(
        GrabarCotizacion(QStringLiteral("11/12/2026"), {QStringLiteral("1"), QStringLiteral("2"),
                                                        QStringLiteral("3"), QStringLiteral("4,25")}));
    EXPECT_EQ(contar(), 18);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("ID")).toInt(), 17);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("Moneda1")).toDouble(), 3.0);
    // Currency 5 names no currency: its column keeps what it holds.
    EXPECT_EQ(tasa(QStringLiteral("2026-12-11"), QStringLiteral("Moneda5")).toDouble(), 0.0);
    // Only today's row travels, whatever day was saved.
    EXPECT_EQ(scalar(kGrupo, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 1);
    EXPECT_TRUE(op.shown.empty());
}

// A date or a rate that cannot be stored as shown stores nothing, replicates nothing, and the
// operator is told once why.
TEST_F(TablaCotizaciones, ARefusedDateOrRateStoresNothingAndIsToldOnce) {
    struct Caso {
        const char* nombre;
        const char* fecha;
        QStringList tasas;
        const char* mensaje;
    };
    const QStringList buenas = {QStringLiteral("1050"), QStringLiteral("1210"), QStringLiteral("191,5"),
                                QString()};
    const auto con = [&](int i, const char* t) {
        QStringList r = buenas;
        r[i] = QLatin1String(t);
        return r;
    };
    const Caso casos[] = {
        {"FebreroTreintaYUno", "31/02/2026", buenas, "\"31/02/2026\" no es una fecha válida"},
        {"DiaTreintaYDos", "32/12/2026", buenas, "\"32/12/2026\" no es una fecha válida"},
        {"Comillas", "''", buenas, "\"''\" no es una fecha válida"},
        {"TextoConComilla", "x' OR '1'='1", buenas, "no es una fecha válida"},
        {"TasaFueraDelMonto", "14/12/2026", con(0, "99999999999999999999"), "DOLAR está fuera del rango"},
        {"TasaMayorQueElTipo", "14/12/2026", con(1, "922337203685478"), "EURO está fuera del rango"},
        {"PuntoDecimal", "14/12/2026", con(0, "1234.56"), "DOLAR no es un número"},
        {"Letras", "14/12/2026", con(2, "abc"), "REAL no es un número"},
        {"Negativa", "14/12/2026", con(0, "-1043,5"), "DOLAR debe ser mayor que cero"},
        {"Cero", "14/12/2026", con(1, "0"), "EURO debe ser mayor que cero"},
        {"Vacia", "14/12/2026", con(2, ""), "Falta la cotización de REAL"},
    };
    const QString antes = filas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ScriptedOperator op;
        op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
        EXPECT_FALSE(GrabarCotizacion(QLatin1String(c.fecha), c.tasas));
        EXPECT_EQ(op.shown.size(), 1u);
        EXPECT_TRUE(op.shown[0].prompt.contains(QStringLiteral("No se grabó la cotización.")));
        EXPECT_EQ(filas(), antes);
        EXPECT_EQ(scalar(kGrupo, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 0);
    }
}

// Every operation of a save may fail: the day is stored whole or not at all, the failure is
// told once and the save is never reported as done when it was not.
TEST_F(TablaCotizaciones, EveryOperationOfTheSaveMayFail) {
    const QStringList tasas = {QStringLiteral("1050"), QStringLiteral("1210"), QStringLiteral("191,5"),
                               QString()};
    QString antes;
    const QString despues = QStringLiteral("1050.0|1210.0|191.5|0.0");
    const auto hoy = [&](const QString& base) {
        return scalar(base, QStringLiteral(
                                "SELECT ifnull((SELECT Moneda2 || '|' || Moneda3 || '|' || Moneda4 || '|' || "
                                "Moneda5 FROM TA_COTIZACION WHERE FECHA_HORA = '2026-12-14 00:00:00'), '')"))
            .toString();
    };
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        bool grabado = false;
        testsupport::Inyeccion prueba{
            [&] {
                preparar();
                antes = removeDiaDeHoy();
            },
            []() -> platform::db::Connection& { return gDB.gCnn(); },
            [&](ScriptedOperator&) { grabado = GrabarCotizacion(QStringLiteral("14/12/2026"), tasas); },
            [&](int k, const ScriptedOperator& op) {
                if (grabado) {
                    EXPECT_EQ(hoy(kEmpresa), despues);
                    // What the group got is today's row whole, or nothing, and a failure there is told.
                    const QString grupo = hoy(kGrupo);
                    EXPECT_TRUE(grupo.isEmpty() || grupo == despues) << grupo.toStdString();
                    EXPECT_LE(op.shown.size(), 1u);
                    if (grupo.isEmpty()) {
                        EXPECT_EQ(op.shown.size(), 1u);
                    }
                } else {
                    EXPECT_NE(k, 0);
                    EXPECT_EQ(filas(), antes);
                    EXPECT_EQ(op.shown.size(), 1u) << "told " << op.shown.size() << " times";
                    EXPECT_TRUE(hoy(kGrupo).isEmpty());
                }
            }};
        EXPECT_GE(prueba.recorrer(fallo), 6);
    }
}

TEST_F(TablaCotizaciones, MissingDaysCarryTheLastRatesForwardUpToToday) {
    ScriptedOperator op;
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION WHERE ID > 17"));
    // A row after today is neither a reason to stop nor touched.
    ejecutar(
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2) VALUES ('2026-12-20T00:00:00', 5)"));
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

    // Filling up to a day after today carries the rates of a stored later day on.
    ejecutar(QStringLiteral(
        "DELETE FROM TA_COTIZACION WHERE FECHA_HORA IN ('2026-12-13T00:00:00', '2026-12-14T00:00:00')"));
    LlenarHuecos(QDateTime(), QDateTime(QDate(2026, 12, 22), QTime(0, 0)));
    EXPECT_EQ(tasa(QStringLiteral("2026-12-19"), QStringLiteral("Moneda2")).toDouble(), 1043.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-20"), QStringLiteral("Moneda3")).toDouble(), 0.0); // as it was
    EXPECT_EQ(tasa(QStringLiteral("2026-12-22"), QStringLiteral("Moneda2")).toDouble(), 5.0);
    EXPECT_EQ(contar(), 19 + 9);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(TablaCotizaciones, AnEmptyTableIsFilledFromThePeriodStartWithRatesOfOne) {
    ScriptedOperator op;
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION"));
    ejecutar(QStringLiteral(
        "UPDATE MV_EJERCICIOS SET [Fecha DESDE] = '2026-12-01T00:00:00' WHERE PERIODO = 2026"));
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
    EXPECT_TRUE(op.shown.empty());
}

// A missing period is no fiscal year: it is said, not passed over as "nothing to fill".
TEST_F(TablaCotizaciones, AMissingPeriodIsTold) {
    ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'"));
    const QString antes = removeDiaDeHoy();
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("El ajuste \"Periodo\" no indica un ejercicio"), platform::answer::Abort);
    CrearDiasCotizacion(0);
    EXPECT_TRUE(op.shown[0].prompt.contains(QStringLiteral("Rutina: CrearDiasCotizacion")));
    EXPECT_EQ(filas(), antes);
}

// The newest stored day has a rate without a value: nothing is invented for the days after it.
TEST_F(TablaCotizaciones, AFillNeverCarriesRatesThatWereNotStored) {
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION WHERE ID > 17"));
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda3 = NULL WHERE ID = 17"));
    const QString antes = filas();
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Uso no válido de Null"), platform::answer::Cancel);
    CrearDiasCotizacion(2026);
    ASSERT_EQ(op.shown.size(), 1u);
    // No Ignore is offered: a skipped read would carry rates of 1, a skipped day stay missing.
    EXPECT_EQ(op.shown[0].buttons, platform::mb::RetryCancel | platform::mb::Critical);
    EXPECT_EQ(filas(), antes);
}

// Every operation of the fill may fail: all the days or none, the failure told once.
TEST_F(TablaCotizaciones, EveryOperationOfTheFillMayFail) {
    QString antes, completo;
    {
        ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION WHERE ID > 17"));
        ScriptedOperator op;
        CrearDiasCotizacion(2026);
        completo = filas();
    }
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        testsupport::Inyeccion prueba{[&] {
                                          preparar();
                                          antes = removeDiaDeHoy();
                                      },
                                      []() -> platform::db::Connection& { return gDB.gCnn(); },
                                      [&](ScriptedOperator&) { CrearDiasCotizacion(2026); },
                                      [&](int k, const ScriptedOperator& op) {
                                          const QString ahora = filas();
                                          if (ahora == completo) {
                                              EXPECT_TRUE(op.shown.empty());
                                          } else {
                                              EXPECT_NE(k, 0);
                                              EXPECT_EQ(ahora, antes);
                                              EXPECT_EQ(op.shown.size(), 1u)
                                                  << "told " << op.shown.size() << " times";
                                          }
                                      }};
        EXPECT_GE(prueba.recorrer(fallo), 8);
    }
}

TEST_F(TablaCotizaciones, HistoryGridListsNewestFirstAndWritesOnlyTheEditedRate) {
    ScriptedOperator op;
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

    // An unchanged cell writes nothing.
    EXPECT_EQ(GrabarFilaHistorico(grid, 2, 4), Edicion::SinCambio);
    // A changed one writes its own rate alone: the row's other cells, stale or not, stay out.
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda2 = 1100 WHERE ID = 16")); // a refresh meanwhile
    grid.setTextMatrix(2, 4, QStringLiteral("1200,50"));
    grid.setTextMatrix(2, 2, QStringLiteral("1,5"));
    EXPECT_EQ(GrabarFilaHistorico(grid, 2, 4), Edicion::Grabada);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda3")).toDouble(), 1200.5);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda2")).toDouble(), 1100.0);
    EXPECT_EQ(tasa(QStringLiteral("2026-12-10"), QStringLiteral("Moneda1")).toDouble(), 1.0);
    EXPECT_EQ(grid.textMatrix(2, 4), QStringLiteral("1200,5")); // as stored
    EXPECT_EQ(scalar(kGrupo, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 0);

    AsignarDatosDefaultFila(grid, 18, QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_EQ(grid.textMatrix(18, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.textMatrix(18, 1), QStringLiteral("12/12/2026"));
    EXPECT_EQ(grid.textMatrix(18, 6), grid.textMatrix(17, 6));
}

// The history's first day is a setting the suite keeps day first, as the server reads it: the
// grid starts on that day under every order the workstation writes dates in, shown in that
// order, and no statement carries a day in it.
TEST_F(TablaCotizaciones, TheHistoryStartsOnTheFirstDayStoredUnderEveryDateOrder) {
    ejecutar(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '03/12/2026' WHERE CLAVE = '[FECHA DESDE]'"));
    for (const testsupport::Regional& r : testsupport::tresRegionales()) {
        SCOPED_TRACE(r.nombre);
        const testsupport::RegionalDelCaso ajustes(r.ajustes);
        QStringList enviadas;
        ModGlobal::gDB.gCnn().setObserver([&](const QString& t) { enviadas << t; });
        ScriptedOperator op;
        platform::Grid grid;
        AsignarExistentes(grid, 1500);
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        // 11/12, 10/12, 09/12, 04/12 and 03/12, then the empty row.
        ASSERT_EQ(grid.rows(), 1 + 5 + 1);
        EXPECT_EQ(grid.textMatrix(1, 1), platform::formatDate(QDate(2026, 12, 11)));
        EXPECT_EQ(grid.textMatrix(5, 0), QStringLiteral("13"));
        EXPECT_EQ(grid.textMatrix(5, 1), platform::formatDate(QDate(2026, 12, 3)));
        EXPECT_TRUE(op.shown.empty());
        for (const QString& t : enviadas)
            for (const QDate& dia : {QDate(2026, 12, 3), QDate(2026, 12, 14)})
                EXPECT_FALSE(testsupport::conFechaRegional(t, dia)) << t.toStdString();
    }
}

// A cell whose text cannot be stored as shown is refused, told once, and shows the stored rate
// again; so does one whose statement fails.
TEST_F(TablaCotizaciones, AHistoryCellThatCannotBeStoredShowsTheStoredRateAgain) {
    platform::Grid grid;
    {
        ScriptedOperator op;
        AsignarExistentes(grid, 1500);
    }
    const QString antes = filas();
    struct Caso {
        const char* nombre;
        int fila, columna;
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"Letras", 1, 3, "abc", "DOLAR no es un número"},
        {"PuntoDecimal", 1, 4, "1234.56", "EURO no es un número"},
        {"FueraDelMonto", 2, 5, "99999999999999999999", "REAL está fuera del rango"},
        {"Cero", 3, 3, "0", "DOLAR debe ser mayor que cero"},
        {"FilaVacia", 18, 3, "5", "La fila vacía no corresponde a ningún día"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ScriptedOperator op;
        op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
        const QString guardada = grid.textMatrix(c.fila, c.columna);
        grid.setTextMatrix(c.fila, c.columna, QLatin1String(c.texto));
        EXPECT_EQ(GrabarFilaHistorico(grid, c.fila, c.columna), Edicion::Rechazada);
        EXPECT_EQ(grid.textMatrix(c.fila, c.columna), guardada);
        EXPECT_EQ(filas(), antes);
    }
    {
        // The statement is refused: told once, nothing stored, the stored rate shown.
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("No se pudo grabar la cotización: The permission was denied"),
                        platform::answer::OK);
        grid.setTextMatrix(1, 3, QStringLiteral("1100"));
        const int operaciones = 3; // the change test, the currency's name, the statement
        gDB.gCnn().failOperation(operaciones, testsupport::rechazo());
        EXPECT_EQ(GrabarFilaHistorico(grid, 1, 3), Edicion::Rechazada);
        EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("1043,5"));
        EXPECT_EQ(filas(), antes);
    }
}

} // namespace
