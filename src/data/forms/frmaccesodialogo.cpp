/*
 * Connects the database class's dialog request to frmAcceso. mostrar copies the five fields into a
 * new form and shows it modally. It then copies Aceptar and the fields back, also after Cancelar,
 * and registrarFrmAcceso installs the factory that makes it.
 */
#include "frmaccesodialogo.h"

#include "frmacceso.h"

#include "platform/operator.h"

#include <QComboBox>
#include <QLineEdit>

void FrmAccesoDialogo::mostrar() {
    frmAcceso form;
    form.TxtDbName->setText(TxtDbName);
    form.TxtServidor->setText(TxtServidor);
    form.TxtUserId->setText(TxtUserId);
    form.TxtUserPassword->setText(TxtUserPassword);
    form.CboPlataformaDB->setCurrentIndex(CboPlataformaDB);
    platform::showModal(&form);
    Aceptar = form.Aceptar;
    TxtDbName = form.TxtDbName->text();
    TxtServidor = form.TxtServidor->text();
    TxtUserId = form.TxtUserId->text();
    TxtUserPassword = form.TxtUserPassword->text();
    CboPlataformaDB = form.CboPlataformaDB->currentIndex();
}

void registrarFrmAcceso() {
    setAccesoFactory([] { return std::make_unique<FrmAccesoDialogo>(); });
}
