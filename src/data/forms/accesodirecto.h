#pragma once

#include <QString>

// Desktop shortcuts as freedesktop.org desktop entries.
namespace AccesoDirecto {

// The user's desktop folder: COTIZACIONES_DESKTOP_DIR when set (tests point it elsewhere),
// else XDG_DESKTOP_DIR, else what `xdg-user-dir DESKTOP` answers, else ~/Desktop.
QString carpetaEscritorio();

// One argument of an Exec line: between double quotes, with `"`, `` ` ``, `$` and `\`
// escaped, when it holds a reserved character; "%" doubled in any case.
QString argumentoExec(const QString& argumento);
// The text of a desktop entry that starts `programa` with `argumentos` as its one argument.
// Values are escaped as the entry's string type asks (so a backslash in an argument ends up
// as four).
QString textoEntrada(const QString& nombre, const QString& programa, const QString& argumentos);

// Writes a new entry at `ruta`, executable by its owner (desktops only start trusted ones).
// An existing file is never replaced. Failures raise 75 with the reason.
void crear(const QString& ruta, const QString& nombre, const QString& programa, const QString& argumentos);

} // namespace AccesoDirecto
