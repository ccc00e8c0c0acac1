#pragma once

#include "lineas.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/editorcelda.h"
#include "vouchers/engine/medidor.h"

#include "platform/grid/grid.h"

// A stored voucher loaded into the three grids as a voucher program loads it: grids laid out for
// the type it becomes, then its lines, converted on the way when `destino` is given.
namespace pruebas {

class Medidor100 : public MedidorTexto {
public:
    int TextWidth(const QString& texto) const override { return int(texto.size()) * 100; }
};

struct Cargado {
    ClsCmnCptes cptes;
    platform::Grid tareas, articulos, otros, resumen;
    EditorCelda edTareas, edArticulos, edOtros;
    QString letra = QStringLiteral("A");

    Cargado(const char* tc, const char* cpte, const char* destino = "", bool enPesos = false) {
        cargar(t(tc), t(cpte), false, QString(), enPesos, t(destino), false);
    }

    // A purchase of the supplier's, opened for modification as a purchases program opens it:
    // the "C_" tables, keyed by the supplier's account.
    struct DeCompra {};
    Cargado(DeCompra, const char* tc, const char* cpte, const char* proveedor) {
        cargar(t(tc), t(cpte), true, t(proveedor), false, QString(), true);
    }

private:
    void cargar(const QString& tc, const QString& cpte, bool compras, const QString& proveedor, bool enPesos,
                const QString& destino, bool modificacion) {
        cptes.InicializaGrids(&tareas, &articulos, &otros, &edTareas, &edArticulos, &edOtros, Medidor100(),
                              tc, &resumen);
        qint16 reparto = 0;
        cptes.AsignarDatosComprobante(tc, cpte, QStringLiteral("0"), &tareas, &articulos, &otros, QVariant(),
                                      nullptr, compras, proveedor, &reparto, enPesos, QString(), destino,
                                      &letra, modificacion);
    }
};

} // namespace pruebas
