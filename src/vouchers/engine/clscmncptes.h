#pragma once

#include "platform/currency.h"

#include <QString>
#include <QVariant>

#include <functional>

class QObject;
namespace platform {
class Grid;
}

// The common voucher class shared by the suite's voucher programs. Its members live in one
// source file per concern (clscmncptes_<concern>.cpp); each adds its own block below.
class ClsCmnCptes {
public:
    // ---- stock posting, stock entry, voucher sign and stock balances (clscmncptes_stock*.cpp)

    // Set by the caller when the voucher in hand is a supplier's debit note (VAT-book sign).
    bool DebitoProveedor = false;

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
    // type, a user without business unit are told to the operator and nothing is written. Run
    // mode writes all of it in one transaction (all of it or nothing); collect mode
    // (GeneraSentenciaSQL) appends the very same statements to SQLTemp, each after a carriage
    // return, for the caller to run. Numbers the posting needs (automatic lot, PE id, entry
    // number) are reserved as it goes. HayError comes back true whenever the posting did not
    // end whole; the operator has then been told once.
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
    // The instance's stock-entry state: the setting AsientosXStock when it was created, and the
    // entry number of the last line-by-line entry (its later lines share it).
    bool mAsientosXStock = leeAsientosXStock();
    qint32 mUltimoAsiento = 0;
    static bool leeAsientosXStock();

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
};
