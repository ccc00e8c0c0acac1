#pragma once

#include "vouchers/lots/forms/ventanalotes.h"
#include "vouchers/lots/loteyposicion.h"

// "Posiciones": the window of the position and lot dialog.
class FrmLoteyPosicion : public VentanaLotes {
    Q_OBJECT
public:
    explicit FrmLoteyPosicion(LoteyPosicion& datos, QWidget* parent = nullptr);

    LoteyPosicion& datos;

protected:
    void botonToolbar(int Boton) override { datos.Toolbar1_ButtonClick(Boton); }
};
