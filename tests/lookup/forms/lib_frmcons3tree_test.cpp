/*
 * Tests the tree lookup dialog Lib_FrmCons3Tree against a sandbox company database. Each test
 * loads a statement through cargar, which sets sql, CampoDevuelto and CheckBoxes and then calls
 * Form_Load. It then inspects nodes by code through nodos, nodo and codigoDe, where a node's key
 * is "A" followed by its code and "A" alone is the root captioned "Consulta...". Tests drive the
 * dialog through the search combo, the tree, the buttons and keys, while a ScriptedOperator
 * answers message boxes and modal windows so that reports can be counted. The CODIGOS table's
 * ORDEN column fixes the order in which the tree receives rows.
 */
#include "lookup/forms/lib_frmcons3tree.h"

#include "lookup/dialogos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include "cierre.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ModGlobal::gDB;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// Families that nest by the greatest shorter code before them (0301 has no 03), cost centres
// and accounts with right-aligned codes, a code with an apostrophe, and positions (these alone:
// the demo's own positions are taken away).
const char* const kDatos = R"(
DELETE FROM V_TA_FAMILIAS;
DELETE FROM TA_CCOSTO;
DELETE FROM MA_CUENTAS;
DELETE FROM MA_POSICIONES;
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES
    ('01', 'Bebidas'), ('0101', 'Gaseosas'), ('010101', 'Colas'),
    ('02', 'Almacen'), ('0201', 'Harinas'), ('0301', 'Huerfana'), ('04', NULL);
INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES
    ('   7', 'Ventas'), ('A''1', 'O''Brien'), ('  10', 'Administracion');
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Caja'), ('   7', 'Duplicada');
DELETE FROM MA_POSICIONES;
INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('P1', 'Estante 1'), ('P12', 'Estante 12');
CREATE TABLE CODIGOS (CODIGO VARCHAR(20) COLLATE MSSQL NULL, DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
                      ORDEN INT NOT NULL);
)";

class ArbolConsulta : public testsupport::DbSandbox {
protected:
    // createDb runs the three scripts in the order given, so the DELETE statements in kDatos clear
    // what demo.sql inserted before the test rows go in.
    void SetUp() override {
        DbSandbox::SetUp();
        createDb(QStringLiteral("EMPRESA"),
                 {leer("company.sql"), leer("demo.sql"), QString::fromUtf8(kDatos)});
        openMain(QStringLiteral("EMPRESA"));
        // The plain tables, not the views of users without administrator rights.
        gDB.gEsAdmin = true;
    }

    static QString leer(const char* f) {
        return testsupport::scriptDb(f);
    }

    // Rows of CODIGOS in the order given.
    void codigos(const std::vector<std::pair<const char*, const char*>>& filas) {
        // Starts at 0 and is pre-incremented, so the first row gets ORDEN 1 and codigosEnOrden
        // returns rows exactly in the order listed here.
        int orden = 0;
        for (const auto& [codigo, descripcion] : filas) {
            QString text =
                QStringLiteral("INSERT INTO CODIGOS (CODIGO, DESCRIPCION, ORDEN) VALUES (%1, %2, %3)")
                    .arg(codigo ? DB_Dll::SQLValue(QString::fromUtf8(codigo)) : QStringLiteral("NULL"),
                         DB_Dll::SQLValue(QString::fromUtf8(descripcion)))
                    .arg(++orden);
            gDB.EjecutaConsultaSQL(text);
            // An ASSERT in a void helper returns only from the helper: the remaining rows are not
            // inserted, the failing statement is printed, and the calling test keeps running.
            ASSERT_EQ(gDB.gCnn().errors().Count(), 0) << text.toStdString();
        }
    }

    static QString codigosEnOrden() {
        return QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CODIGOS ORDER BY ORDEN");
    }

    // The code of each node's parent, by the node's code ("" is the root).
    static std::map<QString, QString> padres(const Lib_FrmCons3Tree& f) {
        // The root has no parent and so never appears as a key; top-level nodes map to the root's
        // code, an empty string.
        std::map<QString, QString> out;
        for (QTreeWidgetItem* n : f.nodos())
            if (n->parent()) out[Lib_FrmCons3Tree::codigoDe(n)] = Lib_FrmCons3Tree::codigoDe(n->parent());
        return out;
    }

    // Keeps the order of nodos(), which the tests expect to be the root first and then the nodes
    // in the order they were added.
    static QStringList textos(const Lib_FrmCons3Tree& f) {
        QStringList out;
        for (QTreeWidgetItem* n : f.nodos())
            out << n->text(0);
        return out;
    }

    // Form_Load must come after the three assignments because it is what builds the tree from
    // them.
    static void cargar(Lib_FrmCons3Tree& f, const QString& sql, const QString& campo = QString(),
                       bool checks = false) {
        f.sql = sql;
        f.CampoDevuelto = campo;
        f.CheckBoxes = checks;
        f.Form_Load();
    }

    static void elegir(Lib_FrmCons3Tree& f, const QString& codigo) {
        // The empty code gives the key "A", so elegir(f, "") selects the root.
        QTreeWidgetItem* n = f.nodo(QStringLiteral("A") + codigo);
        ASSERT_NE(n, nullptr) << codigo.toStdString();
        f.TreeV->setCurrentItem(n);
    }

    // Setting the edit text directly is enough to trigger the select-as-you-type behaviour tested
    // further down.
    static void teclear(Lib_FrmCons3Tree& f, const QString& texto) { f.CmbSearch[0]->setEditText(texto); }
    // F5 goes to the search combo, which is where the dialog runs its search.
    static void f5(Lib_FrmCons3Tree& f) { QTest::keyClick(f.CmbSearch[0], Qt::Key_F5); }
};

TEST_F(ArbolConsulta, FamiliesNestUnderTheGreatestShorterCodeBeforeThem) {
    Lib_FrmCons3Tree f;
    cargar(f, QStringLiteral("SELECT * FROM V_TA_FAMILIAS"));

    // 0301 has no 03 before it, so it lands under 02, the greatest shorter code added before it;
    // 04 with a NULL description is still a node.
    const std::map<QString, QString> esperado{
        {QStringLiteral("01"), QString()},
        {QStringLiteral("0101"), QStringLiteral("01")},
        {QStringLiteral("010101"), QStringLiteral("0101")},
        {QStringLiteral("02"), QString()},
        {QStringLiteral("0201"), QStringLiteral("02")},
        {QStringLiteral("0301"), QStringLiteral("02")},
        {QStringLiteral("04"), QString()},
    };
    EXPECT_EQ(padres(f), esperado);
    // A NULL description leaves only the code and the separator, "04 - ".
    EXPECT_EQ(textos(f), (QStringList{QStringLiteral("Consulta..."), QStringLiteral("01 - Bebidas"),
                                      QStringLiteral("0101 - Gaseosas"), QStringLiteral("010101 - Colas"),
                                      QStringLiteral("02 - Almacen"), QStringLiteral("0201 - Harinas"),
                                      QStringLiteral("0301 - Huerfana"), QStringLiteral("04 - ")}));
    // The family builder's own statement replaced the caller's, as the data class left it.
    EXPECT_TRUE(f.sql.contains(QLatin1String("[relative] FROM dbo.V_TA_FAMILIAS b")));
    // With gEsAdmin set, no @Admin_ placeholder remains in the statement the dialog keeps.
    EXPECT_FALSE(f.sql.contains(QLatin1String("@Admin_"), Qt::CaseInsensitive));

    // Only the root starts open; a branch opens on request and shows its children.
    QTreeWidgetItem* raiz = f.nodo(QStringLiteral("A"));
    QTreeWidgetItem* bebidas = f.nodo(QStringLiteral("A01"));
    EXPECT_TRUE(raiz->isExpanded());
    EXPECT_FALSE(bebidas->isExpanded());
    // The three children are the top-level families 01, 02 and 04.
    EXPECT_EQ(raiz->childCount(), 3);
    f.TreeV->expandItem(bebidas);
    EXPECT_TRUE(bebidas->isExpanded());
    EXPECT_EQ(bebidas->child(0)->text(0), QStringLiteral("0101 - Gaseosas"));
    // After loading, the root is the current item until something else is chosen.
    EXPECT_EQ(f.TreeV->currentItem(), raiz);
}

struct CasoPrefijo {
    const char* nombre;
    std::vector<std::pair<const char*, const char*>> filas;
    // The empty string as a parent's code means the node hangs from the root.
    std::vector<std::pair<const char*, const char*>> padres; // code, parent's code
};

TEST_F(ArbolConsulta, OtherTablesNestByTheLongestPrefixAlreadyInTheTree) {
    // In the parent-listed-later case, 12 comes before 1, so 1 is not in the tree yet and both end
    // up under the root. Under longest prefix, 123 goes under 12 rather than 1, and 13 goes under
    // 1 because 12 is not a prefix of it.
    const std::vector<CasoPrefijo> casos{
        {"longer code under shorter", {{"1", "uno"}, {"10", "diez"}}, {{"1", ""}, {"10", "1"}}},
        {"prefix ignores case", {{"AB", "ab"}, {"ab1", "ab1"}}, {{"AB", ""}, {"ab1", "AB"}}},
        {"parent listed later", {{"12", "doce"}, {"1", "uno"}}, {{"12", ""}, {"1", ""}}},
        {"longest prefix wins",
         {{"1", "a"}, {"12", "b"}, {"123", "c"}, {"13", "d"}},
         {{"1", ""}, {"12", "1"}, {"123", "12"}, {"13", "1"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // CODIGOS is emptied for each case so that rows from one case cannot become parents in the
        // next.
        gDB.EjecutaConsultaSQL(QStringLiteral("DELETE FROM CODIGOS"));
        codigos(c.filas);
        Lib_FrmCons3Tree f;
        cargar(f, codigosEnOrden());
        std::map<QString, QString> esperado;
        for (const auto& [codigo, padre] : c.padres)
            esperado[QString::fromUtf8(codigo)] = QString::fromUtf8(padre);
        EXPECT_EQ(padres(f), esperado);
    }
}

TEST_F(ArbolConsulta, NoRowsOrAStatementThatFailsLeaveTheRootAlone) {
    {
        Lib_FrmCons3Tree f;
        // WHERE 1 = 0 returns no rows but is a valid statement, so no message is expected.
        cargar(f, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE 1 = 0"));
        EXPECT_EQ(textos(f), QStringList{QStringLiteral("Consulta...")});
    }
    ScriptedOperator op;
    // The single report for the missing table is answered with Abort; any message that is not
    // expected here would fail the test.
    op.expectMsgBox(QStringLiteral("NO_EXISTE"), answer::Abort);
    Lib_FrmCons3Tree f;
    cargar(f, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM NO_EXISTE"));
    EXPECT_EQ(textos(f), QStringList{QStringLiteral("Consulta...")});
    // One report, from the data class; the tree does not report the same failure again.
    EXPECT_EQ(op.shown.size(), 1u);
}

TEST_F(ArbolConsulta, ARowThatCannotBeANodeIsReportedAndIgnoreSkipsIt) {
    // A duplicate code, then a null code, between good rows.
    codigos({{"1", "uno"}, {"1", "otra vez"}, {nullptr, "sin codigo"}, {"2", "dos"}});
    struct Caso {
        int respuesta;
        QStringList textos;
        size_t avisos;
    };
    // Ignore skips both bad rows and still adds "2", with two reports. Abort ends the building at
    // the duplicate, so only "1" is added and the null-code row never produces its report.
    const std::vector<Caso> casos{
        {answer::Ignore,
         {QStringLiteral("Consulta..."), QStringLiteral("1 - uno"), QStringLiteral("2 - dos")},
         2},
        {answer::Abort, {QStringLiteral("Consulta..."), QStringLiteral("1 - uno")}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("(35602)"), c.respuesta);
        // The second report, raised by the null-code row, is expected only when the first one was
        // answered with Ignore.
        if (c.avisos > 1) op.expectMsgBox(QStringLiteral("(94)"), c.respuesta);
        Lib_FrmCons3Tree f;
        cargar(f, codigosEnOrden());
        EXPECT_EQ(textos(f), c.textos);
        ASSERT_EQ(op.shown.size(), c.avisos);
        // The first report's title names ArmarTreeVAutomatico, the tree builder that raised it.
        EXPECT_TRUE(op.shown[0].title.contains(QLatin1String("ArmarTreeVAutomatico")));
    }
}

struct CasoEleccion {
    const char* campo;
    const char* sql;
    // The code is given without the "A" key prefix and is passed to elegir as it is.
    const char* codigo; // the node chosen; "" is the root
    QVariant esperado;
};

TEST_F(ArbolConsulta, AcceptingOneNodeReturnsTheStoredValueOfTheTableThatOwnsTheField) {
    const char* ccosto = "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO";
    const char* cuentas = "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO";
    // Choosing the root returns an empty value. P1 under CODIGO also returns empty, because
    // neither the cost centres nor the accounts hold a code P1. DESCRIPCION belongs to no table,
    // so the preset "antes" stays.
    const std::vector<CasoEleccion> casos{
        {"IDFAMILIA", "SELECT * FROM V_TA_FAMILIAS", "0101", QStringLiteral("0101")},
        {"IdFamilia", "SELECT * FROM V_TA_FAMILIAS", "", QString()},
        {"IDPOSICION", "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES", "P12", QStringLiteral("P12")},
        // The stored, right-aligned code comes back; cost centres are looked at before accounts.
        {"CODIGO", ccosto, "   7", QStringLiteral("   7")},
        {"CODIGO", ccosto, "A'1", QStringLiteral("A'1")},
        {"CODIGO", cuentas, "1101", QStringLiteral("1101")},
        {"CODIGO", "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES", "P1", QString()},
        // No table owns the field: the value stays as it was.
        {"DESCRIPCION", ccosto, "  10", QStringLiteral("antes")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.codigo);
        Lib_FrmCons3Tree f;
        // The preset value tells apart the cases that clear the result from those that leave it
        // alone.
        f.ValorDevuelto = QStringLiteral("antes");
        cargar(f, QString::fromUtf8(c.sql), QString::fromUtf8(c.campo));
        elegir(f, QString::fromUtf8(c.codigo));
        f.CmdAceptar->click();
        EXPECT_EQ(f.ValorDevuelto, c.esperado);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
}

TEST_F(ArbolConsulta, ADoubleClickAcceptsAndCancelReturnsNothing) {
    Lib_FrmCons3Tree f;
    cargar(f, QStringLiteral("SELECT * FROM V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"));
    elegir(f, QStringLiteral("0201"));
    // Emitting the signal directly stands in for a real double click on the current item.
    emit f.TreeV->itemDoubleClicked(f.TreeV->currentItem(), 0);
    EXPECT_EQ(f.ValorDevuelto, QVariant(QStringLiteral("0201")));

    struct Salida {
        const char* nombre;
        std::function<void(Lib_FrmCons3Tree&)> hacer;
    };
    // Each way out must leave the dialog Rejected with all three outputs reset.
    const std::vector<Salida> salidas{
        {"button", [](Lib_FrmCons3Tree& d) { d.CmdCancelar->click(); }},
        {"escape", [](Lib_FrmCons3Tree& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"window closed", [](Lib_FrmCons3Tree& d) { d.close(); }},
    };
    for (const auto& s : salidas) {
        SCOPED_TRACE(s.nombre);
        Lib_FrmCons3Tree d;
        cargar(d, QStringLiteral("SELECT * FROM V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), true);
        // The tick and both preset outputs give every exit something to clear: ValorDevuelto must
        // end as an empty string, and Valores and CmpsDevueltos as no value.
        d.nodo(QStringLiteral("A01"))->setCheckState(0, Qt::Checked);
        d.ValorDevuelto = QStringLiteral("01");
        d.CmpsDevueltos = QStringList{QStringLiteral("X")};
        s.hacer(d);
        EXPECT_EQ(d.ValorDevuelto, QVariant(QString()));
        EXPECT_FALSE(d.Valores.has_value());
        EXPECT_FALSE(d.CmpsDevueltos.has_value());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST_F(ArbolConsulta, ATickReachesSixLevelsBelowAndAcceptanceListsTheTickedCodes) {
    // Codes 1 to 1234567 form a chain seven levels deep below the root, and "  9" is a separate
    // top-level node.
    codigos({{"1", "a"},
             {"12", "b"},
             {"123", "c"},
             {"1234", "d"},
             {"12345", "e"},
             {"123456", "f"},
             {"1234567", "g"},
             {"2", "h"},
             {"  9", "right-aligned"}});
    Lib_FrmCons3Tree f;
    cargar(f, codigosEnOrden(), QStringLiteral("CODIGO"), true);
    // Ticking the root reaches 123456, six levels down, but not 1234567, which sits seven levels
    // down and stays unticked.
    f.nodo(QStringLiteral("A"))->setCheckState(0, Qt::Checked);
    QStringList marcados;
    for (QTreeWidgetItem* n : f.nodos())
        if (n->checkState(0) == Qt::Checked) marcados << Lib_FrmCons3Tree::codigoDe(n);
    // The root's seventh level down keeps its state.
    EXPECT_EQ(marcados, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("12"),
                                     QStringLiteral("123"), QStringLiteral("1234"), QStringLiteral("12345"),
                                     QStringLiteral("123456"), QStringLiteral("2"), QStringLiteral("  9")}));
    // Unticking a node unticks what lies below it.
    f.nodo(QStringLiteral("A123"))->setCheckState(0, Qt::Unchecked);
    // Unticking propagates downwards only: 123456 below 123 clears, while 12 above it stays
    // ticked.
    EXPECT_EQ(f.nodo(QStringLiteral("A123456"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f.nodo(QStringLiteral("A12"))->checkState(0), Qt::Checked);

    // The accepted list is root "", 1, 12, 2 and "9": 123 and its descendants were unticked,
    // 1234567 was never ticked, and "  9" comes back trimmed.
    f.CmdAceptar->click();
    ASSERT_TRUE(f.Valores.has_value());
    // Codes come back trimmed.
    EXPECT_EQ(*f.Valores, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("12"),
                                       QStringLiteral("2"), QStringLiteral("9")}));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(ArbolConsulta, TickedPositionsReturnTheirStoredValueAndSkipWhatIsNotAPosition) {
    Lib_FrmCons3Tree f;
    // The UNION adds a row P9 that is not in MA_POSICIONES, so it is a node but not a position.
    cargar(f,
           QStringLiteral(
               "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES UNION ALL SELECT 'P9', 'no existe'"),
           QStringLiteral("IDPOSICION"), true);
    f.nodo(QStringLiteral("A"))->setCheckState(0, Qt::Checked);
    f.ValorDevuelto = QStringLiteral("sin tocar");
    f.CmdAceptar->click();
    ASSERT_TRUE(f.Valores.has_value());
    // Only the stored positions come back; the ticked root and P9 are left out.
    EXPECT_EQ(*f.Valores, (QStringList{QStringLiteral("P1"), QStringLiteral("P12")}));
    // In tick mode, accepting fills Valores and leaves ValorDevuelto as it was.
    EXPECT_EQ(f.ValorDevuelto, QVariant(QStringLiteral("sin tocar")));
}

struct CasoBusqueda {
    const char* nombre;
    const char* sql;
    QStringList textos; // typed and F5 after each
    const char* sqlFinal;
    QStringList codigos; // codes in the tree afterwards, root left out
};

TEST_F(ArbolConsulta, F5FiltersTheStatementByDescriptionAndTheTypedTextStaysInsideThePattern) {
    const auto ts = [](std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l)
            out << QString::fromUtf8(s);
        return out;
    };
    // The filter goes in before ORDER BY, leaving a double blank in front of it, or is appended
    // with a trailing blank. A later search adds " and", an existing WHERE also gets " and", and
    // apostrophes in the text are doubled. ORDERS as an alias is not taken for ORDER BY.
    const std::vector<CasoBusqueda> casos{
        {"before the ordering part", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY DESCRIPCION",
         ts({"ven"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO  where Descripcion like '%ven%' ORDER BY DESCRIPCION",
         ts({"   7"})},
        {"appended without ordering", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO", ts({"a"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where Descripcion like '%a%' ", ts({"   7", "  10"})},
        {"searches add up", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO", ts({"a", "min"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO  where Descripcion like '%a%'  and Descripcion like "
         "'%min%' "
         "ORDER BY CODIGO",
         ts({"  10"})},
        {"a where already there", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO <> '  10'",
         ts({"a"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO <> '  10' and Descripcion like '%a%' ",
         ts({"   7"})},
        {"an apostrophe is text", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO", ts({"o'b"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where Descripcion like '%o''b%' ", ts({"A'1"})},
        {"an injection attempt finds nothing", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO",
         ts({"x' OR 1=1; DELETE FROM TA_CCOSTO --"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO where Descripcion like '%x'' OR 1=1; DELETE FROM "
         "TA_CCOSTO --%' ",
         ts({})},
        {"an alias holding order", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDERS", ts({"v"}),
         "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDERS where Descripcion like '%v%' ", ts({"   7"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lib_FrmCons3Tree f;
        cargar(f, QString::fromUtf8(c.sql));
        for (const QString& t : c.textos) {
            teclear(f, t);
            f5(f);
            // The combo's text is cleared after every F5, so the next search starts from empty.
            EXPECT_EQ(f.CmbSearch[0]->currentText(), QString());
        }
        EXPECT_EQ(f.sql, QString::fromUtf8(c.sqlFinal));
        QStringList codigos;
        for (QTreeWidgetItem* n : f.nodos())
            if (n->parent()) codigos << Lib_FrmCons3Tree::codigoDe(n);
        EXPECT_EQ(codigos, c.codigos);
    }
    // Nothing typed changed the table.
    EXPECT_EQ(scalar(QStringLiteral("EMPRESA"), QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).toInt(), 3);
}

TEST_F(ArbolConsulta, F5OnFamiliesRebuildsTheWholeTreeAndRenewsTheTicks) {
    Lib_FrmCons3Tree f;
    cargar(f, QStringLiteral("SELECT * FROM V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), true);
    // Loading with ticks leaves Valores holding a list, so it can be appended to; the extra entry
    // shows F5 empties it.
    f.Valores->append(QStringLiteral("de antes"));
    teclear(f, QStringLiteral("Colas"));
    f5(f);
    // Eight nodes are the root and the seven families: F5 on families rebuilds everything and
    // ignores "Colas".
    EXPECT_EQ(f.nodos().size(), 8u);
    EXPECT_EQ(f.CmbSearch[0]->currentText(), QString());
    ASSERT_TRUE(f.Valores.has_value());
    EXPECT_TRUE(f.Valores->isEmpty());
    // CmdNueva also rebuilds the full tree of eight nodes.
    f.CmdNueva->click();
    EXPECT_EQ(f.nodos().size(), 8u);
}

TEST_F(ArbolConsulta, TypingSelectsTheFirstNodeWhoseCodeOrDescriptionBeginsWithIt) {
    Lib_FrmCons3Tree f;
    cargar(f, QStringLiteral("SELECT * FROM V_TA_FAMILIAS"));
    // The cases run in order on one dialog, so a case that matches nothing keeps the node chosen
    // by the case before. "zz" stays on 0201 and "[%'(*" stays on 02. "consulta" matches the
    // root's caption "Consulta...".
    const std::vector<std::pair<const char*, const char*>> casos{
        {"02", "02"},        // code, first in the order of adding
        {"01010", "010101"}, // deep node
        {"harI", "0201"},    // description, any case
        {"zz", "0201"},      // no match: the selection stays
        {"", ""},            // empty: the root
        {"Col", "010101"},
        {"consulta", ""}, // the root is matched on its whole text
        {"Alm", "02"},
        {"[%'(*", "02"}, // nothing special in the typed text
    };
    for (const auto& [texto, codigo] : casos) {
        SCOPED_TRACE(texto);
        teclear(f, QString::fromUtf8(texto));
        ASSERT_NE(f.TreeV->currentItem(), nullptr);
        EXPECT_EQ(Lib_FrmCons3Tree::codigoDe(f.TreeV->currentItem()), QString::fromUtf8(codigo));
    }
    // The chosen node's branch is open to show it.
    EXPECT_TRUE(f.nodo(QStringLiteral("A0101"))->isExpanded());
    EXPECT_TRUE(f.nodo(QStringLiteral("A01"))->isExpanded());
}

TEST_F(ArbolConsulta, TheServiceShowsTheRegisteredTreeAndReadsTheChoiceBack) {
    // Registers the factory that crearConsultaArbolDialogo uses to build the tree dialog.
    registrarConsultaArbol();
    ScriptedOperator op;
    op.onModal(QStringLiteral("Lib_FrmCons3Tree"), [](QObject* form) {
        auto* f = qobject_cast<Lib_FrmCons3Tree*>(form);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        // Loaded before it is shown.
        EXPECT_EQ(f->nodos().size(), 8u);
        // Typing "gase" selects 0101 Gaseosas, which is what the service reads back.
        QTest::keyClicks(f->CmbSearch[0], QStringLiteral("gase"));
        f->CmdAceptar->click();
        return f->result();
    });
    std::unique_ptr<ConsultaArbolDialogo> d = crearConsultaArbolDialogo();
    // The factory is cleared once the dialog exists, so later tests do not get this registration.
    setConsultaArbolFactory({});
    // The @Admin_ placeholder is handed to the dialog as it is.
    d->sql = QStringLiteral("SELECT * FROM @Admin_V_TA_FAMILIAS");
    d->CampoDevuelto = QStringLiteral("IDFAMILIA");
    d->mostrar();
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("Lib_FrmCons3Tree")});
    EXPECT_EQ(d->ValorDevuelto, QVariant(QStringLiteral("0101")));
    ASSERT_TRUE(d->Valores.has_value());
    // Accepted without ticks, Valores holds an empty list rather than no value.
    EXPECT_TRUE(d->Valores->isEmpty());
    d->descargar();
}

// Opened, searched with F5 several times and closed, by Esc, by the close box, or gone while it
// is still up: nothing of the window tree may read the dialog after it went (checked under the
// address sanitizer, scripts/asan, and under valgrind, the test lookup_forms_valgrind).
TEST_F(ArbolConsulta, ClosesCleanlyAfterSeveralSearches) {
    // Each closing way in kCierres is tried on a fresh dialog; Cierre::ALaVista leaves the dialog
    // up until reset destroys it.
    for (const Cierre c : kCierres) {
        SCOPED_TRACE(nombreCierre(c));
        ScriptedOperator op;
        auto f = std::make_unique<Lib_FrmCons3Tree>();
        cargar(*f, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO"));
        f->show();
        QApplication::processEvents();
        // The three searches add up. Only Administracion contains "a", "i" and "min": Ventas has
        // no "i" and O'Brien has no "a". That leaves the node "  10".
        for (const char* texto : {"a", "i", "min"}) {
            f->CmbSearch[0]->setFocus();
            QTest::keyClicks(f->CmbSearch[0], QString::fromLatin1(texto));
            f5(*f);
            QApplication::processEvents();
        }
        QStringList codigos;
        for (QTreeWidgetItem* n : f->nodos())
            if (n->parent()) codigos << Lib_FrmCons3Tree::codigoDe(n);
        EXPECT_EQ(codigos, QStringList{QStringLiteral("  10")});
        cerrar(*f, f->TreeV, c);
        QApplication::processEvents();
        // Only the ALaVista way leaves the window visible.
        EXPECT_EQ(f->isVisible(), c == Cierre::ALaVista);
        f.reset();
        // Events still queued are processed after the dialog is destroyed, which is when a stale
        // access to it would happen.
        QApplication::processEvents();
    }
}

} // namespace
