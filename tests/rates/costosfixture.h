/*
 * Test base for cost checks: it turns multiple currencies on, builds the company database from the
 * company and demo scripts plus one rates row, and reads an article's stored cost.
 */
#pragma once

#include "rates/rt_articulos.h"

#include "shell/globales.h"

#include "support/dbsandbox.h"

#include <QString>

namespace testsupport {

// The demo company database with today's rates stored: dollar 1062.5, euro 1248.75, real 196.4.
class CostosFixture : public DbSandbox {
protected:
    static QString empresa() { return QStringLiteral("EMPRESA"); }
    void SetUp() override {
        DbSandbox::SetUp();
        // Multiple currencies stay on for the whole test and are turned off again in TearDown.
        ModGlobal::gUsaMultiplesMonedas = true;
    }
    void TearDown() override {
        // The static totals and the set of updated currencies are cleared so that nothing carries
        // over into the next test.
        RT_ARTICULOS::LiberarTotales();
        RT_ARTICULOS::gMonedaActualizada.clear();
        ModGlobal::gUsaMultiplesMonedas = false;
        DbSandbox::TearDown();
    }
    // Extra SQL is joined straight onto the rates INSERT, so it must be complete statements.
    void preparar(const QString& extra = QString()) {
        const auto leer = &scriptDb;
        createDb(empresa(),
                 {leer("company.sql"), leer("demo.sql"),
                  QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, "
                                 "Moneda5) VALUES ('2026-12-14 00:00:00', 1, 1062.5, 1248.75, 196.4, 0);") +
                      extra});
        openMain(empresa());
    }
    double costo(const char* articulo) {
        // The article code is right-justified to 25 characters to match the padded IDARTICULO
        // values stored in the table.
        return scalar(empresa(), QStringLiteral("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'")
                                     .arg(QString::fromLatin1(articulo).rightJustified(25, QLatin1Char(' '))))
            .toDouble();
    }
};

} // namespace testsupport
