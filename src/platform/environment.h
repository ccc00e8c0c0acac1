#pragma once

#include <QString>

namespace platform {

// Facts about the workstation and the program's folders.
namespace environment {
QString computerName();
QString userName();
// COTIZACIONES_HOME when set, else the folder of the executable. No trailing "/".
QString programFolder();
// A writable temporary folder. No trailing "/".
QString tempFolder();
// The running executable's file name without folder ("cotizaciones").
QString executableName();
// Appends "/" when missing.
QString withSlash(const QString& folder);
} // namespace environment

} // namespace platform
