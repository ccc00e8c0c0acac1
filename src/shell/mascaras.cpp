// The default lookup definitions file, written on a workstation's first start.
#include "mascaras.h"

#include "lookup/lib_clscons3.h"
#include "lookup/regconsulta.h"

#include "platform/archivoentero.h"
#include "platform/blanks.h"
#include "platform/error.h"

#include <QFile>

namespace ModGlobal {

namespace {

struct Definicion {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

// Tables are written as given, blanks included; titles and field lists trimmed.
constexpr Definicion kDefiniciones[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

} // namespace

void CrearMascaraConsultas() {
    const QString ruta = gConsultas().gRutaMascaraConsultas;
    // Records follow the whole ones already there; a shorter piece at the end is written over.
    QByteArray contenido;
    {
        QFile file(ruta);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                throw platform::Error(platform::err::PathFileAccess,
                                      QStringLiteral("No se pudo leer el archivo ") + ruta +
                                          QStringLiteral(": ") + file.errorString());
            contenido = file.readAll();
            contenido.truncate(contenido.size() / RegConsulta::Largo * RegConsulta::Largo);
        }
    }
    for (const Definicion& d : kDefiniciones) {
        RegConsulta reg;
        reg.Titulo = platform::trimBlanks(QString::fromLatin1(d.titulo));
        reg.Tabla = QString::fromLatin1(d.tabla);
        reg.Campos = platform::trimBlanks(QString::fromLatin1(d.campos));
        contenido += reg.aBytes();
    }
    // Whole or not at all: a half-written file would be trusted at the next start.
    platform::archivo::escribirEntero(ruta, contenido);
}

} // namespace ModGlobal
