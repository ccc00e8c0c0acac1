#pragma once

// How the stock module reaches the company database: literals, read-only queries through the
// database class, and short write transactions straight on the connection.

#include "data/transaccion.h"

#include "platform/currency.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/pasos.h"

#include <QString>
#include <QVariant>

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

// Short write transactions on the main connection (ModGlobal::enTransaccion, whose body may
// throw Aviso and YaAvisado).
using ModGlobal::enTransaccion;
using platform::db::Aviso;
using platform::db::mostrar;

// A failure raised by our own checks inside a transaction body (a counter moved under us).
[[noreturn]] void ocupado(const QString& detalle);

} // namespace stockdb
