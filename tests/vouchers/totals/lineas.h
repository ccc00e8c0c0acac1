/*
 * Builds the voucher grids that the totals tests feed to the engine, from plain line structs whose
 * fields are cell texts. Each builder makes a grid with a header row 0 and one row per line from
 * row 1 on. It writes only the columns its struct names, converting each text from UTF-8 with t;
 * all other cells stay empty. Exempt flags are written as "1" or "0", never left empty.
 */
#pragma once

#include "vouchers/engine/grillas.h"

#include "platform/grid/grid.h"

#include <QString>

#include <memory>
#include <vector>

// Voucher grids filled in a test, line by line, with the cells the totals read. Texts are
// written as a person types them (regional decimal comma).
namespace pruebas {

// One task line. An empty tasa leaves the line without a rate of its own.
struct Tarea {
    const char* codigo;
    const char* tiempo; // "1:30" or hours
    const char* precio; // per hour, without VAT
    const char* tasa = "";
    bool exenta = false;
};

// One article line. Both the net and the shown unit price are written, since some letters read one
// and some the other.
struct Articulo {
    const char* codigo;
    const char* cantidad;
    const char* neto;     // unit price without VAT
    const char* mostrado; // unit price shown
    const char* tasa = "";
    const char* dto = "";
    bool exento = false;
    const char* internos = "";
    const char* itc = "";
    const char* redondeo = "";
};

// marca goes into the Exento column: "-1" marks the line exempt, and any other text is taken as
// its rate.
struct Otro {
    const char* detalle;
    const char* importe; // without VAT
    const char* cuenta = "";
    const char* tipo = "";  // "RB", "RI" or a plain concept
    const char* marca = ""; // "-1" exempt, else the line's own rate
};

// Converts literals as UTF-8, so accented messages and column names compare equal to the engine's
// texts.
inline QString t(const char* s) {
    return QString::fromUtf8(s);
}

inline std::unique_ptr<platform::Grid> grillaTareas(const std::vector<Tarea>& lineas) {
    // One row more than the lines, for the header. Lines start at row 1.
    auto g = std::make_unique<platform::Grid>(int(lineas.size()) + 1, ColTareas::NumColumnas);
    int f = 1;
    for (const Tarea& l : lineas) {
        g->setTextMatrix(f, ColTareas::Codigo, t(l.codigo));
        g->setTextMatrix(f, ColTareas::Cantidad, t(l.tiempo));
        g->setTextMatrix(f, ColTareas::ImporteSinIva, t(l.precio));
        g->setTextMatrix(f, ColTareas::TasaIva, t(l.tasa));
        g->setTextMatrix(f, ColTareas::EsExento, l.exenta ? QStringLiteral("1") : QStringLiteral("0"));
        ++f;
    }
    return g;
}

inline std::unique_ptr<platform::Grid> grillaArticulos(const std::vector<Articulo>& lineas) {
    auto g = std::make_unique<platform::Grid>(int(lineas.size()) + 1, ColArt::NumColumnas);
    int f = 1;
    for (const Articulo& l : lineas) {
        g->setTextMatrix(f, ColArt::Codigo, t(l.codigo));
        g->setTextMatrix(f, ColArt::Cantidad, t(l.cantidad));
        g->setTextMatrix(f, ColArt::PrecioSinIva, t(l.neto));
        g->setTextMatrix(f, ColArt::Importe, t(l.mostrado));
        g->setTextMatrix(f, ColArt::TasaIva, t(l.tasa));
        g->setTextMatrix(f, ColArt::PorcDtoArticulo, t(l.dto));
        g->setTextMatrix(f, ColArt::EsExento, l.exento ? QStringLiteral("1") : QStringLiteral("0"));
        g->setTextMatrix(f, ColArt::Impuestos, t(l.internos));
        g->setTextMatrix(f, ColArt::Itc, t(l.itc));
        g->setTextMatrix(f, ColArt::RedondeoLinea, t(l.redondeo));
        ++f;
    }
    return g;
}

inline std::unique_ptr<platform::Grid> grillaOtros(const std::vector<Otro>& lineas) {
    // Same layout as the other builders. An Otro with an empty detail still gets its row, as the
    // card surcharge test needs.
    auto g = std::make_unique<platform::Grid>(int(lineas.size()) + 1, ColOtros::NumColumnas);
    int f = 1;
    for (const Otro& l : lineas) {
        g->setTextMatrix(f, ColOtros::Detalle, t(l.detalle));
        g->setTextMatrix(f, ColOtros::ImporteSinIva, t(l.importe));
        g->setTextMatrix(f, ColOtros::Cuenta, t(l.cuenta));
        g->setTextMatrix(f, ColOtros::TipoRetencion, t(l.tipo));
        g->setTextMatrix(f, ColOtros::Exento, t(l.marca));
        ++f;
    }
    return g;
}

} // namespace pruebas
