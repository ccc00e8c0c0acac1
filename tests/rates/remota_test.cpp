#include "rates/remota.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/modglobal.h"

#include "platform/clock.h"

#include "fallos.h"
#include "support/dbsandbox.h"
#include "support/diassinmedianoche.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace ModGlobal;
using platform::answer::No;
using platform::answer::Yes;
using testsupport::ScriptedOperator;

const QString kEmpresa = QStringLiteral("EMPRESA");
const QString kHoy = QStringLiteral("'2026-12-14 00:00:00'");

QString leer(const char* archivo) {
    return testsupport::scriptDb(archivo);
}

struct Tasas {
    double m1, m2, m3, m4;
};

// The demo company and central server on the sandbox's clock (14/12/2026 10:30:15), with the
// statistics settings pointing at that central server.
class ActualizarRemota : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        olvidarLogin();
        gTimeOutBase = 90;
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
    // `empresa` runs after the demo data; `central` holds the central server's rows, in place
    // of its demo data when given.
    void preparar(const QString& empresa, const std::optional<QString>& central = std::nullopt) {
        createDb(kEmpresa, {leer("company.sql"), leer("demo.sql"), empresa});
        createDb(QStringLiteral("CENTRAL"),
                 {leer("central.sql"), central.value_or(leer("demo-central.sql"))});
        createDb(kBaseEstadisticas,
                 {leer("statistics.sql"),
                  QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                 "('GRSERVER','DATOS','") +
                      server() +
                      QStringLiteral("'),('GRDBNAME','DATOS','CENTRAL'),"
                                     "('GRUSER','DATOS','CENTRAL'),('GRPASS','DATOS','CENTRAL')")});
        openMain(kEmpresa);
        ConectarEstadisticas();
        ASSERT_TRUE(gDBEstadisticas.gOpenFlag);
        gDB.gCnn().setObserver([this](const QString& t) {
            if (t.startsWith(QLatin1String("UPDATE TA_COTIZACION")) ||
                t.startsWith(QLatin1String("INSERT INTO TA_COT")))
                escrituras << t;
        });
    }
    // Today's row, when there is one.
    std::optional<Tasas> hoy() {
        const auto col = [this](const char* c) {
            return scalar(kEmpresa, QStringLiteral("SELECT %1 FROM TA_COTIZACION WHERE FECHA_HORA = ")
                                            .arg(QLatin1String(c)) +
                                        kHoy)
                .toDouble();
        };
        if (scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION WHERE FECHA_HORA = ") + kHoy)
                .toLongLong() == 0)
            return std::nullopt;
        return Tasas{col("Moneda1"), col("Moneda2"), col("Moneda3"), col("Moneda4")};
    }
    // The lines of the error log written by the refresh.
    QStringList lineasLog() const {
        return DbSandbox::lineasLog(QStringLiteral("ActualizarCotizacionRemota"));
    }
    // The stored moment of the last refresh; Null when none was stored.
    QVariant ajuste() {
        return scalar(kEmpresa, QStringLiteral("SELECT max(VALOR) FROM TA_CONFIGURACION "
                                               "WHERE CLAVE = 'FECHA_ULTIMA_COTIZACION_AUTO'"));
    }
    QStringList escrituras;
};

QString filaEmpresa(double m2, double m3, double m4) {
    return QStringLiteral(
               "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) VALUES "
               "('2026-12-14 00:00:00', 1, %1, %2, %3, 0);")
        .arg(m2)
        .arg(m3)
        .arg(m4);
}
QString filaCentral(double m2, double m3, double m4) {
    return QStringLiteral(
               "INSERT INTO COTIZACIONES_CENTRAL (FECHA, Moneda2, Moneda3, Moneda4, Moneda5) VALUES "
               "('2026-12-14 00:00:00', %1, %2, %3, 0);")
        .arg(m2)
        .arg(m3)
        .arg(m4);
}

// A central server whose procedure answers these outputs (SQL expressions) whatever the day.
QString respuesta(const char* m2, const char* m3, const char* m4) {
    return QStringLiteral(
               "UPDATE sys_procedures SET body = 'SELECT %1 AS Moneda2, %2 AS Moneda3, %3 AS Moneda4, 0 "
               "AS Moneda5' WHERE name = 'sp_ObtenerCotizacion';")
        .arg(QString::fromLatin1(m2).replace(QLatin1Char('\''), QStringLiteral("''")),
             QString::fromLatin1(m3).replace(QLatin1Char('\''), QStringLiteral("''")),
             QString::fromLatin1(m4).replace(QLatin1Char('\''), QStringLiteral("''")));
}

struct Caso {
    const char* nombre;
    QString empresa;
    std::optional<QString> central;
    QString pregunta; // the whole prompt shown; "Datos a actualizar ..." is answered with `respuesta`
    int respuesta;
    QString escritura; // the UPDATE sent, empty when none
    std::optional<Tasas> despues;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class Casos : public ActualizarRemota, public ::testing::WithParamInterface<Caso> {};

const QString kPreguntaDemo = QStringLiteral(
    "Datos a actualizar\r\n DOLAR : $ 1062,5 \r\n EURO : $ 1248,75 \r\n REAL : $ 196,4 \r\n¿Actualizar?");
const QString kUpdateDemo = QStringLiteral("UPDATE TA_COTIZACION SET  moneda2=1062.5  ,moneda3=1248.75  "
                                           ",moneda4=196.4  WHERE FECHA_HORA='2026-12-14T00:00:00'");

const Caso kCasos[] = {
    // The central server's 1050, 1130, 190 against a stored 1050, 1120, 190: the euro alone.
    {"SoloElEuro", filaEmpresa(1050, 1120, 190), filaCentral(1050, 1130, 190),
     QStringLiteral("Datos a actualizar\r\n\r\n EURO : $ 1130 \r\n¿Actualizar?"), Yes,
     QStringLiteral("UPDATE TA_COTIZACION SET  moneda3=1130  WHERE FECHA_HORA='2026-12-14T00:00:00'"),
     Tasas{1, 1050, 1130, 190}},
    {"TodoIgual", filaEmpresa(1050, 1130, 190), filaCentral(1050, 1130, 190),
     QStringLiteral("Cotizaciones actualizadas."), 0, QString(), Tasas{1, 1050, 1130, 190}},
    {"TodoIgualOCero", filaEmpresa(1050, 1130, 190), filaCentral(0, 1130, -3),
     QStringLiteral("Cotizaciones actualizadas."), 0, QString(), Tasas{1, 1050, 1130, 190}},
    // No row for today: it is inserted with its day alone, then updated.
    {"SinFilaDeHoy", QString(), std::nullopt, kPreguntaDemo, Yes, kUpdateDemo,
     Tasas{1, 1062.5, 1248.75, 196.4}},
    {"ElOperadorDiceQueNo", QString(), std::nullopt, kPreguntaDemo, No, QString(), std::nullopt},
    // A rate of 0 or below never overwrites; on a new row its column keeps the table's default.
    {"CeroNoPisa", filaEmpresa(1043.5, 1202.45, 190.25), filaCentral(1062.5, 0, -5),
     QStringLiteral("Datos a actualizar\r\n DOLAR : $ 1062,5 \r\n¿Actualizar?"), Yes,
     QStringLiteral("UPDATE TA_COTIZACION SET  moneda2=1062.5  WHERE FECHA_HORA='2026-12-14T00:00:00'"),
     Tasas{1, 1062.5, 1202.45, 190.25}},
    {"CeroEnFilaNueva", QString(), filaCentral(0, 1248.75, 196.4),
     QStringLiteral("Datos a actualizar\r\n\r\n EURO : $ 1248,75 \r\n REAL : $ 196,4 \r\n¿Actualizar?"), Yes,
     QStringLiteral(
         "UPDATE TA_COTIZACION SET  moneda3=1248.75  ,moneda4=196.4  WHERE FECHA_HORA='2026-12-14T00:00:00'"),
     Tasas{1, 0, 1248.75, 196.4}},
    // Without a currency named like the euro its rate goes nowhere; a "euro" that is the local
    // currency has no rate column of its own either.
    {"SinEuro", QStringLiteral("UPDATE TA_MONEDAS SET DESCRIPCION = 'LIBRA' WHERE CODIGO = '   3';"),
     std::nullopt,
     QStringLiteral("Datos a actualizar\r\n DOLAR : $ 1062,5 \r\n REAL : $ 196,4 \r\n¿Actualizar?"), Yes,
     QStringLiteral(
         "UPDATE TA_COTIZACION SET  moneda2=1062.5  ,moneda4=196.4  WHERE FECHA_HORA='2026-12-14T00:00:00'"),
     Tasas{1, 1062.5, 0, 196.4}},
    {"EuroEsLaMonedaLocal",
     QStringLiteral("UPDATE TA_MONEDAS SET DESCRIPCION = 'LIBRA' WHERE CODIGO = '   3';"
                    "UPDATE TA_MONEDAS SET DESCRIPCION = 'EURO' WHERE CODIGO = '   1';"),
     std::nullopt,
     QStringLiteral("Datos a actualizar\r\n DOLAR : $ 1062,5 \r\n REAL : $ 196,4 \r\n¿Actualizar?"), Yes,
     QStringLiteral(
         "UPDATE TA_COTIZACION SET  moneda2=1062.5  ,moneda4=196.4  WHERE FECHA_HORA='2026-12-14T00:00:00'"),
     Tasas{1, 1062.5, 0, 196.4}},
    // A central server without rates up to today is no news that all is up to date.
    {"CentralSinCotizaciones", QString(), QString(),
     QStringLiteral("El servidor central no informó cotizaciones."), 0, QString(), std::nullopt},
    // A rate that did not come, or is no number, stops the refresh before anything is written:
    // the others are not stored without it.
    {"SinDolar", QString(), respuesta("NULL", "1248.75", "196.4"),
     QStringLiteral("El servidor central no informó la cotización de DOLAR.\r\nNo se actualizó ninguna "
                    "cotización."),
     0, QString(), std::nullopt},
    {"RealEnBlanco", filaEmpresa(1043.5, 1202.45, 190.25), respuesta("1062.5", "1248.75", "'   '"),
     QStringLiteral("El servidor central no informó la cotización de REAL.\r\nNo se actualizó ninguna "
                    "cotización."),
     0, QString(), Tasas{1, 1043.5, 1202.45, 190.25}},
    {"EuroNoEsNumero", QString(), respuesta("1062.5", "'abc'", "196.4"),
     QStringLiteral(
         "El servidor central informó para EURO una cotización que no es un número: \"abc\".\r\nNo "
         "se actualizó ninguna cotización."),
     0, QString(), std::nullopt},
};

TEST_P(Casos, RefrescoDeHoy) {
    const Caso& c = GetParam();
    preparar(c.empresa, c.central);
    ScriptedOperator op;
    op.expectMsgBox(c.pregunta, c.respuesta ? c.respuesta : platform::answer::OK);
    ActualizarCotizacionRemota(true, false);

    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, c.pregunta);
    const bool pregunta = c.respuesta != 0;
    const bool error = c.pregunta.startsWith(QLatin1String("El servidor"));
    // A failure is also a line of the error log.
    EXPECT_EQ(lineasLog().size(), error ? 1 : 0);
    EXPECT_EQ(op.shown[0].title,
              error ? QStringLiteral("Error al obtener cotizaciones") : QStringLiteral("Aviso"));
    EXPECT_EQ(op.shown[0].buttons, error ? platform::mb::Critical
                                         : platform::mb::Information | (pregunta ? platform::mb::YesNo : 0));

    const QStringList updates = escrituras.filter(QStringLiteral("UPDATE"));
    if (c.escritura.isEmpty()) {
        EXPECT_TRUE(escrituras.isEmpty()) << escrituras.join(QLatin1Char('\n')).toStdString();
    } else {
        ASSERT_EQ(updates.size(), 1);
        EXPECT_EQ(updates[0], c.escritura);
    }
    const std::optional<Tasas> fila = hoy();
    ASSERT_EQ(fila.has_value(), c.despues.has_value());
    if (fila) {
        EXPECT_DOUBLE_EQ(fila->m1, c.despues->m1);
        EXPECT_DOUBLE_EQ(fila->m2, c.despues->m2);
        EXPECT_DOUBLE_EQ(fila->m3, c.despues->m3);
        EXPECT_DOUBLE_EQ(fila->m4, c.despues->m4);
    }
    // The moment of the refresh is kept only when something was written.
    if (c.escritura.isEmpty())
        EXPECT_TRUE(ajuste().isNull());
    else
        EXPECT_EQ(ajuste().toString(), QStringLiteral("14/12/2026 10:30:15"));
}

INSTANTIATE_TEST_SUITE_P(ActualizarRemota, Casos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST_F(ActualizarRemota, SinPreguntarEscribeYNoMuestraNada) {
    preparar(QString());
    ScriptedOperator op;
    ActualizarCotizacionRemota(false, false);
    EXPECT_TRUE(op.shown.empty());
    const std::optional<Tasas> fila = hoy();
    ASSERT_TRUE(fila);
    EXPECT_DOUBLE_EQ(fila->m2, 1062.5);
    EXPECT_DOUBLE_EQ(fila->m4, 196.4);
}

// The update is refused after today's row was inserted: the insert goes back too, the database's
// reason is shown and the moment is not kept.
TEST_F(ActualizarRemota, UnaEscrituraFallidaNoDejaNada) {
    preparar(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON TA_COTIZACION "
                            "BEGIN SELECT RAISE(ABORT, 'cotizacion bloqueada'); END;"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Datos a actualizar"), Yes)
        .expectMsgBox(QStringLiteral("cotizacion bloqueada"), platform::answer::OK);
    ActualizarCotizacionRemota(true, false);
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[1].title, QStringLiteral("Error al obtener cotizaciones"));
    EXPECT_EQ(op.shown[1].buttons, platform::mb::Critical);
    EXPECT_EQ(escrituras.size(), 2); // the insert, then the update
    EXPECT_FALSE(hoy());
    EXPECT_TRUE(ajuste().isNull());
}

// Another workstation holding the company's rate table at the update is waited for: today's row
// is written whole and stamped, and nothing but the question is shown.
TEST_F(ActualizarRemota, UnaBaseOcupadaSeEsperaYSeEscribeEntera) {
    preparar(QString());
    platform::db::Connection& c = gDB.gCnn();
    bool ocupada = false;
    c.setObserver([&](const QString& t) {
        if (ocupada || !t.startsWith(QLatin1String("UPDATE TA_COTIZACION"))) return;
        ocupada = true;
        c.failOperation(1, testsupport::ocupada());
    });
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Datos a actualizar"), Yes);
    ActualizarCotizacionRemota(true, false);
    EXPECT_TRUE(ocupada);
    EXPECT_EQ(op.shown.size(), 1u);
    const std::optional<Tasas> fila = hoy();
    ASSERT_TRUE(fila);
    EXPECT_DOUBLE_EQ(fila->m2, 1062.5);
    EXPECT_DOUBLE_EQ(fila->m4, 196.4);
    EXPECT_FALSE(ajuste().isNull());
}

// The remembered login of the central server is the one used, and the day's rates come from it.
TEST_F(ActualizarRemota, UsaElUltimoLoginQueFunciono) {
    preparar(QString());
    gServidorRemoto = server();
    gBaseRemota = gUsuarioRemoto = gClaveRemota = QStringLiteral("CENTRAL");
    // Statistics that would lead elsewhere are not read.
    gDBEstadisticas = DB_Dll();
    ScriptedOperator op;
    op.expectMsgBox(kPreguntaDemo, No);
    ActualizarCotizacionRemota(true, false);
    EXPECT_EQ(gDBRemota.gDBName, QStringLiteral("CENTRAL"));
}

// Every operation of the refresh on the company database may fail, a lost connection inside its
// transaction among them (it once ran the update again outside it, leaving today's rates at 0,
// or reported a COMMIT without BEGIN): today's row is written whole and the refresh stamped, or
// nothing is written and the failure is told once.
TEST_F(ActualizarRemota, CadaOperacionPuedeFallarSinDejarNadaAMedias) {
    const auto errores = [](const ScriptedOperator& op) {
        int n = 0;
        for (const auto& b : op.shown)
            if (!b.prompt.startsWith(QLatin1String("Datos a actualizar"))) ++n;
        return n;
    };
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        testsupport::Inyeccion prueba{[&] {
                                          gDB = DB_Dll();
                                          gDBRemota = DB_Dll();
                                          gDBEstadisticas = DB_Dll();
                                          olvidarLogin();
                                          preparar(QString());
                                      },
                                      []() -> platform::db::Connection& { return gDB.gCnn(); },
                                      [&](ScriptedOperator&) { ActualizarCotizacionRemota(true, false); },
                                      [&](int k, const ScriptedOperator& op) {
                                          const std::optional<Tasas> fila = hoy();
                                          if (fila) {
                                              EXPECT_DOUBLE_EQ(fila->m2, 1062.5);
                                              EXPECT_DOUBLE_EQ(fila->m3, 1248.75);
                                              EXPECT_DOUBLE_EQ(fila->m4, 196.4);
                                              // Stamped, or the stamp's own failure told; a side read that
                                              // failed (the connection's check of the user) is told once and
                                              // changes nothing.
                                              EXPECT_LE(errores(op), 1);
                                              if (ajuste().isNull()) {
                                                  EXPECT_EQ(errores(op), 1);
                                              }
                                          } else {
                                              EXPECT_NE(k, 0);
                                              EXPECT_TRUE(ajuste().isNull());
                                              EXPECT_EQ(errores(op), 1) << "told " << errores(op) << " times";
                                          }
                                      }};
        EXPECT_GE(prueba.recorrer(fallo), 6);
    }
}

// A central server that does not answer in time: the operator is told so, with the provider's
// words; nothing is written and the moment is not kept.
TEST_F(ActualizarRemota, UnServidorLentoSeDiceYNoSeEscribeNada) {
    preparar(QString());
    platform::db::Connection& central = gDBRemota.gCnn();
    central.setObserver([&central](const QString& t) {
        if (t == QLatin1String("sp_ObtenerCotizacion"))
            central.failOperation(1, platform::db::ErrorItem{platform::db::code::Timeout, 0,
                                                             QStringLiteral("Query timeout expired"),
                                                             QStringLiteral("HYT00"), QString()});
    });
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("El servidor central no respondió a tiempo (sp_ObtenerCotizacion): Query "
                                   "timeout expired\r\nNo se actualizó ninguna cotización."),
                    platform::answer::OK);
    EXPECT_FALSE(ActualizarCotizacionRemota(true, false));
    central.setObserver(nullptr);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Error al obtener cotizaciones"));
    EXPECT_TRUE(escrituras.isEmpty());
    EXPECT_FALSE(hoy());
    EXPECT_TRUE(ajuste().isNull());
    EXPECT_EQ(lineasLog().size(), 1);
}

// The refresh on a day whose local midnight the clock skips writes the day's own row, inserted
// and updated under the day: never a row of 1 January 1900.
class DiaSinMedianocheRemota : public ActualizarRemota,
                               public ::testing::WithParamInterface<testsupport::DiasSinMedianoche> {};

INSTANTIATE_TEST_SUITE_P(Zonas, DiaSinMedianocheRemota, ::testing::ValuesIn(testsupport::diasSinMedianoche()),
                         testsupport::nombreDelCaso);

TEST_P(DiaSinMedianocheRemota, TheRefreshOnTheDayWritesTheDaysRow) {
    const QString dia = GetParam().dia.toString(Qt::ISODate);
    const QString ayer = GetParam().dia.addDays(-1).toString(Qt::ISODate);
    platform::clock::set(QDateTime(GetParam().dia, QTime(10, 30, 15)));
    preparar(
        QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2, Moneda3, Moneda4) VALUES "
                       "('%1 00:00:00', 940, 1010, 170);")
            .arg(ayer),
        QStringLiteral("INSERT INTO COTIZACIONES_CENTRAL (FECHA, Moneda2, Moneda3, Moneda4, Moneda5) VALUES "
                       "('%1 00:00:00', 940, 1010, 170, 0), ('%2 00:00:00', 955.5, 1020.25, 172.75, 0);")
            .arg(ayer, dia));
    ScriptedOperator op;
    EXPECT_TRUE(ActualizarCotizacionRemota(false, false));
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(escrituras.filter(QStringLiteral("UPDATE")),
              QStringList{QStringLiteral("UPDATE TA_COTIZACION SET  moneda2=955.5  ,moneda3=1020.25  "
                                         ",moneda4=172.75  WHERE FECHA_HORA='") +
                          dia + QStringLiteral("T00:00:00'")});
    EXPECT_EQ(
        scalar(kEmpresa, QStringLiteral("SELECT group_concat(FECHA_HORA || '|' || Moneda2, ';') FROM "
                                        "(SELECT * FROM TA_COTIZACION WHERE FECHA_HORA NOT LIKE '2026%' "
                                        "ORDER BY FECHA_HORA)"))
            .toString(),
        ayer + QStringLiteral(" 00:00:00|940.0;") + dia + QStringLiteral(" 00:00:00|955.5"));
}

} // namespace
