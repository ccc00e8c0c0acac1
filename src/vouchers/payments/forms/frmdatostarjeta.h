#pragma once

#include "vouchers/payments/datostarjeta.h"

#include "vouchers/payments/forms/ventanadialogo.h"
#include <QMap>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Datos Tarjeta de Crédito": the card data of a card payment row. Its rules are
// DialogoTarjeta's.
class FrmDatosTarjeta : public VentanaModal<DialogoTarjeta> {
    Q_OBJECT
public:
    explicit FrmDatosTarjeta(QWidget* parent = nullptr);

    QLabel* wlblTarjeta;
    QMap<int, QLineEdit*> wTxtFields; // every box but the observations
    QPlainTextEdit* Observaciones_;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void navegar(CajaTexto& caja, int KeyCode);
};
