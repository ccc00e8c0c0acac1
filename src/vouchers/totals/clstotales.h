#pragma once

#include "articulos/precios.h"
#include "vouchers/totalsdialog/totalescomprobante.h"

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

// The totals engine of a voucher, on its pricing (PreciosArticulos, src/articulos/), which
// reads the settings and the company's VAT condition and rates when it is created. One class
// over the sources clstotales_<topic>.cpp of this folder (library vouchers_totals): the reset,
// Totalizar and its silent runs, the grid passes, the perceptions, the purchase-book seed and
// supplier discounts, the line totalisers, VAT by letter, the dialog hand-over.
//
// The public variables carry the inputs and results of a voucher's totals: what an accepted
// totals dialog hands back is the record TotalesComprobante, taken whole; the rest are the
// engine's own. Amounts are platform::Currency, percentages and rates double.
class clsTotales : public PreciosArticulos, public TotalesComprobante {
public:
    // ---- voucher identity
    QString apTC;
    QString apCpte;
    QString pTC;

    // ---- order to collect
    platform::Currency mTotalCobrarComanda;

    // ---- inputs
    platform::Currency mNetoNOGravadoInsumos;

    // ---- VAT of the inputs and the other concepts
    platform::Currency mImporteIVAInsumos;
    platform::Currency mImporteIVAOtros;

    // ---- perceptions and taxes
    QString mCtaPercepcionesOTRAS;
    platform::Currency mPercepcionOTRAS;
    platform::Currency mPercepcionGanancias;
    platform::Currency mRetencionGanancias;

    // ---- quantity totals
    platform::Currency mTotalM3;
    platform::Currency mTotalBL;
    platform::Currency mTotalKG;

    // ---- dialog and mode
    bool Aceptar = false;
    // The totals dialog, created on first use by the totals engine (Totalizar, ImporteIVAREC);
    // a dialog accepted with payment rows stays here for the caller to read them.
    std::shared_ptr<TotalesDialogo> FrmMvVTotales;
    bool mNoMostrarMediosDePago = false;
    bool mEsModificacion = false;
    bool mEsFacturaContado = false;
    bool PEnControladorFiscal = false;

    // ---- other retentions and withholding percentages
    platform::Currency mTotalRetOTRAS;
    platform::Currency mPorcentajeRetGan;
    platform::Currency mPorcentajeRetIB;
    platform::Currency mPorcentajeRetIVA;

    // ---- surcharge
    double MPorcRecargo = 0;
    bool mOcultarTotales = false;

    // ---- voucher date
    QString mFechaCpte;

    // ---- payment names
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;

    // ---- voucher data
    platform::Currency mCotizacion;
    QString mProveedor;
    QString mTc;
    QString mSucursal;
    QString mNumero;
    QString mLetra;

    // ---- methods

    // Back to zero totals; the VAT condition and rates are read again, the pricing settings
    // are not. Rates as text, payment totals, cascaded discounts, mode flags and inputs stay.
    void Inicializa();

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
                   const QString& Proveedor = QStringLiteral("NOENVIADO"),
                   const QString& CondicionCpra = QString(), bool SoloTotalizar = false,
                   const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                   bool* Totalmanual = nullptr, const QString& TcCtrol = QString(),
                   const QString& Sucursal = QString(), bool TotalizaTarjeta = false);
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
    platform::Currency ImporteSinIvaSegunLetra(platform::Currency Importe, const QString& Letra,
                                               bool Exento = false, bool ClienteExento = false,
                                               double Alic = 0);
    // An amount with its VAT on letter "B" for a taxed line and customer.
    platform::Currency ImporteConIvaSegunLetra(platform::Currency Importe, const QString& Letra,
                                               bool Exento = false, bool ClienteExentoIVA = false,
                                               double Alic = 0) const;

    // The perceptions and income-tax amounts held by the class shared evenly among the lines
    // with a positive total; `Partes` gets each line's share, the shares adding up to the whole.
    platform::Currency ImporteProporcionalPercep(platform::Grid* MSFlexGrid1, platform::Grid* MSFlexGrid2,
                                                 platform::Grid* MSFlexGrid3,
                                                 QList<platform::Currency>* Partes = nullptr) const;
    // Always 0.
    platform::Currency ImportePercep5329() const { return {}; }

    // Line totalisers: the money cells of one line, from its price and quantity. A line whose
    // cells cannot be read is reported and left as it was. `Letra` is never changed.
    void TotalizaLineaTareas(platform::Grid& MSFlexGrid1, int Linea, const QString& Letra,
                             const QString& IDTAREA, bool TotalFinal = false,
                             bool EsExentoDeIvaServicios = false);
    void TotalizaLineaArticulos(platform::Grid& MSFlexGrid2, int Linea, const QString& Letra,
                                const QString& IdArticulo, bool TotalFinal = false,
                                bool EsExentoDeIvaArticulos = false, bool Redondear = false,
                                const QString& TC = QString(), bool RobaIvaProforma = false);
    void TotalizaLineaOtrosConceptos(platform::Grid& MSFlexGrid3, int Linea, const QString& Letra,
                                     bool TotalFinal = false, bool ExentoIva = false);

    // Blanks the card-surcharge lines (account of the setting CtaRecargo) of the grid given.
    void EliminaRecargoTjt(platform::Grid* MSFlexGrid3) const;
    // The total, the quantity totals by unit and a net in the panels of a status bar, and the
    // total with two decimals in a label's caption.
    void MuestraImporte(const QString& Importe, QList<PanelEstado>* StatB = nullptr,
                        QString* LblBlack = nullptr, const QString& neto = QString()) const;

private:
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
};
