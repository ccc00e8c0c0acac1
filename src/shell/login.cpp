// The login of the application user and the access row of each start.
#include "modglobal.h"

#include "data/db_dll.h"

#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/credentials.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/infosistema.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QStringList>

using namespace platform::db;
namespace mb = platform::mb;

namespace ModGlobal {

qint32 gIdAcceso = 0;

namespace {

QString literal(const QString& texto) {
    return DB_Dll::SQLValue(texto, QStringLiteral("'"));
}

bool igualesSinCaso(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Programs of the suite known to the menu under another name, programs whose access row has no
// task, and the backup utility, which writes no row. This program is none of them.
struct Alias {
    const char* ejecutable;
    const char* comoMenu;
};
constexpr Alias kAlias[] = {
    {"VENTAS2", "VENTAS"},       {"VENTASMOSTRADOR", "VENTAS"},       {"PUNTOVENTA2", "PUNTOVENTA"},
    {"COMANDA2", "COMANDA"},     {"FICHAARTICULO2", "FICHAARTICULO"}, {"PRECIOS2", "PRECIOS"},
    {"ARTICULOS2", "ARTICULOS"}, {"UTILFISCAL2", "UTILFISCAL"},       {"ACUMULADORBD", "ACUMULADOR"},
};
constexpr const char* kSinTarea[] = {"UTILFISCAL", "RELOJLIQUIDACION", "INTERFAZCONTABLE", "CONSULTAASIENTOS",
                                     "INFORMESTOCK"};
constexpr const char* kRespaldo = "RESPALDO";
constexpr const char* kMenuPrincipal = "ZT740KB";
// The suite's fixed login whose starts count the program itself as the task.
constexpr const char* kLoginEspecial = "sa";

QString ejecutableActual() {
    return platform::environment::executableName();
}

// The plain password of a stored one; nothing when a sealed one does not open with this
// user's key (so that it can never match an empty password).
std::optional<QString> claveGuardada(const QVariant& campo) {
    const QString guardada = Utiles().ValorCampo(campo).toString();
    if (platform::credentials::isSealed(guardada)) return platform::credentials::open(guardada);
    return guardada;
}

// The password that the marker stands for: that of the user's row in any system. It is kept
// for the check only, never copied into gClaveUsuario.
QString resolverMarca() {
    if (gClaveUsuario != kMarcaClave) return gClaveUsuario;
    Recordset rs;
    try {
        const QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                            literal(gUsuarioLogeado);
        gDB.AbrirRecordset(sql, rs, &gDB.gCnn(), cursor::ForwardOnly, lock::ReadOnly);
        std::optional<QString> clave;
        if (rs.State() != 0 && !rs.Eof()) clave = claveGuardada(rs.value(QStringLiteral("Password")));
        gDB.CierraRecordset(rs);
        if (clave) return *clave;
    } catch (const platform::Error&) {
        // The marker stays and the check fails unless the user is the database itself.
    }
    return gClaveUsuario;
}

} // namespace

ResultadoLogin IniciarSesion() {
    if (Def_QConsulta::ValidarUsuario(gUsuarioLogeado, resolverMarca())) return ResultadoLogin::Aceptado;
    platform::msgBox(
        QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
        mb::OKOnly | mb::Critical, QStringLiteral("Atencion!"));
    // One dialog for the three tries: it keeps what the operator left in it.
    const auto dialogo = crearAccesoDialogo();
    for (int intento = 1; intento <= 3; ++intento) {
        dialogo->TxtDbName = gDB.gDBName;
        dialogo->TxtServidor = gDB.gServidor;
        dialogo->TxtUserId = gUsuarioLogeado;
        dialogo->TxtUserPassword = gClaveUsuario;
        dialogo->CboPlataformaDB = 0;
        dialogo->mostrar();
        if (!dialogo->Aceptar) {
            platform::endProgram();
            return ResultadoLogin::Terminado;
        }
        gUsuarioLogeado = dialogo->TxtUserId;
        gClaveUsuario = dialogo->TxtUserPassword;
        if (Def_QConsulta::ValidarUsuario(gUsuarioLogeado, gClaveUsuario)) {
            if (igualesSinCaso(dialogo->TxtDbName, gDB.gDBName) &&
                igualesSinCaso(dialogo->TxtServidor, gDB.gServidor))
                return ResultadoLogin::Aceptado;
            gDB.gDBName = dialogo->TxtDbName;
            gDB.gServidor = dialogo->TxtServidor;
            return ResultadoLogin::Reconectar;
        }
        platform::msgBox(QStringLiteral("Usuario o Clave incorrecta"), mb::OKOnly | mb::Information,
                         QStringLiteral("Atencion"));
        QString complemento = QStringLiteral("0");
        RegistrarAccionCpte(QString(), QString(), complemento, true, false, false,
                            QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    }
    platform::msgBox(
        QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de "
                       "sistemas"),
        mb::OKOnly | mb::Critical, QStringLiteral("Atencion!"));
    platform::endProgram();
    return ResultadoLogin::Terminado;
}

void RegistrarAcceso(const QString& Ejecutable) {
    // Every step that fails is passed over: the access row never stops a start.
    const auto paso = [](auto&& f) {
        try {
            f();
        } catch (const platform::Error&) {
        }
    };
    QString ejecutable = Ejecutable.isEmpty() ? ejecutableActual() : Ejecutable;
    if (gUsuarioLogeado.isEmpty()) gUsuarioLogeado = gDB.gUsuario;

    for (const Alias& a : kAlias)
        if (igualesSinCaso(ejecutable, QLatin1String(a.ejecutable))) {
            ejecutable = QLatin1String(a.comoMenu);
            break;
        }
    if (igualesSinCaso(ejecutable, QLatin1String(kRespaldo))) return;
    bool buscarTarea = true;
    for (const char* e : kSinTarea)
        if (igualesSinCaso(ejecutable, QLatin1String(e))) buscarTarea = false;

    QString tarea;
    if (buscarTarea) {
        Recordset rs;
        paso([&] {
            const QString sql =
                QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                QStringLiteral(
                    " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
                QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + literal(gUsuarioLogeado) +
                QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
                literal(QLatin1Char('%') + ejecutable + QLatin1Char('%')) + QLatin1Char(')');
            gDB.AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly);
            if (rs.State() == 0) return; // a missing task table leaves the task empty
            if (!rs.Eof()) {
                tarea = Utiles().ValorCampo(rs.value(QStringLiteral("nombre"))).toString();
            } else if (igualesSinCaso(gDB.gUsuario, gDB.gDBName) ||
                       igualesSinCaso(gDB.gUsuario, QLatin1String(kLoginEspecial))) {
                tarea = ejecutableActual();
            }
        });
        paso([&] { gDB.CierraRecordset(rs); });
    }
    if (igualesSinCaso(ejecutableActual(), QLatin1String(kMenuPrincipal))) return;

    // Values are quoted as literals, so they keep their apostrophes and the user name is left
    // as it is.
    QStringList script{QString()};
    bool escrito = false;
    paso([&] {
        const QString ingreso = DB_Dll::isoDateText(AhoraAlMinuto());
        const QString tx = QStringLiteral("'");
        AgregaCampoValor(QStringLiteral("Maquina"), InfoSistema().NombrePC().trimmed().toUpper(), tx, true);
        AgregaCampoValor(QStringLiteral("Usuario"), gUsuarioLogeado.trimmed().toUpper(), tx, false);
        AgregaCampoValor(QStringLiteral("Formulario"), ejecutable.trimmed().toUpper(), tx, false);
        AgregaCampoValor(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), tx, false);
        AgregaCampoValor(QStringLiteral("Ingreso"), ingreso, tx, false);
        AgregaCampoValor(QStringLiteral("NombreUsuario"), gUsuarioLogeado, tx, false);
        QString condicion;
        ArmaSentencia(gCamposValores, script, QStringLiteral("Control_Acceso"), false, condicion, false);
        bool huboErrores = false;
        int errorNativo = 0;
        QString lote, textoError;
        GActualizarDatoScript(script, huboErrores, errorNativo, false, false, lote, textoError, true);
        escrito = !huboErrores;
    });
    if (!escrito) return;

    // The id of the row just written: the newest of this workstation and user.
    Recordset rs;
    paso([&] {
        QString sql =
            QStringLiteral("SELECT MAX(id) AS id FROM Control_Acceso  with(nolock)  WHERE Maquina = ") +
            literal(InfoSistema().NombrePC().trimmed().toUpper()) + QStringLiteral(" AND NombreUsuario = ") +
            literal(gUsuarioLogeado);
        gDB.AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly);
        if (rs.State() != 0 && !rs.Eof()) {
            const QVariant id = rs.value(QStringLiteral("id"));
            if (!id.isNull()) gIdAcceso = id.toInt();
        }
    });
    paso([&] { gDB.CierraRecordset(rs); });
}

} // namespace ModGlobal

namespace Def_QConsulta {

bool ValidarUsuario(const QString& Usuario, const QString& Clave) {
    using namespace ModGlobal;
    // The database's own name is a user that needs no row and no password.
    if (!Usuario.isEmpty() && igualesSinCaso(Usuario, gDB.gDBName)) {
        gUsuarioLogeado = Usuario;
        return true;
    }
    const QString sistemas = igualesSinCaso(platform::environment::executableName(), QLatin1String("Perkol"))
                                 ? QStringLiteral("SISTEMA = 'Perkol'")
                                 : QStringLiteral("(SISTEMA = 'zt740kb' OR SISTEMA = 'VEXA')");
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") +
                        literal(platform::trimBlanks(Usuario)) + QStringLiteral(" AND ") + sistemas;
    Recordset rs;
    gDB.AbrirRecordset(sql, rs, &gDB.gCnn(), cursor::ForwardOnly, lock::ReadOnly);
    if (rs.State() == 0)
        throw platform::Error(3704, QStringLiteral("No se pudo leer la tabla de usuarios."),
                              platform::defaultErrorSource());
    bool aceptado = false;
    if (!rs.Eof()) {
        gUsuarioLogeado = Usuario;
        // Compared without regard to case, as the suite's other programs compare it; a stored
        // password this user's key cannot open matches nothing.
        const std::optional<QString> guardada = claveGuardada(rs.value(QStringLiteral("Password")));
        aceptado = guardada && guardada->compare(Clave, Qt::CaseInsensitive) == 0;
    }
    gDB.CierraRecordset(rs);
    return aceptado;
}

} // namespace Def_QConsulta
