#pragma once

#include <QString>

// What the grid layouts need of the voucher form that they measure with: the width of a text in
// the form's font, in the unit of the grid's column widths (twips). A form's font metrics
// implement it (forms/medidorfuente.h); tests give a fixed width per character.
class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    virtual int TextWidth(const QString& texto) const = 0;

    // Width of a run of n capital "X": the unit every column width is given in.
    int w(int n) const { return TextWidth(QString(n, QLatin1Char('X'))); }
};
