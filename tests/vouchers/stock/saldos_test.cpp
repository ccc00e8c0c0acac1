// Stock balances after postings, the look-ups of the posting, and its error exit.
#include "comprobantesdemo.h"
#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"
#include "shell/dll_display.h"
#include "vouchers/stock/stock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using stocktest::Grilla;
using stocktest::StockDemo;
using testsupport::ScriptedOperator;
using namespace stocktest::demo;

// Starts every test from the balances the three demo postings leave, read through one shared
// ClsCmnCptes.
class Saldos : public StockDemo {
protected:
    void SetUp() override {
        StockDemo::SetUp();
        // Created before the postings, since postea and saldo both use it.
        clase = std::make_unique<ClsCmnCptes>();
        // The sale (5 of 3001 from lots L-2401 and L-2402, 2 hammers), the purchase (two
        // notebooks) and the transfer (4 of L-2401 and a hammer from deposit 1 to 2).
        postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), ventaConLotes);
        postea(QStringLiteral("RMC"), QStringLiteral("000200000062R"), compraConSeries);
        postea(QStringLiteral("TR"), QStringLiteral("000100000001X"), transferencia);
    }
    // A fatal assert inside a void helper returns only from the helper; the test is still marked
    // as failed.
    void postea(const QString& tc, const QString& id, void (*arma)(Grilla&, Parametros&)) {
        Grilla g;
        Parametros p;
        arma(g, p);
        clase->ActualizaStock(g.grid(), tc, id, QStringLiteral("0"), QStringLiteral("14/12/26"), p);
        ASSERT_FALSE(p.HayError);
    }
    // "Ignorar" leaves that dimension unfiltered. The deposit goes in as a modifiable QString
    // because ObtieneStock can write it back.
    double saldo(const char* articulo, const char* deposito, const char* lote = "Ignorar", const char* serie = "Ignorar",
                 const char* posicion = "Ignorar") {
        QString dep = QString::fromLatin1(deposito), unidad = QStringLiteral("Ignorar");
        return clase->ObtieneStock(QString::fromLatin1(articulo), dep, QString::fromLatin1(lote), QString::fromLatin1(serie),
                                   QString::fromLatin1(posicion), unidad);
    }
    std::unique_ptr<ClsCmnCptes> clase;
};

struct CasoSaldo {
    const char* nombre;
    const char* articulo;
    const char* deposito;
    const char* lote;
    const char* serie;
    const char* posicion;
    double saldo;
};
void PrintTo(const CasoSaldo& c, std::ostream* os) {
    *os << c.nombre;
}

// Each CasoSaldo is one query over the balances the fixture's three postings leave.
class SaldoTrasPosteos : public Saldos, public ::testing::WithParamInterface<CasoSaldo> {};

TEST_P(SaldoTrasPosteos, ByArticleDepositLotSerialAndPosition) {
    const CasoSaldo& c = GetParam();
    // Worked case for deposit 1: the opening 40 + 12 + 25 = 77 of 3001, less 5 sold and 4
    // transferred, gives 68. An empty lot or serial string means all lots or serials, e.g. 77 + 10
    // - 5 = 82 across deposits, where the transfer nets to zero.
    EXPECT_DOUBLE_EQ(saldo(c.articulo, c.deposito, c.lote, c.serie, c.posicion), c.saldo);
}

// Opening stock of 3001: deposit 1 L-2401 40 and lot 41 12 at A-01-01, L-2402 25 at A-01-02;
// deposit 2 L-2401 10. The sale takes 3 of L-2401 and 2 of L-2402, the transfer 4 of L-2401.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaldoTrasPosteos,
    ::testing::Values(CasoSaldo{"ArticuloEnDeposito1", "3001", "1", "Ignorar", "Ignorar", "Ignorar", 77 - 5 - 4},
                      CasoSaldo{"ArticuloEnDeposito2", "3001", "2", "Ignorar", "Ignorar", "Ignorar", 10 + 4},
                      CasoSaldo{"PosicionSinLoteNiSerieNoCuenta", "3001", "1", "Ignorar", "Ignorar", "A-01-01", 68},
                      CasoSaldo{"LoteEnDeposito1", "3001", "1", "L-2401", "Ignorar", "Ignorar", 40 - 3 - 4},
                      CasoSaldo{"LoteEnDeposito2", "3001", "2", "L-2401", "Ignorar", "Ignorar", 10 + 4},
                      CasoSaldo{"LoteEnTodosLosDepositos", "3001", "Ignorar", "L-2401", "Ignorar", "Ignorar", 47},
                      CasoSaldo{"OtroLote", "3001", "1", "L-2402", "Ignorar", "Ignorar", 23},
                      CasoSaldo{"TodosLosLotes", "3001", "Ignorar", "", "Ignorar", "Ignorar", 87 - 5},
                      CasoSaldo{"LoteYPosicion", "3001", "1", "L-2401", "Ignorar", "A-01-01", 40},
                      // The oil's shelves are stored as typed, not right-aligned; 5 of C-01-01 left.
                      CasoSaldo{"PosicionGuardadaSinAlinear", "5001", "1", "LA-100", "Ignorar", "C-01-01", 25},
                      CasoSaldo{"PosicionEnMinusculas", "5001", "1", "LA-100", "Ignorar", " c-01-01 ", 25},
                      CasoSaldo{"SerieComprada", "3002", "1", "Ignorar", "SN-0101", "Ignorar", 1},
                      CasoSaldo{"SeriesDelDeposito", "3002", "1", "Ignorar", "", "Ignorar", 3 + 2},
                      CasoSaldo{"SinMovimientos", "3009", "1", "Ignorar", "Ignorar", "Ignorar", 0}),
    [](const ::testing::TestParamInfo<CasoSaldo>& c) { return std::string(c.param.nombre); });

TEST_F(Saldos, OnePositionKeptInTwoWidthsIsOneBalance) {
    // The opening stock wrote the shelf right-aligned to 15; this sale writes it as typed.
    postea(QStringLiteral("RM"), QStringLiteral("000100000013R"), [](Grilla& g, Parametros& p) {
        g.linea({{ColArt::Codigo, QStringLiteral("3001")},
                 {ColArt::Ancho, QStringLiteral("A-01-01")},
                 {ColArt::Unidad, QStringLiteral("UN")},
                 {ColArt::Cantidad, QStringLiteral("3")},
                 {ColArt::NroLote, QStringLiteral("|L-2401") + kFF + QStringLiteral("|")},
                 {ColArt::NroSerie, QStringLiteral("|3|")}});
        p.IdDeposito = QStringLiteral("1");
    });
    // The 3 sold at the typed position count against the 40 written right-aligned at the same
    // shelf, leaving 37.
    EXPECT_DOUBLE_EQ(saldo("3001", "1", "L-2401", "Ignorar", "A-01-01"), 40 - 3);
}

// Upper- and lower-case "ignorar" are both taken as open. The deposit and unit used come back
// right-aligned to four.
TEST_F(Saldos, OpenDepositAndUnitComeBackAsTheDefaultsUsed) {
    QString deposito = QStringLiteral("IGNORAR"), unidad = QStringLiteral("ignorar");
    EXPECT_DOUBLE_EQ(clase->ObtieneStock(QStringLiteral("3006"), deposito, QStringLiteral("Ignorar"),
                                         QStringLiteral("Ignorar"), QStringLiteral("Ignorar"), unidad),
                     20 - 2 - 1);
    EXPECT_EQ(deposito, QStringLiteral("   1"));
    EXPECT_EQ(unidad, QStringLiteral("  UN"));
}

// An empty lot selects only rows without a lot: deposit 2 holds the one 3006 transferred, while
// the 3001 it received all carries lot L-2401, so that gives 0.
TEST_F(Saldos, OneLotOrTheRowsWithoutLot) {
    EXPECT_DOUBLE_EQ(clase->ObtieneStockLOTE(QStringLiteral("3001"), QStringLiteral("1"), QStringLiteral("L-2402")), 23);
    EXPECT_DOUBLE_EQ(clase->ObtieneStockLOTE(QStringLiteral("3006"), QStringLiteral("2"), QString()), 1);
    EXPECT_DOUBLE_EQ(clase->ObtieneStockLOTE(QStringLiteral("3001"), QStringLiteral("2"), QString()), 0);
}

TEST_F(Saldos, InTwoUnits) {
    double base = 0, equiv = 0;
    clase->ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("3003"), QStringLiteral("KG"), QStringLiteral("M3"), base,
                              equiv);
    EXPECT_DOUBLE_EQ(base, 3200);
    EXPECT_DOUBLE_EQ(equiv, 2);
    clase->ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("3003"), QStringLiteral("KG"), QString(), base, equiv);
    // With no second unit, the equivalent balance is set to 0.
    EXPECT_DOUBLE_EQ(equiv, 0);
}

TEST_F(Saldos, ControlStockByDepositAllDepositsAndKilograms) {
    EXPECT_DOUBLE_EQ(Stock::ControlStock(QStringLiteral("1"), QStringLiteral("3001"), QStringLiteral("UN")), 68);
    // A blank deposit sums all deposits: 68 in deposit 1 + 14 in deposit 2 = 82.
    EXPECT_DOUBLE_EQ(Stock::ControlStock(QStringLiteral(" "), QStringLiteral("3001"), QStringLiteral("UN")), 82);
    EXPECT_DOUBLE_EQ(Stock::ControlStock(QStringLiteral("1"), QStringLiteral("3001"), QStringLiteral("KG")), 0);
    EXPECT_DOUBLE_EQ(Stock::ControlStock(QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("UN")), 0);
    // The global is restored before the check, so a failed check cannot leave it set for later
    // tests.
    ModGlobal::gUsaStockUdKg = true;
    const double kilos = Stock::ControlStock(QStringLiteral("1"), QStringLiteral("3008"), QStringLiteral("UN"));
    ModGlobal::gUsaStockUdKg = false;
    EXPECT_DOUBLE_EQ(kilos, 500);
}

// ---- look-ups of the posting

class Consultas : public StockDemo {};

// The lot is found despite padding: L-77 is stored left-padded and L-2401 is looked up with a
// trailing space.
TEST_F(Consultas, DispatchDataOfALot) {
    ejecuta(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES "
                           "('                     L-77', 'ANMAT', '', 'BR'), ('L-78', '', 'NACIONAL', NULL)"));
    QString controlado = QStringLiteral("previo"), origen = QStringLiteral("previo");
    ModGlobal::DatosDespacho(QStringLiteral("L-2401 "), controlado, origen);
    EXPECT_EQ(controlado + QLatin1Char('|') + origen, QStringLiteral("ADUANA BUENOS AIRES|CL"));
    controlado = origen = QStringLiteral("previo");
    ModGlobal::DatosDespacho(QStringLiteral("L-77"), controlado, origen);
    // The origin output kept the caller's "previo" even though the row holds 'BR'.
    EXPECT_EQ(controlado + QLatin1Char('|') + origen, QStringLiteral("ANMAT|previo"));
    controlado = origen = QStringLiteral("previo");
    ModGlobal::DatosDespacho(QStringLiteral("L-78"), controlado, origen);
    // An empty ControladoPor leaves the caller's value; a NULL origin empties it.
    EXPECT_EQ(controlado + QLatin1Char('|') + origen, QStringLiteral("previo|"));
    // An unknown lot changes neither output, so the values from the previous call remain.
    ModGlobal::DatosDespacho(QStringLiteral("NO-EXISTE"), controlado, origen);
    EXPECT_EQ(controlado + QLatin1Char('|') + origen, QStringLiteral("previo|"));
}

TEST_F(Consultas, InputsOfAnArticle) {
    QList<Stock::RegArticuloCantidad> insumos;
    // The third record is an unassigned one that follows the two inputs.
    ASSERT_TRUE(Stock::IdArticuloTieneInsumos(QStringLiteral("3004"), insumos));
    ASSERT_EQ(insumos.size(), 3);
    EXPECT_EQ(insumos[0].Codigo.trimmed() + QLatin1Char('*') + QString::number(insumos[0].Cantidad), QStringLiteral("3005*2"));
    EXPECT_EQ(insumos[1].Codigo.trimmed() + QLatin1Char('*') + QString::number(insumos[1].Cantidad), QStringLiteral("3006*1"));
    EXPECT_FALSE(insumos[2].Asignado);
    // With the third argument true, the list holds a single record.
    ASSERT_TRUE(Stock::IdArticuloTieneInsumos(QStringLiteral("3004"), insumos, true));
    EXPECT_EQ(insumos.size(), 1);
    // An article without inputs returns false and leaves the list as it was.
    EXPECT_FALSE(Stock::IdArticuloTieneInsumos(QStringLiteral("3001"), insumos));
    EXPECT_EQ(insumos.size(), 1);
}

struct CasoLotes {
    const char* nombre;
    const char* deposito;
    double cantidad;
    bool tiene;
    const char* reparto; // "lot:quantity" per record, "-" for no lot, "()" for the empty record
};
void PrintTo(const CasoLotes& c, std::ostream* os) {
    *os << c.nombre;
}

class RepartoEnLotes : public StockDemo, public ::testing::WithParamInterface<CasoLotes> {};

// The article code is padded to 25 characters, and the deposit is passed quoted and right-aligned
// to four, e.g. "'   1'".
TEST_P(RepartoEnLotes, OverTheLotsOfTheDeposit) {
    const CasoLotes& c = GetParam();
    QList<Stock::RegArticuloCantidad> lotes;
    EXPECT_EQ(Stock::ArticuloTieneLotes(QStringLiteral("                     3005"),
                                        QStringLiteral("'") + QString::fromLatin1(c.deposito).rightJustified(4) +
                                            QStringLiteral("'"),
                                        lotes, c.cantidad),
              c.tiene);
    // Worked case: 9 takes all 4 of lot 0001 and 5 of 0002. 20 takes 4 + 10, adds the empty
    // record, then puts the missing 6 on a record without lot. Deposit 2 has no lots and yields
    // two lot-less records of 3.
    QStringList reparto;
    for (const auto& r : lotes)
        reparto << (!r.Asignado ? QStringLiteral("()")
                                : (r.Codigo.trimmed().isEmpty() ? QStringLiteral("-") : r.Codigo.trimmed()) +
                                      QLatin1Char(':') + QString::number(r.Cantidad));
    EXPECT_EQ(reparto.join(QLatin1Char(' ')), QString::fromLatin1(c.reparto));
}

// Deposit 1 holds lots 0001 (4) and 0002 (10) of 3005; deposit 2 none.
INSTANTIATE_TEST_SUITE_P(Casos, RepartoEnLotes,
                         ::testing::Values(CasoLotes{"UnLoteCubreElResto", "1", 9, true, "0001:4 0002:5"},
                                           CasoLotes{"LosLotesJustos", "1", 14, true, "0001:4 0002:10 ()"},
                                           CasoLotes{"FaltaStockEnLotes", "1", 20, true, "0001:4 0002:10 () -:6"},
                                           CasoLotes{"SinLotes", "2", 3, false, "-:3 -:3"}),
                         [](const ::testing::TestParamInfo<CasoLotes>& c) { return std::string(c.param.nombre); });

TEST_F(Consultas, LotsOfTheGridDepositAreNotAllocated) {
    QList<Stock::RegArticuloCantidad> lotes = {{QStringLiteral("X"), QString(), 1, true}};
    // With this deposit the call returns false and leaves the given list untouched.
    EXPECT_FALSE(Stock::ArticuloTieneLotes(QStringLiteral("3005"), QStringLiteral("ELDELGRID"), lotes, 3));
    EXPECT_EQ(lotes.size(), 1);
    EXPECT_EQ(lotes[0].Codigo, QStringLiteral("X"));
}

TEST_F(Consultas, TheStockVoucherIdStepsPastIdsTheMovementsHold) {
    QString suc = QStringLiteral("0001"), letra = QStringLiteral("X");
    // The first number handed out continues the PE counter.
    EXPECT_EQ(Stock::AsignarNumeroComprobante(QStringLiteral("PE"), suc, letra), QStringLiteral("000100000057X"));
    // Stored bare, as every stock movement keeps its type.
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD) VALUES "
                           "('PE', '000100000058X', 1, '3005', -1), ('PE', '000100000063X', 1, '3005', -1)"));
    // The movements already hold ids 58 and 63, so the next one handed out is 64.
    EXPECT_EQ(Stock::AsignarNumeroComprobante(QStringLiteral("PE"), suc, letra), QStringLiteral("000100000064X"));
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  PE'")).toInt(), 65);
}

// ---- the error exit of a posting

struct CasoSalida {
    const char* nombre;
    int respuesta;
    bool escrito;
};
void PrintTo(const CasoSalida& c, std::ostream* os) {
    *os << c.nombre;
}

class SalidaPorError : public StockDemo, public ::testing::WithParamInterface<CasoSalida> {};

// fallaEn makes the article look-up fail, and the scripted operator gives the one answer to the
// error box. Retry completes the posting with its three movements; Abort and Ignore leave HayError
// set and no rows.
TEST_P(SalidaPorError, ALookUpThatFailsIsRetriedOrLeavesNothing) {
    const CasoSalida& c = GetParam();
    ClsCmnCptes clase;
    Grilla g;
    Parametros p;
    ventaConLotes(g, p);
    // The article look-up fails as the connection drops; the database class reconnects and asks.
    stocktest::fallaEn(QStringLiteral("SELECT IDARTICULO, DESCRIPCION"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), c.respuesta);
    clase.ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000011R"), QStringLiteral("0"),
                         QStringLiteral("14/12/26"), p);
    // Clears the connection observer before the checks, so their queries run with none installed.
    ModGlobal::gDB.gCnn().setObserver(nullptr);
    EXPECT_EQ(p.HayError, !c.escrito);
    EXPECT_EQ(cuenta(QStringLiteral("TC = 'RM' AND IDCOMPROBANTE = '000100000011R'")), c.escrito ? 3 : 0);
    // Exactly one message was shown whichever answer was given.
    EXPECT_EQ(op.shown.size(), 1u);
    // The display is closed again after the error exit.
    EXPECT_FALSE(gDisplay().abierto());
}

INSTANTIATE_TEST_SUITE_P(Casos, SalidaPorError,
                         ::testing::Values(CasoSalida{"Reintentar", platform::answer::Retry, true},
                                           CasoSalida{"Abandonar", platform::answer::Abort, false},
                                           CasoSalida{"IgnorarNoSigue", platform::answer::Ignore, false}),
                         [](const ::testing::TestParamInfo<CasoSalida>& c) { return std::string(c.param.nombre); });

} // namespace
