/*
 * Measures a text in the form's font, or in a default font once the form is gone, in twips.
 */
#include "medidorfuente.h"

#include "platform/grid/grid.h"

#include <QFontMetrics>

int MedidorFuente::TextWidth(const QString& texto) const {
    const QFontMetrics fm = form_ ? form_->fontMetrics() : QFontMetrics(QFont());
    return fm.horizontalAdvance(texto) * platform::Grid::kTwipsPerPixel;
}
