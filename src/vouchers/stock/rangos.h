#pragma once

// The choice of a numbering range, shared by the look-up (through the database class) and the
// reservation (straight on the connection, inside its transaction).

#include "acceso.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace stockdb {

using Lector = std::function<Recordset(const QString&)>;

struct EleccionRango {
    bool tomado = false;    // a usable range was taken
    bool sinRangos = false; // the type has no range at all
    bool usados = false;    // a range was passed over as used up
    bool vencidos = false;  // a range was passed over as expired
    QString sucursal;       // 4 digits
    QString numero;         // 8 digits: the next number of the range
    QString letra;
    QString ultimo;         // the range's last number, 8 digits
    qint16 talonario = 0;
    bool modificaNumeracion = false;
    bool sinLimites = false;  // may change its numbers and has no bounds
    QVariant contador;        // L_ULTIMO_NRO as stored
    qint64 hasta = 0;         // L_NRO_HASTA
    QString sucursalGuardada; // branch and number of the first range not used up nor expired
    QString numeroGuardado;
};

// Chooses the range of `TC` (the numbering alias) for the branch and letter asked (plain, or
// "*" and a value), the reference date and the business unit. The ranges named in `agotados`
// (TALONARIO) count as used up.
EleccionRango elegirRango(const Lector& leer, const QString& TC, const QString& Sucursal,
                          const QString& Letra, const QString& FechaReferencia, const QString& UNegocio,
                          const QSet<qint16>& agotados = {});

// Why no range could be taken, as the operator is told.
Aviso avisoSinRango(const QString& TC, const EleccionRango& e);

// A date text typed or stored (regional short date, or ISO); nothing when it is none.
std::optional<QDate> fecha(const QString& texto);

// The range of a type, letter and branch whose bounds hold the number, the last one that
// does; an external type or one without limits ends the scan. `externo` tells which.
struct RangoDelNumero {
    std::optional<qint16> talonario;
    bool externo = false;
};
RangoDelNumero rangoDelNumero(const Lector& leer, const QString& TC, const QString& letra, qint64 sucursal,
                              qint64 numero);

// Whole numbers written with leading zeros.
QString digitos(qint64 valor, int ancho);

} // namespace stockdb
