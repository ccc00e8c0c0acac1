#pragma once

#include <QString>

// The suite's common module: the writer of the registered-connections file.
namespace LBM_Common {

// The registered-connections file, filled on first use with the program folder's
// "BASES.TXT" and kept.
extern QString gRutaBases;
// A port appended to every server written; nothing in this program assigns it.
extern QString gPuertoBases;

// Appends one line to the registered-connections file, creating it when missing. The
// password is written in its stored form (Utiles::CodificaClave). A file that does not end
// with a line end gets a CR first. The file is rewritten whole into place, so a failure
// leaves it as it was; the failure raises 75 with the reason, as does a text that the
// file's code page cannot hold.
void AgregarBase(const QString& Nombre, const QString& Base, const QString& Usuario, const QString& Clave,
                 const QString& Servidor, const QString& Instancia, bool Oracle);

} // namespace LBM_Common
