// The database class: connections, statements, recordsets, lookups and the lost-connection
// recovery.
#include "db_dll.h"

#include "modglobal.h"
#include "oracledialect.h"
#include "pasos.h"
#include "restrictedviews.h"

#include "platform/db/connstring.h"
#include "platform/environment.h"
#include "platform/operator.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QDateTime>
#include <QObject>

using platform::Error;
using namespace platform::db;
namespace mb = platform::mb;
namespace answer = platform::answer;

namespace {

AccesoFactory& accesoFactory() {
    static AccesoFactory factory;
    return factory;
}

// Used until the connection dialog registers itself: the request is shown through the modal
// seam, where a test (or nothing) fills it.
class SolicitudAcceso final : public QObject, public AccesoDialogo {
    Q_OBJECT
public:
    void mostrar() override { platform::showModal(this); }
};


bool containsNoCase(const QString& text, const char* what) {
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// The batch runner of the Oracle dialect on one of our connections.
class OracleTarget final : public oracle::ScriptTarget {
public:
    explicit OracleTarget(Connection& c) : c_(c) {}
    int execute(const QString& statement) override {
        long n = 0;
        c_.Execute(statement, &n, -1);
        return int(n);
    }
    bool returnsRows(const QString& query) override {
        Recordset rs;
        rs.Open(query, &c_);
        return !rs.Bof();
    }
    void beginTrans() override { c_.BeginTrans(); }
    void commitTrans() override { c_.CommitTrans(); }
    void rollbackTrans() override { c_.RollbackTrans(); }
    void batchEnded() override {
        if (c_.errors().Count() == 1 && c_.errors().first().number == 265929) c_.errors().Clear();
    }

private:
    Connection& c_;
};

void runOracleBatch(Connection& c, QString& batch, long* recordsAffected) {
    OracleTarget target(c);
    int affected = 0;
    try {
        oracle::EjecutaScriptOracle(batch, affected, target);
    } catch (...) {
        if (recordsAffected) *recordsAffected = affected; // what ran before the failure still counts
        throw;
    }
    if (recordsAffected) *recordsAffected = affected;
}

QString removeAdmin(const QString& text) { return restricted::sinAdmin(text); }

QString fieldText(const QVariant& v) { return platform::standardText(v); }

// A greatest or smallest value as a number. Numbers are taken as they are: reading their
// regional text ("1050,5") as a leading number would drop the decimals.
double numberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return v.toDouble();
    default: return DB_Dll::leadingNumber(fieldText(v));
    }
}

QString quoteText(const QString& value) {
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void setAccesoFactory(AccesoFactory factory) { accesoFactory() = std::move(factory); }

std::unique_ptr<AccesoDialogo> crearAccesoDialogo() {
    if (accesoFactory()) return accesoFactory()();
    return std::make_unique<SolicitudAcceso>();
}

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;
DB_Dll::DB_Dll(DB_Dll&&) noexcept = default;
DB_Dll& DB_Dll::operator=(DB_Dll&&) noexcept = default;

Connection& DB_Dll::gCnn() {
    if (!cnn_) cnn_ = std::make_unique<Connection>();
    return *cnn_;
}

DialogoArchivo& DB_Dll::CmdDlg() {
    if (!cmdDlg_) cmdDlg_ = std::make_unique<DialogoArchivo>();
    return *cmdDlg_;
}

// ---------------------------------------------------------------- connections

QString DB_Dll::buildConnectionString() const {
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + quoteConnectionValue(gDBName) +
               QStringLiteral(";User Id=") + quoteConnectionValue(gUsuario) + QStringLiteral(";Password=") +
               quoteConnectionValue(gUserPassWord) + QLatin1Char(';');
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";Server=") + quoteConnectionValue(gServidor) +
           QStringLiteral(";Database =") + quoteConnectionValue(gDBName) + QStringLiteral(";UId=") +
           quoteConnectionValue(gUsuario) + QStringLiteral(";Pwd=") + quoteConnectionValue(gUserPassWord) +
           QLatin1Char(';') + gExtended;
}

bool DB_Dll::isOracleConnection() const { return cnn_ && oracle::isOracleConnString(cnn_->ConnectionString()); }

bool DB_Dll::pideDatosConexion() {
    auto dlg = crearAccesoDialogo();
    dlg->TxtDbName = gDBName;
    dlg->TxtServidor = gServidor;
    dlg->TxtUserId = ModGlobal::gUsuarioLogeado;
    dlg->TxtUserPassword = ModGlobal::gClaveUsuario;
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
            if (!gServidor.contains(QLatin1Char('#'))) gServidor = QLatin1Char('#') + gServidor;
        } else {
            gProveedor = QStringLiteral("SQLOLEDB");
        }
    } else {
        gOpenFlag = false;
    }
    return gOpenFlag;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    bool closedAfter3705 = false;
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    gConnString = ConnString.trimmed().isEmpty() ? buildConnectionString() : ConnString;
    if (PideParametrosSQL) {
        if (!pideDatosConexion()) return;
        gConnString = buildConnectionString();
    }
    int step = 4;
    while (step <= 5) {
        try {
            if (step == 4) {
                gCnn().setCursorLocation(lCursor);
                gCnn().errors().Clear();
                gCnn().Open(gConnString, QString(), QString(), -1);
            } else if (!ValidaAdmin) {
                gEsAdmin = true;
            } else if (!gDBName.trimmed().isEmpty()) {
                gCnn().setDefaultDatabase(gDBName);
                if (ModGlobal::gDB.ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                    if (MuestraError) {
                        const QVariant admin = DatosTabla(QStringLiteral("ta_usuarios"), ModGlobal::gUsuarioLogeado,
                                                          QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                                          QString(), true, false);
                        gEsAdmin = leadingNumber(admin.toString()) == 1;
                    } else {
                        gEsAdmin = true;
                    }
                }
            }
            ++step;
        } catch (const Error& e) {
            // Already open: close it and run the step again, once per call.
            const auto closeOnceAfter3705 = [&] {
                if (e.number() != code::ObjectOpen || closedAfter3705) return false;
                closedAfter3705 = true;
                try {
                    gCnn().Close();
                } catch (const Error&) {
                }
                return true;
            };
            if (!MuestraError) {
                if (closeOnceAfter3705()) continue;
                gOpenFlag = false;
                return;
            }
            if (!gCnn().errors().isEmpty()) {
                const ErrorItem first = gCnn().errors().first();
                const QString cr = QStringLiteral("\r"), crlf = QStringLiteral("\r\n");
                const QString text =
                    QStringLiteral(" Estado de Sql: ") + first.sqlState + cr + QStringLiteral("Numero de Error: ") +
                    QString::number(first.number) + cr + QStringLiteral("Descripcion: ") + first.description + cr +
                    QStringLiteral("Codigo Nativo: ") + QString::number(first.nativeError) + cr + crlf +
                    QStringLiteral("Nombre de Proceso: ") + platform::environment::executableName() + cr + crlf + crlf +
                    QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + crlf +
                    QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                                   "instancia, por ejemplo : ") +
                    ModGlobal::gDB.gServidor + QStringLiteral("\\VEXANET") + crlf +
                    QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + ModGlobal::gDB.gUsuario +
                    QStringLiteral(" existe") + crlf + crlf + crlf + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
                if (platform::msgBox(text, mb::YesNo | mb::Critical, QStringLiteral(" Error de Conexion a Base de Datos")) ==
                    answer::Yes) {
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

void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    // A connection already closed goes on; a provider failure ends the attempt without a word.
    const platform::Pasos paso(
        [this](const Error& e, int botones) -> short {
            if (e.number() == code::GeneralFailure) return answer::Abort;
            return TratamientoErrores(e, botones, QStringLiteral("AbrirRecordset"));
        },
        mb::AbortRetryIgnore | mb::Critical, {code::ObjectClosed});
    try {
        paso([&] { gCnn().setCommandTimeout(90); });
        paso([&] { gCnn().Close(); });
        // Each instance logs in again with its own user, not the main instance's.
        paso([&] { gCnn().Open(gCnn().ConnectionString(), gUsuario, gUserPassWord, -1); });
        gOpenFlag = true;
    } catch (const platform::PasoAbandonado&) {
    }
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    QString passwordItem;
    auto chooseFile = [this]() {
        CmdDlg().Titulo = QStringLiteral("Buscar Base de Datos");
        CmdDlg().Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg().MuestraAbrir();
        if (CmdDlg().Cancelado) return false;
        gDBName = CmdDlg().NombreArchivo;
        return true;
    };
    for (;;) {
        if (gDBName.trimmed().isEmpty() && !chooseFile()) return;
        const QString cs = !ConnString.isEmpty()
                               ? ConnString
                               : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") +
                                     quoteConnectionValue(gDBName) + QLatin1Char(';') + CadenaID + QLatin1Char('=') +
                                     quoteConnectionValue(gUsuario) + QLatin1Char(';') + CadenaPWD + QLatin1Char('=') +
                                     quoteConnectionValue(gUserPassWord) + QLatin1Char(';') + gExtended;
        try {
            gCnn().Open(cs + passwordItem, QString(), QString(), -1);
            gConnString = cs + passwordItem;
            return;
        } catch (const Error& e) {
            if (!gCnn().errors().isEmpty()) {
                const QString state = gCnn().errors().first().sqlState;
                if (state == QLatin1String("3024") || state == QLatin1String("3051") || state == QLatin1String("3044")) {
                    if (!chooseFile()) return;
                    continue;
                }
                if (state == QLatin1String("3031")) {
                    if (gIgnoraPassWord.toBool()) {
                        passwordItem = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QLatin1Char(';');
                    } else {
                        const auto typed = platform::op().inputBox(QStringLiteral("ingrese el password:"),
                                                                   QStringLiteral("Password Access"), QString());
                        // A cancelled box ends the attempts instead of looping for ever.
                        if (!typed) return;
                        passwordItem = QStringLiteral(" Jet OLEDB:Database Password=") + *typed + QLatin1Char(';');
                    }
                    continue;
                }
            }
            platform::msgBox(QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                             mb::OKOnly | mb::Critical, QString());
            return;
        }
    }
}

// ---------------------------------------------------------------- lost connection

bool DB_Dll::isLostConnection() const {
    // Each instance looks at its own list: another connection's failure says nothing of this one.
    return cnn_ && cnn_->errors().Count() > 0 && cnn_->errors().first().nativeError == code::NativeLostConnection;
}

bool DB_Dll::enTransaccion() const {
    return cnn_ && cnn_->OpenTransactions() > 0;
}

// Inside a transaction a lost connection ends the operation: the server dropped the transaction
// with the connection, so reconnecting and running the step again would run it outside it. The
// operator is told once (a statement's failure is told by its caller, who reads the list); no
// retry is offered.
bool DB_Dll::perdidaEnTransaccion(const Error& e, const QString& rutina) {
    if (!enTransaccion()) return false;
    if (rutina.isEmpty())
        platform::msgBox(e.description(), mb::OKOnly | mb::Critical, QStringLiteral("Aviso al Operador"));
    else
        TratamientoErrores(e, mb::OKOnly | mb::Critical, rutina);
    return true;
}

bool DB_Dll::lostConnectionQuestion() {
    const QString crlf = QStringLiteral("\r\n");
    const QString text = crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ") +
                         ModGlobal::gDB.gDBName + crlf + QStringLiteral(" Servidor ") + ModGlobal::gDB.gServidor + crlf +
                         crlf + QStringLiteral("Elija SI para reintentar conectarse") + crlf +
                         QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
    return platform::msgBox(text, mb::YesNo | mb::Critical, QStringLiteral("AVISO AL OPERADOR")) == answer::Yes;
}

bool DB_Dll::reconnectLoop(short& counter, bool silentTries) {
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return true;
        if (silentTries) {
            ++counter;
            if (counter < 3) continue;
        }
        if (!lostConnectionQuestion()) {
            platform::endProgram();
            return false;
        }
        silentTries = false; // after the first question every failure asks again
    }
}

// ---------------------------------------------------------------- statements and recordsets

void DB_Dll::CierraRecordset(Recordset& LrcsTemp) {
    bool ignoring = false;
    for (;;) {
        try {
            if (LrcsTemp.State() != 0) {
                if (ignoring) LrcsTemp.CancelUpdate();
                LrcsTemp.Close();
            }
            return;
        } catch (const Error& e) {
            if (ignoring) return;
            if (e.number() == code::NotAllowedInState) {
                ignoring = true;
                continue;
            }
            const short a = TratamientoErrores(e, 18, QStringLiteral("CierraRecordset"));
            if (a == answer::Retry) continue;
            return;
        }
    }
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* Conexionactiva, int CursorType,
                            int LockType, int Options, bool ConvOracle) {
    short counter = 2;
    int step = 1;
    while (step <= 6) {
        try {
            switch (step) {
            case 1: CierraRecordset(LRCS); break;
            case 2: SentenciaSQL = SS_TSinonimos(SentenciaSQL); break;
            case 3: {
                Connection* conn = Conexionactiva ? Conexionactiva : &gCnn();
                const QString cs = gCnn().ConnectionString();
                const bool useOracle =
                    ConvOracle && oracle::isOracleConnString(cs, oracle::OracleMatch::FromSecondCharacter);
                conn->errors().Clear();
                LRCS.Open(useOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL, conn, CursorType, LockType, Options);
                break;
            }
            default: break;
            }
            // No events run while a caller reads: a fill or a loop over recordsets must not let
            // a click or a queued handler in between its statements.
            if (step == 3) return;
            ++step;
        } catch (const Error& e) {
            const bool lost = (e.number() == code::GeneralFailure || e.number() == code::ConnectionInvalid) &&
                              gCnn().errors().Count() > 0;
            if (lost && perdidaEnTransaccion(e, QStringLiteral("AbrirRecordset"))) return;
            if (lost) {
                ReintentaConectar();
                if (gOpenFlag) {
                    ++counter;
                    if (counter < 3) continue;
                } else {
                    if (!reconnectLoop(counter, true)) return;
                    continue;
                }
            }
            const short a = TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset"));
            if (a == answer::Retry) continue;
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            return;
        }
    }
}

// Only a text that creates and drops (and neither deletes nor names the administration
// database) passes through the restricted views; every other text just loses "@Admin_".
void DB_Dll::prepararSentencia(QString& SentenciaSQL) {
    if (containsNoCase(SentenciaSQL, "CREATE") && containsNoCase(SentenciaSQL, "DROP") &&
        !containsNoCase(SentenciaSQL, "DELETE") && !containsNoCase(SentenciaSQL, "@Admin_"))
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    else
        SentenciaSQL = removeAdmin(SentenciaSQL);
}

void DB_Dll::ejecutarSentencia(QString& SentenciaSQL, long* RecordsAffected, Recordset* LRCS) {
    if (isOracleConnection()) {
        runOracleBatch(gCnn(), SentenciaSQL, RecordsAffected);
        return;
    }
    long affected = 0;
    gCnn().errors().Clear();
    Recordset rs = gCnn().Execute(SentenciaSQL, &affected, -1);
    if (RecordsAffected) *RecordsAffected = affected;
    if (LRCS) *LRCS = std::move(rs);
}

// An error raised before the provider saw the statement (a closed connection) leaves the list
// empty; callers read the list to know whether a statement failed, so it goes there too.
void DB_Dll::recordOnList(const Error& e) {
    if (gCnn().errors().isEmpty())
        gCnn().errors().add(ErrorItem{e.number(), 0, e.description(), QString(), e.source()});
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, Recordset* LRCS) {
    short counter = 0;
    const bool trans = containsNoCase(SentenciaSQL, "TRANS");
    prepararSentencia(SentenciaSQL);
    for (;;) {
        try {
            ejecutarSentencia(SentenciaSQL, RecordsAffected, LRCS);
            // A truncation stays on the list: the statement wrote nothing and the caller must see it.
            return;
        } catch (const Error& e) {
            if (isLostConnection() && !trans && !enTransaccion()) {
                ReintentaConectar();
                if (gOpenFlag) {
                    ++counter;
                    if (counter < 3) continue;
                    return;
                }
                if (!reconnectLoop(counter, true)) return;
                continue;
            }
            recordOnList(e);
            return; // the provider's errors stay in the list for the caller
        }
    }
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, Recordset* LRCS) {
    const bool trans = containsNoCase(SentenciaSQL, "TRANS");
    prepararSentencia(SentenciaSQL);
    try {
        ejecutarSentencia(SentenciaSQL, RecordsAffected, LRCS);
    } catch (const Error& e) {
        recordOnList(e);
        const int n = e.number();
        // A truncation stays on the list, silently, as the other statement runner keeps it.
        const bool truncated = gCnn().errors().first().nativeError == code::NativeTruncation;
        if (n == code::GeneralFailure || n == code::IntegrityViolation || n == code::TableNotFound ||
            n == code::CommandTextError || trans || truncated)
            return;
        platform::msgBox(e.description(), mb::OKOnly | mb::Critical, QStringLiteral("Aviso al operador!!!"));
    }
}

// ---------------------------------------------------------------- object names

QString DB_Dll::stSTF(QString& rsName, short rnPart) {
    const auto dots = rsName.count(QLatin1Char('.'));
    if (dots == 0) return rsName;
    if (dots >= 2) return StripOwner(rsName);
    const auto dot = rsName.indexOf(QLatin1Char('.'));
    return rnPart == 0 ? rsName.left(dot) : rsName.mid(dot + 1);
}

QString DB_Dll::AddBrackets(const QString& rObjName) {
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) {
    const auto pos = rsTblName.indexOf(QStringLiteral("->"));
    if (pos < 0) return rsTblName;
    // Two characters before the arrow: "name ->" gives the name without its blank.
    return rsTblName.left(std::max<qsizetype>(pos - 1, 0));
}

QString DB_Dll::StripBrackets(const QString& rsObjName) {
    if (rsObjName.startsWith(QLatin1Char('['))) return rsObjName.mid(1, rsObjName.size() - 2);
    return rsObjName;
}

QString DB_Dll::StripOwner(QString& rsTblName) {
    const auto dot = rsTblName.indexOf(QLatin1Char('.'));
    if (dot < 0) return rsTblName;
    rsTblName = rsTblName.mid(dot + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) {
    const auto pos = rsFileName.lastIndexOf(QLatin1Char('\\'));
    return pos < 0 ? QString() : rsFileName.left(pos);
}

// ---------------------------------------------------------------- dialects

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    if (!oracle::isOracleConnString(gConnString)) return Valor;
    return oracle::Dicc(Valor);
}

QString DB_Dll::SS_TSinonimos(const QString& Sentencia) {
    return restricted::SS_TSinonimos(Sentencia, gEsAdmin, ModGlobal::gConfidencialidad,
                                     platform::environment::executableName());
}

// ---------------------------------------------------------------- lookups

double DB_Dll::leadingNumber(const QString& text) {
    // Blanks are skipped anywhere, "." is the only decimal point, reading stops at the first
    // character that cannot go on.
    QString digits;
    bool dot = false, any = false;
    int i = 0;
    const QString t = text;
    while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t'))) ++i;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) digits += t[i++];
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char(' ')) continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !dot) {
            digits += c;
            dot = true;
        } else {
            break;
        }
    }
    if (!any) return 0;
    return digits.toDouble();
}

QString DB_Dll::dateLiteral(const QDateTime& dt) {
    return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
}

// The searched value as it enters the comparison. Values are quoted or converted so that no
// value can change the statement: texts double their apostrophes, numbers use ".", dates are
// ISO, and a value of another type code is bare only when it is a plain number.
QString DB_Dll::valorBuscado(const QString& value, int tipo) {
    switch (tipo) {
    case 8: return quoteText(value);
    case 7: {
        // Callers may hand the date already between apostrophes.
        QString text = value.trimmed();
        if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2);
        const auto dt = platform::parseDateTime(text);
        if (!dt)
            throw Error(platform::err::TypeMismatch,
                        QStringLiteral("No coinciden los tipos: \"") + value.trimmed() + QStringLiteral("\" no es una fecha"));
        return dateLiteral(*dt);
    }
    case 3:
    case 4:
    case 5: return numberLiteral(leadingNumber(value));
    default: {
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok ? value.trimmed() : quoteText(value);
    }
    }
}

// The joint between "with(nolock)" and a free condition: none when it brings its own WHERE.
static QString joint(const QString& condicion) {
    return containsNoCase(condicion, " WHERE ") ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}

DB_Dll::Recovery DB_Dll::recoverExistence(short& counter) {
    // After a failed first reconnection one more silent try, then the question after every failure.
    ReintentaConectar();
    if (!gOpenFlag) ReintentaConectar();
    while (!gOpenFlag) {
        if (!lostConnectionQuestion()) {
            platform::endProgram();
            return Recovery::Ended;
        }
        ReintentaConectar();
    }
    return ++counter < 3 ? Recovery::Rerun : Recovery::Report;
}

bool DB_Dll::existeConsulta(const std::function<QString()>& armaSql, Connection& conn, Recordset* LRCS,
                            bool SoloLectura, bool conOracle, bool conRecuperacion) {
    short counter = 0;
    bool result = false;
    Recordset own;
    QString sql;
    int step = 0;
    while (step <= 2) {
        try {
            if (step == 0) {
                sql = armaSql();
            } else if (step == 1) {
                Recordset& rs = LRCS ? *LRCS : own;
                if (rs.State() != 0) rs.Close();
                conn.errors().Clear();
                if (LRCS && !SoloLectura)
                    rs.Open(sql, &conn, LRCS->CursorType(), LRCS->LockType());
                else
                    rs.Open(!LRCS && conOracle ? ORACLE_Dicc(sql) : sql, &conn, cursor::ForwardOnly, lock::ReadOnly);
                result = !rs.Bof();
            } else if (own.State() != 0) {
                own.Close();
            }
            ++step;
        } catch (const Error& e) {
            if (conRecuperacion && isLostConnection() && perdidaEnTransaccion(e, QString())) return false;
            if (conRecuperacion && isLostConnection()) {
                const Recovery r = recoverExistence(counter);
                if (r == Recovery::Ended) return false;
                if (r == Recovery::Rerun) continue;
            }
            const int a = platform::msgBox(e.description(), mb::AbortRetryIgnore | mb::Critical,
                                           QStringLiteral("Aviso al Operador"));
            if (a == answer::Retry) continue;
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            return result;
        }
    }
    return result;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, Recordset* LRCS,
                           const QVariant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const auto armaSql = [&]() -> QString {
        if (!Condicion.isEmpty())
            return SS_TSinonimos(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") +
                                 joint(Condicion) + Condicion);
        const int tipo = Tipodato.toInt();
        if (tipo == 8)
            return SS_TSinonimos(QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
                                 QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                                 valorBuscado(ValorBuscado.trimmed(), 8));
        return SS_TSinonimos(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") +
                             Campo + QStringLiteral(" = ") + valorBuscado(ValorBuscado, tipo) +
                             (tipo == 7 ? QStringLiteral(" ") : QString()));
    };
    return existeConsulta(armaSql, gCnn(), LRCS, SoloLectura, true, true);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const auto armaSql = [&]() -> QString {
        if (!Condicion.isEmpty())
            return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + joint(Condicion) +
                   Condicion;
        const int tipo = Tipodato.toInt();
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo +
               (tipo == 8 ? QStringLiteral(" =") : QStringLiteral(" = ")) + valorBuscado(ValorBuscado, tipo) +
               (tipo == 7 ? QStringLiteral(" ") : QString());
    };
    // Always on the main connection, without the restricted views or the Oracle rewrite; so a
    // lost connection is the main instance's to notice and mend.
    return ModGlobal::gDB.existeConsulta(armaSql, ModGlobal::gDB.gCnn(), LRCS, SoloLectura, false, true);
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, QVariant Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError) {
    if (Tipodato.toString() == QLatin1String("'")) Tipodato = 8;
    const int tipo = Tipodato.toInt();
    short counter = 0;
    QVariant result;
    Recordset rs;
    int step = 1;
    QString sql;
    while (step <= 4) {
        try {
            switch (step) {
            case 1: {
                const QString tail =
                    Condicion.trimmed().isEmpty() ? Condicion : QStringLiteral(" AND ") + Condicion;
                const QString head = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
                if (tipo == 8 && UsaTrim)
                    sql = head + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                          valorBuscado(ValorBuscado.trimmed(), 8) + QLatin1Char(' ') + tail;
                else if (tipo == 8)
                    sql = head + Campo + QStringLiteral(" =") + valorBuscado(ValorBuscado, 8) + QLatin1Char(' ') + tail;
                else
                    sql = head + Campo + QStringLiteral(" = ") + valorBuscado(ValorBuscado, tipo) +
                          (tipo == 7 ? QStringLiteral(" ") : QString()) + tail;
                break;
            }
            case 2:
                AbrirRecordset(sql, rs, nullptr, cursor::ForwardOnly, lock::ReadOnly, -1, true);
                if (!gOpenFlag) return QVariant();
                // An opening that failed has told the operator; its error stays on the list.
                if (rs.State() == 0 && !gCnn().errors().isEmpty()) return QVariant();
                break;
            case 3:
                // An opening the operator gave up leaves the recordset closed: reading it fails here.
                if (rs.State() == 0)
                    throw Error(code::ObjectClosed,
                                QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                                QStringLiteral("ADODB.Recordset"));
                if (rs.Bof()) result = QString();
                else result = fieldText(Utiles().ValorCampo(rs.Fields(CampoDevuelto).Value()));
                break;
            case 4: CierraRecordset(rs); break;
            }
            ++step;
        } catch (const Error& e) {
            if (IgnoraError) {
                if (rs.State() != 0) rs.Close();
                return QString();
            }
            if (isLostConnection() && perdidaEnTransaccion(e, QString())) {
                if (rs.State() != 0) rs.Close();
                return QVariant();
            }
            if (isLostConnection()) {
                ReintentaConectar();
                if (gOpenFlag) {
                    ++counter;
                    if (counter < 3) continue;
                } else {
                    if (!reconnectLoop(counter, true)) return result;
                    continue;
                }
            }
            const int a = platform::msgBox(e.description(), mb::AbortRetryIgnore | mb::Critical,
                                           QStringLiteral("Aviso al Operador"));
            if (a == answer::Retry) continue;
            if (a == answer::Ignore) {
                ++step;
                continue;
            }
            if (rs.State() != 0) rs.Close();
            return result;
        }
    }
    return result;
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QVariant* Condicion) {
    QVariant localCondition = Condicion ? *Condicion : QVariant();
    bool extended = false;
    for (;;) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!localCondition.toString().trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + localCondition.toString().trimmed();
        Recordset rs;
        rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
        if (rs.Bof()) return QVariant();
        rs.MoveFirst();
        const QVariant mayor = Utiles().ValorCampo(rs.Fields(QStringLiteral("MAYOR")).Value());
        // One extended run per call: a column other than idarticulo could start with "0" again.
        if (!extended && QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
            fieldText(mayor).trimmed().startsWith(QLatin1Char('0'))) {
            const QString c = localCondition.toString();
            localCondition = c.trimmed().isEmpty()
                                 ? QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'")
                                 : c + QStringLiteral(" and substring(ltrim(idarticulo),1,1)<>'0'");
            if (Condicion) *Condicion = localCondition;
            extended = true;
            rs.Close();
            continue;
        }
        if (Tipo.isValid() && Tipo.toInt() == 7) return mayor;
        return numberOf(mayor);
    }
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const QVariant& Condicion) {
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (!Condicion.toString().trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.toString().trimmed();
    Recordset rs;
    rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
    if (rs.Bof()) return QVariant();
    return numberOf(rs.Fields(QStringLiteral("MENOR")).Value());
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                                   const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    Recordset rs;
    rs.Open(sql, &gCnn(), cursor::ForwardOnly, lock::ReadOnly);
    if (rs.Bof()) return QVariant();
    return numberOf(rs.Fields(QStringLiteral("MAYOR")).Value());
}

// ---------------------------------------------------------------- schema

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    // A schema query that fails (and is not retried) finds nothing.
    bool existe = false;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("VerificaCampos")).sigue([&] {
        const QStringList tables = gCnn().tableNames(true);
        for (const QString& t : tables)
            if (t.trimmed().compare(Tabla.trimmed(), Qt::CaseInsensitive) == 0) existe = true;
    });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    if (containsNoCase(ModGlobal::gDB.gProveedor, "ORACLE")) return true;
    bool existe = false;
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("VerificaCampos")).sigue([&] {
        const auto cols = gCnn().columns(Tabla);
        for (const auto& c : cols)
            if (c.name.trimmed().compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) existe = true;
    });
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault) {
    pasosTratamiento(ModGlobal::gDB, QStringLiteral("errAddField")).sigue([&] {
        const QString nulls = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
        QString def;
        if (ValorDefault.isValid())
            def = QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QLatin1Char('_') + Campo.trimmed() +
                  QStringLiteral(" DEFAULT (") + fieldText(ValorDefault) + QLatin1Char(')');
        QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QLatin1Char(' ') +
                      Tipo + nulls + def;
        long affected = 0;
        EjecutaConsultaSQL(sql, &affected, nullptr);
    });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault) {
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

#include "db_dll_busquedas.moc"
