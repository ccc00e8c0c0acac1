#pragma once

#include "vouchers/payments/cotizmoneda.h"

#include "vouchers/payments/forms/ventanadialogo.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UCPadlix;

// "Ingrese Moneda y Cotización": the currency, rate, quantity and amount of a payment in foreign
// currency, with the numeric keypad. Its rules are DialogoCotiz's.
class FrmCotiz : public VentanaModal<DialogoCotiz> {
    Q_OBJECT
public:
    explicit FrmCotiz(QWidget* parent = nullptr);

    void Siguiente() override;

    QGroupBox* Frame1;
    QComboBox* wCmbMoneda;
    QLineEdit* wTxtCotiz;
    QLineEdit* wTxtCantidad;
    QLineEdit* wTxtImporte;
    QPushButton* CmdOK;
    QPushButton* CmdCancelar;
    UCPadlix* UCPadlix1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Registers the window of the currency, card data and instalments dialogs.
void registrarDialogosPago();
