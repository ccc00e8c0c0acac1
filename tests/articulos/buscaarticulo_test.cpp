/*
 * Tests ModGlobal::BuscaArticulo, which turns typed text into an article row, against a sandbox
 * company database, and also tests the balanza scale-label decoder on its own. Each finder test
 * fills a Llamada with marker outputs, runs the finder, then compares the outputs, the recordset's
 * current row and how many SQL texts the connection observer captured. That count shows how many
 * lookup stages ran before a hit. SetUp builds the database, opens it and only then installs the
 * observer. TearDown resets the ModGlobal settings the tests change and restores the saved program
 * lists, so no case leaks into the next test.
 */
#include "articulos/buscaarticulo.h"
#include "articulos/etiquetabalanza.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "shell/globales.h"

#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "platform/error.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;
using platform::db::Recordset;
using testsupport::ScriptedOperator;

// Pads a code on the left to 25 characters, the width the fixture's IDARTICULO keys are stored
// with. For example, a25("1002") is 21 spaces then "1002". Expected codes of found articles are
// written this way.
QString a25(const char* code) {
    return QString::fromUtf8(code).rightJustified(25, QLatin1Char(' '));
}

// One call of the finder with every output preset to a marker, so "untouched" can be seen.
struct Llamada {
    QString codigo;
    bool primero = false;
    QString cuenta;
    QString lista;
    QString tipo;
    qint16 aviso = 0;
    // Defaults to a read-only lookup; only the quoting test turns it off and then checks the set's
    // lock type.
    bool soloLectura = true;

    // Starts closed (the blank-text test still sees State 0 afterwards) and is opened by any
    // search that sends a query.
    Recordset rs;
    QString descripcion = QStringLiteral("<sin tocar>");
    QString unidad = QStringLiteral("<sin tocar>");
    double cantidad = -77;
    Currency precio = Currency::fromInteger(-77);
    QString lote = QStringLiteral("<sin tocar>");

    // Passes every field by reference in the finder's argument order. codigo, primero and aviso
    // are rewritten in place next to the outputs, and the tests read all of them afterwards.
    bool operator()() {
        return ModGlobal::BuscaArticulo(codigo, rs, soloLectura, primero, descripcion, cuenta, unidad, lista,
                                        cantidad, precio, lote, tipo, aviso);
    }
};

// The demo company plus what the demo lacks: barcodes in the case and second alternative
// columns, articles for scale labels (one sold by the unit, one by the kilogram), a code with
// an apostrophe, an unaligned supplier's code, a blank (not Null) main barcode, business units
// and a purchase-list row whose article is missing.
class BuscaArticulo : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        // scriptDb loads the shared company and demo scripts. The raw SQL after them adds the
        // fixture rows, with keys padded like the demo's: article codes to 25 characters, units
        // and types to 4.
        const auto leer = &testsupport::scriptDb;
        createDb(QStringLiteral("EMPRESA"), {leer("company.sql"), leer("demo.sql"), QStringLiteral(R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES
    ('                    12345', 'JAMON COCIDO', '  UN'),
    ('                    54321', 'QUESO DE MAQUINA', '  KG'),
    ('                      O''1', 'CON APOSTROFO', '  UN'),
    ('                     9001', NULL, '  UN');
UPDATE V_MA_ARTICULOS SET CODIGOBARRA2 = '            7790000020028' WHERE IDARTICULO = '                     2002';
UPDATE V_MA_ARTICULOS SET CODIGOBARRADUN = '           27790000020035', UD_TTE = '  CJ'
    WHERE IDARTICULO = '                     2003';
UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = 'AB.12', CuentaProveedor = '2.1.01.0001', idTipo = '   2'
    WHERE IDARTICULO = '                     2004';
UPDATE V_MA_ARTICULOS SET idTipo = '   1' WHERE IDARTICULO = '                     2001';
UPDATE V_MA_ARTICULOS SET codigobarra = '' WHERE IDARTICULO = '                     2006';
INSERT INTO V_MA_PRECIOS (IDLISTA, TipoLista, IDARTICULO, IDARTICULOPROVEEDOR, idunidad) VALUES
    ('   2', 'C', '                     9.99', '                     ZZ-9', '  KG');)")});
        openMain(QStringLiteral("EMPRESA"));
        // The label tests depend on this kilogram unit: a label's weight of 1250 becomes 1.25 only
        // for article 54321, whose unit is '  KG'.
        ModGlobal::gUnidadKG = QStringLiteral("KG");
        // Captures the text of every statement sent on the connection. Tests clear enviadas before
        // a call and read its size as the number of stages that queried.
        ModGlobal::gDB.gCnn().setObserver([this](const QString& t) { enviadas << t; });
        // Saves the program lists as loaded, so TearDown and single cases can return to them after
        // comoMantenimiento or comoVentas.
        programas_ = ModGlobal::programasBuscaArticulo();
    }
    // Undoes every global the tests set before the sandbox goes away, so a scale template,
    // business unit or lot switch never reaches a later test.
    void TearDown() override {
        using namespace ModGlobal;
        gUnidadKG.clear();
        gAsignaLoteIng = gAsignaLoteIngOP = gRazonSocialPorUneg = false;
        gUNegocio.clear();
        gPlantillaBalanza.clear();
        gDecimalesBalanza.clear();
        setProgramasBuscaArticulo(programas_);
        DbSandbox::TearDown();
    }
    // Makes the running test binary count as a sibling program of the suite.
    static void comoMantenimiento() {
        // With the executable in the first list, the quantity and lot shortcuts are off: "3*1002"
        // and "12A1002" are searched as typed and miss after 8 queries.
        ModGlobal::setProgramasBuscaArticulo({{platform::environment::executableName()}, {}});
    }
    static void comoVentas() {
        // With the executable in the second list, the business-unit warning for sales documents
        // applies.
        ModGlobal::setProgramasBuscaArticulo({{}, {platform::environment::executableName()}});
    }

    QStringList enviadas;
    ModGlobal::ProgramasBuscaArticulo programas_;
};

TEST_F(BuscaArticulo, FindsByCodeBarcodesAndSupplierCodes) {
    ScriptedOperator op;
    struct Caso {
        const char* texto;
        bool primero;
        const char* cuenta;
        const char* lista;
        bool hallado;
        QString codigo; // CodigoBuscado afterwards
        const char* unidad;
        const char* descripcion;
        int consultas;
        const char* unidadCodigo; // the barcode's own unit, last column; "" when not asked
    };
    const char* cta = "2.1.01.0001";
    // consultas counts statements up to the answer: 1 for the code itself, 2 for the main barcode,
    // 3 and 4 for case barcodes (whose own unit CJ is the recordset's last column), 5 for the
    // second barcode, and 9 to 11 for supplier codes and purchase lists. The unaligned AB.12 is
    // found only on the retry at 10, and only with a supplier account.
    const Caso casos[] = {
        {"1002", false, "", "", true, a25("1002"), "  UN", "HILO POLIESTER", 1, ""},
        {"2001", true, "", "", true, a25("2001"), "  UN", "CAMPERA", 1, ""},
        {"7790000010029", false, "", "", true, a25("1002"), "  UN", "HILO POLIESTER", 2, ""},
        {"7790000020011", true, "", "", true, a25("2001"), "  UN", "CAMPERA", 2, ""},
        {"27790000020035", false, "", "", true, a25("2003"), "  UN", "REMERA", 3, "  CJ"},
        {"17790000010026", false, "", "", true, a25("1002"), "  UN", "HILO POLIESTER", 4, "  CJ"},
        {"7790000020028", false, "", "", true, a25("2002"), "  UN", "MOCHILA", 5, "  UN"},
        {"O'1", false, "", "", true, a25("O'1"), "  UN", "CON APOSTROFO", 1, ""},
        // An article without a description is found, with an empty description.
        {"9001", false, "", "", true, a25("9001"), "  UN", "", 1, ""},
        // Supplier codes: the article's columns, a purchase list, the unaligned retry.
        {"TX-100", false, cta, "", true, a25("1001"), "  MT", "TELA DE ALGODON IMPORTADA", 9, ""},
        {"TX-100", false, cta, "2", true, a25("1001"), "  MT", "TELA DE ALGODON IMPORTADA", 10, ""},
        {"AB.12", false, cta, "", true, QStringLiteral("AB.12"), "  UN", "GORRO", 10, ""},
        {"AB.12", false, "", "", false, QStringLiteral("AB.12"), "", "<sin tocar>", 8, ""},
        // A listed article missing from the articles: its code and the list's unit stay.
        {"ZZ-9", false, cta, "2", false, a25("9.99"), "  KG", "<sin tocar>", 11, ""},
        {"NOEXISTE", true, "", "", false, QStringLiteral("NOEXISTE"), "", "<sin tocar>", 10, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        enviadas.clear();
        Llamada l;
        l.codigo = QString::fromUtf8(c.texto);
        l.primero = c.primero;
        l.cuenta = QString::fromUtf8(c.cuenta);
        l.lista = QString::fromUtf8(c.lista);
        EXPECT_EQ(l(), c.hallado);
        EXPECT_EQ(l.codigo, c.codigo);
        EXPECT_EQ(l.unidad, QString::fromUtf8(c.unidad));
        EXPECT_EQ(l.descripcion, QString::fromUtf8(c.descripcion));
        // On a count mismatch the captured statements are printed one per line, to show where the
        // stages diverged.
        EXPECT_EQ(enviadas.size(), c.consultas) << enviadas.join(QLatin1Char('\n')).toStdString();
        // Every case leaves the set in State 1, found or not; Bof is true exactly for the misses.
        ASSERT_EQ(l.rs.State(), 1);
        EXPECT_EQ(l.rs.Bof(), !c.hallado);
        // The recordset is left on the hit row: the article itself, also when the code typed stays.
        if (c.hallado) {
            // For the unaligned supplier code AB.12, codigo keeps the typed text, yet the row is
            // article 2004, whose CodigoArtProveedor the fixture set to AB.12.
            EXPECT_EQ(l.rs.value(QStringLiteral("IdArticulo")).toString(),
                      c.codigo == QLatin1String("AB.12") ? a25("2004") : c.codigo);
        }
        // Only the case-barcode and second-barcode rows check the appended unit column; an empty
        // string skips the check.
        if (*c.unidadCodigo) {
            EXPECT_EQ(l.rs.value(l.rs.FieldCount() - 1).toString(), QString::fromUtf8(c.unidadCodigo));
        }
        // There is no "*" prefix and no scale template here, so the quantity must keep its marker.
        EXPECT_DOUBLE_EQ(l.cantidad, -77);
    }
}

TEST_F(BuscaArticulo, QuantityAndLotShortcuts) {
    ScriptedOperator op;
    struct Caso {
        const char* texto;
        bool lotes;
        bool mantenimiento;
        bool hallado;
        QString codigo;
        double cantidad;
        const char* lote;
        int consultas;
    };
    // The quantity before "*" is written even when the rest misses: "0*1234" leaves 0 and restores
    // the typed text. A comma is the decimal mark (2.5). A lot is digits, then A or a, then the
    // code, and with no digits the lot is empty ("A1002"). "AB1", "1A2B" and lots switched off
    // write no lot and end as full misses of 8 queries.
    const Caso casos[] = {
        {"3*1002", false, false, true, a25("1002"), 3, "<sin tocar>", 1},
        {"2,5*1002", false, false, true, a25("1002"), 2.5, "<sin tocar>", 1},
        {"0*1234", false, false, false, QStringLiteral("0*1234"), 0, "<sin tocar>", 8},
        // Nothing left after the quantity: no lookup (a blank key would match blank barcodes).
        {"12*", false, false, false, QString(), 12, "<sin tocar>", 0},
        {"3*1002", false, true, false, QStringLiteral("3*1002"), -77, "<sin tocar>", 8},
        {"12A1002", true, false, true, a25("1002"), -77, "12", 1},
        {"12a1002", true, false, true, a25("1002"), -77, "12", 1},
        {"A1002", true, false, true, a25("1002"), -77, "", 1},
        {"3*12A1002", true, false, true, a25("1002"), 3, "12", 1},
        {"AB1", true, false, false, QStringLiteral("AB1"), -77, "<sin tocar>", 8},
        {"1A2B", true, false, false, QStringLiteral("1A2B"), -77, "<sin tocar>", 8},
        {"12A1002", false, false, false, QStringLiteral("12A1002"), -77, "<sin tocar>", 8},
        {"12A1002", true, true, false, QStringLiteral("12A1002"), -77, "<sin tocar>", 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ModGlobal::gAsignaLoteIngOP = c.lotes;
        // Each case first restores the saved lists; otherwise a maintenance case earlier in the
        // table would leave the shortcuts off.
        ModGlobal::setProgramasBuscaArticulo(programas_);
        if (c.mantenimiento) comoMantenimiento();
        enviadas.clear();
        Llamada l;
        l.codigo = QString::fromUtf8(c.texto);
        EXPECT_EQ(l(), c.hallado);
        EXPECT_EQ(l.codigo, c.codigo);
        EXPECT_DOUBLE_EQ(l.cantidad, c.cantidad);
        EXPECT_EQ(l.lote, QString::fromUtf8(c.lote));
        // A count of 0 for "12*" shows the finder returns before any query when nothing is left
        // after the quantity.
        EXPECT_EQ(enviadas.size(), c.consultas);
    }
}

TEST_F(BuscaArticulo, BlankTextAndShortTexts) {
    Llamada vacio;
    vacio.codigo = QStringLiteral("   ");
    vacio.primero = true;
    // Blank text returns false without a query and without opening the set, and leaves primero as
    // given.
    EXPECT_FALSE(vacio());
    EXPECT_TRUE(vacio.primero);
    EXPECT_EQ(vacio.unidad, QStringLiteral("<sin tocar>"));
    EXPECT_EQ(vacio.rs.State(), 0);
    EXPECT_TRUE(enviadas.isEmpty());

    // Three characters or fewer never go first by code: stage two does it.
    Llamada corto;
    corto.codigo = QStringLiteral("123");
    corto.primero = true;
    EXPECT_FALSE(corto());
    EXPECT_FALSE(corto.primero);
    EXPECT_EQ(enviadas.size(), 8);
    // The first of the 8 statements is still the search by code, with the text padded to 25 and
    // quoted; UDBASE is IDUNIDAD selected a second time under another name.
    EXPECT_EQ(enviadas.first(),
              QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = '") +
                  a25("123") + QLatin1Char('\''));
}

TEST_F(BuscaArticulo, ValuesAreQuotedAndUpdatableSetsAsked) {
    Llamada l;
    l.codigo = QStringLiteral("X' OR '1'='1");
    l.cuenta = QStringLiteral("2.1.01.0001' OR '1'='1");
    l.lista = QStringLiteral("2' --");
    l.soloLectura = false;
    // Every value goes into its literal with apostrophes doubled, so the injected text stays
    // inside the quotes. The ninth statement (purchase list) and the tenth (supplier account) show
    // this; the code is padded to 25 before quoting, while lista and cuenta are not padded.
    EXPECT_FALSE(l());
    ASSERT_EQ(enviadas.size(), 10);
    EXPECT_TRUE(
        enviadas[8].endsWith(QStringLiteral("WHERE IDARTICULOPROVEEDOR = '             X'' OR ''1''=''1' and "
                                            "IDLISTA = '2'' --' AND TIPOLISTA = 'C'")))
        << enviadas[8].toStdString();
    EXPECT_TRUE(enviadas[9].endsWith(QStringLiteral("and CuentaProveedor = '2.1.01.0001'' OR ''1''=''1'")));
    // With soloLectura false the finder asks for an updatable set, which its lock type shows.
    EXPECT_EQ(l.rs.LockType(), 3);
}

// Without a scale template, a 13-character text starting with 2 still counts as an in-store label,
// and a leading "-" marking a return is dropped before the search. Nothing is decoded, so quantity
// and price keep their markers and every case misses.
TEST_F(BuscaArticulo, InStoreLabelsWithoutTemplate) {
    ScriptedOperator op;
    struct Caso {
        const char* texto;
        const char* buscado; // the text stage two searched
    };
    const Caso casos[] = {
        {"2123450012349", "2123450012349"},  // a label: searched whole
        {"-2123450012349", "2123450012349"}, // a return label: the "-" goes
        {"-123456789012", "-123456789012"},  // no label rule: kept with its "-"
        {"7791234567890", "7791234567890"},  // a national barcode
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},    // twelve characters, any
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        enviadas.clear();
        Llamada l;
        l.codigo = QString::fromUtf8(c.texto);
        EXPECT_FALSE(l());
        EXPECT_EQ(l.codigo, QString::fromUtf8(c.buscado));
        ASSERT_FALSE(enviadas.isEmpty());
        // The first statement is the search by code, so its quoted, padded literal shows which
        // text was searched.
        EXPECT_TRUE(enviadas.first().endsWith(DB_Dll::SQLValue(a25(c.buscado))));
        EXPECT_DOUBLE_EQ(l.cantidad, -77);
        EXPECT_EQ(l.precio, Currency::fromInteger(-77));
    }
}

TEST_F(BuscaArticulo, ScaleLabelsFindTheArticleAndCorrectByUnit) {
    ScriptedOperator op;
    struct Caso {
        const char* plantilla;
        const char* decimales;
        const char* texto;
        const char* articulo;
        double cantidad;
        double precio; // -77: untouched
    };
    // Template letters work in either case. The weight field reads 1250: the unit article keeps it
    // as grams, while the kilogram article 54321 gets 1250 / 1000 = 1.25. A T field is a price
    // read over Divisor("2"), so 1234 gives 12.34, and it counts one unit. A leading "-" negates
    // both quantity and price.
    const Caso casos[] = {
        // Weight in grams; an article not sold by the kilogram counts grams.
        {"0CCCCCPPPPP", "", "0012345012505", "12345", 1250, -77},
        {"0CCCCCPPPPP", "", "0054321012505", "54321", 1.25, -77},
        {"0cccccppppp", "", "-012345012505", "12345", -1250, -77}, // a return keeps its sign
        {"2CCCCCTTTTTT0", "2", "2123450012349", "12345", 1, 12.34},
        {"2CCCCCTTTTTT0", "2", "-2543210012349", "54321", -1, -12.34},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ModGlobal::gPlantillaBalanza = QString::fromUtf8(c.plantilla);
        ModGlobal::gDecimalesBalanza = QString::fromUtf8(c.decimales);
        Llamada l;
        l.codigo = QString::fromUtf8(c.texto);
        EXPECT_TRUE(l());
        EXPECT_EQ(l.codigo, a25(c.articulo));
        EXPECT_DOUBLE_EQ(l.cantidad, c.cantidad);
        // Currency::fromDouble(-77) equals the preset fromInteger(-77), so weight labels are
        // checked to leave the price untouched.
        EXPECT_EQ(l.precio, Currency::fromDouble(c.precio));
    }

    // Found first by code, the text is no label: nothing decoded, nothing corrected.
    ModGlobal::gPlantillaBalanza = QStringLiteral("0CCCCCPPPPP");
    Llamada porCodigo;
    porCodigo.codigo = QStringLiteral("12345");
    porCodigo.primero = true;
    EXPECT_TRUE(porCodigo());
    EXPECT_DOUBLE_EQ(porCodigo.cantidad, -77);

    // Not found: the weight is still corrected against no unit.
    Llamada ninguno;
    ninguno.codigo = QStringLiteral("0099999012505");
    EXPECT_FALSE(ninguno());
    // The label's code is left unpadded in codigo.
    EXPECT_EQ(ninguno.codigo, QStringLiteral("99999"));
    EXPECT_DOUBLE_EQ(ninguno.cantidad, 1250);
}

TEST_F(BuscaArticulo, BusinessUnitCheckOfSalesPrograms) {
    // The check runs only with gRazonSocialPorUneg on; the selected unit "   1" is compared with
    // the idTipo the fixture gave each article.
    ModGlobal::gRazonSocialPorUneg = true;
    ModGlobal::gUNegocio = QStringLiteral("   1");
    struct Caso {
        const char* articulo; // 2004 is of unit 2, 2001 of unit 1, 1002 of none
        const char* tipo;
        qint16 aviso;
        bool ventas;
        bool mensaje;
        bool hallado;
        qint16 avisoDespues;
    };
    // A foreign-unit article under tipo "FC", aviso 0 and a sales program shows the warning, and
    // with the box answered 1 it is refused. aviso 1 skips the box, accepts the article and
    // becomes 2, and aviso 3 stays as it is. Lowercase "np", an article of the same unit or of
    // none, and a non-sales program all pass without a box.
    const Caso casos[] = {
        {"2004", "FC", 0, true, true, false, 0},  {"2004", "FC", 1, true, false, true, 2},
        {"2004", "FC", 3, true, false, true, 3},  {"2004", "np", 0, true, false, true, 0},
        {"2001", "FC", 0, true, false, true, 0},  {"1002", "FC", 0, true, false, true, 0},
        {"2004", "FC", 0, false, false, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.articulo) + " " + c.tipo + " " + std::to_string(c.aviso));
        if (c.ventas)
            comoVentas();
        else
            ModGlobal::setProgramasBuscaArticulo(programas_);
        // A fresh ScriptedOperator per case ties the expected box to that case alone.
        ScriptedOperator op;
        if (c.mensaje) op.expectMsgBox(QStringLiteral("unidad de negocio distinta a la seleccionada"), 1);
        Llamada l;
        l.codigo = QString::fromUtf8(c.articulo);
        l.tipo = QString::fromUtf8(c.tipo);
        l.aviso = c.aviso;
        EXPECT_EQ(l(), c.hallado);
        EXPECT_EQ(l.aviso, c.avisoDespues);
        // A refused article still leaves what the lookup found.
        EXPECT_EQ(l.codigo, a25(c.articulo));
        EXPECT_NE(l.descripcion, QStringLiteral("<sin tocar>"));
    }
}

TEST_F(BuscaArticulo, FailedQueryEndsTheSearchWithAnError) {
    // Dropping the table makes the first article query fail.
    ModGlobal::gDB.EjecutaConsultaSQL(QStringLiteral("DROP TABLE V_MA_ARTICULOS"));
    ScriptedOperator op;
    op.expectMsgBox(QString(), 3); // the data class's error box: abort
    Llamada l;
    l.codigo = QStringLiteral("4*1002");
    try {
        // The failure reaches the caller as platform::Error number 3704 instead of as a false
        // result.
        l();
        ADD_FAILURE() << "a failed query was taken for an answer";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 3704);
    }
    EXPECT_DOUBLE_EQ(l.cantidad, 4); // written before the failure
    // unidad ends empty rather than at the marker, so the finder clears it before its first query.
    EXPECT_EQ(l.unidad, QString());
}

// The label step alone, with every template rule the finder does not reach on the demo.
TEST(EtiquetaBalanza, DecodesTemplates) {
    struct Caso {
        const char* plantilla;
        const char* decimales;
        const char* texto;
        const char* codigo;
        double cantidad; // -77: untouched
        double precio;   // -77: untouched
        bool candidato;
    };
    const Caso casos[] = {
        {"2CCCCCTTTTTT0", "2", "2123450012349", "12345", 1, 12.34, true},
        {"2CCCCCTTTTTT0", "2", "-2123450012349", "12345", -1, -12.34, true},
        {"0CCCCCTTTTT", "1", "0012345012505", "12345", 1, 125, true},
        {"CCCCCTTTTTT", "2", "123450012349", "12345", 1, 12.34, true},
        {"CCCCCCTTTTT", "2", "123456012345", "123456", 1, 12.34, true},
        // Five code digits, as the template says; its weight is not read.
        {"CCCCC0PPPPP", "", "123450012505", "12345", -77, -77, true},
        {"CCCCCCPPPPP", "", "123456012505", "123456", 1.25, -77, true},
        {"00CCCCQQQQQ", "0", "0001234000059", "1234", 5, -77, true},
        {"7CCCPPPPPP", "", "7012300012505", "123", 1.25, -77, true},
        // The count takes the return's sign, the code stays a code.
        {"CCCCCCQQQQQ", "0", "-001234000055", "1234", -5, -77, true},
        {"XYZ", "", "2123450012349", "2123450012349", -77, -77, true},
        {"", "", "12345", "12345", -77, -77, false},
        {"2CCCCCTTTTTT0", "2", "7791234567890", "7791234567890", -77, -77, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.plantilla) + " " + c.texto);
        QString codigo = QString::fromUtf8(c.texto);
        balanza::Estado e;
        double cantidad = -77;
        Currency precio = Currency::fromInteger(-77);
        // Decodifica rewrites codigo with the template's code field, writes quantity and price
        // only for fields the template has, and sets candidato when the text could be a label. An
        // empty template, or a leading digit that differs from the template's (7791234567890
        // against "2..."), is no candidate. A template whose letters match no field ("XYZ") is a
        // candidate that changes nothing. A count field with decimals "0" gives 5 from its digits.
        balanza::Decodifica(codigo, e, cantidad, precio, QString::fromUtf8(c.plantilla),
                            balanza::Divisor(QString::fromUtf8(c.decimales)));
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigo));
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        EXPECT_EQ(precio, Currency::fromDouble(c.precio));
        EXPECT_EQ(e.candidato, c.candidato);
    }
}

TEST(EtiquetaBalanza, DecimalsOutsideTheRangeFailOnCountAndPriceFields) {
    // Divisor turns the decimals text into a power of ten, 10000 for "4", and gives 0 beyond that
    // range.
    EXPECT_EQ(balanza::Divisor(QStringLiteral("4")), 10000);
    EXPECT_EQ(balanza::Divisor(QStringLiteral("5")), 0);
    QString codigo = QStringLiteral("2123450012349");
    balanza::Estado e;
    double cantidad = 0;
    Currency precio;
    try {
        // A price field with divisor 0 throws platform::Error number 11 instead of dividing.
        balanza::Decodifica(codigo, e, cantidad, precio, QStringLiteral("2CCCCCTTTTTT0"), 0);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& err) {
        EXPECT_EQ(err.number(), 11);
    }
    // A weight field does not use the decimals.
    codigo = QStringLiteral("0012345012505");
    // Clears the state left by the failed call before decoding again.
    e = {};
    balanza::Decodifica(codigo, e, cantidad, precio, QStringLiteral("0CCCCCPPPPP"), 0);
    EXPECT_DOUBLE_EQ(cantidad, 1.25);
}

} // namespace
