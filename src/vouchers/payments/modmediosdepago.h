#pragma once

#include "platform/grid/grid.h"

#include <QString>

#include <functional>

// The payment means module: the payment grid's layout and the prompts that open the card
// data and currency dialogs for a payment row.
namespace ModMediosDePago {

// Lays the payment grid out: 2 rows (header and one empty payment row), the 18 columns of
// ColPagos with their headers, widths measured on samples of capital X in the form's font
// (`anchoTexto`, twips); a grid wider than 8000 twips takes the wide samples.
void InicializaGridsMP(platform::Grid& grid, const std::function<int(const QString&)>& anchoTexto);

// The card data dialog with these values. True, and the arguments replaced by what the
// operator confirmed (a card number masked), when accepted; false, and the arguments as
// they were, when cancelled.
bool PideDatosTarjetaCredito(const QString& Codigo, const QString& Descripcion, QString& SocioNro,
                             QString& CuponNro, QString& Cuotas, QString& Autorizacion,
                             QString& Observaciones);

// The currency dialog for a payment in currency `Moneda` ("2" to "5"), the rate proposed from
// the rate table for the date ("DD/MM/YYYY"), the currency locked. True, and the currency, rate,
// quantity and amount as accepted, when accepted; false, and the arguments untouched, when
// cancelled.
bool PideCotizacionMoneda(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe,
                          const QString& Fecha);

} // namespace ModMediosDePago
