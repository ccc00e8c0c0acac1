#include "rates/forms/frmtacotizacion.h"

#include "rates/forms/frmconfirmacotizar.h"
#include "rates/modgruposemp.h"
#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/dberrors.h"
#include "platform/grid/grid.h"
#include "platform/widgets/flexgrid.h"
#include "shell/forms/utilvex.h"
#include "shell/modglobal.h"

#include "platform/clock.h"
#include "platform/regional.h"

#include "support/dbsandbox.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"

#include "formulariocotizacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;

TEST_F(FormularioCotizacion, LoadStartsTheSessionFillsTheGapsAndShowsToday) {
    abrir();
    EXPECT_EQ(op.endRequests, 0);
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tabla diaria de Cotización"));
    // Saturday, Sunday and today were added with Friday's rates.
    EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 20);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1202.45);
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(form->idCotizacionCargada(), 20);
    EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("1043,5"));
    EXPECT_EQ(form->TxtFields[3]->text(), QStringLiteral("190,25"));
    EXPECT_EQ(form->lblMoneda[0]->text(), QStringLiteral("DOLAR"));
    EXPECT_EQ(form->lblMoneda[3]->text(), QString()); // the demo has no currency 5
    EXPECT_FALSE(form->Check1->isChecked());
    EXPECT_FALSE(form->Utilvex1->Interruptor(0x6803000E));
    EXPECT_EQ(form->MSFlexGrid1->grid().rows(), 2); // laid out, read when its tab is shown

    // The option box stores its setting.
    form->Check1->setChecked(true);
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("COTIZACION_AUTO")), QStringLiteral("SI"));
}

TEST_F(FormularioCotizacion, EnterInAChangedBoxSavesTodayReplicatesAndOffersTheCostUpdate) {
    abrir();
    escribir(1, QStringLiteral("1100,5"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1100.5);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1202.45);
    EXPECT_EQ(tasa(QStringLiteral("GRUPO"), "2026-12-14", "Moneda2"), 1100.5);
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("FrmConfirmaCotizar")});
    EXPECT_EQ(RT_ARTICULOS::gMonedaActualizada, QStringLiteral("2"));
    // The focus moved on to the next box.
    EXPECT_EQ(QApplication::focusWidget(), form->TxtFields[2]);

    // Enter on a box whose value is the stored one saves nothing and asks nothing.
    escribir(1, QStringLiteral("1100,5"));
    EXPECT_EQ(op.modalsShown.size(), 1);
}

TEST_F(FormularioCotizacion, AnotherDayIsSavedWithoutCostUpdateAndAMissingDayIsSaid) {
    abrir();
    tipearFecha(QStringLiteral("11/12/2026"));
    QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
    EXPECT_EQ(form->idCotizacionCargada(), 17);
    escribir(3, QStringLiteral("200"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda4"), 200.0);
    EXPECT_TRUE(op.modalsShown.isEmpty());

    // A day without a row: said, and the day shown before comes back whole, its date with its
    // rates as stored, so what is typed next lands on that day and no other.
    op.expectMsgBox(QStringLiteral("Cotización no encontrada con la fecha establecida!!!"), 1);
    tipearFecha(QStringLiteral("01/01/2026"));
    QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("11/12/2026"));
    EXPECT_EQ(form->idCotizacionCargada(), 17);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("1043,5"), QStringLiteral("1202,45"),
                                     QStringLiteral("200"), QStringLiteral("0")}));
    const QString hoyAntes = fila(QStringLiteral("2026-12-14"));
    escribir(1, QStringLiteral("1100"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda2"), 1100.0);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda3"), 1202.45);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda4"), 200.0);
    EXPECT_EQ(fila(QStringLiteral("2026-12-14")), hoyAntes);
    EXPECT_TRUE(op.modalsShown.isEmpty());
}

// After a day without rates the date box and the rate boxes show one day, as stored, and a rate
// typed lands on the day the date box shows: never on a day the operator did not load.
TEST_F(FormularioCotizacion, TheDateAndTheRatesShownAreOneStoredDay) {
    abrir();
    op.expectMsgBox(QStringLiteral("Cotización no encontrada con la fecha establecida!!!"), 1);
    tipearFecha(QStringLiteral("01/01/2035"));
    QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(form->idCotizacionCargada(), 20);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("1043,5"), QStringLiteral("1202,45"),
                                     QStringLiteral("190,25"), QStringLiteral("0")}));
    // One rate typed changes that rate alone; no box is asked for.
    escribir(1, QStringLiteral("1100"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1100.0);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1202.45);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda4"), 190.25);
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("FrmConfirmaCotizar")});

    // A date typed over and not loaded does not take the rates of the day shown.
    const QString viernes = fila(QStringLiteral("2026-12-11"));
    tipearFecha(QStringLiteral("11/12/2026"));
    op.expectMsgBox(
        QStringLiteral("Las cotizaciones que se ven son las del 14/12/2026, no las del 11/12/2026"), 1);
    escribir(2, QStringLiteral("1300"));
    EXPECT_EQ(fila(QStringLiteral("2026-12-11")), viernes);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1202.45);
    EXPECT_EQ(QApplication::focusWidget(), form->TxtFields[2]);
}

// The box under no currency (the demo has no currency 5) takes no rate: it never gets the focus,
// and no save writes its column; the history's column of it opens no editor either.
TEST_F(FormularioCotizacion, TheBoxWithoutACurrencyTakesNoRate) {
    abrir();
    QLineEdit* sinMoneda = form->TxtFields[4];
    EXPECT_FALSE(sinMoneda->isEnabled());
    EXPECT_EQ(sinMoneda->toolTip(),
              QStringLiteral("No hay moneda con el código 5: no se ingresa cotización."));
    EXPECT_TRUE(form->TxtFields[3]->isEnabled());
    QStringList sentencias;
    ModGlobal::gDB.gCnn().setObserver([&](const QString& t) {
        if (t.contains(QLatin1String("ta_cotizacion"), Qt::CaseInsensitive) &&
            !t.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            sentencias << t;
    });
    // The operator clicks it, or moves on from the real with Enter: the focus never lands there,
    // and a "7" typed then goes elsewhere.
    form->TxtFields[1]->setFocus();
    QTest::mouseClick(sinMoneda, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), sinMoneda);
    escribir(3, QStringLiteral("200"));
    EXPECT_NE(QApplication::focusWidget(), sinMoneda);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sinMoneda->text(), QStringLiteral("0"));
    ModGlobal::gDB.gCnn().setObserver(nullptr);
    ASSERT_FALSE(sentencias.isEmpty());
    for (const QString& t : sentencias)
        EXPECT_FALSE(t.contains(QLatin1String("moneda5"), Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda4"), 200.0);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda5"), 0.0);
    EXPECT_EQ(tasa(QStringLiteral("GRUPO"), "2026-12-14", "Moneda5"), 0.0);

    form->SSTab1->setCurrentIndex(1);
    platform::Grid& g = form->MSFlexGrid1->grid();
    g.setRow(1);
    g.setCol(6);
    form->MSFlexGrid1->setFocus();
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_7);
    EXPECT_FALSE(form->TxtEdit->isVisible());
}

// A date the operator types that is no day is refused where it is typed: nothing is read or
// written with it.
TEST_F(FormularioCotizacion, ATypedDateThatIsNoDayIsRefused) {
    abrir();
    for (const char* texto : {"31/02/2026", "32/12/2026"}) {
        op.expectMsgBox(QStringLiteral("no es una fecha válida"), 1);
        tipearFecha(QLatin1String(texto));
        QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
        EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("14/12/2026")) << texto;
        EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("1043,5")) << texto;
    }
    // Typed without loading, the save refuses it too.
    form->TxtFields[0]->setText(QStringLiteral("31/02/2026"));
    op.expectMsgBox(QStringLiteral("\"31/02/2026\" no es una fecha válida"), 1);
    escribir(1, QStringLiteral("1100"));
    EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 20);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1043.5);
}

// The same window on a workstation of each date order (testsupport::tresRegionales).
class FormularioRegional : public FormularioCotizacion, public ::testing::WithParamInterface<int> {
protected:
    const platform::RegionalSettings& ajustesDelCaso() const { return regionales_[GetParam()].ajustes; }
    // Every statement sent on the company's and the group's connections from now on.
    void observar() {
        const auto anota = [this](const QString& t) { sentencias << t; };
        ModGlobal::gDB.gCnn().setObserver(anota);
        ModGruposEmp::gDBGrupo().gCnn().setObserver(anota);
    }
    void TearDown() override {
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        ModGruposEmp::gDBGrupo().gCnn().setObserver(nullptr);
        FormularioCotizacion::TearDown();
    }

    QStringList sentencias;

private:
    const QList<testsupport::Regional> regionales_ = testsupport::tresRegionales();
};

INSTANTIATE_TEST_SUITE_P(Regionales, FormularioRegional, ::testing::Range(0, 3), [](const auto& caso) {
    return std::string(testsupport::tresRegionales()[caso.param].nombre);
});

// The day typed in the workstation's order is loaded, saved and received by the group: that day
// and no other, on a day whose day and month both read as a month too, without a message or a
// logged error, and no statement carries the day in the workstation's order.
TEST_P(FormularioRegional, TheDayChosenIsSavedAndReachesTheGroup) {
    const testsupport::RegionalDelCaso ajustes(ajustesDelCaso());
    const struct {
        QDate dia;
        int id;
    } dias[] = {{QDate(2026, 12, 14), 20}, {QDate(2026, 12, 3), 13}};
    for (const auto& d : dias) {
        SCOPED_TRACE(d.dia.toString(Qt::ISODate).toStdString());
        // The replication copies today's row: the day chosen is today.
        platform::clock::set(QDateTime(d.dia, fixedNow().time()));
        ModGruposEmp::gDBGrupo() = DB_Dll();
        createDbFromFiles(QStringLiteral("GRUPO"), {QStringLiteral("group.sql")});
        abrir();
        observar();
        const QString escrito = platform::formatDate(d.dia);
        tipearFecha(escrito);
        QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
        EXPECT_EQ(form->TxtFields[0]->text(), escrito);
        EXPECT_EQ(form->idCotizacionCargada(), d.id);
        escribir(1, QStringLiteral("1100") + platform::regional().decimalSymbol + QLatin1Char('5'));
        const char* iso = d.dia == QDate(2026, 12, 14) ? "2026-12-14" : "2026-12-03";
        EXPECT_EQ(tasa(kEmpresa, iso, "Moneda2"), 1100.5);
        EXPECT_EQ(tasa(QStringLiteral("GRUPO"), iso, "Moneda2"), 1100.5);
        EXPECT_EQ(
            scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 1);
        EXPECT_TRUE(op.shown.empty());
        EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM AUX_ERR")).toInt(), 0);
        ASSERT_FALSE(sentencias.isEmpty());
        for (const QString& t : sentencias)
            EXPECT_FALSE(testsupport::conFechaRegional(t, d.dia)) << t.toStdString();
        form.reset();
        sentencias.clear();
    }
}

// A date the workstation cannot read (typed in another order, a day or month that does not
// exist) is refused naming the form it expects, whether loaded or saved; the box goes back to
// today, nothing is stored and no statement gets the text.
TEST_P(FormularioRegional, ADateTheWorkstationCannotReadIsRefusedNamingItsForm) {
    const testsupport::RegionalDelCaso ajustes(ajustesDelCaso());
    const struct {
        const char* forma;
        const char* tecleados[3];
    } casos[] = {{"dd/mm/aaaa", {"12/31/2026", "31/02/2026", "13/13/2026"}},
                 {"mm/dd/aaaa", {"31/12/2026", "02/31/2026", "13/13/2026"}},
                 {"aaaa-mm-dd", {"14/12/2026", "2026-02-31", "2026-13-13"}}};
    const auto& caso = casos[GetParam()];
    const QString forma =
        QStringLiteral("no es una fecha válida: escríbala como ") + QLatin1String(caso.forma);
    abrir();
    const QString hoy = platform::formatDate(platform::clock::today());
    const QString filaHoy = fila(QStringLiteral("2026-12-14"));
    observar();
    for (const char* tecleado : caso.tecleados) {
        SCOPED_TRACE(tecleado);
        tipearFecha(QLatin1String(tecleado));
        const QString enCaja = form->TxtFields[0]->text();
        op.expectMsgBox(QStringLiteral("La fecha \"") + enCaja + QStringLiteral("\" ") + forma, 1);
        QTest::mouseClick(form->cmdCargar, Qt::LeftButton);
        EXPECT_EQ(form->TxtFields[0]->text(), hoy);
        EXPECT_EQ(form->idCotizacionCargada(), 20);

        // Typed and not loaded, the save refuses it as well.
        tipearFecha(QLatin1String(tecleado));
        op.expectMsgBox(QStringLiteral("La fecha \"") + enCaja + QStringLiteral("\" ") + forma, 1);
        escribir(1, QStringLiteral("1100"));
        for (const QString& t : sentencias)
            EXPECT_FALSE(t.contains(enCaja)) << t.toStdString();
    }
    EXPECT_EQ(op.shown.size(), 6u);
    EXPECT_EQ(fila(QStringLiteral("2026-12-14")), filaHoy);
    EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 20);
    EXPECT_TRUE(op.modalsShown.isEmpty());
}

// What is stored is what the box shows, or the operator is told and nothing is stored.
TEST_F(FormularioCotizacion, ARateThatCannotBeStoredAsShownIsRefused) {
    abrir();
    struct Caso {
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"99999999999999999999", "está fuera del rango"},
        // pasted with a point: the message names the decimal separator
        {"1234.56", "no es un número: \"1234.56\". El separador decimal es la coma (\",\")."},
        {"-1043,5", "debe ser mayor que cero"}};
    for (const Caso& c : casos) {
        op.expectMsgBox(QString::fromUtf8(c.mensaje), 1);
        pegar(1, QLatin1String(c.texto));
        EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1043.5) << c.texto;
        // The focus stays on the box to mend it; nothing is replicated and no cost dialog opens.
        EXPECT_EQ(QApplication::focusWidget(), form->TxtFields[1]) << c.texto;
    }
    EXPECT_TRUE(op.modalsShown.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(),
              0);
}

// A save the database refuses is told once; neither the replication nor the cost dialog follow.
TEST_F(FormularioCotizacion, AFailedSaveIsToldAndNothingFollows) {
    abrir();
    ModGlobal::gDB.gCnn().setObserver([](const QString& t) {
        if (t.startsWith(QLatin1String("update ta_cotizacion")))
            ModGlobal::gDB.gCnn().failOperation(1, platform::db::ErrorItem{-2147217911, 229,
                                                                           QStringLiteral("permiso denegado"),
                                                                           QString(), QString()});
    });
    op.expectMsgBox(QStringLiteral("No se pudo grabar la cotización del 14/12/2026: permiso denegado"), 1);
    escribir(1, QStringLiteral("1100"));
    ModGlobal::gDB.gCnn().setObserver(nullptr);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1043.5);
    EXPECT_TRUE(op.modalsShown.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(),
              0);
    EXPECT_EQ(op.shown.size(), 1u);
}

// "GRABAR" saves a rate typed without Enter before the window goes; closing with one asks.
TEST_F(FormularioCotizacion, LeavingSavesOrAsksForRatesTypedWithoutEnter) {
    abrir();
    tipear(1, QStringLiteral("1100"));
    tipear(2, QStringLiteral("1250"));
    form->Utilvex1_ClickBoton(QStringLiteral("GRABAR"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1100.0);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1250.0);
    EXPECT_EQ(op.endRequests, 1);
    // Two rates changed, one confirmation of the costs: they follow every rate at once.
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("FrmConfirmaCotizar")});

    // A value that cannot be saved keeps the window open.
    form.reset();
    abrir();
    pegar(2, QStringLiteral("abc"), false);
    op.expectMsgBox(QStringLiteral("EURO no es un número"), 1);
    form->Utilvex1_ClickBoton(QStringLiteral("GRABAR"));
    EXPECT_EQ(op.endRequests, 1);
    EXPECT_TRUE(form->isVisible());

    // Closing the window with a change asks, from the toolbar's "Cerrar" as from the title bar;
    // Cancel stays, No leaves without saving.
    auto* cerrar = form->Utilvex1->findChild<QToolButton*>(QStringLiteral("CERRAR"));
    ASSERT_NE(cerrar, nullptr);
    op.expectMsgBox(QStringLiteral("Hay cotizaciones modificadas sin grabar"), platform::answer::Cancel);
    QTest::mouseClick(cerrar, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(op.endRequests, 1);
    op.expectMsgBox(QStringLiteral("Hay cotizaciones modificadas sin grabar"), platform::answer::No);
    QTest::mouseClick(cerrar, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(op.endRequests, 2);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1250.0);
}

// The window as a user meets it: typing works at once, Enter presses a focused button, every
// control has its own access key.
TEST_F(FormularioCotizacion, KeyboardWorksFromTheStart) {
    abrir();
    EXPECT_EQ(QApplication::focusWidget(), form->TxtFields[1]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1100.0);

    // Enter on the focused load button loads the typed day.
    tipearFecha(QStringLiteral("11/12/2026"));
    form->cmdCargar->setFocus();
    QTest::keyClick(form->cmdCargar, Qt::Key_Return);
    EXPECT_EQ(form->idCotizacionCargada(), 17);

    // Alt+C is the load button's alone; the tabs have their own keys.
    QStringList teclas;
    const auto tecla = [](const QString& t) {
        const qsizetype i = t.indexOf(QLatin1Char('&'));
        return i < 0 ? QString() : t.mid(i + 1, 1).toUpper();
    };
    teclas << tecla(form->SSTab1->tabText(0)) << tecla(form->SSTab1->tabText(1))
           << tecla(form->cmdCargar->text()) << tecla(form->cmdObtenerCot->text())
           << tecla(form->Check1->text());
    EXPECT_FALSE(teclas.contains(QString()));
    EXPECT_EQ(QSet<QString>(teclas.begin(), teclas.end()).size(), teclas.size())
        << teclas.join(u' ').toStdString();
    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(form->SSTab1->currentIndex(), 1);
    QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
}

// Cancel in the date picker leaves the date box as it was.
TEST_F(FormularioCotizacion, TheDatePickerCancelLeavesTheBox) {
    abrir();
    form->TxtFields[0]->setFocus();
    QCoreApplication::processEvents();
    op.expectDate(std::nullopt);
    form->Utilvex1_ClickBoton(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("14/12/2026"));
    op.expectDate(QDate(2026, 12, 11));
    form->Utilvex1_ClickBoton(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("11/12/2026"));
}

TEST_F(FormularioCotizacion, HistoryGridEditsARowInPlace) {
    abrir();
    form->SSTab1->setCurrentIndex(1);
    platform::Grid& g = form->MSFlexGrid1->grid();
    ASSERT_EQ(g.rows(), 1 + 20 + 1);
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("14/12/2026"));

    // A key on the date column opens no editor.
    g.setRow(2);
    g.setCol(1);
    form->MSFlexGrid1->setFocus();
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_5);
    EXPECT_FALSE(form->TxtEdit->isVisible());

    // A digit on a rate opens the editor holding it; a point becomes the decimal comma.
    g.setRow(1);
    g.setCol(3);
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_1);
    ASSERT_TRUE(form->TxtEdit->isVisible());
    EXPECT_EQ(form->TxtEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(form->TxtEdit->geometry(), form->MSFlexGrid1->currentCellRect());
    QTest::keyClicks(form->TxtEdit, QStringLiteral("234.5."));
    EXPECT_EQ(form->TxtEdit->text(), QStringLiteral("1234,5"));
    QTest::keyClick(form->TxtEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->TxtEdit->isVisible());
    EXPECT_EQ(g.col(), 4);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1234.5);
    // The newest row leads to the cost update of that column's currency; nothing is replicated.
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("FrmConfirmaCotizar")});
    EXPECT_EQ(RT_ARTICULOS::gMonedaActualizada, QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("GRUPO"), QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(),
              0);

    // Esc after typing on an older row still writes, with no cost update.
    g.setRow(4); // 11/12
    g.setCol(5);
    form->MSFlexGrid1_DblClick();
    EXPECT_EQ(form->TxtEdit->text(), QStringLiteral("190,25"));
    QTest::keyClicks(form->TxtEdit, QStringLiteral("5"));
    QTest::keyClick(form->TxtEdit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda4"), 190.255);
    EXPECT_EQ(op.modalsShown.size(), 1);
}

// The history is read again whenever it may have changed, and an edit writes its own rate
// alone: a refresh made meanwhile is not written over with stale rates.
TEST_F(FormularioCotizacion, HistoryShowsCurrentDataAndAnEditWritesOnlyItsRate) {
    abrir();
    platform::Grid& g = form->MSFlexGrid1->grid();
    form->SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(form->Utilvex1->Boton(QStringLiteral("CANCELAR"))); // the reload button is on here
    ASSERT_EQ(g.textMatrix(1, 3), QStringLiteral("1043,5"));

    // A save in the day view shows in the grid the next time its tab is shown.
    form->SSTab1->setCurrentIndex(0);
    EXPECT_FALSE(form->Utilvex1->Boton(QStringLiteral("CANCELAR")));
    escribir(1, QStringLiteral("1100"));
    form->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("1100"));

    // Another program changes the euro; the operator edits the real on the stale row.
    ASSERT_EQ(scalar(kEmpresa, QStringLiteral("SELECT count(*) FROM TA_COTIZACION")).toInt(), 20);
    {
        DB_Dll otro;
        otro.gServidor = server();
        otro.gDBName = otro.gUsuario = otro.gUserPassWord = kEmpresa;
        otro.OpenServerADODB(false, 3, QString(), false, false);
        otro.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_COTIZACION SET Moneda3 = 1300 WHERE ID = 20"));
    }
    g.setRow(1);
    g.setCol(5);
    form->MSFlexGrid1->setFocus();
    QTest::keyClick(form->MSFlexGrid1, Qt::Key_2);
    QTest::keyClicks(form->TxtEdit, QStringLiteral("00,1234"));
    QTest::keyClick(form->TxtEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda4"), 200.1234);
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda3"), 1300.0); // not written back stale
    EXPECT_EQ(tasa(kEmpresa, "2026-12-14", "Moneda2"), 1100.0);

    // A rate with four decimals is read whole: its column fits it.
    const QFontMetrics fm(form->MSFlexGrid1->font());
    EXPECT_GE(g.colWidth(5),
              fm.horizontalAdvance(QStringLiteral("200,1234")) * platform::Grid::kTwipsPerPixel);

    // Letters typed in the editor are refused and the cell shows the stored rate again.
    g.setRow(2);
    g.setCol(3);
    form->MSFlexGrid1->setFocus();
    op.expectMsgBox(QStringLiteral("DOLAR no es un número"), 1);
    QTest::keyClicks(form->MSFlexGrid1, QStringLiteral("x"));
    QTest::keyClicks(form->TxtEdit, QStringLiteral("yz"));
    QTest::keyClick(form->TxtEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.textMatrix(2, 3), QStringLiteral("1043,5"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-13", "Moneda2"), 1043.5);
}

// After a refresh from the central server the grid shows the refreshed day.
TEST_F(FormularioCotizacion, TheGridAfterARefreshShowsItsRates) {
    createDb(QStringLiteral("CENTRAL"), {script("central.sql"), script("demo-central.sql")});
    {
        // The statistics lead to the sandbox's central server.
        DB_Dll est;
        est.gServidor = server();
        est.gDBName = est.gUsuario = est.gUserPassWord = ModGlobal::kBaseEstadisticas;
        est.OpenServerADODB(false, 3, QString(), false, false);
        est.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + server() +
                               QStringLiteral("' WHERE CLAVE = 'GRSERVER'"));
    }
    abrir();
    form->SSTab1->setCurrentIndex(1);
    op.expectMsgBox(QStringLiteral("Datos a actualizar"), platform::answer::Yes);
    QTest::mouseClick(form->cmdObtenerCot, Qt::LeftButton);
    const platform::Grid& g = form->MSFlexGrid1->grid();
    EXPECT_EQ(g.textMatrix(1, 3), QStringLiteral("1062,5"));
    EXPECT_EQ(g.textMatrix(1, 4), QStringLiteral("1248,75"));
    EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("1062,5"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Finalizado."));
}

// The toolbar's captions run under no other control, and every control lies inside the window.
TEST_F(FormularioCotizacion, TheToolbarRunsUnderNothingAndEverythingFitsTheWindow) {
    abrir();
    const QList<QToolButton*> botones = form->Utilvex1->findChildren<QToolButton*>();
    ASSERT_FALSE(botones.isEmpty());
    int fin = 0;
    for (const QToolButton* b : botones)
        fin = std::max(fin, b->mapTo(form.get(), QPoint(b->width(), 0)).x());
    EXPECT_LE(fin, form->Frame3->x()) << "the last toolbar button runs under the central server's frame";
    for (const QWidget* w : {static_cast<QWidget*>(form->Frame3), static_cast<QWidget*>(form->SSTab1),
                             static_cast<QWidget*>(form->Check1)})
        EXPECT_TRUE(form->rect().contains(w->geometry())) << w->objectName().toStdString();
}

// Qt's own texts are Spanish once the session has started: the text boxes' right-click menu and
// the standard buttons of Qt's dialogs.
TEST_F(FormularioCotizacion, TheRightClickMenuAndTheStandardButtonsAreInSpanish) {
    abrir();
    QLineEdit* fecha = form->TxtFields[0];
    fecha->setFocus();
    // Through the window, as the platform delivers a click, so that Qt makes it a context menu.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, fecha->mapTo(form.get(), QPoint(10, 5)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";
    QStringList vistos;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) vistos << a->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    EXPECT_EQ(vistos.join(QStringLiteral(" | ")).toStdString(),
              "&Deshacer | &Rehacer | Cor&tar | &Copiar | &Pegar | Borrar | Seleccionar todo");

    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Ok)->text().toStdString(), "Aceptar");
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancelar");
}

// The cost update as the operator meets it: today's dollar typed and authorised, then today's
// real. The dialog lists exactly the articles whose cost the authorisation rewrites, and every
// input held in a foreign currency is priced at its own currency's rate of today, whichever
// changed last. Today's rates besides the one typed are Friday's, carried: euro 1202.45, real
// 190.25. Worked out by hand from the demo's inputs (see db/demo.sql):
//   fabric 1001 (dollars) 4.80 a metre, 1 m = 100 cm; lining 1005 (dollars) 3.10 a metre;
//   zip 1003 (euros) 1.25; button 1004 (reais) 0.90; thread 1002 (pesos) 350.
//   2001 = 1.8 m fabric + 1.5 m lining + 2 threads + 1 zip + tasks 6149.64
//          (20 min at 4800 an hour: 0.3333 h = 1599.84; 45 min 30 s at 6000: 0.7583 h = 4549.80)
//   2002 = 75 cm fabric + 2 zips + 30 min at 6000 (3000)
//   2003 = 4 buttons + 1 thread
TEST_F(FormularioCotizacion, TheCostUpdatePricesEveryInputAtItsOwnRate) {
    abrir();
    QStringList listados;
    op.onModal(QStringLiteral("FrmConfirmaCotizar"), [&](QObject* o) {
        auto* f = static_cast<FrmConfirmaCotizar*>(o);
        listados.clear();
        for (int i = 0; i < f->LvwActualizar->topLevelItemCount(); ++i)
            listados << f->LvwActualizar->topLevelItem(i)->text(1).trimmed();
        listados.sort();
        f->cmdAutorizar->click();
        return f->result();
    });
    struct Paso {
        const char* nombre;
        int caja;
        const char* tasa;
        QStringList lista;
        double c2001, c2002, c2003;
    };
    const Paso pasos[] = {
        // Dollar 1100: fabric 5280 a metre (52.80 a cm), lining 3410, zip 1.25 x 1202.45 =
        // 1503.0625, button 0.90 x 190.25 = 171.225.
        // 2001: 9504 + 5115 + 700 + 1503.0625 + 6149.64; 2002: 3960 + 3006.125 + 3000;
        // 2003: 684.90 + 350 (its stored 2100 was never worked out from today's real).
        {"Dolar",
         1,
         "1100",
         {QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003")},
         22971.7025,
         9966.125,
         1034.90},
        // Real 200: button 180; the dollar and euro inputs keep their rates, so 2001 and 2002
        // keep their costs and are not listed. 2003: 720 + 350.
        {"Real", 3, "200", {QStringLiteral("2003")}, 22971.7025, 9966.125, 1070},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        op.expectMsgBox(QStringLiteral("Actualización finalizada!!!"), platform::answer::OK);
        escribir(p.caja, QLatin1String(p.tasa));
        EXPECT_EQ(listados, p.lista);
        EXPECT_NEAR(costo("2001"), p.c2001, 1e-9);
        EXPECT_NEAR(costo("2002"), p.c2002, 1e-9);
        EXPECT_NEAR(costo("2003"), p.c2003, 1e-9);
        // No cost update (2004), held in dollars (2005), tasks but no inputs (2006).
        EXPECT_EQ(costo("2004"), 1900);
        EXPECT_EQ(costo("2005"), 25);
        EXPECT_EQ(costo("2006"), 800);
    }
    EXPECT_EQ(op.modalsShown.size(), 2);
}

// No central server answers: the operator is told so, with what the provider said; the error log
// gets one line; nothing is written; the label does not say the refresh finished.
TEST_F(FormularioCotizacion, AnUnreachableCentralServerIsToldAndNothingIsWritten) {
    abrir();
    const auto tabla = [this] {
        return scalar(kEmpresa,
                      QStringLiteral("SELECT group_concat(ID || FECHA_HORA || Moneda2 || Moneda3 || "
                                     "Moneda4 || Moneda5, ';') FROM TA_COTIZACION"))
            .toString();
    };
    const QString antes = tabla();
    op.expectMsgBox(QStringLiteral("No se pudo conectar con el servidor central"), platform::answer::OK);
    QTest::mouseClick(form->cmdObtenerCot, Qt::LeftButton);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Error al obtener cotizaciones"));
    EXPECT_TRUE(op.shown[0].prompt.endsWith(QStringLiteral("No se actualizó ninguna cotización.")));
    const platform::db::Errors& errores = ModGlobal::gDBRemota.gCnn().errors();
    ASSERT_FALSE(errores.isEmpty());
    const QString proveedor = errores.first().description.trimmed(); // the last login's
    EXPECT_FALSE(proveedor.isEmpty());
    // Each login tried is named with what the provider said: the one the statistics give, then
    // the fall-back one.
    EXPECT_TRUE(
        op.shown[0].prompt.contains(QLatin1String("sqlite:demo (base CENTRAL): Cannot open database")))
        << op.shown[0].prompt.toStdString();
    EXPECT_TRUE(op.shown[0].prompt.contains(proveedor)) << op.shown[0].prompt.toStdString();
    const QStringList log = lineasLog(QStringLiteral("ActualizarCotizacionRemota"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QLatin1String("No se pudo conectar con el servidor central")));
    EXPECT_TRUE(log[0].contains(proveedor));
    EXPECT_EQ(tabla(), antes);
    EXPECT_TRUE(scalar(kEmpresa, QStringLiteral("SELECT max(VALOR) FROM TA_CONFIGURACION "
                                                "WHERE CLAVE = 'FECHA_ULTIMA_COTIZACION_AUTO'"))
                    .isNull());
    EXPECT_NE(form->Label3->text(), QStringLiteral("Finalizado."));
    EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("1043,5"));
}

} // namespace
