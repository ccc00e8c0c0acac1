/*
 * Registers, under each dialog class's meta-object name, a factory that builds that dialog's
 * window around the instance; the static cast requires the dialog passed under that name to be of
 * that class.
 */
#include "vouchers/lots/forms/dialogoslotes.h"

#include "vouchers/lots/forms/frmcargalotesyseries.h"
#include "vouchers/lots/forms/frmloteyposicion.h"

void registrarDialogosLotes() {
    DialogoLotes::RegistrarVentana(QString::fromLatin1(CargaLotesySeries::staticMetaObject.className()),
                                   [](DialogoLotes& d) -> QObject* {
                                       return new FrmCargaLotesySeries(static_cast<CargaLotesySeries&>(d));
                                   });
    DialogoLotes::RegistrarVentana(
        QString::fromLatin1(LoteyPosicion::staticMetaObject.className()),
        [](DialogoLotes& d) -> QObject* { return new FrmLoteyPosicion(static_cast<LoteyPosicion&>(d)); });
}
