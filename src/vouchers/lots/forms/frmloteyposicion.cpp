/*
 * Window of the position and lot dialog, with a third toolbar button for the automatic proposal
 * and no F2 handling.
 */
#include "vouchers/lots/forms/frmloteyposicion.h"

FrmLoteyPosicion::FrmLoteyPosicion(LoteyPosicion& d, QWidget* parent)
    : VentanaLotes(d,
                   {QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                    QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"),
                    QStringLiteral("Proponer Automaticamente")},
                   QStringLiteral("&Aceptar"), parent),
      datos(d) {}
