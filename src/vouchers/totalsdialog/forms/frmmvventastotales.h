#pragma once

#include "vouchers/payments/forms/ventanadialogo.h"
#include "vouchers/totalsdialog/totalesdialogo.h"

#include <QMap>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace platform {
class FlexGrid;
}

// "Totales": the totals and payments dialog of a voucher, with its two tabs ("&Totales" and
// "Carga de &Medios de pago") and its buttons. What it shows and what its events do are
// TotalesDialogo's; this window lays the controls out, follows their models and hands the
// operator's keys, clicks and focus changes to the handlers. The dialog previews every key
// (F2 accepts, F5 looks up, Esc cancels, Shift+Enter changes tab).
class FrmMvVentasTotales : public VentanaDialogo<TotalesDialogo> {
    Q_OBJECT
public:
    explicit FrmMvVentasTotales(QWidget* parent = nullptr);

    // ---- the window's share of the dialog
    void MostrarVentana() override;
    void Ocultar() override;
    void EncolarTecla(int KeyCode) override;
    void AplicarAspecto() override;
    bool Enfocar(const QString& control) override;
    void MoverFoco(int KeyCode) override;
    int AnchoTexto(const QString& texto) const override;
    void DejarPasarEventos() override;

    // ---- widgets, named as their controls
    QTabWidget* wSSTab1;
    QGroupBox* FrameTot;
    QMap<int, QLineEdit*> wTxtFields;
    QLabel* wlblTotales[kEtiquetasTotales];
    QGroupBox* wFrame1;
    QPushButton* wCmdCargaPercepciones;
    QCheckBox* wChkNoPasarACosto;
    platform::FlexGrid* wMSFlexGrid2;
    QLineEdit* wtxtEdit2;
    QLineEdit* wTxtAux1;
    QLineEdit* wTxtAux2;
    QLabel* wLblDescAux;
    QLabel* wLBLTOTAL;
    QLabel* wlblVuelto;
    QLabel* wLabel2;
    QToolButton* wImgMP[kRapidos];
    QLabel* wLblCod[kRapidos];
    QLabel* wLblMPDesc[kRapidos];
    QGroupBox* FrmTotales;
    QCheckBox* wChkImprimeCobranza;
    QGroupBox* FrmBtn;
    QPushButton* CmdAceptar;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* CmdConsulta;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void construirTotales(QWidget* solapa);
    void construirPagos(QWidget* solapa);
    void conectar();
    int indice(const QObject* caja) const;
    bool teclaDelFormulario(QKeyEvent* e);
    void enviarTeclaPendiente();

    int teclaPendiente_ = 0;
};

// Registers the windows of the totals dialog, the perceptions dialog and the sales form.
void registrarDialogoTotales();
