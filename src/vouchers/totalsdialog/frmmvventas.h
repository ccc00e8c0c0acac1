#pragma once

#include "platform/currency.h"
#include "platform/grid/grid.h"

#include <QString>

#include <memory>

// What the totals code uses of the calling sales form, reached by its name as one
// application-wide instance: its other-concepts grid (surcharge rows marked "Recargo" in
// column ColOtros::Detalle), two buttons of its print toolbar (1 "Imprimir Comprobante", 5
// "Mensaje", Value 1 pressed) and AgregoRegargo. In this program the sales form is a
// placeholder: its methods do nothing and nothing fills its grids.
class MiembrosVentas {
public:
    MiembrosVentas();
    virtual ~MiembrosVentas() = default;
    MiembrosVentas(const MiembrosVentas&) = delete;
    MiembrosVentas& operator=(const MiembrosVentas&) = delete;

    platform::Grid MSFlexGrid3; // other concepts: 2 rows, 2 columns, one fixed row and column
    platform::Grid MSFlexGrid1;
    // Value of the five buttons of TbarImp, numbered from 1 (index 0 unused).
    int TbarImp[6] = {};
    virtual void setBotonImpresion(int boton, int valor);

    virtual void AgregoRegargo(platform::Currency& cualquierimporte);
    virtual void AnulacionCompleta(QString& TC, QString& Sucursal, QString& Numero, QString& Letra);
    virtual void ObtieneBorrador();
};

// The sales form of the program, created on first use (by the window library's maker when
// one is registered).
MiembrosVentas& FrmMvVentasInstancia();
// Puts another sales form in its place: a voucher program's own, or a test's.
void ReemplazarFrmMvVentas(std::unique_ptr<MiembrosVentas> nuevo);
