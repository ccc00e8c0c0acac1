#pragma once

#include "lookup/cachefilas.h"

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>

// The rows of the list dialog's query as the list shows them, read from the query's recordset
// as the list reaches them: the first column trimmed, the others right-aligned, article rows in
// the colour of their stock level, and with check boxes a row whose returned column occurs in
// the default values starts ticked.
class FilasConsulta final : public CacheFilas::Origen {
public:
    // How the dialog shows its rows (its public variables of the same names).
    struct Ajustes {
        bool esArticulos = false;
        bool muestraStock = false; // MuestraStock is "SI"
        bool checkBoxes = false;
        QString campoDevuelto;
        QString valoresDefault;
        QVariant stkNivel[4];
    };

    // Reads on from `rs` (a copy that shares its rows and the rest still to read, so the
    // dialog closes its own at once).
    FilasConsulta(const platform::db::Recordset& rs, Ajustes ajustes);

    int leidas() const override;
    bool leerMas(int filas) override;
    bool completa() const override;
    CacheFilas::Fila fila(int i) override;
    QString texto(int i, int col) override;
    QString clave(int i, int col) override;

private:
    qint32 colorStock(int i);

    platform::db::Recordset rs_;
    Ajustes ajustes_;
    int campoDevuelto_ = -1;
    int puntoPedido_ = -1;
    int stock_ = -1;
};
