// The connection to the group's central server, or to a point of sale's database.
#include "modglobal.h"

#include "data/db_dll.h"
#include "data/pasos.h"

#include "platform/archivoini.h"
#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/credentials.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/ini.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <functional>

namespace ModGlobal {

QString gServidorRemoto;
QString gBaseRemota;
QString gUsuarioRemoto;
QString gClaveRemota;

namespace {

constexpr int kObjetoCerrado = 3704;
constexpr int kTimeOutRemoto = 360;

// The keys of one login of the central server in the statistics settings.
struct JuegoClaves {
    const char* servidorLeido;
    const char* servidorEscrito;
    const char* base;
    const char* usuario;
    const char* clave;
    bool alternativo;
};
constexpr JuegoClaves kJuegos[] = {
    {"grServer", "grserver", "grdbname", "gruser", "grpass", false},
    {"khIgydnk4", "khIgydnk4", "grdbname1", "ogcftv7", "oxqrop8", true},
};

// Programs whose failed attempt leaves changes pending at the terminal. This program is none.
struct Pendiente {
    const char* ejecutable;
    const char* sentencia;
};
constexpr Pendiente kPendientes[] = {
    {"ABMCLIENTES", "UPDATE V_TA_TPV SET PEND_CLIENTES= 1, PEND_PROVEEDORES = 1 WHERE CODIGO = "},
    {"ABMTABLAS", "UPDATE V_TA_TPV SET PEND_TABLAS = 1 WHERE CODIGO = "},
    {"ABMVENDEDORES", "UPDATE V_TA_TPV SET PEND_TABLAS = 1 WHERE CODIGO = "},
    {"ABMARTICULOS", "UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = "},
    {"ABMARTICULOS2", "UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = "},
    {"FICHATECNICA", "UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = "},
    {"FICHATECNICA2", "UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = "},
};

// What became of the connection under way: whether a step told the operator of a failure and
// gave up, and what the provider said of each login that did not open.
FalloConexion fallo;

// Runs one step of the operation. A closed object is passed over; any other error goes to the
// operator, whose Retry runs the step again. False when the operation must give up.
bool paso(const std::function<void()>& f) {
    const bool sigue =
        pasosAviso(QStringLiteral("Conexion Base Remota"), platform::mb::RetryCancel, {kObjetoCerrado})
            .sigue(f);
    if (!sigue) fallo.informado = true;
    return sigue;
}

void llenar(DB_Dll& db, const QString& servidor, const QString& base, const QString& usuario,
            const QString& clave) {
    db.gProveedor = DB_Dll::pSQLOLEDB();
    db.gServidor = NombreServidor(platform::trimBlanks(servidor));
    db.gDBName = platform::trimBlanks(base);
    db.gUsuario = platform::trimBlanks(usuario);
    db.gUserPassWord = platform::trimBlanks(clave);
}

// Opens gDBRemota from what llenar() put in it, without dialogs or messages.
bool abrir(DB_Dll& db) {
    platform::doEvents();
    if (!paso([&] { db.OpenServerADODB(false, 3, QString(), true, false); })) return false;
    if (!db.gOpenFlag) {
        QString intento = db.gServidor;
        if (!db.gDBName.isEmpty()) intento += QStringLiteral(" (base ") + db.gDBName + QLatin1Char(')');
        const platform::db::Errors& errores = db.gCnn().errors();
        intento += QStringLiteral(": ") + (errores.isEmpty() ? QStringLiteral("no hubo respuesta.")
                                                             : errores.first().description.trimmed());
        fallo.intentos << intento;
    }
    return db.gOpenFlag;
}

bool ajustarAbierta(DB_Dll& db) {
    return paso([&] { db.gCnn().setDefaultDatabase(db.gDBName); }) &&
           paso([&] { db.gCnn().setCommandTimeout(kTimeOutRemoto); });
}

QString textoIni(const char* clave) {
    return ArchivoIni().LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("ServidorCentral"),
                               QLatin1String(clave));
}

// The central server's login from the statistics settings; a blank key gets its default,
// which is written back. False when the operation must give up.
bool leerJuego(const JuegoClaves& j, QString& servidor, QString& base, QString& usuario, QString& clave) {
    const Utiles util;
    const bool hayEstadisticas = gDBEstadisticas.gOpenFlag;
    const auto leer = [&](const char* k, QString& destino) {
        return paso([&] { destino = hayEstadisticas ? CfgQX(QLatin1String(k)) : QString(); });
    };
    if (!leer(j.servidorLeido, servidor) || !leer(j.base, base) || !leer(j.usuario, usuario) ||
        !leer(j.clave, clave))
        return false;
    // The login may be kept sealed (the default one's database and user are its password too);
    // a sealed text that does not open reads as missing.
    base = util.DecodificaClave(base);
    usuario = util.DecodificaClave(usuario);
    clave = util.DecodificaClave(clave);

    const QString palabra = ClaveCentralPorDefecto();
    const auto completar = [&](QString& valor, const char* llave, const QString& defecto, bool sellar) {
        if (!platform::trimBlanks(valor).isEmpty()) return true;
        valor = defecto;
        if (defecto.isEmpty() || !hayEstadisticas) return true;
        return paso([&] {
            const QString guardar = sellar ? util.CodificaClave(defecto) : defecto;
            GrabaCfgQX(QLatin1String(llave), guardar, QString(), false, QStringLiteral("DATOS"), true);
        });
    };
    // The default word is the login's password as well as its database and user: it is written
    // sealed in all three places.
    return completar(servidor, j.servidorEscrito, ServidorCentralPorDefecto(j.alternativo), false) &&
           completar(base, j.base, palabra, true) && completar(usuario, j.usuario, palabra, true) &&
           completar(clave, j.clave, palabra, true);
}

// The central server, with the login that the statistics settings hold.
bool conectarCentral() {
    DB_Dll& db = gDBRemota;
    for (const JuegoClaves& j : kJuegos) {
        QString servidor, base, usuario, clave;
        if (!leerJuego(j, servidor, base, usuario, clave)) return false;
        if (!paso([&] { db.gCnn().setCommandTimeout(gTimeOutBase); })) return false;
        llenar(db, servidor, base, usuario, clave);
        if (!abrir(db)) continue;
        if (!ajustarAbierta(db)) return false;
        gServidorRemoto = servidor;
        gBaseRemota = base;
        gUsuarioRemoto = usuario;
        gClaveRemota = clave;
        return true;
    }
    return false;
}

void ejecutarEnPrincipal(const QString& sql) {
    gDB.EjecutaConsultaSQL(sql);
}

} // namespace

QString ServidorCentralPorDefecto(bool alternativo) {
    const QString leido = alternativo ? textoIni("ServidorAlternativo") : textoIni("Servidor");
    if (!platform::trimBlanks(leido).isEmpty()) return leido;
    return alternativo ? QStringLiteral("SERVIDORCENTRAL2") : QStringLiteral("SERVIDORCENTRAL");
}

QString ClaveCentralPorDefecto() {
    const QString leida = textoIni("Clave");
    if (leida.isEmpty() || platform::credentials::isSealed(leida)) return Utiles().DecodificaClave(leida);
    // A password written in clear by whoever set the program up is kept sealed from now on.
    const QString ruta =
        platform::ini::findFile(platform::environment::programFolder(), QStringLiteral("ZT740KB.INI"));
    try {
        platform::ini::write(ruta, QStringLiteral("ServidorCentral"), QStringLiteral("Clave"),
                             Utiles().CodificaClave(leida));
    } catch (const platform::Error& e) {
        static bool dicho = false;
        if (!dicho)
            platform::msgBox(QStringLiteral("La clave del servidor central está sin sellar en ") + ruta +
                                 QStringLiteral(" y no se pudo sellar: ") + e.description(),
                             platform::mb::Exclamation, QStringLiteral("Aviso al operador"));
        dicho = true;
    }
    return leida;
}

namespace {

bool conectar(QString& Servidor, QString& Base, QString& Usuario, QString& Clave, QString& Terminal,
              QString& Puerto, bool&) {
    if (platform::trimBlanks(Puerto) == QLatin1String("3306")) return false;
    DB_Dll& db = gDBRemota;
    if (db.gOpenFlag && !paso([&] {
            db.gOpenFlag = false;
            db.gCnn().Close();
        }))
        return false;

    if (Servidor.isEmpty()) return conectarCentral();

    llenar(db, Servidor, Base, Usuario, Clave);
    const QString codigo = DB_Dll::SQLValue(Utiles().AlineaDerecha(Terminal), QStringLiteral("'"));
    if (abrir(db)) {
        if (!ajustarAbierta(db)) return false;
        if (!Terminal.isEmpty())
            ejecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ") + codigo);
        return true;
    }
    if (!Terminal.isEmpty()) {
        // The server's time; when it cannot be asked, the workstation's stands in.
        QDateTime cuando = FechaServidor();
        if (!cuando.isValid()) cuando = platform::clock::now();
        ejecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ") +
                            DB_Dll::SQLValue(cuando, QStringLiteral("'")) +
                            QStringLiteral(" WHERE CODIGO = ") + codigo);
        const QString ejecutable = platform::environment::executableName();
        for (const Pendiente& p : kPendientes)
            if (ejecutable.compare(QLatin1String(p.ejecutable), Qt::CaseInsensitive) == 0) {
                ejecutarEnPrincipal(QLatin1String(p.sentencia) + codigo);
                break;
            }
    }
    return false;
}

} // namespace

bool ConexionBaseRemota(QString& Servidor, QString& Base, QString& Usuario, QString& Clave, QString& Terminal,
                        QString& Puerto, bool& Reservado, FalloConexion* Fallo) {
    fallo = FalloConexion();
    const bool abierta = conectar(Servidor, Base, Usuario, Clave, Terminal, Puerto, Reservado);
    if (Fallo) *Fallo = abierta ? FalloConexion() : fallo;
    return abierta;
}

} // namespace ModGlobal
