// The voucher grids measured with a form's font.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/forms/medidorfuente.h"
#include "vouchers/engine/grillas.h"

#include "platform/grid/grid.h"

#include "support/empresademo.h"

#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FormFont : public testsupport::EmpresaDemo {};

// Widths are twips: 15 to each pixel the form's font takes for the sample text.
TEST_F(FormFont, ColumnsAreAsWideAsTheirSampleInTheFormsFont) {
    QWidget form;
    QFont f = form.font();
    // A fixed pixel size makes the font, and so every measured width, the same on any platform.
    f.setPixelSize(12);
    form.setFont(f);
    platform::Grid pequena, grande;
    ClsCmnCptes c;
    c.InicializaGrids(nullptr, &pequena, nullptr, nullptr, nullptr, nullptr, MedidorFuente(&form),
                      QStringLiteral("DVPE"));
    const QFontMetrics fm(form.font());
    // Codigo is measured on fifteen 'X' characters and NroLote on its own sample text. Each pixel
    // becomes 15 twips, so an advance of 8 pixels per 'X' gives 120 pixels, or 1800 twips.
    EXPECT_EQ(pequena.colWidth(ColArt::Codigo), fm.horizontalAdvance(QString(15, QLatin1Char('X'))) * 15);
    EXPECT_EQ(pequena.colWidth(ColArt::NroLote), fm.horizontalAdvance(QStringLiteral("Nro. de Lote")) * 15);
    // The same ClsCmnCptes lays out a second grid after the font doubles, so each measured column
    // must come out wider.
    f.setPixelSize(24);
    form.setFont(f);
    c.InicializaGrids(nullptr, &grande, nullptr, nullptr, nullptr, nullptr, MedidorFuente(&form),
                      QStringLiteral("DVPE"));
    for (int col : {ColArt::Codigo, ColArt::Descripcion, ColArt::Cantidad, ColArt::NroSerie})
        EXPECT_GT(grande.colWidth(col), pequena.colWidth(col)) << col;
    // CostoUnitario stays hidden at width 0 whatever the font.
    EXPECT_EQ(grande.colWidth(ColArt::CostoUnitario), 0);
}

} // namespace
