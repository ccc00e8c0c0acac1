// The loader of stored vouchers: each demo voucher against its hand-worked grids (cases in
// cargas/), then the conversions, limits, repairs and bad input one at a time.
#include "cargasdemo.h"
#include "vouchertestsupport.h"

#include "articulos/buscaarticulo.h"
#include "platform/db/recordset.h"
#include "platform/environment.h"
#include "shell/globales.h"

#include "platform/sqlite/sqlitefunctions.h"

#include "rates/fallos.h"
#include "support/scriptedoperator.h"

#include <map>
#include <optional>
#include <vector>

#include <sqlite3.h>

using namespace vouchertest;
using platform::Grid;
using testsupport::ScriptedOperator;

namespace {

// ---- the fixture shared by every loader test

class Loader : public testsupport::EmpresaDemo {
protected:
    // The base set-up runs first; globales is built after it and, in TearDown, dropped before the
    // base tears down.
    void SetUp() override {
        EmpresaDemo::SetUp();
        globales.emplace();
        // Made once the company is open: its set-up reads the general VAT rate.
        cptes = ClsCmnCptes();
    }
    // Switches that single tests turn on (timber mode, company name by business unit, program
    // lists) are reset here, so a test that fails half-way leaves none of them to the next one.
    void TearDown() override {
        globales.reset();
        ModGlobal::gMaderera = false;
        ModGlobal::gRazonSocialPorUneg = false;
        ClsCmnCptes::setProgramas({});
        EmpresaDemo::TearDown();
    }

    // The loader's arguments that the tests change.
    struct Args {
        // reparto and letra are handed to the loader by pointer and read back by tests: a reparto
        // of -98 comes back as the header's 0.
        QString TC, id, complemento = QStringLiteral("0");
        bool compras = false;
        QString proveedor;
        qint16 reparto = 0;
        bool convertir = false;
        QString destino, letra;
        bool modificacion = false;
    };
    // Laid out for layoutTC when given, else for the destination type, else for the source type:
    // pedido(), an NP going to FC, is laid out as an FC.
    void carga(Args& a, const QString& layoutTC = QString()) {
        g.disponer(cptes, layoutTC.isEmpty() ? (a.destino.isEmpty() ? a.TC : a.destino) : layoutTC);
        cargaEnGrillas(a);
    }
    // The load alone, on grids already laid out.
    void cargaEnGrillas(Args& a) {
        // The loader fills the three grids and the header recordset through pointers and writes
        // the delivery run and letter back into a; the QVariant and empty QString arguments stay
        // at those values in every test here.
        cptes.AsignarDatosComprobante(a.TC, a.id, a.complemento, &g.tareas, &g.articulos, &g.otros,
                                      QVariant(), &cabecera, a.compras, a.proveedor, &a.reparto, a.convertir,
                                      QString(), a.destino, &a.letra, a.modificacion);
    }
    QString art(int fila, int col) { return g.articulos.textMatrix(fila, col); }
    // Codes of the article rows, "" for an empty row.
    QStringList codigos() {
        QStringList c;
        // Row 0 is skipped as the header; the trailing empty rows the loader leaves are kept as ""
        // entries so tests can count them.
        for (int r = 1; r < g.articulos.rows(); ++r)
            c << art(r, ColArt::Codigo);
        return c;
    }

    // An optional so SetUp can build it after the base set-up and TearDown can destroy it before
    // the base tears down.
    std::optional<GlobalesDeLaDemo> globales;
    ClsCmnCptes cptes;
    Grillas g;
    platform::db::Recordset cabecera;
};

// ---- the demo vouchers, cell by cell

class DemoVoucher : public Loader, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoVoucher, LoadsTheGridsWorkedOutByHand) {
    // The case is read by the parameter's name; a non-empty error means the case itself could not
    // be read, so nothing is compared.
    const cargasdemo::Caso k = cargasdemo::leeCaso(QLatin1String(GetParam()));
    ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
    // No answers are scripted: any message box during the load fails the case.
    ScriptedOperator op;
    cargasdemo::Cargado c(k);
    cargasdemo::comparaGrillas(k, c.grillas);
    // Destination letter and delivery run are checked only when the case names an expected value.
    if (!k.arg("salida.LetraDestino").isEmpty()) {
        EXPECT_EQ(c.letra, k.arg("salida.LetraDestino"));
    }
    if (!k.arg("salida.IdRepartoRM").isEmpty()) {
        EXPECT_EQ(c.reparto, k.arg("salida.IdRepartoRM").toInt());
    }
    // The caller receives the header, open on its row.
    ASSERT_EQ(c.cabecera.State(), 1);
    // The header is the voucher's own: its IDCOMPROBANTE equals the case's SucNroLetra argument.
    EXPECT_EQ(c.cabecera.value(QStringLiteral("IDCOMPROBANTE")).toString(), k.arg("SucNroLetra"));
}

// The lambda turns each parameter into its test name, e.g.
// Cargas/DemoVoucher.LoadsTheGridsWorkedOutByHand/factura.
INSTANTIATE_TEST_SUITE_P(Cargas, DemoVoucher,
                         ::testing::Values("factura", "pedido_a_factura", "remito_a_credito",
                                           "remito_a_credito_precios_finales", "maderera",
                                           "moneda_extranjera", "compra"),
                         [](const auto& i) { return std::string(i.param); });

// ---- helpers of the tests below

QString a25(const char* codigo) {
    // Stored article codes are padded on the left to 25 characters: "2001" becomes 21 blanks and
    // "2001", as the literal in NoSheetConfiguredLoadsAtMost9999Lines spells it.
    return QString::fromLatin1(codigo).rightJustified(25, QLatin1Char(' '));
}
// The running test binary's name, for program lists that must contain the current program.
QString exe() {
    return platform::environment::executableName();
}

// ---- the printed-sheet limit of an order being invoiced

class SheetLimit : public Loader {
protected:
    // Only the FC letter A sheet changes: the type and letter that pedido() produces.
    void limite(int lineas) {
        ejecuta(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET CANTLINEAS = ") + QString::number(lineas) +
                QStringLiteral(" WHERE TC = 'FC' AND LETRA = 'A'"));
    }
    // Order 000100000102X invoiced as an FC of letter A; its four lines are 2001, 2002, 2003 and
    // 1204, as the tests below show.
    Args pedido() {
        Args a;
        a.TC = QStringLiteral("NP");
        a.id = QStringLiteral("000100000102X");
        a.destino = QStringLiteral("FC");
        a.letra = QStringLiteral("A");
        return a;
    }
};

TEST_F(SheetLimit, AnOrderLongerThanASheetLoadsOneSheetAndNamesTheLinesLeft) {
    limite(3);
    ScriptedOperator op;
    // Each box must contain its fragment and gets the answer 1; the two must come in this order.
    op.expectMsgBox(QStringLiteral("necesita 2 Hojas (El sistema tiene configurado 3 por hoja)"), 1);
    op.expectMsgBox(QStringLiteral("estos renglones del pedido: 4 (1204)."), 1);
    Args a = pedido();
    carga(a);
    // The row added for the line that stopped the load stays, and one more follows: two empty rows.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003"),
                                      QString(), QString()}));
    // The warning leaves the order's client and id in the loader; AnOrderThatFitsSaysNothing shows
    // the client cleared when nothing is warned.
    EXPECT_EQ(cptes.NPP_Cliente, QStringLiteral("C0002"));
    EXPECT_EQ(cptes.NPP_IDCpte, QStringLiteral("000100000102X"));
    EXPECT_EQ(op.shown.at(0).title, QStringLiteral("Aviso al operador"));
}

TEST_F(SheetLimit, LinesAlreadyInvoicedAreSkippedWhileTheOrderIsSplit) {
    limite(2);
    ejecuta(QStringLiteral(
                "UPDATE v_mv_cpteinsumos SET Recepcion = -999 WHERE idcomprobante = '000100000102X' AND "
                "IdArticulo = ") +
            DB_Dll::SQLValue(a25("2002")));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("necesita 2 Hojas (El sistema tiene configurado 2 por hoja)"), 1);
    op.expectMsgBox(QStringLiteral("estos renglones del pedido: 4 (1204)."), 1);
    Args a = pedido();
    carga(a);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("2003"), QString(), QString()}));
}

TEST_F(SheetLimit, AnOrderThatFitsSaysNothing) {
    // A limit equal to the order's four lines fits: four codes plus one trailing empty row, five
    // in all.
    limite(4);
    // A client left from before must be wiped by a load that warns of nothing; no box is scripted,
    // so any warning would fail.
    cptes.NPP_Cliente = QStringLiteral("de antes");
    ScriptedOperator op;
    Args a = pedido();
    carga(a);
    EXPECT_EQ(codigos().size(), 5);
    EXPECT_TRUE(cptes.NPP_Cliente.isEmpty());
}

// The sheet limit of the type and letter being produced cuts any voucher, without a word: only
// an order being invoiced is warned of it. The row added for the line that stopped the load
// stays, and one more follows. A limit of 0 cuts nothing.
struct CorteDeHoja {
    const char* nombre;
    const char* tc;
    const char* id;
    const char* destino;
    int limite;
    std::vector<const char*> codigos;
};

// Failures print the case by its name instead of its bytes.
void PrintTo(const CorteDeHoja& c, std::ostream* os) {
    *os << c.nombre;
}

class SheetLimitAnyVoucher : public SheetLimit, public ::testing::WithParamInterface<CorteDeHoja> {};

TEST_P(SheetLimitAnyVoucher, LoadsOneSheetSilently) {
    const CorteDeHoja& c = GetParam();
    // The limit goes on the letter A sheet of the destination type, the one being produced: NC for
    // a delivery note loaded as a credit.
    ejecuta(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET CANTLINEAS = ") + QString::number(c.limite) +
            QStringLiteral(" WHERE TC = ") + DB_Dll::SQLValue(QLatin1String(c.destino)) +
            QStringLiteral(" AND LETRA = 'A'"));
    // Seeded so the test sees the silent cut clear it; only the order's warning fills it.
    cptes.NPP_Cliente = QStringLiteral("de antes");
    ScriptedOperator op;
    Args a;
    a.TC = QLatin1String(c.tc);
    a.id = QLatin1String(c.id);
    a.destino = QLatin1String(c.destino);
    a.letra = QStringLiteral("A");
    carga(a);
    QStringList esperados;
    for (const char* codigo : c.codigos)
        esperados << QLatin1String(codigo);
    EXPECT_EQ(codigos(), esperados);
    EXPECT_TRUE(cptes.NPP_Cliente.isEmpty());
    // No box at all was shown, not even one answered by a fallback.
    EXPECT_TRUE(op.shown.empty());
}

// InvoiceOfThreeLinesTwoPerSheet: 2001 and 1202 load, then the row kept for 1203's stopped line
// and one more, both empty; a limit of 0 loads all three.
INSTANTIATE_TEST_SUITE_P(
    Cargas, SheetLimitAnyVoucher,
    ::testing::Values(
        CorteDeHoja{
            "InvoiceOfThreeLinesTwoPerSheet", "FC", "000100000101A", "FC", 2, {"2001", "1202", "", ""}},
        CorteDeHoja{"DeliveryNoteToCreditOnePerSheet", "RM", "000100000103R", "NC", 1, {"2001", "", ""}},
        CorteDeHoja{"NoLimitLoadsEveryLine", "FC", "000100000101A", "FC", 0, {"2001", "1202", "1203", ""}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Without a sheet configured for the type and letter, the limit is 9999 lines: a voucher of
// 10,000 loads 9,999 of them, still without a word.
TEST_F(SheetLimit, NoSheetConfiguredLoadsAtMost9999Lines) {
    // With no FC sheet row left, no configured limit applies and the 9999 ceiling is what cuts.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE WHERE TC = 'FC'"));
    // Stored types are right-aligned to four characters, hence '  FC'; the inserts below pad the
    // same way.
    ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, CondicionIva, IdReparto) VALUES "
        "('  FC', '000100000900A', 0, 'C0001', '1', 0)"));
    ejecuta(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, idcomplemento, IdArticulo, Secuencia, IdUnidad, "
        "IdUnidadBase, cantidad, Importe, Importe_S_IVA, Total, Exento, alicIva) "
        "SELECT '  FC', '000100000900A', 0, '                     2001', i, '  UN', '  UN', 1, 10, 10, 10, "
        "0, "
        "21 FROM n"));
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000900A");
    a.destino = QStringLiteral("FC");
    a.letra = QStringLiteral("A");
    carga(a);
    ASSERT_EQ(g.articulos.rows(), 1 + 9999 + 2);
    EXPECT_EQ(art(9999, ColArt::Codigo), QStringLiteral("2001"));
    // Sequence 9999 in the last filled row shows the lines loaded in order and the 10000th was the
    // one dropped.
    EXPECT_EQ(art(9999, ColArt::SecuenciaOrigen), QStringLiteral("9999"));
    EXPECT_TRUE(art(10000, ColArt::Codigo).isEmpty());
    EXPECT_TRUE(art(10001, ColArt::Codigo).isEmpty());
    EXPECT_TRUE(op.shown.empty());
}

// ---- quantities

// Only the quantity turns: the equivalent quantity, the stored line total and what remains to
// apply stay as the line holds them, and the final total adds the taxes of the negated quantity.
TEST_F(Loader, SignInversionAskedByTheCallerNegatesTheQuantityOfAnyVoucher) {
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000101A");
    // A reparto of -98 asks the loader to negate quantities; on return it holds the header's
    // delivery run instead.
    a.reparto = -98;
    carga(a);
    using namespace ColArt;
    // Row 1: 2 becomes -2 while CantidadEquiv, Total and RestoPorAplicar keep the stored 2, 84000
    // and 2.
    const std::vector<std::pair<int, std::map<int, QString>>> filas = {
        {1,
         {{Cantidad, QStringLiteral("-2")},
          {CantidadEquiv, QStringLiteral("2")},
          {Importe, QStringLiteral("42000")},
          {Total, QStringLiteral("84000")},
          {TotalFinal, QStringLiteral("84000")},
          {RestoPorAplicar, QStringLiteral("2")}}},
        // Oil with 50 of internal taxes a bottle: 7500 + (-3) x 50.
        {2,
         {{Cantidad, QStringLiteral("-3")},
          {CantidadEquiv, QStringLiteral("3")},
          {Importe, QStringLiteral("2500")},
          {Total, QStringLiteral("7500")},
          {TotalFinal, QStringLiteral("7350")},
          {RestoPorAplicar, QStringLiteral("3")}}},
    };
    for (const auto& [fila, celdas] : filas)
        for (const auto& [col, valor] : celdas)
            EXPECT_EQ(art(fila, col), valor) << "row " << fila << ", column " << col;
    EXPECT_EQ(a.reparto, 0); // the header's delivery run
}

// With no kilogram unit configured, no line is taken for a kilogram line.
TEST_F(Loader, AnEmptyKilogramSettingConvertsNothing) {
    // An empty kilogram unit, with 1204's base unit also removed, leaves nothing by which a line
    // could count as kilograms.
    ModGlobal::gUnidadKG.clear();
    ejecuta(QStringLiteral("UPDATE v_mv_cpteinsumos SET IdUnidadBase = NULL WHERE IdArticulo = ") +
            DB_Dll::SQLValue(a25("1204")));
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("NP");
    a.id = QStringLiteral("000100000102X");
    a.destino = QStringLiteral("FC");
    carga(a);
    EXPECT_EQ(art(4, ColArt::Codigo), QStringLiteral("1204"));
    EXPECT_EQ(art(4, ColArt::Unidad), QStringLiteral("BL"));
    EXPECT_EQ(art(4, ColArt::Cantidad), QStringLiteral("3"));
    EXPECT_EQ(art(4, ColArt::CantidadBultos), QStringLiteral("3")); // asked as an equivalence: as stored
}

class Quantities : public Loader {
protected:
    // A voucher of one article line, with the header's delivery run.
    void voucher(const char* tc, int reparto, const QString& columnas, const QString& valores) {
        // The type is padded to four, "NP" as "  NP"; the line carries article 2001 with fixed
        // amounts, and each test appends its own quantity columns through columnas and valores.
        // Called twice, it stores a second header and line under the same id.
        ejecuta(QStringLiteral(
                    "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, CondicionIva, IdReparto) VALUES (") +
                DB_Dll::SQLValue(QString::fromLatin1(tc).rightJustified(4)) +
                QStringLiteral(", '000100000301X', 'C0001', '1', ") + QString::number(reparto) +
                QLatin1Char(')'));
        ejecuta(QStringLiteral("INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, IdUnidad, "
                               "IdUnidadBase, Importe, "
                               "Importe_S_IVA, Total, Exento, ") +
                columnas + QStringLiteral(") VALUES (") +
                DB_Dll::SQLValue(QString::fromLatin1(tc).rightJustified(4)) +
                QStringLiteral(", '000100000301X', ") + DB_Dll::SQLValue(a25("2001")) +
                QStringLiteral(", '  UN', '  UN', 10, 10, 100, 0, ") + valores + QLatin1Char(')'));
    }
    // An empty destination lays the grids out for the source type.
    void cargaVoucher(const char* tc, const char* destino = "") {
        Args a;
        a.TC = QLatin1String(tc);
        a.id = QStringLiteral("000100000301X");
        a.destino = QLatin1String(destino);
        carga(a);
    }
};

// More prepared than ordered leaves nothing pending (never a negative pending quantity).
TEST_F(Quantities, PendingNeverBelowNothing) {
    // ClsCmnCptes::setProgramas gets four lists with this binary's name in the first; TearDown
    // sets them back to empty.
    ClsCmnCptes::setProgramas({{exe()}, {}, {}, {}});
    // Ten ordered, twelve prepared, nothing to invoice: the row shows 0 for quantity, remaining
    // and equivalent quantity rather than a negative pending amount.
    voucher("PR", 0, QStringLiteral("cantidad, Cantidadpreparada, cantidadafacturar"),
            QStringLiteral("10, 12, 0"));
    ScriptedOperator op;
    cargaVoucher("PR");
    EXPECT_EQ(art(1, ColArt::Cantidad), QStringLiteral("0"));
    EXPECT_EQ(art(1, ColArt::RestoPorAplicar), QStringLiteral("0"));
    EXPECT_EQ(art(1, ColArt::CantidadEquiv), QStringLiteral("0"));
}

// An order outside a delivery run takes what other vouchers applied of it; nothing applied is 0.
TEST_F(Quantities, AppliedQuantityOfAnOrder) {
    voucher("NP", 0, QStringLiteral("cantidad"), QStringLiteral("10"));
    ScriptedOperator op;
    cargaVoucher("NP", "FC");
    EXPECT_EQ(art(1, ColArt::Cantidad), QStringLiteral("10"));
    // The first load had nothing applied, so 10; after 3 are recorded as applied, the grids are
    // laid out again and the second load shows 10 - 3 = 7.
    ejecuta(
        QStringLiteral("INSERT INTO VT_V_MV_INSUMOS_APLICACION (TCO_ORIGEN, IdComprobanteOrigen, IDARTICULO, "
                       "CantidadAplicada) VALUES ('NP', '000100000301X', ") +
        DB_Dll::SQLValue(a25("2001")) + QStringLiteral(", 3)"));
    cargaVoucher("NP", "FC");
    EXPECT_EQ(art(1, ColArt::Cantidad), QStringLiteral("7"));
    EXPECT_EQ(art(1, ColArt::RestoPorAplicar), QStringLiteral("7"));
}

// Invoicing prepared orders loads what was prepared, and no line with nothing to invoice.
TEST_F(Quantities, PreparedOrdersLoadTheQuantityToInvoice) {
    ajuste("FacturaNPPreparadas", "SI");
    voucher("NP", 0, QStringLiteral("cantidad, cantidadafacturar"), QStringLiteral("10, 4"));
    ejecuta(QStringLiteral(
                "INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, cantidad, cantidadafacturar) "
                "VALUES ('  NP', '000100000301X', ") +
            DB_Dll::SQLValue(a25("2002")) + QStringLiteral(", 5, 0), ('  NP', '000100000301X', ") +
            DB_Dll::SQLValue(a25("2003")) + QStringLiteral(", -1, 2)"));
    ScriptedOperator op;
    cargaVoucher("NP", "FC");
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QString()}));
    // The quantity is the 4 to invoice, not the 10 ordered.
    EXPECT_EQ(art(1, ColArt::Cantidad), QStringLiteral("4"));
}

// In a delivery run an article is loaded once.
TEST_F(Quantities, RepeatedArticleOfADeliveryRunLoadsOnce) {
    // Both headers carry a delivery run of -1; article 2001, repeated across them, fills one row
    // followed by the empty one.
    voucher("NP", -1, QStringLiteral("cantidad"), QStringLiteral("4"));
    voucher("NP", -1, QStringLiteral("cantidad"), QStringLiteral("6"));
    ScriptedOperator op;
    cargaVoucher("NP", "FC");
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QString()}));
}

TEST_F(Loader, PendingDeliveryOfAnArticle) {
    struct Pendiente {
        const char* nombre;
        double pedido;  // < 0: no ordered row
        double enStock; // 0: no movement
        double pendiente;
        double aplicado;
    };
    // part delivered: 10 ordered, 4 moved, so 6 pending and 4 applied; more delivered: 12 moved
    // against 10 leaves 0 pending with 12 applied; with no ordered row nothing is pending and what
    // moved is still reported as applied.
    const Pendiente casos[] = {{"part delivered", 10, 4, 6, 4},
                               {"more delivered", 10, 12, 0, 12},
                               {"nothing ordered", -1, 3, 0, 3},
                               {"nothing at all", -1, 0, 0, 0}};
    int n = 0;
    for (const Pendiente& c : casos) {
        // Each case gets its own id, 000100000401X to 000100000404X, so one case's rows never
        // count toward another.
        const QString id = QStringLiteral("00010000040") + QString::number(++n) + QLatin1Char('X');
        if (c.pedido >= 0)
            ejecuta(QStringLiteral("INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, cantidad) "
                                   "VALUES ('  NP', ") +
                    DB_Dll::SQLValue(id) + QStringLiteral(", ") + DB_Dll::SQLValue(a25("2001")) +
                    QStringLiteral(", ") + QString::number(c.pedido) + QLatin1Char(')'));
        // The stock movement points back at the order through TC_ORIGEN and IDCOMPROBANTE_ORIGEN.
        if (c.enStock > 0)
            ejecuta(
                QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, TC_ORIGEN, "
                               "IDCOMPROBANTE_ORIGEN) VALUES ('RM', '000100000999R', ") +
                DB_Dll::SQLValue(a25("2001")) + QStringLiteral(", ") + QString::number(c.enStock) +
                QStringLiteral(", 'NP', ") + DB_Dll::SQLValue(id) + QLatin1Char(')'));
        // Seeded with -1 so the "nothing at all" case proves CantRepartoPend writes 0 into it.
        double aplicado = -1;
        EXPECT_DOUBLE_EQ(cptes.CantRepartoPend(QStringLiteral("NP"), id, QStringLiteral("2001"), aplicado),
                         c.pendiente)
            << c.nombre;
        EXPECT_DOUBLE_EQ(aplicado, c.aplicado) << c.nombre;
    }
}

// ---- the repair of stored orders of branch 9999

class Repair : public Loader {
protected:
    void SetUp() override {
        Loader::SetUp();
        // Final prices and prepared-order invoicing are on for every repair test, and article
        // 2002's master taxes become 15 so a repair that copies them can be seen.
        ajuste("PreciosFinales", "SI");
        ajuste("FacturaNPPreparadas", "SI");
        ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Impuestos = 15 WHERE IDARTICULO = ") +
                DB_Dll::SQLValue(a25("2002")));
        // The same order goes into the sales (V_) and purchase (C_) tables, so a test can tell
        // which side a repair wrote.
        for (const char* prefijo : {"V_", "C_"}) {
            const QString p = QLatin1String(prefijo);
            ejecuta(
                QStringLiteral("INSERT INTO ") + p +
                QStringLiteral("MV_CPTE (TC, IDCOMPROBANTE, CUENTA, CondicionIva, IdReparto) VALUES ('  NP', "
                               "'999900000201X', 'P0009', '1', 0)"));
            // A: final price for letter A and prepared quantity; B: taxes of the article; C: exempt.
            ejecuta(QStringLiteral("INSERT INTO ") + p +
                    QStringLiteral(
                        "MV_CPTEINSUMOS (tc, idcomprobante, CUENTA, IdArticulo, cantidad, cantidadafacturar, "
                        "Importe, Importe_S_IVA, alicIva, Impuestos, Exento) VALUES "
                        "('  NP', '999900000201X', 'P0009', ") +
                    DB_Dll::SQLValue(a25("2001")) +
                    QStringLiteral(", 3, 10, 100, 100, 21, 0, 0), ('  NP', '999900000201X', 'P0009', ") +
                    DB_Dll::SQLValue(a25("2002")) +
                    QStringLiteral(", 1, 1, 50, 40, 21, 0, 0), ('  NP', '999900000201X', 'P0009', ") +
                    DB_Dll::SQLValue(a25("2003")) + QStringLiteral(", 2, 2, 80, 80, 21, 0, 1)"));
        }
        // Article 2001 has 6 prepared against its 10 to invoice: the 6 that
        // CorrectsTheOrderBeforeItLoads expects as its new quantity to invoice.
        ejecuta(QStringLiteral(
                    "INSERT INTO mv_preparacion_detalles (idpreparacion, tc, idcomprobante, IdArticulo, "
                    "Cantidadpreparada) VALUES (1, '  NP', '999900000201X', ") +
                DB_Dll::SQLValue(a25("2001")) + QStringLiteral(", 6)"));
    }
    // A statement the program's dialect does not speak, run straight on the company file.
    void directo(const char* sql) {
        // Opened on the company file itself, outside the program's connection, with
        // platform::sqlite::registerFunctions applied to this handle too.
        sqlite3* db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(dbPath(empresa()).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        platform::sqlite::registerFunctions(db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it, and the handle is closed before
        // the assertion, whose failure returns at once.
        const std::string texto = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << texto;
    }
    // The stored line of an article, as "IMPORTE/TOTAL/impuestos/cantidadafacturar".
    QString linea(const char* tabla, const char* articulo) {
        // Each column is read by its own query; one that reads as nothing leaves its slot empty,
        // e.g. "50//15/1" for a line without a Total.
        auto v = [&](const char* col) {
            return valor(QStringLiteral("SELECT ") + QLatin1String(col) + QStringLiteral(" FROM ") +
                         QLatin1String(tabla) +
                         QStringLiteral(" WHERE idcomprobante = '999900000201X' AND ltrim(IdArticulo) = '") +
                         QLatin1String(articulo) + QLatin1Char('\''))
                .toString();
        };
        return v("Importe") + QLatin1Char('/') + v("Total") + QLatin1Char('/') + v("Impuestos") +
               QLatin1Char('/') + v("cantidadafacturar");
    }
    // compras picks the purchase side; P0009 is the account the set-up stored on both copies.
    Args orden(bool compras) {
        Args a;
        a.TC = QStringLiteral("NP");
        a.id = QStringLiteral("999900000201X");
        a.compras = compras;
        a.proveedor = QStringLiteral("P0009");
        return a;
    }
};

TEST_F(Repair, CorrectsTheOrderBeforeItLoads) {
    ScriptedOperator op;
    Args a = orden(false);
    carga(a);
    // 2001: 100 becomes 121, 100 plus 21 percent; its total is 121 x 3 = 363 and its quantity to
    // invoice the 6 prepared. 2002 takes 15 of taxes from its article; exempt 2003 keeps its 80.
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2001"), QStringLiteral("121/363/0/6"));
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2002"), QStringLiteral("50//15/1"));
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2003"), QStringLiteral("80//0/2"));
    EXPECT_EQ(art(1, ColArt::Importe), QStringLiteral("121"));
}

TEST_F(Repair, AModificationKeepsTheQuantityToInvoice) {
    ScriptedOperator op;
    Args a = orden(false);
    a.modificacion = true;
    carga(a);
    // The amounts are repaired as before, but a modification keeps the stored 10 to invoice
    // instead of the 6 prepared.
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2001"), QStringLiteral("121/363/0/10"));
}

// A purchase order is corrected in the purchase lines; no sales line is touched.
TEST_F(Repair, APurchaseOrderWritesOnlyItsOwnLines) {
    ScriptedOperator op;
    // Every sales line, summarized in one text before the load, must read the same after it.
    const QString ventasAntes =
        valor(QStringLiteral("SELECT group_concat(Importe || '/' || ifnull(Impuestos, '') || '/' || "
                             "ifnull(cantidadafacturar, ''), ';') FROM v_mv_cpteinsumos"))
            .toString();
    Args a = orden(true);
    carga(a);
    EXPECT_EQ(linea("C_MV_CPTEINSUMOS", "2001"), QStringLiteral("121/363/0/6"));
    EXPECT_EQ(linea("C_MV_CPTEINSUMOS", "2002"), QStringLiteral("50//15/1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(Importe || '/' || ifnull(Impuestos, '') || '/' || "
                                   "ifnull(cantidadafacturar, ''), ';') FROM v_mv_cpteinsumos"))
                  .toString(),
              ventasAntes);
}

// One refused update leaves every line as it was, and the operator hears of it once.
TEST_F(Repair, AllOrNothing) {
    // The trigger refuses any update setting a line's taxes to 15, as 2002's repair does; 2001,
    // repaired in the same batch, is found unchanged too.
    directo("CREATE TRIGGER bloqueo BEFORE UPDATE ON v_mv_cpteinsumos WHEN NEW.impuestos = 15 "
            "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END");
    ScriptedOperator op;
    // The trigger's text reaches the operator in one box answered 1; a second box would fail the
    // test.
    op.expectMsgBox(QStringLiteral("linea bloqueada"), 1);
    Args a = orden(false);
    carga(a);
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2001"), QStringLiteral("100//0/10"));
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2002"), QStringLiteral("50//0/1"));
    // The order still loads, as it is stored.
    EXPECT_EQ(art(1, ColArt::Importe), QStringLiteral("100"));
}

// Another workstation holding the lines at the first update is waited for: the order is
// repaired as without it, and nothing is said.
TEST_F(Repair, ALockMetOnceIsWaitedFor) {
    platform::db::Connection& c = ModGlobal::gDB.gCnn();
    bool bloqueado = false;
    // The observer sees each statement's text; the first starting with "update " is made to fail
    // once with the busy error from testsupport::ocupada(), and bloqueado lets every later one
    // through.
    c.setObserver([&](const QString& texto) {
        if (bloqueado || !texto.startsWith(QLatin1String("update "), Qt::CaseInsensitive)) return;
        bloqueado = true;
        c.failOperation(1, testsupport::ocupada());
    });
    ScriptedOperator op;
    Args a = orden(false);
    carga(a);
    // The observer captures this test's locals by reference, so it is removed while they still
    // exist.
    c.setObserver({});
    EXPECT_TRUE(bloqueado);
    // The same lines as in CorrectsTheOrderBeforeItLoads; no box was scripted, so none was shown.
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2001"), QStringLiteral("121/363/0/6"));
    EXPECT_EQ(linea("v_mv_cpteinsumos", "2002"), QStringLiteral("50//15/1"));
}

TEST_F(Repair, OnlyOrdersOfBranch9999) {
    ejecuta(QStringLiteral(
        "UPDATE V_MV_CPTE SET IDCOMPROBANTE = '000900000201X' WHERE IDCOMPROBANTE = '999900000201X'"));
    ejecuta(QStringLiteral(
        "UPDATE v_mv_cpteinsumos SET idcomprobante = '000900000201X' WHERE idcomprobante = '999900000201X'"));
    ScriptedOperator op;
    Args a = orden(false);
    a.id = QStringLiteral("000900000201X");
    carga(a);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Importe FROM v_mv_cpteinsumos WHERE idcomprobante = '000900000201X' AND "
                             "ltrim(IdArticulo) = '2001'"))
            .toString(),
        QStringLiteral("100"));
}

// ---- timber lines with nothing to weigh by

TEST_F(Loader, MergingLinesOfNoQuantityDividesByNothing) {
    // Timber mode is reset by TearDown.
    ModGlobal::gMaderera = true;
    // Zero quantities on voucher 000100000105A leave nothing to weigh the merge by.
    ejecuta(QStringLiteral("UPDATE v_mv_cpteinsumos SET cantidad = 0 WHERE idcomprobante = '000100000105A'"));
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000105A");
    carga(a);
    // Both 1201 lines stay as rows; the first keeps importe 10, coefficient 3 and total 33, and
    // with no box scripted the load reported no failure.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("1201"), QStringLiteral("1201"), QString()}));
    EXPECT_EQ(art(1, ColArt::Cantidad), QStringLiteral("0"));
    EXPECT_EQ(art(1, ColArt::Importe), QStringLiteral("10"));
    EXPECT_EQ(art(1, ColArt::Coeficiente), QStringLiteral("3"));
    EXPECT_EQ(art(1, ColArt::Total), QStringLiteral("33"));
}

// ---- bad input

TEST_F(Loader, AnArticleNoLongerInTheMasterIsToldAndShowsItsStoredLine) {
    ejecuta(QStringLiteral("UPDATE v_mv_cpteinsumos SET IdArticulo = ") + DB_Dll::SQLValue(a25("9999")) +
            QStringLiteral(" WHERE idcomprobante = '000100000101A' AND Secuencia = 2"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Estos artículos del comprobante ya no existen: 9999."), 1);
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000101A");
    carga(a);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("9999"), QStringLiteral("1203"),
                                      QString()}));
    // The row keeps the stored line: quantity 3, total 7500 and no lot request.
    EXPECT_EQ(art(2, ColArt::Cantidad), QStringLiteral("3"));
    EXPECT_EQ(art(2, ColArt::Total), QStringLiteral("7500"));
    EXPECT_TRUE(art(2, ColArt::PideLote).isEmpty());
    EXPECT_EQ(art(2, ColArt::TasaIva), QStringLiteral("21")); // the line's own rate
}

TEST_F(Loader, AVoucherThatIsNotThereLoadsNothing) {
    struct Clave {
        const char* id;
        const char* complemento;
    };
    // Three keys that name no voucher: an unknown id, an id carrying a quote and SQL text, and a
    // real id with SQL text as its complement.
    for (const Clave& c :
         {Clave{"000100009999A", "0"}, Clave{"0001' OR '1'='1", "0"}, Clave{"000100000101A", "0 OR 1=1"}}) {
        // A fresh operator each time, so each key must bring its own not-found box before the
        // object is destroyed.
        ScriptedOperator op;
        op.expectMsgBox(QStringLiteral("No se encontró el comprobante FC"), 1);
        Args a;
        a.TC = QStringLiteral("FC");
        a.id = QLatin1String(c.id);
        a.complemento = QLatin1String(c.complemento);
        carga(a);
        // Two rows per grid is the layout alone: the header and one empty row.
        EXPECT_EQ(g.articulos.rows(), 2) << c.id;
        EXPECT_EQ(g.tareas.rows(), 2) << c.id;
        EXPECT_EQ(g.otros.rows(), 2) << c.id;
    }
}

// The complement goes into the filter bare: one that is no whole number names no voucher, and
// nothing is sent for it (SQL Server would refuse the comparison with 245). A whole number, with
// blanks or a sign, is read and loaded.
TEST_F(Loader, AComplementThatIsNoNumberLoadsNothingAndSendsNothing) {
    const struct {
        const char* complemento;
        bool numero;
    } casos[] = {{"0 OR 1=1", false},
                 {"1.5", false},
                 {"x", false},
                 {"", false},
                 {"1); DELETE FROM V_MV_CPTE;--", false},
                 {" 0 ", true},
                 {"+0", true}};
    for (const auto& k : casos) {
        ScriptedOperator op;
        if (!k.numero) op.expectMsgBox(QStringLiteral("No se encontró el comprobante FC 000100000101A."), 1);
        Args a;
        a.TC = QStringLiteral("FC");
        a.id = QStringLiteral("000100000101A");
        a.complemento = QLatin1String(k.complemento);
        // Laid out before the observer is set, so only the loader's own statements are captured.
        g.disponer(cptes, a.TC);
        QStringList enviadas;
        ModGlobal::gDB.gCnn().setObserver([&](const QString& t) { enviadas << t; });
        cargaEnGrillas(a);
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        if (k.numero) {
            EXPECT_FALSE(enviadas.isEmpty()) << k.complemento;
            EXPECT_GT(g.articulos.rows(), 2) << k.complemento;
            // Closed so the next case starts with a closed header, where a refused complement must
            // leave State at 0.
            cabecera.Close();
            continue;
        }
        // Compared as one joined text so a failure prints every statement sent.
        EXPECT_EQ(enviadas.join(QLatin1Char('\n')).toStdString(), "") << k.complemento;
        EXPECT_EQ(g.articulos.rows(), 2) << k.complemento;
        EXPECT_EQ(g.tareas.rows(), 2) << k.complemento;
        EXPECT_EQ(g.otros.rows(), 2) << k.complemento;
        EXPECT_EQ(cabecera.State(), 0) << k.complemento;
    }
}

// The articles of the lines, their unit equivalences and their prices are read once for the
// whole voucher: a voucher of four lines and one of twelve (articles of the same types, with and
// without equivalences) send as many statements, and the longer one fills every row.
TEST_F(Loader, TheStatementsOfALoadDoNotGrowWithItsLines) {
    // Each line copies article, description and unit from the master, with Secuencia 1, 2, ... and
    // the same amounts, so the two vouchers differ only in their count of lines.
    const auto comprobante = [this](const char* id, QStringList articulos) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, CondicionIva, IdReparto, "
                               "Cotizacion) VALUES ('  FC', '%1', 'C0001', '1', 0, 1)")
                    .arg(QLatin1String(id)));
        for (int i = 0; i < articulos.size(); ++i)
            ejecuta(QStringLiteral(
                        "INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, Secuencia, "
                        "Descripcion, IdUnidad, IdUnidadBase, CantidadUd, cantidad, Importe, "
                        "Importe_S_IVA, Impuestos, Costo, Total, TotalFinal, Exento, alicIva, PorcDto, "
                        "IdLista) SELECT '  FC', '%1', IDARTICULO, %2, DESCRIPCION, IDUNIDAD, IDUNIDAD, "
                        "2, 2, 121, 100, 1, 60, 200, 242, 0, 21, 0, '   1' FROM V_MA_ARTICULOS WHERE "
                        "IDARTICULO = '%3'")
                        .arg(QLatin1String(id))
                        .arg(i + 1)
                        .arg(articulos.at(i).rightJustified(25)));
    };
    const QStringList cortas = {QStringLiteral("1201"), QStringLiteral("1202"), QStringLiteral("1203"),
                                QStringLiteral("1205")};
    comprobante("000100000951A", cortas);
    comprobante("000100000952A",
                cortas + QStringList{QStringLiteral("1204"), QStringLiteral("1001"), QStringLiteral("1002"),
                                     QStringLiteral("1003"), QStringLiteral("1005"), QStringLiteral("2001"),
                                     QStringLiteral("2002"), QStringLiteral("2003")});
    // One list of sent statements per voucher, filled only while the load itself runs.
    QStringList enviadas[2];
    for (int i = 0; i < 2; ++i) {
        ScriptedOperator op;
        Args a;
        a.TC = QStringLiteral("FC");
        a.id = i == 0 ? QStringLiteral("000100000951A") : QStringLiteral("000100000952A");
        g.disponer(cptes, a.TC);
        ModGlobal::gDB.gCnn().setObserver([&](const QString& t) { enviadas[i] << t; });
        cargaEnGrillas(a);
        ModGlobal::gDB.gCnn().setObserver(nullptr);
        cabecera.Close();
        // Four and twelve lines, each plus the header row and the trailing empty row.
        EXPECT_EQ(g.articulos.rows(), (i == 0 ? 4 : 12) + 2);
    }
    // Row 12 holds the twelfth article, 2003, so every line reached the grid.
    EXPECT_EQ(art(12, ColArt::Codigo).trimmed(), QStringLiteral("2003"));
    EXPECT_EQ(enviadas[1].size(), enviadas[0].size()) << enviadas[1].join(QLatin1Char('\n')).toStdString();
}

TEST_F(Loader, AHeaderWithoutLinesLeavesTheGridsAsLaidOut) {
    // A header with no lines: each grid stays at the header row and one empty row.
    ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('  FC', '000100000302A', 'C0001')"));
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000302A");
    carga(a);
    EXPECT_EQ(g.articulos.rows(), 2);
    EXPECT_EQ(g.tareas.rows(), 2);
    EXPECT_EQ(g.otros.rows(), 2);
}

TEST_F(Loader, TextsWithApostrophesAndARateOfNothing) {
    // A rate of 0 with conversion asked makes every converted amount 0, shown with the Argentine
    // decimal comma.
    ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET Cotizacion = 0 WHERE IDCOMPROBANTE = '000100000106A'"));
    // The doubled quote in the SQL literal stores one apostrophe, which must come back whole in
    // the detail.
    ejecuta(
        QStringLiteral("UPDATE V_MV_CPTE_Observ SET Observacion = 'O''Higgins: flete' WHERE IDCOMPROBANTE = "
                       "'000100000106A'"));
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000106A");
    a.convertir = true;
    carga(a);
    EXPECT_EQ(art(1, ColArt::Importe), QStringLiteral("0"));
    EXPECT_EQ(g.tareas.textMatrix(1, ColTareas::Importe), QStringLiteral("0,00"));
    EXPECT_EQ(g.otros.textMatrix(1, ColOtros::Detalle), QStringLiteral("O'Higgins: flete"));
    EXPECT_EQ(g.otros.textMatrix(1, ColOtros::Importe), QStringLiteral("0,00"));
    EXPECT_TRUE(g.otros.textMatrix(1, ColOtros::Cuenta).isEmpty());
}

// A line without a unit, with a unit no table knows, or without a VAT rate loads whole and
// quietly: the units as stored, the rate of the line, else of the article, else the general rate.
struct LineaIncompleta {
    const char* nombre;
    QStringList cambios; // run on the demo invoice before it loads
    int fila;
    std::map<int, QString> esperado;
};

void PrintTo(const LineaIncompleta& c, std::ostream* os) {
    *os << c.nombre;
}

class IncompleteLine : public Loader, public ::testing::WithParamInterface<LineaIncompleta> {};

TEST_P(IncompleteLine, LoadsWholeWithItsDefaults) {
    // Each case's statements change demo invoice 000100000101A before it loads; every case still
    // expects all three lines plus the empty row.
    for (const QString& sql : GetParam().cambios)
        ejecuta(sql);
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000101A");
    carga(a);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("1202"), QStringLiteral("1203"),
                                      QString()}));
    for (const auto& [col, valor] : GetParam().esperado)
        EXPECT_EQ(art(GetParam().fila, col), valor) << "column " << col;
}

// An UPDATE on one line of demo invoice 000100000101A, picked by its Secuencia.
QString lineaDemo(int secuencia, const char* asignacion) {
    return QStringLiteral("UPDATE v_mv_cpteinsumos SET ") + QLatin1String(asignacion) +
           QStringLiteral(" WHERE idcomprobante = '000100000101A' AND Secuencia = ") +
           QString::number(secuencia);
}
QString taladro(const char* asignacion) {
    return QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + QLatin1String(asignacion) +
           QStringLiteral(" WHERE IDARTICULO = '                     1203'");
}

// NoUnitAtAll leaves both units empty with coefficient 1 and no packages; RateOnlyInTheArticle
// takes 10,5 from the article; in NoRateAnywhere and RatesOfNothing, a rate of 0 counts as none
// and the general 21 applies.
INSTANTIATE_TEST_SUITE_P(
    BadInput, IncompleteLine,
    ::testing::Values(LineaIncompleta{"NoUnitAtAll",
                                      {lineaDemo(2, "IdUnidad = NULL, IdUnidadBase = NULL")},
                                      2,
                                      {{ColArt::Unidad, QString()},
                                       {ColArt::UnidadBase, QString()},
                                       {ColArt::Coeficiente, QStringLiteral("1")},
                                       {ColArt::Cantidad, QStringLiteral("3")},
                                       {ColArt::CantidadEquiv, QStringLiteral("3")},
                                       {ColArt::CantidadBultos, QStringLiteral("0")},
                                       {ColArt::Total, QStringLiteral("7500")}}},
                      LineaIncompleta{"UnitNoTableKnows",
                                      {lineaDemo(2, "IdUnidad = '  XX'")},
                                      2,
                                      {{ColArt::Unidad, QStringLiteral("XX")},
                                       {ColArt::UnidadOriginal, QStringLiteral("XX")},
                                       {ColArt::UnidadBase, QStringLiteral("UN")},
                                       {ColArt::Cantidad, QStringLiteral("3")},
                                       {ColArt::CantidadEquiv, QStringLiteral("3")},
                                       {ColArt::CantidadBultos, QStringLiteral("0")},
                                       {ColArt::Total, QStringLiteral("7500")}}},
                      LineaIncompleta{"RateOnlyInTheArticle",
                                      {lineaDemo(3, "alicIva = NULL")},
                                      3,
                                      {{ColArt::TasaIva, QStringLiteral("10,5")},
                                       {ColArt::Total, QStringLiteral("200000")}}},
                      LineaIncompleta{"NoRateAnywhere",
                                      {lineaDemo(3, "alicIva = NULL"), taladro("TasaIVA = NULL")},
                                      3,
                                      {{ColArt::TasaIva, QStringLiteral("21")},
                                       {ColArt::TotalFinal, QStringLiteral("200000")}}},
                      LineaIncompleta{"RatesOfNothing",
                                      {lineaDemo(3, "alicIva = 0"), taladro("TasaIVA = 0")},
                                      3,
                                      {{ColArt::TasaIva, QStringLiteral("21")},
                                       {ColArt::TotalFinal, QStringLiteral("200000")}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ---- the operator's answers to a failure

class Failures : public Loader {
protected:
    // The price list view is gone: the first line's amounts fail half-way.
    void SetUp() override {
        Loader::SetUp();
        // Without this view the first article line's price read fails after its row has been
        // started.
        ejecuta(QStringLiteral("DROP VIEW VT_MA_PRECIOS_ARTICULOS"));
        a.TC = QStringLiteral("FC");
        a.id = QStringLiteral("000100000101A");
    }
    Args a;
};

TEST_F(Failures, LeavingEmptiesTheHalfFilledRow) {
    ScriptedOperator op;
    // First the error naming the view, then a box mentioning "cerrado"; Abort to both stops the
    // article load.
    op.expectMsgBox(QStringLiteral("VT_MA_PRECIOS_ARTICULOS"), platform::answer::Abort);
    op.expectMsgBox(QStringLiteral("cerrado"), platform::answer::Abort);
    carga(a);
    EXPECT_TRUE(art(1, ColArt::Codigo).isEmpty());
    EXPECT_TRUE(art(1, ColArt::Cantidad).isEmpty());
    EXPECT_EQ(g.tareas.rows(), 4); // the task lines were loaded before
    // The second box names AsignarDatosPresupuesto in its title or its prompt.
    EXPECT_TRUE(op.shown.at(1).title.contains(QStringLiteral("AsignarDatosPresupuesto")) ||
                op.shown.at(1).prompt.contains(QStringLiteral("AsignarDatosPresupuesto")));
}

TEST_F(Failures, IgnoringGoesOnToTheEnd) {
    ScriptedOperator op;
    // Ignore to both lets the load go on: every article line and the other lines arrive.
    op.expectMsgBox(QStringLiteral("VT_MA_PRECIOS_ARTICULOS"), platform::answer::Ignore);
    op.expectMsgBox(QStringLiteral("cerrado"), platform::answer::Ignore);
    carga(a);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("1202"), QStringLiteral("1203"),
                                      QString()}));
    EXPECT_EQ(g.otros.rows(), 5);
}

// ---- another business unit

TEST_F(Loader, ArticlesOfAnotherBusinessUnitLeaveTheirRowToTheNextLine) {
    // The lists returned are put back at the end; with company name by business unit and the unit
    // "   1", which articles load depends on the destination type.
    const auto antes = ModGlobal::setProgramasBuscaArticulo({{}, {exe()}});
    ModGlobal::gRazonSocialPorUneg = true;
    ModGlobal::gUNegocio = QStringLiteral("   1");
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000101A");
    a.destino = QStringLiteral("FC");
    carga(a);
    // As an FC only 2001 loads: the rows the other articles would have used stay empty, then one
    // more empty row. As an FP all three load.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QString(), QString()}));
    a.destino = QStringLiteral("FP");
    carga(a);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("2001"), QStringLiteral("1202"), QStringLiteral("1203"),
                                      QString()}));
    ModGlobal::setProgramasBuscaArticulo(antes);
}

// ---- control totals and row detail of a loaded voucher

TEST_F(Loader, ControlTotalsAndDetailOfALoadedInvoice) {
    ScriptedOperator op;
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000101A");
    carga(a);
    // All three tabs are shown, under these names.
    ClsCmnCptes::Pestanas tabs{
        {true, true, true}, {QStringLiteral("Tareas"), QStringLiteral("Artículos"), QStringLiteral("Otros")}};
    cptes.TotalizadorControl(&g.tareas, &g.articulos, &g.otros, g.resumen, tabs);
    QStringList filas;
    for (int r = 1; r < g.resumen.rows(); ++r)
        filas << g.resumen.textMatrix(r, 0) + QLatin1Char('|') + g.resumen.textMatrix(r, 1) +
                     QLatin1Char('|') + g.resumen.textMatrix(r, 2);
    // Tasks: 2 items and 2:15; articles: 3 items and 2 + 3 + 2 = 7 units, each then listed;
    // others: 3 items.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("Tareas|2|2:15"), QStringLiteral("Artículos|3|7"),
                                  QStringLiteral("-||"), QStringLiteral("2001-CAMPERA||2"),
                                  QStringLiteral("1202-ACEITE DE OLIVA||3"),
                                  QStringLiteral("1203-TALADRO PERCUTOR||2"), QStringLiteral("Otros|3|"),
                                  QStringLiteral("||")}));
    // Stock written into row 2, article 1202, made current so the detail shows it in the second
    // panel.
    g.articulos.setTextMatrix(2, ColArt::StockDisponible, QStringLiteral("40"));
    g.articulos.setRow(2);
    ClsCmnCptes::BarraEstado barra{{{QString(), QString()}, {QStringLiteral("Stock"), QString()}}};
    cptes.MuestraDetalleArticulos(g.articulos, barra, 1);
    EXPECT_EQ(barra.panel(1).Text, QStringLiteral("1202 - ACEITE DE OLIVA"));
    EXPECT_EQ(barra.panel(2).Text, QStringLiteral("Stock: 40"));
    qint32 items = 0;
    double unidades = 0;
    // 8 = 2 tasks + 3 articles + 3 other lines; the article items and units match the summary.
    EXPECT_EQ(cptes.CuentaItems(&g.tareas, &g.articulos, &g.otros, nullptr, &items, nullptr, &unidades), 8);
    EXPECT_EQ(items, 3);
    EXPECT_DOUBLE_EQ(unidades, 7);
}

// ---- final prices: unit price and line total from the stored totals

struct CasoFinal {
    const char* nombre;
    const char* articulo;
    const char* lista; // nullptr: no price list
    const char* cantidad;
    const char* total;
    const char* totalFinal;
    const char* dto;
    const char* importe; // expected columns 16, 17 and 20
    const char* totalFila;
    const char* totalConImpuestos;
};
void PrintTo(const CasoFinal& c, std::ostream* os) {
    *os << c.nombre;
}

class FinalPrices : public Loader, public ::testing::WithParamInterface<CasoFinal> {};

// Each case stores one line with Importe 30 and the case's quantity, totals and discount, then
// checks the unit price and the two row totals derived from them.
TEST_P(FinalPrices, TakeTheStoredTotals) {
    const CasoFinal& k = GetParam();
    ajuste("PreciosFinales", "SI");
    ejecuta(
        QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, CondicionIva, IdReparto) VALUES "
                       "('  FC', '000100000303A', 'C0001', '1', 0)"));
    ejecuta(QStringLiteral(
                "INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, IdUnidad, IdUnidadBase, "
                "cantidad, Importe, Importe_S_IVA, Impuestos, Total, TotalFinal, PorcDto, Exento, IdLista) "
                "VALUES ('  FC', '000100000303A', ") +
            DB_Dll::SQLValue(a25(k.articulo)) + QStringLiteral(", '  UN', '  UN', ") +
            QLatin1String(k.cantidad) + QStringLiteral(", 30, 30, 0, ") + QLatin1String(k.total) +
            QStringLiteral(", ") + QLatin1String(k.totalFinal) + QStringLiteral(", ") + QLatin1String(k.dto) +
            QStringLiteral(", 0, ") +
            (k.lista ? DB_Dll::SQLValue(QLatin1String(k.lista)) : QStringLiteral("NULL")) + QLatin1Char(')'));
    ScriptedOperator op; // a quantity of 0 divides nothing: no failure is reported
    Args a;
    a.TC = QStringLiteral("FC");
    a.id = QStringLiteral("000100000303A");
    carga(a);
    EXPECT_EQ(art(1, ColArt::Importe), QLatin1String(k.importe));
    EXPECT_EQ(art(1, ColArt::Total), QLatin1String(k.totalFila));
    EXPECT_EQ(art(1, ColArt::TotalFinal), QLatin1String(k.totalConImpuestos));
    // PrecioConIva is the stored 30 in every case.
    EXPECT_EQ(art(1, ColArt::PrecioConIva), QStringLiteral("30"));
}

// Worked cases: 100 / 4 = 25,00 from the total; 121 / 2 = 60,50 from a list line's final total;
// -242 / -2 = 121,00 for a credit line; NoTotalNoQuantity takes 50,00; the discount, no-quantity
// and list-below-total cases keep the stored 30, shown as stored, and ListBelowTheTotal's row
// totals become 30 x 2 = 60.
INSTANTIATE_TEST_SUITE_P(
    Casos, FinalPrices,
    ::testing::Values(
        CasoFinal{"PriceFromTheTotal", "2004", nullptr, "4", "100", "121", "0", "25,00", "121", "121"},
        CasoFinal{"DiscountKeepsThePrice", "2004", nullptr, "4", "100", "121", "10", "30", "121", "121"},
        CasoFinal{"NoTotalNoQuantity", "2004", nullptr, "0", "0", "50", "0", "50,00", "50", "50"},
        CasoFinal{"TotalButNoQuantity", "2004", nullptr, "0", "100", "121", "0", "30", "121", "121"},
        // A credit line: its final total over its quantity, both negative, is a positive price.
        CasoFinal{"CreditLineWithANegativeTotal", "2004", nullptr, "-2", "-200", "-242", "0", "121,00",
                  "-242", "-242"},
        CasoFinal{"CreditLineWithNoTotal", "2004", nullptr, "-2", "0", "-242", "0", "121,00", "-242", "-242"},
        CasoFinal{"PriceFromTheFinalTotalOfAList", "2001", "   1", "2", "50", "121", "0", "60,50", "121",
                  "121"},
        CasoFinal{"ListAndNoQuantity", "2001", "   1", "0", "50", "121", "0", "30", "121", "121"},
        CasoFinal{"ListBelowTheTotal", "2001", "   1", "2", "150", "121", "0", "30", "60", "60"}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
