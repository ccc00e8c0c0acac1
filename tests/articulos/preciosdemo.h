/*
 * Totales is the fixture of the price tests. Each test gets a fresh sandbox company built from
 * company.sql and demo.sql and opened as the main database. SetUp overrides two globals, turning
 * multiple currencies on and setting two decimals, and TearDown restores the values it saved.
 * Every statement the main connection sends is appended to enviadas, which consultasA searches.
 */
#pragma once

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "support/dbsandbox.h"

#include <gtest/gtest.h>

// The demo company; each test adds the settings and rows it needs before it creates the
// instance, since settings are read at creation.
class Totales : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(QStringLiteral("EMPRESA"));
        multiples_ = ModGlobal::gUsaMultiplesMonedas;
        decimales_ = ModGlobal::gCantidadDecimales;
        ModGlobal::gUsaMultiplesMonedas = true;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        // Every statement sent on the main connection is appended here, including those the
        // fixture's own sql and ajuste send; tests clear enviadas before the call they measure.
        ModGlobal::gDB.gCnn().setObserver([this](const QString& t) { enviadas << t; });
    }
    void TearDown() override {
        ModGlobal::gUsaMultiplesMonedas = multiples_;
        ModGlobal::gCantidadDecimales = decimales_;
        DbSandbox::TearDown();
    }

    void sql(const QString& text) {
        ModGlobal::gDB.EjecutaConsultaSQL(text);
        // Reading the connection's error list catches a failed statement; ASSERT here only ends
        // this helper, not the calling test.
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << text.toStdString();
    }
    void ajuste(const char* clave, const char* valor) {
        ASSERT_TRUE(ModGlobal::GrabaDfg(QLatin1String(clave), QLatin1String(valor)));
    }
    // Counts the statements whose text names the table, ignoring case, whatever kind of statement
    // each is.
    int consultasA(const char* tabla) const {
        int n = 0;
        for (const QString& t : enviadas)
            if (t.contains(QLatin1String(tabla), Qt::CaseInsensitive)) ++n;
        return n;
    }

    QStringList enviadas;

private:
    bool multiples_ = false;
    QString decimales_;
};
