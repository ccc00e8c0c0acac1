#pragma once

#include <QString>

#include <optional>

// Statement texts of the list dialog: the table a query reads, the search filter the operator
// adds with F5 and the one-off date ordering. Pure text work, so it is tested without a window.
namespace SqlConsulta {

// The word after the first "from" (any case) of `sql`, as written there; empty without "from".
QString tablaConsulta(const QString& sql);

// True when `texto` holds `buscado`, without regard to case.
bool contiene(const QString& texto, const QString& buscado);

// A field name as it goes into a condition: bracketed when it is not a plain identifier, so a
// name with a blank still names one column.
QString nombreCampo(const QString& campo);

// The typed text as it goes between the quotes of a LIKE pattern: the pattern characters
// %, _ and [ match themselves and every apostrophe is doubled, so the text cannot end the
// literal. The dialog's own wildcards (a "*" typed, or the blanks in the anywhere search) are
// put in afterwards.
QString textoLike(const QString& texto);

struct Filtro {
    QString sql;     // the new statement
    QString sqlBase; // the statement before its ORDER BY or GROUP BY
    QString colaSql; // the tail from ORDER BY or GROUP BY, kept after the new condition
};

// The statement `sql` with one more condition: `campo` starts with `texto` (a "*" in it
// matches anything), or with `usaLike` holds every word of `texto` anywhere in that order.
Filtro agregarFiltro(const QString& sql, const QString& campo, const QString& texto, bool usaLike);

// The statement ordered by column `cual` (descending for "fechahorafinromaneo"); nothing when
// `sql` already names an order.
std::optional<QString> ordenarPorFecha(const QString& sql, const QString& cual);

// Stock level (1 to 4) of an article row from its reorder point and its stock.
int nivelStock(double puntoPedido, double stock);

} // namespace SqlConsulta
