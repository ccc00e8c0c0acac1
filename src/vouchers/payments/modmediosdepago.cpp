/*
 * Payment routines run through the step runner pasosTratamiento: setting up the payments grid's
 * columns, asking for card data and asking for a currency rate. Each step runs under a routine
 * name. PasoAbandonado is caught here: the grid setup stops with its columns partly set, and the
 * dialogs return false. Both dialogs are created by Fabrica, loaded, and shown with Mostrar. Their
 * values reach the caller's strings only when the dialog ends accepted.
 */
#include "vouchers/payments/modmediosdepago.h"

#include "vouchers/engine/grillas.h"
#include "vouchers/payments/cotizmoneda.h"
#include "vouchers/payments/datostarjeta.h"

#include "articulos/cotizacion.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "data/pasos.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <cmath>

namespace ModMediosDePago {

namespace {

// One grid column: its index, its header and its width for a narrow and for a wide grid.
struct Columna {
    int col;
    const char* titulo;
    int angosta; // capital X's of the sample, 0 hidden
    int ancha;
};
// In the order the columns are set up.
const Columna kColumnas[ColPagos::NumColumnas] = {
    {ColPagos::Cuenta, "Cpte", 6, 6},
    {ColPagos::Descripcion, "Descripción", 23, 23},
    {ColPagos::Serie, "Serie", 4, 4},
    {ColPagos::Numero, "Numero", 5, 8},
    {ColPagos::Vencimiento, "Vencimiento", 7, 10},
    {ColPagos::Importe, "Importe", 14, 14},
    {ColPagos::CodBanco, "Cod.Bco.", 4, 6},
    {ColPagos::Banco, "Banco", 4, 16},
    {ColPagos::Clearing, "Clearing", 3, 6},
    {ColPagos::SocioNro, "SocioNro", 0, 0},
    {ColPagos::CuponNro, "CuponNro", 0, 0},
    {ColPagos::Cuotas, "Cuotas", 0, 0},
    {ColPagos::Autorizacion, "Autorizacion/Bco.Destino", 21, 21},
    {ColPagos::Observaciones, "Observaciones", 0, 0},
    {ColPagos::CuentaOrigen, "AuxCuentaOrigen", 0, 0},
    {ColPagos::MedioDePago, "AuxMedioDePago", 0, 0},
    {ColPagos::Moneda, "Moneda", 0, 0},
    {ColPagos::Cotizacion, "Cotizacion", 0, 0},
};

} // namespace

void InicializaGridsMP(platform::Grid& grid, const std::function<int(const QString&)>& anchoTexto) {
    // paso goes into the routine name, so an error names its step: 0 while the grid's shape is
    // set, then 1 for Cpte, 2 for Descripción, 4 for Numero, and so on down the table.
    int paso = 0;
    bool ancha = true;
    const auto rutina = [&]() -> QString {
        return QStringLiteral("InicializaGridsMP NroErr% = ") + QString::number(paso);
    };
    try {
        const auto ejecutar = [&](auto&& f) { pasosTratamiento(ModGlobal::gDB, rutina())(f); };
        // A grid wider than 8000 in its own units takes the wide widths.
        ejecutar([&] { ancha = grid.width() > 8000; });
        ejecutar([&] {
            grid.clear();
            // Row 0 is the fixed header row, with one data row under it.
            grid.setRows(2);
            grid.setCols(ColPagos::NumColumnas);
            grid.setFixedCols(0);
            grid.setFixedRows(1);
        });
        paso = 1;
        for (const Columna& c : kColumnas) {
            ejecutar([&] {
                const int x = ancha ? c.ancha : c.angosta;
                // Numero gets the width of "XXXXX" on a narrow grid and of "XXXXXXXX" on a wide
                // one.
                grid.setColWidth(c.col, x == 0 ? 0 : anchoTexto(QString(x, QLatin1Char('X'))));
                grid.setTextMatrix(0, c.col, QString::fromUtf8(c.titulo));
            });
            ++paso;
        }
    } catch (const platform::PasoAbandonado&) {
    }
}

bool PideDatosTarjetaCredito(const QString& Codigo, const QString& Descripcion, QString& SocioNro,
                             QString& CuponNro, QString& Cuotas, QString& Autorizacion,
                             QString& Observaciones) {
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("PideDatosTarjetaCredito"));
    try {
        std::unique_ptr<DialogoTarjeta> d = Fabrica<DialogoTarjeta>::crear();
        pasos([&] {
            d->pCodigoCta = Codigo;
            d->pDescripcionCta = Descripcion;
            d->SocioNro = SocioNro;
            d->CuponNro = CuponNro;
            d->Cuotas = Cuotas;
            d->Autorizacion = Autorizacion;
            d->Observaciones = Observaciones;
        });
        // Form_Load runs after the caller's values are copied in, so they are already in place
        // when it runs.
        pasos([&] { d->Form_Load(); });
        pasos([&] { d->Mostrar(); });
        // A cancel gives back what was there.
        if (!d->Aceptado) return false;
        SocioNro = d->SocioNro;
        CuponNro = d->CuponNro;
        Cuotas = d->Cuotas;
        Autorizacion = d->Autorizacion;
        Observaciones = d->Observaciones;
        return true;
    } catch (const platform::PasoAbandonado&) {
        return false;
    }
}

bool PideCotizacionMoneda(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe,
                          const QString& Fecha) {
    const auto pasos = pasosTratamiento(ModGlobal::gDB, QStringLiteral("PideCotizacionMoneda"));
    try {
        std::unique_ptr<DialogoCotiz> d = Fabrica<DialogoCotiz>::crear();
        // The list position is the number Moneda starts with, rounded, less one: "2" gives index
        // 1.
        const int posicion = int(std::nearbyint(DB_Dll::leadingNumber(Moneda))) - 1;
        // The order of the steps is: load, the quantity and amount, the currency, the date, the
        // lock, then the rate.
        pasos([&] { d->Form_Load(); });
        pasos([&] {
            d->TxtCantidad.setText(Cantidad);
            d->TxtImporte.setText(Importe);
        });
        pasos([&] { d->CmbMoneda.setListIndex(posicion); });
        pasos([&] {
            const auto dia = platform::parseDateTime(Fecha);
            // A date that does not parse leaves FechaAsiento as a null QDate.
            d->FechaAsiento = dia ? dia->date() : QDate();
        });
        // The currency list is disabled, so the operator cannot pick another currency.
        pasos([&] { d->CmbMoneda.setEnabled(false); });
        pasos([&] {
            // ObtieneCotizacion works on local copies, so whatever it does to its arguments never
            // reaches the caller's Moneda and Fecha.
            QString moneda = Moneda;
            QString fecha = Fecha;
            d->TxtCotiz.setText(ModGlobal::ObtieneCotizacion(moneda, fecha).toString());
        });
        pasos([&] { d->Mostrar(); });
        // Cancelled: the payment row gets no amount the operator did not accept.
        if (d->Cancelar || d->Moneda.isEmpty()) return false;
        Cantidad = d->TxtCantidad.Text();
        Cotizacion = d->TxtCotiz.Text();
        Importe = d->TxtImporte.Text();
        // Moneda comes back in the form it was read in, the list position plus one: index 1 gives
        // "2".
        Moneda = QString::number(d->CmbMoneda.ListIndex() + 1);
        return true;
    } catch (const platform::PasoAbandonado&) {
        return false;
    }
}

} // namespace ModMediosDePago
