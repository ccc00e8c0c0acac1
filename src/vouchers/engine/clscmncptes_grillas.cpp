// Layouts of the voucher grids (tasks, articles, other concepts, summary) and the properties of
// their floating cell editors.
#include "clscmncptes.h"

#include "grillas.h"
#include "internos.h"

#include "data/modglobal.h"
#include "shell/globales.h"

using cptes::igual;
using platform::Grid;

namespace {

// A column is hidden by giving it width 0.
constexpr int kOculta = 0;
// The constants of the layout are in twips, as the widths.
constexpr int kMargenAncho = 400;
// Taken off the Importe width when that width is handed to Descripcion in stock vouchers.
constexpr int kRestaImporteStock = 480;
// flexAlignLeftTop and flexAlignLeftCenter.
constexpr int kIzquierdaArriba = 0;
constexpr int kIzquierda = 1;

// What the voucher type and the settings decide, worked out before any grid is touched.
struct Contexto {
    QString sistema;
    bool pideDeposito = false;
    bool importesOcultos = false;
};

// Reads the Sistema of TC from V_TA_CPTE. When TC is not found, the system is "STOCK" if
// cptes::corre reports the stock movements program, otherwise "Ventas". OP always hides amounts,
// while OT hides them only with NoMostrarImportesEnOT. OT and PR never ask for the deposit,
// whatever PideDepositoEnCptes says.
Contexto contexto(const QString& TC) {
    Contexto c;
    const Utiles u;
    platform::db::Recordset rs;
    cptes::abrir(QStringLiteral("SELECT Sistema FROM V_TA_CPTE with(nolock) WHERE CODIGO = ") +
                     cptes::literal(u.AlineaDerecha(platform::trimBlanks(TC), 4)),
                 rs);
    if (!rs.Bof())
        c.sistema = platform::trimBlanks(u.ValorCampo(rs.value(QStringLiteral("Sistema"))).toString());
    else
        c.sistema = cptes::corre(ClsCmnCptes::programas().movimientosStock) ? QStringLiteral("STOCK")
                                                                            : QStringLiteral("Ventas");
    c.pideDeposito = cptes::bandera(QStringLiteral("PideDepositoEnCptes"));
    if (igual(TC, QStringLiteral("OP"))) c.importesOcultos = true;
    if (igual(TC, QStringLiteral("OT")))
        c.importesOcultos = cptes::bandera(QStringLiteral("NoMostrarImportesEnOT"));
    if (igual(TC, QStringLiteral("OT")) || igual(TC, QStringLiteral("PR"))) c.pideDeposito = false;
    return c;
}

// "código de artículo" -> "Código De Artículo": the first letter of every word in capitals.
QString nombrePropio(const QString& texto) {
    // Only a letter or digit at the start or right after whitespace is raised, so "a-b" gives
    // "A-b".
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& ch : r) {
        if (ch.isLetterOrNumber()) {
            if (inicio) ch = ch.toUpper();
            inicio = false;
        } else {
            inicio = ch.isSpace();
        }
    }
    return r;
}

// One grid under layout: columns by number, widths measured on the form.
class Molde {
public:
    // Molde holds references, so the grid and the measurer must outlive it. Character-count widths
    // come from the measurer's w().
    Molde(Grid& g, const MedidorTexto& m) : g_(g), m_(m) {}
    int w(int n) const { return m_.w(n); }
    int ancho(int col) const { return g_.colWidth(col); }
    void ancho(int col, int twips) { g_.setColWidth(col, twips); }
    void suma(int col, int twips) { g_.setColWidth(col, g_.colWidth(col) + twips); }
    void titulo(int col, const QString& t) { g_.setTextMatrix(0, col, t); }
    // Sets the width and writes the header title in row 0.
    void columna(int col, int twips, const QString& t) {
        ancho(col, twips);
        titulo(col, t);
    }
    void oculta(int col) { ancho(col, kOculta); }
    void oculta(int col, const QString& t) { columna(col, kOculta, t); }
    // Hides each listed column and blanks its header.
    void ocultaVacias(std::initializer_list<int> cols) {
        for (int c : cols)
            oculta(c, QString());
    }
    // The range is inclusive; nothing happens when desde is above hasta.
    void ocultaVacias(int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c)
            oculta(c, QString());
    }
    void izquierda(int col) { g_.setColAlignment(col, kIzquierda); }
    void prepara(int filas, int cols) {
        g_.clear();
        g_.setRows(filas);
        g_.setCols(cols);
    }

private:
    Grid& g_;
    const MedidorTexto& m_;
};

// Lays out the tasks grid: five visible columns, with the rest hidden but keeping their header
// names. When amounts are hidden, their widths go to Descripcion, so it becomes w(37)+w(11)+w(11)
// and the visible total is unchanged. OT also hands over Cantidad's width.
void tareas(Grid& g, const MedidorTexto& m, const Contexto& c, const QString& TC) {
    using namespace ColTareas;
    Molde t(g, m);
    t.prepara(2, NumColumnas);
    t.columna(Codigo, t.w(7), QStringLiteral("Código"));
    t.columna(Descripcion, t.w(37), QStringLiteral("Descripción"));
    t.izquierda(Descripcion);
    t.columna(Cantidad, t.w(7), QStringLiteral("Cantidad"));
    t.columna(Importe, t.w(11), QStringLiteral("Importe"));
    t.columna(Total, t.w(11), QStringLiteral("Total"));
    if (c.importesOcultos) {
        t.suma(Descripcion, t.ancho(Importe) + t.ancho(Total));
        t.oculta(Importe);
        t.oculta(Total);
        if (igual(platform::trimBlanks(TC), QStringLiteral("OT"))) {
            t.suma(Descripcion, t.ancho(Cantidad));
            t.oculta(Cantidad);
        }
    }
    t.oculta(ImporteSinIva, QStringLiteral("ImporteSinIVA"));
    t.oculta(ObservAdic, QStringLiteral("AuxObservAdic"));
    t.oculta(EsExento, QStringLiteral("AuxEsExento"));
    t.oculta(FechaInicio, QStringLiteral("AuxFechaInicio"));
    t.oculta(FechaFin, QStringLiteral("AuxFechaFin"));
    t.oculta(IdTecnico, QStringLiteral("AuxIdTecnico"));
    t.oculta(CodigoOriginal, QStringLiteral("CodigoOriginal"));
    t.oculta(FechaRealInicio, QStringLiteral("AuxFechaREALInicio"));
    t.oculta(FechaRealFin, QStringLiteral("AuxFechaREALFin"));
    t.oculta(CuentaContable, QStringLiteral("AuxCuentaContable"));
    t.oculta(Prioridad, QStringLiteral("Prioridad"));
    t.oculta(Usuario, QStringLiteral("Usuario"));
    t.oculta(TasaIva, QStringLiteral("AuxTasaIVA"));
    t.oculta(FhPresentacion, QStringLiteral("AuxFhPresentacion"));
    t.oculta(FhEmision, QStringLiteral("AuxFhEmision"));
    t.oculta(NroExp, QStringLiteral("AuxNroExp"));
    t.oculta(FhEntrega, QStringLiteral("AuxFhEntrega"));
}

// Lays out the articles grid from the voucher's system and settings. Calls run in order, and a
// later call on a column overwrites an earlier one. TasaIva, for instance, is hidden for stock,
// later shown at w(10), and hidden again right after. Widths freed by hidden amount columns are
// added to Descripcion.
void articulos(Grid& g, const MedidorTexto& m, const Contexto& c, const QString& TC,
               const QString& nombreArticulos) {
    using namespace ColArt;
    const bool stock = igual(c.sistema, QStringLiteral("STOCK"));
    const bool ventas = igual(c.sistema, QStringLiteral("VENTAS"));
    const bool compras = igual(c.sistema, QStringLiteral("Compras"));
    const bool listaPorItem = ventas && cptes::bandera(QStringLiteral("V_ListaPreciosPorItemArticulos"));
    const bool confirmaEquiv = cptes::bandera(QStringLiteral("ConfirmaUDEquiv"));
    bool dtoVentas = false, dtoCompras = false, combustibles = false;
    // Discount and fuel columns exist only outside stock vouchers.
    if (!stock) {
        dtoVentas = cptes::bandera(QStringLiteral("V_DescuentoPorArticulos")) &&
                    igual(c.sistema, QStringLiteral("Ventas"));
        dtoCompras =
            igual(platform::trimBlanks(ModGlobal::Cfg(QStringLiteral("ComprasDescuentoPorArticulo"))),
                  QStringLiteral("SI")) &&
            compras;
        combustibles = cptes::bandera(QStringLiteral("TransporteCombustibles"));
    }
    const bool maderera = ventas && ModGlobal::gMaderera;
    const bool dvpe = igual(TC, QStringLiteral("DVPE"));

    Molde a(g, m);
    // Unlike the other grids, the cell alignment is set between clearing and sizing, so
    // Molde::prepara is not used.
    g.clear();
    g.setCellAlignment(kIzquierdaArriba);
    g.setRows(2);
    g.setCols(NumColumnas);

    const QString nombre = platform::trimBlanks(nombreArticulos);
    // A blank setting gives "Código". Otherwise the untrimmed name is used, so surrounding spaces
    // carry into the title.
    a.columna(Codigo, a.w(15), nombrePropio(nombre.isEmpty() ? QStringLiteral("Código") : nombreArticulos));
    a.izquierda(Codigo);
    a.columna(Descripcion, stock ? a.w(39) : a.w(29), QStringLiteral("Descripción"));
    a.izquierda(Descripcion);
    a.oculta(Lista, QStringLiteral("Lista"));
    // A per-item price list column takes w(4), carved as w(1) from Codigo and w(3) from
    // Descripcion.
    if (listaPorItem) {
        a.suma(Codigo, -a.w(1));
        a.suma(Descripcion, -a.w(3));
        a.ancho(Lista, a.w(4));
    }
    a.columna(Unidad, a.w(4), QStringLiteral("UD"));
    a.oculta(ImporteLista, QStringLiteral("Imp. Lista"));
    a.oculta(PorcDtoLinea, QStringLiteral("% Dto."));
    a.columna(Cantidad, a.w(6), QStringLiteral("Cant."));
    a.oculta(UnidadEquiv);
    a.oculta(CantidadEquiv);
    if (confirmaEquiv) {
        a.columna(UnidadEquiv, a.w(7), QStringLiteral("UDEquiv"));
        a.columna(CantidadEquiv, a.w(9), QStringLiteral("Cant. Equiv"));
    }
    a.columna(Deposito, c.pideDeposito ? a.w(4) : kOculta, QStringLiteral("Dep."));
    a.columna(Importe, a.w(11), QStringLiteral("Importe"));
    if (!stock) {
        a.oculta(PorcDtoArticulo, QStringLiteral("% Dto."));
        // sistema cannot equal both "Ventas" and "Compras", so at most one flag is set. The
        // discount column is therefore carved out at most once, taking w(1) from Importe and
        // Codigo and w(3) from Descripcion.
        for (bool dto : {dtoVentas, dtoCompras})
            if (dto) {
                a.suma(Importe, -a.w(1));
                a.suma(Codigo, -a.w(1));
                a.suma(Descripcion, -a.w(3));
                a.ancho(PorcDtoArticulo, a.w(5));
            }
    } else {
        a.oculta(PorcDtoArticulo, QString());
    }
    a.oculta(Total, QStringLiteral("Total"));
    if (!stock)
        a.columna(TotalFinal, a.w(10), QStringLiteral("TOTAL"));
    else
        a.oculta(TotalFinal, QString());
    // Total is already at width 0 here, so only Importe and TotalFinal really widen Descripcion.
    if (c.importesOcultos) {
        a.suma(Descripcion, a.ancho(Importe) + a.ancho(Total) + a.ancho(TotalFinal));
        a.oculta(Importe);
        a.oculta(Total);
        a.oculta(TotalFinal);
    }
    a.oculta(EsExento, QStringLiteral("AuxEsExento"));
    a.oculta(PrecioSinIva, QStringLiteral("AuxPrecioSinIVA"));
    if (!stock) {
        a.columna(Impuestos, a.w(10), QStringLiteral("Impuestos"));
        a.columna(Itc, combustibles ? a.w(10) : kOculta, QStringLiteral("ITC"));
    } else {
        a.ocultaVacias({Itc, Impuestos});
    }
    a.oculta(PideSerie, QStringLiteral("AuxPideSerie"));
    a.oculta(PideLote, QStringLiteral("AuxPidelote"));
    a.oculta(Perecedero, QStringLiteral("Auxesperecedero"));
    a.oculta(PideTalle, QStringLiteral("AuxPideTalle"));
    a.oculta(PideEquivalencia, QStringLiteral("AuxPideEquivalencia"));
    a.oculta(InsumosPorPorcentaje, QStringLiteral("Aux_InsumosPorPorcentaje"));
    a.oculta(MotivoStock, QStringLiteral("MotivoStock"));
    a.oculta(ControladoPor, QStringLiteral("ControladoPor"));
    if (dvpe) {
        a.columna(NroSerie, m.TextWidth(QStringLiteral("Nro. de Serie")), QStringLiteral("Nro. Serie"));
        a.columna(NroLote, m.TextWidth(QStringLiteral("Nro. de Lote")), QStringLiteral("Nro. Lote"));
    } else {
        a.oculta(NroSerie, QStringLiteral("AuxNroSerie"));
        a.oculta(NroLote, QStringLiteral("AuxNroLote"));
    }
    a.oculta(RestoPorAplicar, QStringLiteral("AuxRestoPorAplicar"));
    // For stock, Descripcion gains Importe's width less kRestaImporteStock. Unidad grows to
    // w(4)+w(4) and Cantidad to w(6)+w(7).
    if (stock) {
        a.suma(Descripcion, a.ancho(Importe) - kRestaImporteStock);
        a.oculta(Importe);
        a.oculta(TasaIva);
        a.suma(Descripcion, a.ancho(Total));
        a.oculta(Total);
        a.suma(Unidad, a.w(4));
        a.suma(Cantidad, a.w(7));
    }
    a.oculta(RubroArticulo, QStringLiteral("AuxRubroArticulo"));
    a.oculta(TipoArticulo, QStringLiteral("AuxTipoArticulo"));
    a.oculta(ListaConIva, QStringLiteral("AuxListaConIVA"));
    a.oculta(PrecioConIva, QStringLiteral("AuxPrecioConIVA"));
    a.oculta(CantidadInsumo, QStringLiteral("AuxCantidadInsumo"));
    a.oculta(ImporteDescuentoArticulo, QStringLiteral("AuxImporteDescuentoArticulo"));
    a.oculta(TipoCoeficiente, QStringLiteral("AuxTipoCoeficiente"));
    a.oculta(Coeficiente, QStringLiteral("AuxCoeficiente"));
    a.oculta(StockDisponible, QStringLiteral("AuxStockDisponible"));
    a.oculta(StockMinimo, QStringLiteral("AuxStockMinimo"));
    a.columna(TasaIva, a.w(10), QStringLiteral("IVA"));
    if (stock) a.ocultaVacias({TasaIva, Impuestos});
    a.oculta(CpteOrigen, QStringLiteral("AuxCpteOrigen"));
    a.oculta(IdCpteOrigen, QStringLiteral("AuxIdCpteOrigen"));
    a.oculta(CodigoPercepcion, QStringLiteral("AuxCodigoPercepcion"));
    a.oculta(LoteOrigen, QStringLiteral("Lote_Origen"));
    a.oculta(LoteAduana, QStringLiteral("Lote_Aduana"));
    a.ocultaVacias({CostoUnitario, CuentaContable});
    a.ocultaVacias(UnidadBase, Presentacion);
    // ControladoPor is hidden here but shown again for madereras below.
    a.ocultaVacias({PideTalle, PideEquivalencia, InsumosPorPorcentaje, MotivoStock, ControladoPor});
    a.columna(CantidadBultos, a.w(5), QStringLiteral("Bl/Pq"));
    a.columna(CodProveedor, a.w(11), QStringLiteral("Cod.Proveedor"));
    a.oculta(CantidadM3, QString());
    a.ocultaVacias(CantidadKg, UnidadOriginal);
    // Hides CpteOrigenLinea up to the column just before PideMedidas.
    a.ocultaVacias(CpteOrigenLinea, PideMedidas - 1);
    // Madereras (Ventas with ModGlobal::gMaderera) show thickness and width, reuse the Coeficiente
    // column as "Largo", and show a price per price unit in place of Importe.
    if (maderera) {
        a.columna(Espesor, a.w(7), QStringLiteral("Espesor"));
        a.columna(Ancho, a.w(7), QStringLiteral("Ancho"));
        a.columna(Coeficiente, a.w(7), QStringLiteral("Largo"));
        a.columna(UnidadPrecio, a.w(4), QStringLiteral("UDP"));
        a.columna(ImportePorUnidadPrecio, a.w(9), QStringLiteral("Importe"));
        a.oculta(Importe);
        a.columna(ControladoPor, a.w(10), QStringLiteral("ML/M2"));
    } else {
        for (int col : {Espesor, Ancho, UnidadPrecio, ImportePorUnidadPrecio})
            a.oculta(col);
    }
    a.oculta(PideMedidas, QStringLiteral("PideMedidas"));
    a.oculta(LargoAnterior, QStringLiteral("LargoAnt"));
    a.oculta(Oferta, QString());
    a.oculta(EnComodato, QStringLiteral("EnComodato"));
    a.oculta(MKBaseFamilia, QStringLiteral("MKBaseFamilia"));
    a.oculta(CodError, QStringLiteral("CodError"));
    a.oculta(Moneda, QStringLiteral("Moneda"));
    a.oculta(Cotizacion, QStringLiteral("Cotizacion"));
    a.oculta(SecuenciaOrigen, QStringLiteral("AuxSecuenciaOrigen"));
    a.oculta(RedondeoLinea, QStringLiteral("AuxRedondeoLinea"));
    a.oculta(ColorDefault, QStringLiteral("ColorDefault"));
    a.oculta(SexoDefault, QStringLiteral("SexoDefault"));
    a.ocultaVacias(SexoDefault + 1, DescuentosCompra - 1);
    // Supplier price, discounts and surcharges are shown only for Compras.
    const int anchoCompras = compras ? a.w(10) : kOculta;
    a.columna(PrecioProveedor, anchoCompras, QStringLiteral("Precio Proveedor"));
    a.columna(DescuentosCompra, anchoCompras, QStringLiteral("Descuentos"));
    a.columna(RecargosCompra, anchoCompras, QStringLiteral("Recargos"));
    a.ocultaVacias(PrecioProveedor + 1, CodigoPercepcion - 1);
    // No column but the code is wider than the grid can show; a grid not shown yet has no width.
    const int tope = g.width() - kMargenAncho;
    // Every column but the code is narrowed to the grid width less kMargenAncho. For example, a
    // 9000-twip grid caps columns at 8600.
    if (tope > 0)
        for (int col = 1; col < g.cols(); ++col)
            if (a.ancho(col) > tope) a.ancho(col, tope);
}

void otrosConceptos(Grid& g, const MedidorTexto& m, const Contexto& c) {
    using namespace ColOtros;
    Molde o(g, m);
    o.prepara(2, NumColumnas);
    o.columna(Detalle, o.w(50), QStringLiteral("Detalle"));
    o.izquierda(Detalle);
    o.columna(ImporteSinIva, o.w(8), QStringLiteral("Importe S/Iva"));
    o.columna(Importe, o.w(8), QStringLiteral("Importe"));
    o.oculta(Cuenta, QStringLiteral("Cuenta"));
    if (c.importesOcultos) {
        o.suma(Detalle, o.ancho(ImporteSinIva) + o.ancho(Importe));
        o.oculta(ImporteSinIva);
        o.oculta(Importe);
    }
    o.ocultaVacias({TipoRetencion + 1, TipoRetencion});
}

void resumen(Grid& g, const MedidorTexto& m) {
    using namespace ColResumen;
    Molde r(g, m);
    r.prepara(NumFilas, NumColumnas);
    r.columna(Descripcion, r.w(50), QStringLiteral("Descripcion"));
    r.izquierda(Descripcion);
    r.columna(CantidadItems, r.w(15), QStringLiteral("Cantidad ITEM'S"));
    r.columna(Cantidad, r.w(10), QStringLiteral("Cantidad"));
}

} // namespace

// Works out the voucher context once, then lays out each grid that is given, skipping null ones.
// TxtEdit and txtEdit2 are hidden only when their grid is given. txtEdit3 is only cleared, and its
// visibility is left as is.
void ClsCmnCptes::InicializaGrids(Grid* MSFlexGrid1, Grid* MSFlexGrid2, Grid* MSFlexGrid3,
                                  EditorCelda* TxtEdit, EditorCelda* txtEdit2, EditorCelda* txtEdit3,
                                  const MedidorTexto& obj, const QString& TC, Grid* MSFlexGrid4) {
    const Contexto c = contexto(TC);
    if (MSFlexGrid1) {
        tareas(*MSFlexGrid1, obj, c, TC);
        if (TxtEdit) TxtEdit->Visible = false;
    }
    const QString nombreArticulos = ModGlobal::Cfg(QStringLiteral("NombreArticulos"));
    if (MSFlexGrid2) {
        articulos(*MSFlexGrid2, obj, c, TC, nombreArticulos);
        if (txtEdit2) txtEdit2->Visible = false;
    }
    if (MSFlexGrid3) {
        if (txtEdit3) txtEdit3->Text.clear();
        otrosConceptos(*MSFlexGrid3, obj, c);
    }
    if (MSFlexGrid4) resumen(*MSFlexGrid4, obj);
}

namespace {

// One editor setting per column: campo becomes DataField, largo becomes MaxLength and tabla
// becomes Tag.
struct Propiedad {
    int columna;
    const char* campo;
    int largo;
    const char* tabla;
};

// Columns not listed leave the editor reset.
const Propiedad kTareas[] = {
    {ColTareas::Codigo, "IdTarea", 4, "v_ta_tareas"},
    {ColTareas::Descripcion, "Descripcion", 0, ""},
    {ColTareas::Cantidad, "HorasEstimadas", 0, ""},
    {ColTareas::Importe, "ValorHora", 0, ""},
    {ColTareas::Total, "Total", 0, ""},
};
const Propiedad kArticulos[] = {
    {ColArt::Codigo, "IdArticulo", 35, "v_ma_articulos"},
    {ColArt::Descripcion, "Descripcion", 50, ""},
    {ColArt::Lista, "IdListaPrecioArticulo", 4, "V_MA_PRECIOS"},
    {ColArt::Espesor, "Espesor", 0, ""},
    {ColArt::Ancho, "Ancho", 0, ""},
    {ColArt::Unidad, "IdUnidad", 4, "V_TA_UNIDAD"},
    {ColArt::Deposito, "IdDepositoArt", 4, "V_TA_DEPOSITO"},
    {ColArt::ImporteLista, "ImporteLista", 0, ""},
    {ColArt::Cantidad, "Cantidad", 0, ""},
    {ColArt::Coeficiente, "Largo", 0, ""},
    {ColArt::UnidadEquiv, "IdUnidadEquiv", 4, "V_TA_UNIDAD"},
    {ColArt::CantidadEquiv, "CantidadEquiv", 0, ""},
    {ColArt::PorcDtoLinea, "ProcDtoArticuloRenglon", 0, ""},
    {ColArt::PorcDtoArticulo, "PorcDtoArticulo", 0, ""},
    {ColArt::UnidadPrecio, "Ud_Pr", 4, "V_TA_UNIDAD"},
    {ColArt::ImportePorUnidadPrecio, "Importe_Ud", 0, ""},
    {ColArt::Importe, "ArtImporte", 0, ""},
    {ColArt::Total, "Total", 0, ""},
    {ColArt::TotalFinal, "TotalFinal", 0, ""},
    {ColArt::TasaIva, "TasaIVA", 0, ""},
    {ColArt::Impuestos, "Impuestos", 0, ""},
    {ColArt::Itc, "ITC", 0, ""},
    {ColArt::PorcentajeCantidad, "porcentaje_cantidad", 0, ""},
};
const Propiedad kOtros[] = {
    {ColOtros::Detalle, "OCDescripcion", 200, "MA_CUENTAS/SOLOIMPUTABLES"},
    {ColOtros::ImporteSinIva, "OCImporteSinIva", 0, ""},
    {ColOtros::Importe, "OCImporte", 0, ""},
};

// Linear search in which the first entry for the column wins; nullptr is returned when there is
// none.
template <std::size_t N> const Propiedad* busca(const Propiedad (&tabla)[N], int columna) {
    for (const Propiedad& p : tabla)
        if (p.columna == columna) return &p;
    return nullptr;
}

} // namespace

// Resets the editor, then fills it from the table that matches its Name. TxtEdit uses tasks,
// TxtEdit2 and TXTAUX1..3 use articles, and TxtEdit3 uses other concepts. An unknown name or
// unlisted column leaves it reset. For example, TxtEdit2 on ColArt::Unidad gets IdUnidad, 4 and
// V_TA_UNIDAD.
void ClsCmnCptes::TextPropiedades(EditorCelda& Texto, qint32 Columna) {
    Texto.DataField.clear();
    Texto.MaxLength = 0;
    Texto.Tag.clear();
    const QString nombre = platform::trimBlanks(Texto.Name);
    const Propiedad* p = nullptr;
    if (igual(nombre, QStringLiteral("TxtEdit")))
        p = busca(kTareas, Columna);
    else if (igual(nombre, QStringLiteral("TxtEdit2")) || igual(nombre, QStringLiteral("TXTAUX1")) ||
             igual(nombre, QStringLiteral("TXTAUX2")) || igual(nombre, QStringLiteral("TXTAUX3")))
        p = busca(kArticulos, Columna);
    else if (igual(nombre, QStringLiteral("TxtEdit3")))
        p = busca(kOtros, Columna);
    if (!p) return;
    Texto.DataField = QLatin1String(p->campo);
    Texto.Tag = QLatin1String(p->tabla);
    Texto.MaxLength = p->largo;
}
