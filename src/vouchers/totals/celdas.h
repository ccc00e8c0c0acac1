#pragma once

#include "platform/currency.h"

#include <QList>
#include <QString>

namespace platform {
class Grid;
}

namespace totales {

// How a cell of a line may hold its number.
enum class Uso {
    Opcional,            // blank is 0; never negative
    Obligatorio,         // must hold a number; never negative
    ConSigno,            // blank is 0; any sign (a rounding adjustment, a discount)
    ObligatorioConSigno, // must hold a number of any sign (the quantity of a credit line)
};

// The cells of one line of a voucher grid, read for totalling. A cell that cannot be read as
// the line needs it raises a clear message naming the grid, the line and the cell.
class Celdas {
public:
    // `lineaMostrada`: the line number the messages give, when it is not `fila`.
    Celdas(const platform::Grid& grilla, int fila, const char* nombreGrilla, int lineaMostrada = -1)
        : grilla_(grilla), fila_(fila), linea_(lineaMostrada < 0 ? fila : lineaMostrada),
          nombreGrilla_(nombreGrilla) {}

    int fila() const { return fila_; }
    // The cell's text, trimmed.
    QString texto(int col) const;
    platform::Currency importe(int col, const char* nombre, Uso uso = Uso::Opcional) const;
    double numero(int col, const char* nombre, Uso uso = Uso::Opcional) const;
    // A VAT rate: blank or 0 is none; otherwise one of `conocidas`.
    double alicuota(int col, const char* nombre, const QList<double>& conocidas) const;
    // A task time in minutes ("h:m" or hours).
    double minutos(int col, const char* nombre, Uso uso) const;

    // Raises the message about cell `nombre` of this line.
    [[noreturn]] void falla(const char* nombre, const QString& problema) const;

private:
    const platform::Grid& grilla_;
    int fila_;
    int linea_;
    const char* nombreGrilla_;
};

} // namespace totales
