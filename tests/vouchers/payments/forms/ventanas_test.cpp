// The payment dialogs' windows, worked headless through their widgets as an operator does.
#include "vouchers/payments/cuotas.h"
#include "vouchers/payments/forms/frmcotiz.h"
#include "vouchers/payments/forms/frmdatostarjeta.h"
#include "vouchers/payments/forms/ucpadlix.h"
#include "vouchers/payments/modmediosdepago.h"

#include "data/modglobal.h"

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;

// Shows the payment dialogs' real windows and works them with Qt Test key and mouse events.
// TearDown clears the three dialog factories before the base teardown.
class Ventanas : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        registrarDialogosPago();
    }
    void TearDown() override {
        Fabrica<DialogoCotiz>::registrar(nullptr);
        Fabrica<DialogoTarjeta>::registrar(nullptr);
        Fabrica<DialogoCuotas>::registrar(nullptr);
        EmpresaDemo::TearDown();
    }
    // Shows the window and waits until it is active; a failed ASSERT here only leaves this helper,
    // not the test.
    static void enPantalla(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Processes events so the focus change has been delivered before the next key or check.
    static void enfocar(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
    }
    // Types the text, presses Return unless enter is false, then processes events so the handlers
    // Enter triggers have run before the caller checks.
    static void teclear(QWidget* w, const QString& texto, bool enter = true) {
        QTest::keyClicks(w, texto);
        if (enter) QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The card dialog on screen, `numero` typed over its card-number box and Enter: the box.
    static QLineEdit* tipearNumero(QObject* o, const QString& numero) {
        // A static cast, valid only when the modal object is the card-data form.
        auto* f = static_cast<FrmDatosTarjeta*>(o);
        enPantalla(f);
        QLineEdit* socio = f->wTxtFields[0];
        // Selects the box's text so the typed number replaces it rather than being appended.
        socio->selectAll();
        teclear(socio, numero);
        return socio;
    }
};

// The amount of a dollar payment typed on the numeric keypad.
TEST_F(Ventanas, CotizacionConElTecladoNumerico) {
    ScriptedOperator op;
    QString visor;
    // The handler runs while the modal dialog is up; it returns 0, and the dialog's own buttons
    // decide the result.
    op.onModal(QStringLiteral("FrmCotiz"), [&](QObject* o) {
        auto* f = static_cast<FrmCotiz*>(o);
        enPantalla(f);
        // Currency "   2" arrives as DOLAR, and the combo is disabled.
        EXPECT_FALSE(f->wCmbMoneda->isEnabled());
        EXPECT_EQ(f->wCmbMoneda->currentText(), QStringLiteral("DOLAR"));
        EXPECT_EQ(f->wTxtCotiz->text(), QStringLiteral("1043,5")); // the day's rate, proposed
        // The quantity box has the focus: the keypad types into it.
        EXPECT_EQ(QApplication::focusWidget(), f->wTxtCantidad);
        for (const char* t : {"1", "2", "1"})
            QTest::mouseClick(f->UCPadlix1->tecla(QLatin1String(t)), Qt::LeftButton);
        EXPECT_EQ(f->wTxtCantidad->text(), QStringLiteral("121"));
        // 121 × 1043,5 = 126263,50.
        EXPECT_EQ(f->wTxtImporte->text(), QStringLiteral("126263,50"));
        // Kept to check later that the keypad display followed the quantity.
        visor = f->UCPadlix1->Texto();
        // The rate typed with a point as decimal mark.
        enfocar(f->wTxtCotiz);
        f->wTxtCotiz->selectAll();
        teclear(f->wTxtCotiz, QStringLiteral("1062.5"));
        // The point typed is shown as a comma; the amount becomes 121 × 1062,5 = 128562,50.
        EXPECT_EQ(f->wTxtCotiz->text(), QStringLiteral("1062,5"));
        EXPECT_EQ(f->wTxtImporte->text(), QStringLiteral("128562,50"));
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        return 0;
    });
    QString moneda = QStringLiteral("   2"), cotizacion, cantidad, monto;
    ASSERT_TRUE(ModMediosDePago::PideCotizacionMoneda(moneda, cotizacion, cantidad, monto,
                                                      QStringLiteral("14/12/2026")));
    EXPECT_EQ(visor, QStringLiteral("121"));
    // The code comes back trimmed, not as the padded "   2" passed in.
    EXPECT_EQ(moneda, QStringLiteral("2"));
    EXPECT_EQ(cotizacion, QStringLiteral("1062,5"));
    EXPECT_EQ(cantidad, QStringLiteral("121"));
    EXPECT_EQ(monto, QStringLiteral("128562,50"));
}

TEST_F(Ventanas, CotizacionRechazadaSeQuedaEnElDialogo) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmCotiz"), [&](QObject* o) {
        auto* f = static_cast<FrmCotiz*>(o);
        enPantalla(f);
        enfocar(f->wTxtCotiz);
        f->wTxtCotiz->selectAll();
        // No Enter, so the zero is only checked when OK is clicked.
        teclear(f->wTxtCotiz, QStringLiteral("0"), false);
        op.expectMsgBox(QStringLiteral("La cotización no puede ser un Cero (0)"), platform::answer::OK);
        QTest::mouseClick(f->CmdOK, Qt::LeftButton);
        // After the warning is answered, the dialog stays open.
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
        return 0;
    });
    QString moneda = QStringLiteral("2"), cotizacion, cantidad, monto;
    EXPECT_FALSE(ModMediosDePago::PideCotizacionMoneda(moneda, cotizacion, cantidad, monto,
                                                       QStringLiteral("14/12/2026")));
    // Cancel returns false and leaves the rate empty.
    EXPECT_EQ(cotizacion, QString());
}

// Escape is no way out of the currency dialog: its buttons are (in the card data dialog it
// cancels, below).
TEST_F(Ventanas, EscapeNoCierraLaCotizacion) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmCotiz"), [&](QObject* o) {
        auto* f = static_cast<FrmCotiz*>(o);
        enPantalla(f);
        // Its boxes keep their keys; an Escape that reaches the window itself:
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
        // Only Cancel hides the window.
        EXPECT_FALSE(f->isVisible());
        return 0;
    });
    QString moneda = QStringLiteral("2"), cotizacion, cantidad, monto;
    EXPECT_FALSE(ModMediosDePago::PideCotizacionMoneda(moneda, cotizacion, cantidad, monto,
                                                       QStringLiteral("14/12/2026")));
}

// A card swiped in the card-number box: its number masked, the holder's name, and on.
TEST_F(Ventanas, DatosDeTarjetaConLaBanda) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmDatosTarjeta"), [&](QObject* o) {
        auto* f = static_cast<FrmDatosTarjeta*>(o);
        enPantalla(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Datos Tarjeta de Crédito"));
        EXPECT_EQ(f->wlblTarjeta->text(), QStringLiteral("1130101 - TARJETA VISA"));
        QLineEdit* socio = f->wTxtFields[0];
        EXPECT_EQ(QApplication::focusWidget(), socio);
        // A swipe typed into the card-number box and ended with Enter.
        teclear(socio, QStringLiteral("%B4509950000003704&PEREZ JUAN&27121010000000123"));
        EXPECT_EQ(socio->text(), QStringLiteral("************3704"));
        // The holder's name goes to the observations.
        EXPECT_EQ(f->Observaciones_->toPlainText(), QStringLiteral("PEREZ JUAN"));
        // Focus skips box 1 and moves to the coupon.
        EXPECT_EQ(QApplication::focusWidget(), f->wTxtFields[2]); // the coupon
        teclear(f->wTxtFields[2], QStringLiteral("123"));
        teclear(f->wTxtFields[3], QStringLiteral("3"));
        teclear(f->wTxtFields[4], QStringLiteral("A9"));
        // Enter in the last box moves focus to Aceptar.
        EXPECT_EQ(QApplication::focusWidget(), f->CmdAceptar);
        QTest::mouseClick(f->CmdAceptar, Qt::LeftButton);
        return 0;
    });
    QString socio, cupon, cuotas, autorizacion, obs;
    ASSERT_TRUE(ModMediosDePago::PideDatosTarjetaCredito(
        QStringLiteral("1130101"), QStringLiteral("TARJETA VISA"), socio, cupon, cuotas, autorizacion, obs));
    EXPECT_EQ(socio, QStringLiteral("************3704"));
    EXPECT_EQ(obs, QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(cupon, QStringLiteral("123"));
    EXPECT_EQ(cuotas, QStringLiteral("3"));
    EXPECT_EQ(autorizacion, QStringLiteral("A9"));
}

// A card number typed with points or slashes between its groups is masked in the box and in
// what the dialog hands back, as one typed with blanks or dashes.
TEST_F(Ventanas, NumeroDeTarjetaConSeparadoresTipeado) {
    for (const char* tipeado : {"4111.1111.1111.1111", "4111/1111/1111/1111", "4111 1111-1111.1111"}) {
        // Names the failing input; a new operator is built for each input.
        SCOPED_TRACE(tipeado);
        ScriptedOperator op;
        op.onModal(QStringLiteral("FrmDatosTarjeta"), [&](QObject* o) {
            EXPECT_EQ(tipearNumero(o, QString::fromLatin1(tipeado))->text(),
                      QStringLiteral("************1111"));
            auto* f = static_cast<FrmDatosTarjeta*>(o);
            teclear(f->wTxtFields[2], QStringLiteral("123"));
            teclear(f->wTxtFields[3], QStringLiteral("3"));
            teclear(f->wTxtFields[4], QStringLiteral("A9"));
            QTest::mouseClick(f->CmdAceptar, Qt::LeftButton);
            return 0;
        });
        QString socio, cupon, cuotas, autorizacion, obs;
        ASSERT_TRUE(ModMediosDePago::PideDatosTarjetaCredito(QStringLiteral("1130101"),
                                                             QStringLiteral("TARJETA VISA"), socio, cupon,
                                                             cuotas, autorizacion, obs));
        EXPECT_EQ(socio, QStringLiteral("************1111"));
    }
}

TEST_F(Ventanas, NumeroDeTarjetaTipeadoYCancelar) {
    ScriptedOperator op;
    op.onModal(QStringLiteral("FrmDatosTarjeta"), [&](QObject* o) {
        auto* f = static_cast<FrmDatosTarjeta*>(o);
        enPantalla(f);
        // Its buttons, laid out for a narrower font, still show their captions whole.
        for (QPushButton* b : {f->CmdAceptar, f->CmdCancelar})
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        // Aceptar ends left of where Cancel starts, so the buttons do not overlap.
        EXPECT_LE(f->CmdAceptar->geometry().right(), f->CmdCancelar->geometry().left());
        EXPECT_EQ(tipearNumero(o, QStringLiteral("4509950000003704"))->text(),
                  QStringLiteral("************3704"));
        // Escape in the coupon box cancels the dialog.
        QTest::keyClick(f->wTxtFields[2], Qt::Key_Escape);
        return 0;
    });
    QString socio = QStringLiteral("11"), cupon = QStringLiteral("22"), cuotas = QStringLiteral("3"),
            autorizacion = QStringLiteral("44"), obs = QStringLiteral("x");
    EXPECT_FALSE(ModMediosDePago::PideDatosTarjetaCredito(
        QStringLiteral("1130101"), QStringLiteral("TARJETA VISA"), socio, cupon, cuotas, autorizacion, obs));
    // A cancel hands back the values passed in, not the number typed.
    EXPECT_EQ(socio, QStringLiteral("11"));
    EXPECT_EQ(cupon, QStringLiteral("22"));
    EXPECT_EQ(obs, QStringLiteral("x"));
}

} // namespace
