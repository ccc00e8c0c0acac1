// The connection dialog: registering a connection in the registered-connections file (with the
// external ODBC tool when there is one), and the desktop shortcut.
#include "frmacceso.h"

#include "accesodirecto.h"
#include "basesregistradas.h"
#include "lbm_common.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/db/connection.h"
#include "platform/db/connstring.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/utiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

#include <memory>

namespace mb = platform::mb;
using platform::Error;

namespace {

using platform::trimBlanks;

// Errors the registration steps over, as the original did: closing a closed connection, and
// service states of the server tools it once started.
bool skippedByRegistration(int number) {
    // The hexadecimal code is compared after its conversion to int. A listed number makes
    // CmdRegistrar_Click's loop go on with the next step without any message.
    return number == 3704 || number == 1056 || number == int(0x80070420) || number == 440 || number == 20480;
}

// The original runtime's Str(): a blank in front of a number that is not negative.
QString strNumber(int n) {
    // For example, 5 gives " 5" and -5 gives "-5". The registration's error message relies on this
    // leading blank after "error:".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// The application name titles the message boxes and names the shortcut file. It may be empty, and
// the shortcut code falls back to the executable's name in that case.
QString programTitle() {
    return QCoreApplication::applicationName();
}

} // namespace

// ---------------------------------------------------------------- registration

QString frmAcceso::nombreConexion() const {
    // Both parts are upper-cased and trimmed. When separaPuerto reports a split, only its host
    // part is named, so connections that differ only in what it splits off share one display name,
    // and the duplicate check in CmdRegistrar_Click compares by that name.
    QString server = TxtServidor->text().toUpper().trimmed();
    QString host, port;
    if (BasesRegistradas::separaPuerto(server, host, port)) server = host;
    return TxtDbName->text().toUpper().trimmed() + QStringLiteral(" / ") + server;
}

// The path is kept in archivo_. The full registration of the typed connection runs only when no
// file stands there yet.
void frmAcceso::RegistrarBases() {
    archivo_ = BasesRegistradas::rutaArchivo();
    if (!ModGlobal::ExisteArchivo(archivo_)) CmdRegistrar_Click();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor) {
    // A connection of its own: the main connection is never closed or reused for a test.
    using platform::db::quoteConnectionValue;
    // Each value goes through quoteConnectionValue before it is joined into the items.
    const QString text = QStringLiteral("PROVIDER=") + quoteConnectionValue(Proveedor) +
                         QStringLiteral(";Server=") + quoteConnectionValue(Servidor) +
                         QStringLiteral(";Database =") + quoteConnectionValue(Dbname) +
                         QStringLiteral(";UId=") + quoteConnectionValue(Usuario) + QStringLiteral(";Pwd=") +
                         quoteConnectionValue(Password) + QLatin1Char(';');
    platform::db::Connection test;
    try {
        test.Open(text, QString(), QString(), -1);
    } catch (const Error&) {
        // Any Error while opening answers false. A failing Close is ignored below, because the
        // open has already answered.
        return false;
    }
    try {
        test.Close();
    } catch (const Error&) {
    }
    return true;
}

// The database name, as typed, is stored as base, user and password, with no instance and not as
// Oracle. Errors from AgregarBase reach the caller, which reports them and stops.
void frmAcceso::appendTyped() {
    const QString db = TxtDbName->text();
    LBM_Common::AgregarBase(nombreConexion(), db, db, db, TxtServidor->text(), QString(), false);
}

void frmAcceso::showFileError(const QString& description) {
    platform::msgBox(description + QStringLiteral("\r\nLa conexion no fue registrada."),
                     mb::OKOnly | mb::Exclamation, QStringLiteral("AVISO AL OPERADOR"));
}

// The steps are numbered so that one catch can decide where to resume. Step 2 stops on a duplicate
// name. Step 5 tries the suite's login, and if that opens, step 6 writes the line and jumps to 9.
// Otherwise steps 7 and 8 try the typed login and write the line only if it opened. Steps 9 to 11
// run the ODBC tool, close the typed login and refill the list.
void frmAcceso::CmdRegistrar_Click() {
    QString nombre;
    bool opened = false;
    std::unique_ptr<DB_Dll> typedLogin;
    int step = 1;
    while (step <= 11) {
        try {
            switch (step) {
            case 1:
                nombre = nombreConexion();
                break;
            case 2:
                // DatosBase sets this only when a line matches, so clearing it first makes a blank
                // value afterwards mean that no line has this display name.
                servidorEncontrado_.clear();
                DatosBase(nombre);
                if (!trimBlanks(servidorEncontrado_).isEmpty()) {
                    platform::msgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                                     mb::OKOnly | mb::Information, QStringLiteral("Atencion"));
                    return;
                }
                break;
            case 3: {
                // Kept for a later choice of a server without its own port; it takes no part in
                // the test or in the line.
                const qint64 port =
                    Utiles().TextoAMoneda(TxtPuerto->text()).raw() / platform::Currency::Scale;
                // The raw value divided by Scale keeps the whole part, and 0 becomes 1433. For
                // example, "1500" gives "1500" and a text read as 0 gives "1433".
                puerto_ = QString::number(port == 0 ? 1433 : port);
                break;
            }
            case 4:
                // The boxes themselves are trimmed, so the test, the file line and the tool's
                // arguments all see the trimmed text. The name from step 1 needs no trimming,
                // because nombreConexion trims on its own.
                for (QLineEdit* box : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
                    box->setText(trimBlanks(box->text()));
                break;
            case 5:
                // The suite's login: the database name, as typed, as user and password.
                opened = ExisteBaseDeDatos(TxtServidor->text(), TxtDbName->text(), TxtDbName->text(),
                                           TxtDbName->text(), DB_Dll::pSQLOLEDB());
                break;
            case 6:
                if (opened) {
                    try {
                        appendTyped();
                    } catch (const Error& e) {
                        showFileError(e.description());
                        return;
                    }
                    // continue bypasses the ++step at the bottom, so the loop lands exactly on 9
                    // and steps 7 and 8 never run.
                    step = 9;
                    continue;
                }
                break;
            case 7:
                // The typed login, on an instance of its own; no connection-error dialog, whose
                // retry would bring this dialog up inside itself.
                typedLogin = std::make_unique<DB_Dll>();
                typedLogin->gServidor = TxtServidor->text();
                typedLogin->gUsuario = TxtUserId->text();
                typedLogin->gUserPassWord = TxtUserPassword->text();
                typedLogin->gDBName = TxtDbName->text();
                typedLogin->OpenServerADODB(false, 3, QString(), false, false);
                break;
            case 8:
                // Both the instance and its open flag are checked. A step 7 that ended in a
                // skipped error without opening still stops here with this message.
                if (!typedLogin || !typedLogin->gOpenFlag) {
                    platform::msgBox(
                        QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                            QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                        mb::OKOnly | mb::Information, QStringLiteral("AVISO AL OPERADOR"));
                    return;
                }
                try {
                    appendTyped();
                } catch (const Error& e) {
                    showFileError(e.description());
                    return;
                }
                break;
            case 9: {
                // Only an executable file named ODBC in the program folder is started. It is
                // detached, so the dialog does not wait for it, and without the file this step
                // does nothing.
                const QString tool =
                    Utiles().RutaConBarra(platform::environment::programFolder()) + QStringLiteral("ODBC");
                const QFileInfo info(tool);
                if (info.isFile() && info.isExecutable())
                    QProcess::startDetached(tool,
                                            {QStringLiteral("Server=") + TxtServidor->text() +
                                             QStringLiteral(";DB=") + TxtDbName->text() + QLatin1Char(';')});
                break;
            }
            case 10:
                // When the suite's login succeeded, step 7 never ran, typedLogin is null and
                // nothing is closed. Otherwise the connection is closed only while its state reads
                // 1.
                if (typedLogin && typedLogin->gCnn().State() == 1) typedLogin->gCnn().Close();
                break;
            case 11:
                llenarlist();
                break;
            }
            ++step;
        } catch (const Error& e) {
            if (skippedByRegistration(e.number())) {
                ++step;
                continue;
            }
            // The resume rule after this message: an error in steps 1 to 8 sends the loop to 9, a
            // later one to the next step. For example, a failure in step 7 lands on 9, skipping
            // step 8's write, and a failure in step 10 lands on 11.
            platform::msgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                                 QStringLiteral("SQL-DMO error:  ") + strNumber(e.number()) +
                                 QLatin1Char(' ') + e.description(),
                             mb::OKOnly, programTitle());
            // Before the tool, the registration goes on with it; from there on, with the next step.
            step = step < 9 ? 9 : step + 1;
        }
    }
}

// ---------------------------------------------------------------- desktop shortcut

void frmAcceso::CmdLineaComando_Click() {
    // A ".desktop" file is made on the desktop that starts this executable with the typed server,
    // database and user as session items, leaving the password items empty. Every failure,
    // including a missing desktop folder, arrives at the one catch as an Error.
    try {
        const QString folder = AccesoDirecto::carpetaEscritorio();
        if (!QFileInfo(folder).isDir())
            throw Error(platform::err::PathNotFound,
                        QStringLiteral("No existe la carpeta del escritorio ") + folder);
        QString name = trimBlanks(programTitle());
        // The fallback keeps the file from being named just ".desktop".
        if (name.isEmpty()) name = platform::environment::executableName();
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
        const QString target = Utiles().RutaConBarra(platform::environment::programFolder()) +
                               platform::environment::executableName();
        // An existing file of that name is reported and left as it is, never overwritten.
        if (QFileInfo::exists(file)) {
            platform::msgBox(QStringLiteral("El acceso directo ya existe."), mb::OKOnly | mb::Information,
                             QStringLiteral("Acceso Directo"));
            return;
        }
        // The session items end at ";" and lose every "=": a value holding either could not
        // come back as typed.
        for (const QLineEdit* box : {TxtServidor, TxtDbName, TxtUserId})
            if (box->text().contains(QLatin1Char(';')) || box->text().contains(QLatin1Char('=')))
                throw Error(
                    platform::err::InvalidCall,
                    QStringLiteral("el servidor, la base de datos y el usuario no pueden contener \";\" "
                                   "ni \"=\" en un acceso directo"));
        // For example, server "SRV1", database "EMPRESA" and user "USR" give " ; @server=SRV1;
        // @dbname=EMPRESA; @usuario=USR; @Password=; ..." followed by the fixed items.
        const QString arguments =
            QStringLiteral(" ; @server=") + TxtServidor->text() + QStringLiteral("; @dbname=") +
            TxtDbName->text() + QStringLiteral("; @usuario=") + TxtUserId->text() +
            QStringLiteral("; @Password=; @ParametroAdicional=; vexa@ ; @UsuarioLogeado = ; "
                           "@Caja=;");
        AccesoDirecto::crear(file, name, target, arguments);
        platform::msgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                         mb::OKOnly | mb::Information, QStringLiteral("Acceso Directo"));
    } catch (const Error& e) {
        // A shortcut that could not be made is never reported as made.
        platform::msgBox(QStringLiteral("Se ha producido un error: ") + e.description(),
                         mb::OKOnly | mb::Critical, QStringLiteral("Error"));
    }
}

// The command is split like a shell line, with quotes grouping words. An empty command starts
// nothing, so it and a program that cannot start both set ErrDevuelto and answer false. Otherwise
// the process is polled every 50 ms with events processed until it ends; true only tells that it
// started and ended, whatever its exit code.
bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QStringList parts = QProcess::splitCommand(Archivo);
    QProcess process;
    if (!parts.isEmpty()) {
        const QString program = parts.takeFirst();
        process.start(program, parts);
    }
    if (process.state() == QProcess::NotRunning || !process.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(50);
        platform::doEvents();
    }
    return true;
}
