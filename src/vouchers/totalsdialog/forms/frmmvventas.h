#pragma once

#include "vouchers/totalsdialog/frmmvventas.h"

#include <QWidget>

class QToolButton;
namespace platform {
class FlexGrid;
}

// "Form1": the placeholder of the suite's sales form, with the controls the totals code uses:
// the other-concepts grid, a second grid and the print toolbar. Nothing shows it.
class FrmMvVentas : public QWidget, public MiembrosVentas {
    Q_OBJECT
public:
    explicit FrmMvVentas(QWidget* parent = nullptr);

    void setBotonImpresion(int boton, int valor) override;

    platform::FlexGrid* wMSFlexGrid3;
    platform::FlexGrid* wMSFlexGrid1;
    QToolButton* TbarImpBotones[5];
};
