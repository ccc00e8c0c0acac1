#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::db {
class Recordset;
}

// Payment accounts: rows of MA_CUENTAS whose MedioDePago is filled, named in a payment row by
// their short code (CodigoOpcional) or their code (Codigo). Kinds of MedioDePago: "EF" cash,
// "RI", "RG", "RB", "RO" withholdings, "CH" cheque, "TJ" card; TipoVista "BC" marks a bank
// account. Nothing here writes to the database; every code enters SQL as a quoted literal.
namespace ModGlobal {

// Finds an account by its short code (`PorOpcional`) or its code, then by the other one. On
// success `LRCS` is left open on the row and `Codigo` holds the row's Codigo, except when the
// search by short code found nothing and the search by code did: then both arguments stay.
// A search by code that succeeds by short code sets `PorOpcional`. Errors go to AvisoAlOperador
// under "ExisteCuenta".
bool ExisteCuenta(QString& Codigo, platform::db::Recordset& LRCS, bool SoloLectura, bool& PorOpcional);
// Whether the session's application user may use the account of this short code. The
// argument is trimmed and replaced by the account's Codigo (empty when no account has that
// short code). A user without rows in MA_CUENTAS_USUARIOS may use every account.
bool CuentaHabilitada(QString& Codigo);
// Lets the operator pick a payment account allowed to the user in the lookup list; the
// chosen account's CodigoOpcional, or "" when none was chosen.
QString ElegirCuentaMedioPago();

} // namespace ModGlobal

namespace ast {

// The payment accounts with a short code, by short code: the help text, one line
// "code: description" each, and the lists " , code1 , code2" of the short codes (the result)
// and of the codes (`ListaCodigos`). "" when there is no payment account.
QString ListaCuentasMedioPago(QString* Ayuda = nullptr, QString* ListaCodigos = nullptr);

// The kind tests. The account is found by `Cuenta` (its Codigo) when that is not empty, else
// by the typed code (short code; EsMedioPagoEfectivo also tries it as a Codigo). When found,
// `Descripcion` receives its trimmed description (EsMedioPagoEfectivo empties it first).
bool EsMedioPagoEfectivo(const QString& Tipeado, QString* Descripcion = nullptr,
                         const QString& Cuenta = QString());
bool EsMedioPagoCheque(const QString& Tipeado, QString* Descripcion = nullptr,
                       const QString& Cuenta = QString());
bool EsMedioPagoTarjeta(const QString& Tipeado, QString* Descripcion = nullptr,
                        const QString& Cuenta = QString());
// A bank account that takes cheques (TipoVista "BC" and MedioDePago "CH"). The typed code
// first, else `Cuenta`; when found `Cuenta` receives the row's trimmed Codigo.
bool EsCuentaBancaria(const QString& Tipeado, QString* Cuenta = nullptr, const QString& NoUsado = QString(),
                      QString* Descripcion = nullptr);

// The digits of the six levels of the chart of accounts (chapter to sub-account), and the
// cumulative lengths at which each level ends. A missing or non-numeric setting counts as 0.
extern qint16 gDigitos[6];
extern qint16 gLongitudes[6];
void CargaDigitosPlanCuentas();
void CargaLongitudesPlanCuentas();

} // namespace ast
