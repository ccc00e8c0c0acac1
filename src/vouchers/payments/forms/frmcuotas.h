#pragma once

#include "vouchers/payments/cuotas.h"

#include <QDialog>
#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cobranzas con Tarjetas de Crédito. ": the card account's plans, the instalments chosen, the
// surcharge and the card data. Its rules are DialogoCuotas's.
class FrmCuotas : public QDialog, public DialogoCuotas {
    Q_OBJECT
public:
    explicit FrmCuotas(QWidget* parent = nullptr);

    void Mostrar() override;
    void Ocultar() override;

    QMap<int, QLineEdit*> wTxtFields;
    QGroupBox* FrmBillete;
    QLabel* wLBLTARJETA;
    QLineEdit* wTxtBilletes[kPlanes];
    QLineEdit* wTxtCantidad[kPlanes];
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
