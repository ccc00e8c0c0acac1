#pragma once

// Helpers shared by the source files of ClsCmnCptes; not part of its interface.

#include "filas.h"

#include "data/db_dll.h"

#include "platform/blanks.h"
#include "platform/db/recordset.h"
#include "platform/grid/grid.h"
#include "platform/utiles.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace cptes {

// Whether the running program is one of these executables (case and extension ignored).
bool corre(const QStringList& ejecutables);

// Case-blind equality of texts, as every comparison of the voucher engine.
inline bool igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
// The same on texts trimmed of blanks.
inline bool igualRecortado(const QString& a, const QString& b) {
    return igual(platform::trimBlanks(a), platform::trimBlanks(b));
}

// A text literal of SQL: every apostrophe doubled.
inline QString literal(const QString& texto) {
    return DB_Dll::SQLValue(texto, QStringLiteral("'"));
}

// Opens a read-only query on the company database; a query the operator gave up on leaves the
// recordset closed, which is raised here as the error a closed object gives.
void abrir(const QString& sql, platform::db::Recordset& rs);

// A setting of group "DATOS" that is on ("SI", case ignored).
bool bandera(const QString& clave);

} // namespace cptes
