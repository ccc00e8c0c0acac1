// Around the voucher grids: the removal of the card-surcharge lines and the totals shown in a
// status bar.
#include "vouchers/totals/clstotales.h"

#include "corrida.h"

#include "data/modglobal.h"
#include "vouchers/engine/grillas.h"

#include "platform/error.h"
#include "platform/grid/grid.h"

// Rows from 1 on (row 0 is skipped) whose account cell, trimmed, matches the card-surcharge
// account in any case have every cell blanked; the rows stay in place, so the row count does not
// change. A null grid, or one too narrow to have the account column, is left as it is.
void clsTotales::EliminaRecargoTjt(platform::Grid* MSFlexGrid3) const {
    if (!MSFlexGrid3 || MSFlexGrid3->cols() <= ColOtros::Cuenta) return;
    platform::Grid& g = *MSFlexGrid3;
    const QString cuenta = totales::cuentaRecargo();
    for (int f = 1; f < g.rows(); ++f) {
        if (g.textMatrix(f, ColOtros::Cuenta).trimmed().compare(cuenta, Qt::CaseInsensitive) != 0) continue;
        for (int col = 0; col < g.cols(); ++col)
            g.setTextMatrix(f, col, QString());
    }
}

void clsTotales::MuestraImporte(const QString& Importe, QList<PanelEstado>* StatB, QString* LblBlack,
                                const QString& neto) const {
    if (StatB) {
        const qsizetype n = StatB->size();
        // The total goes in the last panel, or in the one before it when a net is given. With 4
        // panels that is index 3 without a net and index 2 with one; too few panels throws
        // SubscriptOutOfRange.
        const qsizetype delTotal = neto.trimmed().isEmpty() ? n - 1 : n - 2;
        if (delTotal < 0)
            throw platform::Error(platform::err::SubscriptOutOfRange,
                                  QStringLiteral("El subíndice está fuera del intervalo"));
        const QString total = ModGlobal::FmtMoneda(Importe, -1);
        (*StatB)[delTotal].Text = total;
        // Panels keyed M3, BL, KG or NETO, in any case, get their labelled figure. The total is
        // written again after the loop so that a keyed panel at the total's index does not keep
        // the label.
        for (PanelEstado& p : *StatB) {
            const QString clave = p.Key.toUpper();
            if (clave == QLatin1String("M3"))
                p.Text = QStringLiteral("M3: ") + ModGlobal::FmtMoneda(mTotalM3.toString(), -1);
            else if (clave == QLatin1String("BL"))
                p.Text = QStringLiteral("BL: ") + ModGlobal::FmtMoneda(mTotalBL.toString(), -1);
            else if (clave == QLatin1String("KG"))
                p.Text = QStringLiteral("KG: ") + ModGlobal::FmtMoneda(mTotalKG.toString(), -1);
            else if (clave == QLatin1String("NETO"))
                p.Text = QStringLiteral("NETO: ") + ModGlobal::FmtMoneda(neto, -1);
        }
        (*StatB)[delTotal].Text = total;
    }
    // The label takes the amount with two decimals, apart from the status bar; either target may
    // be null and is then skipped.
    if (LblBlack) *LblBlack = ModGlobal::FmtMoneda(Importe, 2, true);
}
