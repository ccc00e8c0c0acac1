#pragma once

#include "lineas.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "platform/currency.h"

#include "support/empresademo.h"
#include "support/impresion.h"

#include <gtest/gtest.h>

#include <ostream>

// The demo company for the totals engine: two configured decimals, no units for the quantity
// totals, and the settings each test adds before it creates its clsTotales (the class reads
// them when it is created).
class TotalesDemo : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        decimales_ = ModGlobal::gCantidadDecimales;
        m3_ = ModGlobal::gUnidadM3;
        bl_ = ModGlobal::gUnidadBL;
        kg_ = ModGlobal::gUnidadKG;
        maderera_ = ModGlobal::gMaderera;
        usuario_ = ModGlobal::gUsuarioLogeado;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        ModGlobal::gUnidadM3.clear();
        ModGlobal::gUnidadBL.clear();
        ModGlobal::gUnidadKG.clear();
        ModGlobal::gMaderera = false;
    }
    void TearDown() override {
        ModGlobal::gCantidadDecimales = decimales_;
        ModGlobal::gUnidadM3 = m3_;
        ModGlobal::gUnidadBL = bl_;
        ModGlobal::gUnidadKG = kg_;
        ModGlobal::gMaderera = maderera_;
        ModGlobal::gUsuarioLogeado = usuario_;
        EmpresaDemo::TearDown();
    }

    void ajuste(const char* clave, const char* valor) {
        ASSERT_TRUE(ModGlobal::GrabaDfg(QString::fromUtf8(clave), QString::fromUtf8(valor)));
    }
    void sql(const QString& texto) {
        ModGlobal::gDB.EjecutaConsultaSQL(texto);
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0) << texto.toStdString();
    }

private:
    QString decimales_, m3_, bl_, kg_, usuario_;
    bool maderera_ = false;
};

namespace platform {
// Amounts in failure messages as a person reads them.
inline void PrintTo(const Currency& c, std::ostream* os) {
    *os << c.toString().toStdString();
}
} // namespace platform

// An amount as a person writes it ("1.234,56").
inline platform::Currency importe(const char* texto) {
    const auto v = platform::Currency::parse(QString::fromUtf8(texto));
    EXPECT_TRUE(v.has_value()) << texto;
    return v.value_or(platform::Currency());
}
