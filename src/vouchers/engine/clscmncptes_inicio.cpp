// The set-up of the voucher engine and the programs of the suite that change its rules.
#include "clscmncptes.h"

#include "internos.h"

#include "data/modglobal.h"
#include "platform/db/dberrors.h"
#include "platform/environment.h"
#include "platform/error.h"

#include <cmath>
#include <limits>

namespace {

// The list is a function-local static, built on first use, so programas and setProgramas always
// read and replace the same single list.
ClsCmnCptes::Programas& listaProgramas() {
    static ClsCmnCptes::Programas p;
    return p;
}

} // namespace

namespace cptes {

bool corre(const QStringList& ejecutables) {
    return platform::environment::runsAs(ejecutables);
}

// Opens the SQL as a forward-only, read-only recordset; if the recordset is still closed
// afterwards (State 0), the ObjectClosed error is thrown, so callers never go on to read a closed
// recordset.
void abrir(const QString& sql, platform::db::Recordset& rs) {
    QString texto = sql;
    ModGlobal::gDB.AbrirRecordset(texto, rs, nullptr, platform::db::cursor::ForwardOnly,
                                  platform::db::lock::ReadOnly, -1, true);
    if (rs.State() == 0)
        throw platform::Error(
            platform::db::code::ObjectClosed,
            QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
}

// A setting counts as on only when igual matches its configured value with "SI".
bool bandera(const QString& clave) {
    return igual(ModGlobal::Cfg(clave), QStringLiteral("SI"));
}

} // namespace cptes

const ClsCmnCptes::Programas& ClsCmnCptes::programas() {
    return listaProgramas();
}

// Swaps in the new list and hands back the previous one, so a caller can restore it later.
ClsCmnCptes::Programas ClsCmnCptes::setProgramas(const Programas& nuevos) {
    Programas viejos = listaProgramas();
    listaProgramas() = nuevos;
    return viejos;
}

ClsCmnCptes::ClsCmnCptes() {
    const Utiles u;
    mPIVA = u.TextoAMoneda(ModGlobal::Cfg(QStringLiteral("PIVA"))).toDouble();
    mPIVARec = u.TextoAMoneda(ModGlobal::Cfg(QStringLiteral("PIVARec"))).toDouble();
    mAsientosXStock = cptes::bandera(QStringLiteral("AsientosXStock"));
    // A length that is missing, 0, no number or beyond 16 bits falls back to 100.
    const double largo =
        std::nearbyint(DB_Dll::leadingNumber(ModGlobal::Cfg(QStringLiteral("LenDescripcion"))));
    // For example, "70000" is beyond 32767 and gives 100, while "-5" is in range and is kept as -5
    // (preparar in the stock posting then uses 100, since it accepts only lengths above 0).
    const bool cabe =
        largo >= std::numeric_limits<qint16>::min() && largo <= std::numeric_limits<qint16>::max();
    gLenDesc = (largo == 0 || !cabe) ? qint16(100) : qint16(largo);
}
