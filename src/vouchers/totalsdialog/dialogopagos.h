#pragma once

#include "vouchers/engine/grillas.h"
#include "vouchers/payments/controles.h"
#include "vouchers/totalsdialog/totalescomprobante.h"

#include "platform/currency.h"
#include "platform/grid/grid.h"

#include <QString>

namespace platform::db {
class Recordset;
}

// The totals dialog of a voucher (FrmMvVentasTotales) as data, and its payment side. The
// dialog is one form with two sides that share its variables: the totals side (the first tab:
// discounts, nets, VAT, perceptions, total, acceptance) is built on this class
// (TotalesDialogo), the payment side (the second tab: the payment grid with its editor, quick
// entry and quick-pick panel, payment totals with change and shortfall, the F5 lookups, and the
// validation of every totals field and payment cell, CampoValida) is here. Sources of this
// folder: diseno.cpp, pagos*.cpp, validacion.cpp.
// The window (FrmMvVentasTotales) shows these controls; it overrides the few operations that
// need one (focus, key navigation, text widths, hiding).
//
// The voucher programs read the payment rows from MSFlexGrid2 by the columns of ColPagos. The
// payment tab's totals and the credit application (TotalesDePago) are handed back to the totals
// engine as they stand.
class DialogoPagos : public TotalesDePago {
public:
    DialogoPagos();
    virtual ~DialogoPagos();
    DialogoPagos(const DialogoPagos&) = delete;
    DialogoPagos& operator=(const DialogoPagos&) = delete;

    // ---- public variables, in their declaration order (the dialog's interface); the payment
    // totals mTotalDebitos to mTotalAnticipo (but mTotalRetOTRAS) and scCuotas,
    // esSolicitudCredito, scImporte are TotalesDePago's
    QString pCtaPercepcionesOtras;
    bool PEnControladorFiscal = false;
    bool pesModificacion = false;
    QString pIdPercepIVA;
    QString pIdPercepIB;
    bool pNoHabilitarMediosDePago = false;
    bool pEsProveedores = false;
    bool pEsFacturaContado = false;
    platform::Currency pParcial;
    platform::Currency pTotalCobrarComanda;
    platform::Currency pCotizacion;
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;
    QString apTC;
    QString apCpte;
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    platform::Currency pImporteFCAnticipo;
    platform::Currency pImporteDescuento;
    platform::Currency pImporteDescuento1;
    platform::Currency pImporteDescuento2;
    platform::Currency pImporteDescuento3;
    platform::Currency pSubtotal;
    QString pAlicIVA;
    QString pAlicIVARec;
    QString pAlicIVA1;
    QString pAlicIVA2;
    QString pAlicIVA3;
    platform::Currency pImporteIVA;
    platform::Currency pImporteIVARec;
    platform::Currency pImporteIVA2;
    platform::Currency pImporteIVA3;
    platform::Currency pPercepcionOTRAS;
    platform::Currency pPercepcionIVA;
    platform::Currency pPercepcionIBrutos;
    platform::Currency pPercepcionGan;
    platform::Currency pImpuestoInterno;
    platform::Currency pimpuestoITC;
    platform::Currency pNetoGravado;
    platform::Currency pNetoGravado1;
    platform::Currency pNetoGravado2;
    platform::Currency pNetoGravado3;
    platform::Currency pNetoNoGravado;
    platform::Currency pTotal;
    platform::Currency pNetoGravado1CDto;
    platform::Currency pNetoGravado2CDto;
    platform::Currency pNetoGravado3CDto;
    QString pCondicionIVA;
    // The company's VAT condition for this voucher, as the totals engine read it; left empty,
    // the dialog reads it for the operator's business unit (ModGlobal::CondicionIvaEmpresa).
    QString pCondicionIvaEmpresa;
    bool pAcepto = false;
    platform::Currency pServiciosSinIVA;
    platform::Currency pRepuestosSinIVA;
    platform::Currency pOtrosSinIVA;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;
    platform::Currency ImpMDescuento1;
    platform::Currency ImpMDescuento2;
    platform::Currency ImpMDescuento3;
    platform::Currency ImpMDescuento4;
    platform::Currency ImpMDescuento5;
    platform::Currency mTotalRetOTRAS;
    platform::Currency pImporteIvaServicios;
    platform::Currency pImporteIvaInsumos;
    platform::Currency pImporteIvaOtrosC;
    platform::Currency pNetoGravadoServicios;
    platform::Currency pNetoGravadoInsumos;
    platform::Currency pNetoGravadoOtrosC;
    platform::Currency pNetoNOGravadoServicios;
    platform::Currency pNetoNOGravadoInsumos;
    platform::Currency pNetoNOGravadoOtrosC;
    QString pFechaCpte;
    bool pTotalManual = false;
    bool pTieneTasaIVADiferencial = false;
    bool YaPaso = false;
    QString TcCtrol;
    bool EnvioEmail = false;

    // ---- controls
    MatrizCajas TxtFields; // the 38 totals boxes, reached by DataField through ClsID
    CajaTexto txtEdit2{QStringLiteral("txtEdit2")};
    CajaTexto TxtAux1{QStringLiteral("TxtAux1")};
    CajaTexto TxtAux2{QStringLiteral("TxtAux2")};
    CajaTexto TxtTot_Debitos{QStringLiteral("TxtTot_Debitos")};
    CajaTexto TxtTot_Cobrado{QStringLiteral("TxtTot_Cobrado")};
    CajaTexto TxtTot_Creditos{QStringLiteral("TxtTot_Creditos")};
    CajaTexto TxtTot_Descuentos{QStringLiteral("TxtTot_Descuentos")};
    CajaTexto TxtAnticipo{QStringLiteral("TxtAnticipo")};
    CajaTexto TxtImporteRecargo{QStringLiteral("TxtImporteRecargo")};
    CajaTexto TxtTot_RetGan2{QStringLiteral("TxtTot_RetGan2")};
    CajaTexto TxtTot_RetIB2{QStringLiteral("TxtTot_RetIB2")};
    CajaTexto TxtTot_RetIVA2{QStringLiteral("TxtTot_RetIVA2")};
    static constexpr int kEtiquetasTotales = 22;
    Etiqueta lblTotales[kEtiquetasTotales];
    Etiqueta lbldescServicios{QStringLiteral("lbldescServicios"), QStringLiteral("Servicios")};
    Etiqueta lbldescArticulos{QStringLiteral("lbldescArticulos"), QStringLiteral("Artículos")};
    Etiqueta LblOtrosConceptos{QStringLiteral("LblOtrosConceptos"), QStringLiteral("Otros Conceptos")};
    Etiqueta lblPorcDto[3];
    Etiqueta Frame1{QStringLiteral("Frame1")};
    Etiqueta Label1{QStringLiteral("Label1"), QStringLiteral("Descuentos Múltiples")};
    Etiqueta lblTotalDescontado{QStringLiteral("lblTotalDescontado")};
    Etiqueta lblLineaDtos{QStringLiteral("lblLineaDtos"), QStringLiteral("...")};
    Etiqueta CmdCargaPercepciones{QStringLiteral("CmdCargaPercepciones")};
    Etiqueta lblVuelto{QStringLiteral("lblVuelto")};
    Etiqueta LBLTOTAL{QStringLiteral("LBLTOTAL"), QStringLiteral("Total   0.00")};
    Etiqueta Label2{QStringLiteral("Label2"), QStringLiteral("Medios de Pago")};
    Etiqueta LblDescAux{QStringLiteral("LblDescAux"), QStringLiteral("...")};
    static constexpr int kRapidos = 10;
    Etiqueta ImgMP[kRapidos]; // the quick-pick pictures: their Tag is the code a click types
    Etiqueta LblCod[kRapidos];
    Etiqueta LblMPDesc[kRapidos];
    Etiqueta Caption{QStringLiteral("Caption"), QStringLiteral("Totales")}; // the dialog's caption
    Casilla ChkNoPasarACosto{QStringLiteral("ChkNoPasarACosto")};
    Casilla ChkImprimeCobranza{QStringLiteral("ChkImprimeCobranza")};
    platform::Grid MSFlexGrid2;
    Solapas SSTab1{2};

    // ---- the form's private state, shared by its two sides (read by tests as well)
    short mIndiceFoco = 0;
    bool mErrorCampo = false; // the last field or cell check refused its value
    bool mRecalcularIVA = false;
    bool mRecalcularIVARec = false;
    bool mRecalcularIVA2 = false;
    bool mRecalcularIVA3 = false;
    QString mPorcentDescuentoAnterior;
    QString mPorcentDescuento1Anterior;
    QString mPorcentDescuento2Anterior;
    QString mPorcentDescuento3Anterior;
    QString mAlicIvaAnterior;
    QString mAlicIvaRecAnterior;
    QString mAlicIVA2Anterior;
    QString mAlicIVA3Anterior;
    QString mImporteIVAAnterior;
    QString mImpIVARecAnterior;
    QString mImpIVA2Anterior;
    QString mImpIVA3Anterior;
    QString mImpuestoIntAnterior;
    QString mPercepIVAAnterior;
    QString mPercepIbAnterior;
    bool mUsaMultiplesDescuentos = false;
    platform::Currency mParcialRecibido;
    platform::Currency mNetoGravadoRecibido;
    platform::Currency mNetoGravado1Recibido;
    platform::Currency mNetoGravado2Recibido;
    platform::Currency mNetoGravado3Recibido;
    platform::Currency mNetoNoGravadoRecibido;
    platform::Currency mServiciosSinIVARecibido;
    platform::Currency mRepuestosSinIVARecibido;
    platform::Currency mOtrosSinIVARecibido;
    bool mAceptando = false; // acceptance under way
    qint16 mIntentosSolapaPago = 0;
    QString mMedioDePagoContado; // the default payment account's short code
    platform::Currency mRecargo;
    platform::Currency mRecargoSinIVA;
    // The box being edited on the payment tab (txtEdit2, TxtAux1 or TxtAux2); F5 acts on it.
    CajaTexto* EditorActivo = nullptr;
    // What the instalments dialog returned for the card account being validated.
    qint16 mCuotasTarjeta = 0;
    platform::Currency mImporteTarjeta;
    platform::Currency mRecargoTarjeta;

    // ---- payment side
    void InicializaGrids();
    void TextPropiedades(CajaTexto& Texto, int Columna);
    // Totals the payment rows into the boxes of the payment tab; `lerror` becomes true when a
    // row pays back exactly the vouchers' total (a duplicate).
    void ObtieneTotales(bool* lerror = nullptr);
    void Tot_Retenciones();
    void MuestraVuelto();
    void MediosPagoDefault();
    // The vouchers' total changed (a discount, a rate, a perception): the amount the default
    // payment proposed in the quick entry follows the new balance, unless the operator typed
    // another amount over it.
    void PropuestaSigueAlTotal();
    void PintarImportes();
    bool CargoMediosDePago();
    bool PagoCpteMPDuplicado(const QString& Tco, const QString& Banco, const QString& Cheque, int& Enfila);
    void PagoCpteMPVaciaLinea(int Enfila);

    void MsflexKey(int KeyCode);
    void EditKeyCode(int KeyCode, int Shift);
    void MsflexGridEdt(int KeyAscii);
    void MSFlexGrid2_EnterCell();
    void MSFlexGrid2_LeaveCell();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_KeyPress(int& KeyAscii);
    void MSFlexGrid2_DblClick();
    void MSFlexGrid2_KeyDown(int KeyCode, int Shift);
    void txtEdit2_GotFocus();
    void txtEdit2_KeyPress();
    void txtEdit2_KeyDown(int KeyCode, int Shift);
    void txtEdit2_LostFocus();

    void TxtAux1_GotFocus();
    void TxtAux1_KeyDown();
    void TxtAux1_KeyPress(short& KeyAscii);
    void TxtAux1_LostFocus();
    void TxtAux2_GotFocus();
    void TxtAux2_KeyPress(short& KeyAscii);
    void TxtAux2_LostFocus();
    void ImgMP_Click(int Index);
    void LblCod_Click(int Index) { ImgMP_Click(Index); }
    void LblMPDesc_Click(int Index) { ImgMP_Click(Index); }

    void CmdConsultar();
    void AgregaCheque(const QString& CodBanco, const QString& NroCheque);
    void VerCuotas(const QString& pCuenta, qint16& Cuotas, platform::Currency& ImporteTJT,
                   platform::Currency& ImporteRecargoTJT, platform::Currency& SaldoPagar, QString& lSocio,
                   QString& lCupon, QString& lAutorizo);

    // Validates one box by its DataField: a totals box, or a payment editor standing for the
    // cell of the grid's current row. A refusal is shown in a message box and leaves
    // mErrorCampo true; so does a check that could not be made.
    void CampoValida(CajaTexto& Texto);

    // ---- the totals side
    virtual void CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) = 0;
    virtual void RecalculaPercepcion(bool ForzarRecalcular) = 0;
    virtual void TxtFields_KeyDown(int index, int KeyCode, int Shift) = 0;

    // ---- what needs the window; alone, the logic records what it asked for
    // Gives the focus to the control of that name ("TxtAux1", "TxtFields12", "MSFlexGrid2",
    // "CmdAceptar"); false when it cannot take it.
    virtual bool Enfocar(const QString& control);
    // Enter and Down move the focus to the next control, Up to the previous one.
    virtual void MoverFoco(int KeyCode);
    // Width of a text in the form's font, in twips.
    virtual int AnchoTexto(const QString& texto) const;
    // Pending window events run.
    virtual void DejarPasarEventos() {}
    QString FocoPedido; // the last control the logic gave the focus to

    // The box of a totals field; the box of index 0 when none has that DataField.
    CajaTexto& Campo(const QString& DataField);
    // The amount a box shows.
    platform::Currency Importe(const CajaTexto& caja) const;
    platform::Currency ImporteCampo(const QString& DataField);

protected:
    // The controls and the private state as the form's design has them.
    void Diseno();
    // The running program's setting of the print-receipt choice.
    static QString ClaveImprimeRecibo();
    // Balance of the payment tab: debits and surcharge less what was collected.
    platform::Currency Saldo() const;

private:
    void commitEditor();
    void siguienteFila();
    void pruebaDesplazamiento();
    void moverseA(int fila, int columna);
    void cambioDePagoPorDefecto(int fila, platform::Currency saldo, bool& error);
    // The balance proposed in the quick entry (code, description, amount); the amount text last
    // proposed, and whether the quick entry still holds the proposal.
    void proponerEnEntradaRapida(platform::Currency saldo);
    // The default payment account (setting MedioDePagoContado) by its short code.
    bool cuentaDelContado(platform::db::Recordset& rs) const;
    QString mImportePropuesto;
    bool mHayPropuesta = false;

    // CampoValida's rules.
    void validarTotales(const QString& campo, CajaTexto& Texto, const QString& texto);
    void validarDescuento(const QString& campo, CajaTexto& Texto, const QString& texto);
    void validarCelda(const QString& campo, CajaTexto& Texto, const QString& texto);
    void validarCuenta(const QString& texto);
    void cuotasDeTarjeta(const QString& codigo, bool noPideDatos);
    void chequeDeCompra(const QString& texto);
    void bancoDeCompra(const QString& texto);
    void rehusar(const QString& mensaje);

    CajaTexto cajas_[38];
};
