#include "data/forms/frmaccesodialogo.h"
#include "lookup/forms/dialogosconsulta.h"
#include "platform/environment.h"
#include "platform/widgets/qtoperator.h"
#include "rates/forms/frmtacotizacion.h"
#include "shell/forms/dll_display.h"
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/lots/forms/dialogoslotes.h"
#include "vouchers/query/forms/frmconscomprobantes.h"
#include "vouchers/totalsdialog/forms/frmmvventastotales.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Read once, then overwritten: the session's password is not left in the process list.
    const QString lineaDeComandos = platform::environment::tomarLineaDeComandos(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cotizaciones"));
    platform::QtOperator qtOperator;
    platform::setOperator(&qtOperator);
    registrarFrmAcceso();
    registrarDisplayVentana();
    registrarDialogosConsulta();
    registrarDialogosLotes();
    ClsCmnCptes::RegistrarSelector([] { return new FrmConsComprobantes; });
    registrarDialogoTotales();

    // The rate table is the program: its load starts the session, closing it ends the run.
    FrmTaCotizacion form;
    form.pLineaComandos = lineaDeComandos;
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
