#pragma once

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogoarchivo.h"
#include "platform/error.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

using platform::db::Connection;
using platform::db::Recordset;

// The database class: one connection to a database and everything done through it.
class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(DB_Dll&&) noexcept;
    DB_Dll& operator=(DB_Dll&&) noexcept;

    // ---- public variables
    DialogoArchivo& CmdDlg();
    bool gOpenFlag = false;
    QVariant gIgnoraPassWord;
    Connection& gCnn(); // created on first use
    Recordset glrcs;
    QVariant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;
    short gQXTimeOut = 0;

    // ---- single-row lookups
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         QVariant* Condicion = nullptr);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         const QVariant& Condicion = QVariant());
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = 8,
                               const QString& Condicion = QString());
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                         Recordset* LRCS = nullptr, const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                       Recordset* LRCS = nullptr, const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                       bool SoloLectura = true);
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo = QStringLiteral("Codigo"), QVariant Tipodato = 8,
                        const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);

    // ---- connections
    void OpenServerADODB(bool PideParametrosSQL = false, int lCursor = 3, const QString& ConnString = QString(),
                         bool ValidaAdmin = true, bool MuestraError = true);
    void ReintentaConectar();
    void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));

    // ---- literals and field types
    static bool adodate(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);

    // ---- statements and recordsets
    void CierraRecordset(Recordset& LrcsTemp);
    void QConsulta(const QString&, double, const QString&, const QString&, const QString& = QStringLiteral("Codigo"),
                   const QVariant& = QVariant()) {}
    void QGridConsulta(const QString&, const QString&, const QString&, const QVariant& = QVariant(),
                       const QVariant& = QVariant()) {}
    static QString stSTF(QString& rsName, short rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);
    // Runs a statement or batch. Never raises: the caller reads gCnn().errors().
    void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr, Recordset* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL) {
        QString text = SentenciaSQL;
        EjecutaConsultaSQL(text);
    }
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr, Recordset* LRCS = nullptr);
    void AbrirRecordset(QString& SentenciaSQL, Recordset& LRCS, Connection* Conexionactiva = nullptr, int CursorType = 0,
                        int LockType = 1, int Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, Recordset& LRCS, Connection* Conexionactiva = nullptr,
                        int CursorType = 0, int LockType = 1) {
        QString text = SentenciaSQL;
        AbrirRecordset(text, LRCS, Conexionactiva, CursorType, LockType);
    }

    // ---- dialects
    QString ORACLE_Dicc(const QString& Valor);
    QString SS_TSinonimos(const QString& Sentencia);

    // ---- provider names and schema
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    static QString SQLValue2(const QVariant& Valor, const QString& Tipo = QStringLiteral("'")) {
        return SQLValue(Valor, Tipo);
    }
    // SQL literal of a value. "@": an amount, bare, with "." as decimal symbol (Null is 0);
    // "'": a text between apostrophes, every apostrophe inside doubled; any other marker:
    // the value's text bare. Null is NULL for every marker but "@". Numbers and amounts are
    // always written with "."; dates as ISO 8601 with its "T" (isoDateText). A date value that
    // holds no day (an invalid date) is refused with error 13, never written as ''.
    static QString SQLValue(const QVariant& Valor, const QString& Tipo = QStringLiteral("'"));
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = QVariant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true, const QString& Tipo = QString(),
                    bool PermiteNulos = false, const QVariant& ValorDefault = QVariant());

    // ---- error routine
    QVariant ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& vNewValue) { gLogErr = vNewValue.toString(); }
    // Shows the error, logs it in QXERR.LOG and returns the operator's answer (4 retry,
    // 5 continue, anything else leaves). 0 for error number 0.
    short TratamientoErrores(const platform::Error& CodErr, int Botones = 18, const QString& Rutina = QString());

    // ---- our own helpers
    // The SQL Server form of the connection string from the instance's variables; values that
    // hold ";" or "=" are quoted so they cannot add a key.
    QString buildConnectionString() const;
    bool isOracleConnection() const;
    // How every date enters a statement: ISO 8601 with its "T" ("2026-12-14T00:00:00"), which
    // SQL Server reads alike under any session date format and language, and the embedded
    // engine turns into its stored form where it meets a date. The text, and the quoted literal
    // (a day alone at midnight), built from the day and time the value holds, in no zone. Error
    // 13 (platform::sinFecha) for a value without them: nothing is ever written as ''.
    static QString isoDateText(const QDateTime& dt);
    static QString dateLiteral(const QDateTime& dt);
    static QString dateLiteral(const QDate& day);
    // The leading number of a text, "." as decimal point; 0 when it starts with no number.
    static double leadingNumber(const QString& text);
    // A number as an exact SQL literal: the shortest text that reads back as the same double
    // ("12.5", "1.2345678e-05"). Error 6 (overflow) for infinity or NaN, which no literal holds.
    static QString numberLiteral(double value);
    // A searched value as it enters a lookup's comparison, by type code (8 text, 7 date, 3/4/5
    // number, other bare). Texts double their apostrophes, numbers use ".", dates are ISO, and
    // a value of another code goes bare only when it is a plain number. Error 13 for a date
    // that does not exist.
    static QString valorBuscado(const QString& value, int tipo);
    // Opens an existence query on `conn` (on LRCS when given, left open) and answers whether
    // it found a row. Errors: the lost-connection recovery when asked, then the Abort, Retry,
    // Ignore box titled "Aviso al Operador".
    // The query is built by `armaSql` inside the error handling, so a value that cannot be
    // written (a date that does not exist) gets the same box.
    bool existeConsulta(const std::function<QString()>& armaSql, Connection& conn, Recordset* LRCS, bool SoloLectura,
                        bool conOracle, bool conRecuperacion);

private:
    bool pideDatosConexion();
    void prepararSentencia(QString& SentenciaSQL);
    void recordOnList(const platform::Error& e);
    void ejecutarSentencia(QString& SentenciaSQL, long* RecordsAffected, Recordset* LRCS);
    // The lost-connection loop once a first reconnection failed. Returns true when the failed
    // step should run again; false when the program was told to end.
    bool reconnectLoop(short& counter, bool silentTries);
    bool lostConnectionQuestion();
    bool isLostConnection() const;
    bool perdidaEnTransaccion(const platform::Error& e, const QString& rutina);

public:
    // Whether a transaction begun on this instance's connection is still open.
    bool enTransaccion() const;
    // Whether the connection was lost inside a transaction. The operation is then over: the
    // server dropped the transaction with the connection.
    bool transaccionPerdida() const { return enTransaccion() && isLostConnection(); }

private:
    enum class Recovery { Rerun, Report, Ended };
    Recovery recoverExistence(short& counter);

    std::unique_ptr<Connection> cnn_;
    std::unique_ptr<DialogoArchivo> cmdDlg_;
};

// What DB_Dll needs of the connection dialog. The dialog itself registers a factory; without
// one a plain request object is shown through the modal seam.
class AccesoDialogo {
public:
    virtual ~AccesoDialogo() = default;
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0; // 0 "SQL Server", 1 "ORACLE"
    bool Aceptar = false;
    // Shows the dialog modally with the fields above and reads them back.
    virtual void mostrar() = 0;
};
using AccesoFactory = std::function<std::unique_ptr<AccesoDialogo>()>;
void setAccesoFactory(AccesoFactory factory);
std::unique_ptr<AccesoDialogo> crearAccesoDialogo();
