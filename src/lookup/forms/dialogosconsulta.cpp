/*
 * Installs the lookup service's factories so its requests open the list dialog and the tree
 * dialog.
 */
#include "lookup/forms/dialogosconsulta.h"

#include "lookup/dialogos.h"
#include "lookup/forms/lib_frmcons3.h"
#include "lookup/forms/lib_frmcons3tree.h"

void registrarDialogosConsulta() {
    setConsultaDialogoFactory([] { return std::make_unique<Lib_FrmCons3>(); });
    registrarConsultaArbol();
}
