// How the dialog ends: acceptance with its checks and results, the tab rule, cancel, and
// nothing of one voucher left for the next.
#include "dialogofixture.h"

#include "platform/environment.h"

#include "support/scriptedoperator.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

// The logic alone cannot show a window: this one counts the showings and lets the test act.
class DialogoContado : public TotalesDialogo {
public:
    int mostradas = 0;
    std::function<void()> operador;
    void MostrarVentana() override {
        ++mostradas;
        if (operador) operador();
    }
};

class Aceptacion : public testsupport::DialogoTotalesDemo {
protected:
    QString claveRecibo() const {
        return QStringLiteral("IMPRIMERECIBO_") +
               QFileInfo(platform::environment::executableName()).completeBaseName();
    }
};

TEST_F(Aceptacion, AceptarConPagosDevuelveLosResultados) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    d->ChkImprimeCobranza.setValue(1);
    entradaRapida("EF", "2000");
    d->CmdAceptar_Click();
    EXPECT_TRUE(d->Oculto());
    EXPECT_TRUE(d->pAcepto);
    EXPECT_TRUE(d->pCargoMediosDePago);
    EXPECT_TRUE(d->pImprimirRecibo);
    EXPECT_FALSE(d->mAceptando);
    EXPECT_EQ(d->pParcial, importe("1250"));
    EXPECT_EQ(d->pSubtotal, importe("1250"));
    EXPECT_EQ(d->pNetoGravado, importe("1200"));
    EXPECT_EQ(d->pNetoNoGravado, importe("50"));
    EXPECT_EQ(d->pImporteIVA, importe("252"));
    EXPECT_EQ(d->pTotal, importe("1502"));
    EXPECT_EQ(d->pAlicIVA, QStringLiteral("21,00"));
    EXPECT_EQ(d->TxtTot_Debitos.Text(), QStringLiteral("1502,00"));
    EXPECT_EQ(d->TxtTot_Cobrado.Text(), QStringLiteral("1502,00"));
    EXPECT_EQ(d->TxtAnticipo.Text(), QStringLiteral("0,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + claveRecibo() +
                    QStringLiteral("'"))
                  .toString(),
              QStringLiteral("1"));
}

TEST_F(Aceptacion, SinPagosVaDosVecesALaSolapaDePagosYCierraLaTercera) {
    ModGlobal::gDB.EjecutaConsultaSQL(
        QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'MEDIODEPAGOCONTADO'"));
    ScriptedOperator op;
    facturaContado();
    d->pEsFacturaContado = false;
    ASSERT_TRUE(d->Cargar());
    d->SSTab1.setTab(0);
    d->ChkImprimeCobranza.setValue(1);
    for (int intento = 1; intento <= 3; ++intento) {
        d->CmdAceptar_Click();
        EXPECT_TRUE(d->pAcepto) << intento;
        EXPECT_FALSE(d->pImprimirRecibo) << intento;
        EXPECT_FALSE(d->mAceptando) << intento;
        EXPECT_EQ(d->SSTab1.Tab(), 1) << intento;
        EXPECT_EQ(d->Oculto(), intento == 3) << intento;
    }
    EXPECT_FALSE(d->pCargoMediosDePago);
}

TEST_F(Aceptacion, SinSolapaDePagosCierraEnseguida) {
    ScriptedOperator op;
    facturaContado();
    d->pNoHabilitarMediosDePago = true;
    ASSERT_TRUE(d->Cargar());
    EXPECT_FALSE(d->SSTab1.TabVisible(1));
    EXPECT_EQ(d->SSTab1.Tab(), 0);
    d->CmdAceptar_Click();
    EXPECT_TRUE(d->Oculto());
    EXPECT_TRUE(d->pAcepto);
    EXPECT_FALSE(d->pImprimirRecibo);
}

TEST_F(Aceptacion, CancelarNoAceptaNada) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    ModGlobal::gEnviaEmail = true;
    // An accept that stops on the tab rule: nothing pressed on the sales form.
    d->TxtAux1.setText(QString());
    d->SSTab1.setTab(0);
    d->Command2_Click();
    EXPECT_FALSE(d->Oculto());
    d->CmdCancelar_Click();
    EXPECT_TRUE(d->Oculto());
    EXPECT_FALSE(d->pAcepto);
    EXPECT_FALSE(d->pImprimirRecibo);
    EXPECT_FALSE(ModGlobal::gEnviaEmail);
    EXPECT_EQ(ventas().TbarImp[1], 0);
}

TEST_F(Aceptacion, RecargoEntregadoUnaVezYBotonesSoloAlCerrar) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    operador().cuotas = QStringLiteral("3");
    entradaRapida("VI");
    ASSERT_EQ(d->TxtImporteRecargo.Text(), QStringLiteral("150,20"));
    // On the totals tab an accept goes to the payment tab first: no hand-over, nothing pressed,
    // and the acceptance is over.
    d->SSTab1.setTab(0);
    d->Command2_Click();
    EXPECT_FALSE(d->Oculto());
    EXPECT_TRUE(ventas().recargos.isEmpty());
    EXPECT_EQ(ventas().TbarImp[1], 0);
    EXPECT_FALSE(d->mAceptando);
    // Now it closes: the surcharge goes over once, and the e-mail button is pressed.
    d->Command1_Click();
    EXPECT_TRUE(d->Oculto());
    ASSERT_EQ(ventas().recargos.size(), 1);
    EXPECT_EQ(ventas().recargos.first(), importe("150,20"));
    EXPECT_EQ(d->TxtImporteRecargo.Text(), QString());
    EXPECT_EQ(ventas().TbarImp[5], 1);
    EXPECT_EQ(ventas().TbarImp[1], 0);
    EXPECT_TRUE(ModGlobal::gEnviaEmail);
    EXPECT_EQ(d->pNetoGravado, importe("1200"));
}

TEST_F(Aceptacion, ChequeosQueDetienenLaAceptacion) {
    struct Caso {
        const char* nombre;
        std::function<void(TotalesDialogo&)> preparar;
        const char* mensaje;
        int botones;
    };
    const Caso casos[] = {
        {"neto gravado sin alicuotas",
         [](TotalesDialogo& t) {
             t.pAlicIVA = QStringLiteral("0");
             t.Campo(QStringLiteral("AlicIva")).setText(QStringLiteral("0"));
         },
         "Datos no válidos, no puede haber neto gravado sin alícuotas de iva", platform::mb::Information},
        {"pago duplicado",
         [](TotalesDialogo& t) {
             t.MSFlexGrid2.setTextMatrix(1, ColPagos::Cuenta, QStringLiteral("EF"));
             t.MSFlexGrid2.setTextMatrix(1, ColPagos::Importe, QStringLiteral("-1502"));
         },
         "Medios de pago incorrectos, verifique duplicados.", platform::mb::Critical},
        {"descuento sobre el maximo",
         [](TotalesDialogo& t) { t.Campo(QStringLiteral("PorcentDescuento")).setText(QStringLiteral("50")); },
         "* No se puede ingresar un descuento mayor al 15 %", platform::mb::OKOnly | platform::mb::Critical},
    };
    for (const Caso& c : casos) {
        ScriptedOperator op;
        TotalesDialogo t;
        facturaContado(t);
        ASSERT_TRUE(t.Cargar());
        t.TxtAux1.setText(QString());
        c.preparar(t);
        op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
        if (QLatin1String(c.nombre) == QLatin1String("descuento sobre el maximo"))
            op.expectMsgBox(QString::fromUtf8(c.mensaje),
                            platform::answer::OK); // checked again at acceptance
        t.CmdAceptar_Click();
        EXPECT_FALSE(t.Oculto()) << c.nombre;
        EXPECT_FALSE(t.pAcepto) << c.nombre;
        EXPECT_FALSE(t.mAceptando) << c.nombre;
        EXPECT_EQ(op.shown.back().buttons, c.botones) << c.nombre;
    }
}

// A company of condition 5 sells without VAT rates, but buys with them: a purchase with a
// taxed net and no rate is refused like anyone's.
TEST_F(Aceptacion, SinAlicuotasSoloLaVentaDeUnaEmpresaExenta) {
    ajuste("CONDIVAEMPRESA", "5");
    ModGlobal::gCondIvaEmpresa = 5; // as start-up loads it from the same setting
    for (bool compra : {false, true}) {
        ScriptedOperator op;
        TotalesDialogo t;
        facturaContado(t);
        t.pEsProveedores = compra;
        ASSERT_TRUE(t.Cargar());
        t.Campo(QStringLiteral("AlicIva")).setText(QStringLiteral("0"));
        t.TxtAux1.setText(QString());
        if (compra)
            op.expectMsgBox(QStringLiteral("no puede haber neto gravado sin alícuotas de iva"),
                            platform::answer::OK);
        t.CmdAceptar_Click();
        EXPECT_EQ(t.pAcepto, !compra) << (compra ? "purchase" : "sale");
    }
}

// The print-receipt choice is stored even when the acceptance then stops.
TEST_F(Aceptacion, LaEleccionDeImprimirSeGuardaAunqueSeDetenga) {
    ScriptedOperator op;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    d->ChkImprimeCobranza.setValue(1);
    d->MSFlexGrid2.setTextMatrix(1, ColPagos::Cuenta, QStringLiteral("ZZ"));
    op.expectMsgBox(QStringLiteral("Tipo de Movimiento Incorrecto!!!"), platform::answer::OK);
    d->CmdAceptar_Click();
    EXPECT_FALSE(d->Oculto());
    EXPECT_EQ(d->MSFlexGrid2.row(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + claveRecibo() +
                    QStringLiteral("'"))
                  .toString(),
              QStringLiteral("1"));
}

// A dialog kept with its payment rows is the next voucher's only after a new set-up: no row,
// result or acceptance of the previous one is left.
TEST_F(Aceptacion, NadaQuedaParaElComprobanteSiguiente) {
    ScriptedOperator op;
    DialogoContado t;
    t.operador = [&] {
        entradaRapida(t, "EF", "2000");
        t.CmdAceptar_Click();
    };
    facturaContado(t);
    EXPECT_TRUE(t.MostrarModal());
    ASSERT_TRUE(t.pCargoMediosDePago);
    EXPECT_EQ(t.MSFlexGrid2.textMatrix(1, ColPagos::Cuenta), QStringLiteral("  EF"));
    t.Percepciones().LstPercepciones.Agregar(
        {QStringLiteral("1"), QStringLiteral("BUENOS AIRES"), QStringLiteral("5")});

    // The next voucher: a purchase, shown and cancelled.
    t.operador = [&] { t.CmdCancelar_Click(); };
    t.pEsProveedores = true;
    t.pEsFacturaContado = false;
    EXPECT_FALSE(t.MostrarModal());
    EXPECT_FALSE(t.pAcepto);
    EXPECT_FALSE(t.pCargoMediosDePago);
    EXPECT_FALSE(t.pImprimirRecibo);
    EXPECT_EQ(t.pSubtotal, Currency());
    EXPECT_EQ(t.MSFlexGrid2.rows(), 2);
    EXPECT_EQ(t.MSFlexGrid2.textMatrix(1, ColPagos::Cuenta), QString());
    EXPECT_EQ(t.TxtAux1.Text(), QString());
    EXPECT_EQ(t.mIntentosSolapaPago, 0);
    EXPECT_EQ(t.Percepciones().LstPercepciones.Count(), 0);
    EXPECT_EQ(t.mostradas, 2);
}

// A set-up the operator gives up is no dialog to show, and the answer is a cancel even when
// the kept dialog had accepted its previous voucher.
TEST_F(Aceptacion, UnaCargaAbandonadaNoSeMuestraYNoAcepta) {
    ScriptedOperator op;
    DialogoContado t;
    t.operador = [&] {
        entradaRapida(t, "EF", "2000");
        t.CmdAceptar_Click();
    };
    facturaContado(t);
    ASSERT_TRUE(t.MostrarModal());
    ASSERT_TRUE(t.pAcepto);
    ajuste(claveRecibo().toUtf8().constData(), "3"); // no value of the check box
    op.expectMsgBox(QStringLiteral("Valor de propiedad no válido"), platform::answer::Abort);
    EXPECT_FALSE(t.MostrarModal());
    EXPECT_FALSE(t.pAcepto);
    EXPECT_EQ(t.mostradas, 1);
    EXPECT_NE(op.shown.back().title.indexOf(QStringLiteral("Form_Load")), -1);
}

TEST_F(Aceptacion, AceptacionAutomatica) {
    ScriptedOperator op;
    ModGlobal::gAceptaTotalesAlCargar = true;
    facturaContado();
    ASSERT_TRUE(d->Cargar());
    EXPECT_EQ(d->TeclaEncolada(), 113); // F2, once the dialog is on screen
    ModGlobal::gAceptaTotalesAlCargar = false;
    ModGlobal::gAceptaTotalesAlActivar = true;
    d->pTotalManual = true;
    d->Form_Activate();
    EXPECT_TRUE(d->pAcepto); // the proposed cash payment was committed and accepted
    EXPECT_TRUE(d->Oculto());
    ModGlobal::gAceptaTotalesAlActivar = false;
}

} // namespace
