// The packaging quantities (bulks, cubic metres, kilograms) of the current line of an articles
// grid.
#include "vouchers/stock/stock.h"

#include "vouchers/engine/grillas.h"

#include "articulos/leidos.h"
#include "data/db_dll.h"
#include "platform/grid/grid.h"
#include "platform/utiles.h"
#include "shell/globales.h"

#include "support/empresademo.h"

#include <gtest/gtest.h>

namespace {

// One grid line and what the three quantity columns must hold after the call. Every field is the
// text written into or compared with a cell, with decimals in comma form. An expected "antes"
// means the cell is left as it was.
struct CasoCantidades {
    const char* nombre;
    const char* articulo;
    const char* unidad;
    const char* cantidad;
    const char* unidadEquiv;
    const char* cantidadEquiv;
    const char* pideEquivalencia;
    const char* bultos; // expected columns 65, 64 and 66
    const char* m3;
    const char* kg;
};
// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const CasoCantidades& c, std::ostream* os) {
    *os << c.nombre;
}

class PerUnitQuantities : public testsupport::EmpresaDemo,
                          public ::testing::WithParamInterface<CasoCantidades> {
protected:
    // The cases write BL, M3 and KG into the unit columns, so the global unit codes are set to
    // match once the demo company is up.
    void SetUp() override {
        EmpresaDemo::SetUp();
        ModGlobal::gUnidadBL = QStringLiteral("BL");
        ModGlobal::gUnidadM3 = QStringLiteral("M3");
        ModGlobal::gUnidadKG = QStringLiteral("KG");
    }
    // The globals are cleared before the base teardown so no later test sees these codes.
    void TearDown() override {
        ModGlobal::gUnidadBL.clear();
        ModGlobal::gUnidadM3.clear();
        ModGlobal::gUnidadKG.clear();
        EmpresaDemo::TearDown();
    }
};

TEST_P(PerUnitQuantities, OfTheCurrentLine) {
    const CasoCantidades& k = GetParam();
    platform::Grid g(4, ColArt::NumColumnas);
    // Row 1 is another line, which must stay as it is.
    for (int r : {1, 2}) {
        g.setTextMatrix(r, ColArt::Codigo, QLatin1String(k.articulo));
        g.setTextMatrix(r, ColArt::Unidad, QLatin1String(k.unidad));
        g.setTextMatrix(r, ColArt::Cantidad, QLatin1String(k.cantidad));
        g.setTextMatrix(r, ColArt::UnidadEquiv, QLatin1String(k.unidadEquiv));
        g.setTextMatrix(r, ColArt::CantidadEquiv, QLatin1String(k.cantidadEquiv));
        g.setTextMatrix(r, ColArt::PideEquivalencia, QLatin1String(k.pideEquivalencia));
        // "antes" is a marker: a column the call leaves alone keeps it, which tells untouched
        // cells from cells written as 0.
        for (int col : {ColArt::CantidadBultos, ColArt::CantidadM3, ColArt::CantidadKg})
            g.setTextMatrix(r, col, QStringLiteral("antes"));
    }
    // Asking line by line, from every article read at once, or from a read that holds other
    // articles only: the same result.
    articulos::Leidos todos, otros;
    todos.lee(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS"));
    otros.lee(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS WHERE IdArticulo <> ") +
              DB_Dll::SQLValue(Utiles().AlineaDerecha(QLatin1String(k.articulo), 25)));
    ASSERT_TRUE(todos.articulo(Utiles().AlineaDerecha(QLatin1String(k.articulo), 25)));
    ASSERT_FALSE(otros.articulo(Utiles().AlineaDerecha(QLatin1String(k.articulo), 25)));
    // nullptr means the call gets no read at all.
    const articulos::Leidos* formas[] = {nullptr, &todos, &otros};
    for (const articulos::Leidos* leidos : formas) {
        // The markers are put back on each pass so a value left by an earlier pass cannot satisfy
        // the next one.
        for (int col : {ColArt::CantidadBultos, ColArt::CantidadM3, ColArt::CantidadKg})
            g.setTextMatrix(2, col, QStringLiteral("antes"));
        // The call works on the grid's current row only. Row 2 is made current, and row 1 is
        // checked to keep its markers.
        g.setRow(2);
        Stock::CantidadesPorUnidad(g, leidos);
        EXPECT_EQ(g.textMatrix(2, ColArt::CantidadBultos), QLatin1String(k.bultos));
        EXPECT_EQ(g.textMatrix(2, ColArt::CantidadM3), QLatin1String(k.m3));
        EXPECT_EQ(g.textMatrix(2, ColArt::CantidadKg), QLatin1String(k.kg));
        for (int col : {ColArt::CantidadBultos, ColArt::CantidadM3, ColArt::CantidadKg})
            EXPECT_EQ(g.textMatrix(1, col), QStringLiteral("antes"));
    }
}

// 3 bulks of 1204 at 25 kg each give 75 kg. A lowercase "bl" equivalent unit still counts as the
// bulk, so its 2 become the bulks. With PideEquivalencia at -1 the bulks cell keeps "antes", while
// kilograms still come from the equivalent quantity, 50.
INSTANTIATE_TEST_SUITE_P(
    Casos, PerUnitQuantities,
    ::testing::Values(
        // Rice: one bulk is 25 kilograms; no cubic metres are known of it.
        CasoCantidades{"BulksToKilograms", "1204", "BL", "3", "UN", "", "0", "3", "0", "75"},
        CasoCantidades{"EquivalentUnitIsTheBulk", "2001", "UN", "10", "bl", "2", "0", "2", "0", "0"},
        CasoCantidades{"BulksAskedStayAsEntered", "2001", "UN", "10", "BL", "2", "-1", "antes", "0", "0"},
        CasoCantidades{"CubicMetresOfACubicMetreLine", "2001", "M3", "1,5", "M3", "7", "0", "0", "1,5", "0"},
        CasoCantidades{"CubicMetresFromTheEquivalentQuantity", "2001", "UN", "4", "M3", "0,2", "0", "0",
                       "0,2", "0"},
        CasoCantidades{"KilogramsOfAKilogramLine", "1204", "KG", "50", "KG", "9", "0", "2", "0", "50"},
        CasoCantidades{"KilogramsFromTheEquivalentQuantity", "1204", "BL", "2", "KG", "50", "-1", "antes",
                       "0", "50"}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
