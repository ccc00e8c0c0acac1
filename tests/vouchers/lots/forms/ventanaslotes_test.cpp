// The lot dialogs' windows, opened by the voucher engine's prompts and played with real key
// presses and clicks on their widgets.
#include "vouchers/engine/clscmncptes.h"
#include "vouchers/lots/forms/dialogoslotes.h"
#include "vouchers/lots/forms/frmcargalotesyseries.h"
#include "vouchers/lots/forms/frmloteyposicion.h"

#include "../lotestest.h"

#include "platform/grid/grid.h"
#include "platform/operator.h"
#include "platform/widgets/flexgrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using lotestest::ff;
using platform::answer::OK;

namespace {

// The lot dialogs are driven here with real key presses and mouse clicks. The prompts open them
// modally, and each onModal answer must show the window and return its result.
class Ventanas : public lotestest::Demo {
protected:
    void SetUp() override {
        Demo::SetUp();
        registrarDialogosLotes();
    }

    // Shows the window a prompt opened and waits until it takes the keyboard.
    static void muestra(VentanaLotes* w) {
        // Showing and activating the window, and waiting until it is active, makes the key clicks
        // that follow reach the focused widget.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Types on the grid: the first character opens the editor, the rest go to it.
    static void teclea(VentanaLotes* w, const QString& texto) {
        // The first character goes to the grid, where it opens the editor and becomes its whole
        // text. The rest is typed into the editor, so typing "M-1" leaves "M-1" there.
        QTest::keyClicks(w->MSFlexGrid1, texto.left(1));
        ASSERT_TRUE(w->TxtEdit->isVisible());
        QTest::keyClicks(w->TxtEdit, texto.mid(1));
    }
    // Replaces the last character typed in the editor.
    static void corrige(VentanaLotes* w, const QString& ultimo) {
        // A single Backspace removes the last character: after teclea with "M-1", corrige with "2"
        // leaves "M-2".
        QTest::keyClick(w->TxtEdit, Qt::Key_Backspace);
        QTest::keyClicks(w->TxtEdit, ultimo);
    }
    static void clicEnCelda(VentanaLotes* w, int fila, int col) {
        const platform::Grid& g = w->MSFlexGrid1->grid();
        // Grid coordinates count the fixed rows and columns, but model indices do not. With one
        // fixed row, for example, grid row 2 is model row 1.
        const QModelIndex i = w->MSFlexGrid1->model()->index(fila - g.fixedRows(), col - g.fixedCols());
        QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                          w->MSFlexGrid1->visualRect(i).center());
    }

    ClsCmnCptes cmn;
};

// Three ways of leaving a serial are shown. Enter writes it and gives focus back to the grid; Down
// writes it and moves on; F2 accepts the window with "TV-C" still in the editor.
TEST_F(Ventanas, SerialsAreTypedWithTheKeyboardAndF2AcceptsThePendingOne) {
    op->onModal(u"FrmCargaLotesySeries"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmCargaLotesySeries*>(f);
        muestra(w);
        EXPECT_EQ(w->windowTitle(), u"Números de Serie"_s);
        EXPECT_EQ(w->CmdAceptar->text(), u"F2 &Aceptar"_s);
        EXPECT_EQ(w->Toolbar1->actions().size(), 2);
        teclea(w, u"TV-A"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_FALSE(w->TxtEdit->isVisible());
        EXPECT_TRUE(w->MSFlexGrid1->hasFocus());
        teclea(w, u"TV-B"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Down);
        teclea(w, u"TV-C"_s);
        // Still in the editor: F2 takes the value being typed with it.
        QTest::keyClick(w->TxtEdit, Qt::Key_F2);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    QString serie, lote;
    cmn.PideSerieLote(u"5002"_s, 3, QString(), QString(), serie, lote, true, false);
    EXPECT_EQ(serie, u"|TV-A|TV-B|TV-C|"_s);
    EXPECT_EQ(lote, QString());
}

TEST_F(Ventanas, ALotAndSerialLineTypesBothAndRefusesARepeatedSerial) {
    op->onModal(u"FrmCargaLotesySeries"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmCargaLotesySeries*>(f);
        muestra(w);
        EXPECT_EQ(w->windowTitle(), u"Números de Lote y Serie"_s);
        const platform::Grid& g = w->MSFlexGrid1->grid();
        teclea(w, u"MT-9"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_EQ(g.col(), int(CargaLotesySeries::ColSerieEntrada))
            << "Enter goes from the lot to its serial";
        teclea(w, u"M-1"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_EQ(g.row(), 2);
        EXPECT_EQ(g.col(), int(CargaLotesySeries::ColEntrada));
        EXPECT_EQ(g.textMatrix(2, CargaLotesySeries::ColEntrada), u"MT-9"_s) << "the first lot goes down";
        // Enter opens the lot as it stands and passes on to the serial.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        // Typing "M-1" again on row 2 is refused with the message expected below. The editor stays
        // open and the cell stays empty until corrige turns the value into "M-2".
        teclea(w, u"M-1"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_TRUE(w->TxtEdit->isVisible()) << "a serial typed twice stays in the editor";
        EXPECT_EQ(g.textMatrix(2, CargaLotesySeries::ColSerieEntrada), QString());
        corrige(w, u"2"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_F2);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    // The expectation is set before PideSerieLote is called, because the onModal answer, and the
    // refusal with it, runs inside that call.
    op->expectMsgBox(u"El Número de Serie ya fue informado en otra fila"_s, OK);
    QString serie, lote;
    cmn.PideSerieLote(u"5003"_s, 2, QString(), QString(), serie, lote, true, true);
    EXPECT_EQ(serie, u"|M-1|M-2|"_s);
    EXPECT_EQ(lote, u"|MT-9|MT-9|"_s);
}

TEST_F(Ventanas, ARefusedQuantityStaysInTheEditorAndAClickDoesNotWriteIt) {
    op->onModal(u"FrmCargaLotesySeries"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmCargaLotesySeries*>(f);
        muestra(w);
        const platform::Grid& g = w->MSFlexGrid1->grid();
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), int(CargaLotesySeries::ColCantidad));
        const QString antes = g.textMatrix(1, CargaLotesySeries::ColCantidad);
        // Letters and a second separator are not typed into a quantity; "." is the decimal comma.
        teclea(w, u"1a.5,"_s);
        EXPECT_EQ(w->TxtEdit->text(), u"1,5"_s);
        // Three Backspaces empty "1,5", so that "99" becomes the whole value. 99 is more than the
        // stock available, and Enter refuses it, which is the first of the two messages.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w->TxtEdit, Qt::Key_Backspace);
        QTest::keyClicks(w->TxtEdit, u"99"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_TRUE(w->TxtEdit->isVisible());
        EXPECT_EQ(w->TxtEdit->text(), u"99"_s);
        // The click confirms the pending value again and gets the second refusal. The editor
        // closes, and the first row keeps the value it had before typing.
        clicEnCelda(w, 2, CargaLotesySeries::ColCantidad);
        EXPECT_FALSE(w->TxtEdit->isVisible());
        EXPECT_EQ(g.textMatrix(1, CargaLotesySeries::ColCantidad), antes);
        // Esc leaves without writing anything back.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    op->expectMsgBox(u"La Cantidad supera a la cantidad disponible en Stock"_s, OK)
        .expectMsgBox(u"La Cantidad supera a la cantidad disponible en Stock"_s, OK);
    double cantidad = 50;
    // The same strings are passed as the earlier choice and as the outputs. Because Esc leaves the
    // window, they come back unchanged as "|antes|" and "|1|".
    QString deposito = u"1"_s, lotes = u"|antes|"_s, cantidades = u"|1|"_s;
    platform::Grid articulos(2, 30);
    cmn.PideSerieLote_Salidas(articulos, u"5001"_s, u"ACEITE DE OLIVA"_s, cantidad, lotes, cantidades, lotes,
                              cantidades, true, false, false, &deposito, true);
    EXPECT_EQ(lotes, u"|antes|"_s);
    EXPECT_EQ(cantidades, u"|1|"_s);
}

TEST_F(Ventanas, EnterOnTheLastPositionGoesToAcceptWhichEnterPresses) {
    op->onModal(u"FrmLoteyPosicion"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmLoteyPosicion*>(f);
        muestra(w);
        EXPECT_EQ(w->windowTitle(), u"Posiciones (Deposito: 1)"_s);
        EXPECT_EQ(w->lblArticulo->text(), u"5004"_s);
        const platform::Grid& g = w->MSFlexGrid1->grid();
        // 12 bags of 5004. Two Up presses reach row 1, where 0 is typed, leaving 0, 7 and 0.
        EXPECT_EQ(g.row(), 3) << "the deposit row, last";
        // Zero the proposal, then propose again from the toolbar.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Up);
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Up);
        teclea(w, u"0"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_EQ(lotestest::columna(g, LoteyPosicion::ColCantidad), lotestest::lista({"0", "7", "0"}));
        // The third toolbar action proposes again, and row 1 gets 5, which makes 5 + 7 = 12. The
        // action is chosen by its position, so it depends on the order of the toolbar.
        QTest::mouseClick(w->Toolbar1->widgetForAction(w->Toolbar1->actions().at(2)), Qt::LeftButton);
        EXPECT_EQ(lotestest::columna(g, LoteyPosicion::ColCantidad), lotestest::lista({"5", "7", "0"}));
        // Enter on the grid opens the editor with "0". Enter in the editor then moves focus to
        // Aceptar, and Enter there closes the window.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        EXPECT_EQ(w->TxtEdit->text(), u"0"_s);
        QTest::keyClick(w->TxtEdit, Qt::Key_Return);
        EXPECT_TRUE(w->CmdAceptar->hasFocus());
        QTest::keyClick(w->CmdAceptar, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    QString posiciones, lotes;
    cmn.PidePosicionLote(u"5004"_s, u"  BL"_s, 12, u"1"_s, QString(), QString(), posiciones, lotes, true,
                         false);
    // Only the rows with a non-zero quantity are listed, each as position*quantity.
    EXPECT_EQ(posiciones, u"|C-02-01*5|C-01-01*7|"_s);
}

TEST_F(Ventanas, AcceptingWithAValueStillInTheEditorValidatesItFirst) {
    op->onModal(u"FrmLoteyPosicion"_s, [](QObject* f) {
        auto* w = qobject_cast<FrmLoteyPosicion*>(f);
        muestra(w);
        // The typed "3" goes to the current row. Clicking Aceptar validates the pending value
        // first, and its refusal keeps both the window and the editor open.
        teclea(w, u"3"_s);
        QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible()) << "3 is more than the 2 bags outside positions";
        EXPECT_TRUE(w->TxtEdit->isVisible());
        corrige(w, u"0"_s);
        QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    // Only one refusal is expected: the second click, with "0", is accepted.
    op->expectMsgBox(u"No hay disponible para esa posicion"_s, OK);
    QString posiciones, lotes;
    cmn.PidePosicionLote(u"5004"_s, u"  BL"_s, 13, u"1"_s, QString(), QString(), posiciones, lotes, true,
                         false);
    // With 13 bags, 5 + 8 covers the whole quantity, and the 0 left in the deposit row gives no
    // entry.
    EXPECT_EQ(posiciones, u"|C-02-01*5|C-01-01*8|"_s) << "the deposit row's 0 is no item";
}

} // namespace
