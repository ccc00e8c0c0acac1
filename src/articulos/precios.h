#pragma once

#include "platform/currency.h"

#include <QString>
#include <QtGlobal>

namespace platform {
class Grid;
}
namespace platform::db {
class Recordset;
}

// The pricing half of clsTotales: the pricing settings, the company's VAT condition and rates,
// the article price lookup and the small amount arithmetic. The cost recalculation of the rate
// table holds one; the voucher totals engine (clsTotales, vouchers/totals) is built on it.
//   precios.cpp        creation, settings, VAT condition and rates, amount methods
//   precios_lista.cpp  the article price lookup (ImporteLista) with its offers and the
//                      purchase discounts and surcharges
// Amounts are platform::Currency, percentages and rates double.
class PreciosArticulos {
public:
    // Reads the pricing settings and the company's VAT condition and rates once; a setting
    // changed later counts only for instances created afterwards.
    PreciosArticulos();

    QString mUnegocio;                 // the voucher's business unit; VerAlicIVA takes its fiscal condition
    bool mEsProveedores = false;       // input: purchases (supplier) mode
    bool gDevolucionProveedor = false; // input: a return to the supplier
    bool NoCalculaDescuentos = false;  // input: the discounts 7 to 9 of a purchase price are skipped

    // ---- VAT rates in percent, loaded by VerAlicIVA
    double gAlicIVA = 0;    // general rate
    double gAlicIvaRec = 0; // surcharge rate
    // ---- company VAT condition as read by VerAlicIVA
    QString mCondicionIvaEmpresa;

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

protected:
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

private:
    bool falloImporteLista_ = false;
    bool mFalloConfiguracion = false;

    // The working values of one price lookup (precios_lista.cpp).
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
