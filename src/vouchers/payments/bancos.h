#pragma once

#include "platform/currency.h"

#include <QString>

namespace platform::db {
class Recordset;
}

// Banks, cheque books and cheques. A bank code enters SQL right-aligned in 4 ("   7"); every
// value is a quoted literal. A bank's accounts are those its cheque books name; a bank without
// a cheque book has the title's code ("TituloBancos", or "TITULOBANCOSDIFERIDO" for deferred
// cheques) followed by the bank code padded with zeros to the width of the level below the
// title. Nothing here writes to the database.
namespace ast {

// The width of the bank part under a title code: the digits of the level below the level the
// title's length ends. A length that ends no level shows the configuration message and gives 0.
int AnchoParteBanco(const QString& TituloTrimado);
// The bank code of a bank account; the code itself when no cheque book names it (or when it
// is shorter than the bank part, without a query).
QString BancoDeCuenta(const QString& Cuenta, const QString& NoUsado = QString(), bool NoUsado2 = false);
// The current (or, with `Diferido`, the deferred-cheques) account of a bank code, or, when
// `EsCuenta` or the value is longer than the title, the value itself when a cheque book names
// it ("" when none does).
QString CuentaDeBanco(const QString& Valor, bool Diferido, bool EsCuenta);
// A received cheque still held, by bank and number ("series-number"). `LRCS` is left on its
// row; with several rows and an amount above 0, on the first row of that amount.
bool BuscaChequeEnCartera(const QString& Banco, const QString& Numero, platform::db::Recordset& LRCS,
                          platform::Currency Importe);
// Whether an own cheque was already issued on the account.
bool ChequeEmitido(const QString& Cuenta, const QString& Numero);
// Whether the number lies in a registered cheque book of the bank and series. When it does not,
// tells the operator the enabled range (with `MostrarRangos`) or, when the series has no book,
// the bank's cheque books (always).
bool ValidaChequera(const QString& Banco, const QString& Serie, double Numero, bool MostrarRangos);

} // namespace ast
