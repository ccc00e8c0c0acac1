// The progress notice: its lines, its cancel button and its animation.
#include "shell/forms/dll_display.h"
#include "shell/forms/lbf_ctrldisplay.h"

#include "support/scriptedoperator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Reads each label of LblCtrol in iteration order, so a test compares every line of the notice in
// one assertion; the tests expect three lines.
QStringList lineas(const Lbf_CtrlDisplay* f) {
    QStringList out;
    for (const QLabel* l : f->LblCtrol)
        out << l->text();
    return out;
}

// Each test gets its own ScriptedOperator and Dll_DisplayVentana, so a notice left open or
// cancelled in one test cannot reach the next.
class Cartel : public ::testing::Test {
protected:
    testsupport::ScriptedOperator op;
    Dll_DisplayVentana display;
};

// The second argument of CartelInicio chooses whether the cancel button is offered: 0 hides it, 1
// shows it.
TEST_F(Cartel, AbreConTituloYBotonSegunSePermitaCancelar) {
    display.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    Lbf_CtrlDisplay* f = display.formulario();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Conectando Base de Datos"));
    EXPECT_FALSE(f->CmdDisplayCancelar->isVisible());
    // The expected opacity is 200 out of 255, about 0.784, with 0.01 of slack either way.
    EXPECT_NEAR(f->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);

    // Opened again while shown: the same form, the button now offered.
    display.CartelInicio(QStringLiteral("Otro"), 1);
    EXPECT_EQ(display.formulario(), f);
    EXPECT_TRUE(f->CmdDisplayCancelar->isVisible());

    // Changing window flags on a shown Qt widget hides it, so the test also checks the form is
    // still visible after the top-most flag is set.
    display.setSiempre_Visible(true);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->isVisible());
    display.setSiempre_Visible(false);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
}

// A line given replaces its text, and an omitted or std::nullopt line keeps what it had. A null
// QVariant blanks its line, and the number 3 is shown as "3".
TEST_F(Cartel, LasLineasNoDadasQuedanYNullSeVeVacia) {
    display.CartelInicio(QStringLiteral("t"), 0);
    // cancelado starts true, so the expectation proves CartelMostrar writes false instead of
    // leaving the value alone.
    bool cancelado = true;
    display.CartelMostrar(cancelado, QStringLiteral("uno"), QStringLiteral("dos"), 3);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(lineas(display.formulario()),
              QStringList({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("3")}));
    display.CartelMostrar(cancelado, QStringLiteral("UNO"));
    EXPECT_EQ(lineas(display.formulario()),
              QStringList({QStringLiteral("UNO"), QStringLiteral("dos"), QStringLiteral("3")}));
    display.CartelMostrar(cancelado, std::nullopt, QVariant(), std::nullopt);
    EXPECT_EQ(lineas(display.formulario()),
              QStringList({QStringLiteral("UNO"), QStringLiteral(""), QStringLiteral("3")}));
}

TEST_F(Cartel, CancelarSeInformaHastaCerrarYUnCartelNuevoEmpiezaLimpio) {
    display.CartelInicio(QStringLiteral("t"), 1);
    bool cancelado = true;
    display.CartelMostrar(cancelado, QStringLiteral("paso 1"));
    EXPECT_FALSE(cancelado);
    Lbf_CtrlDisplay* f = display.formulario();
    // After the click the button reads "Abortado". Two calls in a row both report true, so reading
    // the cancel does not clear it.
    QTest::mouseClick(f->CmdDisplayCancelar, Qt::LeftButton);
    EXPECT_EQ(f->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
    for (int i = 0; i < 2; ++i) {
        display.CartelMostrar(cancelado);
        EXPECT_TRUE(cancelado) << i;
    }
    // A press handled while the notice lets events run is reported by the next call.
    display.CartelCerrar();
    EXPECT_EQ(display.formulario(), nullptr);
    display.CartelInicio(QStringLiteral("t"), 1);
    f = display.formulario();
    // Queued, the click cannot run here; it is delivered only while CartelMostrar lets events run,
    // after that call has already read the flag.
    QMetaObject::invokeMethod(f->CmdDisplayCancelar, &QPushButton::click, Qt::QueuedConnection);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    display.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    display.CartelCerrar();
    display.CartelInicio(QStringLiteral("t"), 1);
    f = display.formulario();
    // Close and reopen restore the button caption, the three empty lines and animation frame 1, so
    // the earlier cancel does not carry over.
    EXPECT_EQ(f->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(lineas(f), QStringList({QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    EXPECT_EQ(f->cuadro(), 1);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

TEST_F(Cartel, LaAnimacionDaLaVueltaEnDoceCuadros) {
    display.CartelInicio(QStringLiteral("t"), 0);
    Lbf_CtrlDisplay* f = display.formulario();
    // The real timer is stopped so only the thirteen manual ticks move the frame. Frames read 1 to
    // 12, then 1 again after the wrap.
    f->Timer1->stop();
    QList<int> vistos;
    for (int i = 0; i < 13; ++i) {
        f->Timer1_Timer();
        vistos << f->cuadro();
    }
    EXPECT_EQ(vistos, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    // The real timer runs while events are processed.
    f->Timer1->start();
    EXPECT_EQ(f->Timer1->interval(), 100);
    // A 100 ms interval and a 350 ms wait give about three ticks; asking only for frame 2 or more
    // leaves room for a slow machine.
    QTest::qWait(350);
    EXPECT_GE(f->cuadro(), 2);
}

TEST_F(Cartel, UsarloCerradoNoMuestraNada) {
    display.CartelCerrar(); // never opened: nothing to do, no error
    EXPECT_EQ(display.formulario(), nullptr);
    bool cancelado = true;
    // CartelMostrar on a display that was never opened creates a form but leaves it hidden, and
    // reports no cancel.
    display.CartelMostrar(cancelado, QStringLiteral("x"));
    ASSERT_NE(display.formulario(), nullptr);
    EXPECT_FALSE(display.formulario()->isVisible());
    EXPECT_FALSE(cancelado);
    display.CartelCerrar();
}

} // namespace
