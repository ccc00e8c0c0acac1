#pragma once

// Makes the lookup service show the real list and tree dialogs instead of the plain request
// objects. The program calls it once in main().
void registrarDialogosConsulta();
