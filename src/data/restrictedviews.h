#pragma once

#include <QString>
#include <QStringList>

// Protected tables of the company schema and the views that users without administrator
// rights read in their place.
namespace restricted {

// Programs of the suite under which two of the views are not used (executable names, any
// case). Both lists are empty by default: this program is none of them.
struct ProgramasExcluidos {
    QStringList sinVistaDeposito; // the stock-card query and the stock report: V_TA_DEPOSITO stays
    QStringList sinVistaFamilias; // V_TA_FAMILIAS stays
};

const ProgramasExcluidos& programasExcluidos();
void setProgramasExcluidos(const ProgramasExcluidos& listas);

// The text with the protected tables replaced by their views for a user who is not an
// administrator, and every "@Admin_" placeholder removed for every user. A name is replaced
// only where it stands between a blank or "(" and a blank, or between a blank, "(" or ","
// and a "." (MA_CUENTAS also between "{" and "."). `executableName` is the running program's
// name without folder or extension; the lists above are the configured ones. Quoted values
// ('...') are names of nothing: they stay as they are.
QString SS_TSinonimos(const QString& sql, bool esAdmin, bool confidencialidad, const QString& executableName);
QString SS_TSinonimos(const QString& sql, bool esAdmin, bool confidencialidad, const QString& executableName,
                      const ProgramasExcluidos& listas);

// The text without its "@Admin_" placeholders (any case), which mark object names; quoted values
// keep theirs.
QString sinAdmin(const QString& sql);

} // namespace restricted
