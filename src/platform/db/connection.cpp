#include "connection.h"

#include "connstring.h"
#include "recordset.h"

#include "platform/operator.h"

#include <QFile>

namespace platform::db {

ErrorItem lostConnectionError() {
    return ErrorItem{code::GeneralFailure, code::NativeLostConnection,
                     QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network "
                                    "documentation."),
                     QStringLiteral("08S01"), QString::fromLatin1(kProviderSource)};
}

namespace {
bool esperando = false;
unsigned terminadas = 0;
} // namespace

unsigned llamadasTerminadas() { return terminadas; }

void esperandoBloqueo(int msEsperados) {
    esperando = true;
    platform::op().esperaBaseDeDatos(msEsperados);
}

FinDeEspera::~FinDeEspera() {
    ++terminadas;
    if (!esperando) return;
    esperando = false;
    platform::op().esperaBaseDeDatos(-1);
}

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::raise(const DbFailure& failure, const QString& sentencia) {
    errors_.Clear();
    for (const auto& item : failure.items) errors_.add(item);
    platform::Error e = failure.toError();
    if (!sentencia.isEmpty()) e.setSentencia(sentencia);
    throw e;
}

void Connection::checkSeam() {
    if (!engine_)
        throw adoError(code::ConnectionInvalid,
                       QStringLiteral("La conexión no puede usarse para realizar esta operación. Está cerrada o no es "
                                      "válida en este contexto."));
    ++operations_;
    if (failAt_ > 0 && --failAt_ == 0) raise(DbFailure{{failItem_}});
    if (failOps_ != 0) {
        if (failOps_ > 0) --failOps_;
        raise(DbFailure{{lostConnectionError()}});
    }
}

void Connection::Open(const QString& connString, const QString& user, const QString& password, int) {
    if (engine_)
        throw adoError(code::ObjectOpen, QStringLiteral("No se permite realizar esta operación si el objeto está abierto."));
    if (!connString.isEmpty()) connString_ = connString;
    if (failOpens_ != 0) {
        if (failOpens_ > 0) --failOpens_;
        raise(DbFailure{{ErrorItem{code::GeneralFailure, code::NativeServerNotFound,
                                   QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or "
                                                  "access denied."),
                                   QStringLiteral("08001"), QString::fromLatin1(kProviderSource)}}});
    }
    const ConnectionTarget target = targetFor(connString_, user, password);
    try {
        switch (target.kind) {
        case ConnectionTarget::Kind::SQLite: engine_ = openSqlite(target); break;
        case ConnectionTarget::Kind::SqlServer: engine_ = openOdbc(target); break;
        case ConnectionTarget::Kind::Access:
            // A local database file opens with the embedded engine when it is one of ours.
            if (QFile f(target.database); f.open(QIODevice::ReadOnly) && f.read(16).startsWith("SQLite format 3")) {
                engine_ = openSqlite(target);
                break;
            }
            throw DbFailure{{ErrorItem{code::GeneralFailure, 0,
                                       QStringLiteral("No hay un controlador para bases de datos Access en este equipo: "
                                                      "no se puede abrir \"") +
                                           target.database + QLatin1Char('"'),
                                       QStringLiteral("3024"), QStringLiteral("Microsoft JET Database Engine")}}};
        case ConnectionTarget::Kind::Unknown:
            throw DbFailure{{ErrorItem{3706, 0,
                                       QStringLiteral("No se encuentra el proveedor \"") + target.provider +
                                           QStringLiteral("\". Puede que no esté instalado correctamente."),
                                       QString(), QStringLiteral("ADODB.Connection")}}};
        case ConnectionTarget::Kind::Oracle:
            throw DbFailure{{ErrorItem{code::GeneralFailure, 0,
                                       QStringLiteral("No hay un controlador de Oracle instalado en este equipo: no se "
                                                      "puede abrir \"") +
                                           target.database + QLatin1Char('"'),
                                       QStringLiteral("IM002"), QStringLiteral("OraOLEDB")}}};
        }
    } catch (const DbFailure& failure) {
        raise(failure);
    }
    engine_->setTimeout(commandTimeout_);
    defaultDatabase_ = target.database;
}

void Connection::Close() {
    if (!engine_)
        throw adoError(code::ObjectClosed,
                       QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    engine_.reset();
    openTransactions_ = 0;
}

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    if (engine_) engine_->setTimeout(seconds);
}

void Connection::setDefaultDatabase(const QString& database) {
    guarded([&] { engine_->setDefaultDatabase(database); });
    defaultDatabase_ = database;
}

Recordset Connection::Execute(const QString& text, long* recordsAffected, int) {
    std::optional<ResultSet> rows;
    long affected = 0;
    observe(text);
    guarded([&] { engine_->execute(text, &rows, &affected); }, text);
    if (recordsAffected) *recordsAffected = affected;
    Recordset rs;
    if (rows) rs.attach(std::move(*rows), this);
    return rs;
}

void Connection::BeginTrans() {
    guarded([&] { engine_->begin(); });
    ++openTransactions_;
}
void Connection::CommitTrans() {
    guarded([&] { engine_->commit(); });
    if (openTransactions_ > 0) --openTransactions_;
}
void Connection::RollbackTrans() {
    // A rollback ends every level, and so does one that fails: the transaction is gone either way.
    openTransactions_ = 0;
    guarded([&] { engine_->rollback(); });
}

QStringList Connection::tableNames(bool withViews) {
    return guarded([&] { return engine_->tableNames(withViews); });
}

bool Connection::hasTable(const QString& name, bool withViews) {
    return guarded([&] { return engine_->hasTable(name, withViews); });
}

QList<FieldInfo> Connection::columns(const QString& table) {
    return guarded([&] { return engine_->columns(table); });
}

Engine& Connection::engine() {
    if (!engine_)
        throw adoError(code::ConnectionInvalid,
                       QStringLiteral("La conexión no puede usarse para realizar esta operación. Está cerrada o no es "
                                      "válida en este contexto."));
    return *engine_;
}

} // namespace platform::db
