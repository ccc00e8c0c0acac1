#pragma once

#include <QString>
#include <QStringList>

namespace Def_QConsulta {

// Looks up a row of a code table by its name alone. The catalogue of known tables sets the
// display columns, the key column (Cl1) and the item column (Cl2); a table it does not know
// keeps the columns the caller passed. With the saved definitions file present the lookup goes
// through it; otherwise ConsultaDirecta decides between a lookup on a statement built from the
// columns and returning the column names without any dialog. After a lookup Cl1 holds the
// chosen key (empty: nothing chosen) and, through the saved definitions, Cl2 the item.
void ConsultaTabla(QString& TB, QString& CmpDisplay, QString& Cl1, QString& Cl2, bool& ConsultaDirecta,
                   QString& SQLWHERE);

// Executable names (without folder, case ignored) of programs of the suite that never use the
// saved definitions. Empty unless set.
void setProgramasSinDefiniciones(const QStringList& nombres);

} // namespace Def_QConsulta
