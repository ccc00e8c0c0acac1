// The text-box service on real boxes: masks and navigation through key presses, the decimal
// symbol, the box of a field, and filling, numbering and sizing a control array.
#include "shell/forms/caja.h"
#include "shell/forms/dll_texto.h"
#include "shell/forms/eventostexto.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/recordset.h"
#include "platform/regional.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedOperator;

// A form of three boxes wired to the service as the entry forms wire theirs.
struct Formulario {
    // The boxes and the layout are Qt children of ventana, so they go when the Formulario goes;
    // Text1 keys them 0 to 2.
    QWidget ventana;
    MatrizTextos Text1;
    Formulario() {
        auto* layout = new QVBoxLayout(&ventana);
        // The entry forms get one EventosTexto per window, and vigilar is called on each box so
        // its key presses reach the service.
        auto* eventos = EventosTexto::estandar(&ventana);
        for (int i = 0; i < 3; ++i) {
            auto* box = new QLineEdit(&ventana);
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            layout->addWidget(box);
            eventos->vigilar(box);
            Text1.insert(i, box);
        }
    }
    QLineEdit* box(int i) const { return Text1.value(i); }
};

class TextoEnCajas : public testsupport::Sandbox {};

TEST_F(TextoEnCajas, LasMascarasEscribenLaCajaTeclaPorTecla) {
    Formulario f;
    QLineEdit* fecha = f.box(0);
    caja::setTag(fecha, QStringLiteral("FECHA"));
    caja::setMaxLength(fecha, 10);
    QTest::keyClicks(fecha, QStringLiteral("12012024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("12/01/2024"));
    // setText bypasses the mask, so this impossible date is caught only by the Enter that follows.
    fecha->setText(QStringLiteral("31/02/2024"));
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_EQ(fecha->text(), QString());

    QLineEdit* patente = f.box(1);
    caja::setTag(patente, QStringLiteral("FMTPATENTE"));
    caja::setMaxLength(patente, 7);
    QTest::keyClicks(patente, QStringLiteral("abc123"));
    EXPECT_EQ(patente->text(), QStringLiteral("ABC 123"));

    // Backspace blanks one place of the time and the box deletes nothing more.
    QLineEdit* hora = f.box(2);
    // The tag is given in lower case; the time mask is still chosen.
    caja::setTag(hora, QStringLiteral("fmthora"));
    caja::setMaxLength(hora, 5);
    hora->setText(QStringLiteral("12:30"));
    hora->setCursorPosition(2);
    QTest::keyClick(hora, Qt::Key_Backspace);
    EXPECT_EQ(hora->text(), QStringLiteral("1 :30"));
    EXPECT_EQ(hora->cursorPosition(), 1);
}

TEST_F(TextoEnCajas, ElFiltroNumericoUsaElSimboloDecimalDelPuesto) {
    struct Caso {
        platform::RegionalSettings regional;
        const char* simbolo;
        const char* tecleado;
        const char* queda;
    };
    // Traced for argentina: '-' passes, then "12"; '.' becomes ','; the second '.' and the later
    // ',' are refused because ',' is already there; 'x' is refused; '3' gives "-12,53".
    const Caso casos[] = {
        {platform::RegionalSettings::argentina(), ",", "-12.5.x,3", "-12,53"},
        {platform::RegionalSettings::c(), ".", "-12,5.x,3", "-12.53"},
    };
    for (const Caso& c : casos) {
        platform::setRegional(c.regional);
        EXPECT_EQ(gTexto().SimboloDec(), QLatin1String(c.simbolo));
        // A new form is built for each pass after the regional is set, so no box carries text from
        // the other pass.
        Formulario f;
        QTest::keyClicks(f.box(0), QLatin1String(c.tecleado));
        EXPECT_EQ(f.box(0)->text(), QLatin1String(c.queda)) << c.simbolo;
        // A box with a length takes every key.
        caja::setMaxLength(f.box(1), 30);
        QTest::keyClicks(f.box(1), QStringLiteral("a.b,"));
        EXPECT_EQ(f.box(1)->text(), QStringLiteral("a.b,"));
    }
}

TEST_F(TextoEnCajas, EnterYFlechasMuevenElFoco) {
    Formulario f;
    f.ventana.show();
    // Focus changes only take effect in an active window, so the test waits for activation before
    // setting focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.ventana));
    f.box(0)->setFocus();
    struct Paso {
        Qt::Key tecla;
        int desde, hasta;
    };
    // Return moves 0 to 1, Down 1 to 2, Up 2 to 1, and Left leaves the focus on 1.
    const Paso pasos[] = {
        {Qt::Key_Return, 0, 1}, {Qt::Key_Down, 1, 2}, {Qt::Key_Up, 2, 1}, {Qt::Key_Left, 1, 1}};
    for (const Paso& p : pasos) {
        QTest::keyClick(f.box(p.desde), p.tecla);
        // The focus moves once the posted key is handled, not inside the handler.
        EXPECT_EQ(QApplication::focusWidget(), f.box(p.desde));
        // Delivers the posted focus move that the key handler queued.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.box(p.hasta)) << p.tecla;
    }
    // Enter never lands in a box.
    EXPECT_EQ(f.box(0)->text(), QString());
}

TEST_F(TextoEnCajas, AlEnfocarSeSeleccionaElTextoRecortado) {
    QLineEdit box;
    box.setText(QStringLiteral("  ab  "));
    // Without the second argument ClsEnfoque selects nothing. With true, it selects from position
    // 0 as many characters as the trimmed text has: "ab" is 2 long, so "  " is selected.
    gTexto().ClsEnfoque(&box);
    EXPECT_FALSE(box.hasSelectedText());
    gTexto().ClsEnfoque(&box, true);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), QStringLiteral("  ")); // as long as "ab", from the start
}

TEST_F(TextoEnCajas, ClsIdEncuentraLaCajaDelCampo) {
    QLineEdit a, b, d;
    caja::setDataField(&a, QStringLiteral("Codigo"));
    caja::setDataField(&b, QStringLiteral("Nombre"));
    caja::setDataField(&d, QStringLiteral("Saldo"));
    // Keys 0, 1 and 3 with no 2, so the result must be the array key, not a position: "SALDO"
    // gives 3.
    const MatrizTextos texto{{0, &a}, {1, &b}, {3, &d}}; // no element 2
    ScriptedOperator op;
    EXPECT_EQ(gTexto().ClsID(QStringLiteral("SALDO"), texto), 3);
    EXPECT_EQ(gTexto().ClsID(QStringLiteral("nombre"), texto), 1);
    // Field names match regardless of case. A missing field returns 0; false suppresses the
    // message, and the default shows one OKOnly and Critical notice titled "AVISO AL PROGRAMADOR".
    EXPECT_EQ(gTexto().ClsID(QStringLiteral("Falta"), texto, false), 0);
    op.expectMsgBox(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: Falta"), platform::answer::OK);
    EXPECT_EQ(gTexto().ClsID(QStringLiteral("Falta"), texto), 0);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("AVISO AL PROGRAMADOR"));
    EXPECT_EQ(op.shown[0].buttons, platform::mb::OKOnly | platform::mb::Critical);
}

// Box 1 is taken out and a fourth box is added at key 3. Numbering from 5 follows key order,
// giving 5, 6 and 7, and the focus chain follows the same order; the removed box keeps -1.
TEST_F(TextoEnCajas, ClsTabindexNumeraYOrdenaElTab) {
    Formulario f;
    MatrizTextos texto = f.Text1;
    texto.remove(1);
    auto* cuarta = new QLineEdit(&f.ventana);
    texto.insert(3, cuarta);
    gTexto().ClsTabindex(texto, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(caja::TabIndex(f.box(0)), 5);
    EXPECT_EQ(caja::TabIndex(f.box(1)), -1); // not in the array: no number
    EXPECT_EQ(caja::TabIndex(f.box(2)), 6);
    EXPECT_EQ(caja::TabIndex(cuarta), 7);
    EXPECT_EQ(f.box(0)->nextInFocusChain(), f.box(2));
    EXPECT_EQ(f.box(2)->nextInFocusChain(), cuarta);
}

class TextoConBase : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        // One row: a padded name, a date, an int, money, a period date, NULL notes and a CHAR(4).
        createDb(QStringLiteral("empresa"),
                 {QStringLiteral("CREATE TABLE T (Nombre VARCHAR(40) COLLATE MSSQL, Alta DATETIME, N INT,"
                                 " Importe1 MONEY, PeriodoDesde DATETIME, Notas TEXT, Corto CHAR(4));"
                                 "INSERT INTO T VALUES ('  Juan  ', '2026-12-14 00:00:00', 7, 1234.5,"
                                 " '2026-03-01 00:00:00', NULL, 'ab');")});
        openMain(QStringLiteral("empresa"));
    }
    // One box per field, in this order.
    MatrizTextos cajas(const QStringList& campos) {
        MatrizTextos m;
        for (const QString& c : campos) {
            auto* box = new QLineEdit(&form_);
            caja::setDataField(box, c);
            box->setText(QStringLiteral("antes"));
            m.insert(int(m.size()), box);
        }
        return m;
    }
    QWidget form_;
};

TEST_F(TextoConBase, ClsAsignarDatosLlenaCadaCajaDeSuCampo) {
    // "nombre " has a trailing blank and other case but still finds Nombre; "NoEsta" and the empty
    // field match no column.
    const MatrizTextos m =
        cajas({QStringLiteral("nombre "), QStringLiteral("Importe1"), QStringLiteral("PeriodoDesde"),
               QStringLiteral("N"), QStringLiteral("Notas"), QStringLiteral("NoEsta"), QString()});
    Recordset vacio;
    ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T WHERE N = 0"), vacio);
    // The recordset has no rows, so every box keeps "antes".
    gTexto().ClsAsignarDatos(m, vacio);
    for (QLineEdit* b : m)
        EXPECT_EQ(b->text(), QStringLiteral("antes"));

    Recordset rs;
    ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
    gTexto().ClsAsignarDatos(m, rs);
    // The name is trimmed, money and date are formatted, and NULL gives an empty box; unmatched
    // fields keep "antes".
    const char* esperado[] = {"Juan", "1.234,50", "01/03/2026", "7", "", "antes", "antes"};
    for (int i = 0; i < m.size(); ++i)
        EXPECT_EQ(m.value(i)->text(), QLatin1String(esperado[i])) << i;
}

TEST_F(TextoConBase, ClsLimitaTextosMideLasCajasPorElEsquema) {
    const MatrizTextos m =
        cajas({QStringLiteral("Nombre"), QStringLiteral("alta"), QStringLiteral("N"), QStringLiteral("Notas"),
               QStringLiteral("Corto"), QStringLiteral("NoEsta")});
    caja::setMaxLength(m.value(2), 12);
    caja::setMaxLength(m.value(5), 3);
    ScriptedOperator op;
    // Lengths come from the schema: VARCHAR(40) 40, DATETIME 10 with tag FECHA, INT 0 over a
    // preset 12, TEXT 50000 and CHAR(4) 4. The unknown field keeps its preset 3.
    gTexto().ClsLimitaTextos(m, QStringLiteral("T"), ModGlobal::gDB.gConnString);
    const int largos[] = {40, 10, 0, 50000, 4, 3};
    for (int i = 0; i < m.size(); ++i)
        EXPECT_EQ(caja::MaxLength(m.value(i)), largos[i]) << i;
    EXPECT_EQ(caja::Tag(m.value(1)), QStringLiteral("FECHA"));
    EXPECT_EQ(caja::Tag(m.value(0)), QString());

    // Through a catalog of its own when the main connection is closed.
    caja::setMaxLength(m.value(0), 0);
    const QString cadena = ModGlobal::gDB.gCnn().ConnectionString();
    ModGlobal::gDB.gCnn().Close();
    gTexto().ClsLimitaTextos(m, QStringLiteral("T"), cadena);
    EXPECT_EQ(caja::MaxLength(m.value(0)), 40);

    // A connection that does not open is told to the operator.
    op.expectMsgBox(QStringLiteral("Error en ClsLimitaTextos\n"), platform::answer::OK);
    // The path points at a database that does not exist, so the call shows "Error en
    // ClsLimitaTextos\n" to the operator.
    gTexto().ClsLimitaTextos(m, QStringLiteral("T"),
                             QStringLiteral("Server=sqlite:") + home() +
                                 QStringLiteral("/nada;Database=nada;User Id=nada;"));
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Aviso al operador"));
}

} // namespace
