#pragma once

#include "data/db_dll.h"

// What the database class asks of the connection dialog, answered by frmAcceso: the fields
// go into its boxes, the dialog is shown through the modal seam, and the boxes come back.
class FrmAccesoDialogo final : public AccesoDialogo {
public:
    void mostrar() override;
};

// Makes DB_Dll::OpenServerADODB show frmAcceso. The program calls it once in main().
void registrarFrmAcceso();
