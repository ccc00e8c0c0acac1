// Totals through the totals dialog: what it is handed, what comes back, the same total as a
// silent run, and how a run ends when the dialog is cancelled, fails or is not shown.
#include "vouchers/totals/clstotales.h"

#include "casos.h"
#include "pordialogo.h"
#include "totalesdemo.h"

#include "platform/utiles.h"
#include "vouchers/engine/grillas.h"

#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using namespace pruebas;
using platform::Currency;
using testsupport::ScriptedOperator;

// ---- the demo vouchers through the dialog

class CasosPorDialogo : public PorDialogoDemo, public ::testing::WithParamInterface<Caso> {};

// Each case is totalled twice on the same grids, first with the solo argument true as the silent
// run and then through the dialog with the operator accepting, and the dialog run is checked field
// by field against the case's expected figures and its per-rate dialog figures.
TEST_P(CasosPorDialogo, MismoTotalQueSinDialogoYCadaResultado) {
    const Caso& c = GetParam();
    // The case's settings are applied before the grids are built, so both runs see them.
    for (const auto& [clave, valor] : c.ajustes)
        ajuste(clave, valor);
    ScriptedOperator op;
    // The three grids are built once and captured by reference in correr, so the silent and the
    // dialog run total identical input.
    auto tareas = grillaTareas(c.tareas);
    auto articulos = grillaArticulos(c.articulos);
    auto otros = grillaOtros(c.otros);
    // mEsProveedores is set on each fresh clsTotales before the call, because a purchase and a
    // sale total differently; of the fourteen arguments only solo differs between the two runs.
    auto correr = [&](clsTotales& tot, bool solo) {
        tot.mEsProveedores = c.compra;
        return tot.Totalizar(tareas.get(), articulos.get(), otros.get(), t(c.condicionIva), t(c.letra), false,
                             c.exArticulos, false, true, QStringLiteral("NOENVIADO"), QString(), solo,
                             t(c.idPercIb), t(c.idPercIva));
    };
    // The silent run comes before the operator is set to aceptar.
    clsTotales silencioso;
    ASSERT_TRUE(correr(silencioso, true));
    clsTotales tot;
    DialogoDePrueba::operador() = aceptar;
    ASSERT_TRUE(correr(tot, false));

    // Aceptar is asserted before any figure is compared, so a run that did not end accepted stops
    // the test here.
    ASSERT_TRUE(tot.Aceptar);
    EXPECT_EQ(tot.mTotal, silencioso.mTotal) << "the same voucher totals the same either way";
    const Esperado& e = c.esperado;
    const PorDialogo& d = c.dialogo;
    EXPECT_EQ(tot.mTotal, importe(e.total));
    EXPECT_EQ(tot.mTotalDebitos, importe(e.total));
    EXPECT_EQ(tot.mServiciosSinIVA, importe(e.servicios));
    EXPECT_EQ(tot.mRepuestosSinIVA, importe(e.repuestos));
    EXPECT_EQ(tot.mOtrosSinIVA, importe(e.otros));
    EXPECT_EQ(tot.mNetoGravado, importe(e.netoGravado));
    // mImporteNetoDelIVA must hold the same amount as the taxed net.
    EXPECT_EQ(tot.mImporteNetoDelIVA, importe(e.netoGravado));
    EXPECT_EQ(tot.mNetoNoGravado, importe(e.netoNoGravado));
    // The dialog's three rates, nets and VAT amounts, indexed 0 to 2, map to the fields with no
    // suffix, suffix 2 and suffix 3.
    EXPECT_EQ(tot.mAlicIVA, t(d.alicuotas[0]));
    EXPECT_EQ(tot.mAlicIVA2, t(d.alicuotas[1]));
    EXPECT_EQ(tot.mAlicIVA3, t(d.alicuotas[2]));
    EXPECT_EQ(tot.mImporteNetoDelIVA1, importe(d.netos[0]));
    EXPECT_EQ(tot.mImporteNetoDelIVA2, importe(d.netos[1]));
    EXPECT_EQ(tot.mImporteNetoDelIVA3, importe(d.netos[2]));
    EXPECT_EQ(tot.mImporteIVA, importe(d.ivas[0]));
    EXPECT_EQ(tot.mImporteIVA2, importe(d.ivas[1]));
    EXPECT_EQ(tot.mImporteIVA3, importe(d.ivas[2]));
    EXPECT_EQ(tot.mAlicIVARec, t(d.alicRecargo));
    EXPECT_EQ(tot.mImporteIVARec, importe(d.ivaRecargo));
    EXPECT_EQ(tot.mPercepcionIVA, importe(d.percIva));
    EXPECT_EQ(tot.mPercepcionIBrutos, importe(d.percIb));
    // Internal taxes, ITC and the discount amount are expected to be zero for every entry of
    // casos().
    EXPECT_EQ(tot.mImpuestoInterno, Currency());
    EXPECT_EQ(tot.mImpuestoITC, Currency());
    EXPECT_EQ(tot.mSubtotal, importe(d.subtotal));
    EXPECT_EQ(tot.mImporteDescuento, Currency());
    EXPECT_EQ(tot.mImporteIVAInsumos, importe(e.ivaInsumos));
    EXPECT_EQ(tot.mImporteIVAOtros, importe(e.ivaOtros));
    EXPECT_EQ(tot.mPorcentajeRetIVA, importe(e.porcRetIva));
    EXPECT_EQ(tot.mPorcentajeRetIB, importe(e.porcRetIb));
    // A sale collects its total on the default cash row; the dialog stays for its payments.
    EXPECT_EQ(tot.mTotalCobrado, c.compra ? Currency() : importe(e.total));
    // A purchase leaves mTienePagos false and releases the dialog; a sale keeps it, with its
    // payment rows.
    EXPECT_EQ(tot.mTienePagos, !c.compra);
    EXPECT_EQ(tot.FrmMvVTotales != nullptr, !c.compra);
}

// One instance per entry of casos(), named by its nombre, so each nombre must be unique and a
// valid test name.
INSTANTIATE_TEST_SUITE_P(Comprobantes, CasosPorDialogo, ::testing::ValuesIn(casos()),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- how a run ends

// Results a run writes, with values no run of these grids gives.
void marcar(clsTotales& tot) {
    // Each marker differs from anything these grids total to, so any write by a run shows up in
    // sinCambios.
    tot.mTotal = importe("999");
    tot.mNetoGravado = importe("4");
    tot.mImporteIVA = importe("3");
    tot.mAlicIVA = QStringLiteral("x");
    tot.mSubtotal = importe("2");
}
// Checks every marker set by marcar back, field by field.
void sinCambios(const clsTotales& tot) {
    EXPECT_EQ(tot.mTotal, importe("999"));
    EXPECT_EQ(tot.mNetoGravado, importe("4"));
    EXPECT_EQ(tot.mImporteIVA, importe("3"));
    EXPECT_EQ(tot.mAlicIVA, QStringLiteral("x"));
    EXPECT_EQ(tot.mSubtotal, importe("2"));
}

// Aceptar starts true so the test can see the cancelled run turn it false; totalizar still reports
// success, the markers stay and the dialog pointer is released.
TEST_F(PorDialogoDemo, CanceladoNoDevuelveNadaYSueltaElDialogo) {
    ScriptedOperator op;
    Venta v;
    clsTotales tot;
    marcar(tot);
    tot.Aceptar = true;
    DialogoDePrueba::operador() = [](DialogoDePrueba& d) { d.CmdCancelar_Click(); };
    EXPECT_TRUE(totalizar(tot, v));
    EXPECT_FALSE(tot.Aceptar);
    sinCambios(tot);
    EXPECT_EQ(tot.FrmMvVTotales, nullptr);
}

// Another modal window in the way (error 402): the run is left whatever the answer, with the
// results as they were; an acceptance of an earlier showing never counts for this one.
TEST_F(PorDialogoDemo, UnErrorAlMostrarTerminaLaCorrida) {
    // The first block accepts one showing under its own operator, so the kept dialog carries
    // pAcepto true from that earlier run.
    Venta v;
    clsTotales tot;
    {
        ScriptedOperator op;
        ASSERT_NO_FATAL_FAILURE(aceptada(tot, v));
        ASSERT_TRUE(tot.FrmMvVTotales->pAcepto);
    }
    const Currency total = tot.mTotal;
    // Both answers are tried: with either one totalizar fails, mTotal keeps its 999 marker and
    // Aceptar keeps the true left by the accepted run.
    for (int respuesta : {platform::answer::Ignore, platform::answer::Cancel}) {
        ScriptedOperator op;
        // Scripts the answer given to the box about error 402.
        op.expectMsgBox(QStringLiteral("(402)"), respuesta);
        tot.mTotal = importe("999");
        // Every showing throws error 402, so the run never reaches an answer from the dialog.
        DialogoDePrueba::operador() = [](DialogoDePrueba&) {
            throw platform::Error(402, QStringLiteral("Primero hay que cerrar el formulario modal superior"));
        };
        EXPECT_FALSE(totalizar(tot, v));
        EXPECT_EQ(tot.mTotal, importe("999"));
        EXPECT_TRUE(tot.Aceptar) << "left as the earlier run had it";
        // The box offers Retry and Cancel with the critical icon whichever answer is scripted.
        EXPECT_EQ(op.shown.at(0).buttons, platform::mb::RetryCancel | platform::mb::Critical);
    }
    // The total of the accepted first run is checked last, against the default sale's 253,05.
    EXPECT_EQ(total, importe("253,05"));
}

// The first showing throws error 400 and the second accepts, so the run shows the dialog again:
// two showings, Aceptar true and no message box.
TEST_F(PorDialogoDemo, YaEnPantallaSeOcultaYSeMuestraOtraVez) {
    ScriptedOperator op;
    Venta v;
    clsTotales tot;
    DialogoDePrueba::operador() = [](DialogoDePrueba& d) {
        if (d.mostradas == 1) throw platform::Error(400, QStringLiteral("El formulario ya se muestra"));
        d.aceptar();
    };
    EXPECT_TRUE(totalizar(tot, v));
    EXPECT_TRUE(tot.Aceptar);
    ASSERT_TRUE(tot.FrmMvVTotales);
    EXPECT_EQ(static_cast<DialogoDePrueba&>(*tot.FrmMvVTotales).mostradas, 2);
    EXPECT_TRUE(op.shown.empty());
}

// The operator only counts showings; with the flags false and then true the dialog is never shown,
// yet each run accepts and totals.
TEST_F(PorDialogoDemo, SinMostrarCalculaLosPagosYAcepta) {
    ScriptedOperator op;
    Venta v;
    int mostradas = 0;
    DialogoDePrueba::operador() = [&](DialogoDePrueba&) { ++mostradas; };
    for (bool tarjeta : {false, true}) {
        SCOPED_TRACE(tarjeta ? "card total" : "hidden dialog");
        clsTotales tot;
        // Aceptar starts false so its turning true proves the unshown run accepted.
        tot.Aceptar = false;
        EXPECT_TRUE(totalizar(tot, v, tarjeta, tarjeta));
        EXPECT_TRUE(tot.Aceptar);
        EXPECT_EQ(tot.mTotal, importe("253,05"));
        // Without a display the subtotal is the one the dialog shows.
        EXPECT_EQ(tot.mSubtotal, importe("210"));
        // Only the card run records the total to collect on the order.
        EXPECT_EQ(tot.mTotalCobrarComanda, tarjeta ? importe("253,05") : Currency());
        EXPECT_EQ(tot.FrmMvVTotales, nullptr);
    }
    EXPECT_EQ(mostradas, 0);
}

// A dialog kept for the payments of one sale is set up afresh for the next: its payment rows
// are the new sale's only.
TEST_F(PorDialogoDemo, ElDialogoGuardadoNoTraeLosPagosDelAnterior) {
    // A sale is accepted and its dialog kept, then a second sale is totalled on the same
    // clsTotales.
    ScriptedOperator op;
    Venta v;
    clsTotales tot;
    ASSERT_NO_FATAL_FAILURE(aceptada(tot, v));
    const TotalesDialogo* guardado = tot.FrmMvVTotales.get();
    Venta otra;
    // A single line of article 1001 at 10 with rate 21 totals 10 + 2,1 = 12,1.
    otra.articulos = grillaArticulos({{"1001", "1", "10", "10", "21"}});
    otra.otros = grillaOtros({});
    ASSERT_TRUE(totalizar(tot, otra));
    // The kept dialog object is reused, not rebuilt.
    ASSERT_EQ(tot.FrmMvVTotales.get(), guardado);
    EXPECT_EQ(tot.mTotal, importe("12,1"));
    EXPECT_EQ(tot.mTotalCobrado, importe("12,1"));
    const platform::Grid& pagos = tot.FrmMvVTotales->MSFlexGrid2;
    Currency suma;
    // Row 0 is the header and rows with a blank account are skipped; the rest must add up to 12,1,
    // so no payment row of the first sale survives.
    for (int f = 1; f < pagos.rows(); ++f)
        if (!pagos.textMatrix(f, ColPagos::Cuenta).trimmed().isEmpty())
            suma = suma + Utiles().TextoAMoneda(pagos.textMatrix(f, ColPagos::Importe));
    EXPECT_EQ(suma, importe("12,1"));
}

// ---- what crosses to the dialog and back

TEST_F(PorDialogoDemo, CotizacionYPorcentajesCruzanComoNumeros) {
    ScriptedOperator op;
    Venta v;
    clsTotales tot;
    // The quote and a four-decimal percentage go in before the run; the operator records what the
    // dialog was handed.
    tot.mCotizacion = importe("1234,5");
    tot.mDescuento = 3.3333;
    Currency cotizacion;
    double descuento = 0;
    DialogoDePrueba::operador() = [&](DialogoDePrueba& d) {
        cotizacion = d.pCotizacion;
        descuento = d.pDescuento;
        d.aceptar();
    };
    ASSERT_TRUE(totalizar(tot, v));
    EXPECT_EQ(cotizacion, importe("1234,5"));
    // 3.3333 arrives whole, not cut to two decimals.
    EXPECT_DOUBLE_EQ(descuento, 3.3333);

    // Unseen, the percentage comes back as it went, and its amount is of the whole percentage.
    clsTotales oculto;
    // The third argument false runs without showing the dialog.
    oculto.mDescuento = 3.3333;
    ASSERT_TRUE(totalizar(oculto, v, false));
    EXPECT_DOUBLE_EQ(oculto.mDescuento, 3.3333);
    // Taken on the 210 subtotal of this sale, 3.3333 % gives 6,99993, which is 7 at two decimals;
    // a percentage cut to 3,33 would give 6,993, that is 6,99.
    EXPECT_EQ(oculto.mImporteDescuento, importe("7"));
}

// Perception, retention and payment-name fields the dialog does not fill are set first and must
// come back unchanged after an accepted run.
TEST_F(PorDialogoDemo, LoQueElDialogoNoLlenaSeConserva) {
    ScriptedOperator op;
    Venta v;
    clsTotales tot;
    tot.mCtaPercepcionesOTRAS = QStringLiteral("2.1.05");
    tot.mPercepcionOTRAS = importe("5");
    tot.mPercepcionGanancias = importe("7");
    tot.mTotalRetOTRAS = importe("3");
    tot.MpNombreEfectivo = QStringLiteral("EFECTIVO");
    tot.MpNombreTarjeta = QStringLiteral("TARJETA");
    DialogoDePrueba::operador() = aceptar;
    ASSERT_TRUE(totalizar(tot, v));
    ASSERT_TRUE(tot.Aceptar);
    EXPECT_EQ(tot.mCtaPercepcionesOTRAS, QStringLiteral("2.1.05"));
    EXPECT_EQ(tot.mPercepcionOTRAS, importe("5"));
    EXPECT_EQ(tot.mPercepcionGanancias, importe("7"));
    EXPECT_EQ(tot.mTotalRetOTRAS, importe("3"));
    EXPECT_EQ(tot.MpNombreEfectivo, QStringLiteral("EFECTIVO"));
    EXPECT_EQ(tot.MpNombreTarjeta, QStringLiteral("TARJETA"));
}

// One line of 100,004 at 21 %, with 121,0048 as the fourth field (100,004 × 1,21 to four places).
TEST_F(PorDialogoDemo, LetraBCruzaSinRedondear) {
    ScriptedOperator op;
    Venta v;
    v.articulos = grillaArticulos({{"1001", "1", "100,004", "121,0048", "21"}});
    for (const char* letra : {"A", "b"}) {
        clsTotales tot;
        Currency parcial, neto;
        DialogoDePrueba::operador() = [&](DialogoDePrueba& d) {
            parcial = d.pParcial;
            neto = d.pNetoGravado1;
            d.aceptar();
        };
        // The letter is the fifth argument; the test runs it as upper-case A and lower-case b.
        ASSERT_TRUE(totalizar(tot, v, true, false, t(letra)));
        const bool b = *letra == 'b';
        // Letter A hands the dialog cent-rounded 110 and 100; the lower-case b is expected to hand
        // over 110,004 and 100,004 unrounded.
        EXPECT_EQ(parcial, importe(b ? "110,004" : "110"));
        EXPECT_EQ(neto, importe(b ? "100,004" : "100"));
    }
}

// A discount on a sale with a gross-income perception: the dialog takes the perception on
// the discounted net, and what it collects and gives back is the total it shows.
TEST_F(PorDialogoDemo, LaPercepcionRecalculadaEsLoQueSeCobra) {
    // The retention-agent setting and the perception id 2 passed below make the run compute a
    // gross-income perception.
    ajuste("AGENTEDERETENCION", "SI");
    ScriptedOperator op;
    Currency mostrado, debitos, propuesto;
    // The shown total, the debits box and the proposed amount are read as text and converted, so
    // all three are compared as currency.
    DialogoDePrueba::operador() = [&](DialogoDePrueba& d) {
        mostrado = Utiles().TextoAMoneda(d.Campo(QStringLiteral("TOTAL")).Text());
        debitos = Utiles().TextoAMoneda(d.TxtTot_Debitos.Text());
        propuesto = Utiles().TextoAMoneda(d.TxtAux2.Text());
        d.aceptar();
    };
    clsTotales tot;
    tot.mDescuento = 10;
    auto articulos = grillaArticulos({{"1001", "10", "100", "100", "21"}});
    // The tasks and other-concept grids are passed as null; only the article grid is totalled.
    ASSERT_TRUE(tot.Totalizar(nullptr, articulos.get(), nullptr, QStringLiteral("1"), QStringLiteral("A"),
                              false, false, false, true, QStringLiteral("NOENVIADO"), QString(), false,
                              QStringLiteral("2"), QString()));
    ASSERT_TRUE(tot.Aceptar);
    // 1000 less 10 %: 900, VAT 189, 2,5 % of gross income on 900 (not on 1000).
    EXPECT_EQ(mostrado, importe("1111,5"));
    EXPECT_EQ(debitos, mostrado);
    EXPECT_EQ(propuesto, mostrado);
    // 2,5 % of 900 is 22,5, so the total is 900 + 189 + 22,5 = 1111,5.
    EXPECT_EQ(tot.mPercepcionIBrutos, importe("22,5"));
    EXPECT_EQ(tot.mTotal, importe("1111,5"));
    EXPECT_EQ(tot.mTotalDebitos, tot.mTotal);
    EXPECT_EQ(tot.mTotalCobrado, tot.mTotal);
}

// ---- a company of VAT condition 5 or 7: it sells without VAT and buys with it, silently and
// in the dialog alike

struct CasoCondicion {
    const char* nombre;
    const char* condicion;
    // Copied into mEsProveedores before each run.
    bool compra;
    const char* tasa; // of the line; "" the general one
    const char* total;
};

void PrintTo(const CasoCondicion& c, std::ostream* os) {
    *os << c.nombre;
}

class CondicionDeLaEmpresa : public PorDialogoDemo, public ::testing::WithParamInterface<CasoCondicion> {
protected:
    // The condition text is saved here and put back in TearDown, so a condition loaded by a case
    // does not carry into later tests.
    void SetUp() override {
        PorDialogoDemo::SetUp();
        texto_ = ModGlobal::gCondIvaEmpresaTexto;
    }
    void TearDown() override {
        ModGlobal::gCondIvaEmpresaTexto = texto_;
        PorDialogoDemo::TearDown();
    }

private:
    QString texto_;
};

TEST_P(CondicionDeLaEmpresa, MismoTotalConYSinDialogo) {
    const CasoCondicion& c = GetParam();
    ajuste("CONDIVAEMPRESA", c.condicion);
    // The company's data as start-up loads them.
    QString nombre, cuit, inicio, ingresos, condicion, pdv, domicilio;
    // DatosEmpresa reloads the company's data after the setting is written; the assertion then
    // checks gCondIvaEmpresa holds the case's condition, e.g. "5" becomes 5.
    ModGlobal::DatosEmpresa(ModGlobal::gUNegocio, nombre, cuit, inicio, ingresos, condicion, pdv, domicilio);
    ASSERT_EQ(ModGlobal::gCondIvaEmpresa, qint16(QString::fromUtf8(c.condicion).toInt()));
    ScriptedOperator op;
    // One unit of 1001 at 100 with the case's line rate; an empty rate takes the general one.
    auto articulos = grillaArticulos({{"1001", "1", "100", "100", c.tasa}});
    auto correr = [&](clsTotales& tot, bool solo) {
        tot.mEsProveedores = c.compra;
        return tot.Totalizar(nullptr, articulos.get(), nullptr, QStringLiteral("1"), QStringLiteral("A"),
                             false, false, false, true, QStringLiteral("NOENVIADO"), QString(), solo);
    };
    clsTotales silencioso;
    ASSERT_TRUE(correr(silencioso, true));
    EXPECT_EQ(silencioso.mTotal, importe(c.total));
    DialogoDePrueba::operador() = aceptar;
    clsTotales tot;
    ASSERT_TRUE(correr(tot, false));
    ASSERT_TRUE(tot.Aceptar);
    EXPECT_EQ(tot.mTotal, importe(c.total));
    // VAT is whatever the total adds to the 100 net: 0 for a sale under condition 5 or 7 even with
    // a rate of its own, 21 for any purchase and for condition 1.
    EXPECT_EQ(tot.mImporteIVA, importe(c.total) - importe("100"));
    EXPECT_TRUE(op.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Totales, CondicionDeLaEmpresa,
    ::testing::Values(CasoCondicion{"VentaExentaSinTasa", "5", false, "", "100"},
                      CasoCondicion{"VentaExentaConTasaPropia", "5", false, "21", "100"},
                      CasoCondicion{"VentaMonotributoConTasaPropia", "7", false, "10,5", "100"},
                      CasoCondicion{"CompraExentaSinTasa", "5", true, "", "121"},
                      CasoCondicion{"CompraMonotributoConTasaPropia", "7", true, "21", "121"},
                      CasoCondicion{"VentaInscriptoConTasaPropia", "1", false, "21", "121"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- the user's right to change discounts and rates on a sale: only a row that grants it

struct Derecho {
    const char* usuario;
    bool habilitado;
};
void PrintTo(const Derecho& c, std::ostream* os) {
    *os << '"' << c.usuario << '"';
}

class DerechosDelUsuario : public PorDialogoDemo, public ::testing::WithParamInterface<Derecho> {};

// The operator reads the Enabled state of six boxes and then cancels, which still leaves totalizar
// returning true.
TEST_P(DerechosDelUsuario, CajasDeDescuentoYAlicuota) {
    ScriptedOperator op;
    ModGlobal::gUsuarioLogeado = t(GetParam().usuario);
    Venta v;
    clsTotales tot;
    std::map<QString, bool> habilitadas;
    DialogoDePrueba::operador() = [&](DialogoDePrueba& d) {
        for (const char* c :
             {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIVARec", "AlicIVA2", "AlicIVA3"})
            habilitadas[t(c)] = d.Campo(t(c)).Enabled();
        d.CmdCancelar_Click();
    };
    ASSERT_TRUE(totalizar(tot, v));
    // The first five boxes follow the user's right; AlicIVA3 is expected enabled for every user.
    for (const char* c : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIVARec", "AlicIVA2"})
        EXPECT_EQ(habilitadas[t(c)], GetParam().habilitado) << c;
    EXPECT_TRUE(habilitadas[t("AlicIVA3")]) << "the third rate is not the right's";
}

// Only DEMO has the right among these users; the empty name is included as a user with none.
INSTANTIATE_TEST_SUITE_P(Ventas, DerechosDelUsuario,
                         ::testing::Values(Derecho{"DEMO", true}, Derecho{"OPERADOR", false},
                                           Derecho{"PERSONAL", false}, Derecho{"", false},
                                           Derecho{"NADIE", false}),
                         [](const auto& caso) {
                             // An empty user name has no valid test name of its own, so it is
                             // named SinUsuario.
                             return caso.param.usuario[0] ? std::string(caso.param.usuario)
                                                          : std::string("SinUsuario");
                         });

} // namespace
