// The command line of a session: its items and the server name taken from it.
#include "shell/modglobal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ModGlobal::DatosConexion datos = ModGlobal::LeerItemsSesion(text);
    ModGlobal::NombreServidor(datos.servidor);
    ModGlobal::NombreServidor(text);
    for (const char* item : {"@Server", "@Password", "", "="})
        ModGlobal::ItemLineaComandos(text, QLatin1String(item));
    return 0;
}
