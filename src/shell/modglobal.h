#pragma once

#include "data/modglobal.h"

#include "platform/entorno.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The global module's session part: what start-up sets, the login and access log, and the
// connection to the central server or a terminal's database. gUsuarioLogeado, gClaveUsuario
// and gParametroAdicional live with the data access (data/modglobal.h).
namespace ModGlobal {

// ---- session values set by start-up
extern QString gMenu;
extern QString gCaja;         // cash box; "1" when the command line names none
extern QString gClaveMaquina; // COMPUTER|USER in capitals, at most 50 characters
extern double gEstiloBarras;  // toolbar style, "FlatToolbars" of the INI file
extern qint32 gColorLetra;    // text colour of a focused box
extern qint32 gColorFondo;    // background colour of a focused box
extern QString gCadenaODBC;
extern qint16 gTimeOutBase; // command time-out in seconds
extern Entorno gEntorno;
// The id of the access-log row this start wrote; 0 when none was written.
extern qint32 gIdAcceso;

// The password marker: the stored password of the user's row stands in for it.
inline const QString kMarcaClave = QStringLiteral("* *");
// The statistics database: database name, login user and password alike.
inline const QString kBaseEstadisticas = QStringLiteral("ESTADISTICAS");

// ---- start-up
// Starts the session: command line, main and statistics connections, settings, login and the
// access row. When it returns the session is started; otherwise the program was told to end.
void IniciarAplicacion(bool UsarIni, const QString& LineaComandos, QString& ConnString, int& lCursor);
// (Re)opens gDBEstadisticas and takes gTimeOutBase from it (90 when it cannot). Shows nothing.
void ConectarEstadisticas();
// The host part of a server text: what follows a "/", without a ":port". A "sqlite:FOLDER"
// text, or one whose ":" is not followed by digits only, keeps its ":".
QString NombreServidor(const QString& Texto);

// One item of a command line ("@Name=value;"), the name matched without regard to case and
// only as a whole name. Every "=" is removed from the value, blanks trimmed; without a closing
// ";" the value runs to the end of the text. Nothing when the item is absent.
std::optional<QString> ItemLineaComandos(const QString& Texto, const QString& Nombre);

// What the command line names for the main connection.
struct DatosConexion {
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
};
// Reads the session items of a command line into gParametroAdicional, gMenu, gUsuarioLogeado,
// gClaveUsuario and gCaja, and returns the connection items.
DatosConexion LeerItemsSesion(const QString& Texto);

// ---- login and access log
enum class ResultadoLogin {
    Aceptado,   // the user is validated
    Terminado,  // the program was told to end
    Reconectar, // accepted on another database or server, now in gDB.gDBName and gDB.gServidor
};
// The login of start-up: the user of the session, then up to three tries in the connection
// dialog.
ResultadoLogin IniciarSesion();
// Writes the access row of this start in Control_Acceso. An empty name is the running
// executable. Never stops the program.
void RegistrarAcceso(const QString& Ejecutable = QString());

// ---- central server and terminals
// The remembered login of the central server, once the statistics settings gave one that works.
extern QString gServidorRemoto;
extern QString gBaseRemota;
extern QString gUsuarioRemoto;
extern QString gClaveRemota;
// Opens gDBRemota on the given database, or with an empty server on the central server whose
// login the statistics settings hold. With a terminal code, records in V_TA_TPV whether the
// terminal answered. Port "3306" is refused at once. `Reservado` is not read. `Fallo`, when given,
// says what became of a connection that did not open.
struct FalloConexion {
    bool informado = false; // a failure was told to the operator on the way: the caller says no more
    QStringList intentos;   // each login that did not open: "server (base DB): what the provider said"
};
bool ConexionBaseRemota(QString& Servidor, QString& Base, QString& Usuario, QString& Clave, QString& Terminal,
                        QString& Puerto, bool& Reservado, FalloConexion* Fallo = nullptr);
// The central server's default host (the fall-back one with `alternativo`) and the default
// word that serves as its database, login user and password. They come from section
// "ServidorCentral" of ZT740KB.INI; the word is empty when the file gives none.
QString ServidorCentralPorDefecto(bool alternativo = false);
QString ClaveCentralPorDefecto();

} // namespace ModGlobal

// The user check of the login.
namespace Def_QConsulta {
// True when `Usuario` is the database's own name, or has a row of this system in TA_USUARIOS
// whose stored password is `Clave`. Sets gUsuarioLogeado to `Usuario` whenever the name is
// known. Errors reach the caller.
bool ValidarUsuario(const QString& Usuario, const QString& Clave);
} // namespace Def_QConsulta
