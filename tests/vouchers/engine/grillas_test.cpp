// Layouts of the voucher grids and the properties of their cell editors.
#include "vouchertestsupport.h"

#include "shell/globales.h"

#include "support/scriptedoperator.h"

#include <map>

using namespace vouchertest;

namespace {

// w(n) of the 100-twips measuring form.
constexpr int w(int n) {
    // This is the width Medidor100 gives a text of n characters, so w(37) is 3700 twips.
    return 100 * n;
}

// Gtest builds a new fixture for each test, so every test lays out its own fresh Grillas on the
// demo company.
class Layouts : public testsupport::EmpresaDemo {
protected:
    // Tests change gMaderera and the program list, and both are globals. They are reset before the
    // demo's own teardown so that the next test starts from the defaults.
    void TearDown() override {
        ModGlobal::gMaderera = false;
        ClsCmnCptes::setProgramas({});
        EmpresaDemo::TearDown();
    }
    Grillas g;
};

TEST_F(Layouts, TasksGridOfAnInvoice) {
    ClsCmnCptes c;
    // The editor starts visible so that the last check proves laying out hides it.
    g.edTareas.Visible = true;
    g.disponer(c, QStringLiteral("FC"));
    const platform::Grid& t = g.tareas;
    // Row 0 holds the headers that the checks below read.
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cols(), ColTareas::NumColumnas);
    // Each column maps to its expected width and header. Widths come from the measuring form, so
    // Descripcion is w(37) = 3700.
    const std::map<int, std::pair<int, const char*>> visibles = {
        {ColTareas::Codigo, {w(7), "Código"}},     {ColTareas::Descripcion, {w(37), "Descripción"}},
        {ColTareas::Cantidad, {w(7), "Cantidad"}}, {ColTareas::Importe, {w(11), "Importe"}},
        {ColTareas::Total, {w(11), "Total"}},
    };
    for (const auto& [col, v] : visibles) {
        EXPECT_EQ(t.colWidth(col), v.first) << col;
        EXPECT_EQ(t.textMatrix(0, col), QString::fromUtf8(v.second)) << col;
    }
    // Hidden columns carry their names; 21 and 22 keep the grid's default width and no header.
    const std::map<int, const char*> ocultas = {
        {ColTareas::EsExento, "AuxEsExento"},          {ColTareas::ImporteSinIva, "ImporteSinIVA"},
        {ColTareas::CodigoOriginal, "CodigoOriginal"}, {ColTareas::TasaIva, "AuxTasaIVA"},
        {ColTareas::FhEntrega, "AuxFhEntrega"},        {ColTareas::Usuario, "Usuario"},
    };
    // A hidden column has width 0, but row 0 still carries its name.
    for (const auto& [col, nombre] : ocultas) {
        EXPECT_EQ(t.colWidth(col), 0) << col;
        EXPECT_EQ(t.textMatrix(0, col), QLatin1String(nombre)) << col;
    }
    for (int col : {21, 22}) {
        EXPECT_EQ(t.colWidth(col), platform::Grid::kDefaultColWidth);
        EXPECT_TRUE(t.textMatrix(0, col).isEmpty());
    }
    EXPECT_FALSE(g.edTareas.Visible);
}

// Each case is a voucher type and a value of the NoMostrarImportesEnOT setting. It gives the
// expected width of the tasks description and whether the tasks quantity and the amount columns
// keep a width.
struct CasoImportes {
    const char* nombre;
    const char* tc;
    const char* noMostrarEnOT; // nullptr: setting missing
    // The expected width of the tasks Descripcion, in twips.
    int tareasDescripcion;
    bool tareasCantidadVisible;
    bool importesVisibles;
};
// Gtest prints a failing case by its name rather than by its raw bytes.
void PrintTo(const CasoImportes& c, std::ostream* os) {
    *os << c.nombre;
}

// The case fixture reuses the Layouts teardown, so the globals are reset after each case.
class AmountsHidden : public Layouts, public ::testing::WithParamInterface<CasoImportes> {};

// Hiding the amounts moves their widths into the description: the grid keeps its total width.
TEST_P(AmountsHidden, MoveTheirWidthIntoTheDescription) {
    const CasoImportes& k = GetParam();
    // The setting is written, or removed when its value is null, before disponer reads it.
    ajuste("NoMostrarImportesEnOT", k.noMostrarEnOT);
    // The demo's types may belong to the stock system, whose layout is tested apart: here every
    // type is a sales type, so only the amounts rule changes the widths.
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_CPTE SET Sistema = 'Ventas'"));
    ClsCmnCptes c;
    g.disponer(c, QLatin1String(k.tc));
    // In WorkOrderWithTheSetting, the description takes Importe, Total and Cantidad: w(37) +
    // 2·w(11) + w(7) = 3700 + 2200 + 700 = 6600.
    EXPECT_EQ(g.tareas.colWidth(ColTareas::Descripcion), k.tareasDescripcion);
    EXPECT_EQ(g.tareas.colWidth(ColTareas::Cantidad) > 0, k.tareasCantidadVisible);
    for (int col : {ColTareas::Importe, ColTareas::Total})
        EXPECT_EQ(g.tareas.colWidth(col) > 0, k.importesVisibles);
    // The other-concepts grid moves two w(8) columns into Detalle, so 5000 + 1600 = 6600 when the
    // amounts are hidden.
    EXPECT_EQ(g.otros.colWidth(ColOtros::Detalle), k.importesVisibles ? w(50) : w(50) + 2 * w(8));
    const int articulos = g.articulos.colWidth(ColArt::Descripcion);
    // Importe (w(11)) and TotalFinal (w(10)) move into the articles description: 2900 + 1100 +
    // 1000 = 5000.
    EXPECT_EQ(articulos, k.importesVisibles ? w(29) : w(29) + w(11) + w(10));
    for (int col : {ColArt::Importe, ColArt::TotalFinal})
        EXPECT_EQ(g.articulos.colWidth(col) > 0, k.importesVisibles);
    // Amount-like columns other than those three stay.
    EXPECT_EQ(g.articulos.colWidth(ColArt::TasaIva), w(10));
    EXPECT_EQ(g.articulos.colWidth(ColArt::Impuestos), w(10));
}

// A production order hides the amounts even with the setting at "NO" but keeps its quantity, so
// its description is 3700 + 2200 = 5900. A work order hides them only when the setting is "SI". An
// empty type lays out as an invoice does. The name generator turns each nombre into the test name,
// so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Casos, AmountsHidden,
                         ::testing::Values(CasoImportes{"Invoice", "FC", "SI", w(37), true, true},
                                           CasoImportes{"WorkOrderWithTheSetting", "OT", "SI",
                                                        w(37) + 2 * w(11) + w(7), false, false},
                                           CasoImportes{"WorkOrderWithoutIt", "OT", "NO", w(37), true, true},
                                           CasoImportes{"ProductionOrderWhateverTheSetting", "OP", "NO",
                                                        w(37) + 2 * w(11), true, false},
                                           CasoImportes{"NoVoucherType", "", "SI", w(37), true, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// One articles layout: what is expected of some columns (width, header).
struct CasoArticulos {
    // A case gives the settings to apply, the timber flag, whether the stock program is
    // registered, and the columns to check.
    const char* nombre;
    const char* tc;
    std::vector<std::pair<const char*, const char*>> ajustes;
    bool maderera;
    bool programaStock;
    // Each column maps to its width and header. A null header checks only the width.
    std::map<int, std::pair<int, const char*>> columnas;
};
void PrintTo(const CasoArticulos& c, std::ostream* os) {
    *os << c.nombre;
}

// Every case gets an extra voucher type, stored with the code "  AJ" and the system STOCK, which
// the StockSystem case lays out as "AJ".
class ArticlesLayout : public Layouts, public ::testing::WithParamInterface<CasoArticulos> {
protected:
    void SetUp() override {
        Layouts::SetUp();
        // The insert asserts that the database took it, so a refused statement stops the case
        // before the layout runs.
        ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, Sistema) VALUES ('  AJ', 'STOCK')"));
    }
};

TEST_P(ArticlesLayout, ColumnsFollowTheSystemAndSettings) {
    const CasoArticulos& k = GetParam();
    // Settings and globals are all set before the ClsCmnCptes is built and the grids are laid out.
    for (const auto& [clave, valor] : k.ajustes)
        ajuste(clave, valor);
    ModGlobal::gMaderera = k.maderera;
    // Only the fourth list gets an entry, the name of the test binary. The Layouts teardown clears
    // the program list again.
    if (k.programaStock) ClsCmnCptes::setProgramas({{}, {}, {}, {QStringLiteral("vouchers_engine_tests")}});
    ClsCmnCptes c;
    g.disponer(c, QLatin1String(k.tc));
    // Only widths and headers change from case to case: the shape of the articles grid never does.
    EXPECT_EQ(g.articulos.rows(), 2);
    EXPECT_EQ(g.articulos.cols(), ColArt::NumColumnas);
    for (const auto& [col, v] : k.columnas) {
        EXPECT_EQ(g.articulos.colWidth(col), v.first) << "column " << col;
        // A null header means only the width is checked.
        if (v.second) {
            EXPECT_EQ(g.articulos.textMatrix(0, col), QString::fromUtf8(v.second)) << "column " << col;
        }
    }
}

// This is the invoice layout. The visible columns are Codigo 1500, Descripcion 2900, Unidad 400,
// Cantidad 600, Importe 1100, TotalFinal 1000, TasaIva 1000, Impuestos 1000, Bl/Pq 500 and
// Cod.Proveedor 1100. Hidden columns keep a name or an empty header.
const std::map<int, std::pair<int, const char*>> kVentas = {
    {ColArt::Codigo, {w(15), "Código"}},
    {ColArt::Descripcion, {w(29), "Descripción"}},
    {ColArt::Lista, {0, "Lista"}},
    {ColArt::Espesor, {0, ""}},
    {ColArt::Unidad, {w(4), "UD"}},
    {ColArt::Deposito, {0, "Dep."}},
    {ColArt::Cantidad, {w(6), "Cant."}},
    {ColArt::Coeficiente, {0, "AuxCoeficiente"}},
    {ColArt::UnidadEquiv, {0, ""}},
    {ColArt::PorcDtoArticulo, {0, "% Dto."}},
    {ColArt::Importe, {w(11), "Importe"}},
    {ColArt::Total, {0, "Total"}},
    {ColArt::TotalFinal, {w(10), "TOTAL"}},
    {ColArt::NroLote, {0, "AuxNroLote"}},
    {ColArt::NroSerie, {0, "AuxNroSerie"}},
    {ColArt::TasaIva, {w(10), "IVA"}},
    {ColArt::Impuestos, {w(10), "Impuestos"}},
    {ColArt::Itc, {0, "ITC"}},
    {ColArt::Perecedero, {0, ""}}, // named, then blanked
    {ColArt::PideTalle, {0, ""}},
    {ColArt::ControladoPor, {0, ""}},
    {ColArt::CantidadBultos, {w(5), "Bl/Pq"}},
    {ColArt::CodProveedor, {w(11), "Cod.Proveedor"}},
    {ColArt::PideMedidas, {0, "PideMedidas"}},
    {ColArt::LargoAnterior, {0, "LargoAnt"}},
    {ColArt::EnComodato, {0, "EnComodato"}},
    {ColArt::SecuenciaOrigen, {0, "AuxSecuenciaOrigen"}},
    {ColArt::RecargosCompra, {0, "Recargos"}},
    {ColArt::PrecioProveedor, {0, "Precio Proveedor"}},
    {ColArt::CodigoPercepcion, {0, "AuxCodigoPercepcion"}},
};

// The stock layouts give the description 3900 + 1100 − 480 = 4520 and empty the amount headers.
// Purchases with per-item discounts show the supplier price, discounts, surcharges and a 500
// discount, and narrow the code to 1400. A lower-case "si" still counts as yes. Timber mode
// changes sales only, and quotes never ask for the warehouse, even with the setting on.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArticlesLayout,
    ::testing::Values(
        CasoArticulos{"Sales", "FC", {}, false, false, kVentas},
        CasoArticulos{"ArticlesNamedBySetting",
                      "FC",
                      {{"NombreArticulos", "producto TERMINADO"}},
                      false,
                      false,
                      {{ColArt::Codigo, {w(15), "Producto Terminado"}}}},
        CasoArticulos{"StockSystem",
                      "AJ",
                      {},
                      false,
                      false,
                      {{ColArt::Descripcion, {w(39) + w(11) - 480, "Descripción"}},
                       {ColArt::Unidad, {w(8), "UD"}},
                       {ColArt::Cantidad, {w(13), "Cant."}},
                       {ColArt::Importe, {0, "Importe"}},
                       {ColArt::TotalFinal, {0, ""}},
                       {ColArt::TasaIva, {0, ""}},
                       {ColArt::Impuestos, {0, ""}},
                       {ColArt::Itc, {0, ""}},
                       {ColArt::PorcDtoArticulo, {0, ""}},
                       {ColArt::CantidadBultos, {w(5), "Bl/Pq"}},
                       {ColArt::CodProveedor, {w(11), "Cod.Proveedor"}}}},
        CasoArticulos{"StockProgramWithoutType",
                      "",
                      {},
                      false,
                      true,
                      {{ColArt::Descripcion, {w(39) + w(11) - 480, nullptr}}, {ColArt::TasaIva, {0, ""}}}},
        CasoArticulos{"Purchases",
                      "FCC",
                      {{"ComprasDescuentoPorArticulo", " SI "}, {"V_DescuentoPorArticulos", "SI"}},
                      false,
                      false,
                      {{ColArt::PrecioProveedor, {w(10), "Precio Proveedor"}},
                       {ColArt::DescuentosCompra, {w(10), "Descuentos"}},
                       {ColArt::RecargosCompra, {w(10), "Recargos"}},
                       {ColArt::PorcDtoArticulo, {w(5), "% Dto."}},
                       {ColArt::Importe, {w(10), nullptr}},
                       {ColArt::Codigo, {w(14), nullptr}},
                       {ColArt::Descripcion, {w(26), nullptr}}}},
        CasoArticulos{"TimberSales",
                      "FC",
                      {},
                      true,
                      false,
                      {{ColArt::Espesor, {w(7), "Espesor"}},
                       {ColArt::Ancho, {w(7), "Ancho"}},
                       {ColArt::Coeficiente, {w(7), "Largo"}},
                       {ColArt::UnidadPrecio, {w(4), "UDP"}},
                       {ColArt::ImportePorUnidadPrecio, {w(9), "Importe"}},
                       {ColArt::Importe, {0, "Importe"}},
                       {ColArt::ControladoPor, {w(10), "ML/M2"}}}},
        CasoArticulos{"TimberModeLeavesPurchasesAlone",
                      "FCC",
                      {},
                      true,
                      false,
                      {{ColArt::Espesor, {0, ""}}, {ColArt::Coeficiente, {0, "AuxCoeficiente"}}}},
        CasoArticulos{"LotsShownForDvpe",
                      "DVPE",
                      {},
                      false,
                      false,
                      {{ColArt::NroLote, {w(12), "Nro. Lote"}}, {ColArt::NroSerie, {w(13), "Nro. Serie"}}}},
        CasoArticulos{"PriceListAndDiscountPerItem",
                      "FC",
                      {{"V_ListaPreciosPorItemArticulos", "SI"}, {"V_DescuentoPorArticulos", "si"}},
                      false,
                      false,
                      {{ColArt::Codigo, {w(13), nullptr}},
                       {ColArt::Descripcion, {w(23), nullptr}},
                       {ColArt::Lista, {w(4), "Lista"}},
                       {ColArt::PorcDtoArticulo, {w(5), "% Dto."}},
                       {ColArt::Importe, {w(10), nullptr}}}},
        CasoArticulos{"UnitConfirmationAndFuelTax",
                      "FC",
                      {{"ConfirmaUDEquiv", "SI"}, {"TransporteCombustibles", "SI"}},
                      false,
                      false,
                      {{ColArt::UnidadEquiv, {w(7), "UDEquiv"}},
                       {ColArt::CantidadEquiv, {w(9), "Cant. Equiv"}},
                       {ColArt::Itc, {w(10), "ITC"}}}},
        CasoArticulos{"WarehouseAsked",
                      "FC",
                      {{"PideDepositoEnCptes", "SI"}},
                      false,
                      false,
                      {{ColArt::Deposito, {w(4), "Dep."}}}},
        CasoArticulos{"NoWarehouseOnQuotes",
                      "PR",
                      {{"PideDepositoEnCptes", "SI"}},
                      false,
                      false,
                      {{ColArt::Deposito, {0, "Dep."}}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Layouts, NoColumnButTheCodeIsWiderThanTheGrid) {
    ClsCmnCptes c;
    // The grid is given a size of 1500 by 3000. Codigo keeps its w(15) and Unidad its w(4), while
    // Descripcion and Importe both come out at 1100.
    g.articulos.setSize(1500, 3000);
    g.disponer(c, QStringLiteral("FC"));
    EXPECT_EQ(g.articulos.colWidth(ColArt::Codigo), w(15));
    EXPECT_EQ(g.articulos.colWidth(ColArt::Descripcion), 1100);
    EXPECT_EQ(g.articulos.colWidth(ColArt::Importe), 1100);
    EXPECT_EQ(g.articulos.colWidth(ColArt::Unidad), w(4));
}

TEST_F(Layouts, OnlyTheGridsGivenAreTouched) {
    ClsCmnCptes c;
    platform::Grid articulos;
    // The tasks grid is built with 7 rows and is never passed in, so its row count shows it was
    // left alone.
    platform::Grid tareas(7, 3);
    tareas.setTextMatrix(1, 0, QStringLiteral("sin tocar"));
    EditorCelda ed;
    ed.Visible = true;
    // Only the articles grid and its editor are passed. Every other grid and editor pointer is
    // null.
    c.InicializaGrids(nullptr, &articulos, nullptr, nullptr, &ed, nullptr, Medidor100(),
                      QStringLiteral("FC"));
    EXPECT_EQ(articulos.cols(), ColArt::NumColumnas);
    EXPECT_FALSE(ed.Visible);
    EXPECT_EQ(tareas.rows(), 7);

    g.edOtros.Text = QStringLiteral("escrito");
    // Without a voucher type the layout still empties the other-concepts editor and fills the
    // other and summary grids.
    g.disponer(c);
    EXPECT_TRUE(g.edOtros.Text.isEmpty());
    EXPECT_EQ(g.otros.cols(), ColOtros::NumColumnas);
    EXPECT_EQ(g.otros.colWidth(ColOtros::Cuenta), 0);
    EXPECT_EQ(g.otros.textMatrix(0, ColOtros::Cuenta), QStringLiteral("Cuenta"));
    // Exento is left at the grid's default width, with no width of its own.
    EXPECT_EQ(g.otros.colWidth(ColOtros::Exento), platform::Grid::kDefaultColWidth);
    EXPECT_EQ(g.resumen.rows(), ColResumen::NumFilas);
    EXPECT_EQ(g.resumen.textMatrix(0, ColResumen::CantidadItems), QStringLiteral("Cantidad ITEM'S"));
    // The summary description is w(50) = 5000 twips wide.
    EXPECT_EQ(g.resumen.colWidth(ColResumen::Descripcion), w(50));
}

// ---- cell editor properties

struct CasoEditor {
    // A case gives the editor's name, the grid column, and the expected DataField, MaxLength and
    // Tag.
    const char* nombre;
    const char* editor;
    int columna;
    const char* campo;
    int largo;
    const char* tabla;
};
void PrintTo(const CasoEditor& c, std::ostream* os) {
    *os << c.nombre;
}

// No demo company is needed here, so the fixture derives straight from TestWithParam.
class EditorProperties : public ::testing::TestWithParam<CasoEditor> {};

TEST_P(EditorProperties, ByEditorAndColumn) {
    const CasoEditor& k = GetParam();
    EditorCelda e;
    e.Name = QLatin1String(k.editor);
    // The preset values show that every case overwrites all three properties, which includes
    // emptying them for an unlisted column.
    e.DataField = QStringLiteral("anterior");
    e.MaxLength = 99;
    e.Tag = QStringLiteral("anterior");
    ClsCmnCptes().TextPropiedades(e, k.columna);
    EXPECT_EQ(e.DataField, QLatin1String(k.campo));
    EXPECT_EQ(e.MaxLength, k.largo);
    EXPECT_EQ(e.Tag, QLatin1String(k.tabla));
}

// The editor name picks the grid. TxtEdit serves the tasks, TxtEdit2 and the TXTAUX boxes the
// articles, and TxtEdit3 the other concepts. The name is matched regardless of case and of
// surrounding spaces. An unlisted column or the unknown TxtEdit4 gets an empty field, length 0 and
// no tag, while PorcentajeCantidad still gets a field.
INSTANTIATE_TEST_SUITE_P(
    Casos, EditorProperties,
    ::testing::Values(
        CasoEditor{"TaskCode", "TxtEdit", ColTareas::Codigo, "IdTarea", 4, "v_ta_tareas"},
        CasoEditor{"TaskHours", "txtedit", ColTareas::Cantidad, "HorasEstimadas", 0, ""},
        CasoEditor{"TaskColumnNotListed", "TxtEdit", ColTareas::EsExento, "", 0, ""},
        CasoEditor{"ArticleCode", "TxtEdit2", ColArt::Codigo, "IdArticulo", 35, "v_ma_articulos"},
        CasoEditor{"AuxBoxAnyCase", "  txtAux2 ", ColArt::Unidad, "IdUnidad", 4, "V_TA_UNIDAD"},
        CasoEditor{"ArticleWarehouse", "TXTAUX1", ColArt::Deposito, "IdDepositoArt", 4, "V_TA_DEPOSITO"},
        CasoEditor{"ArticleAmount", "TXTAUX3", ColArt::Importe, "ArtImporte", 0, ""},
        CasoEditor{"ArticleFuelTax", "TxtEdit2", ColArt::Itc, "ITC", 0, ""},
        CasoEditor{"ArticleColumnNotListed", "TxtEdit2", ColArt::EsExento, "", 0, ""},
        CasoEditor{"BeyondTheGrid", "TxtEdit2", ColArt::PorcentajeCantidad, "porcentaje_cantidad", 0, ""},
        CasoEditor{"ConceptText", "TxtEdit3", ColOtros::Detalle, "OCDescripcion", 200,
                   "MA_CUENTAS/SOLOIMPUTABLES"},
        CasoEditor{"ConceptAccountNotListed", "TxtEdit3", ColOtros::Cuenta, "", 0, ""},
        CasoEditor{"UnknownEditor", "TxtEdit4", 0, "", 0, ""}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
