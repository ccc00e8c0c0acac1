/*
 * Drives the Lib_FrmCons3 lookup dialog against a demo company database. Each test sets sql and
 * the dialog's options, calls Form_Load, and then acts through the search boxes in CmbSearch, the
 * grid ListView1 and its keys. The checks look at the ListaConsulta behind the grid (1-based rows
 * and columns), the statement left in sql, and the results in Valores, ValorDevuelto and
 * Cantidades. ScriptedOperator answers the dialog's message and input boxes from scripted
 * expectations. Typing selects by prefix, while F5 adds a filter to the statement that accumulates
 * until CmdNueva_Click restores it. Long lists are read in pieces.
 */
#include "lookup/forms/lib_frmcons3.h"

#include "lookup/dialogos.h"
#include "lookup/forms/anchoscolumnas.h"
#include "lookup/forms/dialogosconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/clock.h"

#include "support/dbsandbox.h"
#include "support/impresion.h"
#include "support/regionales.h"
#include "support/scriptedoperator.h"
#include "support/teclado.h"

#include "cierre.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedOperator;

// Company created in SetUp and queried again by name through scalar.
const QString kEmpresa = QStringLiteral("EMPRESA");

// The demo company with a customers table whose names hold an apostrophe, a percent sign and
// an underscore.
class FrmCons3 : public testsupport::DbSandbox {
protected:
    // Replaces the demo customers table with six rows whose codes are space-padded to four
    // characters. Row 4 has a NULL date. Rows 5 and 6 differ only by '_' against 'X', so a filter
    // that lets '_' act as a wildcard would return both.
    void SetUp() override {
        DbSandbox::SetUp();
        createDbFromFiles(kEmpresa, {QStringLiteral("company.sql"), QStringLiteral("demo.sql")});
        openMain(kEmpresa);
        ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral(
            "DROP TABLE VT_CLIENTES;"
            "CREATE TABLE VT_CLIENTES (CODIGO VARCHAR(4) COLLATE MSSQL NOT NULL PRIMARY KEY, "
            "RAZON_SOCIAL VARCHAR(80) COLLATE MSSQL NULL, SALDO MONEY NULL, FechaAlta DATETIME NULL);"
            "INSERT INTO VT_CLIENTES VALUES ('   1', 'O''BRIEN HNOS', 10, '2026-01-05T00:00:00');"
            "INSERT INTO VT_CLIENTES VALUES ('   2', 'OBRAS DEL SUR', 20, '2026-03-01T00:00:00');"
            "INSERT INTO VT_CLIENTES VALUES ('   3', 'DESCUENTO 50% SA', 30, '2025-12-31T00:00:00');"
            "INSERT INTO VT_CLIENTES VALUES ('   4', 'DESCUENTO 500 SA', 40, NULL);"
            "INSERT INTO VT_CLIENTES VALUES ('   5', 'ACME_NORTE', 50, '2026-02-01T00:00:00');"
            "INSERT INTO VT_CLIENTES VALUES ('   6', 'ACMEXNORTE', 60, '2026-02-02T00:00:00');"));
        // Stops here on any setup SQL error rather than in a later, unrelated check.
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0);
    }

    static QString consultaClientes() {
        return QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, SALDO, FechaAlta FROM VT_CLIENTES");
    }
    // A list longer than what the open reads: 250 names, the last "CLIENTE 0250".
    static QString consultaLarga() {
        QStringList altas{QStringLiteral("CREATE TABLE T_LARGA (NOMBRE VARCHAR(20) COLLATE MSSQL)")};
        for (int i = 1; i <= 250; ++i)
            altas << QStringLiteral("INSERT INTO T_LARGA VALUES ('CLIENTE %1')")
                         .arg(i, 4, 10, QLatin1Char('0'));
        ModGlobal::gDB.EjecutaConsultaSQL(altas.join(QLatin1Char('\n')));
        EXPECT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0);
        return QStringLiteral("SELECT NOMBRE FROM T_LARGA ORDER BY NOMBRE");
    }
    static QStringList columna(Lib_FrmCons3& f, int c) {
        QStringList r;
        // Rows run from 1 to cantidadFilas; values are trimmed so padded codes compare as "1",
        // "2".
        for (int i = 1; i <= f.lista().cantidadFilas(); ++i)
            r << f.lista().valor(i, c).trimmed();
        return r;
    }
    // What the list shows in row r, column c (both from 0), with `rol`.
    static QVariant celda(const Lib_FrmCons3& f, int r, int c, int rol = Qt::DisplayRole) {
        // The view's model is 0-based, so celda(f, 1, 1) is lista row 2, column 2.
        return f.ListView1->model()->data(f.ListView1->model()->index(r, c), rol);
    }
    static int clientes() {
        Recordset rs;
        ModGlobal::gDB.AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM VT_CLIENTES"), rs);
        // Counts the table's rows, so filter cases can show the statement changed no data.
        return rs.value(0).toInt();
    }
    static void tecla(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString& texto = {}) {
        // Delivers the key straight to the widget, so the dialog need not be shown or hold the
        // focus.
        QKeyEvent ev(QEvent::KeyPress, key, mods, texto);
        QApplication::sendEvent(w, &ev);
    }
};

TEST_F(FrmCons3, CargaColumnasYFilasDeLaConsulta) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.Form_Load();
    ListaConsulta& l = f.lista();
    ASSERT_EQ(l.cantidadColumnas(), 4);
    EXPECT_EQ(l.columnas[0].titulo, QStringLiteral("CODIGO"));
    EXPECT_EQ(l.columnas[3].titulo, QStringLiteral("FechaAlta"));
    EXPECT_EQ(l.cantidadFilas(), 6);
    // The first column trimmed, the others right-aligned to four places.
    EXPECT_EQ(l.valor(1, 1), QStringLiteral("1"));
    EXPECT_EQ(l.valor(1, 2), QStringLiteral("O'BRIEN HNOS"));
    // Row 4's date is NULL, so its cell is four blanks.
    EXPECT_EQ(l.valor(4, 4), QStringLiteral("    "));
    EXPECT_EQ(f.tablaConsulta(), QStringLiteral("VT_CLIENTES"));
    // The statement as loaded is kept with one trailing space appended.
    EXPECT_EQ(f.sqlOriginal(), consultaClientes() + QLatin1Char(' '));
    EXPECT_EQ(l.seleccionada, 1);
    // A box per column, each with its field; the grid shows the titles and the rows.
    ASSERT_GE(f.CmbSearch.size(), 4);
    EXPECT_EQ(f.CmbSearch[2]->property("DataField").toString(), QStringLiteral("SALDO"));
    EXPECT_EQ(f.ListView1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("RAZON_SOCIAL"));
    EXPECT_EQ(celda(f, 1, 1).toString(), QStringLiteral("OBRAS DEL SUR"));
    // Both start as empty lists, not absent, until the dialog returns something.
    EXPECT_TRUE(f.Valores.has_value() && f.Valores->isEmpty());
    EXPECT_TRUE(f.Cantidades.has_value() && f.Cantidades->isEmpty());
    // Column widths in letters: the text field of 80 is cut to 60, the amount is 12, the code 4.
    EXPECT_GT(l.columnas[1].ancho, l.columnas[2].ancho);
    EXPECT_GT(l.columnas[2].ancho, l.columnas[0].ancho);
}

TEST_F(FrmCons3, AnchosEnLetrasConArroba10) {
    ScriptedOperator op;
    Lib_FrmCons3 a, b;
    a.sql = consultaClientes();
    b.sql = consultaClientes();
    // "@10" adds ten letters to each column: RAZON_SOCIAL 60 to 70, SALDO 12 to 22, CODIGO 4 to
    // 14.
    b.ValoresDefault = QStringLiteral("@10");
    a.Form_Load();
    b.Form_Load();
    const QFontMetrics fm(a.font());
    // Converts n letters to the stored unit: the pixel width of n 'X's in the dialog font, times
    // 15.
    const auto x = [&](int n) { return fm.horizontalAdvance(QString(n, QLatin1Char('X'))) * 15; };
    EXPECT_EQ(a.lista().columnas[1].ancho, x(60));
    EXPECT_EQ(a.lista().columnas[2].ancho, x(12));
    EXPECT_EQ(b.lista().columnas[1].ancho, x(70));
    EXPECT_EQ(b.lista().columnas[2].ancho, x(22));
    EXPECT_EQ(b.lista().columnas[0].ancho, x(14));
}

TEST_F(FrmCons3, ConsultaSinFilasYConsultaEnBlanco) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes() + QStringLiteral(" WHERE CODIGO = 'nada'");
    f.Form_Load();
    EXPECT_EQ(f.lista().cantidadColumnas(), 4);
    EXPECT_EQ(f.lista().cantidadFilas(), 0);
    // With no rows, the columns are still read from the query and nothing is selected.
    EXPECT_EQ(f.lista().seleccionada, 0);

    Lib_FrmCons3 vacio;
    vacio.sql = QStringLiteral("   ");
    // A blank statement loads no columns at all.
    vacio.Form_Load();
    EXPECT_EQ(vacio.lista().cantidadColumnas(), 0);
    EXPECT_EQ(op.prepared, 2);
}

TEST_F(FrmCons3, ArticulosConTitulosDePreciosYColoresDeStock) {
    ScriptedOperator op;
    // Sets the title shown for the PRECIO1 column.
    ModGlobal::GrabaDfg(QStringLiteral("NOM_PCLASE1"), QStringLiteral("Lista Mayorista"));
    Lib_FrmCons3 f;
    f.MuestraStock = QStringLiteral("si");
    f.StkNivel1 = 255;
    f.StkNivel2 = 65280;
    f.StkNivel3 = 16711680;
    f.StkNivel4 = QString();
    // The aliases supply the PUNTOPEDIDO and Stock columns that the stock-level colouring reads.
    // The IDs carry their leading spaces as stored.
    f.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PRECIO1, precio3, COSTO AS PUNTOPEDIDO, PRECIO1 "
                           "AS Stock FROM V_MA_ARTICULOS "
                           "WHERE IDARTICULO IN ('                     1002', '                     2001', ' "
                           "                    1001') "
                           "ORDER BY IDARTICULO");
    f.Form_Load();
    EXPECT_TRUE(f.esArticulos());
    ListaConsulta& l = f.lista();
    ASSERT_EQ(l.cantidadColumnas(), 6);
    EXPECT_EQ(l.columnas[2].titulo, QStringLiteral("Lista Mayorista"));
    // precio3 has no title setting, so its title is a single blank.
    EXPECT_EQ(l.columnas[3].titulo, QStringLiteral(" ")); // no setting: one blank
    ASSERT_EQ(l.cantidadFilas(), 3);
    // 1001: point 4.8, stock 0 -> level 3; 1002: 350 / 520 -> level 2; 2001: 18500 / 42000 -> 2.
    EXPECT_EQ(f.lista().fila(1).color, 16711680);
    EXPECT_EQ(f.lista().fila(2).color, 65280);
    // Rows coloured at level 2 are also bold.
    EXPECT_TRUE(f.lista().fila(2).negrita);
    // View row 1 is lista row 2, and the packed colour 65280 shows as QColor(0, 255, 0).
    EXPECT_EQ(celda(f, 1, 1, Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_TRUE(celda(f, 1, 1, Qt::FontRole).value<QFont>().bold());
}

TEST_F(FrmCons3, MarcasInicialesPorValoresDefault) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.CheckBoxes = true;
    f.CampoDevuelto = QStringLiteral("CODIGO");
    f.ValoresDefault = QStringLiteral("1;3");
    f.sql = consultaClientes();
    f.Form_Load();
    QList<bool> marcas;
    for (int r = 1; r <= f.lista().cantidadFilas(); ++r)
        marcas << f.lista().fila(r).marcada;
    // "1;3" is matched against the trimmed CODIGO values, so rows 1 and 3 start marked.
    EXPECT_EQ(marcas, (QList<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(celda(f, 0, 0, Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(celda(f, 1, 0, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    // Only the first column carries a check box.
    EXPECT_FALSE(celda(f, 0, 1, Qt::CheckStateRole).isValid());
}

TEST_F(FrmCons3, BusquedaIncrementalSeleccionaLaFila) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.Form_Load();
    f.CmbSearch[1]->setEditText(QStringLiteral("ob"));
    // Matching ignores case but not the apostrophe: "O'BRIEN" does not start with "OB", so row 2,
    // "OBRAS DEL SUR", is chosen.
    EXPECT_EQ(f.lista().seleccionada, 2);
    f.CmbSearch[1]->setEditText(QStringLiteral("o'b"));
    EXPECT_EQ(f.lista().seleccionada, 1);
    f.CmbSearch[1]->setEditText(QStringLiteral("obr"));
    EXPECT_EQ(f.lista().seleccionada, 2);
    // The grid's current row follows the selection (0-based, so row 1 is lista row 2).
    EXPECT_EQ(f.ListView1->currentIndex().row(), 1);
    f.CmbSearch[1]->setEditText(QStringLiteral("zzz"));
    // Text that matches nothing leaves the previous selection in place.
    EXPECT_EQ(f.lista().seleccionada, 2);
    f.CmbSearch[1]->setEditText(QString());
    // Clearing the box goes back to the first row.
    EXPECT_EQ(f.lista().seleccionada, 1);
}

// Every column is searched as the list shows it: codes, amounts and dates in the
// workstation's form, an empty cell as nothing; what is typed is compared from the start.
TEST_F(FrmCons3, LaBusquedaComparaLoQueLaListaMuestra) {
    struct Caso {
        int caja;
        const char* tecleado;
        int fila;
    };
    // SALDO "5" first matches row 5's 50. Dates show day first, so "01/02" is 1 February (row 5)
    // and "31/12/2025" is row 3. No date begins with "2026", so nothing is selected.
    const Caso casos[] = {
        {0, "4", 4}, {2, "5", 5}, {2, "6", 6}, {3, "01/02", 5}, {3, "31/12/2025", 3}, {3, "2026", 0},
    };
    for (const Caso& c : casos) {
        ScriptedOperator op;
        Lib_FrmCons3 f;
        f.sql = consultaClientes();
        f.Form_Load();
        f.show();
        // Cleared first, so a leftover selection cannot pass for a match.
        f.lista().seleccionada = 0;
        QTest::keyClicks(f.CmbSearch[c.caja], QString::fromUtf8(c.tecleado));
        EXPECT_EQ(f.CmbSearch[c.caja]->currentText(), QString::fromUtf8(c.tecleado));
        EXPECT_EQ(f.lista().seleccionada, c.fila) << c.caja << " " << c.tecleado;
    }
}

TEST_F(FrmCons3, FiltroF5ConApostrofeYComodinesNoCambiaLaSentencia) {
    struct Caso {
        const char* texto;
        bool like;
        QStringList codigos;
    };
    const Caso casos[] = {
        {"o'brien", false, {QStringLiteral("1")}},
        {"descuento 50%", false, {QStringLiteral("3")}},
        {"acme_", false, {QStringLiteral("5")}},
        {"desc*sa", false, {QStringLiteral("3"), QStringLiteral("4")}},
        {"50% sa", true, {QStringLiteral("3")}},
        {"x' OR '1'='1", true, {}},
        {"'; DELETE FROM VT_CLIENTES; --", false, {}},
    };
    for (const Caso& c : casos) {
        ScriptedOperator op;
        Lib_FrmCons3 f;
        f.sql = consultaClientes();
        f.CfgUsaConsultaLIKE = c.like;
        f.Form_Load();
        f.CmbSearch[1]->setEditText(QString::fromUtf8(c.texto));
        tecla(f.CmbSearch[1], Qt::Key_F5);
        EXPECT_EQ(columna(f, 1), c.codigos) << c.texto << " -> " << f.sql.toStdString();
        // F5 empties the box once the filter is applied.
        EXPECT_TRUE(f.CmbSearch[1]->currentText().isEmpty());
        EXPECT_EQ(clientes(), 6);
    }
}

// A balance or a date is filtered as SQL Server writes it as text for LIKE: the balance with two
// decimals, the date as 'Mar  1 2026 12:00AM'.
TEST_F(FrmCons3, FiltroF5SobreImportesYFechasComoLosEscribeElServidor) {
    struct Caso {
        int caja;
        const char* texto;
        QStringList codigos;
    };
    // "10.00" and "10.0" are prefixes only of row 1's "10.00". "mar" and "feb  2 2026" follow the
    // server's month-name text. An ISO "2026-03" matches no date.
    const Caso casos[] = {
        {2, "10.00", {QStringLiteral("1")}},
        {2, "10.0", {QStringLiteral("1")}},
        {3, "mar", {QStringLiteral("2")}},
        {3, "feb  2 2026", {QStringLiteral("6")}},
        {3, "2026-03", {}},
    };
    for (const Caso& c : casos) {
        ScriptedOperator op;
        Lib_FrmCons3 f;
        f.sql = consultaClientes();
        f.Form_Load();
        // Typed key by key, as an operator would.
        testsupport::teclear(f.CmbSearch[c.caja], QString::fromUtf8(c.texto));
        tecla(f.CmbSearch[c.caja], Qt::Key_F5);
        EXPECT_EQ(columna(f, 1), c.codigos) << c.texto << " -> " << f.sql.toStdString();
    }
}

TEST_F(FrmCons3, FiltrosSeAcumulanHastaNuevaBusqueda) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes() + QStringLiteral(" ORDER BY RAZON_SOCIAL DESC");
    f.Form_Load();
    f.CmbSearch[1]->setEditText(QStringLiteral("desc"));
    tecla(f.CmbSearch[1], Qt::Key_F5);
    // With ORDER BY RAZON_SOCIAL DESC kept, "desc" gives "DESCUENTO 500 SA" before "DESCUENTO 50%
    // SA".
    EXPECT_EQ(columna(f, 1), (QStringList{QStringLiteral("4"), QStringLiteral("3")}));
    f.CmbSearch[2]->setEditText(QStringLiteral("3"));
    tecla(f.CmbSearch[2], Qt::Key_F5);
    EXPECT_EQ(columna(f, 1), QStringList{QStringLiteral("3")});
    // The second filter is joined to the first with "and", and the ORDER BY stays last.
    EXPECT_TRUE(f.sql.contains(QStringLiteral(" and SALDO like '3%' ORDER BY RAZON_SOCIAL DESC")));
    f.CmdNueva_Click();
    EXPECT_EQ(f.lista().cantidadFilas(), 6);
    // CmdNueva_Click drops every filter, restoring all six rows and the loaded statement.
    EXPECT_EQ(f.sql, f.sqlOriginal() + QLatin1Char(' '));
}

TEST_F(FrmCons3, OrdenPorColumnaComoTextoYPorFechaEnLaConsulta) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.Form_Load();
    // First click: descending, as the list's order toggles from ascending.
    f.ListView1_ColumnClick(2);
    // Descending by name puts "OBRAS DEL SUR" first; the second click turns it ascending, with
    // "ACME_NORTE" first.
    EXPECT_EQ(columna(f, 1).first(), QStringLiteral("2"));
    f.ListView1_ColumnClick(2);
    EXPECT_EQ(columna(f, 1).first(), QStringLiteral("5"));
    // A date column re-runs the query ordered by it, and the statement stays as it was.
    const QString antes = f.sql;
    f.ListView1_ColumnClick(4);
    // The rows come in date order, with row 4's NULL first. As text, 01/02/2026 (row 5) would sort
    // before 05/01/2026 (row 1).
    EXPECT_EQ(columna(f, 1), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1"),
                                          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("2")}));
    EXPECT_EQ(f.sql, antes);
    f.ListView1_ColumnClick(4);
    EXPECT_EQ(columna(f, 1).first(), QStringLiteral("4"));
}

// F12 on an article records it as missing at the server's time, whatever order the workstation
// writes dates in; the insert does not carry the day in that order.
TEST_F(FrmCons3, F12AnotaElFaltanteConLaHoraDelServidorEnCadaOrdenDeFecha) {
    // Runs the body once for each workstation date order and day, with the clock fixed.
    testsupport::enCadaOrdenYDia(fixedNow().time(), [&](const QDate& dia) {
        ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_FALTANTES"));
        QStringList enviadas;
        // Records every statement sent, so none can be shown to carry the day written in the
        // workstation's order.
        ModGlobal::gDB.gCnn().setObserver([&](const QString& t) { enviadas << t; });
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("como un faltante de stock?"), platform::answer::Yes);
        Lib_FrmCons3 f;
        f.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO");
        f.Form_Load();
        f.show();
        f.seleccionar(1);
        QTest::keyClick(f.ListView1, Qt::Key_F12);
        // Removed before the checks, so only statements caused by the key press are examined.
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        EXPECT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")).toInt(), 1);
        // FechaHora holds the day of this run at the fixed time.
        EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES")).toString(),
                  QDateTime(dia, fixedNow().time()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // No error was logged while saving the missing article.
        EXPECT_EQ(scalar(kEmpresa, QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 0);
        for (const QString& t : enviadas)
            EXPECT_FALSE(testsupport::conFechaRegional(t, dia)) << t.toStdString();
    });
}

TEST_F(FrmCons3, EnterEligeLaFilaYDevuelveLasColumnas) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.CmpsDevueltos =
        QStringList{QStringLiteral("SALDO"), QStringLiteral("codigo"), QStringLiteral("NO_EXISTE")};
    f.Form_Load();
    f.seleccionar(2);
    tecla(f.ListView1, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_TRUE(f.Valores.has_value());
    // SALDO comes as the list shows it ("  20"); "codigo" matches CODIGO regardless of case; an
    // unknown field gives an empty string.
    EXPECT_EQ(*f.Valores, (QVariantList{QStringLiteral("  20"), QStringLiteral("2"), QString()}));
    // With CampoDevuelto blank the value returned is the last one taken.
    EXPECT_EQ(f.ValorDevuelto.toString(), QString());

    Lib_FrmCons3 g;
    g.sql = consultaClientes();
    g.CmpsDevueltos = QStringList{QStringLiteral("SALDO"), QStringLiteral("CODIGO")};
    g.Form_Load();
    g.seleccionar(3);
    tecla(g.ListView1, Qt::Key_Return);
    // The last field taken, CODIGO, becomes the returned value when CampoDevuelto is blank.
    EXPECT_EQ(g.ValorDevuelto.toString(), QStringLiteral("3"));
    g.Valores = QVariantList();
    g.CampoDevuelto = QStringLiteral("RAZON_SOCIAL");
    g.seleccionar(1);
    g.CmdAceptar_Click();
    // With CampoDevuelto set, Aceptar returns that field of the selected row.
    EXPECT_EQ(g.ValorDevuelto.toString(), QStringLiteral("O'BRIEN HNOS"));
}

TEST_F(FrmCons3, ConCasillasDevuelveLasMarcadasEnOrden) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.CheckBoxes = true;
    f.sql = consultaClientes();
    f.ValorDevuelto = QStringLiteral("antes");
    f.Form_Load();
    for (int r : {5, 2, 4}) {
        f.seleccionar(r);
        // Space toggles the mark on the selected row; the rows are marked out of order.
        tecla(f.ListView1, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    }
    EXPECT_TRUE(f.lista().fila(2).marcada);
    tecla(f.ListView1, Qt::Key_Return);
    ASSERT_TRUE(f.Valores.has_value());
    // Marked codes come back in row order, not in marking order.
    EXPECT_EQ(*f.Valores, (QVariantList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
    // With check boxes, ValorDevuelto is left as it was, and CampoDevuelto, never set, ends as
    // CODIGO.
    EXPECT_EQ(f.ValorDevuelto.toString(), QStringLiteral("antes"));
    EXPECT_EQ(f.CampoDevuelto, QStringLiteral("CODIGO"));
}

TEST_F(FrmCons3, EscCancelaYSueltaLosResultados) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.CmpsDevueltos = QStringList{QStringLiteral("CODIGO")};
    f.ValorDevuelto = QStringLiteral("x");
    f.Form_Load();
    tecla(f.ListView1, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(f.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(f.Valores.has_value());
    // Esc rejects, clears ValorDevuelto, and leaves Valores and CmpsDevueltos absent.
    EXPECT_FALSE(f.CmpsDevueltos.has_value());
}

TEST_F(FrmCons3, TeclasDeLetrasVanALaCajaDeBusqueda) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.Form_Load();
    f.CmbSearch_GotFocus(1);
    tecla(f.ListView1, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    tecla(f.ListView1, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    EXPECT_EQ(f.CmbSearch[1]->currentText(), QStringLiteral("DE"));
    // Letters typed in the grid go, upper-cased, to the box that last had focus. "DE" then selects
    // row 3, the first name starting with it.
    EXPECT_EQ(f.lista().seleccionada, 3);
}

TEST_F(FrmCons3, CantidadesConInsertYDelete) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.CheckBoxes = true;
    f.UsaCantidades = true;
    // The column titled [**Cantidad**] holds each row's quantity.
    f.sql = QStringLiteral("SELECT CODIGO, '' AS [**Cantidad**] FROM VT_CLIENTES");
    f.Form_Load();
    f.seleccionar(1);
    tecla(f.ListView1, Qt::Key_Insert);
    // Insert sets a quantity of 1 and marks the row; Delete sets 0.00 and unmarks it.
    EXPECT_EQ(f.lista().valor(1, 2), QStringLiteral("1.0"));
    EXPECT_TRUE(f.lista().fila(1).marcada);
    tecla(f.ListView1, Qt::Key_Delete);
    EXPECT_EQ(f.lista().valor(1, 2), QStringLiteral("0.00"));
    EXPECT_FALSE(f.lista().fila(1).marcada);
    for (const std::optional<QString>& respuesta :
         {std::optional<QString>(QStringLiteral("2.5")), std::optional<QString>(QStringLiteral("0")),
          std::optional<QString>()}) {
        op.expectInput(QStringLiteral("Ingrese la Cantidad del Articulo"), respuesta);
        tecla(f.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
        // Shift+Insert asks for the quantity: "2.5" shows as "2.50", while "0" and a cancelled
        // prompt both leave "0.00". The row stays marked each time.
        EXPECT_EQ(f.lista().valor(1, 2),
                  respuesta == QStringLiteral("2.5") ? QStringLiteral("2.50") : QStringLiteral("0.00"));
        EXPECT_TRUE(f.lista().fila(1).marcada);
    }
    // Nothing was accepted, so Cantidades stays empty.
    EXPECT_TRUE(f.Cantidades.has_value() && f.Cantidades->isEmpty());
}

TEST_F(FrmCons3, AnchosGuardadosAlDescargarYLeidosAlCargar) {
    ScriptedOperator op;
    {
        Lib_FrmCons3 f;
        f.sql = consultaClientes();
        f.GrabarCfg = true;
        f.Form_Load();
        // 3000 / 15 = 200 pixels; unloading with GrabarCfg stores it as 3000.
        f.ListView1->horizontalHeader()->resizeSection(1, 3000 / 15);
        f.Form_Unload();
    }
    const QByteArray escrito = testsupport::readBytes(AnchosColumnas::archivo());
    EXPECT_TRUE(escrito.startsWith("\"VT_CLIENTES\",\"")) << escrito.constData();
    EXPECT_TRUE(escrito.endsWith("|\"\r\n"));
    // One record with four widths, each ended by '|'.
    EXPECT_EQ(escrito.count('|'), 4);
    {
        Lib_FrmCons3 f;
        f.sql = consultaClientes();
        f.Form_Load();
        // The stored width is read back on load and shown as 200 pixels.
        EXPECT_EQ(f.lista().columnas[1].ancho, 3000);
        EXPECT_EQ(f.ListView1->horizontalHeader()->sectionSize(1), 3000 / 15);
        f.ListView1->horizontalHeader()->resizeSection(1, 500 / 15);
        f.Form_Unload(); // GrabarCfg off: nothing written
    }
    EXPECT_EQ(testsupport::readBytes(AnchosColumnas::archivo()), escrito);
}

TEST_F(FrmCons3, MedidasDeLaVentana) {
    const auto m = Lib_FrmCons3::calcularMedidas({1000, 1000, 1000, 1000}, 20000);
    // Four columns of 1000 give boxes 50 narrower than their columns, each placed at the running
    // sum of the widths before it.
    EXPECT_EQ(m.anchoCajas, (QList<int>{950, 950, 950, 950}));
    EXPECT_EQ(m.izquierdaCajas, (QList<int>{0, 1000, 2000, 3000}));
    // Here the list is 360 wider than the columns' sum, and the dialog 280 wider than the list.
    EXPECT_EQ(m.anchoLista, 4360);
    EXPECT_EQ(m.anchoPicFields, 4360);
    EXPECT_EQ(m.maximoScroll, 2904);
    EXPECT_EQ(m.anchoDialogo, 4640);
    const auto grande = Lib_FrmCons3::calcularMedidas({20000, 20000}, 20000);
    // With 40000 of columns against the 20000 limit, the dialog stops at 19520 and the scroll
    // range at 32700.
    EXPECT_EQ(grande.maximoScroll, 32700);
    EXPECT_EQ(grande.anchoDialogo, 19520);
}

TEST_F(FrmCons3, ElServicioMuestraLaListaRegistrada) {
    registrarDialogosConsulta();
    ScriptedOperator op;
    // When the dialog goes modal, the script types "acmex" and presses Enter; only row 6 starts
    // with it.
    op.onModal(QStringLiteral("Lib_FrmCons3"), [](QObject* o) {
        auto* f = qobject_cast<Lib_FrmCons3*>(o);
        f->CmbSearch[1]->setEditText(QStringLiteral("acmex"));
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f->ListView1, &ev);
        return f->result();
    });
    auto d = crearConsultaDialogo();
    d->sql = consultaClientes();
    d->CampoDevuelto = QStringLiteral("CODIGO");
    d->mostrar();
    EXPECT_EQ(d->ValorDevuelto.toString(), QStringLiteral("6"));
    d->descargar();
    // Factories reset, so later tests do not get the registered dialogs.
    setConsultaDialogoFactory({});
    setConsultaArbolFactory({});
}

TEST_F(FrmCons3, ListaDeOpcionesLlenadaPorElServicio) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.CheckBoxes = true;
    f.Form_Load();
    f.llenarLista(QStringLiteral("Elija"), {{QStringLiteral("Uno"), false}, {QStringLiteral("Dos"), true}});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Elija"));
    // A list filled by llenarLista hides CmdNueva and uses the title as its only column.
    EXPECT_TRUE(f.CmdNueva->isHidden());
    EXPECT_EQ(f.lista().columnas[0].titulo, QStringLiteral("Elija"));
    f.CmdTodos_Click();
    f.CmdAceptar_Click();
    // After CmdTodos_Click, only "Uno", which started unmarked, is returned.
    EXPECT_EQ(*f.Valores, QVariantList{QStringLiteral("Uno")});
}

} // namespace

namespace {

TEST_F(FrmCons3, UnaListaLargaLeeSoloLoQueMuestraYBusca) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaLarga();
    f.Form_Load();
    // The first rows come with the open; the rest wait until the list reaches them.
    EXPECT_EQ(f.lista().cantidadFilas(), 200);
    EXPECT_FALSE(f.lista().filas.completa());
    EXPECT_EQ(f.ListView1->model()->rowCount(), 200);
    EXPECT_TRUE(f.ListView1->model()->canFetchMore(QModelIndex()));
    // The search reads on to the rows the list has not reached yet.
    const QString ultima = QStringLiteral("CLIENTE 0250");
    // Lower case still finds the upper-case name, after reading the unread rows.
    f.CmbSearch[0]->setEditText(ultima.toLower());
    const int r = f.lista().seleccionada;
    EXPECT_EQ(r, 250);
    EXPECT_EQ(f.lista().valor(r, 1), ultima);
    EXPECT_TRUE(f.lista().filas.completa());
    EXPECT_EQ(f.ListView1->model()->rowCount(), 250);
    EXPECT_EQ(f.ListView1->currentIndex().row(), 249);
    EXPECT_EQ(celda(f, 249, 0).toString(), ultima);
    // Searching reads cells, not whole rows: only rows the view asked for were formatted.
    EXPECT_LT(f.lista().filas.formateadas(), 100);
}

TEST_F(FrmCons3, LaVistaPideMasFilasAlLlegarAlFinal) {
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaLarga();
    f.Form_Load();
    f.show();
    QApplication::processEvents();
    QScrollBar* barra = f.ListView1->verticalScrollBar();
    // Keeps scrolling to the bottom while the bar can move or more rows can be fetched.
    while (barra->value() < barra->maximum() || f.ListView1->model()->canFetchMore(QModelIndex())) {
        const int antes = f.ListView1->model()->rowCount();
        barra->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        // Stops if a scroll brings no rows and the bar is already at its end, so the loop cannot
        // run forever.
        if (f.ListView1->model()->rowCount() == antes && barra->value() == barra->maximum()) break;
    }
    EXPECT_EQ(f.ListView1->model()->rowCount(), 250);
    EXPECT_TRUE(f.lista().filas.completa());
    f.hide();
}

// A piece of rows that fails to read goes to the operator: retry reads it again; any other
// answer keeps the rows read and stops reading.
TEST_F(FrmCons3, UnTramoQueNoSeLeeVaAlOperador) {
    const QString larga = consultaLarga();
    for (const int respuesta : {int(platform::answer::Retry), int(platform::answer::Abort)}) {
        ScriptedOperator op;
        Lib_FrmCons3 f;
        f.sql = larga;
        f.Form_Load();
        // The next read fails once, so the fetch below raises the operator's box.
        ModGlobal::gDB.gCnn().failNextOperations(1);
        op.expectMsgBox(QStringLiteral("General network error"), respuesta);
        f.ListView1->model()->fetchMore(QModelIndex());
        const bool reintento = respuesta == platform::answer::Retry;
        // Retry reads the piece again and finishes the list; Abort keeps the 200 rows read. Either
        // way, nothing more is offered to fetch.
        EXPECT_EQ(f.ListView1->model()->rowCount(), reintento ? 250 : 200);
        EXPECT_EQ(f.ListView1->model()->canFetchMore(QModelIndex()), false);
        ASSERT_EQ(op.shown.size(), 1u);
        // The failure is shown with Abort, Retry and Ignore buttons and a critical icon.
        EXPECT_EQ(op.shown[0].buttons, platform::mb::AbortRetryIgnore | platform::mb::Critical);
    }
}

} // namespace

namespace {

// What a person types into a search box, key by key, and what the box and the list do with it.
struct Tecleo {
    const char* nombre;
    int caja;            // the search box, over column caja + 1
    const char* texto;   // typed as key presses
    bool f5;             // then F5 re-runs the query with the typed text
    QStringList codigos; // the list's codes afterwards (with F5), or the selected row's code
};

// gtest prints each case by its name.
void PrintTo(const Tecleo& t, std::ostream* os) {
    *os << t.nombre;
}

class TecleoEnCajas : public FrmCons3, public ::testing::WithParamInterface<Tecleo> {
protected:
    void SetUp() override {
        FrmCons3::SetUp();
        // Adds a name with Ñ, a balance of 10.5, and a name containing "44" twice over, for the
        // typing cases.
        ModGlobal::gDB.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO VT_CLIENTES VALUES ('   7', 'MUÑOZ Y CIA', 10.5, NULL);"
                           "INSERT INTO VT_CLIENTES VALUES ('   8', 'ALMACEN 44', 44, NULL);"
                           "INSERT INTO VT_CLIENTES VALUES ('   9', 'KIOSCO 1443', 105, NULL);"));
        ASSERT_EQ(ModGlobal::gDB.gCnn().errors().Count(), 0);
    }
};

TEST_P(TecleoEnCajas, CadaTeclaEscribeEnLaCaja) {
    const Tecleo& t = GetParam();
    ScriptedOperator op;
    Lib_FrmCons3 f;
    f.sql = consultaClientes();
    f.Form_Load();
    // The box itself holds the focus (its line edit defers to it), so keys arrive there.
    QComboBox* caja = f.CmbSearch[t.caja];
    testsupport::teclear(caja, QString::fromUtf8(t.texto));
    EXPECT_EQ(f.CmbSearch[t.caja]->currentText(), QString::fromUtf8(t.texto));
    if (t.f5) {
        QTest::keyClick(caja, Qt::Key_F5);
        EXPECT_EQ(columna(f, 1), t.codigos) << f.sql.toStdString();
        EXPECT_TRUE(f.CmbSearch[t.caja]->currentText().isEmpty());
    } else {
        // Without F5, the code of the row the typing selected.
        EXPECT_EQ(QStringList{f.lista().valor(f.lista().seleccionada, 1)}, t.codigos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Busqueda, TecleoEnCajas,
    ::testing::Values(Tecleo{"EnieSeleccionaLaFila", 1, "muñoz", false, {QStringLiteral("7")}},
                      Tecleo{"EnieFiltra", 1, "MUÑ", true, {QStringLiteral("7")}},
                      Tecleo{"PuntoDecimalFiltra", 2, "10.5", true, {QStringLiteral("7")}},
                      Tecleo{"SinPuntoEsOtroNumero", 2, "105", true, {QStringLiteral("9")}},
                      Tecleo{
                          "AsteriscoEsComodin", 1, "*44", true, {QStringLiteral("8"), QStringLiteral("9")}},
                      Tecleo{"ApostrofeFiltra", 1, "o'b", true, {QStringLiteral("1")}}),
    [](const ::testing::TestParamInfo<Tecleo>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// The operator opens the list, searches with F5 several times, in more than one box, and
// closes the dialog. The window tree reads the list's column titles while it is torn down (the
// header lays itself out again as it hides), so none of it may outlive the list: under the
// address sanitizer (scripts/asan) or valgrind (the test lookup_forms_valgrind) a read of the
// list after it went stops the run.
TEST_F(FrmCons3, SeCierraDespuesDeVariasBusquedas) {
    for (const Cierre c : kCierres) {
        SCOPED_TRACE(nombreCierre(c));
        ScriptedOperator op;
        auto f = std::make_unique<Lib_FrmCons3>();
        f->sql = consultaClientes();
        f->Form_Load();
        f->show();
        QApplication::processEvents();
        // Each F5 narrows the previous filter; box 2's "3" then leaves only row 3.
        const std::pair<int, const char*> busquedas[] = {{1, "d"}, {1, "desc"}, {1, "descuento 5"}, {2, "3"}};
        for (const auto& [caja, texto] : busquedas) {
            f->CmbSearch[caja]->setFocus();
            QTest::keyClicks(f->CmbSearch[caja], QString::fromLatin1(texto));
            QTest::keyClick(f->CmbSearch[caja], Qt::Key_F5);
            QApplication::processEvents();
        }
        EXPECT_EQ(columna(*f, 1), QStringList{QStringLiteral("3")});
        EXPECT_EQ(f->ListView1->model()->headerData(1, Qt::Horizontal).toString(),
                  QStringLiteral("RAZON_SOCIAL"));
        cerrar(*f, f->ListView1, c);
        QApplication::processEvents();
        // Only ALaVista leaves the dialog up when it is destroyed.
        EXPECT_EQ(f->isVisible(), c == Cierre::ALaVista);
        // Destroying the dialog here, after the searches, is the teardown whose reads of the list
        // must not outlive it.
        f.reset();
        QApplication::processEvents();
    }
}

} // namespace
