#pragma once

#include "vouchers/totalsdialog/percepciones.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Carga de Percepciones": the gross-income perception of a purchase by province. Its rules are
// DialogoPercepciones's.
class FrmCargaPercepciones : public QDialog, public DialogoPercepciones {
    Q_OBJECT
public:
    explicit FrmCargaPercepciones(QWidget* parent = nullptr);

    void Mostrar() override;
    void Ocultar() override;

    QComboBox* wCmbProvincias;
    QLineEdit* wtxtImporte;
    QToolButton* imgAgregar;
    QToolButton* imgEliminar;
    QTreeWidget* wLstPercepciones;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
