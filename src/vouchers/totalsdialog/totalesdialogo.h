#pragma once

#include "vouchers/totalsdialog/dialogopagos.h"
#include "vouchers/totalsdialog/percepciones.h"

#include "platform/error.h"

#include <memory>
#include <optional>

class MiembrosVentas;

namespace ModGlobal {
// Program-wide flags of the totals dialog, False at start. The first two make the dialog
// accept itself once on screen or at every activation (only read here); gEnviaEmail asks the
// sales form to send the voucher by e-mail after acceptance (only written here).
extern bool gAceptaTotalesAlCargar;
extern bool gAceptaTotalesAlActivar;
extern bool gEnviaEmail;
} // namespace ModGlobal

// The totals dialog of a voucher ("Totales") as data and logic: the totals side on top of the
// payment side (DialogoPagos). The voucher totals engine drives it:
//   1. Crear() it (or keep the one it holds), set apTC, apCpte, pCondicionIVA and then the inputs;
//   2. Cargar() before touching any control (the set-up runs when needed), then optionally
//      CalcularTotales, InicializaGrids, MediosPagoDefault, the boxes' Enabled;
//   3. set pTotalCobrarComanda, pTotal, YaPaso, TcCtrol, PEnControladorFiscal;
//   4. MostrarModal(): true when accepted; or, without showing, ObtieneTotales;
//   5. read the results back when accepted; read the payment rows from MSFlexGrid2 by ColPagos;
//   6. Descargar() unless pCargoMediosDePago (a kept dialog is set up afresh by its next Cargar).
// Every result variable is reset by the set-up: nothing of one voucher reaches the next.
class TotalesDialogo : public DialogoPagos {
public:
    TotalesDialogo();
    ~TotalesDialogo() override;

    // The dialog with its window when the window library registered one, else the logic alone.
    static std::unique_ptr<TotalesDialogo> Crear();

    // ---- life cycle
    // Runs the set-up unless the dialog is loaded for the run under way. False when the
    // set-up was abandoned (the operator left it after an error).
    bool Cargar();
    bool Cargado() const { return cargado_; }
    // The error that ended the last set-up half way (the operator saw it); none when it ran whole.
    const std::optional<platform::Error>& ErrorDeCarga() const { return errorDeCarga_; }
    void Descargar();
    // Shows the dialog modally and answers pAcepto. Every acceptance starts from pAcepto False:
    // a dialog that cannot be shown, or whose set-up was abandoned, answers False.
    bool MostrarModal();
    void Form_Load();
    void Form_Activate();

    // ---- totals (also the engine's)
    void CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) override;
    void RecalculaPercepcion(bool ForzarRecalcular) override;
    platform::Currency ImportePorcentajeDto(platform::Currency Importe, double PorcDto) const;
    platform::Currency ImporteMenosPorcDto(platform::Currency Importe, double PorcDto) const;

    // ---- focus, keys and tabs
    void TxtFields_GotFocus(int Index);
    void TxtFields_LostFocus(int Index);
    void TxtFields_Validate(int Index);
    void Resalta(int lIndex, bool Resaltado);
    void TxtFields_KeyDown(int index, int KeyCode, int Shift) override;
    void Form_KeyDown(int& KeyCode, int Shift);
    void CmdConsulta_Click();
    void SSTab1_Click(int PreviousTab);

    // ---- perceptions by province
    void CmdCargaPercepciones_Click();
    DialogoPercepciones& Percepciones();

    // ---- acceptance
    void CmdAceptar_Click();
    void Command1_Click(); // "Aceptar / enviar e-mail"
    void Command2_Click(); // "Aceptar e imprimir"
    void CmdCancelar_Click();
    void Aceptar();
    bool DatosValidos();
    void CargarValores();
    // The figures the dialog hands back to the totals engine, as the voucher keeps them:
    // amounts with `decimales` (4 on letter "B": as they are; otherwise as shown) and the
    // payment tab's totals as its boxes show them (an empty box becomes "0"). `mostrado`:
    // whether the dialog was shown; without a display the subtotal is the one its box shows.
    TotalesComprobante Resultado(int decimales, bool mostrado);

    // ---- receipt numbering and accounting look-ups
    void AsignarNumeroComprobante();
    QString FNTC();
    QString ObtieneEQCpteCont(const QString& TC);
    QString ObtieneTipoRegCont();
    QString NumerarEnBaseA(QString TC);

    // ---- auxiliary
    void BlanqueaFila(platform::Grid& MsFlexGrid, int Fila, int Desde);
    bool EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer);

    // ---- what needs the window
    // Shows the window modally; alone the logic cannot.
    virtual void MostrarVentana() {}
    // Hides the window: the modal show returns.
    virtual void Ocultar() { oculto_ = true; }
    // Posts a key press to the program's keyboard input, handled once the running event ends.
    virtual void EncolarTecla(int KeyCode) { teclaEncolada_ = KeyCode; }
    // The common look of the suite's forms.
    virtual void AplicarAspecto() {}

    bool Oculto() const { return oculto_; }
    int TeclaEncolada() const { return teclaEncolada_; }

private:
    void restablecer();
    void cascadaDescuentos();
    void descuentosDeSeccion();
    void mostrar(const QString& campo, platform::Currency importe, bool miles = false);
    void mostrarPorcentaje(const QString& campo, double porcentaje);
    // The total as the sum of the figures shown, in its box and as the payment side's debit.
    void mostrarTotal();
    bool AlicuotasValidas();
    bool aceptacionTerminada();
    // Accepts as if the button `boton` (botonPedido_) had been pressed.
    void aceptarCon(int boton);
    void entregarRecargo();
    // Reserves the next number of the receipt's numbering range (branch, number, and the letter
    // the range gives). False when none was taken; the operator was told why.
    bool ReservarNumeroRecibo(const QString& Tipo, QString& Letra, QString& Sucursal, QString& Numero);

    // Whether this voucher is sold without VAT (the company's condition 5 or 7, and no
    // purchase); settled by the set-up.
    bool ventaSinIva_ = false;
    bool cargado_ = false;
    bool conservado_ = false; // kept loaded after an accepted run
    std::optional<platform::Error> errorDeCarga_;
    bool oculto_ = false;
    int teclaEncolada_ = 0;
    int botonPedido_ = 0; // the sales form's print toolbar button an accept is to press
    std::unique_ptr<DialogoPercepciones> percepciones_;
};
