// The reset of a voucher's totals reads the company's VAT condition and rates again.
#include "vouchers/totals/clstotales.h"

#include "articulos/preciosdemo.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;

Currency cur(double v) {
    return Currency::fromDouble(v);
}

// ---- creation: VAT condition and rates

TEST_F(Totales, CondicionDeIvaYAlicuotas) {
    ajuste("PIVAREC", "10,5");
    ajuste("CONDICIONIVA_UN_1", "1"); // unit 1 has no CUIT: its own key must not count
    struct Caso {
        const char* condicion;
        const char* unidad;
        const char* condicionUnidad2;
        bool proveedores;
        const char* leida;
        double iva, ivaRec;
    };
    const Caso casos[] = {
        {"1", "", "1", false, "1", 21, 10.5},  {"5", "", "1", false, "5", 0, 0},
        {"7", "", "1", false, "7", 0, 0},      {"7", "", "1", true, "7", 21, 10.5},
        {"5.0", "", "1", false, "5.0", 0, 0},  {"50", "", "1", false, "50", 21, 10.5},
        {"5", "1", "1", false, "5", 0, 0},     {"1", "2", "7", false, "7", 0, 0},
        {"5", "2", "1", false, "1", 21, 10.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.condicion) + " unit " + c.unidad);
        ajuste("CONDIVAEMPRESA", c.condicion);
        ajuste("CONDICIONIVA_UN_2", c.condicionUnidad2);
        clsTotales t;
        t.mUnegocio = QLatin1String(c.unidad);
        t.mEsProveedores = c.proveedores;
        t.MPorcRecargo = 7;
        t.mTotal = cur(50);
        t.Inicializa(); // reads the condition again, for this unit and mode
        EXPECT_EQ(t.mCondicionIvaEmpresa, QLatin1String(c.leida));
        EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva);
        EXPECT_DOUBLE_EQ(t.gAlicIvaRec, c.ivaRec);
        EXPECT_EQ(t.mTotal, Currency());
        EXPECT_EQ(t.MPorcRecargo, 7);
    }
}

} // namespace
