// Stock posting of the demo vouchers: the rows of V_MV_STOCK and MV_ASIENTOS, worked out by
// hand, are the same in run mode and in collect mode; then the balances they leave.
#include "comprobantesdemo.h"
#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include "platform/regional.h"

#include "support/regionales.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Parametros = ClsCmnCptes::ParametrosStock;
using stocktest::Grilla;
using stocktest::StockDemo;
using testsupport::ScriptedOperator;
using namespace stocktest::demo;

// One demo voucher: its grid and arguments, and the rows its posting must leave.
struct Comprobante {
    // Used as the case's name, both by PrintTo and in the test name that INSTANTIATE_TEST_SUITE_P
    // builds.
    const char* nombre;
    const char* tc;
    // Branch, number and letter run together, e.g. 0001 + 00000011 + R; filasAsiento matches it
    // against SUCURSAL || NUMERO || LETRA.
    const char* id;
    // Fills the grid and the parameters before posting; the mode flag is set after it, so a
    // builder cannot choose the mode.
    std::function<void(Grilla&, Parametros&)> arma;
    // Compared verbatim with filasStock's output: quantities come from printf('%.10g'), so -3 and
    // not -3.0, and NULL columns are empty fields.
    const char* filasStock;   // "TC|ID|SEQ|DEP|DESTINO|ARTICULO|LOTE|SERIE|CANTIDAD|MOTIVO|CUENTA|TC_ORIGEN|CPTE_ORIGEN"
    // The leading spaces are part of TC: the entry table stores the type right-aligned to four,
    // e.g. "  RM" and " RMC".
    const char* filasAsiento; // "TC|SUC|NRO|LETRA|SEQ|CUENTA|LADO|IMPORTE|ASIENTO|MES|REGISTRO|CABCUENTA|CABIMPORTE"
};

// Each voucher runs once per mode. In every entry the debit equals the credits, e.g. the sale's
// 12500 = 7500 + 5000, and CABIMPORTE repeats that total on each line. The comodato's PE rows
// belong to another voucher whose origin is the RM one.
const Comprobante kComprobantes[] = {
    {"VentaConLotes", "RM", "000100000011R", ventaConLotes,
     "RM|000100000011R|1|1||3001|L-2401||-3|1|P0001||\n"
     "RM|000100000011R|2|1||3001|L-2402||-2|1|P0001||\n"
     "RM|000100000011R|3|1||3006|||-2|1|P0002||",
     "  RM|0001|00000011|R|1|5.1.01|D|12500|125|12|RS|5.1.01|12500\n"
     "  RM|0001|00000011|R|2|1.1.05.01|H|7500|125|12|RS|5.1.01|12500\n"
     "  RM|0001|00000011|R|3|1.1.05.04|H|5000|125|12|RS|5.1.01|12500"},
    {"CompraConSeries", "RMC", "000200000062R", compraConSeries,
     "RMC|000200000062R|1|1||3002||SN-0101|1|1|P0002|OC|000100000041X\n"
     "RMC|000200000062R|2|1||3002||SN-0102|1|1|P0002|OC|000100000041X",
     " RMC|0002|00000062|R|1|2.1.01.90|H|1200000|125|12|RS|2.1.01.90|1200000\n"
     " RMC|0002|00000062|R|2|1.1.05.02|D|1200000|125|12|RS|2.1.01.90|1200000"},
    {"Transferencia", "TR", "000100000001X", transferencia,
     "TR|000100000001X|1|1|2|3001|L-2401||-4|3|||\n"
     "TR|000100000001X|2|1|2|3006|||-1|3|||\n"
     "TR|000100000001X|3|2|1|3001|L-2401||4|3|||\n"
     "TR|000100000001X|4|2|1|3006|||1|3|||",
     "  TR|0001|00000001|X|1|1.1.05.80|D|8500|125|12|RS|1.1.05.80|8500\n"
     "  TR|0001|00000001|X|2|1.1.05.01|H|6000|125|12|RS|1.1.05.80|8500\n"
     "  TR|0001|00000001|X|3|1.1.05.04|H|2500|125|12|RS|1.1.05.80|8500"},
    {"ProduccionConInsumos", "OP", "000100000001X", produccion,
     "OP|000100000001X|1|1||3007|||10|6|||\n"
     "OP|000100000001X|2|1||3008|||-5|6|||",
     "  OP|0001|00000001|X|1|5.2.01|H|6000|125|12|RS|5.2.01|6000\n"
     "  OP|0001|00000001|X|2|1.1.05.05|D|6000|125|12|RS|5.2.01|6000"},
    {"Comodato", "RM", "000100000012R", comodato,
     "PE|000100000057X|1|1||3005|0001||-2|1|P0002|RM|000100000012R\n"
     "PE|000100000057X|2|1||3006|||-1|1|P0002|RM|000100000012R\n"
     "RM|000100000012R|1|1||3004|||-1|1|||",
     "  RM|0001|00000012|R|1|1.1.06.01|D|8000|125|12|RS|1.1.06.01|8000\n"
     "  RM|0001|00000012|R|2|1.1.05.04|H|8000|125|12|RS|1.1.06.01|8000"},
};

// With recoge set, the posting collects its statements in SQLTemp instead of running them.
struct Modo {
    const char* nombre;
    bool recoge;
};

// Lets gtest print a parameter by its name.
void PrintTo(const Comprobante& c, std::ostream* os) {
    *os << c.nombre;
}
void PrintTo(const Modo& m, std::ostream* os) {
    *os << m.nombre;
}

// Reads its results through StockDemo's valor, which runs a one-value query, so each voucher's
// rows come back as a single comparable text.
class PosteoDemo : public StockDemo, public ::testing::WithParamInterface<std::tuple<Comprobante, Modo>> {
protected:
    // The rows a voucher left, one line each, in a fixed order.
    QString filasStock(const QString& tc, const QString& id) {
        // trim removes the padding of fixed-width columns and coalesce turns NULL into an empty
        // field. The OR picks up PE rows whose origin is this voucher. Because ORDER BY TC = tc
        // sorts false (0) before true (1), those rows come first and the voucher's own rows follow
        // by sequence. With no rows, group_concat gives NULL and the result is an empty string.
        return valor(QStringLiteral(
                         "SELECT group_concat(l, char(10)) FROM (SELECT TC || '|' || IDCOMPROBANTE || '|' || SECUENCIA || "
                         "'|' || trim(IDDEPOSITO) || '|' || coalesce(trim(IDDEPOSITO_DESTINO), '') || '|' || "
                         "trim(IDARTICULO) || '|' || coalesce(trim(NROLOTE), '') || '|' || coalesce(trim(NROSERIE), '') "
                         "|| '|' || printf('%.10g', CANTIDAD) || '|' || trim(IDMOTIVOSTOCK) || '|' || "
                         "coalesce(CUENTAPROVEEDOR, '') || '|' || coalesce(TC_ORIGEN, '') || '|' || "
                         "coalesce(IDCOMPROBANTE_ORIGEN, '') AS l FROM V_MV_Stock WHERE (TC = '") +
                     tc + QStringLiteral("' AND IDCOMPROBANTE = '") + id +
                     QStringLiteral("') OR (TC = 'PE' AND IDCOMPROBANTE_ORIGEN = '") + id +
                     QStringLiteral("') ORDER BY TC = '") + tc + QStringLiteral("', SECUENCIA)"))
            .toString();
    }
    QString filasAsiento(const QString& tc, const QString& id) {
        // The entry table keeps TC right-aligned to four, so "RM" is padded to "  RM" before it is
        // compared.
        return valor(QStringLiteral(
                         "SELECT group_concat(l, char(10)) FROM (SELECT TC || '|' || SUCURSAL || '|' || NUMERO || '|' "
                         "|| LETRA || '|' || SECUENCIA || '|' || CUENTA || '|' || [DEBE-HABER] || '|' || printf('%.10g', "
                         "Importe) || '|' || [NUMERO ASIENTO] || '|' || MES_OPERATIVO || '|' || TIPO_REG || '|' || "
                         "CABCUENTA || '|' || printf('%.10g', CABIMPORTE) AS l FROM MV_ASIENTOS WHERE TC = '") +
                     QString(tc).rightJustified(4) + QStringLiteral("' AND SUCURSAL || NUMERO || LETRA = '") + id +
                     QStringLiteral("' ORDER BY SECUENCIA)"))
            .toString();
    }
};

// Posts one demo voucher in one mode and compares the stock and entry rows with the expected text,
// so both modes must leave identical rows.
TEST_P(PosteoDemo, LeavesTheRowsWorkedOutByHand) {
    const auto& [c, modo] = GetParam();
    Grilla g;
    Parametros p;
    c.arma(g, p);
    p.GeneraSentenciaSQL = modo.recoge;
    ClsCmnCptes cls;
    cls.ActualizaStock(g.grid(), QString::fromLatin1(c.tc), QString::fromLatin1(c.id), QStringLiteral("0"),
                       QStringLiteral("14/12/26"), p);
    // A fatal assert, so no rows are compared after a failed posting.
    ASSERT_FALSE(p.HayError);
    if (modo.recoge) {
        // Nothing is written until the caller runs the statements.
        EXPECT_EQ(cuenta(QStringLiteral("TC = '") + QString::fromLatin1(c.tc) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                         QString::fromLatin1(c.id) + QLatin1Char('\'')),
                  0);
        // Collected statements are separated by carriage returns, and the text starts with one
        // even when SQLTemp was empty.
        EXPECT_TRUE(p.SQLTemp.startsWith(QLatin1Char('\r')));
        // Runs the collected text as a caller would; only then may the rows exist.
        ModGlobal::gDB.EjecutaConsultaSQL(p.SQLTemp);
        // gtest builds the streamed message only when the assertion fails, so first() is reached
        // only when errors are present.
        ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty()) << ModGlobal::gDB.gCnn().errors().first().description.toStdString();
    } else {
        // Run mode adds nothing to SQLTemp.
        EXPECT_TRUE(p.SQLTemp.isEmpty());
    }
    // Comparing std::string values lets gtest show both texts when they differ.
    EXPECT_EQ(filasStock(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)).toStdString(), c.filasStock);
    EXPECT_EQ(filasAsiento(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)).toStdString(), c.filasAsiento);
}

// Five vouchers times two modes gives ten cases, named e.g. VentaConLotesEjecuta and
// VentaConLotesRecoge.
INSTANTIATE_TEST_SUITE_P(Demo, PosteoDemo,
                         ::testing::Combine(::testing::ValuesIn(kComprobantes),
                                            ::testing::Values(Modo{"Ejecuta", false}, Modo{"Recoge", true})),
                         [](const ::testing::TestParamInfo<std::tuple<Comprobante, Modo>>& i) {
                             return std::string(std::get<0>(i.param).nombre) + std::get<1>(i.param).nombre;
                         });

// Checks that collect mode hands back the same statements that run mode sends, and that they write
// the same values.
class MismasSentencias : public StockDemo {
protected:
    // Every column of the rows a query's condition selects, as SQLite stores them (quote()
    // tells 800 from 800.0 and '800'), one line each, in the order they were written.
    QString filas(const QString& tabla, const QString& donde) {
        const QString columnas =
            valor(QStringLiteral("SELECT group_concat('quote([' || name || '])', ' || ''|'' || ') FROM "
                                 "pragma_table_info('") +
                  tabla + QStringLiteral("')"))
                .toString();
        // ORDER BY rowid keeps the rows in insertion order, so a change in write order shows up as
        // a difference.
        return valor(QStringLiteral("SELECT group_concat(l, char(10)) FROM (SELECT ") + columnas +
                     QStringLiteral(" AS l FROM ") + tabla + QStringLiteral(" WHERE ") + donde +
                     QStringLiteral(" ORDER BY rowid)"))
            .toString();
    }
    // The three tables one posting of RM 000100000011R writes, joined with newlines. The
    // entry-number rows are found by LIKE on the number inside IDCOMPROBANTE.
    QString escrito() {
        return filas(QStringLiteral("V_MV_Stock"), QStringLiteral("IDCOMPROBANTE = '000100000011R'")) +
               QLatin1Char('\n') +
               filas(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NUMERO = '00000011'")) +
               QLatin1Char('\n') +
               filas(QStringLiteral("MV_ASIENTOS_NUMEROS"),
                     QStringLiteral("IDCOMPROBANTE LIKE '%00000011%'"));
    }
    // A statement up to its values: what it writes where.
    static QString cabeza(const QString& sentencia) {
        // The table and column list before the values. Without " VALUES ", indexOf gives -1 and
        // left(-1) returns the whole statement.
        return sentencia.left(sentencia.indexOf(QLatin1String(" VALUES ")));
    }
};

TEST_F(MismasSentencias, CollectModeHandsBackWhatRunModeRuns) {
    // Run mode, with every statement it sends kept. Its rows go with their values bound.
    QStringList ejecutadas;
    platform::db::Connection& cnn = ModGlobal::gDB.gCnn();
    {
        Grilla g;
        Parametros p;
        ventaConLotes(g, p);
        ClsCmnCptes cls;
        // The "(" after MV_ASIENTOS keeps inserts into MV_ASIENTOS_NUMEROS from matching the
        // second prefix.
        cnn.setObserver([&](const QString& t) {
            if (t.startsWith(QLatin1String("INSERT INTO V_MV_STOCK")) || t.startsWith(QLatin1String("INSERT INTO MV_ASIENTOS (")))
                ejecutadas << t;
        });
        cls.ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000011R"), QStringLiteral("0"),
                           QStringLiteral("14/12/26"), p);
        // The observer is cleared before the assert, so a failure does not leave it capturing
        // later queries.
        cnn.setObserver(nullptr);
        ASSERT_FALSE(p.HayError);
    }
    // Snapshot of run mode's rows, compared at the end with collect mode's.
    const QString enEjecucion = escrito();
    // Three movements, three entry lines and the entry's number.
    ASSERT_EQ(enEjecucion.split(QLatin1Char('\n')).size(), 3 + 3 + 1) << enEjecucion.toStdString();
    // The same voucher again from the same state, in collect mode.
    ejecuta(QStringLiteral("DELETE FROM V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000011R'"));
    ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000011'"));
    ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS_NUMEROS WHERE [NUMERO ASIENTO] = 125"));
    ejecuta(QStringLiteral("UPDATE TA_NUMERADOR_ASIENTOS SET ULTIMO = 124"));
    Grilla g;
    Parametros p;
    ventaConLotes(g, p);
    p.GeneraSentenciaSQL = true;
    // Text already in SQLTemp, to check that collect mode appends to it and does not replace it.
    p.SQLTemp = QStringLiteral("previo");
    ClsCmnCptes cls;
    cls.ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000011R"), QStringLiteral("0"),
                       QStringLiteral("14/12/26"), p);
    ASSERT_FALSE(p.HayError);
    // The caller's text stays first; then the same statements, in the same order, with their
    // values written in; the three movements share one INSERT.
    QStringList recogidas = p.SQLTemp.split(QLatin1Char('\r'));
    ASSERT_EQ(recogidas.size(), 1 + ejecutadas.size());
    EXPECT_EQ(recogidas.takeFirst(), QStringLiteral("previo"));
    // One multi-row INSERT for the three movements plus three entry-line INSERTs.
    EXPECT_EQ(ejecutadas.size(), 1 + 3);
    for (qsizetype i = 0; i < ejecutadas.size(); ++i) {
        EXPECT_EQ(cabeza(recogidas[i]), cabeza(ejecutadas[i]));
        // No '?' placeholder left, so every value was written into the text.
        EXPECT_FALSE(recogidas[i].contains(QLatin1Char('?'))) << recogidas[i].toStdString();
        // A three-row INSERT has two "),(" separators; the counts must agree statement by
        // statement.
        EXPECT_EQ(recogidas[i].count(QLatin1String("),(")), ejecutadas[i].count(QLatin1String("),(")));
    }
    // Run as the caller runs them, they write what run mode wrote, column by column.
    ModGlobal::gDB.EjecutaConsultaSQL(p.SQLTemp.mid(p.SQLTemp.indexOf(QLatin1Char('\r'))));
    ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty());
    EXPECT_EQ(escrito().toStdString(), enEjecucion.toStdString());
}

// The voucher's date is the day the workstation writes, under every date order: run or
// collected, its movements and its entry are of that day (03/12, whose day and month both read
// as a month), and no statement carries it in the workstation's order.
TEST_F(MismasSentencias, TheVouchersDayIsTheOneTypedUnderEveryDateOrder) {
    // 3 December: both 03 and 12 are valid months, so swapping day and month still gives a date
    // and could pass unnoticed.
    const QDate dia(2026, 12, 3);
    platform::db::Connection& cnn = ModGlobal::gDB.gCnn();
    // Each regional setting is held by the settings object for one iteration, in both modes.
    for (const testsupport::Regional& r : testsupport::tresRegionales()) {
        for (const bool recoge : {false, true}) {
            SCOPED_TRACE(std::string(r.nombre) + (recoge ? " recoge" : " ejecuta"));
            const testsupport::RegionalDelCaso ajustes(r.ajustes);
            // Each iteration undoes the previous one's rows and resets the numerator to 124, so
            // every run starts from the same state.
            ejecuta(
                QStringLiteral("DELETE FROM V_MV_Stock WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000011R'"));
            ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000011'"));
            ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS_NUMEROS WHERE [NUMERO ASIENTO] = 125"));
            ejecuta(QStringLiteral("UPDATE TA_NUMERADOR_ASIENTOS SET ULTIMO = 124"));
            QStringList enviadas;
            cnn.setObserver([&](const QString& t) { enviadas << t; });
            Grilla g;
            Parametros p;
            ventaConLotes(g, p);
            p.GeneraSentenciaSQL = recoge;
            ClsCmnCptes cls;
            cls.ActualizaStock(g.grid(), QStringLiteral("RM"), QStringLiteral("000100000011R"),
                               QStringLiteral("0"), platform::formatDate(dia), p);
            // Collected statements run while the observer is still set, so they are checked too.
            if (recoge) ModGlobal::gDB.EjecutaConsultaSQL(p.SQLTemp);
            cnn.setObserver(nullptr);
            ASSERT_FALSE(p.HayError);
            ASSERT_TRUE(cnn.errors().isEmpty());
            // DISTINCT gives a single value only if every movement carries the same date.
            EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(DISTINCT FECHA) FROM V_MV_Stock WHERE "
                                           "IDCOMPROBANTE = '000100000011R'"))
                          .toString(),
                      QStringLiteral("2026-12-03 00:00:00"));
            EXPECT_EQ(
                valor(QStringLiteral("SELECT group_concat(DISTINCT FECHA) FROM MV_ASIENTOS WHERE NUMERO = "
                                     "'00000011'"))
                    .toString(),
                QStringLiteral("2026-12-03 00:00:00"));
            // No statement, run or collected, may hold the date in the regional format.
            for (const QString& t : enviadas)
                EXPECT_FALSE(testsupport::conFechaRegional(t, dia)) << t.toStdString();
        }
    }
}

} // namespace
