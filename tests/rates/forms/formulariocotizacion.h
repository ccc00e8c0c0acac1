#pragma once

// The rate window on the demo databases, driven as the operator drives it: the fixture of the
// window's tests.
#include "rates/forms/frmtacotizacion.h"
#include "rates/rt_articulos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/modglobal.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline const QString kEmpresa = QStringLiteral("EMPRESA");

inline QString script(const char* archivo) {
    return testsupport::scriptDb(archivo);
}

// The whole program on the demo databases, on the sandbox's clock (Monday 14/12/2026; the demo's
// last rates are of Friday 11/12), with the group database beside the company's.
class FormularioCotizacion : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(kEmpresa, {script("company.sql"), script("demo.sql"),
                            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + server() +
                                QStringLiteral("' WHERE CLAVE = 'GRP_SERVER';") + datosDelCaso()});
        createDbFromFiles(ModGlobal::kBaseEstadisticas,
                          {QStringLiteral("statistics.sql"), QStringLiteral("demo-statistics.sql")});
        createDbFromFiles(QStringLiteral("GRUPO"), {QStringLiteral("group.sql")});
        op.onModal(QStringLiteral("FrmConfirmaCotizar"), [](QObject*) { return 0; });
        RT_ARTICULOS::gMonedaActualizada.clear();
        // No central login remembered from an earlier test.
        for (QString* login : {&ModGlobal::gServidorRemoto, &ModGlobal::gBaseRemota,
                               &ModGlobal::gUsuarioRemoto, &ModGlobal::gClaveRemota})
            login->clear();
    }
    // SQL run on the company's database after the demo data: a case's own rows and settings.
    virtual QString datosDelCaso() const { return QString(); }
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
    // The rates of a day's row, in one text.
    QString fila(const QString& dia) {
        return scalar(kEmpresa, QStringLiteral(
                                    "SELECT Moneda1 || ';' || Moneda2 || ';' || Moneda3 || ';' || Moneda4 || "
                                    "';' || Moneda5 FROM TA_COTIZACION WHERE FECHA_HORA = '%1 00:00:00'")
                                    .arg(dia))
            .toString();
    }
    // What the four rate boxes show.
    QStringList textos() const {
        QStringList r;
        for (int i = 1; i <= 4; ++i)
            r << form->TxtFields[i]->text();
        return r;
    }
    double costo(const char* articulo) {
        return scalar(kEmpresa, QStringLiteral("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'")
                                    .arg(QString::fromLatin1(articulo).rightJustified(25, QLatin1Char(' '))))
            .toDouble();
    }
    // Types into a rate box, as the operator does, without Enter.
    void tipear(int caja, const QString& texto) {
        QLineEdit* box = form->TxtFields[caja];
        box->setFocus();
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, texto);
    }
    // Types into a rate box and presses Enter.
    void escribir(int caja, const QString& texto) {
        tipear(caja, texto);
        QTest::keyClick(form->TxtFields[caja], Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Pastes a text into a rate box (the keyboard's filter does not see it), then Enter.
    void pegar(int caja, const QString& texto, bool enter = true) {
        QLineEdit* box = form->TxtFields[caja];
        box->setFocus();
        QCoreApplication::processEvents();
        QApplication::clipboard()->setText(texto);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        if (enter) QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types a date over the date box's text.
    void tipearFecha(const QString& texto) {
        QLineEdit* box = form->TxtFields[0];
        box->setFocus();
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, texto);
    }

    testsupport::ScriptedOperator op;
    std::unique_ptr<FrmTaCotizacion> form;
};
