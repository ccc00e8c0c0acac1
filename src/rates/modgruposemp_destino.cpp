// The replication's target: its connection, and the statements sent on it as one write with
// the report of the one the target refused.
#include "modgruposemp_partes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/dll_display.h"

#include "rates/pasostasas.h"

#include "platform/blanks.h"
#include "platform/db/command.h"
#include "platform/db/transaccion.h"
#include "platform/environment.h"
#include "platform/error.h"

#include <QRegularExpression>

#include <optional>

namespace ModGruposEmp {

DB_Dll& gDBGrupo() {
    // Never destroyed, like the program's other connections.
    static DB_Dll& instancia = *new DB_Dll;
    return instancia;
}

namespace interno {

namespace {

const QString kCR = QStringLiteral("\r");

QString procesoDe(const QString& servidor) {
    return platform::environment::executableName() + QLatin1Char('/') + servidor;
}

} // namespace

const platform::Pasos& pasosReplicacion() {
    static const platform::Pasos pasos = Cotizaciones::pasosAvisoTasas(kRutina);
    return pasos;
}

ErrorItem primerError(DB_Dll& db, const QString& base) {
    if (!db.gCnn().errors().isEmpty()) return db.gCnn().errors().first();
    ErrorItem e;
    e.nativeError = code::NativeCannotOpenDatabase;
    e.description = QStringLiteral("No se pudo conectar a la base de datos ") + base;
    return e;
}

// A target that could not be opened: the change it did not get is kept in AUX_ERR.
void registrarSinConexion(const Cambio& c, const QString& servidor, const ErrorItem& e) {
    QString proceso = procesoDe(servidor);
    ModGlobal::RegistrarErrorSQL(c.tabla + c.condicion, proceso, e.nativeError, e.description);
}

// A statement the target refused: told to the operator, and an update or delete also logged in
// AUX_ERR (a refused insert is only told).
void informarFallo(const QString& sentencia, const ErrorItem& e, bool alta) {
    DB_Dll& g = gDBGrupo();
    if (!alta) {
        QString proceso = procesoDe(g.gServidor);
        ModGlobal::RegistrarErrorSQL(sentencia, proceso, e.nativeError, e.description);
    }
    gDisplay().CartelCerrar();
    if (alta)
        platform::msgBox(QStringLiteral("Error en base de datos ") + e.description, mb::Information,
                         QStringLiteral("Atencion"));
    else
        platform::msgBox(e.description + QStringLiteral("\r\nNo se pudo actualizar la base de datos ") +
                             g.gDBName + QStringLiteral(" Server: ") + g.gServidor,
                         mb::Critical, QStringLiteral("Atención"));
}

ErrorItem errorPropio(int nativo, const QString& descripcion) {
    ErrorItem e;
    e.nativeError = nativo;
    e.description = descripcion;
    return e;
}

Sentencia soloTexto(const QString& sql) {
    return Sentencia{sql, {}, -1, {}};
}

// Sends the statements of one target as a whole: one alone as it is, several as one write
// done whole on the target's connection (platform::db::enTransaccion): a target busy with
// another workstation's write is waited for and the whole write sent again; any other failure
// (of a statement, of the commit, a lost connection) undoes them all, so no target keeps half a
// change, and ends the write. The failure is told once, after the undo.
void enviar(const QList<Sentencia>& sentencias, bool soloAltas, const Escrita& escrita) {
    if (sentencias.isEmpty()) return;
    const auto literal = [&escrita](const Sentencia& s) {
        return s.fila < 0 || !escrita ? s.texto : escrita(s);
    };
    DB_Dll& g = gDBGrupo();
    std::optional<ErrorItem> falla;
    QString fallida;
    if (sentencias.size() == 1) {
        // The statement runner never raises: failures are read from the connection's error list.
        const QString sql = literal(sentencias.first());
        QString t = sql;
        g.EjecutaConsultaSQL(t);
        if (!g.gCnn().errors().isEmpty()) {
            falla = g.gCnn().errors().first();
            fallida = sql;
        }
    } else {
        platform::db::Connection& cnn = g.gCnn();
        const auto reporte = [&cnn](const platform::Error& e) {
            return cnn.errors().isEmpty() ? errorPropio(0, e.description()) : cnn.errors().first();
        };
        platform::db::enTransaccion(
            cnn,
            // A failure that names no statement (the commit's, the transaction's start) names
            // them all.
            [&](const platform::Error& e, int) {
                if (!falla || e.sentencia().isEmpty()) {
                    falla = reporte(e);
                    QStringList todas;
                    for (const Sentencia& s : sentencias)
                        todas << literal(s);
                    fallida = todas.join(kCR);
                }
                return short(platform::answer::Cancel);
            },
            [&](platform::db::Connection&) {
                falla.reset();
                fallida.clear();
                platform::db::Command cmd;
                cmd.ActiveConnection = &cnn;
                for (const Sentencia& s : sentencias) {
                    cmd.CommandText = s.texto;
                    QList<platform::db::Parameter>& parametros = cmd.Parameters();
                    if (parametros.size() != s.valores.size()) {
                        parametros.clear();
                        for (const QVariant& v : s.valores)
                            cmd.Append(
                                cmd.CreateParameter(QString(), 0, platform::db::direction::Input, 0, v));
                    } else {
                        for (qsizetype k = 0; k < s.valores.size(); ++k)
                            parametros[k].Value = s.valores[k];
                    }
                    try {
                        cmd.Execute();
                    } catch (const platform::Error& e) {
                        falla = reporte(e);
                        fallida = literal(s);
                        throw;
                    }
                }
            });
    }
    if (falla) paso([&] { informarFallo(fallida, *falla, soloAltas); });
}

} // namespace interno

void ConectaServidorGrupo(QString& Servidor, QString& Base, QString& Usuario) {
    if (Servidor.isEmpty()) Servidor = ModGlobal::Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty()) Base = ModGlobal::Cfg(QStringLiteral("GRP_Base"));
    if (Usuario.isEmpty()) Usuario = ModGlobal::Cfg(QStringLiteral("GRP_User"));
    DB_Dll& g = gDBGrupo();
    if (g.gOpenFlag) {
        g.gOpenFlag = false;
        if (g.gCnn().State() == 1) g.gCnn().Close();
    }
    // A port after ":" is dropped; an embedded-engine server ("sqlite:FOLDER") stays whole.
    QString servidor = Servidor;
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0 && !servidor.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        const QString puerto = servidor.mid(dosPuntos + 1);
        static const QRegularExpression soloDigitos(QStringLiteral("^[0-9]+$"));
        if (soloDigitos.match(puerto).hasMatch()) servidor = servidor.left(dosPuntos);
    }
    g.gServidor = servidor;
    g.gDBName = Base;
    g.gUsuario = Base;
    g.gUserPassWord = Base;
    // A blank server or database names no target: it is left closed rather than tried.
    if (platform::trimBlanks(servidor).isEmpty() || platform::trimBlanks(Base).isEmpty()) return;
    g.OpenServerADODB(false, 3, QString(), true, true);
}

} // namespace ModGruposEmp
