#include "db_dll.h"
#include "modglobal.h"

namespace ModGlobal {

// Never destroyed: connections must not close after the application object is gone.
DB_Dll& gDB = *new DB_Dll;
DB_Dll& UDBC = *new DB_Dll;
DB_Dll& gDBRemota = *new DB_Dll;
DB_Dll& gDBEstadisticas = *new DB_Dll;

QString gUsuarioLogeado;
QString gClaveUsuario;
bool gConfidencialidad = false;

} // namespace ModGlobal
