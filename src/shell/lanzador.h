#pragma once

#include <QString>
#include <QtGlobal>

namespace ModGlobal {

// Starts another program of the suite in its own process, handing it the session (server,
// database, user, password, additional parameter, cash box) as its command-line items.
// `Programa`: "SHELL:" and a name in the program folder, "SHELL:" and a path, or a bare name.
// `ParametroAdicional` keeps only what follows its first blank, in the caller's variable too.
// `IdTarea` receives the process identifier; it is left alone when nothing started. The items
// travel as one argument. A value the items cannot carry (";", "=", or the name of an item
// written after it, or "@Menu") is refused, as is a missing program: the error routine is shown,
// then "Opcion no Implementada!" after Ignore.
void MenuExes(QString& Programa, QString& ParametroAdicional, qint32& IdTarea);

} // namespace ModGlobal
