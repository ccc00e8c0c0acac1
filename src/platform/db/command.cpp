#include "command.h"

#include "connection.h"

namespace platform::db {

Parameter& Command::Parameters(int index) {
    if (index < 0 || index >= params_.size())
        throw platform::Error(code::ItemNotFound, QStringLiteral("No se encontró el parámetro en la colección."),
                              QStringLiteral("ADODB.Parameters"));
    return params_[index];
}

Parameter& Command::Parameters(const QString& name) {
    for (auto& p : params_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return p;
    throw platform::Error(code::ItemNotFound, QStringLiteral("No se encontró el parámetro ") + name,
                          QStringLiteral("ADODB.Parameters"));
}

Recordset Command::Execute(long* recordsAffected) {
    if (!ActiveConnection)
        throw adoError(code::ConnectionInvalid, QStringLiteral("El comando no tiene una conexión activa."));
    std::optional<ResultSet> rows;
    long affected = 0;
    if (CommandType != cmdtype::StoredProc) {
        if (params_.isEmpty()) return ActiveConnection->Execute(CommandText, recordsAffected);
        // A text with "?" markers: the parameters go with it, never into it.
        ActiveConnection->observe(CommandText);
        ActiveConnection->guarded(
            [&] { ActiveConnection->engine().executeCommand(CommandText, params_, &rows, &affected); },
            CommandText);
    } else {
        ActiveConnection->observe(CommandText);
        ActiveConnection->guarded([&] { ActiveConnection->engine().callProcedure(CommandText, params_, &rows); },
                                  CommandText);
    }
    if (recordsAffected) *recordsAffected = affected;
    Recordset rs;
    if (rows) rs.attach(std::move(*rows), ActiveConnection);
    return rs;
}

} // namespace platform::db
