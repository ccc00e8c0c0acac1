// The totals dialog's window worked headless as an operator works it: keys typed into its
// boxes, its buttons and keys pressed, the payment prompts answered in their own windows.
#include "vouchers/payments/forms/frmcuotas.h"
#include "vouchers/totalsdialog/forms/frmcargapercepciones.h"
#include "vouchers/totalsdialog/forms/frmmvventastotales.h"

#include "../dialogofixture.h"

#include "platform/utiles.h"
#include "platform/widgets/flexgrid.h"

#include "support/scriptedoperator.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Currency;
using testsupport::importe;
using testsupport::ScriptedOperator;

class Ventana : public testsupport::DialogoTotalesDemo {
protected:
    void SetUp() override {
        DialogoTotalesDemo::SetUp();
        registrarDialogoTotales();
        ReemplazarFrmMvVentas(std::make_unique<testsupport::VentasConRecargo>());
    }
    void TearDown() override {
        Fabrica<TotalesDialogo>::registrar(nullptr);
        Fabrica<DialogoPercepciones>::registrar(nullptr);
        Fabrica<MiembrosVentas>::registrar(nullptr);
        Fabrica<DialogoCotiz>::registrar(nullptr);
        Fabrica<DialogoTarjeta>::registrar(nullptr);
        Fabrica<DialogoCuotas>::registrar(nullptr);
        DialogoTotalesDemo::TearDown();
    }
    static void enPantalla(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    static void teclear(QWidget* w, const QString& texto, bool enter = true) {
        w->setFocus();
        QCoreApplication::processEvents();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, texto);
        if (enter) QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TotalesDialogo> crear() {
        auto t = TotalesDialogo::Crear();
        EXPECT_NE(dynamic_cast<FrmMvVentasTotales*>(t.get()), nullptr);
        return t;
    }
};

TEST_F(Ventana, VentaContadoPagadaConVueltoYAceptadaConF2) {
    ScriptedOperator op;
    auto t = crear();
    facturaContado(*t);
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Totales - Carga de Medios de Pago"));
        EXPECT_EQ(f->wSSTab1->currentIndex(), 1);
        EXPECT_EQ(f->wTxtFields[12]->text(), QStringLiteral("1.502,00"));
        EXPECT_EQ(f->wLBLTOTAL->text(), QStringLiteral("Total :   1502,00"));
        EXPECT_EQ(f->wTxtAux1->text(), QStringLiteral("EF"));
        // The amount paid, typed over the proposal.
        teclear(f->wTxtAux1, QString(), true);
        EXPECT_EQ(QApplication::focusWidget(), f->wTxtAux2);
        teclear(f->wTxtAux2, QStringLiteral("2000"));
        EXPECT_EQ(f->wlblVuelto->text(), QStringLiteral("Su vuelto: 498,00"));
        EXPECT_EQ(f->MSFlexGrid2.textMatrix(2, ColPagos::Importe), QStringLiteral("-498,00"));
        EXPECT_EQ(QApplication::focusWidget(), f->wTxtAux1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        return 0;
    });
    EXPECT_TRUE(t->MostrarModal());
    EXPECT_TRUE(t->pCargoMediosDePago);
    EXPECT_EQ(t->pTotal, importe("1502"));
    EXPECT_EQ(t->MSFlexGrid2.textMatrix(1, ColPagos::Cuenta), QStringLiteral("  EF"));
    EXPECT_EQ(Utiles().TextoAMoneda(t->MSFlexGrid2.textMatrix(1, ColPagos::Importe)), importe("2000"));
}

// Whether the payment grid shows its headers and cells whole, and the quick-pick panel its
// descriptions; failures name what is cut.
void revisaQueNadaSeCorte(FrmMvVentasTotales& f) {
    const platform::FlexGrid& w = *f.wMSFlexGrid2;
    const platform::Grid& g = f.MSFlexGrid2;
    const int margenes = 2 * (w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &w) + 1);
    for (int c = 0; c < ColPagos::NumColumnas; ++c) {
        if (w.isColumnHidden(c)) continue;
        const QString titulo = g.textMatrix(0, c);
        EXPECT_GT(w.columnWidth(c), w.horizontalHeader()->fontMetrics().horizontalAdvance(titulo))
            << titulo.toStdString();
        if (c == ColPagos::Banco) continue;
        for (int r = 1; r < g.rows(); ++r)
            EXPECT_LE(w.fontMetrics().horizontalAdvance(g.textMatrix(r, c)) + margenes, w.columnWidth(c))
                << titulo.toStdString() << ": " << g.textMatrix(r, c).toStdString();
    }
    // The columns up to the amount are in sight; clearing and authorisation may need the scroll bar.
    EXPECT_LE(w.columnViewportPosition(ColPagos::Importe) + w.columnWidth(ColPagos::Importe),
              w.viewport()->width());
    for (const QLabel* l : f.wLblMPDesc)
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
}

// The payment grid as the operator sees it: the dialog is wide enough for the wide layout with
// the amounts in sight, and every header and every cell of a cheque row shows whole (the bank's name is as
// wide as its column's sample of 16 letters; a longer name ends in "..."). The quick-pick panel's longest
// description ("RETENCION INGRESOS BRUTOS") fits its label.
TEST_F(Ventana, LaGrillaDePagosMuestraTitulosYCeldasEnteros) {
    ScriptedOperator op;
    auto venta = crear();
    facturaContado(*venta);
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [](QObject* o) {
        auto& f = *static_cast<FrmMvVentasTotales*>(o);
        enPantalla(&f);
        teclear(f.wTxtAux1, QString(), true);
        teclear(f.wTxtAux2, QStringLiteral("1000"));
        f.MSFlexGrid2.setRow(f.MSFlexGrid2.rows() - 1);
        f.AgregaCheque(QStringLiteral("11"), QStringLiteral("A-00012346"));
        QCoreApplication::processEvents();
        EXPECT_EQ(f.MSFlexGrid2.textMatrix(f.MSFlexGrid2.rows() - 2, ColPagos::Numero),
                  QStringLiteral("00012346"));
        revisaQueNadaSeCorte(f);
        return 0;
    });
    venta->MostrarModal();
}

// The dialog that accepts itself once on screen: its set-up posts an F2 that the dialog handles
// as the operator's.
TEST_F(Ventana, AceptaSoloAlCargarseConUnaTeclaPuesta) {
    ScriptedOperator op;
    ModGlobal::gAceptaTotalesAlCargar = true;
    auto t = crear();
    facturaContado(*t);
    bool visibleAlFinal = true;
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        QCoreApplication::processEvents();
        visibleAlFinal = f->isVisible();
        return 0;
    });
    EXPECT_TRUE(t->MostrarModal());
    ModGlobal::gAceptaTotalesAlCargar = false;
    EXPECT_FALSE(visibleAlFinal);
    EXPECT_EQ(t->MSFlexGrid2.textMatrix(1, ColPagos::Cuenta), QStringLiteral("  EF"));
    EXPECT_EQ(Utiles().TextoAMoneda(t->MSFlexGrid2.textMatrix(1, ColPagos::Importe)), importe("1502"));
}

// Bad input in the totals and payment boxes: the box's message, the focus kept, nothing taken.
TEST_F(Ventana, EntradasIncorrectas) {
    ScriptedOperator op;
    auto t = crear();
    facturaContado(*t);
    t->pFechaCpte = QStringLiteral("14/12/2026");
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        // Shift+Enter: the totals tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->wSSTab1->currentIndex(), 0);
        QLineEdit* descuento = f->wTxtFields[1];
        struct Caso {
            const char* tecleado;
            const char* queda;
            const char* mensaje;
        } const casos[] = {
            {"abc", "0,00", nullptr},                             // letters do not go in
            {"-5", "-5", "El Porcentaje debe ser >= 0 y <= 100"}, // negative
            {"99999999999999999999", "99999999999999999999", "El Campo debe ser numerico"}, // huge
            {"20", "20", "* No se puede ingresar un descuento mayor al 15 %"}, // over the maximum
        };
        for (const Caso& c : casos) {
            if (c.mensaje) op.expectMsgBox(QString::fromUtf8(c.mensaje), platform::answer::OK);
            teclear(descuento, QString::fromUtf8(c.tecleado));
            EXPECT_EQ(descuento->text(), QString::fromUtf8(c.queda)) << c.tecleado;
            if (c.mensaje) {
                EXPECT_EQ(QApplication::focusWidget(), descuento) << c.tecleado;
            }
            EXPECT_EQ(t->pDescuento, 0) << c.tecleado;
        }
        // A point or a comma is the decimal mark.
        teclear(descuento, QStringLiteral("10.5"));
        EXPECT_EQ(t->pDescuento, 10.5);
        EXPECT_EQ(f->wTxtFields[2]->text(), QStringLiteral("131,25"));

        // The payment tab: letters in the amount of the quick entry.
        f->wSSTab1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        teclear(f->wTxtAux1, QStringLiteral("EF"));
        op.expectMsgBox(QStringLiteral("Campo Importe: Se requiere un valor numerico"), platform::answer::OK);
        teclear(f->wTxtAux2, QStringLiteral("abc"));
        EXPECT_EQ(QApplication::focusWidget(), f->wTxtAux2);
        EXPECT_EQ(Utiles().TextoAMoneda(f->MSFlexGrid2.textMatrix(1, ColPagos::Importe)), Currency());
        teclear(f->wTxtAux2, QStringLiteral("100.25"));
        EXPECT_EQ(f->MSFlexGrid2.textMatrix(1, ColPagos::Importe), QStringLiteral("100,25"));

        // A cheque in the grid: its number takes no letters, its due date no earlier day.
        platform::Grid& g = f->MSFlexGrid2;
        const int fila = g.rows() - 1;
        g.setTextMatrix(fila, ColPagos::Cuenta, QStringLiteral("CH"));
        g.setRow(fila);
        g.setCol(ColPagos::Numero);
        f->wMSFlexGrid2->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(f->wMSFlexGrid2, QStringLiteral("1"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->wtxtEdit2->isVisible());
        QTest::keyClicks(f->wtxtEdit2, QStringLiteral("2a4"));
        EXPECT_EQ(f->wtxtEdit2->text(), QStringLiteral("124"));
        QTest::keyClick(f->wtxtEdit2, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g.textMatrix(fila, ColPagos::Numero), QStringLiteral("124"));
        g.setCol(ColPagos::Vencimiento);
        f->wMSFlexGrid2->setFocus();
        QTest::mouseDClick(f->wMSFlexGrid2->viewport(), Qt::LeftButton, {},
                           f->wMSFlexGrid2->visualRect(f->wMSFlexGrid2->currentIndex()).center());
        QCoreApplication::processEvents();
        if (!f->wtxtEdit2->isVisible()) {
            ADD_FAILURE() << "the editor did not open on the due date";
            return 0;
        }
        op.expectMsgBox(QStringLiteral("La fecha no puede ser menor a la fecha del Comprobante (14/12/2026)"),
                        platform::answer::OK);
        QTest::keyClicks(f->wtxtEdit2, QStringLiteral("13122026"));
        EXPECT_EQ(f->wtxtEdit2->text(), QStringLiteral("13/12/2026"));
        QTest::keyClick(f->wtxtEdit2, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f->wtxtEdit2);
        EXPECT_EQ(g.textMatrix(fila, ColPagos::Vencimiento), QString());
        QTest::keyClick(f->wtxtEdit2, Qt::Key_Escape); // reaches the dialog: cancel
        return 0;
    });
    EXPECT_FALSE(t->MostrarModal());
}

// The instalments dialog opened by a card payment, with more instalments than the plans have.
TEST_F(Ventana, TarjetaEnCuotasDesdeSuDialogo) {
    ScriptedOperator op;
    Fabrica<DialogoCuotas>::registrar([] { return std::make_unique<FrmCuotas>(); });
    auto t = crear();
    facturaContado(*t);
    op.onModal(QStringLiteral("FrmCuotas"), [&](QObject* o) -> int {
        auto* c = static_cast<FrmCuotas*>(o);
        enPantalla(c);
        EXPECT_EQ(c->wLBLTARJETA->text(), QStringLiteral("TARJETA DE CREDITO 1130101"));
        EXPECT_EQ(c->wTxtBilletes[2]->text(), QStringLiteral("6"));
        QLineEdit* cuotas = c->wTxtFields[DialogoCuotas::Cuotas];
        op.expectMsgBox(QStringLiteral("Cantidad de Cuotas incorrecto"), platform::answer::OK);
        teclear(cuotas, QStringLiteral("13"));
        EXPECT_EQ(QApplication::focusWidget(), cuotas);
        teclear(cuotas, QStringLiteral("6"));
        EXPECT_EQ(c->wTxtFields[DialogoCuotas::Recargo]->text(), QStringLiteral("300,40"));
        EXPECT_EQ(QApplication::focusWidget(), c->wTxtFields[DialogoCuotas::Importe]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        return 0;
    });
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        teclear(f->wTxtAux1, QStringLiteral("VI"));
        EXPECT_EQ(f->MSFlexGrid2.textMatrix(1, ColPagos::Observaciones), QStringLiteral("@300,4"));
        EXPECT_EQ(f->MSFlexGrid2.textMatrix(1, ColPagos::Importe), QStringLiteral("1802,40"));
        QTest::mouseClick(f->CmdAceptar, Qt::LeftButton);
        return 0;
    });
    EXPECT_TRUE(t->MostrarModal());
    EXPECT_EQ(t->MSFlexGrid2.textMatrix(1, ColPagos::Cuotas), QStringLiteral("6"));
    ASSERT_EQ(ventas().recargos.size(), 1);
    EXPECT_EQ(ventas().recargos.first(), importe("300,40"));
}

// A discount typed on a sale with a gross-income perception: the perception follows the new
// net, and the payment tab's vouchers' total is the total shown, which the acceptance collects.
TEST_F(Ventana, DescuentoTecleadoConPercepcionSeCobraLoQueSeMuestra) {
    ScriptedOperator op;
    auto t = crear();
    ventaConPercepcion(*t);
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        auto* debitos = f->findChild<QLineEdit*>(QStringLiteral("TxtTot_Debitos"));
        if (!debitos) {
            ADD_FAILURE() << "no vouchers' total box";
            return 0;
        }
        EXPECT_EQ(f->wTxtFields[12]->text(), QStringLiteral("1.111,50"));
        EXPECT_EQ(debitos->text(), QStringLiteral("1111,50"));
        EXPECT_EQ(f->wTxtAux2->text(), QStringLiteral("1111,5"));
        // Shift+Enter: the totals tab, where the operator types 5 % over the 10.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        teclear(f->wTxtFields[1], QStringLiteral("5"));
        EXPECT_EQ(f->wTxtFields[8]->text(), QStringLiteral("23,75"));
        EXPECT_EQ(f->wTxtFields[12]->text(), QStringLiteral("1.173,25"));
        EXPECT_EQ(debitos->text(), QStringLiteral("1173,25"));
        EXPECT_EQ(f->wTxtAux2->text(), QStringLiteral("1173,25")); // the proposal follows
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCoreApplication::processEvents();
        return 0;
    });
    t->MostrarModal();
    EXPECT_EQ(t->pTotal, importe("1173,25"));
    EXPECT_EQ(Utiles().TextoAMoneda(t->TxtTot_Debitos.Text()), importe("1173,25"));
}

// A discount typed on the totals tab after the payment tab proposed the balance: the amount
// proposed follows the new total, so an acceptance with nothing collected collects the total
// shown; an amount the operator typed over the proposal stays his.
struct Propuesta {
    const char* nombre;
    const char* tecleado;  // typed into the amount box (without Enter) before the discount
    const char* propuesta; // what the amount box shows after the discount
    std::vector<const char*> pagos;
};

void PrintTo(const Propuesta& p, std::ostream* os) {
    *os << p.nombre;
}

class PropuestaDePago : public Ventana, public ::testing::WithParamInterface<Propuesta> {
protected:
    static void solapa(FrmMvVentasTotales* f, int indice) {
        QTabBar* barra = f->wSSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(f->wSSTab1->currentIndex(), indice);
    }
};

TEST_P(PropuestaDePago, SigueAlTotalSalvoQueSeHayaTecleado) {
    const Propuesta& c = GetParam();
    ScriptedOperator op;
    auto t = crear();
    facturaContado(*t);
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        EXPECT_EQ(f->wTxtAux1->text(), QStringLiteral("EF"));
        EXPECT_EQ(f->wTxtAux2->text(), QStringLiteral("1502"));
        if (c.tecleado) teclear(f->wTxtAux2, QString::fromUtf8(c.tecleado), false);
        solapa(f, 0);
        // 10 %: 1080 taxed, 45 untaxed, 226,80 of VAT.
        teclear(f->wTxtFields[1], QStringLiteral("10"));
        EXPECT_EQ(f->wTxtFields[12]->text(), QStringLiteral("1.351,80"));
        solapa(f, 1);
        EXPECT_EQ(f->wTxtAux1->text(), QStringLiteral("EF"));
        EXPECT_EQ(f->wTxtAux2->text(), QString::fromUtf8(c.propuesta));
        for (int vez = 0; vez < 3 && f->isVisible(); ++vez) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QCoreApplication::processEvents();
        }
        return 0;
    });
    EXPECT_TRUE(t->MostrarModal());
    EXPECT_EQ(t->pTotal, importe("1351,8"));
    // The payment rows the voucher program will read, as amounts.
    QStringList pagos, esperados;
    for (int r = 1; r < t->MSFlexGrid2.rows(); ++r)
        if (!t->MSFlexGrid2.textMatrix(r, ColPagos::Cuenta).trimmed().isEmpty())
            pagos << Utiles().TextoAMoneda(t->MSFlexGrid2.textMatrix(r, ColPagos::Importe)).toString();
    for (const char* p : c.pagos)
        esperados << importe(p).toString();
    EXPECT_EQ(pagos, esperados);
}

INSTANTIATE_TEST_SUITE_P(Ventana, PropuestaDePago,
                         ::testing::Values(Propuesta{"SinTeclear", nullptr, "1351,8", {"1351,8"}},
                                           Propuesta{"Tecleado", "2000", "2000", {"2000"}}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Ventana, PercepcionesPorProvinciaDeUnaCompra) {
    ScriptedOperator op;
    auto t = crear();
    t->pEsProveedores = true;
    t->pCondicionIVA = QStringLiteral("1");
    t->pParcial = t->pNetoGravado = t->pNetoGravado1 = importe("1000");
    t->pAlicIVA = QStringLiteral("21");
    t->pImporteIVA = importe("210");
    op.onModal(QStringLiteral("FrmCargaPercepciones"), [&](QObject* o) -> int {
        auto* p = static_cast<FrmCargaPercepciones*>(o);
        enPantalla(p);
        p->wCmbProvincias->setFocus();
        p->wCmbProvincias->setCurrentIndex(1); // CORDOBA
        QTest::keyClick(p->wCmbProvincias, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p->wtxtImporte);
        QTest::keyClicks(p->wtxtImporte, QStringLiteral("12,50"));
        QTest::keyClick(p->wtxtImporte, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(p->wLstPercepciones->topLevelItemCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), p->wCmbProvincias);
        QTest::keyClick(p->wCmbProvincias, Qt::Key_F2);
        return 0;
    });
    op.onModal(QStringLiteral("FrmMvVentasTotales"), [&](QObject* o) -> int {
        auto* f = static_cast<FrmMvVentasTotales*>(o);
        enPantalla(f);
        f->wSSTab1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->wCmdCargaPercepciones->isVisible());
        QTest::mouseClick(f->wCmdCargaPercepciones, Qt::LeftButton);
        EXPECT_EQ(f->wTxtFields[8]->text(), QStringLiteral("12,50"));
        EXPECT_EQ(f->wTxtFields[12]->text(), QStringLiteral("1.222,50"));
        QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
        return 0;
    });
    EXPECT_FALSE(t->MostrarModal());
    EXPECT_EQ(t->pPercepcionIBrutos, importe("12,5"));
}

} // namespace
