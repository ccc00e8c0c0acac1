// The loader's first phase: the stored voucher's task lines into the tasks grid.
#include "carga.h"

#include "grillas.h"

#include "data/modglobal.h"
#include "platform/regional.h"

namespace cptes {

// Fills the tasks grid from lineasTareas_, one row per record, always writing into the grid's last
// row: the first record reuses the row already there and each later record appends one before its
// steps run. Every write goes through paso_, and grillaEnCurso_ and filaEnCurso_ point at the row
// while its steps run.
void Carga::cargarTareas() {
    Recordset& rs = lineasTareas_;
    // Nothing is loaded when there is no tasks grid, the recordset is closed (State 0) or it has
    // no records (Bof).
    if (!a_.tareas || rs.State() == 0 || rs.Bof()) return;
    platform::Grid& g = *a_.tareas;
    using namespace ColTareas;
    bool primera = true;
    // Amounts follow the voucher's currency conversion, so each amount column shows the same
    // currency.
    auto monto = [&](const char* nombre) {
        // Converted: the stored amount times the voucher's rate, then formatted.
        const QString valor = a_.ConvertirMoneda ? platform::formatNumber(numero(rs, nombre) * cotizacion())
                                                 : recortado(rs, nombre);
        return ModGlobal::FmtMoneda(valor, -1);
    };
    while (!rs.Eof()) {
        paso_([&] {
            if (!primera) g.setRows(g.rows() + 1);
            primera = false;
        });
        const int r = g.rows() - 1;
        grillaEnCurso_ = &g;
        filaEnCurso_ = r;
        paso_([&] {
            g.setTextMatrix(r, Codigo, recortado(rs, "IDTAREA"));
            g.setTextMatrix(r, CodigoOriginal, recortado(rs, "IDTAREA"));
            g.setTextMatrix(r, Descripcion, recortado(rs, "Descripcion"));
        });
        paso_([&] { g.setTextMatrix(r, Cantidad, ModGlobal::MinutosAHora(recortado(rs, "Horas"))); });
        paso_([&] { g.setTextMatrix(r, Importe, monto("ValorHora")); });
        paso_([&] { g.setTextMatrix(r, ImporteSinIva, monto("valorHora_S_Iva")); });
        paso_([&] { g.setTextMatrix(r, Total, monto("Total")); });
        // Purchase vouchers stop here: the additional text, estimated and real dates, technician,
        // priority, user and filing fields are only loaded for other vouchers.
        if (!a_.Compras)
            paso_([&] {
                g.setTextMatrix(r, ObservAdic, recortado(rs, "descripcionadicional"));
                g.setTextMatrix(r, FechaInicio, recortado(rs, "FechaEstInicio"));
                g.setTextMatrix(r, FechaFin, recortado(rs, "FechaEstFin"));
                g.setTextMatrix(r, IdTecnico, recortado(rs, "IdTecnico"));
                g.setTextMatrix(r, FechaRealInicio, recortado(rs, "FechaREALInicio"));
                g.setTextMatrix(r, FechaRealFin, recortado(rs, "FechaREALFin"));
                // Priority and user keep only the leading number of their stored text,
                // reformatted.
                g.setTextMatrix(r, Prioridad,
                                platform::formatNumber(DB_Dll::leadingNumber(texto(rs, "Prioridad"))));
                g.setTextMatrix(r, Usuario,
                                platform::formatNumber(DB_Dll::leadingNumber(texto(rs, "Usuario"))));
                g.setTextMatrix(r, FhPresentacion, texto(rs, "FHPRESENTACION"));
                g.setTextMatrix(r, FhEmision, texto(rs, "FhEmision"));
                g.setTextMatrix(r, NroExp, texto(rs, "NroExp"));
                g.setTextMatrix(r, FhEntrega, texto(rs, "FhEntrega"));
            });
        // Cleared once the row is done, so the following MoveNext step is not tied to that row.
        filaEnCurso_ = -1;
        paso_([&] { rs.MoveNext(); });
    }
    // A trailing empty row is added after the last record.
    paso_([&] { g.setRows(g.rows() + 1); });
}

} // namespace cptes
