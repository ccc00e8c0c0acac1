#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "costosfixture.h"
#include "fallos.h"
#include "support/scriptedoperator.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::ScriptedOperator;

// The demo articles with today's rates stored: dollar 1062.5, euro 1248.75, real 196.4.
class CostosArticulos : public testsupport::CostosFixture {
protected:
    void SetUp() override {
        CostosFixture::SetUp();
        barra = new QObject(&formulario);
        barra->setObjectName(QStringLiteral("PBActualizando"));
    }
    // Every article's cost, in one text.
    QString costos() {
        return scalar(empresa(),
                      QStringLiteral("SELECT group_concat(trim(IDARTICULO) || '=' || COSTO, ';') FROM "
                                     "(SELECT * FROM V_MA_ARTICULOS ORDER BY IDARTICULO)"))
            .toString();
    }
    QObject formulario;
    QObject* barra = nullptr;
};

// 2001: 1.8 m of fabric and 1.5 m of lining (dollars), 2 threads (pesos), 1 zip (euros); tasks
// of 20 minutes at 4800 and 45 minutes 30 seconds at 6000 an hour (6149.64).
// 2002: 75 cm of fabric (1 m = 100 cm), 2 zips; 30 minutes at 6000 (3000).
// 2003: 4 buttons (reais), 1 thread. Not recalculated: 2004 (no cost update), 2005 (held in
// dollars), 2006 (tasks but no inputs).
// Every foreign input at its own currency's rate of the day, whichever rate changed: fabric
// 4.80 x 1062.5 = 5100 a metre (51 a centimetre), lining 3.10 x 1062.5 = 3293.75, zip
// 1.25 x 1248.75 = 1560.9375, button 0.90 x 196.4 = 176.76; the thread at its 350.
TEST_F(CostosArticulos, CadaInsumoExtranjeroASuCotizacionSeaCualSeaLaMonedaCambiada) {
    const double c2001 = 1.8 * 5100 + 1.5 * 3293.75 + 2 * 350 + 1560.9375 + 6149.64; // 22531.2025
    const double c2002 = 75 * 51 + 2 * 1560.9375 + 3000;                             // 9946.875
    const double c2003 = 4 * 176.76 + 350;                                           // 1057.04
    for (const char* moneda : {"2", "3", "4"}) {
        SCOPED_TRACE(moneda);
        preparar();
        ScriptedOperator op;
        RT_ARTICULOS::gMonedaActualizada = QLatin1String(moneda);
        EXPECT_TRUE(RT_ARTICULOS::ActualizaCostosArticulos(&formulario));
        EXPECT_NEAR(costo("2001"), c2001, 1e-9);
        EXPECT_NEAR(costo("2002"), c2002, 1e-9);
        EXPECT_NEAR(costo("2003"), c2003, 1e-9);
        EXPECT_EQ(costo("2004"), 1900);
        EXPECT_EQ(costo("2005"), 25);
        EXPECT_EQ(costo("2006"), 800);
        EXPECT_EQ(barra->property("minimum").toInt(), 0);
        EXPECT_EQ(barra->property("maximum").toInt(), 100);
        EXPECT_EQ(barra->property("value").toInt(), 100);
        // Worked out again, nothing changes: there is nothing left to rewrite.
        const auto quedan = RT_ARTICULOS::ArticulosARecalcular();
        ASSERT_TRUE(quedan);
        EXPECT_TRUE(quedan->isEmpty());
        // The next case starts from fresh databases and pricing settings.
        ModGlobal::gDB = DB_Dll();
        RT_ARTICULOS::LiberarTotales();
        QFile::remove(dbPath(empresa()));
    }
}

TEST_F(CostosArticulos, SinArticulosQueActualizarSoloPreparaLaBarra) {
    preparar(QStringLiteral("UPDATE V_MA_ARTICULOS SET ActualizaCosto = 0 WHERE MONEDA = '   1';"));
    ScriptedOperator op;
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    EXPECT_TRUE(RT_ARTICULOS::ActualizaCostosArticulos(&formulario));
    EXPECT_EQ(barra->property("maximum").toInt(), 100);
    EXPECT_FALSE(barra->property("value").isValid());
}

// An input without quantity makes its article's cost unknowable: the operator is told, and on
// Cancel no cost at all is changed (the run is one transaction), and completion is not claimed.
TEST_F(CostosArticulos, UnArticuloQueFallaNoDejaNingunCostoCambiado) {
    preparar(QStringLiteral(
        "UPDATE V_MA_INSUMOS SET Cantidad = NULL WHERE IDARTICULO = '                     2003' "
        "AND IdArticuloInsumo = '                     1004';"));
    const QString antes = costos();
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Cantidad"), platform::answer::Cancel);
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    EXPECT_FALSE(RT_ARTICULOS::ActualizaCostosArticulos(&formulario));
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_TRUE(op.shown[0].title.contains(QLatin1String("ActualizaCostosArticulos")));
    EXPECT_EQ(op.shown[0].buttons, platform::mb::RetryCancel | platform::mb::Critical);
    EXPECT_EQ(costos(), antes);
}

// Every operation of the recalculation may fail (the rate look-up of a dollar input among
// them, which once left a price unconverted): every cost or none, the failure told once, and
// never reported as done.
TEST_F(CostosArticulos, CadaOperacionPuedeFallarSinDejarCostosAMedias) {
    QString antes, despues;
    {
        preparar();
        antes = costos();
        ScriptedOperator op;
        RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
        ASSERT_TRUE(RT_ARTICULOS::ActualizaCostosArticulos(&formulario));
        despues = costos();
        ASSERT_NE(antes, despues);
    }
    for (const auto& fallo :
         {testsupport::rechazo(), testsupport::bloqueo(), platform::db::lostConnectionError()}) {
        bool hecho = false;
        testsupport::Inyeccion prueba{
            [&] {
                ModGlobal::gDB = DB_Dll();
                RT_ARTICULOS::LiberarTotales();
                QFile::remove(dbPath(empresa()));
                preparar();
                RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
            },
            []() -> platform::db::Connection& { return ModGlobal::gDB.gCnn(); },
            [&](ScriptedOperator&) { hecho = RT_ARTICULOS::ActualizaCostosArticulos(&formulario); },
            [&](int k, const ScriptedOperator& op) {
                if (hecho) {
                    EXPECT_EQ(costos(), despues);
                    EXPECT_TRUE(op.shown.empty());
                } else {
                    EXPECT_NE(k, 0);
                    EXPECT_EQ(costos(), antes);
                    EXPECT_EQ(op.shown.size(), 1u) << "told " << op.shown.size() << " times";
                }
            }};
        EXPECT_GE(prueba.recorrer(fallo), 10);
    }
}

TEST(SumaHoras, MinutosYSegundosEnHoras) {
    struct Caso {
        double minutos;
        qint16 segundos;
        double minutosDespues, horas;
    };
    const Caso casos[] = {
        {90, 30, 90.5, 1.5083}, {0, 45, 0.75, 0.0125}, {20, 0, 20, 0.3333}, {0, 1, 0.0167, 0.0003}};
    for (const Caso& c : casos) {
        Currency minutos = Currency::fromDouble(c.minutos);
        qint16 segundos = c.segundos;
        EXPECT_EQ(RT_ARTICULOS::SumaHoras(minutos, segundos), Currency::fromDouble(c.horas)) << c.minutos;
        EXPECT_EQ(minutos, Currency::fromDouble(c.minutosDespues)) << c.minutos;
    }
}

} // namespace
