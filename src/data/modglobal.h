#pragma once

#include "platform/error.h"

#include <QString>

// The global module's data-access part: error report, settings and SQL helpers.
namespace ModGlobal {

// The global module's error routine: like DB_Dll::TratamientoErrores, with its log in the
// temporary folder (TEMP, else the system's).
short AvisoAlOperador(const platform::Error& CodErr, int Botones = 18, const QString& Rutina = QString());

} // namespace ModGlobal
