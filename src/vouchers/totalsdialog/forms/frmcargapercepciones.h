#pragma once

#include "vouchers/totalsdialog/percepciones.h"

#include "vouchers/payments/forms/ventanadialogo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Carga de Percepciones": the gross-income perception of a purchase by province. Its rules are
// DialogoPercepciones's.
class FrmCargaPercepciones : public VentanaModal<DialogoPercepciones> {
    Q_OBJECT
public:
    explicit FrmCargaPercepciones(QWidget* parent = nullptr);

    QComboBox* wCmbProvincias;
    QLineEdit* wtxtImporte;
    QToolButton* imgAgregar;
    QToolButton* imgEliminar;
    QTreeWidget* wLstPercepciones;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
