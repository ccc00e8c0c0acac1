// The database class: statements, recordsets, object names and the dialects' rewrites.
#include "db_dll.h"
#include "db_dll_partes.h"

#include "modglobal.h"
#include "oracledialect.h"
#include "restrictedviews.h"

#include "platform/environment.h"
#include "platform/operator.h"

using dbdll::containsNoCase;

namespace {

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

QString removeAdmin(const QString& text) {
    return restricted::sinAdmin(text);
}

} // namespace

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

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* Conexionactiva,
                            int CursorType, int LockType, int Options, bool ConvOracle) {
    short counter = 2;
    int step = 1;
    while (step <= 6) {
        try {
            switch (step) {
            case 1:
                CierraRecordset(LRCS);
                break;
            case 2:
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                break;
            case 3: {
                Connection* conn = Conexionactiva ? Conexionactiva : &gCnn();
                const QString cs = gCnn().ConnectionString();
                const bool useOracle =
                    ConvOracle && oracle::isOracleConnString(cs, oracle::OracleMatch::FromSecondCharacter);
                conn->errors().Clear();
                LRCS.Open(useOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL, conn, CursorType, LockType,
                          Options);
                break;
            }
            default:
                break;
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
