// Start-up of a session: the command line, the main and statistics connections, the lookup
// service, the settings, the login and the access row.
#include "modglobal.h"

#include "globales.h"
#include "mascaras.h"

#include "shell/dll_display.h"

#include "lookup/lib_clscons3.h"

#include "data/db_dll.h"

#include "platform/archivoini.h"
#include "platform/blanks.h"
#include "platform/db/connstring.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/infosistema.h"
#include "platform/operator.h"
#include "platform/traducciones.h"
#include "platform/utiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

namespace ModGlobal {

QString gMenu;
QString gCaja;
QString gClaveMaquina;
double gEstiloBarras = 0;
qint32 gColorLetra = 0;
qint32 gColorFondo = 0;
QString gCadenaODBC;
qint16 gTimeOutBase = 0;
Entorno gEntorno;

namespace {

const QString kIni = QStringLiteral("ZT740KB.INI");
constexpr qint16 kTimeOutPorDefecto = 90;

// The progress notice of start-up.
void cartelInicio() {
    short permiteCancelar = 0;
    gDisplay().CartelInicio(QStringLiteral("Conectando Base de Datos"), permiteCancelar);
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"),
                             QFileInfo(platform::environment::executableName()).completeBaseName(),
                             QStringLiteral("Espere por favor"));
}
void cartelCerrar() {
    gDisplay().CartelCerrar();
}

// What follows the program's name on the process's command line.
QString lineaDelProceso() {
    const QStringList args = QCoreApplication::arguments();
    return args.mid(1).join(QLatin1Char(' '));
}

// The session items from the INI file, for a start without a command line.
QString lineaDesdeIni() {
    const ArchivoIni ini;
    const InfoSistema sistema;
    const Utiles util;
    const QString seccion = sistema.NombrePC().toUpper() + QLatin1Char('|') +
                            sistema.NombreUsuario().toUpper() + QStringLiteral("BaseDeDatos");
    const auto leer = [&](const char* clave) {
        return ini.LeeIni(kIni, seccion, QLatin1String(clave), QString()).remove(QLatin1Char('|'));
    };
    // User and password may be stored sealed; a missing key gives nothing, never a built-in login.
    const QString servidor = leer("Servidor");
    const QString base = leer("DbName");
    const QString usuario = util.DecodificaClave(leer("Usuario"));
    const QString clave = util.DecodificaClave(leer("UserPassWord"));
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + clave +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;vexa@");
}

QString claveMaquina() {
    const InfoSistema sistema;
    QString clave = sistema.NombrePC().toUpper() + QLatin1Char('|') + sistema.NombreUsuario().toUpper();
    if (platform::trimBlanks(clave).size() > 50) clave = clave.left(50);
    return clave;
}

// The connection phase: opens gDB on the database, which is its own login. False when the
// main connection did not open; the database class has said why.
bool conectar(const DatosConexion& datos, const QString& ConnString, int lCursor) {
    DB_Dll& db = gDB;
    db.gUsuario = datos.base;
    db.gDBName = datos.base;
    db.gUserPassWord = datos.base;
    db.gServidor = NombreServidor(datos.servidor);
    const bool pideParametros =
        platform::trimBlanks(datos.usuario).isEmpty() || platform::trimBlanks(datos.servidor).isEmpty();
    db.OpenServerADODB(pideParametros, lCursor, ConnString, true, true);
    if (!db.gOpenFlag) return false;
    ConectarEstadisticas();
    db.gCnn().setCommandTimeout(gTimeOutBase);
    return true;
}

// The session set-up on the open main connection.
void prepararSesion(const QString& carpeta) {
    DB_Dll& db = gDB;
    if (db.gDBName.isEmpty()) return;
    gCadenaODBC = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario +
                  QStringLiteral("; PWD=") + db.gUserPassWord;
    gEntorno.Carpeta = carpeta;
    db.gCnn().setDefaultDatabase(db.gDBName);
    Lib_ClsCons3& consultas = gConsultas();
    consultas.gConnString = db.gConnString;
    consultas.gUsarMascarasConsultas = true;
    consultas.gRutaMascaraConsultas = carpeta + QStringLiteral("consultas.qxt");
    if (!QFileInfo::exists(consultas.gRutaMascaraConsultas)) CrearMascaraConsultas();
    db.gCnn().setDefaultDatabase(db.gDBName);
    CargarConfiguracion(carpeta);
}

} // namespace

std::optional<QString> ItemLineaComandos(const QString& Texto, const QString& Nombre) {
    if (Nombre.isEmpty()) return std::nullopt;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype p = Texto.indexOf(Nombre, desde, Qt::CaseInsensitive);
        if (p < 0) return std::nullopt;
        const qsizetype fin = p + Nombre.size();
        // Only a whole name counts: "@Usuario" is not the start of "@UsuarioLogeado".
        qsizetype r = fin;
        while (r < Texto.size() && Texto[r] == QLatin1Char(' '))
            ++r;
        if (r < Texto.size() && Texto[r] != QLatin1Char('=') && Texto[r] != QLatin1Char(';')) {
            desde = p + 1;
            continue;
        }
        const qsizetype puntoYComa = Texto.indexOf(QLatin1Char(';'), fin);
        QString valor = puntoYComa < 0 ? Texto.mid(fin) : Texto.mid(fin, puntoYComa - fin);
        valor.remove(QLatin1Char('='));
        return platform::trimBlanks(valor);
    }
}

DatosConexion LeerItemsSesion(const QString& Texto) {
    const auto item = [&](const char* nombre) { return ItemLineaComandos(Texto, QLatin1String(nombre)); };
    DatosConexion datos;
    gParametroAdicional = item("@ParametroAdicional").value_or(QString());
    gMenu = item("@Menu").value_or(QString());
    datos.servidor = item("@Server").value_or(QString());
    datos.base = item("@DbName").value_or(QString());
    datos.usuario = item("@Usuario").value_or(QString());
    const auto logeado = item("@UsuarioLogeado");
    gUsuarioLogeado =
        logeado && !platform::trimBlanks(*logeado).isEmpty() ? *logeado : platform::trimBlanks(datos.usuario);
    if (const auto clave = item("@Password")) {
        datos.clave = *clave;
        // The database's own name as password stands for the password kept in the user's row.
        gClaveUsuario =
            !clave->isEmpty() && clave->compare(datos.base, Qt::CaseInsensitive) == 0 ? kMarcaClave : *clave;
    }
    gCaja = item("@Caja").value_or(QStringLiteral("1"));
    return datos;
}

QString NombreServidor(const QString& Texto) {
    // An embedded-engine server names a folder: nothing in it is a host or a port.
    if (Texto.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) return Texto;
    QString host = Texto;
    const qsizetype barra = host.indexOf(QLatin1Char('/'));
    if (barra >= 0) host = host.mid(barra + 1);
    const qsizetype dosPuntos = host.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        const QString puerto = host.mid(dosPuntos + 1);
        bool soloDigitos = !puerto.isEmpty();
        for (const QChar c : puerto)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) soloDigitos = false;
        if (soloDigitos) host = host.left(dosPuntos);
    }
    return host;
}

void ConectarEstadisticas() {
    // Each step that fails is passed over; nothing is shown.
    const auto paso = [](auto&& f) {
        try {
            f();
            return true;
        } catch (const platform::Error&) {
            return false;
        }
    };
    DB_Dll& est = gDBEstadisticas;
    gTimeOutBase = kTimeOutPorDefecto;
    if (est.gOpenFlag) paso([&] { est.gCnn().Close(); });
    est.gOpenFlag = false;
    est.gProveedor = DB_Dll::pSQLOLEDB();
    est.gServidor = gDB.gServidor;
    est.gDBName = kBaseEstadisticas;
    est.gUsuario = kBaseEstadisticas;
    est.gUserPassWord = kBaseEstadisticas;
    paso([&] { est.OpenServerADODB(false, 3, QString(), true, false); });
    if (!est.gOpenFlag) return;
    paso([&] { est.gCnn().setDefaultDatabase(kBaseEstadisticas); });
    paso([&] {
        const double leido = std::nearbyint(DB_Dll::leadingNumber(CfgQX(QStringLiteral("TimeOut"))));
        // Out of range, or negative (which means nothing as a wait), keeps the default.
        if (leido < 0 || leido > std::numeric_limits<qint16>::max()) return;
        gTimeOutBase = qint16(leido);
        if (gTimeOutBase == 0) {
            // A stored 0 stands for the default.
            GrabaCfgQX(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
            gTimeOutBase = kTimeOutPorDefecto;
        }
    });
}

void IniciarAplicacion(bool UsarIni, const QString& LineaComandos, QString& ConnString, int& lCursor) {
    try {
        // Every window from here on, the connection and login dialogs among them, has Qt's own
        // texts in Spanish.
        platform::cargarTraduccionesQt();
        cartelInicio();
        const QString carpeta = Utiles().RutaConBarra(platform::environment::programFolder());
        if (auto* app = QCoreApplication::instance())
            app->setProperty("ArchivoAyuda", QString(carpeta + QStringLiteral("htmlhelp/vazivuduvar.chm")));
        gColorLetra = 0;
        gColorFondo = 0xFFFFFF;

        QString texto = LineaComandos.isEmpty() ? lineaDelProceso() : LineaComandos;
        if (platform::trimBlanks(texto).isEmpty() && UsarIni) texto = lineaDesdeIni();

        gClaveMaquina = claveMaquina();
        gEstiloBarras = DB_Dll::leadingNumber(
            ArchivoIni().LeeIni(kIni, gClaveMaquina, QStringLiteral("FlatToolbars"), QStringLiteral("1")));

        // A second call, with the main connection open, only sets the session up again.
        bool conectarAntes = !gDB.gOpenFlag;
        DatosConexion datos;
        if (conectarAntes) {
            datos = LeerItemsSesion(texto);
            if (!platform::trimBlanks(datos.servidor).isEmpty() &&
                datos.servidor.startsWith(QLatin1Char('#'))) {
                datos.servidor = datos.servidor.mid(1);
                if (ConnString.isEmpty()) {
                    using platform::db::quoteConnectionValue;
                    ConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") +
                                 quoteConnectionValue(datos.base) + QStringLiteral(";User Id=") +
                                 quoteConnectionValue(datos.usuario) + QStringLiteral(";Password=") +
                                 quoteConnectionValue(datos.clave) + QLatin1Char(';');
                }
            }
        }
        for (;;) {
            if (conectarAntes && !conectar(datos, ConnString, lCursor)) {
                cartelCerrar();
                platform::endProgram();
                return;
            }
            conectarAntes = true;
            prepararSesion(carpeta);
            const ResultadoLogin login = IniciarSesion();
            if (login == ResultadoLogin::Terminado) {
                cartelCerrar();
                return;
            }
            if (login == ResultadoLogin::Aceptado) break;
            // Accepted on another database or server: connect there and start over. The
            // dialog's user is the one who logs in there.
            datos.base = gDB.gDBName;
            datos.servidor = gDB.gServidor;
            datos.usuario = gUsuarioLogeado;
        }
        RegistrarAcceso();
        cartelCerrar();
    } catch (const platform::Error& e) {
        // A half-started session is no session: the operator is told what failed (a file the
        // program folder would not take, say, and where) and the program ends.
        try {
            cartelCerrar();
        } catch (const platform::Error&) {
        }
        platform::msgBox(e.description() + QStringLiteral("\r\nEl programa no puede iniciarse."),
                         platform::mb::OKOnly | platform::mb::Critical, QStringLiteral("Aviso al operador"));
        platform::endProgram();
    }
}

} // namespace ModGlobal
