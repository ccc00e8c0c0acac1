#pragma once

#include "vouchers/engine/medidor.h"

#include <QPointer>
#include <QWidget>

// Measures texts with the font of a voucher form, in twips (15 to a pixel), as the grid layouts
// expect their widths.
class MedidorFuente : public MedidorTexto {
public:
    explicit MedidorFuente(const QWidget* form) : form_(form) {}
    int TextWidth(const QString& texto) const override;

private:
    QPointer<const QWidget> form_;
};
