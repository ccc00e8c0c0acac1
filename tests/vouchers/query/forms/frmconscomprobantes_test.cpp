/*
 * Tests the voucher picker FrmConsComprobantes against a sandbox database built from the company
 * and demo scripts, with a ScriptedOperator answering modal shows and message boxes in place of a
 * person. Each test gets a freshly opened database and a new form. It loads the form for a voucher
 * type the way the modal show does, or shows it for real, and then drives selection, ticks, keys,
 * clicks and searches. It then reads the choice back from NroComprobante, Proveedor and
 * IdComplemento. A parameterised sweep opens every list type of the picker for an administrator
 * and for a restricted user.
 */
#include "vouchers/query/forms/frmconscomprobantes.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedOperator;

class Picker : public testsupport::DbSandbox {
protected:
    // The database is created and opened before the operator and the form exist, so the form is
    // built against an open main database.
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(QStringLiteral("EMPRESA"),
                          {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(QStringLiteral("EMPRESA"));
        op = std::make_unique<ScriptedOperator>();
        form = std::make_unique<FrmConsComprobantes>();
    }
    // Destroys in the reverse order of SetUp, so the form is gone before its operator and the
    // sandbox database.
    void TearDown() override {
        form.reset();
        op.reset();
        DbSandbox::TearDown();
    }
    // Loads the form for `tc` as the modal show would.
    void cargar(const QString& tc, const QString& filtro = QString()) {
        form->TC = tc;
        form->Filtro = filtro;
        // Clearing the previous choice matters when a test loads several times: the "nothing
        // selected" case expects an empty number, which a leftover choice would mask.
        form->NroComprobante.clear();
        // Form_Load is called directly instead of the modal show, so the list stays loaded and can
        // be inspected and driven after the call returns.
        form->Form_Load();
    }
    QStringList columna(int c) const {
        QStringList r;
        // QStringList::value gives an empty string for a missing column, so short rows show up as
        // empty cells.
        for (const QStringList& f : form->textosFilas())
            r << f.value(c);
        return r;
    }
    QStringList encabezados() const {
        QStringList r;
        for (int c = 0; c < form->ListView1->columnCount(); ++c)
            r << form->ListView1->headerItem()->text(c);
        return r;
    }
    // A negative row only clears the selection, which the tests use for "nothing selected".
    void elegir(int fila) {
        form->ListView1->clearSelection();
        if (fila >= 0) form->ListView1->topLevelItem(fila)->setSelected(true);
    }

    std::unique_ptr<ScriptedOperator> op;
    std::unique_ptr<FrmConsComprobantes> form;
};

TEST_F(Picker, WritingTheVariablesDoesNotLoadShowingRunsTheQueryAndAcceptReadsTheChoice) {
    form->TC = QStringLiteral("FC");
    form->Proveedor = QStringLiteral("sin tocar");
    // Setting TC alone neither marks the form loaded nor fills the list; only showing it does.
    EXPECT_FALSE(form->cargado());
    EXPECT_EQ(form->ListView1->topLevelItemCount(), 0);
    // The callback runs while the modal form is up: the list is already filled newest number
    // first, and row 5 is the oldest invoice, 000100000003A.
    op->onModal(QStringLiteral("FrmConsComprobantes"), [&](QObject*) {
        EXPECT_EQ(columna(1), (QStringList{QStringLiteral("000100000106A"), QStringLiteral("000100000105A"),
                                           QStringLiteral("000100000101A"), QStringLiteral("000100000005A"),
                                           QStringLiteral("000100000004A"), QStringLiteral("000100000003A")}));
        elegir(5);
        form->CmdAceptar->click();
        return int(QDialog::Accepted);
    });
    form->mostrar();
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000100000003A"));
    EXPECT_EQ(form->IdComplemento, QStringLiteral("0"));
    // An invoice choice does not touch Proveedor, so the sentinel text survives.
    EXPECT_EQ(form->Proveedor, QStringLiteral("sin tocar"));
    // unloading emptied the list and the next show loads again
    EXPECT_FALSE(form->cargado());
    EXPECT_EQ(form->ListView1->topLevelItemCount(), 0);
}

TEST_F(Picker, ListLaysOutTheColumnsAndPicturesOfTheType) {
    // The type is given in lower case and still lays out the invoice columns.
    cargar(QStringLiteral("fc"));
    EXPECT_EQ(encabezados(), (QStringList{QStringLiteral("FECHA"), QStringLiteral("COMPROBANTE"),
                                          QStringLiteral("ID"), QStringLiteral("NOMBRE"),
                                          QStringLiteral("Referencia"), QStringLiteral("IMPORTE")}));
    EXPECT_FALSE(form->casillasActivas());
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(form->ListView1->topLevelItem(i)->icon(0).isNull());
    // Dates are shown day/month/two-digit year.
    EXPECT_EQ(columna(0).first(), QStringLiteral("12/12/26"));
    // Rows are not editable, and both label-edit handlers set cancel to refuse any edit that gets
    // through.
    EXPECT_FALSE(form->ListView1->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    int cancel = 0;
    form->ListView1_BeforeLabelEdit(cancel);
    EXPECT_NE(cancel, 0);
    cancel = 0;
    QString texto = QStringLiteral("otro");
    form->ListView1_AfterLabelEdit(cancel, texto);
    EXPECT_NE(cancel, 0);
}

TEST_F(Picker, ChoiceByTypeReadsTheRightColumns) {
    // a supplier type returns the account and leaves the complement alone
    cargar(QStringLiteral("fcc"));
    form->IdComplemento = QStringLiteral("previo");
    elegir(2);
    form->CmdAceptar_Click();
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000200000051A"));
    EXPECT_EQ(form->Proveedor, QStringLiteral("P0001"));
    EXPECT_EQ(form->IdComplemento, QStringLiteral("previo"));
    // third-party vouchers return the internal number
    cargar(QStringLiteral("t3"));
    elegir(0);
    form->CmdAceptar_Click();
    EXPECT_EQ(form->NroComprobante, QStringLiteral("1"));
    EXPECT_EQ(form->IdComplemento, QStringLiteral("0"));
}

TEST_F(Picker, PurchaseOrdersAreTickedAndJoinedInListOrder) {
    // Purchase orders turn on the check boxes and put the order number in column 2; column 5 holds
    // a linked voucher, empty for the first order.
    cargar(QStringLiteral("oc"));
    ASSERT_TRUE(form->casillasActivas());
    ASSERT_EQ(columna(2), (QStringList{QStringLiteral("000100000042X"), QStringLiteral("000100000041X")}));
    EXPECT_EQ(columna(5), (QStringList{QString(), QStringLiteral("000200000091X")}));
    // none ticked: the selected row
    elegir(1);
    form->CmdAceptar_Click();
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000100000041X"));
    cargar(QStringLiteral("OC"));
    // Both orders ticked give a comma-joined list in row order, whichever row is selected.
    for (int i = 0; i < 2; ++i)
        form->ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
    elegir(1);
    form->CmdAceptar_Click();
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000100000042X,000100000041X"));
    EXPECT_EQ(form->IdComplemento, QStringLiteral("0"));
    // nothing selected gives no choice whatever is ticked
    cargar(QStringLiteral("OC"));
    form->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    elegir(-1);
    form->CmdAceptar_Click();
    EXPECT_TRUE(form->NroComprobante.isEmpty());
}

TEST_F(Picker, CancelAndTheCloseButtonLeaveNoChoice) {
    // Runs once through the Cancel button and once through the window's close; both must leave no
    // choice, an empty list and a hidden form.
    for (bool porBoton : {true, false}) {
        cargar(QStringLiteral("FC"));
        elegir(0);
        if (porBoton)
            form->CmdCancelar->click();
        else
            form->close();
        EXPECT_TRUE(form->NroComprobante.isEmpty());
        EXPECT_EQ(form->ListView1->topLevelItemCount(), 0);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(Picker, EnterAndDoubleClickInTheListAccept) {
    cargar(QStringLiteral("NP"));
    elegir(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the list accepts the selected row, row 2 being 000100000001X.
    QApplication::sendEvent(form->ListView1, &enter);
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000100000001X"));
    cargar(QStringLiteral("NP"));
    elegir(1);
    // The double-clicked item wins over the selection: row 1 is selected but item 0,
    // 000100000002X, is returned.
    emit form->ListView1->itemDoubleClicked(form->ListView1->topLevelItem(0), 0);
    EXPECT_EQ(form->NroComprobante, QStringLiteral("000100000002X"));
}

TEST_F(Picker, ColumnClicksSortByTheColumnTextAndFlipTheOrder) {
    cargar(QStringLiteral("FC"));
    const QStringList antes = columna(3);
    // This click leaves the list unsorted and the name column in load order.
    form->ListView1_ColumnClick(1);
    EXPECT_FALSE(form->orden().Sorted);
    EXPECT_EQ(columna(3), antes);
    // descending first, from the list's ascending start
    form->ListView1->header()->sectionClicked(3);
    EXPECT_EQ(form->orden().SortKey, 3);
    EXPECT_EQ(columna(3), (QStringList{QStringLiteral("Otro cliente"), QStringLiteral("Otro cliente"),
                                       QStringLiteral("Distribuidora O'Higgins"), QStringLiteral("Cliente demo"),
                                       QStringLiteral("Cliente demo"), QStringLiteral("Cliente demo")}));
    // The expected names show that this click lands on the name column again and flips it to
    // ascending.
    form->ListView1_ColumnClick(4);
    EXPECT_EQ(columna(3), (QStringList{QStringLiteral("Cliente demo"), QStringLiteral("Cliente demo"),
                                       QStringLiteral("Cliente demo"), QStringLiteral("Distribuidora O'Higgins"),
                                       QStringLiteral("Otro cliente"), QStringLiteral("Otro cliente")}));
    // a new search keeps the sort
    form->CmdBuscar_Click();
    EXPECT_EQ(columna(3).first(), QStringLiteral("Cliente demo"));
}

TEST_F(Picker, SearchBoxesSelectTheirTextMoveOnEnterAndNarrowTheList) {
    form->TC = QStringLiteral("FC");
    // Shown modeless so focus can really move between the boxes.
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    form->TxtNombre->setFocus();
    QApplication::processEvents();
    // Entering the name box selects its text, here the whole placeholder.
    form->TxtNombre_GotFocus();
    EXPECT_EQ(form->TxtNombre->selectedText(), QStringLiteral("Buscar por nombre..."));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the name box moves focus to the number box, and Return there moves it to the
    // search button.
    QApplication::sendEvent(form->TxtNombre, &enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->TxtNumero);
    QApplication::sendEvent(form->TxtNumero, &enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->CmdBuscar);

    // With typed text the selection pinned by the test is its first five characters.
    form->TxtNombre->setText(QStringLiteral("  o'hig "));
    form->TxtNombre_GotFocus();
    EXPECT_EQ(form->TxtNombre->selectedText(), QStringLiteral("  o'h"));
    // payment orders: the name typed, apostrophe and all, narrows the list
    form->TC = QStringLiteral("FP");
    form->CmdBuscar_Click();
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("000100000021A")}));
    // the number box wins when both hold a search
    form->TxtNumero->setText(QStringLiteral("999"));
    form->CmdBuscar_Click();
    EXPECT_TRUE(columna(1).isEmpty());
    form->TxtNombre->setText(QStringLiteral("nadie"));
    form->TxtNumero->setText(QStringLiteral("21A"));
    form->CmdBuscar_Click();
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("000100000021A")}));
    // Hidden because it was shown modeless.
    form->hide();
}

// A person may close the picker while its list is loading: the load lets pending events run
// while it prepares the form and opens the query. The call that showed it returns, with no
// choice, whichever way it was shown.
TEST_F(Picker, ClosedWhileItLoadsTheShowReturns) {
    form->TC = QStringLiteral("FC");
    // The zero timer fires during the load's event processing, so the form closes before the modal
    // show begins.
    QTimer::singleShot(0, form.get(), [&] { form->close(); });
    form->mostrar();
    // No modal reached the scripted operator, and the form is unloaded and empty.
    EXPECT_TRUE(op->modalsShown.isEmpty()); // nothing left to show
    EXPECT_FALSE(form->cargado());
    EXPECT_EQ(form->ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(form->NroComprobante.isEmpty());

    // Shown by the window system's own modal call.
    bool rescatado = false;
    QTimer::singleShot(0, form.get(), [&] { form->close(); });
    // The 5-second timer only rescues a hung exec; had it fired, exec would return 99 and
    // rescatado would be set.
    QTimer::singleShot(5000, form.get(), [&] {
        rescatado = true;
        form->done(99);
    });
    const int resultado = form->exec();
    EXPECT_FALSE(rescatado) << "the modal call did not return when the picker closed";
    // Closing mid-load makes exec return Rejected.
    EXPECT_EQ(resultado, int(QDialog::Rejected));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->NroComprobante.isEmpty());
}

TEST_F(Picker, TheFillLetsNoEventsRunRowByRow) {
    // An unknown type lists no rows; the events run during that load are the baseline for a load
    // that fills rows.
    cargar(QStringLiteral("XX"));
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 0);
    const int sinFilas = op->eventsRun;
    op->eventsRun = 0;
    cargar(QStringLiteral("FC"));
    EXPECT_EQ(form->ListView1->topLevelItemCount(), 6);
    // Six rows cost no more event processing, as counted by the scripted operator, than none.
    EXPECT_EQ(op->eventsRun, sinFilas);
}

// Every list of the picker opens on the demo company without a message, also for a user who
// reads the restricted views with the confidentiality setting on; a row's supplier name comes
// from the demo's suppliers.
struct ListaPicker {
    const char* nombre;
    const char* tc;
    int filas;          // rows of the demo it lists
    // An empty text skips the search for a shown text.
    const char* texto = ""; // a text one of its rows shows
};

// Names the case in gtest messages instead of printing the struct's bytes.
void PrintTo(const ListaPicker& l, std::ostream* os) {
    *os << l.nombre;
}

class PickerDemo : public Picker, public ::testing::WithParamInterface<std::tuple<ListaPicker, bool>> {};

TEST_P(PickerDemo, OpensWithoutAMessage) {
    const auto& [l, admin] = GetParam();
    // The administrator reads without confidentiality; the restricted user gets the
    // confidentiality setting on.
    ModGlobal::gDB.gEsAdmin = admin;
    ModGlobal::gConfidencialidad = !admin;
    cargar(QString::fromLatin1(l.tc));
    // Confidentiality is switched off right after the load so it does not carry into later tests.
    ModGlobal::gConfidencialidad = false;
    // No message box was raised while loading.
    EXPECT_TRUE(op->shown.empty());
    const QList<QStringList> filas = form->textosFilas();
    EXPECT_EQ(filas.size(), l.filas);
    if (*l.texto) {
        bool visto = false;
        for (const QStringList& f : filas)
            visto = visto || f.contains(QString::fromUtf8(l.texto));
        EXPECT_TRUE(visto) << l.texto;
    }
}

const ListaPicker kListasPicker[] = {
    {"RemitosDeComprasPendientes", "RM/PENDIENTES_COMPRAS", 1},
    {"RemitosPendientes", "RM/PENDIENTES", 3},
    {"ComprobantesDeTerceros", "T3", 1},
    {"NotasDeProveedorEnCuentas", "NCPE", 1, "Textil del Sur"},
    {"NotasDeDebitoDeProveedor", "NDPR", 0},
    {"FacturasDeCompra", "FCC", 3},
    {"RemitosDeCompra", "RMC", 1},
    {"OrdenesDeTrabajoPendientes", "OT/PENDIENTES", 2},
    {"OrdenesDeTrabajo", "OT", 2},
    {"PedidosPendientes", "NP/PENDIENTES", 3},
    {"PresupuestosPendientes", "PR/PENDIENTES", 3},
    {"OrdenesDeCompra", "OC", 2},
    {"OrdenesDePago", "FP", 1},
    {"OrdenesDePagoPendientes", "FP/PENDIENTES", 1},
    {"RemitosDeTransporte", "RM/TRANSPORTE", 1},
    {"Remitos", "RM", 4},
    {"Pedidos", "NP", 3},
    {"Facturas", "FC", 6},
    {"Anticipos", "FC/ANTICIPOS", 6},
    {"Presupuestos", "PR", 3},
    {"NotasDeCredito", "NC", 1},
    {"NotasDeDebito", "ND", 0},
};

// Pairs each of the 22 lists with both user kinds, named for example Facturas_Administrador and
// Facturas_Restringido.
INSTANTIATE_TEST_SUITE_P(Demo, PickerDemo,
                         ::testing::Combine(::testing::ValuesIn(kListasPicker), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ListaPicker, bool>>& i) {
                             return std::string(std::get<0>(i.param).nombre) +
                                    (std::get<1>(i.param) ? "_Administrador" : "_Restringido");
                         });

} // namespace
