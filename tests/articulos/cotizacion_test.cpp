#include "articulos/cotizacion.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "rates/fallos.h"
#include "rates/tablacotizaciones.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace Cotizaciones;
using ModGlobal::gDB;
using testsupport::ScriptedOperator;

TEST_F(TablaCotizaciones, RateLookupByCurrencyAndDay) {
    ScriptedOperator op;
    ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda1 = 7 WHERE ID = 17"));
    ejecutar(QStringLiteral("DELETE FROM TA_COTIZACION WHERE ID > 17"));
    const struct {
        const char* moneda;
        const char* fecha;
        double tasa;
    } casos[] = {
        {" 2 ", "11/12/2026", 1043.5},
        {"3", "13/12/2026", 1202.45}, // the latest earlier day, whatever the
                                      // gap
        {"2", "01/01/2020", 1},
        {"", "11/12/2026", 1},
        {"  ", "11/12/2026", 1},
        {"1", "11/12/2026", 1}, // on a stored day code 1 is the local currency
        {"1", "12/12/2026", 7}, // on a day without a row it is the stored Moneda1
        {"7", "11/12/2026", 1},
        {"7", "12/12/2026", 0},
    };
    for (const auto& c : casos) {
        QString moneda = QLatin1String(c.moneda);
        QString fecha = QLatin1String(c.fecha);
        FalloCotizacion fallo;
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha, &fallo).toDouble(), c.tasa)
            << c.moneda << " " << c.fecha;
        EXPECT_EQ(moneda, QString::fromLatin1(c.moneda).trimmed());
        EXPECT_FALSE(fallo);
    }
    // An empty day is today, and the caller's variable says so.
    QString moneda = QStringLiteral("4");
    QString fecha = QStringLiteral(" ");
    EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha).toDouble(), 190.25);
    EXPECT_EQ(fecha, QStringLiteral("14/12/2026"));
}

// A lookup that failed is not a rate: the caller learns that it failed and how.
TEST_F(TablaCotizaciones, AFailedRateLookupSaysSo) {
    ScriptedOperator op;
    {
        QString moneda = QStringLiteral("2");
        QString fecha = QStringLiteral("31/02/2026");
        FalloCotizacion fallo;
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha, &fallo).toDouble(), 0.0);
        ASSERT_TRUE(fallo.error);
        EXPECT_FALSE(fallo.informado);
        EXPECT_EQ(fallo.error->number(), 13);
    }
    {
        ejecutar(QStringLiteral("UPDATE TA_COTIZACION SET Moneda2 = NULL WHERE ID = 17"));
        QString moneda = QStringLiteral("2");
        QString fecha = QStringLiteral("11/12/2026");
        FalloCotizacion fallo;
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha, &fallo).toDouble(), 0.0);
        ASSERT_TRUE(fallo.error);
        EXPECT_EQ(fallo.error->number(), 94);
    }
    {
        op.expectMsgBox(QStringLiteral("The permission was denied"), platform::answer::Abort);
        gDB.gCnn().failOperation(1, testsupport::rechazo());
        QString moneda = QStringLiteral("3");
        QString fecha = QStringLiteral("11/12/2026");
        FalloCotizacion fallo;
        EXPECT_EQ(ModGlobal::ObtieneCotizacion(moneda, fecha, &fallo).toDouble(), 0.0);
        EXPECT_TRUE(fallo.informado); // the database class told it
    }
}

} // namespace
