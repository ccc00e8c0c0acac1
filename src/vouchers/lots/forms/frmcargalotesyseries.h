#pragma once

#include "vouchers/lots/cargalotesyseries.h"
#include "vouchers/lots/forms/ventanalotes.h"

// "Numeros de Serie": the window of the lot and serial dialog. F2 accepts wherever the focus is.
class FrmCargaLotesySeries : public VentanaLotes {
    Q_OBJECT
public:
    explicit FrmCargaLotesySeries(CargaLotesySeries& datos, QWidget* parent = nullptr);

    CargaLotesySeries& datos;

    void Form_KeyDown(int& KeyCode, int Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void botonToolbar(int Boton) override { datos.Toolbar1_ButtonClick(Boton); }
};
