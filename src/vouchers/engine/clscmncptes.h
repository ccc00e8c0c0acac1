#pragma once

#include "editorcelda.h"
#include "medidor.h"

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;
namespace platform {
class Grid;
namespace db {
class Recordset;
}
} // namespace platform
namespace stockdb {
class Sentencias;
}

// The common voucher class shared by the suite's voucher programs. Its members live in one
// source file per concern (clscmncptes_<concern>.cpp); each adds its own block below.
class ClsCmnCptes {
public:
    // ---- class set-up and public variables (clscmncptes_inicio.cpp)

    // Reads the settings PIVA, PIVARec, AsientosXStock and LenDescripcion; the database must be
    // open for them to count (a closed one reads as blank settings).
    ClsCmnCptes();

    bool DebitoProveedor = false; // a debit note is a supplier's
    qint16 gLenDesc = 100;        // length of article descriptions
    // Account and id of the order being turned into an invoice when it does not fit one sheet.
    QString NPP_Cliente;
    QString NPP_IDCpte;
    bool esElectronica = false; // electronic voucher: no printed-line limit
    bool esCreditoElectronica = false;

    double PIVA() const { return mPIVA; }
    double PIVARec() const { return mPIVARec; }
    bool AsientosXStock() const { return mAsientosXStock; }

    // The suite's programs whose executable name changes a rule of the voucher engine. Names
    // compare without regard to case and without extension. This program is none of them:
    // the lists are empty until a caller (a test, or a sibling program) names them.
    struct Programas {
        QStringList ingresoComprobantes; // the voucher-entry program
        QStringList ventasSoloRemitos;   // the delivery-only sales program
        QStringList pedidosAFacturas;    // the order-to-invoice sales program
        QStringList movimientosStock;    // the stock-movement program
    };
    static const Programas& programas();
    // Replaces the lists; returns the old ones.
    static Programas setProgramas(const Programas& nuevos);

    // ---- grid row routines (clscmncptes_filas.cpp)

    // Paints every cell of a row; the current row becomes `Fila`, the current column stays.
    void PintarFila(qint32 Fila, platform::Grid& MsFlexGrid, qint32 Color = 0);
    // Paints a column over rows FilaDesde..FilaHasta (-1: the first, the last row); the current
    // column becomes `Columna`, the current row stays. Never fails.
    void PintarColuma(qint32 Columna, platform::Grid& MsFlexGrid, qint32 FilaDesde = -1,
                      qint32 FilaHasta = -1, qint32 Color = 0);
    // Some row, the header included, holds the code in column 0 (trimmed, case ignored).
    bool ExisteEnGrid(const platform::Grid& MsFlexGrid, const QString& idArt);
    // Another data row than `FilaIgnorar` holds the code; its row goes to `FilaEncontrada`.
    bool TareaRepetida(const platform::Grid& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar = 0,
                       qint32* FilaEncontrada = nullptr);
    bool ArticuloRepetido(const platform::Grid& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar = 0,
                          qint32* FilaEncontrada = nullptr);
    bool OtrosConceptosRepetidos(const platform::Grid& MSFlexGrid3, const QString& OtroConcepto,
                                 qint32 FilaIgnorar = 0, qint32* FilaEncontrada = nullptr);
    // A number (or numeric text) that is not whole.
    bool NumeroEsFraccion(const QVariant& Numero);

    // ---- grid layouts and cell editors (clscmncptes_grillas.cpp)

    // Lays out the tasks, articles, other-concepts and summary grids of a voucher form for the
    // voucher type `TC`; a grid or editor given as nullptr is skipped. Widths are texts measured
    // by `obj`.
    void InicializaGrids(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                         platform::Grid* MSFlexGrid3, EditorCelda* TxtEdit, EditorCelda* txtEdit2,
                         EditorCelda* txtEdit3, const MedidorTexto& obj, const QString& TC = QString(),
                         platform::Grid* MSFlexGrid4 = nullptr);
    // Gives a floating editor the field name, length limit and lookup table of a grid column.
    void TextPropiedades(EditorCelda& Texto, qint32 Columna);

    // ---- printed lines, item counts, row detail and control totals (clscmncptes_control.cpp)

    // Whether the used rows of the three grids plus `Agragarle` fit the printed-line limit of
    // the voucher type and letter. With `LineasAnteriores` -1, `CantLineas` already holds it.
    bool ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, const platform::Grid* MSFlexGrid1,
                                  const platform::Grid* MSFlexGrid2, const platform::Grid* MSFlexGrid3,
                                  qint16* CantLineas = nullptr, qint16* CantLineasUsadas = nullptr,
                                  qint32 Agragarle = 0, qint16 LineasAnteriores = 0);
    // Used rows of the three grids; per grid and the articles' quantities when asked.
    qint32 CuentaItems(const platform::Grid* MSFlexGrid1, const platform::Grid* MSFlexGrid2,
                       const platform::Grid* MSFlexGrid3, qint32* CantTareas = nullptr,
                       qint32* CantArticulos = nullptr, qint32* CantOtrosConceptos = nullptr,
                       double* TotUnidades = nullptr);

    // The caller's status bar: panels numbered from 1, each with a key and a text.
    struct Panel {
        QString Key;
        QString Text;
    };
    struct BarraEstado {
        QList<Panel> Panels;
        Panel& panel(int numero); // error 35600 (index out of bounds) outside 1..count
    };
    // The voucher form's tabs: 0 tasks, 1 articles, 2 other concepts.
    struct Pestanas {
        QList<bool> TabVisible;
        QStringList TabCaption;
    };
    void MuestraDetalleTareas(const platform::Grid& MSFlexGrid1, BarraEstado& StatB);
    void MuestraDetalleArticulos(const platform::Grid& MSFlexGrid2, BarraEstado& StatB, qint32 Columna = 0);
    void MuestraDetalleOtrosConceptos(const platform::Grid& MSFlexGrid3, BarraEstado& StatB);
    void MuestraDetalle(const QString& Detalle, BarraEstado& StatB, qint32 Columna = 0);
    // Fills the control-totals grid: one row per visible tab, the articles broken down by
    // article, rubro or article type.
    void TotalizadorControl(const platform::Grid* MSFlexGrid1, const platform::Grid* MSFlexGrid2,
                            const platform::Grid* MSFlexGrid3, platform::Grid& MSFlexGrid4,
                            const Pestanas& SSTab1, bool AbiertoPorRubro = false,
                            bool AbiertoPorTipo = false);

    // ---- pipe lists of series, lots and positions (vouchers/lots/clscmncptes_listas.cpp)

    // Every item of a list, trimmed, followed by one empty slot.
    void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo);
    qint32 Cantidad_Series_Lotes(const QString& Pipes);
    // The item at a 1-based position, as written; "" when there is none.
    QString ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion);
    // 1-based position of the value; items + 1 when absent; 0 for a list without "|".
    qint32 Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);
    // The distinct items for display, each after one blank.
    QString StrSerieLote(const QString& Serie_Lote);
    // Items that the two parallel lists give: distinct non-blank pairs, or all of them.
    qint32 Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes,
                               bool SinConsolidar = false);
    // The lot paired with the first positive value; both lists lose their CHR(255) marks.
    QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote);
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                        QStringList& ArrLote);
    // CHR(255) before every separator that closes an item.
    QString InsertaCHR255(const QString& iPipe);

    // ---- lot, serial and position prompts (vouchers/lots/clscmncptes_lotes.cpp)

    // Incoming stock: the operator types the lots or serial numbers of the line's units in the
    // lot and serial dialog, which shows the line's earlier lists. A quantity of 0 gives two
    // empty lists without opening it; so does a cancelled dialog.
    void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                       QString& SerieNvo, QString& LoteNvo, bool Serie = false, bool Lote = false,
                       bool Talle = false);
    // Outgoing stock: the operator chooses among the lots and serials in stock in the deposit
    // (an empty `Deposito` becomes the default deposit, written back), less what the other
    // lines of the same article take in `Grilla`; the earlier choice is shown again. Without
    // `MostrarForm` the proposal is accepted unseen. The new lists are lot-CHR(255)-serial
    // items and their quantities; the operator may agree to make their sum the new `Cantidad`.
    // A quantity of 0 returns at once; a cancelled or refused choice gives the earlier lists.
    void PideSerieLote_Salidas(const platform::Grid& Grilla, const QString& Articulo, const QString& Descripcion,
                               double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                               QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie, bool Talle,
                               QString* Deposito = nullptr, bool MostrarForm = false);
    // What the lines of `Articulo` in the articles grid hold, as two parallel lists (lots and
    // quantities), leaving out the row `FilaExcluida` (-1: none). A line whose lists have
    // different lengths gets empty items, so the pairs of the lines that follow stay in step.
    void CuentaLotesEnGrilla(const platform::Grid& Grilla, const QString& Articulo, QString& LotesEnGrid,
                             QString& CantidadesEnGrid, int FilaExcluida = -1);
    // The positions (and lots) of the deposit a line's quantity comes from or goes to, in the
    // position and lot dialog; earlier lists are shown again, else a proposal. A quantity of 0
    // gives two empty lists without opening it; so does a cancelled dialog.
    void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                          const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                          QString& PosicionNVO, QString& LoteNvo, bool Posicion = false, bool Lote = false);

    // ---- the loader of a stored voucher (clscmncptes_carga*.cpp)

    // Loads a stored voucher into the three grids laid out by InicializaGrids: its task lines,
    // article lines and other concepts, converting an order into an invoice or a delivery note
    // into a credit note on the way. `LrcsCpte`, when given, receives the header recordset.
    void AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                 platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                                 platform::Grid* MSFlexGrid3, const QVariant& Inicializar = QVariant(),
                                 platform::db::Recordset* LrcsCpte = nullptr, bool Compras = false,
                                 const QString& Proveedor = QString(), qint16* IdRepartoRM = nullptr,
                                 bool ConvertirMoneda = false, const QString& WhrTareas = QString(),
                                 const QString& CpteDestino = QString(), QString* LetraDestino = nullptr,
                                 const QVariant& esModificacion = false,
                                 const QString& WhrInsumos = QString());
    // The quantity of an article still pending on a voucher (ordered less applied, never below
    // 0); `Aplicado` receives the quantity already applied.
    double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                           double& Aplicado);

    // ---- stock posting, stock entry, voucher sign and stock balances (clscmncptes_stock*.cpp)

    // The optional arguments of a stock posting, with their defaults; the posting writes back
    // HayError, SQLTemp, LoteFijo (an automatic lot drawn) and the prepared forms of the
    // deposits, motive and origin (quoted codes or "NULL").
    struct ParametrosStock {
        QString IdDeposito;        // "ELDELGRID": each line's own (column Deposito)
        QString IdDepositoDestino; // of a transfer
        QString IdMotivoStock;     // "ELDELGRID": each line's own (column MotivoStock)
        QString TcOrigen;          // "ELDELGRID": from each line (column CpteOrigen)
        QString ComprobanteOrigen; // "ELDELGRID": from each line (column CpteOrigen)
        bool EsTransferencia = false;
        QString Cuenta = QStringLiteral("PorDefault"); // "PorDefault": each article's supplier account
        bool GeneraSentenciaSQL = false;                // collect the statements in SQLTemp
        QString SQLTemp;
        bool HayError = false;
        QString IdTecnico = QStringLiteral("Null");
        QString LoteFijo; // lot of entering items without one; receives an automatic lot
        QString Aduana;
        QString LoteOrigen;
        qint16 SignoRemota = 0; // 1 entering, -1 leaving; 0 the voucher type's sign
        bool MuestraCartel = false;
        QString IdVendedor;
        float SecuenciaFija = 0;
        QString ArtMoneda = QStringLiteral("   1");
        platform::Currency ArtCotizacion = platform::Currency::fromRaw(platform::Currency::Scale);
    };

    // Posts the articles grid of a voucher to stock: one V_MV_STOCK row per pass, line and lot
    // or serial item (a transfer leaves the origin and enters the destination, a production
    // order enters its marked lines and takes out the others), the discharge of the inputs of
    // articles made of inputs under a stock voucher PE of its own, the reception date of the
    // purchase order of an invoice or delivery note received against it, and the voucher's
    // stock accounting entry. Every value is checked first: a line without deposit or motive,
    // a lot or serial list that does not add up to the line's quantity, an unknown voucher
    // type, a user without business unit are told to the operator and nothing is written. The
    // whole posting (its reads, the numbers it needs: automatic lot, PE id, entry number, and in
    // run mode its rows) is one transaction: any failure ends it, takes everything back and is
    // told once. Collect mode (GeneraSentenciaSQL) appends the very same statements to SQLTemp,
    // each after a carriage return, for the caller to run; a caller that runs them inside its own
    // stockdb::enTransaccion, around the posting, takes the posting's numbers into its own
    // transaction, so they go with the voucher or not at all. HayError comes back true whenever
    // the posting did not end whole; the operator has then been told once, or is told by the
    // caller's transaction once it has been undone.
    void ActualizaStock(platform::Grid& MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                        const QString& IdComplemento, const QString& fecha, ParametrosStock& Parametros);

    // The stock accounting entry of a voucher's articles grid, as SQL text (each statement after
    // CR LF): a motive line for the total on the motive's account and one line per accounting
    // account of the articles on the other side, balanced whatever the signs of the amounts.
    // Movement types 1 to 5 take the motive of the settings (delivery note, loan, transfers,
    // reception of a purchase order); 99 is the cost of goods sold of a sale, numbered as a
    // voucher CMV of its own (TC, Suc, Nro and Letra receive it). SoloRegistro 0 takes the whole
    // grid (nothing when the voucher already has an entry), n only line n (a line already on
    // the same account and side adds to it). The entry number is reserved per period, month
    // and register type. Empty when AsientosXStock is off, for the voucher types without a
    // stock entry, or when there is nothing to book. `Secuencia` is the first line's sequence
    // and comes back one past the last. `Fallo`, when given, tells a failure the operator was
    // told of (the result is then empty too).
    QString GeneraAsientoStock(platform::Grid& Grid, QString& eMotivoStock, QString& TC, QString& Suc, QString& Nro,
                               QString& Letra, const QString& fecha, bool& EsDebito, qint16 TipoMov,
                               qint32 SoloRegistro = 0, qint16* Secuencia = nullptr, bool* Fallo = nullptr);
    // The same entry as statements (its lines as rows to insert), for a posting that runs them
    // with their values bound; appended to `Salida`.
    void GeneraAsientoStock(stockdb::Sentencias& Salida, platform::Grid& Grid, QString& eMotivoStock,
                            QString& TC, QString& Suc, QString& Nro, QString& Letra, const QString& fecha,
                            bool& EsDebito, qint16 TipoMov, qint32 SoloRegistro = 0,
                            qint16* Secuencia = nullptr, bool* Fallo = nullptr);

    // The stock sign of a voucher type (+1 in, -1 out) or, with LibroIVA, its VAT-book sign.
    // 0 after telling the operator that the type does not exist.
    qint16 ObtieneSignoComprobante(const QString& TC, bool LibroIVA = false);
    // Whether a movement of type "spnl" comes from the voucher.
    bool TieneSPNL(const QString& Tcp, const QString& IdCptep);
    // The next automatic lot number, reserved (Stock::ReservarLoteAutomatico).
    QString ObtieneLoteAutomatico();

    // Stock balance of an article. Lot and serial "Ignorar" (any case): the unit balance of the
    // deposit (default deposit when "Ignorar", written back) in the unit (the article's own
    // when "Ignorar", written back); otherwise the sum of the lots and serials table narrowed by
    // deposit, lot, serial and position when given.
    double ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                        const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad);
    // The balance of one lot of an article in a deposit; lot "" sums the rows without lot.
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);
    // The balance in the base unit and, when a unit is asked, the same in that unit.
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);

private:
    // The entry number of the last line-by-line stock entry (its later lines share it).
    qint32 mUltimoAsiento = 0;

public:

    // ---- look-ups, relations and the action log (clscmncptes_consultas.cpp)

    // Records one action on a voucher in V_MV_CPTEACCIONES: creation (`lEsAlta`), else a
    // modification (`lEsModificacion`), else a deletion. With `GeneraSentencia` the INSERT is
    // handed back in `SentenciaSQL` instead of run. Never reports a failure: the row is simply
    // not written. `NroAsiento` is accepted for the callers' sake; the log has no column for it.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                         bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = false,
                         QString* SentenciaSQL = nullptr, const QString& NroAsiento = QString(),
                         const QString& Cuenta = QString(), const QString& ProcesoLote = QString());

    // Lets the operator pick a voucher of type `TC` in the voucher picker, narrowed by the
    // caller's SQL condition `Filtro`; the chosen id goes to `Respuesta` (empty when none was
    // chosen), with its complement and supplier when asked for.
    void ConsultaComprobante(const QString& TC, QString& Respuesta, const QVariant& Filtro = QVariant(),
                             QString* IdComplemento = nullptr, QString* Proveedor = nullptr);
    // Balance of the real charges applied to an account; 0 when there are none.
    platform::Currency ImporteCargosReales(const QString& Cuenta);
    // Gives the caller's charges-control form its customer and `Matricula` (properties of
    // those names) and shows it modally. A form without them raises error 438.
    void ControlDeCargosReales(QObject* FrmCtrlCargosReales, const QString& Cliente,
                               const QString& Matricula = QString());
    // Whether a voucher names this one (type, id and complement) as its origin; cancelled
    // ones count only with `TenerEnCuentaAnulados`.
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                         const QString& Complemento = QString(),
                                         bool TenerEnCuentaAnulados = false);
    // Sum of the amounts of the live vouchers that originate from this one.
    platform::Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);

    // The voucher picker is a form of the query forms library, which sits above this one: that
    // library (or the program) registers how to create it. The picker exposes the text
    // properties TC, Filtro, NroComprobante, IdComplemento and Proveedor.
    using FabricaSelector = std::function<QObject*()>;
    static void RegistrarSelector(FabricaSelector fabrica);

private:
    double mPIVA = 0;
    double mPIVARec = 0;
    bool mAsientosXStock = false;
};
