#pragma once

#include "parcampovalor.h"

#include "platform/error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DB_Dll;
namespace platform::db {
class Recordset;
}

// The global module's data-access part: the database instances, the session values the
// database class reads, the error report, settings and SQL helpers.
namespace ModGlobal {

// The database instances, each created on first use and kept until the program ends.
extern DB_Dll& gDB;             // the company database
extern DB_Dll& UDBC;            // never opened
extern DB_Dll& gDBRemota;       // the central server, or a terminal's database
extern DB_Dll& gDBEstadisticas; // the local statistics database

// Session values that start-up sets.
extern QString gUsuarioLogeado;
extern QString gClaveUsuario;
// "SS_CONFIDENCIALIDAD" is "SI": non-administrators see the restricted views.
extern bool gConfidencialidad;

// The global module's error routine: like DB_Dll::TratamientoErrores, with its log in the
// temporary folder (TEMP, else the system's).
short AvisoAlOperador(const platform::Error& CodErr, int Botones = 18, const QString& Rutina = QString());
// Adds to that log the line of an error the caller has told the operator in its own words, its
// line breaks made blanks.
void AnotarError(const platform::Error& CodErr, const QString& Rutina);

// ---- configuration store (TA_CONFIGURACION of the company and statistics databases)

// The company database's configuration table; blank means "TA_CONFIGURACION".
extern QString gTablaConfiguracion;

// A setting of the company database, looked up by the trimmed key and the group. Answers ""
// when the main connection is closed or the read failed, " " when there is no such row, else
// VALOR as stored (Null reads as ""). `ValorAux` receives the row's ValorAux.
QString Cfg(const QString& Clave, QString* ValorAux = nullptr, const QString& Grupo = QStringLiteral("DATOS"));
// Writes (or, with `Borrar`, deletes) the setting of that key and group. True when the table
// now holds what was asked; a failure is reported and leaves the table as it was.
bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true,
              bool Borrar = false);
// The same pair on the statistics database. Its keys live in one group each ("TimeOut" in
// "BaseDeDatos", the central server's login in "DATOS"); an empty group reads any group.
QString CfgQX(const QString& Clave, QString* ValorAux = nullptr, const QString& Grupo = QString());
bool GrabaCfgQX(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true);

// ---- statement builders and one-transaction scripts

// The column list of the statement being built, shared by every builder.
extern QList<ParCampoValor> gCamposValores;
// "UTILIZARFECHADIA" is "SI": without a server date, the operating date setting stands in.
extern bool gUtilizarFechaDia;

// Adds a column to gCamposValores (a new list of one pair with `NuevaLista`). The value is
// quoted by its marker as DB_Dll::SQLValue does ("'" text, "@" number); with any other marker
// it goes bare only when it is a plain number. "NULL" in any case is the SQL Null.
// Appending to an empty list raises error 9.
void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool NuevaLista);
// Appends to `Script` the INSERT (or, with `Actualiza`, the UPDATE with `Condicion`, which
// gets " WHERE " in front when it has none) built from `Lista`, then an empty slot. Unless
// `MantieneLista`, the list is reset to one empty pair.
void ArmaSentencia(QList<ParCampoValor>& Lista, QStringList& Script, const QString& Tabla, bool Actualiza,
                   QString& Condicion, bool MantieneLista);
// Appends "(columns) VALUES (values)" to `Sentencia`; with `LimpiaLista` the list is emptied.
void ArmaInsert(QString& Sentencia, QList<ParCampoValor>& Lista, bool LimpiaLista);
// Runs the script's non-blank statements on the company database as one transaction: all of
// it is committed, or on any error all of it is rolled back and logged in AUX_ERR.
void GActualizarDatoScript(const QStringList& Script, bool& HuboErrores, int& ErrorNativo, bool SilenciaDuplicados,
                           bool SilenciaRestricciones, QString& TextoLote, QString& TextoError, bool MuestraMensaje);
// True when `Tabla` has a row whose `Campo` equals `Valor` (by the type code 8, 7, 3/4/5 or
// other), or that meets `Condicion`. With `LRCS` the recordset is left open on that row.
bool ExisteEnTablaSQL(const QString& Tabla, const QString& Valor, const QString& Campo, platform::db::Recordset* LRCS,
                      const QVariant& Tipo, const QString& Condicion, bool SoloLectura);
// Campo Operador 'v0' Conector Campo Operador 'v1' ...; on a failure the error is reported
// and the answer is "1=0", which matches nothing.
QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Comilla, const QVariant& AgregaNull, bool SaltaVacios);
// The database server's date and time to the second. Invalid when the server could not be
// asked (the database class has reported why).
QDateTime FechaServidor();

// ---- audit logs

// The command line's additional parameter, named in the voucher-action log.
extern QString gParametroAdicional;

// One row of V_MV_CPTEACCIONES. An empty complement becomes "0", in the caller's text too.
void RegistrarAccionCpte(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                         bool Modificacion, bool Otro, const QString& SystemUser, const QString& Cuenta, bool EsError);
// One row of AUX_ERR. An empty process text becomes the executable's name, in the caller's too.
void RegistrarErrorSQL(const QString& Sql, QString& Proceso, qint32 NumeroError, const QString& Descripcion);

// ---- formatting, time and file helpers

// The configured number of decimals for amounts, as stored ("CantidadDecimales"); start-up
// loads it, a missing setting leaves one blank.
extern QString gCantidadDecimales;
// The voucher engine's control totals: the key in Campo, the running quantity in Valor.
extern QList<ParCampoValor> gTotalizador;

// An amount for display. `Decimales`: -3 gives `Valor` back untouched; -1 takes the
// configured decimals; 0 (also configured "0" or none) the workstation's currency decimals;
// -2 none. Rounds half to even; regional separators; with `Miles` thousands are grouped.
// A width above 0 puts the text in a field of that many characters (at most 25, which is
// written back). A decimals argument that is no number raises 13, another negative one 5.
QString FmtMoneda(const QString& Valor, const QVariant& Decimales, bool Miles, short& Ancho);
QString FmtMoneda(const QString& Valor, const QVariant& Decimales = -1, bool Miles = false);
// A stored text read as yes or no. Reading true, only "FALSE", "FALSO", "0", "NO" and "N"
// are no; reading false (or Null), only "TRUE", "VERDADERO", "-1", "1", "SI" and "S" are yes.
// Case is ignored, blanks are not. An empty text becomes "0" in the caller's variable.
bool ValorLogico(QString& Texto, const QVariant& Lectura);
// How a reader of stored Booleans takes a text that is neither a number nor a known word ("SI",
// "S", "X"): the article and voucher-list flags read it as false, the numbering ranges and the
// stock posting's grid cells as true.
enum class OtroTexto { Falso, Verdadero };
// A stored Boolean: a bit column, a number, a text or a grid cell. Null and blank are false; a
// Bool is itself; a number (a numeric value, or a text under the regional settings) is true
// unless it is 0; "TRUE" and "VERDADERO" are true, "FALSE", "FALSO", "NO" and "N" false (case
// and edge blanks ignored); any other text is `otro`.
bool LogicoGuardado(const QVariant& Valor, OtroTexto otro);
// Patterns for QDate/QDateTime::toString: day/month/two-digit year, 24-hour time.
QString FormatoFechaHora(); // "dd/MM/yy HH:mm"
QString FormatoFecha();     // "dd/MM/yy"
QString FormatoHora();      // "HH:mm"
// The workstation's time now, to the minute those patterns keep: the time stamps the program
// writes go into statements as DB_Dll::dateLiteral of it.
QDateTime AhoraAlMinuto();
// A task time as minutes. `Directo` splits "h:m" (leading numbers, "." as decimal point);
// otherwise a valid time or date-and-time counts first, then the split, then the hours and
// minutes texts.
double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos, bool Directo);
// Minutes as a task time with the "SeparadorHora" setting (":" when blank or `DosPuntos`):
// "01:35"; with "." decimal hours, ".50". `Horas` and `MinutosResto` get the parts, except
// with ".".
QString MinutosAHora(const QVariant& Minutos, qint32& Horas, qint32& MinutosResto, bool DosPuntos);
QString MinutosAHora(const QVariant& Minutos, bool DosPuntos = false);
// The index of the control total whose key (without CHR(255) and CHR(0), trimmed) equals
// the trimmed key, case ignored; -1 when none.
int IndiceEntrada(const QString& Clave);
// A raw field's text without CHR(0), CHR(255) and line feeds, trimmed of blanks.
QString ExtraeCampo(const QVariant& Valor);
// Whether a readable file (not a folder) stands at the path; double quotes are ignored.
bool ExisteArchivo(const QString& Ruta);
// The first index from `Inicio` whose text equals `Valor`, case ignored; -1 when none.
// A start outside the list raises 9.
int BuscaEnArreglo(const QStringList& Arreglo, const QString& Valor, int Inicio = 0);
// Opens a document or web address with its associated program.
void AbrirDocumento(const QString& Documento, const QVariant& Visible = false);

} // namespace ModGlobal
