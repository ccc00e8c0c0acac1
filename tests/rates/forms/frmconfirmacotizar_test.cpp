#include "rates/forms/frmconfirmacotizar.h"

#include "rates/forms/frmtacotizacion.h"
#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "../costosfixture.h"
#include "support/scriptedoperator.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;


// The demo articles with today's rates stored (dollar 1062.5, euro 1248.75, real 196.4).
class ConfirmaCotizar : public testsupport::CostosFixture {
protected:
    // How the rate forms open the dialog.
    static void abrir(QWidget* padre = nullptr) {
        FrmConfirmaCotizar f(padre);
        if (f.HayRegistros) platform::showModal(&f);
    }
    static QStringList codigos(const FrmConfirmaCotizar& f) {
        QStringList r;
        for (int i = 0; i < f.LvwActualizar->topLevelItemCount(); ++i)
            r << f.LvwActualizar->topLevelItem(i)->text(1).trimmed();
        r.sort();
        return r;
    }
};

TEST_F(ConfirmaCotizar, ListaCadaArticuloConInsumosEnLaMonedaUnaVez) {
    preparar();
    struct Caso {
        const char* moneda;
        QStringList articulos;
    };
    const Caso casos[] = {
        // 2001 has two dollar inputs; 2005 is held in dollars but listed; 2004 has no cost update.
        {"2", {QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2005")}},
        {"   4", {QStringLiteral("2003")}},
        {"5", {}},
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        RT_ARTICULOS::gMonedaActualizada = QLatin1String(c.moneda);
        FrmConfirmaCotizar f;
        EXPECT_EQ(f.HayRegistros, !c.articulos.isEmpty()) << c.moneda;
        EXPECT_EQ(codigos(f), c.articulos) << c.moneda;
    }
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    FrmConfirmaCotizar f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Confirmar"));
    EXPECT_EQ(f.LvwActualizar->headerItem()->text(1), QStringLiteral("Código"));
    EXPECT_EQ(f.LvwActualizar->headerItem()->text(2), QStringLiteral("Descripción"));
    EXPECT_TRUE(f.LvwActualizar->isColumnHidden(0));
    // The code as stored, right-aligned in 25.
    EXPECT_EQ(f.LvwActualizar->topLevelItem(0)->text(1).size(), 25);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ConfirmaCotizar, AutorizarRecalculaYAvisa) {
    preparar();
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    ScriptedOperator op;
    int progreso = -1;
    op.onModal(QStringLiteral("FrmConfirmaCotizar"), [&](QObject* o) {
        auto* f = static_cast<FrmConfirmaCotizar*>(o);
        f->cmdAutorizar->click();
        progreso = f->PBActualizando->value();
        return f->result();
    });
    op.expectMsgBox(QStringLiteral("Actualización finalizada!!!"), platform::answer::OK);
    abrir();
    ASSERT_EQ(op.modalsShown.size(), 1);
    EXPECT_EQ(progreso, 100);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Aviso al usuario"));
    EXPECT_EQ(op.shown[0].buttons, platform::mb::Information);
    EXPECT_NEAR(costo("2001"), 20971.515, 1e-9);
    EXPECT_EQ(costo("2005"), 25); // listed, but held in dollars
}

TEST_F(ConfirmaCotizar, SinArticulosNoSeMuestra) {
    preparar();
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("5");
    ScriptedOperator op;
    abrir();
    EXPECT_TRUE(op.modalsShown.isEmpty());
}

TEST_F(ConfirmaCotizar, CancelarNoEscribeYDesautoriza) {
    preparar();
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    FrmTaCotizacion principal;
    ASSERT_TRUE(principal.Autoriza);
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmConfirmaCotizar"), [](QObject* o) {
        auto* f = static_cast<FrmConfirmaCotizar*>(o);
        f->cmdCancelar->click();
        return f->result();
    });
    abrir(&principal);
    EXPECT_FALSE(principal.Autoriza);
    EXPECT_EQ(costo("2001"), 18500);
    EXPECT_TRUE(op.shown.empty());
}

// A recalculation that failed is not followed by a report of success, and changes no cost.
TEST_F(ConfirmaCotizar, UnaActualizacionFallidaNoSeDaPorFinalizada) {
    preparar(QStringLiteral(
        "UPDATE V_MA_INSUMOS SET Cantidad = NULL WHERE IDARTICULO = '                     2002' "
        "AND IdArticuloInsumo = '                     1001';"));
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmConfirmaCotizar"), [](QObject* o) {
        auto* f = static_cast<FrmConfirmaCotizar*>(o);
        f->cmdAutorizar->click();
        return f->result();
    });
    op.expectMsgBox(QStringLiteral("Cantidad"), platform::answer::Cancel);
    abrir();
    EXPECT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(costo("2002"), 9800);
    EXPECT_EQ(costo("2001"), 18500);
}

} // namespace
