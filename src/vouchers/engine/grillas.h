#pragma once

// Column numbers of the voucher grids: the one place that names them. The numbers are a fixed
// contract between the layout, the loader, the line totals, stock posting, the accounting entry,
// the lot prompts, the control totals and the voucher programs that read the grids; every cell
// is addressed by one of these names, never by a bare number. Columns without a name hold no
// content that any operation writes or reads; they exist so that the numbers stay fixed.
//
// Header-only and free of any dependency, so the article pricing (articulos) can name
// the same columns.

namespace ColTareas {
// Tasks grid: services by the hour.
enum Col : int {
    Codigo = 0,
    Descripcion = 1,
    Cantidad = 2, // hours, as hours and minutes
    Importe = 3,  // price per hour
    Total = 4,
    EsExento = 5,      // "1" or "0"
    ImporteSinIva = 6, // price per hour without VAT
    ObservAdic = 7,
    FechaInicio = 8,
    FechaFin = 9,
    IdTecnico = 10,
    CodigoOriginal = 11,
    FechaRealInicio = 12,
    FechaRealFin = 13,
    CuentaContable = 14,
    Prioridad = 15,
    Usuario = 16,
    FhPresentacion = 17,
    FhEmision = 18,
    NroExp = 19,
    FhEntrega = 20,
    TasaIva = 23,
};
constexpr int NumColumnas = 24;
static_assert(TasaIva + 1 == NumColumnas);
} // namespace ColTareas

namespace ColArt {
// Articles grid: one article line per row.
enum Col : int {
    Codigo = 0,
    Descripcion = 1,
    Lista = 2,        // price list of the line
    Espesor = 3,      // timber
    Ancho = 4,        // timber; stock posting takes it as the storage position
    Unidad = 5,       // "UD"
    Deposito = 6,     // "Dep."
    ImporteLista = 7, // edited only
    Cantidad = 8,
    Coeficiente = 9, // base units per line unit; "Largo" in the timber layout
    UnidadEquiv = 10,
    CantidadEquiv = 11,
    PorcDtoLinea = 12, // edited only
    PorcDtoArticulo = 13,
    UnidadPrecio = 14,           // "UDP", timber
    ImportePorUnidadPrecio = 15, // timber
    Importe = 16,                // unit price
    Total = 17,                  // line total (hidden)
    EsExento = 18,
    PrecioSinIva = 19,
    TotalFinal = 20, // "TOTAL": line total plus internal taxes and fuel tax
    PideSerie = 21,
    PideLote = 22,
    NroLote = 23,  // pipe list of lots
    NroSerie = 24, // pipe list of serials, or of the quantity taken from each lot of NroLote
    RestoPorAplicar = 25,
    TipoArticulo = 26,
    RubroArticulo = 27,
    ListaConIva = 28,
    PrecioConIva = 29,
    CantidadInsumo = 30, // "-1": the line goes in the second pass of a two-pass posting
    ImporteDescuentoArticulo = 31,
    TipoCoeficiente = 32,
    StockDisponible = 33,
    StockMinimo = 34,
    TasaIva = 35,
    CpteOrigen = 36,
    IdCpteOrigen = 37,
    LoteOrigen = 38,
    LoteAduana = 39,
    CostoUnitario = 40,
    CuentaContable = 41,
    Impuestos = 42, // internal taxes per unit
    UnidadBase = 43,
    TasaIvaNoInscripto = 47,
    Perecedero = 48,
    Descuento1 = 49, // 49 to 51: the line's three cascaded discounts
    Descuento2 = 50,
    Descuento3 = 51,
    Descuento4 = 52, // 52 to 57: fourth to ninth discount of the price row
    Descuento5 = 53,
    Descuento6 = 54,
    Descuento7 = 55,
    Descuento8 = 56,
    Descuento9 = 57,
    Recargo1 = 58, // 58 to 60: surcharges of the price row
    Recargo2 = 59,
    Recargo3 = 60,
    DescripcionTipo = 61,
    Presentacion = 62,
    PideTalle = 63,
    CantidadM3 = 64,
    CantidadBultos = 65, // "Bl/Pq"
    CantidadKg = 66,
    UnidadOriginal = 69, // unit of the line as stored
    InsumosPorPorcentaje = 70,
    CpteOrigenLinea = 71, // branch, number and letter of the stored voucher the line came from
    CantidadUnidades = 76,
    CodArtProveedor = 77,
    Pesable = 78,
    CodigoBarras = 79,
    PrecioSinIvaOriginal = 80,
    PrecioLista = 81,
    IdInsercion = 82,
    IdComparacionPrecio = 83,
    PideMedidas = 85,
    LargoAnterior = 86,
    Oferta = 87,
    MotivoStock = 88,
    ControladoPor = 89, // "ML/M2" in the timber layout
    EnComodato = 90,
    MKBaseFamilia = 91,
    CodError = 92,
    Moneda = 93,
    Cotizacion = 94,
    Itc = 95, // fuel transfer tax per unit
    PideEquivalencia = 96,
    SecuenciaOrigen = 97,
    RedondeoLinea = 98,
    CodProveedor = 99,
    ColorDefault = 100,
    SexoDefault = 101,
    CantidadOferta2 = 103,
    CantidadOferta3 = 104,
    DescuentosCompra = 106,
    RecargosCompra = 107,
    PrecioProveedor = 108,
    CodigoPercepcion = 116,
    // Beyond the grid: the cell editor properties still answer for it.
    PorcentajeCantidad = 119,
};
constexpr int NumColumnas = 117;
static_assert(CodigoPercepcion + 1 == NumColumnas);
} // namespace ColArt

namespace ColOtros {
// Other-concepts grid: free amounts booked to an account.
enum Col : int {
    Detalle = 0,
    ImporteSinIva = 1,
    Importe = 2,
    Cuenta = 3,
    TipoRetencion = 4, // "RB" or "RI"
    Exento = 6,        // "-1": the line is exempt
};
constexpr int NumColumnas = 7;
static_assert(Exento + 1 == NumColumnas);
} // namespace ColOtros

namespace ColResumen {
// Summary grid of control totals (5 rows).
enum Col : int {
    Descripcion = 0,
    CantidadItems = 1,
    Cantidad = 2,
};
constexpr int NumColumnas = 3;
constexpr int NumFilas = 5;
} // namespace ColResumen

namespace ColPagos {
// Payment grid of the totals dialog: one payment means per row. The voucher programs read the
// rows by these numbers.
enum Col : int {
    Cuenta = 0, // "Cpte": CodigoOpcional of the payment account, or "NC"/"CB"
    Descripcion = 1,
    CodBanco = 2,
    Banco = 3,
    Serie = 4,
    Numero = 5,
    Vencimiento = 6,
    Importe = 7,
    Clearing = 8,
    SocioNro = 9,
    CuponNro = 10,
    Cuotas = 11,
    Autorizacion = 12,  // card authorisation, or destination bank
    Observaciones = 13, // "@" followed by the card surcharge of the row
    CuentaOrigen = 14,
    MedioDePago = 15,
    Moneda = 16,
    Cotizacion = 17,
};
constexpr int NumColumnas = 18;
static_assert(Cotizacion + 1 == NumColumnas);
} // namespace ColPagos
