#include "rates/forms/frmtacotizacion.h"

#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/grid/grid.h"
#include "platform/widgets/flexgrid.h"
#include "shell/forms/utilvex.h"
#include "shell/modglobal.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;

const QString kEmpresa = QStringLiteral("EMPRESA");

QString script(const char* archivo) {
    return QString::fromUtf8(
        testsupport::readBytes(testsupport::sourceDir() + QStringLiteral("/db/") + QLatin1String(archivo)));
}

// The whole program on the demo databases, on the sandbox's clock (Monday 14/12/2026; the demo's
// last rates are of Friday 11/12), with the group database beside the company's.
class FormularioCotizacion : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(kEmpresa, {script("company.sql"), script("demo.sql"),
                            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + server() +
                                QStringLiteral("' WHERE CLAVE = 'GRP_SERVER';")});
        createDbFromFiles(ModGlobal::kBaseEstadisticas,
                          {QStringLiteral("statistics.sql"), QStringLiteral("demo-statistics.sql")});
        createDbFromFiles(QStringLiteral("GRUPO"), {QStringLiteral("group.sql")});
        op.onModal(QStringLiteral("FrmConfirmaCotizar"), [](QObject*) { return 0; });
        RT_ARTICULOS::gMonedaActualizada.clear();
    }
    void TearDown() override {
        form.reset();
        DbSandbox::TearDown();
    }
    void abrir() {
        form = std::make_unique<FrmTaCotizacion>();
        form->pLineaComandos = QStringLiteral("@Server=") + server() +
                               QStringLiteral(";@DbName=EMPRESA;@Usuario=DEMO;@Password=demo;");
        form->Form_Load();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    double tasa(const QString& base, const char* dia, const char* columna) {
        return scalar(base, QStringLiteral("SELECT %1 FROM TA_COTIZACION WHERE FECHA_HORA = '%2 00:00:00'")
                                .arg(QLatin1String(columna), QLatin1String(dia)))
            .toDouble();
    }
    // Types into a rate box and presses Enter, as the operator does.
    void escribir(int caja, const QString& texto) {
        QLineEdit* box = form->TxtFields[caja];
        box->setFocus();
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, texto);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    ScriptedOperator op;
    std::unique_ptr<FrmTaCotizacion> form;
};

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
    form->TxtFields[0]->setText(QStringLiteral("11/12/2026"));
    form->cmdCargar->click();
    EXPECT_EQ(form->idCotizacionCargada(), 17);
    escribir(3, QStringLiteral("200"));
    EXPECT_EQ(tasa(kEmpresa, "2026-12-11", "Moneda4"), 200.0);
    EXPECT_TRUE(op.modalsShown.isEmpty());

    op.expectMsgBox(QStringLiteral("Cotización no encontrada con la fecha establecida!!!"), 1);
    form->TxtFields[0]->setText(QStringLiteral("01/01/2026"));
    form->cmdCargar->click();
    EXPECT_EQ(form->TxtFields[0]->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(form->TxtFields[3]->text(), QStringLiteral("200")); // the day shown before stays
    EXPECT_EQ(form->idCotizacionCargada(), 17);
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

} // namespace
