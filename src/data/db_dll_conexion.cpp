// The database class: its connections, the connection dialog it asks for data, and the recovery
// of a lost connection.
#include "db_dll.h"
#include "db_dll_partes.h"

#include "modglobal.h"
#include "oracledialect.h"
#include "pasos.h"

#include "platform/db/connstring.h"
#include "platform/environment.h"
#include "platform/operator.h"

#include <QObject>

namespace {

// The factory is a function-local static, so it is built on first use and setAccesoFactory can
// replace it before or after any dialog has been created.
AccesoFactory& accesoFactory() {
    static AccesoFactory factory;
    return factory;
}

// Used until the connection dialog registers itself: the request is shown through the modal
// seam, where a test (or nothing) fills it.
class SolicitudAcceso final : public QObject, public AccesoDialogo {
    Q_OBJECT
public:
    // mostrar returns only once the modal seam is done, so callers read Aceptar and the text
    // fields right after it.
    void mostrar() override { platform::showModal(this); }
};

} // namespace

// The new factory serves every later crearAccesoDialogo call, and a factory that tests false makes
// those calls fall back to SolicitudAcceso.
void setAccesoFactory(AccesoFactory factory) {
    accesoFactory() = std::move(factory);
}

// Each call builds a new dialog, and the caller owns it through the unique_ptr.
std::unique_ptr<AccesoDialogo> crearAccesoDialogo() {
    if (accesoFactory()) return accesoFactory()();
    return std::make_unique<SolicitudAcceso>();
}

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;
DB_Dll::DB_Dll(DB_Dll&&) noexcept = default;
DB_Dll& DB_Dll::operator=(DB_Dll&&) noexcept = default;

// The connection is created on first use, so cnn_ stays null until then; isOracleConnection,
// isLostConnection and enTransaccion check for that null before they read it.
Connection& DB_Dll::gCnn() {
    if (!cnn_) cnn_ = std::make_unique<Connection>();
    return *cnn_;
}

// The file dialog that OpenLocalADODB uses is created on first use in the same way.
DialogoArchivo& DB_Dll::CmdDlg() {
    if (!cmdDlg_) cmdDlg_ = std::make_unique<DialogoArchivo>();
    return *cmdDlg_;
}

// ---------------------------------------------------------------- connections

QString DB_Dll::buildConnectionString() const {
    // A '#' anywhere in gServidor selects the Oracle form, which takes gDBName as the data source
    // and leaves out gServidor and gExtended; pideDatosConexion adds that '#' when Oracle is
    // chosen.
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + quoteConnectionValue(gDBName) +
               QStringLiteral(";User Id=") + quoteConnectionValue(gUsuario) + QStringLiteral(";Password=") +
               quoteConnectionValue(gUserPassWord) + QLatin1Char(';');
    // The other form passes each value through quoteConnectionValue and appends gExtended unquoted
    // after the final ';'.
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";Server=") +
           quoteConnectionValue(gServidor) + QStringLiteral(";Database =") + quoteConnectionValue(gDBName) +
           QStringLiteral(";UId=") + quoteConnectionValue(gUsuario) + QStringLiteral(";Pwd=") +
           quoteConnectionValue(gUserPassWord) + QLatin1Char(';') + gExtended;
}

// This reads the live connection's string rather than gConnString, and it is false while no
// connection object exists yet.
bool DB_Dll::isOracleConnection() const {
    return cnn_ && oracle::isOracleConnString(cnn_->ConnectionString());
}

// The dialog is seeded with the current values and copies them back only when Aceptar is set; the
// result is also stored in gOpenFlag for the callers that read it.
bool DB_Dll::pideDatosConexion() {
    auto dlg = crearAccesoDialogo();
    dlg->TxtDbName = gDBName;
    dlg->TxtServidor = gServidor;
    dlg->TxtUserId = ModGlobal::gUsuarioLogeado;
    dlg->TxtUserPassword = ModGlobal::gClaveUsuario;
    // Platform 0 preselects SQL Server, and any value above zero after mostrar selects Oracle.
    dlg->CboPlataformaDB = 0;
    dlg->mostrar();
    if (dlg->Aceptar) {
        gOpenFlag = true;
        gDBName = dlg->TxtDbName;
        gServidor = dlg->TxtServidor;
        gUsuario = dlg->TxtDbName;
        gUserPassWord = dlg->TxtDbName;
        if (dlg->CboPlataformaDB > 0) {
            gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
            // The '#' is added only when it is missing, so a server that is already marked keeps
            // its name unchanged.
            if (!gServidor.contains(QLatin1Char('#'))) gServidor = QLatin1Char('#') + gServidor;
        } else {
            gProveedor = QStringLiteral("SQLOLEDB");
        }
    } else {
        // A cancelled dialog leaves every connection value as it was.
        gOpenFlag = false;
    }
    return gOpenFlag;
}

// The open runs as numbered steps: step 4 opens the connection and step 5 decides gEsAdmin. A
// failing step can close the connection once and repeat, ask the operator for new data, or end
// with a message. gOpenFlag is set true first and is cleared only on the paths that give up.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    bool closedAfter3705 = false;
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    // A ConnString that is empty or only blanks is replaced by one built from the current fields.
    gConnString = ConnString.trimmed().isEmpty() ? buildConnectionString() : ConnString;
    if (PideParametrosSQL) {
        // If the dialog is cancelled, the call returns with gOpenFlag already false, as
        // pideDatosConexion left it.
        if (!pideDatosConexion()) return;
        gConnString = buildConnectionString();
    }
    // step advances only after a step succeeds, so any continue from the catch block runs the same
    // step again.
    int step = 4;
    while (step <= 5) {
        try {
            if (step == 4) {
                gCnn().setCursorLocation(lCursor);
                gCnn().errors().Clear();
                gCnn().Open(gConnString, QString(), QString(), -1);
            } else if (!ValidaAdmin) {
                // Without admin validation, every user counts as an administrator.
                gEsAdmin = true;
            } else if (!gDBName.trimmed().isEmpty()) {
                gCnn().setDefaultDatabase(gDBName);
                if (ModGlobal::gDB.ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                    if (MuestraError) {
                        const QVariant admin =
                            DatosTabla(QStringLiteral("ta_usuarios"), ModGlobal::gUsuarioLogeado,
                                       QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                       QString(), true, false);
                        // The logged-in user's Administrador field is read from ta_usuarios, and
                        // only a leading number of 1 makes the user an administrator; for example,
                        // 1 gives true and 0 gives false.
                        gEsAdmin = leadingNumber(admin.toString()) == 1;
                    } else {
                        // When errors are not shown, the table is not read and the user is taken
                        // as an administrator.
                        gEsAdmin = true;
                    }
                }
            }
            ++step;
        } catch (const Error& e) {
            // Already open: close it and run the step again, once per call.
            const auto closeOnceAfter3705 = [&] {
                // Only the first ObjectOpen error in a call closes the connection and asks for a
                // retry; a second one, or any other error, returns false.
                if (e.number() != code::ObjectOpen || closedAfter3705) return false;
                closedAfter3705 = true;
                try {
                    // Errors from Close are swallowed, so the step is still retried on a
                    // connection that failed to close.
                    gCnn().Close();
                } catch (const Error&) {
                }
                return true;
            };
            // In silent mode, the only recovery is the single close and retry; any other failure
            // clears gOpenFlag and returns without a message.
            if (!MuestraError) {
                if (closeOnceAfter3705()) continue;
                gOpenFlag = false;
                return;
            }
            // Errors that put items on the provider list get the full dialog built from the first
            // item; errors that leave the list empty go to the close-once path or a plain message.
            if (!gCnn().errors().isEmpty()) {
                const ErrorItem first = gCnn().errors().first();
                const QString cr = QStringLiteral("\r"), crlf = QStringLiteral("\r\n");
                const QString text =
                    QStringLiteral(" Estado de Sql: ") + first.sqlState + cr +
                    QStringLiteral("Numero de Error: ") + QString::number(first.number) + cr +
                    QStringLiteral("Descripcion: ") + first.description + cr +
                    QStringLiteral("Codigo Nativo: ") + QString::number(first.nativeError) + cr + crlf +
                    QStringLiteral("Nombre de Proceso: ") + platform::environment::executableName() + cr +
                    crlf + crlf + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") +
                    crlf +
                    QStringLiteral(
                        "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                        "instancia, por ejemplo : ") +
                    ModGlobal::gDB.gServidor + QStringLiteral("\\VEXANET") + crlf +
                    QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") +
                    ModGlobal::gDB.gUsuario + QStringLiteral(" existe") + crlf + crlf + crlf +
                    QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
                // A Yes answer clears the list, asks for the data again, rebuilds the string and
                // repeats the current step, until the operator answers No or cancels the dialog.
                if (platform::msgBox(text, mb::YesNo | mb::Critical,
                                     QStringLiteral(" Error de Conexion a Base de Datos")) == answer::Yes) {
                    gCnn().errors().Clear();
                    if (!pideDatosConexion()) return;
                    gConnString = buildConnectionString();
                    continue;
                }
                gOpenFlag = false;
                return;
            }
            if (closeOnceAfter3705()) continue;
            platform::msgBox(e.description(), mb::OKOnly, QString());
            return;
        }
    }
}

// The existing connection is closed and reopened with its own connection string, and gOpenFlag
// stays false unless all three steps pass; callers read gOpenFlag as the result.
void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    // A connection already closed goes on; a provider failure ends the attempt without a word.
    const platform::Pasos paso(
        [this](const Error& e, int botones) -> short {
            if (e.number() == code::GeneralFailure) return answer::Abort;
            return TratamientoErrores(e, botones, QStringLiteral("AbrirRecordset"));
        },
        mb::AbortRetryIgnore | mb::Critical, {code::ObjectClosed});
    // A PasoAbandonado from any step skips the steps that follow and leaves gOpenFlag false.
    try {
        paso([&] { gCnn().setCommandTimeout(90); });
        paso([&] { gCnn().Close(); });
        // Each instance logs in again with its own user, not the main instance's.
        paso([&] { gCnn().Open(gCnn().ConnectionString(), gUsuario, gUserPassWord, -1); });
        gOpenFlag = true;
    } catch (const platform::PasoAbandonado&) {
    }
}

// A local Access file is opened in a loop. A blank gDBName first asks for a file. Three file
// states ask for another file, state 3031 adds a database password item and tries again, and any
// other error shows its number and text and ends the call.
void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    // passwordItem stays empty until state 3031 is met; from then on it is appended to each Open,
    // and on success it is saved in gConnString.
    QString passwordItem;
    // The lambda returns false on cancel, which leaves gDBName unchanged.
    auto chooseFile = [this]() {
        CmdDlg().Titulo = QStringLiteral("Buscar Base de Datos");
        CmdDlg().Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg().MuestraAbrir();
        if (CmdDlg().Cancelado) return false;
        gDBName = CmdDlg().NombreArchivo;
        return true;
    };
    for (;;) {
        // A gDBName that is not blank skips the file dialog on the first pass.
        if (gDBName.trimmed().isEmpty() && !chooseFile()) return;
        // A given ConnString is used as it stands, so choosing another file does not change it;
        // otherwise the string is rebuilt on each pass, with CadenaID and CadenaPWD as the key
        // names. For example, CadenaID "User Id" gives "User Id=" followed by the quoted user.
        const QString cs = !ConnString.isEmpty()
                               ? ConnString
                               : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") +
                                     quoteConnectionValue(gDBName) + QLatin1Char(';') + CadenaID +
                                     QLatin1Char('=') + quoteConnectionValue(gUsuario) + QLatin1Char(';') +
                                     CadenaPWD + QLatin1Char('=') + quoteConnectionValue(gUserPassWord) +
                                     QLatin1Char(';') + gExtended;
        try {
            gCnn().Open(cs + passwordItem, QString(), QString(), -1);
            // gConnString is set only after a successful Open, and it includes any password item.
            gConnString = cs + passwordItem;
            return;
        } catch (const Error& e) {
            if (!gCnn().errors().isEmpty()) {
                const QString state = gCnn().errors().first().sqlState;
                if (state == QLatin1String("3024") || state == QLatin1String("3051") ||
                    state == QLatin1String("3044")) {
                    if (!chooseFile()) return;
                    continue;
                }
                if (state == QLatin1String("3031")) {
                    // When gIgnoraPassWord is true, the user's password is used as the database
                    // password without asking.
                    if (gIgnoraPassWord.toBool()) {
                        passwordItem =
                            QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QLatin1Char(';');
                    } else {
                        const auto typed =
                            platform::op().inputBox(QStringLiteral("ingrese el password:"),
                                                    QStringLiteral("Password Access"), QString());
                        // A cancelled box ends the attempts instead of looping for ever.
                        if (!typed) return;
                        passwordItem =
                            QStringLiteral(" Jet OLEDB:Database Password=") + *typed + QLatin1Char(';');
                    }
                    continue;
                }
            }
            // An error with an empty list, or with any other state, ends the attempts after this
            // one message.
            platform::msgBox(QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                             mb::OKOnly | mb::Critical, QString());
            return;
        }
    }
}

// ---------------------------------------------------------------- lost connection

bool DB_Dll::isLostConnection() const {
    // Each instance looks at its own list: another connection's failure says nothing of this one.
    return cnn_ && cnn_->errors().Count() > 0 &&
           cnn_->errors().first().nativeError == code::NativeLostConnection;
}

// This is false when no connection exists yet; an OpenTransactions count above zero means at least
// one transaction is open.
bool DB_Dll::enTransaccion() const {
    return cnn_ && cnn_->OpenTransactions() > 0;
}

// Inside a transaction a lost connection ends the operation: the server dropped the transaction
// with the connection, so reconnecting and running the step again would run it outside it. The
// operator is told once (a statement's failure is told by its caller, who reads the list); no
// retry is offered.
bool DB_Dll::perdidaEnTransaccion(const Error& e, const QString& rutina) {
    // Outside a transaction this returns false and shows nothing, so the caller goes on to
    // reconnect.
    if (!enTransaccion()) return false;
    // With no routine name the description is shown alone; otherwise TratamientoErrores shows it
    // and logs it under that routine.
    if (rutina.isEmpty())
        platform::msgBox(e.description(), mb::OKOnly | mb::Critical, QStringLiteral("Aviso al Operador"));
    else
        TratamientoErrores(e, mb::OKOnly | mb::Critical, rutina);
    return true;
}

// A Yes answer means try to reconnect. The text names the database and server held by
// ModGlobal::gDB, whichever instance asks.
bool DB_Dll::lostConnectionQuestion() {
    const QString crlf = QStringLiteral("\r\n");
    const QString text = crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ") +
                         ModGlobal::gDB.gDBName + crlf + QStringLiteral(" Servidor ") +
                         ModGlobal::gDB.gServidor + crlf + crlf +
                         QStringLiteral("Elija SI para reintentar conectarse") + crlf +
                         QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
    return platform::msgBox(text, mb::YesNo | mb::Critical, QStringLiteral("AVISO AL OPERADOR")) ==
           answer::Yes;
}

// The loop reconnects until an attempt succeeds. In silent mode the caller's counter allows
// failures without asking until it reaches 3; from 0 that takes three failures, and from 2 the
// first failure already asks. After the first question, every failure asks again.
bool DB_Dll::reconnectLoop(short& counter, bool silentTries) {
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return true;
        if (silentTries) {
            ++counter;
            if (counter < 3) continue;
        }
        if (!lostConnectionQuestion()) {
            // The program is ended before false is returned, and callers simply return when they
            // get false.
            platform::endProgram();
            return false;
        }
        silentTries = false; // after the first question every failure asks again
    }
}

#include "db_dll_conexion.moc"
