// Printed-line limit, item counts, row routines and the set-up of the voucher engine.
#include "vouchertestsupport.h"

#include "support/scriptedoperator.h"

using namespace vouchertest;
using platform::Grid;

namespace {

// A grid whose rows from 1 on hold these codes (and, for articles, quantities).
void llena(Grid& g, const QStringList& codigos, const QStringList& cantidades = {}) {
    // Row 0 stays the header, so there is one row more than codes; quantities are written only for
    // as many codes as are given.
    g.setRows(int(codigos.size()) + 1);
    for (int i = 0; i < codigos.size(); ++i) {
        g.setTextMatrix(i + 1, 0, codigos.at(i));
        if (i < cantidades.size()) g.setTextMatrix(i + 1, ColArt::Cantidad, cantidades.at(i));
    }
}

// Each grid gets the column count of its own column enum before a test fills it.
class Engine : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        tareas.setCols(ColTareas::NumColumnas);
        articulos.setCols(ColArt::NumColumnas);
        otros.setCols(ColOtros::NumColumnas);
    }
    Grid tareas, articulos, otros;
};

struct CasoLineas {
    const char* nombre;
    // The test inserts no configuration row when this is negative.
    int limite; // -1: no row for the type and letter
    bool electronica;
    qint32 agregar;
    bool entra;
    // Preset to 77 in the test, so each case shows the value the method writes back.
    qint16 lineas; // the limit handed back
};
void PrintTo(const CasoLineas& c, std::ostream* os) {
    *os << c.nombre;
}

class PrintedLines : public Engine, public ::testing::WithParamInterface<CasoLineas> {};

// 7 rows in use over the three grids (a blank code is no line).
TEST_P(PrintedLines, FitTheLimitOfTheTypeAndLetter) {
    const CasoLineas& k = GetParam();
    // Two rows for FC/A are inserted, the case's limit first and 99 after; the expected limits
    // hold only if the earlier row is the one read.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
    if (k.limite >= 0) {
        ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', ") +
                QString::number(k.limite) + QLatin1Char(')'));
        ejecuta(
            QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 99)"));
    }
    // The rows in use are 1 task (the blank code is skipped), 4 articles and 2 other concepts, 7
    // in all. With a limit of 10, adding 3 gives 10 and fits, while adding 4 gives 11 and does
    // not; with a limit of 6, the 7 rows already fail with nothing added.
    llena(tareas, {QStringLiteral("CORT"), QStringLiteral("   ")});
    llena(articulos,
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString(), QStringLiteral("4")});
    llena(otros, {QStringLiteral("Flete"), QStringLiteral("Seguro")});
    ClsCmnCptes c;
    c.esElectronica = k.electronica;
    qint16 lineas = 77, usadas = 0;
    EXPECT_EQ(c.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), &tareas, &articulos,
                                         &otros, &lineas, &usadas, k.agregar),
              k.entra);
    EXPECT_EQ(lineas, k.lineas);
    // The count of used rows is checked only when a limit applies, that is, with a positive limit
    // on a non-electronic voucher.
    if (k.limite > 0 && !k.electronica) {
        EXPECT_EQ(usadas, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PrintedLines,
                         ::testing::Values(CasoLineas{"ExactlyFull", 10, false, 3, true, 10},
                                           CasoLineas{"OneTooMany", 10, false, 4, false, 10},
                                           CasoLineas{"UsedRowsOverTheLimit", 6, false, 0, false, 6},
                                           CasoLineas{"ElectronicHasNoLimit", 6, true, 50, true, 0},
                                           CasoLineas{"NoConfiguration", -1, false, 500, true, 0},
                                           CasoLineas{"ZeroIsNoLimit", 0, false, 500, true, 0}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// With -1 as the last argument, the lines value passed in (5) is taken as the limit: 3 rows plus 2
// fit, 3 rows plus 3 do not. Null grids count no rows, and a null count of used rows is accepted.
TEST_F(Engine, PrintedLinesCanComeFromTheCaller) {
    llena(articulos, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ClsCmnCptes c;
    qint16 lineas = 5;
    EXPECT_TRUE(c.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, &articulos,
                                           nullptr, &lineas, nullptr, 2, -1));
    EXPECT_FALSE(c.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, &articulos,
                                            nullptr, &lineas, nullptr, 3, -1));
    // A type or letter holding an apostrophe finds no configuration: it is a value, not SQL.
    testsupport::ScriptedOperator op;
    lineas = 0;
    EXPECT_TRUE(c.ValidaCantidadLineasCpte(QStringLiteral("FC' OR '1'='1"), QStringLiteral("A"), nullptr,
                                           &articulos, nullptr, &lineas, nullptr, 100));
    EXPECT_EQ(lineas, 0);
}

// The blank article code is skipped together with its quantity 9, so the total is 1 task plus 2
// articles, and units are 2 + 1,5 = 3.5; the null grid counts 0.
TEST_F(Engine, ItemsAndUnitsOfTheThreeGrids) {
    llena(tareas, {QStringLiteral("CORT")});
    llena(articulos, {QStringLiteral("A1"), QStringLiteral("  "), QStringLiteral("A2")},
          {QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("1,5")});
    ClsCmnCptes c;
    qint32 t = -1, a = -1, o = -1;
    double unidades = -1;
    EXPECT_EQ(c.CuentaItems(&tareas, &articulos, nullptr, &t, &a, &o, &unidades), 3);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(o, 0);
    EXPECT_DOUBLE_EQ(unidades, 3.5);
}

// ---- row detail

TEST_F(Engine, RowDetailGoesToTheStatusBar) {
    // Panels are numbered from 1 and the second is keyed "stock". The task detail joins the
    // trimmed code and the trimmed description with " - " and goes to panel 4.
    ClsCmnCptes c;
    ClsCmnCptes::BarraEstado barra{{{QString(), QString()},
                                    {QStringLiteral("stock"), QString()},
                                    {QString(), QString()},
                                    {QString(), QString()}}};
    llena(tareas, {QStringLiteral(" CORT "), QStringLiteral("COST")});
    tareas.setTextMatrix(1, ColTareas::Descripcion, QStringLiteral(" CORTE "));
    tareas.setRow(1);
    c.MuestraDetalleTareas(tareas, barra);
    EXPECT_EQ(barra.panel(4).Text, QStringLiteral("CORT - CORTE"));

    llena(articulos, {QStringLiteral("2001")});
    articulos.setTextMatrix(1, ColArt::Descripcion, QStringLiteral("CAMPERA"));
    articulos.setTextMatrix(1, ColArt::StockDisponible, QStringLiteral("12,5"));
    articulos.setRow(1);
    // The last argument names the panel for the article detail; the stock text goes to the stock
    // panel with a "Stock: " prefix.
    c.MuestraDetalleArticulos(articulos, barra, 1);
    EXPECT_EQ(barra.panel(1).Text, QStringLiteral("2001 - CAMPERA"));
    EXPECT_EQ(barra.panel(2).Text, QStringLiteral("Stock: 12,5"));

    // Without a panel for the detail only the stock shows; without a stock panel only the detail.
    barra.panel(2).Text.clear();
    barra.panel(1).Text.clear();
    c.MuestraDetalleArticulos(articulos, barra);
    EXPECT_TRUE(barra.panel(1).Text.isEmpty());
    EXPECT_EQ(barra.panel(2).Text, QStringLiteral("Stock: 12,5"));
    ClsCmnCptes::BarraEstado sinStock{{{QString(), QString()}}};
    c.MuestraDetalleArticulos(articulos, sinStock, 1);
    EXPECT_EQ(sinStock.panel(1).Text, QStringLiteral("2001 - CAMPERA"));

    // The other concepts and plain details reach a missing panel as an error.
    llena(otros, {QStringLiteral("Flete")});
    otros.setRow(1);
    ClsCmnCptes::BarraEstado corta{{{QString(), QString()}}};
    EXPECT_THROW(c.MuestraDetalleOtrosConceptos(otros, corta), platform::Error);
    c.MuestraDetalleOtrosConceptos(otros, barra);
    EXPECT_EQ(barra.panel(4).Text, QStringLiteral("Flete"));
}

// ---- control totals

class ControlTotals : public Engine {
protected:
    // The tab captions become the labels of the summary rows for the three grids.
    void SetUp() override {
        Engine::SetUp();
        resumen.setCols(ColResumen::NumColumnas);
        resumen.setRows(ColResumen::NumFilas);
        tabs.TabCaption = {QStringLiteral("Servicios"), QStringLiteral("Artículos"), QStringLiteral("Otros")};
    }
    QString fila(int r) {
        return resumen.textMatrix(r, 0) + QLatin1Char('|') + resumen.textMatrix(r, 1) + QLatin1Char('|') +
               resumen.textMatrix(r, 2);
    }
    Grid resumen;
    ClsCmnCptes::Pestanas tabs;
};

// With no tab visible only the header and the closing row remain, and the closing row is painted
// blue.
TEST_F(ControlTotals, NoTabVisibleLeavesOnlyTheClosingRow) {
    tabs.TabVisible = {false, false, false};
    ClsCmnCptes c;
    c.TotalizadorControl(&tareas, &articulos, &otros, resumen, tabs);
    EXPECT_EQ(resumen.rows(), 2);
    EXPECT_EQ(resumen.backColor(1, 0), platform::vbRgb(0, 0, 255));
}

// Task quantities are hours and minutes, so 1:45 + 1:30 gives 3:15 over 2 tasks, the blank row
// being skipped. The article total is 2 + 1 + 4 + 0,5 = 7,5, split into the article without a
// rubro (0,5), rubro 3 (2 + 1) and rubro 5 (4). Rubro rows are labelled with the code and the
// description from V_TA_RUBROS. The last row is the blank closing row.
TEST_F(ControlTotals, TasksArticlesByRubroAndConcepts) {
    ejecuta(QStringLiteral(
        "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('3', 'TRES'), ('5', 'CINCO')"));
    tabs.TabVisible = {true, true, true};
    llena(tareas, {QStringLiteral("CORT"), QString(), QStringLiteral("COST")});
    tareas.setTextMatrix(1, ColTareas::Cantidad, QStringLiteral("1:45"));
    tareas.setTextMatrix(3, ColTareas::Cantidad, QStringLiteral("1:30"));
    llena(articulos, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
          {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("0,5")});
    for (auto [r, rubro] : {std::pair{1, "3"}, {2, "3"}, {3, "5"}})
        articulos.setTextMatrix(r, ColArt::RubroArticulo, QLatin1String(rubro));
    llena(otros, {QStringLiteral("Flete")});
    ClsCmnCptes c;
    c.TotalizadorControl(&tareas, &articulos, &otros, resumen, tabs, true);
    const QStringList esperado = {
        QStringLiteral("Servicios|2|3:15"),
        QStringLiteral("Artículos|4|7,5"),
        QStringLiteral("-||0,5"),
        QStringLiteral("3-TRES||3"),
        QStringLiteral("5-CINCO||4"),
        QStringLiteral("Otros|1|"),
        QStringLiteral("||"),
    };
    ASSERT_EQ(resumen.rows(), esperado.size() + 1);
    for (int r = 1; r < resumen.rows(); ++r)
        EXPECT_EQ(fila(r), esperado.at(r - 1)) << r;
    EXPECT_EQ(resumen.backColor(1, 2), platform::vbRgb(255, 255, 192));
    EXPECT_EQ(resumen.backColor(4, 0), platform::vbRgb(255, 224, 192));
    EXPECT_EQ(resumen.backColor(7, 1), platform::vbRgb(0, 0, 255));
}

// Grouping by article describes each article from the articles table; nothing is reported.
TEST_F(ControlTotals, ByArticleDescribesEachArticle) {
    testsupport::ScriptedOperator op;
    tabs.TabVisible = {false, true, false};
    llena(articulos, {QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2001")},
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ClsCmnCptes c;
    // The two "2001" rows are added into one group (1 + 3 = 4), and each group is labelled with
    // the article's description from the demo articles table.
    c.TotalizadorControl(nullptr, &articulos, nullptr, resumen, tabs);
    EXPECT_EQ(fila(1), QStringLiteral("Artículos|3|6"));
    EXPECT_EQ(fila(2), QStringLiteral("-||"));
    EXPECT_EQ(fila(3), QStringLiteral("2001-CAMPERA||4"));
    EXPECT_EQ(fila(4), QStringLiteral("2002-MOCHILA||2"));
}

TEST_F(ControlTotals, TypesGroupWithoutRegardToCase) {
    tabs.TabVisible = {false, true, false};
    llena(articulos, {QStringLiteral("X"), QStringLiteral("Y")}, {QStringLiteral("1"), QStringLiteral("1")});
    articulos.setTextMatrix(1, ColArt::TipoArticulo, QStringLiteral("ab"));
    articulos.setTextMatrix(2, ColArt::TipoArticulo, QStringLiteral("AB"));
    ClsCmnCptes c;
    // The last flag groups by article type; "ab" and "AB" form one group labelled with the first
    // spelling, so the grid holds a header, the articles row, the "-" row, one group and the
    // closing row: 5 rows.
    c.TotalizadorControl(nullptr, &articulos, nullptr, resumen, tabs, false, true);
    EXPECT_EQ(fila(3), QStringLiteral("ab-||2"));
    EXPECT_EQ(resumen.rows(), 5);
}

// ---- row routines

TEST_F(Engine, PaintingRowsAndColumnsKeepsTheCurrentCellAsTold) {
    Grid g(6, 3);
    g.setRow(5);
    g.setCol(2);
    ClsCmnCptes c;
    // Every column of row 1 is painted, the current row moves to 1, and the current column stays
    // 2.
    c.PintarFila(1, g, 255);
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(g.backColor(1, col), 255);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 2);

    // The arguments are the column, the grid, the first and last row and the color: rows 2 to 4 of
    // column 1 are painted, and the current column moves to 1.
    c.PintarColuma(1, g, 2, 4, 77);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.backColor(r, 1) == 77, r >= 2 && r <= 4) << r;
    // -1 for both rows paints the whole column, header row 0 included.
    c.PintarColuma(0, g, -1, -1, 88);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.backColor(r, 0), 88) << r;
    // Rows beyond the grid are passed over without a failure.
    c.PintarColuma(2, g, 4, 9, 99);
    EXPECT_EQ(g.backColor(5, 2), 99);
}

TEST_F(Engine, CodesFoundInTheGrid) {
    // Codes are compared trimmed and without case, and ExisteEnGrid also looks at header row 0.
    // The repeat checks skip the row given as the third argument, so "a1" from row 1 finds row 3
    // and from row 3 finds row 1. On no match the output row is left as it was.
    ClsCmnCptes c;
    llena(articulos, {QStringLiteral("A1 "), QStringLiteral("B"), QStringLiteral("a1")});
    articulos.setTextMatrix(0, 0, QStringLiteral("Código"));
    EXPECT_TRUE(c.ExisteEnGrid(articulos, QStringLiteral(" código")));
    EXPECT_FALSE(c.ExisteEnGrid(articulos, QStringLiteral("C")));
    qint32 fila = -5;
    EXPECT_TRUE(c.ArticuloRepetido(articulos, QStringLiteral("a1"), 1, &fila));
    EXPECT_EQ(fila, 3);
    EXPECT_TRUE(c.ArticuloRepetido(articulos, QStringLiteral("a1"), 3, &fila));
    EXPECT_EQ(fila, 1);
    fila = -5;
    EXPECT_FALSE(c.TareaRepetida(articulos, QStringLiteral("B"), 2, &fila));
    EXPECT_EQ(fila, -5);
    EXPECT_FALSE(c.OtrosConceptosRepetidos(articulos, QStringLiteral("Código"), 0, &fila));
}

// Both numbers and texts with a decimal comma are accepted, and whole values beyond 16 bits,
// positive or negative, are still judged correctly.
TEST_F(Engine, FractionsOfNumbersAndTexts) {
    ClsCmnCptes c;
    EXPECT_FALSE(c.NumeroEsFraccion(2));
    EXPECT_TRUE(c.NumeroEsFraccion(2.5));
    EXPECT_TRUE(c.NumeroEsFraccion(2.7));
    EXPECT_FALSE(c.NumeroEsFraccion(QStringLiteral("3")));
    EXPECT_TRUE(c.NumeroEsFraccion(QStringLiteral("3,25")));
    EXPECT_FALSE(c.NumeroEsFraccion(70000.0));
    EXPECT_TRUE(c.NumeroEsFraccion(-40000.5));
}

struct CasoInicio {
    const char* nombre;
    // A null pointer means the setting is not written at all.
    const char* largo;
    qint16 gLenDesc;
};
void PrintTo(const CasoInicio& c, std::ostream* os) {
    *os << c.nombre;
}

class SetUpOfTheClass : public testsupport::EmpresaDemo, public ::testing::WithParamInterface<CasoInicio> {};

// LenDescripcion falls back to 100 when it is missing, zero, not a number or too large for a
// 16-bit value (40000), and a leading number is taken from "80 car". "si" turns AsientosXStock on,
// PIVA is 21 when no setting is given, and PIVARec reads "10,5" as 10.5.
TEST_P(SetUpOfTheClass, ReadsTheSettings) {
    ajuste("LenDescripcion", GetParam().largo);
    ajuste("AsientosXStock", "si");
    ajuste("PIVARec", "10,5");
    ClsCmnCptes c;
    EXPECT_EQ(c.gLenDesc, GetParam().gLenDesc);
    EXPECT_TRUE(c.AsientosXStock());
    EXPECT_DOUBLE_EQ(c.PIVA(), 21);
    EXPECT_DOUBLE_EQ(c.PIVARec(), 10.5);
}

INSTANTIATE_TEST_SUITE_P(Casos, SetUpOfTheClass,
                         ::testing::Values(CasoInicio{"Missing", nullptr, 100}, CasoInicio{"Zero", "0", 100},
                                           CasoInicio{"Sixty", "60", 60},
                                           CasoInicio{"LeadingNumber", "80 car", 80},
                                           CasoInicio{"NoNumber", "largo", 100},
                                           CasoInicio{"BeyondSixteenBits", "40000", 100}),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
