#pragma once

#include "vouchers/totals/clstotales.h"

#include "platform/currency.h"
#include "platform/pasos.h"

#include <QList>
#include <QString>

namespace platform {
class Grid;
}

// One totals run of clsTotales::Totalizar: its inputs and the working amounts that all its
// phases share. Everything starts at zero; nothing of it outlives the run.
struct clsTotales::Corrida {
    // ---- inputs
    platform::Grid* tareas = nullptr;
    platform::Grid* articulos = nullptr;
    platform::Grid* otros = nullptr;
    QString condicionIva; // the customer's VAT condition
    QString letra;
    bool exServicios = false;
    bool exArticulos = false;
    bool exOtros = false;
    QString idPercIB;
    QString idPercIVA;
    QString sucursal;
    bool muestraForm = true;
    QString proveedor = QStringLiteral("NOENVIADO");
    QString condicionCpra;
    bool totalManual = false;
    bool soloTotalizar = false;
    bool totalizaTarjeta = false;
    QString tcCtrol;
    int decimales = -1; // of the amounts exchanged with the dialog: 4 on letter "B"

    // ---- read once per run
    bool ventaSinIva = false;         // a company of condition 5 or 7 sells without VAT
    QString cuentaRecargo;            // account of the card-surcharge lines
    QList<double> alicuotasConocidas; // VAT rates a line may carry

    // ---- working amounts
    platform::Currency parcial;
    platform::Currency netoGravado;
    platform::Currency netoNoGravado;
    platform::Currency iva;
    platform::Currency ivaRecargo;
    platform::Currency impuestoInterno;
    platform::Currency itc;
    platform::Currency percepcionIVA;
    platform::Currency percepcionIB;
    platform::Currency recargoTarjeta;

    // A VAT rate met in the grids, with the net and VAT filed under it.
    struct Tasa {
        double alicuota = 0;
        platform::Currency neto;
        platform::Currency iva;
    };
    Tasa tasas[3];

    // Net, and taxed net, untaxed net and VAT, of one grid.
    struct Seccion {
        platform::Currency neto;
        platform::Currency gravado;
        platform::Currency noGravado;
        platform::Currency iva;
    };
    Seccion tareasSec;
    Seccion articulosSec;
    Seccion otrosSec;

    bool sembrado = false;            // the VAT purchase book gave the figures
    bool descuentosProveedor = false; // the supplier's discounts were looked up

    // Files a line's taxed net and VAT under its rate: the slot already holding it, else the
    // first free one. A fourth distinct rate is refused: it would fall out of the VAT book.
    void archivar(double alicuota, platform::Currency neto, platform::Currency ivaLinea);
};

namespace totales {

// Error number of data that cannot be totalled (a line's cell, a letter, a rate); the run
// tells it once and ends.
constexpr int DatoInvalido = 380;
// The error-handled steps of the totals engine, told under routine `rutina`. Bad data is told
// once and ends the procedure; any other error offers Retry, which runs the step again, or
// Cancel. No step goes on after an error (the engine runs its steps with Pasos::obligatorio), so
// nothing half-computed reaches the caller; a run left ends with platform::PasoAbandonado.
platform::Pasos pasos(const QString& rutina);

// Raises DatoInvalido with `mensaje`.
[[noreturn]] void invalido(const QString& mensaje);

// Letters, kinds and voucher types compare without regard to case.
inline bool es(const QString& texto, const char* valor) {
    return texto.compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

// A rate as the dialog's rate boxes hold it: with the configured decimals.
QString textoTasa(double tasa);

// The account of the card-surcharge lines: setting CtaRecargo, "43101" when blank.
QString cuentaRecargo();
// The VAT rates a line may carry: setting AlicuotasIVA (rates separated by ";"), else the
// legal ones; the class's general and surcharge rates always.
QList<double> alicuotasConocidas(double general, double recargo);
// A rate written by a person or a table: regional text, or with "." as decimal point.
std::optional<double> leerTasa(const QString& texto);
// The minutes of a task time: "h:m", or hours with "," or "." as decimal point.
std::optional<double> minutosTarea(const QString& texto);

} // namespace totales
