#pragma once

#include "platform/currency.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class TotalesDialogo;
namespace platform {
class Grid;
}
namespace platform::db {
class Recordset;
}

// The pricing and totals class of a voucher. One class over several sources:
//   clstotales.cpp         creation, settings, VAT condition and rates, reset, amount methods
//   clstotales_precios.cpp the article price lookup (ImporteLista) with its offers and the
//                          purchase discounts and surcharges
//   src/vouchers/totals/clstotales_*.cpp  the voucher totals (Totalizar, line totals of the
//                          grids, VAT by letter), in the library vouchers_totals
//
// The public variables carry the inputs and results of a voucher's totals. Amounts are
// platform::Currency, percentages and rates double.
class clsTotales {
public:
    // Reads the pricing settings and the company's VAT condition and rates once; a setting
    // changed later counts only for instances created afterwards.
    clsTotales();

    // ---- voucher identity
    QString apTC;
    QString apCpte;
    QString pTC;
    QString mUnegocio; // the voucher's business unit; VerAlicIVA takes its fiscal condition

    // ---- credit application of the payment
    qint16 scCuotas = 0;
    bool esSolicitudCredito = false;
    platform::Currency scImporte;

    // ---- order to collect
    platform::Currency mTotalCobrarComanda;

    // ---- global discounts
    double mDescuento = 0;
    double mDescuento1 = 0;
    double mDescuento2 = 0;
    double mDescuento3 = 0;
    platform::Currency mImporteFCAnticipo;
    platform::Currency mImporteDescuento;
    platform::Currency mImporteDescuento1;
    platform::Currency mImporteDescuento2;
    platform::Currency mImporteDescuento3;

    // ---- inputs and subtotal
    platform::Currency mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    platform::Currency mSubtotal;

    // ---- VAT rates found on the voucher, as text
    QString mAlicIVA;
    QString mAlicIVARec;
    QString mAlicIVA2;
    QString mAlicIVA3;

    // ---- VAT amounts and nets
    platform::Currency mImporteIVA;
    platform::Currency mImporteIVARec;
    platform::Currency mImporteIVA2;
    platform::Currency mImporteIVA3;
    platform::Currency mImporteNetoDelIVA;
    platform::Currency mImporteNetoDelIVA1;
    platform::Currency mImporteNetoDelIVA2;
    platform::Currency mImporteNetoDelIVA3;
    platform::Currency mNetoGravado1CDto;
    platform::Currency mNetoGravado2CDto;
    platform::Currency mNetoGravado3CDto;
    platform::Currency mImporteIVAInsumos;
    platform::Currency mImporteIVAOtros;

    // ---- perceptions and taxes
    QString mCtaPercepcionesOTRAS;
    platform::Currency mPercepcionIVA;
    platform::Currency mPercepcionOTRAS;
    platform::Currency mPercepcionIBrutos;
    platform::Currency mPercepcionGanancias;
    platform::Currency mRetencionGanancias;
    platform::Currency mImpuestoInterno;
    platform::Currency mImpuestoITC;

    // ---- totals
    platform::Currency mNetoGravado;
    platform::Currency mNetoNoGravado;
    platform::Currency mTotal;
    platform::Currency mServiciosSinIVA;
    platform::Currency mRepuestosSinIVA;
    platform::Currency mOtrosSinIVA;
    platform::Currency mTotalM3;
    platform::Currency mTotalBL;
    platform::Currency mTotalKG;

    // ---- dialog and mode
    bool Aceptar = false;
    bool NoCalculaDescuentos = false; // input: the discounts 7 to 9 of a purchase price are skipped
    // The totals dialog, created on first use by the totals engine (Totalizar, ImporteIVAREC);
    // a dialog accepted with payment rows stays here for the caller to read them.
    std::shared_ptr<TotalesDialogo> FrmMvVTotales;
    bool mNoMostrarMediosDePago = false;
    bool mEsProveedores = false; // input: purchases (supplier) mode
    bool mEsModificacion = false;
    bool mEsFacturaContado = false;
    bool PEnControladorFiscal = false;

    // ---- payment totals read back from the totals dialog
    platform::Currency mTotalDebitos;
    platform::Currency mTotalCobrado;
    platform::Currency mTotalCreditos;
    platform::Currency mTotalDescuentos;
    platform::Currency mTotalRetGan;
    platform::Currency mTotalRetIB;
    platform::Currency mTotalRetIVA;
    platform::Currency mTotalRetOTRAS;
    platform::Currency mTotalAnticipo;
    bool mTienePagos = false;
    bool mImprimirRecibo = false;
    platform::Currency mPorcentajeRetGan;
    platform::Currency mPorcentajeRetIB;
    platform::Currency mPorcentajeRetIVA;

    // ---- surcharge and cascaded discounts
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0;
    double MPorcMDescuento2 = 0;
    double MPorcMDescuento3 = 0;
    double MPorcMDescuento4 = 0;
    double MPorcMDescuento5 = 0;
    platform::Currency MImpMDescuento1;
    platform::Currency MImpMDescuento2;
    platform::Currency MImpMDescuento3;
    platform::Currency MImpMDescuento4;
    platform::Currency MImpMDescuento5;
    bool mOcultarTotales = false;

    // ---- voucher date
    QString mFechaCpte;

    // ---- VAT rates in percent, loaded by VerAlicIVA
    double gAlicIVA = 0;    // general rate
    double gAlicIvaRec = 0; // surcharge rate

    // ---- return and payment names
    bool gDevolucionProveedor = false; // input: a return to the supplier
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;

    // ---- voucher data
    platform::Currency mCotizacion;
    QString mProveedor;
    QString mTc;
    QString mSucursal;
    QString mNumero;
    QString mLetra;

    // ---- company VAT condition as read by VerAlicIVA
    QString mCondicionIvaEmpresa;

    // ---- methods

    // Back to zero totals; the VAT condition and rates are read again, the pricing settings
    // are not. Rates as text, payment totals, cascaded discounts, mode flags and inputs stay.
    void Inicializa();
    // The company's VAT condition (ModGlobal::CondicionIvaEmpresa for the voucher's business
    // unit) and the VAT rates. A company of condition 5 or 7 sells without VAT: both rates
    // are 0 unless the voucher is a purchase.
    void VerAlicIVA();

    // The cost (class 0) or a sale price (classes 1 to 8) of one article, from the article
    // master (`IdLista` empty) or from a price list of type `TipoLista`, with its offers, in
    // local currency when several currencies are used and the voucher is in local currency,
    // without the VAT a price includes, and, in purchases, with the purchase discounts and
    // surcharges. Null pointers stand for arguments left at their defaults.
    //
    // In/out: `ClasePR` (an offer may replace the class asked), `CodArticulo` (the article
    // finder may replace it by the stored code), `FechaCPte` (empty: the server's date and time).
    // Out: `TieneIVA` and `PrecioConIVA` (the price included VAT, and with how much; they keep
    // the caller's values where no VAT rule applies), `CodArtPro` (the supplier's code of the
    // price-list row), `Precio_Lista` (purchases: the price before discounts).
    // `PorcRecargo` is the voucher surcharge in percent. `MsFlexGrid`: the voucher's articles
    // grid; its current row is read and written. `SinMensajeError`: no message for an article
    // missing from the list. `CantidadOferta`: the line's quantity, for quantity offers.
    // `RsArt23`: an open article row to use instead of the finder.
    //
    // Errors go to the operator (routine "ImporteLista"): Retry runs the failing step again,
    // Ignore goes on with the next one, anything else returns the price worked out so far.
    // FalloImporteLista() then tells the caller that the price is not to be trusted.
    platform::Currency ImporteLista(const QString& IdLista, qint16& ClasePR, QString& CodArticulo,
                                    bool* TieneIVA = nullptr, platform::Currency* PrecioConIVA = nullptr,
                                    const QString& TipoLista = QStringLiteral("V"), double TasaIVA = 0,
                                    QString* FechaCPte = nullptr, double PorcRecargo = 0,
                                    const QString& MonedaCpte = QStringLiteral("1"),
                                    QString* CodArtPro = nullptr, platform::Currency* Precio_Lista = nullptr,
                                    bool esproveedores = false, platform::Grid* MsFlexGrid = nullptr,
                                    bool SinMensajeError = false, double CantidadOferta = 0,
                                    platform::db::Recordset* RsArt23 = nullptr);

    // Whether the last ImporteLista met an error, whatever the operator answered.
    bool FalloImporteLista() const { return falloImporteLista_; }
    // Whether a read of the settings failed when the instance was made: its pricing is then
    // not to be trusted.
    bool FalloConfiguracion() const { return mFalloConfiguracion; }

    // An amount of currency `Moneda` (code with or without its leading blanks) in local
    // currency. A rate given in `Cotizacion` (other than -1) is used as it is; otherwise the
    // rate of day `fecha` (empty: the server's date) is read from TA_COTIZACION, and
    // `IdCotizacion` gets that day's row id. A day without a row is told to the operator,
    // sets `lHayError` and gives 0; a rate of 0 (or none) leaves the amount unchanged.
    // Errors reach the caller.
    platform::Currency ImporteMoneda(platform::Currency Importe, bool& lHayError,
                                     const QString& Moneda = QStringLiteral("1"),
                                     platform::Currency* Cotizacion = nullptr, qint32* IdCotizacion = nullptr,
                                     QString* fecha = nullptr);
    // Importe plus its VAT at `Alic` percent; the VAT is rounded before it is added.
    platform::Currency ImporteConIva(platform::Currency Importe, double Alic) const;
    // Importe without the VAT at `Alic` percent that it includes.
    platform::Currency ImporteSinAlicIva(platform::Currency Importe, double Alic) const;
    // `PorcDto` percent of Importe.
    platform::Currency ImportePorcentajeDto(platform::Currency Importe, double PorcDto) const;
    // Importe less `PorcDto` percent of it (a negative percentage raises it).
    platform::Currency ImporteMenosPorcDto(platform::Currency Importe, double PorcDto) const;

    // ==== voucher totals engine (src/vouchers/totals/, library vouchers_totals) ============
    // The totals of a voucher from its tasks, articles and other-concepts grids (a null grid
    // is a missing one). Every operation that totals leaves the class's results untouched
    // when it fails: the operator is told why and the run ends without a half-computed figure.

    // A panel of a status bar as MuestraImporte fills it.
    struct PanelEstado {
        QString Key;
        QString Text;
    };

    // Totals the three grids by VAT rate, works out the perceptions and, unless `SoloTotalizar`,
    // hands the figures to the totals dialog, shows it (`MuestraFormTotales`; `TotalizaTarjeta`
    // accepts it unseen) and reads the accepted figures back. `Totalmanual` may be changed by
    // the figures of the VAT purchase book. True when the run ended normally; false when it was
    // left after an error, and then no public variable has changed.
    bool Totalizar(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2, platform::Grid* MSFlexGrid3,
                   const QString& CondivaCliente, const QString& Letra, bool ExIvaServicios = false,
                   bool ExIvaArticulos = false, bool ExIvaOtros = false, bool MuestraFormTotales = true,
                   const QString& Proveedor = QStringLiteral("NOENVIADO"), const QString& CondicionCpra = QString(),
                   bool SoloTotalizar = false, const QString& IDPercIB = QString(),
                   const QString& IdPercIVA = QString(), bool* Totalmanual = nullptr,
                   const QString& TcCtrol = QString(), const QString& Sucursal = QString(),
                   bool TotalizaTarjeta = false);
    // A silent run: the voucher's total, or its net (taxed plus untaxed); nothing when the run
    // failed.
    std::optional<platform::Currency>
    ObtieneImporte(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2, platform::Grid* MSFlexGrid3,
                   const QString& CondivaCliente = QString(), const QString& Letra = QString(),
                   const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                   bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    std::optional<platform::Currency>
    ObtieneImporteNeto(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2, platform::Grid* MSFlexGrid3,
                       const QString& CondivaCliente = QString(), const QString& Letra = QString(),
                       const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                       bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);

    // The VAT of an amount at `TasaIVA` percent (0: the general rate), not rounded.
    double ImporteIVA(platform::Currency Importe, double TasaIVA = 0) const;
    // The VAT surcharge of non-registered buyers (the totals dialog's customer condition "2" or
    // "6"; 0 for any other) at `AlicuotaIREC` percent, or at the general surcharge rate.
    platform::Currency ImporteIVAREC(platform::Currency Importe, platform::Currency AlicuotaIREC = {});
    // An amount without its VAT when letter `Letra` shows prices with VAT ("B", "C", or any
    // letter under final prices). Reads the VAT settings again.
    platform::Currency ImporteSinIvaSegunLetra(platform::Currency Importe, const QString& Letra, bool Exento = false,
                                               bool ClienteExento = false, double Alic = 0);
    // An amount with its VAT on letter "B" for a taxed line and customer.
    platform::Currency ImporteConIvaSegunLetra(platform::Currency Importe, const QString& Letra, bool Exento = false,
                                               bool ClienteExentoIVA = false, double Alic = 0) const;

    // The perceptions and income-tax amounts held by the class shared evenly among the lines
    // with a positive total; `Partes` gets each line's share, the shares adding up to the whole.
    platform::Currency ImporteProporcionalPercep(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                                                 platform::Grid* MSFlexGrid3,
                                                 QList<platform::Currency>* Partes = nullptr) const;
    // Always 0.
    platform::Currency ImportePercep5329() const { return {}; }

    // Line totalisers: the money cells of one line, from its price and quantity. A line whose
    // cells cannot be read is reported and left as it was. `Letra` is never changed.
    void TotalizaLineaTareas(platform::Grid& MSFlexGrid1, int Linea, const QString& Letra, const QString& IDTAREA,
                             bool TotalFinal = false, bool EsExentoDeIvaServicios = false);
    void TotalizaLineaArticulos(platform::Grid& MSFlexGrid2, int Linea, const QString& Letra,
                                const QString& IdArticulo, bool TotalFinal = false, bool EsExentoDeIvaArticulos = false,
                                bool Redondear = false, const QString& TC = QString(), bool RobaIvaProforma = false);
    void TotalizaLineaOtrosConceptos(platform::Grid& MSFlexGrid3, int Linea, const QString& Letra,
                                     bool TotalFinal = false, bool ExentoIva = false);

    // Blanks the card-surcharge lines (account of the setting CtaRecargo) of the grid given.
    void EliminaRecargoTjt(platform::Grid* MSFlexGrid3) const;
    // The total, the quantity totals by unit and a net in the panels of a status bar, and the
    // total with two decimals in a label's caption.
    void MuestraImporte(const QString& Importe, QList<PanelEstado>* StatB = nullptr, QString* LblBlack = nullptr,
                        const QString& neto = QString()) const;
    // ==== end of the voucher totals engine ====================================================

private:
    // ==== voucher totals engine: the run (src/vouchers/totals/) ===============================
    struct Corrida; // one totals run: inputs and working amounts (corrida.h)
    void calcular(Corrida& c);
    void pasadaTareas(Corrida& c) const;
    void pasadaArticulos(Corrida& c);
    void pasadaOtrosConceptos(Corrida& c);
    void pasadaPercepciones(Corrida& c);
    void sumasFinales(Corrida& c, bool silencioso);
    void libroIvaCompras(Corrida& c);
    void descuentosProveedor(Corrida& c);
    // The totals dialog held in FrmMvVTotales, created when there is none.
    TotalesDialogo& dialogo();
    void entregarAlDialogo(Corrida& c);
    void derechosDelUsuario(TotalesDialogo& d) const;
    bool mostrarDialogo(Corrida& c);
    void leerDelDialogo(Corrida& c, bool mostrado);
    void cerrarDialogo(Corrida& c);
    // The voucher's total as the totals dialog shows it on opening.
    platform::Currency totalDelDialogo(const Corrida& c) const;
    // The surcharge VAT of ImporteIVAREC for the customer's VAT condition given.
    platform::Currency ivaRecargo(platform::Currency Importe, platform::Currency AlicuotaIREC,
                                  const QString& condicion) const;
    // ==== end of the voucher totals engine ====================================================

    // Whether the voucher is sold without VAT: the company's condition (mCondicionIvaEmpresa)
    // is 5 or 7 and the voucher is no purchase.
    bool vendeSinIva() const;

    // ---- pricing settings, read at creation
    qint16 mClasePrecioOferta = 0; // 0: no offer price class
    bool mOfertaCantidadPrecioUnitario = false;
    bool mOfertaPorDescuento = false;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mMaestroArticuloConIVA = false;
    bool mCompraSoloLoDeLista = false;
    bool mPreciosFinales = false;
    bool mPreciosFinalesPerc = false;
    bool mPreciosFinalesNeto = false;
    bool mCompraImporteListaBruto = false;
    bool falloImporteLista_ = false;
    bool mFalloConfiguracion = false;

    // The working values of one price lookup (clstotales_precios.cpp).
    struct Consulta;
    void ofertaMaestro(Consulta& c, qint16& ClasePR) const;
    void ofertasLista(Consulta& c, qint16& ClasePR, const QString& FechaCPte, platform::Grid* grid,
                      double CantidadOferta) const;
    void dividirOferta(const Consulta& c, platform::Currency& precio, platform::Currency& precioConIva) const;
    // False when the gross list price ends the lookup.
    bool descuentosCompra(Consulta& c, platform::Currency& precio, platform::Currency& precioLista,
                          platform::Grid* grid) const;

    // Amount times amount, exact to the fourth decimal (half to even).
    static platform::Currency producto(platform::Currency a, platform::Currency b);
    // Whether a set has no row, as its BOF tells; a set that never opened raises 3704.
    static bool sinFilas(platform::db::Recordset& rs);

    // The running program, by its executable name. This program is none of these.
    static bool esProgramaCompras();
    static bool esProgramaPuntoDeVenta();
    // The article maintenance programs and the data-sheet editors, which show the master's
    // prices as they are.
    static bool esProgramaDeArticulos();
};
