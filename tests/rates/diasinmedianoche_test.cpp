// The rate table's day paths on a day whose local midnight the clock skips (the window's own in
// forms/diasinmedianoche_test.cpp): the fill, the literal of the day and a currency's rate on it.
#include "rates/cotizaciones.h"

#include "articulos/cotizacion.h"
#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/clock.h"
#include "platform/regional.h"

#include "support/diassinmedianoche.h"
#include "support/scriptedoperator.h"
#include "tablacotizaciones.h"

#include <gtest/gtest.h>

namespace {

using namespace Cotizaciones;
using testsupport::DiasSinMedianoche;
using testsupport::ScriptedOperator;

// The demo company in the day's fiscal year, with rates on the two days before the day and on
// the zone's earlier day without midnight, the clock on the day.
class DiaSinMedianocheTabla : public TablaCotizaciones,
                              public ::testing::WithParamInterface<DiasSinMedianoche> {
protected:
    void SetUp() override {
        TablaCotizaciones::SetUp();
        const QString anio = QString::number(dia().year());
        ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION"));
        ejecutar(
            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'PERIODO'").arg(anio));
        ejecutar(
            QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha DESDE], [Fecha HASTA]) "
                           "VALUES (%1, 'EJERCICIO %1', '%1-01-01T00:00:00', '%1-12-31T00:00:00')")
                .arg(anio));
        ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2, Moneda3, Moneda4) VALUES "
                                "('%1T00:00:00', 800, 870, 150), ('%2T00:00:00', 940, 1010, 170), "
                                "('%3T00:00:00', 941.5, 1012.25, 171.75)")
                     .arg(iso(otro()), iso(dia().addDays(-2)), iso(dia().addDays(-1))));
        platform::clock::set(QDateTime(dia(), QTime(9, 0)));
    }
    QDate dia() const { return GetParam().dia; }
    QDate otro() const { return GetParam().otro; }
    static QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
    // The stored texts of the days, oldest first, read straight from the file.
    QString dias() {
        return scalar(kEmpresa, QStringLiteral("SELECT group_concat(FECHA_HORA, ';') FROM "
                                               "(SELECT FECHA_HORA FROM TA_COTIZACION ORDER BY FECHA_HORA)"))
            .toString();
    }
};

INSTANTIATE_TEST_SUITE_P(Zonas, DiaSinMedianocheTabla, ::testing::ValuesIn(testsupport::diasSinMedianoche()),
                         testsupport::nombreDelCaso);

// The start-up fill on the day finds the newest day stored and adds the day itself, stored as a
// day at midnight; run again, it finds the day and adds nothing. Nothing is told.
TEST_P(DiaSinMedianocheTabla, TheFillOnTheDayAddsTheDay) {
    ScriptedOperator op;
    const QString antes = dias();
    CrearDiasCotizacion(0);
    EXPECT_EQ(dias(), antes + QLatin1Char(';') + iso(dia()) + QStringLiteral(" 00:00:00"));
    EXPECT_EQ(tasa(iso(dia()), QStringLiteral("Moneda3")).toDouble(), 1012.25);
    CrearDiasCotizacion(0);
    EXPECT_EQ(contar(), 4);
    EXPECT_TRUE(op.shown.empty());
}

// The day's literal is the day itself, and a day that is no day has none: it is refused, never
// written as '' (1 January 1900).
TEST_P(DiaSinMedianocheTabla, TheDayIsWrittenAsItselfAndNoDayIsRefused) {
    EXPECT_EQ(FechaSql(dia()), QLatin1Char('\'') + iso(dia()) + QStringLiteral("T00:00:00'"));
    EXPECT_EQ(FechaSql(otro()), QLatin1Char('\'') + iso(otro()) + QStringLiteral("T00:00:00'"));
    try {
        FechaSql(QDate());
        ADD_FAILURE() << "a day that is no day was written";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Falta la fecha"))) << e.what();
    }
}

// A currency's rate on the day is the day's own; on the day after, with no row, the day's.
TEST_P(DiaSinMedianocheTabla, ACurrencysRateOnTheDayIsThatDaysRate) {
    ScriptedOperator op;
    ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda2, Moneda3, Moneda4) VALUES "
                            "('%1T00:00:00', 955.75, 1020, 172)")
                 .arg(iso(dia())));
    const struct {
        QDate dia;
        const char* moneda;
        double tasa;
    } casos[] = {{dia(), "2", 955.75}, {dia(), "3", 1020}, {dia().addDays(1), "4", 172}, {otro(), "2", 800}};
    for (const auto& c : casos) {
        QString moneda = QLatin1String(c.moneda);
        QString fecha = platform::formatDate(c.dia);
        Cotizaciones::FalloCotizacion fallo;
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha, &fallo).toDouble(), c.tasa)
            << fecha.toStdString() << " " << c.moneda;
        EXPECT_FALSE(fallo);
    }
    // No day given is today, the day.
    QString moneda = QStringLiteral("2");
    QString fecha;
    EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha).toDouble(), 955.75);
    EXPECT_EQ(fecha, platform::formatDate(dia()));
    EXPECT_TRUE(op.shown.empty());
}

} // namespace
