#pragma once

#include "platform/db/recordset.h"
#include "platform/pasos.h"

#include <QDate>
#include <QString>

#include <optional>

// The voucher picker's queries: which statement lists the vouchers of a type, built as text and
// opened on the company database. The picker form calls these steps in order around its column
// layout; ConsultaCptes runs them all for a caller that only wants the rows.
namespace Consultas {

// The routine name under which the run's errors are reported.
inline const QString kRutina = QStringLiteral("ConsultarCptes");

// The steps of a run and of its list filling: a field the query does not return (3265) or a
// value the list refuses (380) is passed over silently; any other error goes to the database's
// error routine under kRutina.
platform::Pasos Pasos();

// The list modes a voucher type can carry ("RM/PENDIENTES", "RM/TRANSPORTE").
struct Modo {
    bool Pendientes = false;
    bool Transporte = false;
};

// Turns a type with a list mode into its plain code, in place, and tells the mode. A transport
// list stays "RM-T" so the columns can be laid out for it; ArmaConsulta makes it "RM".
Modo SeparaModo(QString& TC);

// Purchase orders are picked by ticking them.
bool ConCasillas(const QString& TC);

// The condition of the two search boxes; the number box wins when both hold a search. The
// typed text enters as one quoted literal, so it can never change the statement.
QString CondicionBusqueda(const QString& TxtNombre, const QString& TxtNumero);

// The date condition of pending quotes: quotes dated on or after `hoy` less the days of the
// setting `VigenciaPresupuestos`; empty when that is 0, negative or no number. A number beyond
// a 16-bit whole number raises error 6.
QString CondicionVigencia(const QString& VigenciaPresupuestos, const QDate& hoy);

// Removes every "where", in any case, from the caller's condition (the blanks around it stay).
void QuitaWhere(QString& Filtro);

struct Consulta {
    int numero = 0; // which of the picker's thirty statements, 1 to 30
    QString sql;
};

// Chooses and builds the statement for `TC` and `modo`, reading the settings the choice needs.
// "RM-T" becomes "RM"; the purchase-order, "FP" and transport lists lose "where" from `Filtro`.
// Empty when the operator chose to leave after an error.
std::optional<Consulta> ArmaConsulta(QString& TC, QString& Filtro, const Modo& modo, const QString& TxtNombre,
                                     const QString& TxtNumero);

enum class Apertura {
    ConFilas,  // open, on its first row
    SinFilas,  // open and empty: the caller closes it
    Abandonada // the statement failed and was reported, or the operator left: nothing to read
};

// Opens `rs` read-only and forward-only on the company database.
Apertura AbreConsulta(const QString& sql, platform::db::Recordset& rs);

// One whole query run without the list: mode, statement, opening. `rs` is left open when it has
// rows, for the caller to read and close.
struct Corrida {
    Modo modo;
    std::optional<Consulta> consulta;
    Apertura apertura = Apertura::Abandonada;
};
Corrida ConsultaCptes(QString& TC, QString& Filtro, const QString& TxtNombre, const QString& TxtNumero,
                      platform::db::Recordset& rs);

} // namespace Consultas
