#pragma once

// The accounting module of the voucher code: the range choice of voucher numbering, the
// numbering alias of a voucher type, the register type and the numbering of accounting
// entries.

#include <QString>
#include <QVariant>

namespace ast {

// Chooses the usable numbering range of a voucher type (V_TA_CPTE) and gives its branch (4
// digits), next number (8 digits) and letter. `Sucursal` and `Letra` may come as "*" followed by
// a value to keep to the ranges of that branch (the letter's own branch column) or that serve
// that letter; users with a default branch and letter (types OT, FC, NC, ND) get them when no
// branch is given. With a business unit, its own ranges come before those of every unit. A
// range is usable up to and including its last number, and not once expired at
// `FechaReferencia` (dates compared as dates). Sets Stock::TalonarioActual. When no range is
// usable the number is left as the caller passed it (the branch and number of the first range
// that was not used up or expired when the caller passed none) and the operator is told why:
// the type has no ranges, or all are used up. Only reads. True when a range was taken.
bool Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, const QString& FechaReferencia,
                                      const QString& UNegocio, QString& UltimoNumero);

// The voucher type whose numbering `TC` shares (setting "NUM_" and the trimmed type), or the
// type itself as given.
QString TCNumeracion(const QString& TC);

// The register (subdiary) of the entries of a voucher type, or four blanks when the type has
// none or its subdiary does not exist. Failures go to the operator ("ObtieneTipoRegCont$").
QString ObtieneTipoRegCont(const QString& TC);

// The next free entry number of a month, fiscal period and register type as the stored
// entries say (the largest number + 1, past the cost-centre lines). Only reads: use
// ReservarNumeroAsiento for an entry being written. 0 after a failure the operator was told.
qint32 ValidaTCRegistraciones(const QVariant& Mes, const QVariant& Periodo, const QVariant& TipoReg = QVariant());

// Takes the next entry number of a month, period and register type for the entry of a voucher:
// its counter (TA_NUMERADOR_ASIENTOS, started from the stored entries) is moved and read back
// in one transaction, stepping over numbers already used, and the number is recorded with the
// voucher in MV_ASIENTOS_NUMEROS, whose key refuses a number given twice. A busy database is
// waited for; other failures go to the operator. 0 when no number was taken.
qint32 ReservarNumeroAsiento(int Mes, int Periodo, const QString& TipoReg, const QString& TC = QString(),
                             const QString& IdComprobante = QString());

} // namespace ast
