// Stock posting: a failure at any statement leaves nothing, bad input is refused whole, and the
// faults of the line splitting, deposits, quantities and lots are mended.
#include "comprobantesdemo.h"
#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Parametros = ClsCmnCptes::ParametrosStock;
using stocktest::Grilla;
using stocktest::StockDemo;
using testsupport::ScriptedOperator;
using namespace stocktest::demo;

// Tests that ClsCmnCptes::ActualizaStock posts a voucher's grid lines as one unit: stock rows, the
// rows of a kit's inputs, a stamp on the voucher and its entry lines. The Posteo fixture builds a
// fresh grid and parameter set through a callback, runs the posting and reports success as the
// inverse of HayError, while escrito counts everything a voucher left behind. The failure tests
// use the connection observer to make the k-th posting statement fail, or a number reservation
// fail, and then check that nothing remains and that exactly one message was shown. The rejection
// tests check the message and that the row counts are unchanged. The Movimientos tests read
// V_MV_Stock rows back to check how lines are split into lots and serials, the shares of weights,
// positions, transfer rows and automatic lots.
class Posteo : public StockDemo {
protected:
    // Created once the company database is open, as a voucher program creates it.
    void SetUp() override {
        StockDemo::SetUp();
        clase = std::make_unique<ClsCmnCptes>();
    }
    // Each call builds a new Grilla and Parametros, so nothing carries over between postings in
    // one test. The complement is always "0", and the date defaults to 14/12/26. The parameters
    // are copied out after the posting, so callers can read values that ActualizaStock set, such
    // as LoteFijo.
    bool postea(const QString& tc, const QString& id, const std::function<void(Grilla&, Parametros&)>& arma,
                Parametros* salida = nullptr, const QString& fecha = QStringLiteral("14/12/26")) {
        Grilla g;
        Parametros p;
        arma(g, p);
        clase->ActualizaStock(g.grid(), tc, id, QStringLiteral("0"), fecha, p);
        if (salida) *salida = p;
        return !p.HayError;
    }
    // Everything a voucher left: its rows, its inputs' rows, its entry lines.
    qint64 escrito(const QString& tc, const QString& id) {
        // Counts the voucher's own rows by TC and id, plus the rows whose IDCOMPROBANTE_ORIGEN is
        // the id (the inputs' rows). It then adds the entry lines whose SUCURSAL, NUMERO and LETRA
        // joined together equal the id. For example, "000100000011R" matches the entry whose
        // NUMERO is '00000011'.
        return cuenta(QStringLiteral("(TC = '") + tc + QStringLiteral("' AND IDCOMPROBANTE = '") + id +
                      QStringLiteral("') OR IDCOMPROBANTE_ORIGEN = '") + id + QLatin1Char('\'')) +
               cuenta(QStringLiteral("SUCURSAL || NUMERO || LETRA = '") + id + QLatin1Char('\''),
                      QStringLiteral("MV_ASIENTOS"));
    }
    std::unique_ptr<ClsCmnCptes> clase;
};

// ---- a failure at each statement of a posting

struct CasoFallas {
    const char* nombre;
    const char* tc;
    const char* id;
    void (*arma)(Grilla&, Parametros&);
    int sentencias; // statements the posting runs: its rows (consecutive ones share an INSERT),
                    // the inputs' rows, the stamp, the entry lines
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoFallas& c, std::ostream* os) {
    *os << c.nombre;
}

class FallaEnCadaSentencia : public Posteo, public ::testing::WithParamInterface<CasoFallas> {};

// Only these three statement openings count as posting statements, compared without regard to
// case. Setup queries, reads and number reservations therefore neither move the count nor get
// failed.
bool dePosteo(const QString& t) {
    for (const char* inicio : {"INSERT INTO V_MV_STOCK", "INSERT INTO MV_ASIENTOS (", "UPDATE c_mv_cpte"})
        if (t.startsWith(QLatin1String(inicio), Qt::CaseInsensitive)) return true;
    return false;
}

TEST_P(FallaEnCadaSentencia, LeavesNothingSetsHayErrorAndTellsOnce) {
    const CasoFallas& c = GetParam();
    const QString tc = QString::fromLatin1(c.tc), id = QString::fromLatin1(c.id);
    platform::db::Connection& cnn = ModGlobal::gDB.gCnn();
    // Fails each posting statement in turn. The same voucher id can be reused on every pass
    // because each failed pass is checked to leave nothing behind.
    for (int k = 1; k <= c.sentencias; ++k) {
        SCOPED_TRACE(k);
        // The counter is held by a shared pointer so that the observer's copy and the test's later
        // check read the same value.
        auto vistas = std::make_shared<int>(0);
        cnn.setObserver([&cnn, k, vistas](const QString& t) {
            // Once the k-th posting statement is seen, the connection is told to fail its next
            // operation. The check that vistas equals k then shows that no posting statement ran
            // after the failure.
            if (dePosteo(t) && ++*vistas == k) cnn.failNextOperations(1);
        });
        ScriptedOperator op;
        // The error is answered with Cancel, and only one message box may appear for the whole
        // failed posting.
        op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), platform::answer::Cancel);
        EXPECT_FALSE(postea(tc, id, c.arma));
        cnn.setObserver(nullptr);
        ASSERT_EQ(op.shown.size(), 1u);
        // The title must name ActualizaStock, so the message comes from the posting routine
        // itself.
        EXPECT_TRUE(op.shown.back().title.contains(QStringLiteral("ActualizaStock")));
        EXPECT_EQ(*vistas, k);
        EXPECT_EQ(escrito(tc, id), 0);
        // The UPDATE of c_mv_cpte sets this voucher's FechaRecepcion, so a null here shows the
        // stamp was undone as well.
        EXPECT_TRUE(valor(QStringLiteral("SELECT FechaRecepcion FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000041X'"))
                        .isNull());
    }
    // Counted right: without a failure the same posting runs whole.
    auto vistas = std::make_shared<int>(0);
    // Counts the posting statements without failing any. Matching sentencias proves the loop above
    // reached every statement.
    cnn.setObserver([vistas](const QString& t) {
        if (dePosteo(t)) ++*vistas;
    });
    EXPECT_TRUE(postea(tc, id, c.arma));
    cnn.setObserver(nullptr);
    EXPECT_EQ(*vistas, c.sentencias);
    EXPECT_GT(escrito(tc, id), 0);
}

// Both demo postings run four statements each: the rows, the inputs' rows, the stamp and the entry
// lines.
INSTANTIATE_TEST_SUITE_P(Casos, FallaEnCadaSentencia,
                         ::testing::Values(CasoFallas{"ComodatoConInsumos", "RM", "000100000012R", comodato, 4},
                                           CasoFallas{"CompraConRecepcion", "RMC", "000200000062R", compraConSeries, 4}),
                         [](const ::testing::TestParamInfo<CasoFallas>& c) { return std::string(c.param.nombre); });

struct CasoReservaFallida {
    const char* nombre;
    const char* sentencia;
};
void PrintTo(const CasoReservaFallida& c, std::ostream* os) {
    *os << c.nombre;
}

class ReservaFallidaEnElPosteo : public Posteo, public ::testing::WithParamInterface<CasoReservaFallida> {};

TEST_P(ReservaFallidaEnElPosteo, LeavesNothingAndTellsOnce) {
    // Makes the posting fail at the given reservation statement: the update that takes the next PE
    // number, or the one that takes the next entry number.
    stocktest::fallaEn(QString::fromLatin1(GetParam().sentencia));
    ScriptedOperator op;
    // The test only checks that exactly one message was shown, whatever its text.
    op.expectMsgBox(QString(), platform::answer::Cancel);
    EXPECT_FALSE(postea(QStringLiteral("RM"), QStringLiteral("000100000012R"), comodato));
    // Clears the observer before counting, so the counting query is not intercepted.
    ModGlobal::gDB.gCnn().setObserver(nullptr);
    EXPECT_EQ(escrito(QStringLiteral("RM"), QStringLiteral("000100000012R")), 0);
    EXPECT_EQ(op.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReservaFallidaEnElPosteo,
                         ::testing::Values(CasoReservaFallida{"NumeroDeDescargaPE", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO"},
                                           CasoReservaFallida{"NumeroDeAsiento", "UPDATE TA_NUMERADOR_ASIENTOS"}),
                         [](const ::testing::TestParamInfo<CasoReservaFallida>& c) { return std::string(c.param.nombre); });

// The first posting must succeed. The repeat reuses the same voucher and id, so its rows would
// collide; it must fail without adding any row.
TEST_F(Posteo, APostingRunTwiceIsRefusedWhole) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000012R"), comodato));
    const qint64 filas = cuenta(QStringLiteral("1=1"));
    // As after a lost connection whose commit went through: the voucher's sequences repeat.
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), platform::answer::Cancel);
    EXPECT_FALSE(postea(QStringLiteral("RM"), QStringLiteral("000100000012R"), comodato));
    EXPECT_EQ(cuenta(QStringLiteral("1=1")), filas);
}

// ---- bad input: a clear message, nothing written

struct CasoRechazo {
    const char* nombre;
    const char* preparacion; // statement run first, or empty
    const char* tc;
    std::function<void(Grilla&, Parametros&)> arma;
    const char* aviso;
};

void PrintTo(const CasoRechazo& c, std::ostream* os) {
    *os << c.nombre;
}

class Rechazo : public Posteo, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, TellsAndWritesNothing) {
    const CasoRechazo& c = GetParam();
    // Setup runs only when the statement is not empty. It removes a default or exhausts a
    // numbering before the posting.
    if (*c.preparacion) ejecuta(QString::fromLatin1(c.preparacion));
    // Entry lines and the number control table V_MV_CTROL_CPTE are counted too, so a refusal must
    // also leave no number reserved.
    const qint64 stock = cuenta(QStringLiteral("1=1")), asientos = cuenta(QStringLiteral("1=1"), QStringLiteral("MV_ASIENTOS"));
    const qint64 numeros = cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE"));
    ScriptedOperator op;
    // Each refusal is expected to show its aviso text, answered with OK.
    op.expectMsgBox(QString::fromUtf8(c.aviso), platform::answer::OK);
    EXPECT_FALSE(postea(QString::fromLatin1(c.tc), QStringLiteral("000100000099X"), c.arma));
    EXPECT_EQ(cuenta(QStringLiteral("1=1")), stock);
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("MV_ASIENTOS")), asientos);
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE")), numeros);
}

// For example, LotesElegidosQueNoSuman picks lots adding up to 3 on a line of 5, and SerieRepetida
// gives SN-1 and sn-1, which count as the same serial regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Casos, Rechazo,
    ::testing::Values(
        CasoRechazo{"SinDepositoNiDepositoPorDefecto", "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'", "RM",
                    [](Grilla& g, Parametros&) { linea(g, "3006", "1"); }, "no tiene depósito"},
        CasoRechazo{"SinMotivoNiMotivoPorDefecto", "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'MOTIVOSTOCKDEFAULT'", "RM",
                    [](Grilla& g, Parametros& p) {
                        // With the default deposit still present, the missing motive is the only
                        // fault.
                        linea(g, "3006", "1");
                        // The deposit is set, so the refusal can only come from the missing
                        // motive.
                        p.IdDeposito = QStringLiteral("1");
                    },
                    "no tiene motivo de stock"},
        CasoRechazo{"LotesElegidosQueNoSuman", "", "RM",
                    [](Grilla& g, Parametros&) { linea(g, "3001", "5", QStringLiteral("|L-2401") + kFF + QStringLiteral("|"), QStringLiteral("|3|")); },
                    "tiene lotes o series por 3 y su cantidad es 5"},
        CasoRechazo{"LotesPorUnidadQueNoSuman", "", "IR",
                    [](Grilla& g, Parametros&) { linea(g, "3001", "5", QStringLiteral("|L-9|L-9|L-8|")); },
                    "tiene lotes o series por 3 y su cantidad es 5"},
        CasoRechazo{"SeriesQueNoSuman", "", "RMC",
                    [](Grilla& g, Parametros&) {
                        linea(g, "3002", "3", QString(), QStringLiteral("|SN-1|SN-2|"));
                        // The PideSerie flag makes the article require serials, so the two serials
                        // are checked against the quantity of 3.
                        g.grid().setTextMatrix(1, ColArt::PideSerie, QStringLiteral("1"));
                    },
                    "tiene lotes o series por 2 y su cantidad es 3"},
        CasoRechazo{"SerieRepetida", "", "RMC",
                    [](Grilla& g, Parametros&) {
                        linea(g, "3002", "2", QString(), QStringLiteral("|SN-1|sn-1|"));
                        g.grid().setTextMatrix(1, ColArt::PideSerie, QStringLiteral("1"));
                    },
                    "repite el número de serie"},
        CasoRechazo{"TransferenciaSinDestino", "", "TR",
                    [](Grilla& g, Parametros& p) {
                        linea(g, "3006", "1");
                        // A transfer whose IdDepositoDestino is left empty.
                        p.EsTransferencia = true;
                    },
                    "no tiene depósito de destino"},
        CasoRechazo{"TipoDeComprobanteDesconocido", "", "ZZ", [](Grilla& g, Parametros&) { linea(g, "3006", "1"); },
                    "El Tipo de Comprobante informado no existe en la tabla de comprobantes"},
        CasoRechazo{"SinNumeroParaLaDescargaDeInsumos",
                    "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 100000000 WHERE CODIGO = '  PE'", "RM", comodato,
                    "Todos los talonarios del comprobante PE se encuentran utilizados"}),
    [](const ::testing::TestParamInfo<CasoRechazo>& c) { return std::string(c.param.nombre); });

// The complement carries SQL text. It must be refused as not a number, and the nonzero row count
// afterwards shows the DELETE never ran.
TEST_F(Posteo, AComplementThatIsNoNumberNeverReachesTheStatement) {
    Grilla g;
    linea(g, "3006", "1");
    Parametros p;
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("no es un número"), platform::answer::OK);
    clase->ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000099R"), QStringLiteral("0); DELETE FROM V_MV_Stock; --"),
                       QStringLiteral("14/12/26"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_GT(cuenta(QStringLiteral("1=1")), 0);
}

TEST_F(Posteo, AUserWithoutBusinessUnitIsRefusedBeforeAnything) {
    // A business unit made only of blanks must stop the posting before any deposit or motive
    // default is filled in.
    ModGlobal::gUNegocio = QStringLiteral("  ");
    Grilla g;
    linea(g, "3006", "1");
    Parametros p;
    p.IdDeposito = QStringLiteral("5");
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO"), platform::answer::OK);
    clase->ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000099R"), QStringLiteral("0"),
                       QStringLiteral("14/12/26"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_EQ(p.IdDeposito, QStringLiteral("5")); // no argument touched
}

// ---- the line split into movements, and what each row carries

class Movimientos : public Posteo {
protected:
    // "lot:quantity" of the voucher's rows in sequence order.
    QString lotes(const QString& tc, const QString& id) {
        // Lots are trimmed and a null lot shows as '-'. %.10g prints quantities without trailing
        // zeros, so -4.0 reads as -4.
        return valor(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT coalesce(trim(NROLOTE), '-') || ':' || "
                                    "printf('%.10g', CANTIDAD) AS l FROM V_MV_Stock WHERE TC = '") +
                     tc + QStringLiteral("' AND IDCOMPROBANTE = '") + id + QStringLiteral("' ORDER BY SECUENCIA)"))
            .toString();
    }
};

TEST_F(Movimientos, APerUnitLotListIsGroupedIntoLotAndCount) {
    ASSERT_TRUE(postea(QStringLiteral("IR"), QStringLiteral("000200000092X"), [](Grilla& g, Parametros&) {
        // Per-unit lots are grouped ignoring case and trailing blanks. "L-9" and "l-9 " become one
        // row of 2 under the first spelling, and L-8 gets a row of 1.
        linea(g, "3001", "3", QStringLiteral("|L-9|l-9 |L-8|"));
    }));
    EXPECT_EQ(lotes(QStringLiteral("IR"), QStringLiteral("000200000092X")), QStringLiteral("L-9:2 L-8:1"));
}

TEST_F(Movimientos, ABareLotCodeTakesTheWholeLine) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros&) {
        // A lot code without bars takes the whole quantity. RM is a leaving voucher, so it is
        // written as -4.
        linea(g, "3001", "4", QStringLiteral("L-2402"));
    }));
    EXPECT_EQ(lotes(QStringLiteral("RM"), QStringLiteral("000100000011R")), QStringLiteral("L-2402:-4"));
}

TEST_F(Movimientos, LotsWithTheirOwnQuantitiesOnAnEnteringLine) {
    ASSERT_TRUE(postea(QStringLiteral("IR"), QStringLiteral("000200000092X"), [](Grilla& g, Parametros&) {
        // The quantity list gives each lot its own count, written positive on the entering IR
        // voucher.
        linea(g, "3001", "10", QStringLiteral("|L-7|L-6|"), QStringLiteral("|4|6|"));
    }));
    EXPECT_EQ(lotes(QStringLiteral("IR"), QStringLiteral("000200000092X")), QStringLiteral("L-7:4 L-6:6"));
}

TEST_F(Movimientos, ALineOfBlanksIsNotPosted) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros&) {
        // A line whose code is only blanks is skipped, so only the 3006 row of -1 is written.
        linea(g, "   ", "2");
        linea(g, "3006", "1");
    }));
    EXPECT_EQ(lotes(QStringLiteral("RM"), QStringLiteral("000100000011R")), QStringLiteral("-:-1"));
}

TEST_F(Movimientos, WeightsAndVolumesKeepTheirDecimals) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros&) {
        // Comma decimals are read as decimals. RM negates all four measures, for example 0,0016
        // becomes -0.0016.
        g.linea({{ColArt::Codigo, QStringLiteral("3003")},
                 {ColArt::Unidad, QStringLiteral("KG")},
                 {ColArt::Cantidad, QStringLiteral("2,5")},
                 {ColArt::CantidadKg, QStringLiteral("2,5")},
                 {ColArt::CantidadM3, QStringLiteral("0,0016")},
                 {ColArt::CantidadBultos, QStringLiteral("0,1")}});
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT printf('%.10g|%.10g|%.10g|%.10g', CANTIDAD, CANT_KG, CANT_M3, CANT_BL) FROM "
                                   "V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000011R'"))
                  .toString(),
              QStringLiteral("-2.5|-2.5|-0.0016|-0.1"));
}

// A line of 3 units, 10 kilograms, 1 bulk and 0,01 cubic metres split into lots or serials: each
// row takes its share, the shares add up to the line, and the kilograms held move by exactly 10.
struct CasoPartes {
    const char* nombre;
    const char* tc;
    const char* id;
    const char* lotes;
    const char* cantidades;
    bool series;
    bool transferencia;
    const char* filas; // "kg|bulks|m3" of each row in sequence order
    // Expected change in the sum of CantidadUd for article 3001 in deposit 1, and in deposit 2 on
    // the next field.
    double kgDeposito1;
    double kgDeposito2;
};

void PrintTo(const CasoPartes& c, std::ostream* os) {
    *os << c.nombre;
}

class PartesDeLaLinea : public Movimientos, public ::testing::WithParamInterface<CasoPartes> {
protected:
    // Sums CantidadUd for article 3001 in the given deposit, taking 0 when no row exists. Deposit
    // codes are trimmed before comparing.
    double kg(const char* deposito) {
        return valor(QStringLiteral(
                         "SELECT coalesce(SUM(CantidadUd), 0) FROM STK_STOCK_UDKG WHERE trim(IDARTICULO) = "
                         "'3001' AND trim(IDDEPOSITO) = '") +
                     QString::fromLatin1(deposito) + QLatin1Char('\''))
            .toDouble();
    }
};

TEST_P(PartesDeLaLinea, AddUpToTheLine) {
    const CasoPartes& c = GetParam();
    const double antes1 = kg("1"), antes2 = kg("2");
    ASSERT_TRUE(postea(QString::fromLatin1(c.tc), QString::fromLatin1(c.id), [&c](Grilla& g, Parametros& p) {
        g.linea({{ColArt::Codigo, QStringLiteral("3001")},
                 {ColArt::Unidad, QStringLiteral("UN")},
                 {ColArt::Cantidad, QStringLiteral("3")},
                 {ColArt::CantidadKg, QStringLiteral("10")},
                 {ColArt::CantidadBultos, QStringLiteral("1")},
                 {ColArt::CantidadM3, QStringLiteral("0,01")},
                 {c.series ? ColArt::PideSerie : ColArt::PideLote, QStringLiteral("1")},
                 {ColArt::NroLote, QString::fromUtf8(c.lotes)},
                 {ColArt::NroSerie, QString::fromUtf8(c.cantidades)},
                 {ColArt::CostoUnitario, QStringLiteral("1500")}});
        p.IdDeposito = QStringLiteral("1");
        if (c.transferencia) {
            p.IdDepositoDestino = QStringLiteral("2");
            p.EsTransferencia = true;
        }
    }));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT printf('%.10g|%.10g|%.10g', CANT_KG, "
                             "CANT_BL, CANT_M3) AS l FROM V_MV_Stock WHERE TC = '") +
              QString::fromLatin1(c.tc) + QStringLiteral("' AND IDCOMPROBANTE = '") +
              QString::fromLatin1(c.id) + QStringLiteral("' ORDER BY SECUENCIA)"))
            .toString()
            .toStdString(),
        c.filas);
    EXPECT_DOUBLE_EQ(kg("1") - antes1, c.kgDeposito1);
    EXPECT_DOUBLE_EQ(kg("2") - antes2, c.kgDeposito2);
}

// For example, 10 kg shared by three units is 3.3333 each, which adds up to only 9.9999, so the
// first row takes 3.3334. The bulk of 1 and the 0,01 m3 split the same way. The transfer writes
// three leaving rows from deposit 1 and then three entering rows into deposit 2, moving -10 and
// +10.
INSTANTIATE_TEST_SUITE_P(
    Casos, PartesDeLaLinea,
    ::testing::Values(
        CasoPartes{"ThreeLotsOfOneUnitEntering", "IR", "000200000092X", "|L-1|L-2|L-3|", "", false, false,
                   "3.3334|0.3334|0.0034 3.3333|0.3333|0.0033 3.3333|0.3333|0.0033", 10, 0},
        CasoPartes{"ThreeSerialsEntering", "IR", "000200000092X", "", "|S-1|S-2|S-3|", true, false,
                   "3.3334|0.3334|0.0034 3.3333|0.3333|0.0033 3.3333|0.3333|0.0033", 10, 0},
        // Two thirds and one third: the larger remainder takes the lost ten-thousandth.
        CasoPartes{"TwoLotsChosenLeaving", "RM", "000100000011R", "|L-2401\xC3\xBF|L-2402\xC3\xBF|", "|2|1|",
                   false, false, "-6.6667|-0.6667|-0.0067 -3.3333|-0.3333|-0.0033", -10, 0},
        CasoPartes{"ThreeLotsChosenTransferredBothWays", "TR", "000100000001X",
                   "|L-2401\xC3\xBF|L-2402\xC3\xBF|41\xC3\xBF|", "|1|1|1|", false, true,
                   "-3.3334|-0.3334|-0.0034 -3.3333|-0.3333|-0.0033 -3.3333|-0.3333|-0.0033 "
                   "3.3334|0.3334|0.0034 3.3333|0.3333|0.0033 3.3333|0.3333|0.0033",
                   -10, 10}),
    [](const ::testing::TestParamInfo<CasoPartes>& c) { return std::string(c.param.nombre); });

// The position comes from the Ancho column. It is trimmed, never cut short even past fifteen
// characters, and a blank position is written as an empty string rather than NULL.
TEST_F(Movimientos, ThePositionIsWrittenAsTheLineHoldsIt) {
    const struct {
        const char* nombre;
        const char* id;
        const char* posicion;
        const char* escrita;
    } casos[] = {
        {"Blank", "000100000011R", "", "''"},
        {"Typed", "000100000012R", "A-01-01", "'A-01-01'"},
        {"TypedWithBlanksAround", "000100000013R", "  B-02-01 ", "'B-02-01'"},
        {"LongerThanFifteen", "000100000014R", "PASILLO-NORTE-01-A", "'PASILLO-NORTE-01-A'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString id = QString::fromLatin1(c.id);
        ASSERT_TRUE(postea(QStringLiteral("RM"), id, [&c](Grilla& g, Parametros& p) {
            g.linea({{ColArt::Codigo, QStringLiteral("3006")},
                     {ColArt::Ancho, QString::fromLatin1(c.posicion)},
                     {ColArt::Unidad, QStringLiteral("UN")},
                     {ColArt::Cantidad, QStringLiteral("1")}});
            p.IdDeposito = QStringLiteral("1");
        }));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT coalesce('''' || IDPOSICION || '''', 'NULL') FROM V_MV_Stock WHERE "
                                 "TC = 'RM' AND IDCOMPROBANTE = '") +
                  id + QLatin1Char('\''))
                .toString()
                .toStdString(),
            c.escrita);
    }
}

// The expected row shows the RM quantity as -3, codes padded to fixed width, and the apostrophe
// dropped from the description. IMPUESTOS is 12.5, the 10 of Impuestos plus the 2.5 of Itc.
TEST_F(Movimientos, EveryColumnOfASaleRowWithALotFromTheDispatchRegister) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros& p) {
        g.linea({{ColArt::Codigo, QStringLiteral("3001")},
                 {ColArt::Descripcion, QStringLiteral("VINO MALBEC O'HIGGINS")},
                 {ColArt::Ancho, QStringLiteral("A-01-01")},
                 {ColArt::Unidad, QStringLiteral("UN")},
                 {ColArt::Cantidad, QStringLiteral("3")},
                 {ColArt::NroLote, QStringLiteral("|L-2401") + kFF + QStringLiteral("|")},
                 {ColArt::NroSerie, QStringLiteral("|3|")},
                 {ColArt::PorcDtoArticulo, QStringLiteral("5")},
                 {ColArt::UnidadPrecio, QStringLiteral("UN")},
                 {ColArt::ImportePorUnidadPrecio, QStringLiteral("3200")},
                 {ColArt::Importe, QStringLiteral("3200")},
                 {ColArt::PrecioSinIva, QStringLiteral("2644,63")},
                 {ColArt::Impuestos, QStringLiteral("10")},
                 {ColArt::Itc, QStringLiteral("2,5")},
                 {ColArt::UnidadBase, QStringLiteral("UN")},
                 {ColArt::CantidadUnidades, QStringLiteral("3")},
                 {ColArt::IdCpteOrigen, QStringLiteral("7")},
                 {ColArt::Oferta, QStringLiteral("1")}});
        p.IdDeposito = QStringLiteral("1");
        p.IdVendedor = QStringLiteral("V01");
        p.IdTecnico = QStringLiteral("T1");
    }));
    // Worked out by hand: the cost and VAT rate from the article and the settings, the
    // controlling party and origin from the dispatch register of L-2401.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT TC || '|' || IDCOMPROBANTE || '|' || IDCOMPLEMENTO || '|' || SECUENCIA || '|' || FECHA || "
                        "'|' || IDCAJA || '|' || IDDEPOSITO || '|' || coalesce(IDDEPOSITO_DESTINO, 'null') || '|' || "
                        "IDPOSICION || '|' || IDARTICULO || '|' || DESCRIPCION || '|' || NROLOTE || '|' || CONTROLADOPOR || "
                        "'|' || IDORIGEN || '|' || coalesce(NROSERIE, 'null') || '|' || IDUNIDAD || '|' || printf('%.10g', "
                        "CANTIDAD) || '|' || printf('%.10g', CANTIDADUD) || '|' || IDUNIDADBASE || '|' || CUENTAPROVEEDOR "
                        "|| '|' || IDMOTIVOSTOCK || '|' || printf('%.10g|%.10g|%.10g|%.10g|%.10g', PRECIOVENTA, "
                        "IMPORTE_S_IVA, COSTO, IMPUESTOS, DTOITEM) || '|' || coalesce(TC_ORIGEN, 'null') || '|' || "
                        "coalesce(IDCOMPROBANTE_ORIGEN, 'null') || '|' || ID_ORIGEN || '|' || printf('%.10g|%.10g', IVARI, "
                        "IVARNI) || '|' || IDTECNICO || '|' || printf('%.10g', EQUIV_UDBASE) || '|' || IDINSERT || '|' || "
                        "IDCOMPULSA || '|' || printf('%.10g', OFERTA) || '|' || IDVENDEDOR || '|' || printf('%.10g', "
                        "IMPORTE_UD) || '|' || UD_PR || '|' || UNEGOCIO || '|' || ARTMONEDA || '|' || printf('%.10g', "
                        "ARTCOTIZACION) || '|' || ENCOMODATO || '|' || printf('%.10g|%.10g|%.10g', CANT_BL, CANT_KG, "
                        "CANT_M3) FROM V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000011R'"))
                  .toString()
                  .toStdString(),
              "RM|000100000011R|0|1|2026-12-14 00:00:00|   1|   1|null|A-01-01|                     3001|"
              "VINO MALBEC OHIGGINS|                   L-2401|ADUANA BUENOS AIRES|  CL|null|  UN|-3|-3|  UN|P0001|   1|"
              "3200|2644.63|1500|12.5|5|null|null|7|21|0|  T1|1|0|0|1|V01|3200|  UN|   1|   1|1|0|0|0|0");
}

// Each line leaves its own Deposito column, and the entering rows follow all the leaving ones. So
// 3009 leaves 3 for 2, then enters 2 with 3 as its destination.
TEST_F(Movimientos, TheEnteringRowsOfATransferNameEachLinesOwnOrigin) {
    ASSERT_TRUE(postea(QStringLiteral("TR"), QStringLiteral("000100000001X"), [](Grilla& g, Parametros& p) {
        linea(g, "3006", "1");
        linea(g, "3009", "1");
        g.grid().setTextMatrix(1, ColArt::Deposito, QStringLiteral("1"));
        g.grid().setTextMatrix(2, ColArt::Deposito, QStringLiteral("3"));
        p.IdDepositoDestino = QStringLiteral("2");
        p.EsTransferencia = true;
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT trim(IDARTICULO) || ':' || trim(IDDEPOSITO) "
                                   "|| '>' || trim(IDDEPOSITO_DESTINO) AS l FROM V_MV_Stock WHERE TC = 'TR' ORDER BY "
                                   "SECUENCIA)"))
                  .toString(),
              QStringLiteral("3006:1>2 3009:3>2 3006:2>1 3009:2>3"));
}

// Kit 3004 posts its inputs under PE: two of 3005 lot 0001 and one of 3006 leave deposit 1 once
// and enter deposit 2 once.
TEST_F(Movimientos, ATransferMovesTheInputsOfAKitOnceEachWay) {
    ASSERT_TRUE(postea(QStringLiteral("TR"), QStringLiteral("000100000001X"), [](Grilla& g, Parametros& p) {
        linea(g, "3004", "1");
        p.IdDeposito = QStringLiteral("1");
        p.IdDepositoDestino = QStringLiteral("2");
        p.EsTransferencia = true;
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT trim(IDARTICULO) || '@' || trim(IDDEPOSITO) "
                                   "|| ':' || coalesce(trim(NROLOTE), '-') || ':' || printf('%.10g', CANTIDAD) AS l FROM "
                                   "V_MV_Stock WHERE TC = 'PE' ORDER BY SECUENCIA)"))
                  .toString(),
              QStringLiteral("3005@1:0001:-2 3006@1:-:-1 3005@2:0001:2 3006@2:-:1"));
}

TEST_F(Movimientos, EnteringLinesWithoutLotTakeAnAutomaticLot) {
    // Turns on automatic lots for entering vouchers.
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('ASIGNACIONAUTOMATICADELOTEING', "
                           "'DATOS', 'SI')"));
    Parametros p;
    ASSERT_TRUE(postea(
        QStringLiteral("IR"), QStringLiteral("000200000092X"),
        [](Grilla& g, Parametros&) {
            linea(g, "3001", "6");
            linea(g, "3006", "2", QStringLiteral("|L-5|L-5|"));
        },
        &p));
    // The drawn lot number is handed back in LoteFijo. The line without a lot takes 42, while the
    // line with L-5 keeps its own lot, grouped to 2.
    EXPECT_EQ(p.LoteFijo, QStringLiteral("42"));
    EXPECT_EQ(lotes(QStringLiteral("IR"), QStringLiteral("000200000092X")), QStringLiteral("42:6 L-5:2"));
    // A leaving voucher draws no lot.
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros&) {
        linea(g, "3006", "1");
    }));
    // The counter still reads 42 after the leaving voucher, so no new lot was drawn.
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMO FROM TA_NUMERADORES WHERE CLAVE = 'LOTE_AUTOMATICO'")).toInt(), 42);
}

TEST_F(Movimientos, WithoutOriginNoVoucherTypeIsWrittenAsText) {
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), [](Grilla& g, Parametros&) {
        linea(g, "3006", "1");
    }));
    // Both origin columns must be real NULLs, so the count finds exactly one row only if no text
    // was written.
    EXPECT_EQ(cuenta(QStringLiteral("TC = 'RM' AND IDCOMPROBANTE = '000100000011R' AND TC_ORIGEN IS NULL AND "
                                    "IDCOMPROBANTE_ORIGEN IS NULL")),
              1);
}

// The December and November postings are numbered separately, giving entry 125 for the one and
// entry 1 for the other.
TEST_F(Movimientos, EntriesOfDifferentMonthsTakeTheirOwnNumbers) {
    auto unaLinea = [](Grilla& g, Parametros&) {
        g.linea({{ColArt::Codigo, QStringLiteral("3006")},
                 {ColArt::Unidad, QStringLiteral("UN")},
                 {ColArt::Cantidad, QStringLiteral("1")},
                 {ColArt::CostoUnitario, QStringLiteral("2500")}});
    };
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000011R"), unaLinea));
    ASSERT_TRUE(postea(QStringLiteral("RM"), QStringLiteral("000100000012R"), unaLinea, nullptr, QStringLiteral("20/11/26")));
    EXPECT_EQ(valor(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE NUMERO = '00000011'")).toInt(), 125);
    EXPECT_EQ(valor(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE NUMERO = '00000012'")).toInt(), 1);
}

} // namespace
