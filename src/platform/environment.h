#pragma once

#include <QString>
#include <QStringList>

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
// Whether the running executable is one of `executables` (names or paths): their base names
// against its own, case aside. Asked for every line of a voucher, so the last answer is kept.
bool runsAs(const QStringList& executables);
// Appends "/" when missing.
QString withSlash(const QString& folder);
// The command line after the program's name, joined by blanks, as start-up reads it; then
// the process's own copy of it is overwritten, so that other local users cannot read the
// session's password in the process list.
QString tomarLineaDeComandos(int argc, char** argv);
} // namespace environment

} // namespace platform
