#pragma once

// How the stock module reaches the company database: literals, read-only queries through the
// database class, and short write transactions straight on the connection.

#include "platform/currency.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/pasos.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace stockdb {

using platform::db::Connection;
using platform::db::Recordset;

// SQL literals: a text between apostrophes (doubled inside), an amount with ".".
QString texto(const QString& valor);
QString numero(const QVariant& valor);
QString numero(platform::Currency valor);
QString numero(double valor); // rounded to four decimals
// A whole number as a bare literal.
QString entero(qint64 valor);
// A code right-aligned to its width (a longer one stays whole).
QString alinea(const QString& codigo, int ancho);
// A voucher type trimmed and right-aligned to 4.
QString tc4(const QString& TC);
// A voucher-type column compared with a type whatever leading blanks either side holds: other
// programs of the suite store types right-aligned ("  OP") where this one stores them bare
// ("OP"), or the reverse. "LTRIM(column) = 'OP'", valid on SQL Server as it stands.
QString tipoIgual(const QString& columna, const QString& TC);
// The letter of a voucher key when it is one of A,B,C,E,R,X,M, in capitals; empty otherwise.
// Column names are built from it, so nothing else may pass.
QString letraValida(const QString& letra);

// The main connection.
Connection& conexion();

// The database class has already shown the failure (its recordset stayed closed): the caller
// leaves without telling the operator again.
using platform::YaAvisado;

// A read-only query through the database class (restricted views, lost-connection recovery,
// its own error box). Raises YaAvisado when the query could not be opened.
Recordset consulta(const QString& sql);
// A query straight on the connection, failures raised: for reads inside a transaction, where
// a reconnection must never happen half-way.
Recordset consultaDirecta(const QString& sql);
// A statement straight on the connection; the rows it touched.
long ejecutaDirecta(const QString& sql);

// A field of the current row as text (Null: empty), and as a number.
QString campo(Recordset& rs, const QString& nombre);
double campoNumero(Recordset& rs, const QString& nombre);
bool campoNulo(Recordset& rs, const QString& nombre);

// What a transaction's body throws when the work cannot be done and the operator must be told
// why: the transaction is undone first, then the message box is shown.
struct Aviso {
    QString texto;
    int botones = 0;
    QString titulo;
};
// Shows the message box of an Aviso.
void mostrar(const Aviso& a);

// Runs `cuerpo` as one transaction on the main connection, as an operation done whole
// (platform::OperacionEntera): no error routine asks on the way, a failure ends it. A busy
// database is waited for and the transaction tried again (for up to `esperaMaxima` ms); any
// other failure is undone and then goes to the error routine under `rutina` with Retry and
// Cancel: Retry runs the whole transaction again. A body that throws Aviso is undone and the
// message shown; one that throws YaAvisado is undone silently. True when it was committed.
// The body may run more than once (a busy database, Retry): each run starts again from its own
// arguments.
//
// Called while another such transaction runs, the body becomes part of it: a failure in it
// (a raised error, an Aviso, YaAvisado) marks the whole operation failed and the call answers
// false; the outer transaction then commits nothing, and undoes and tells the first failure once
// whatever its body did with that answer. Numbers reserved inside are thus taken back with the
// rows of the operation that failed.
bool enTransaccion(const QString& rutina, const std::function<void(Connection&)>& cuerpo, int esperaMaxima = 60000);

// A failure raised by our own checks inside a transaction body (a counter moved under us).
[[noreturn]] void ocupado(const QString& detalle);

} // namespace stockdb
