// A database date is a day and a time in no zone: read on both engines, shown, turned into SQL
// and bound from its parts, whatever the workstation's zone makes of local time on that day.
// CI runs these tests in the default zone and again under the zones of
// support/diassinmedianoche.h and Europe/Madrid.
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/db/recordset.h"
#include "platform/fieldtypes.h"
#include "platform/regional.h"

#include "platform/dosmotores.h"
#include "support/dbsandbox.h"
#include "support/diassinmedianoche.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

using namespace dosmotores;
using testsupport::diaHora;
using testsupport::faltaEnHoraLocal;

// The runs under a zone test what they are meant to: the zone named is in force and its days
// have no local midnight. Without the zone data Qt would fall back to UTC and every case pass.
// Only the zone reruns run this (tests/CMakeLists.txt): the default run may have any TZ.
TEST(ZonaDeLaCorrida, HasNoMidnightOnItsDays) {
    const QString zona = testsupport::zonaDeLaCorrida();
    if (zona.isEmpty()) GTEST_SKIP() << "the default zone";
    bool conocida = false;
    for (const testsupport::DiasSinMedianoche& d : testsupport::diasSinMedianoche()) {
        if (zona != QLatin1String(d.zona)) continue;
        conocida = true;
        EXPECT_TRUE(faltaEnHoraLocal(d.dia)) << d.nombre;
        EXPECT_TRUE(faltaEnHoraLocal(d.otro)) << d.nombre;
    }
    if (zona == QLatin1String("Europe/Madrid")) {
        conocida = true;
        EXPECT_TRUE(faltaEnHoraLocal(QDate(2024, 3, 31), QTime(2, 30)));
    }
    EXPECT_TRUE(conocida) << "no case knows the zone " << zona.toStdString();
}

// Stored moments that local time lacks, or holds twice, in some zone, as files keep them.
struct Guardada {
    const char* texto;
    QDate dia;
    QTime hora;
    const char* mostrada; // as the workstation shows it (Argentine settings)
    const char* literal;  // as it enters a statement
};

const Guardada kGuardadas[] = {
    // the day alone, at midnight: Santiago skips 00:00 to 00:59
    {"2024-09-08", QDate(2024, 9, 8), QTime(0, 0), "08/09/2024", "'2024-09-08T00:00:00'"},
    // Asunción's day, in the full stored form
    {"2023-10-01 00:00:00", QDate(2023, 10, 1), QTime(0, 0), "01/10/2023", "'2023-10-01T00:00:00'"},
    // with the "T" of another tool, and with milliseconds
    {"2023-09-03T00:00:00", QDate(2023, 9, 3), QTime(0, 0), "03/09/2023", "'2023-09-03T00:00:00'"},
    {"2022-10-02 00:00:00.000", QDate(2022, 10, 2), QTime(0, 0), "02/10/2022", "'2022-10-02T00:00:00'"},
    // a time inside the hour Santiago skips
    {"2024-09-08 00:30:00", QDate(2024, 9, 8), QTime(0, 30), "08/09/2024 00:30:00", "'2024-09-08T00:30:00'"},
    // the hour Santiago lives twice
    {"2024-04-06 23:30:00", QDate(2024, 4, 6), QTime(23, 30), "06/04/2024 23:30:00", "'2024-04-06T23:30:00'"},
    // the hour Madrid skips
    {"2024-03-31 02:30:00", QDate(2024, 3, 31), QTime(2, 30), "31/03/2024 02:30:00", "'2024-03-31T02:30:00'"},
};

class FechasSinZona : public UnArchivoDosMotores {
protected:
    void SetUp() override {
        UnArchivoDosMotores::SetUp();
        platform::setRegional(platform::RegionalSettings::argentina());
        archivo->exec(QStringLiteral("CREATE TABLE FZ (FECHA DATETIME PRIMARY KEY, NOTA VARCHAR(20))"));
        for (int i = 0; i < int(std::size(kGuardadas)); ++i)
            archivo->exec(QStringLiteral("INSERT INTO FZ VALUES ('%1', '%2')")
                              .arg(QLatin1String(kGuardadas[i].texto))
                              .arg(i));
    }
    QString tabla() { return archivo->filas(QStringLiteral("SELECT * FROM FZ ORDER BY rowid")); }
};

// Every stored date reads on both engines as its day and time: shown as stored, written into a
// statement as itself, and its row found by it when another field is saved (the stored text
// stays as it was).
TEST_F(FechasSinZona, EveryStoredDateReadsAsItsDayAndTimeOnBothEngines) {
    for (Connection* c : {&embebido, &odbc}) {
        const QString motor = c == &odbc ? QStringLiteral("odbc") : QStringLiteral("embebido");
        SCOPED_TRACE(motor.toStdString());
        Recordset rs;
        rs.Open(QStringLiteral("SELECT FECHA, NOTA FROM FZ ORDER BY NOTA"), c, cursor::Keyset,
                lock::Optimistic);
        for (const Guardada& g : kGuardadas) {
            SCOPED_TRACE(g.texto);
            ASSERT_FALSE(rs.Eof());
            const QVariant v = rs.Fields(0).Value();
            ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
            const QDateTime leida = v.toDateTime();
            EXPECT_TRUE(leida.isValid());
            EXPECT_EQ(leida.date(), g.dia);
            EXPECT_EQ(leida.time(), g.hora);
            EXPECT_EQ(platform::standardText(v), QString::fromUtf8(g.mostrada));
            EXPECT_EQ(DB_Dll::SQLValue(v), QLatin1String(g.literal));
            rs.Fields(1).setValue(QString(rs.Fields(1).Value().toString() + QLatin1Char('|') + motor));
            rs.Update();
            rs.MoveNext();
        }
    }
    QStringList esperada;
    for (int i = 0; i < int(std::size(kGuardadas)); ++i)
        esperada << QLatin1String(kGuardadas[i].texto) + QStringLiteral("|%1|embebido|odbc").arg(i);
    EXPECT_EQ(tabla(), esperada.join(QLatin1Char(';')));
}

// A date written through the recordset is stored from its parts, a value handed over in local
// time by its maker too; one that holds no date is refused, told as error 13, and nothing is
// written (it once went as '', which the server takes for 1 January 1900).
TEST_F(FechasSinZona, ADateWrittenIsItsDayAndTimeAndNoDateIsRefused) {
    const QString antes = tabla();
    const struct {
        const char* nombre;
        QVariant valor;
        const char* guardada; // nothing: refused
    } casos[] = {
        {"DiaDeAsuncion", QVariant(diaHora(QDate(2024, 10, 6))), "2024-10-06 00:00:00"},
        {"DiaSoloEnHoraLocal", QVariant(QDateTime(QDate(2022, 9, 11), QTime(0, 0))), "2022-09-11 00:00:00"},
        {"Dia", QVariant(QDate(2025, 9, 7)), "2025-09-07 00:00:00"},
        {"FechaVacia", QVariant(QDateTime()), nullptr},
        {"DiaVacio", QVariant(QDate()), nullptr},
    };
    for (Connection* c : {&embebido, &odbc}) {
        const bool esOdbc = c == &odbc;
        SCOPED_TRACE(esOdbc ? "odbc" : "embebido");
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            archivo->exec(QStringLiteral("DELETE FROM FZ WHERE NOTA = 'nueva'"));
            Recordset rs;
            rs.Open(QStringLiteral("SELECT FECHA, NOTA FROM FZ"), c, cursor::Keyset, lock::Optimistic);
            rs.AddNew();
            rs.Fields(0).setValue(caso.valor);
            rs.Fields(1).setValue(QStringLiteral("nueva"));
            try {
                rs.Update();
                EXPECT_TRUE(caso.guardada) << "a value without a date was written";
            } catch (const platform::Error& e) {
                EXPECT_FALSE(caso.guardada) << e.what();
                EXPECT_EQ(e.number(), platform::err::TypeMismatch);
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("Falta la fecha"))) << e.what();
                ASSERT_FALSE(c->errors().isEmpty());
                EXPECT_EQ(c->errors().first().description, e.description());
                rs.CancelUpdate();
            }
            // The SQLite ODBC driver writes a timestamp with its milliseconds.
            const QString guardada = caso.guardada ? QString::fromLatin1(caso.guardada) +
                                                         (esOdbc ? QStringLiteral(".000") : QString())
                                                   : QString();
            EXPECT_EQ(archivo->filas(QStringLiteral("SELECT FECHA FROM FZ WHERE NOTA = 'nueva'")), guardada);
        }
    }
    archivo->exec(QStringLiteral("DELETE FROM FZ WHERE NOTA = 'nueva'"));
    EXPECT_EQ(tabla(), antes);
}

// The greatest of a date column is a date, as the server types it, on any day.
TEST_F(FechasSinZona, AnExpressionOverDatesIsADate) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT MAX(FECHA) AS M FROM FZ"), &embebido);
    EXPECT_EQ(rs.Fields(0).Type(), platform::adtype::DBTimeStamp);
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(diaHora(QDate(2024, 9, 8), QTime(0, 30))));
}

// Every literal of a date is written from its day and time, a value made in local time too; a
// value that holds no date is refused (error 13) and Null stays NULL.
TEST(FechasSinZonaLiterales, AreTheDayAndTimeOrRefused) {
    const struct {
        const char* nombre;
        QString escrito; // nothing: refused
        std::function<QString()> escribir;
    } casos[] = {
        {"DiaDeSantiago", QStringLiteral("'2024-09-08T00:00:00'"),
         [] { return DB_Dll::dateLiteral(QDate(2024, 9, 8)); }},
        {"MedianocheEnHoraLocal", QStringLiteral("'2023-10-01T00:00:00'"),
         [] { return DB_Dll::dateLiteral(QDateTime(QDate(2023, 10, 1), QTime(0, 0))); }},
        {"HoraSaltadaEnMadrid", QStringLiteral("'2024-03-31T02:30:00'"),
         [] { return DB_Dll::SQLValue(QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30)))); }},
        {"HoraRepetida", QStringLiteral("'2024-04-06T23:30:00'"),
         [] { return DB_Dll::SQLValue(QVariant(diaHora(QDate(2024, 4, 6), QTime(23, 30)))); }},
        {"Dia", QStringLiteral("'2022-10-02T00:00:00'"),
         [] { return DB_Dll::SQLValue(QVariant(QDate(2022, 10, 2))); }},
        {"TextoDelDia", QStringLiteral("2023-09-03T00:00:00"),
         [] { return DB_Dll::isoDateText(diaHora(QDate(2023, 9, 3))); }},
        {"Nulo", QStringLiteral("NULL"), [] { return DB_Dll::SQLValue(QVariant()); }},
        {"FechaVacia", QString(), [] { return DB_Dll::SQLValue(QVariant(QDateTime())); }},
        {"DiaVacio", QString(), [] { return DB_Dll::SQLValue(QVariant(QDate())); }},
        {"LiteralSinDia", QString(), [] { return DB_Dll::dateLiteral(QDate()); }},
        {"LiteralSinFecha", QString(), [] { return DB_Dll::dateLiteral(QDateTime()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            const QString escrito = c.escribir();
            EXPECT_EQ(escrito, c.escrito);
            EXPECT_FALSE(c.escrito.isNull()) << "written as " << escrito.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_TRUE(c.escrito.isNull()) << e.what();
            EXPECT_EQ(e.number(), platform::err::TypeMismatch);
            EXPECT_EQ(e.description(), QStringLiteral("Falta la fecha: el valor está vacío o no es una fecha "
                                                      "válida. No se escribió nada en la base de datos."));
        }
    }
}

// The clock, a typed day and the server's date are the day and time they read, at any hour of
// the day: 00:00 of a day that local time skips too.
// The same moment in UTC, as local time reads it.
QDateTime toUTC(const QDate& dia, const QTime& hora) {
    const QDateTime utc = QDateTime(dia, hora, Qt::LocalTime).toUTC();
    return diaHora(utc.date(), utc.time());
}

class FechasSinZonaReloj : public testsupport::DbSandbox,
                           public ::testing::WithParamInterface<testsupport::DiasSinMedianoche> {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("BASE"), {QStringLiteral("CREATE TABLE X (A INT);")});
        openMain(QStringLiteral("BASE"));
    }
};

INSTANTIATE_TEST_SUITE_P(Zonas, FechasSinZonaReloj, ::testing::ValuesIn(testsupport::diasSinMedianoche()),
                         testsupport::nombreDelCaso);

TEST_P(FechasSinZonaReloj, TheClockATypedDayAndTheServersDateAreTheDay) {
    testsupport::ScriptedOperator op;
    const QDate dia = GetParam().dia;
    const QDateTime medianoche = diaHora(dia);
    platform::clock::set(QDateTime(dia, QTime(0, 0)));
    EXPECT_EQ(platform::clock::now(), medianoche);
    EXPECT_EQ(platform::clock::today(), dia);
    EXPECT_EQ(platform::parseDateTime(platform::formatDate(dia)), std::optional<QDateTime>(medianoche));
    EXPECT_EQ(ModGlobal::FechaServidor(), medianoche);

    // GETUTCDATE is the same moment in UTC, as the workstation's zone reads it.
    platform::clock::set(QDateTime(dia, QTime(10, 30)));
    platform::db::Recordset rs;
    ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT GETDATE() AS AHORA, GETUTCDATE() AS UTC"), rs);
    EXPECT_EQ(rs.value(QStringLiteral("AHORA")), QVariant(diaHora(dia, QTime(10, 30))));
    EXPECT_EQ(rs.value(QStringLiteral("UTC")), QVariant(toUTC(dia, QTime(10, 30))));
    ModGlobal::gDB.CierraRecordset(rs);
    EXPECT_TRUE(op.shown.empty());
}

} // namespace
