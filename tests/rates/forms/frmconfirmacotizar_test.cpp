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

// The dialog lists the articles whose cost the authorisation rewrites, each once, whichever
// currency changed: the local-currency articles with cost update and inputs whose cost, worked
// out from today's rates, differs from the stored one. Not 2004 (no cost update), nor 2005
// (held in dollars, never recalculated), nor 2006 (no inputs).
TEST_F(ConfirmaCotizar, ListaLosArticulosCuyoCostoSeReescribe) {
    preparar();
    ScriptedOperator op;
    const QStringList todos = {QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003")};
    for (const char* moneda : {"2", "   4", "5"}) {
        RT_ARTICULOS::gMonedaActualizada = QLatin1String(moneda);
        FrmConfirmaCotizar f;
        EXPECT_TRUE(f.HayRegistros) << moneda;
        EXPECT_EQ(codigos(f), todos) << moneda;
    }
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("2");
    {
        FrmConfirmaCotizar f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Confirmar"));
        EXPECT_EQ(f.LvwActualizar->headerItem()->text(1), QStringLiteral("Código"));
        EXPECT_EQ(f.LvwActualizar->headerItem()->text(2), QStringLiteral("Descripción"));
        EXPECT_TRUE(f.LvwActualizar->isColumnHidden(0));
        // The code as stored, right-aligned in 25.
        EXPECT_EQ(f.LvwActualizar->topLevelItem(0)->text(1).size(), 25);
        const auto campera = f.LvwActualizar->findItems(QStringLiteral("2001"), Qt::MatchEndsWith, 1);
        ASSERT_EQ(campera.size(), 1);
        EXPECT_EQ(campera[0]->text(2), QStringLiteral("CAMPERA"));
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    }
    // Once the costs follow today's rates, a new real changes the article with buttons alone.
    ASSERT_TRUE(RT_ARTICULOS::ActualizaCostosArticulos(nullptr));
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("UPDATE TA_COTIZACION SET Moneda4 = 200 WHERE FECHA_HORA = '14/12/2026'"));
    ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty());
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("4");
    FrmConfirmaCotizar f;
    EXPECT_EQ(codigos(f), QStringList{QStringLiteral("2003")});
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
    // Fabric and lining at 1062.5, the zip at 1248.75, threads at 350, tasks 6149.64.
    EXPECT_NEAR(costo("2001"), 22531.2025, 1e-9);
    EXPECT_EQ(costo("2005"), 25); // held in dollars: neither listed nor recalculated
}

// Nothing to rewrite (the costs already follow today's rates): the dialog is not shown.
TEST_F(ConfirmaCotizar, SinArticulosNoSeMuestra) {
    preparar();
    ScriptedOperator op;
    ASSERT_TRUE(RT_ARTICULOS::ActualizaCostosArticulos(nullptr));
    RT_ARTICULOS::gMonedaActualizada = QStringLiteral("5");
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

// A cost that cannot be worked out is told once, before anything is offered: no dialog, no
// report of success, no cost changed.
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
    EXPECT_TRUE(op.modalsShown.isEmpty());
    EXPECT_EQ(costo("2002"), 9800);
    EXPECT_EQ(costo("2001"), 18500);
}

} // namespace
