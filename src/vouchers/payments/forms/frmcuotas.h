#pragma once

#include "vouchers/payments/cuotas.h"

#include "vouchers/payments/forms/ventanadialogo.h"

#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cobranzas con Tarjetas de Crédito. ": the card account's plans, the instalments chosen, the
// surcharge and the card data. Its rules are DialogoCuotas's.
class FrmCuotas : public VentanaModal<DialogoCuotas> {
    Q_OBJECT
public:
    explicit FrmCuotas(QWidget* parent = nullptr);

    QMap<int, QLineEdit*> wTxtFields;
    QGroupBox* FrmBillete;
    QLabel* wLBLTARJETA;
    QLineEdit* wTxtBilletes[kPlanes];
    QLineEdit* wTxtCantidad[kPlanes];
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
