// The stock accounting entry and the sign of a voucher type.
#include "stockdemo.h"

#include "vouchers/engine/clscmncptes.h"
#include "vouchers/engine/grillas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using stocktest::Grilla;
using stocktest::StockDemo;
using testsupport::ScriptedOperator;

class Asiento : public StockDemo {
protected:
    void SetUp() override {
        StockDemo::SetUp();
        clase = std::make_unique<ClsCmnCptes>();
    }
    // A line: article, quantity, cost and price without VAT.
    void linea(const char* articulo, const char* cantidad, const char* costo, const char* precio = "0") {
        // Each call adds one grid row; the same article may appear on several rows.
        g.linea({{ColArt::Codigo, QString::fromLatin1(articulo)},
                 {ColArt::Cantidad, QString::fromLatin1(cantidad)},
                 {ColArt::CostoUnitario, QString::fromLatin1(costo)},
                 {ColArt::PrecioSinIva, QString::fromLatin1(precio)}});
    }
    // The voucher fields are members passed by reference, so the test can see how
    // GeneraAsientoStock rewrites the motive, type and number. The sequence is passed by pointer
    // and is left at the next free line.
    QString genera(const char* tc, qint16 tipoMov, QString motivo = QStringLiteral("1"), qint32 soloRegistro = 0) {
        tipo = QString::fromLatin1(tc);
        suc = QStringLiteral("0001");
        nro = QStringLiteral("00000020");
        letra = QStringLiteral("R");
        motivoDado = motivo;
        return clase->GeneraAsientoStock(g.grid(), motivoDado, tipo, suc, nro, letra, QStringLiteral("14/12/26"), esDebito,
                                         tipoMov, soloRegistro, &secuencia);
    }
    // "SEQ CUENTA LADO IMPORTE" of each line of the text once run, in sequence order.
    QString lineas(const QString& texto) {
        QString t = texto;
        // Runs the generated SQL, then reads back the lines of the voucher 0001 00000020 R.
        ModGlobal::gDB.EjecutaConsultaSQL(t);
        EXPECT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty());
        return valor(QStringLiteral("SELECT group_concat(l, ' / ') FROM (SELECT SECUENCIA || ' ' || CUENTA || ' ' || "
                                    "[DEBE-HABER] || ' ' || printf('%.10g', Importe) AS l FROM MV_ASIENTOS WHERE "
                                    "SUCURSAL || NUMERO || LETRA = '") +
                     suc + nro + letra + QStringLiteral("' ORDER BY SECUENCIA)"))
            .toString();
    }

    Grilla g;
    std::unique_ptr<ClsCmnCptes> clase;
    QString tipo, suc, nro, letra, motivoDado;
    bool esDebito = false;
    qint16 secuencia = 1;
};

TEST_F(Asiento, OneMotiveLineForTheTotalAndOneLinePerAccount) {
    // Two articles of account 1.1.05.04 (one of them on two lines) and one of 1.1.05.01.
    linea("3005", "2", "25");
    linea("3006", "1", "50");
    linea("3005", "1", "25");
    linea("3001", "2", "15");
    const QString texto = genera("RM", 1, QStringLiteral("9"));
    EXPECT_TRUE(esDebito);
    // The given motive 9 is replaced by the motive the settings hold for a delivery note of
    // movement type 1.
    EXPECT_EQ(motivoDado, QStringLiteral("1")); // the delivery-note motive of the settings
    // Three lines were written, so the next free sequence is 4.
    EXPECT_EQ(secuencia, 4);
    EXPECT_EQ(lineas(texto), QStringLiteral("1 5.1.01 D 155 / 2 1.1.05.01 H 30 / 3 1.1.05.04 H 125"));
    EXPECT_EQ(valor(QStringLiteral("SELECT [NUMERO ASIENTO] || ' ' || MES_OPERATIVO || ' ' || PERIODO || ' ' || TIPO_REG "
                                   "|| ' ' || CABIMPORTE || ' ' || CABNOMBRE || ' ' || USUARIO_LOGEADO || ' ' || "
                                   "IDCAJAS || ' ' || FECHAHORA_GRABACION FROM MV_ASIENTOS WHERE NUMERO = '00000020' "
                                   "AND SECUENCIA = 1"))
                  .toString(),
              QStringLiteral("125 12 2026 RS 155 1 DEMO    1 2026-12-14 10:30:00"));
}

TEST_F(Asiento, AnEntryAlwaysBalancesWhateverTheSigns) {
    // 1.1.05.01 gives 100, 1.1.05.04 gives -40: the total is 60.
    linea("3001", "1", "100");
    // The negative line goes to the debit side: debit 60+40 equals credit 100.
    linea("3006", "-1", "40");
    EXPECT_EQ(lineas(genera("RM", 1)), QStringLiteral("1 5.1.01 D 60 / 2 1.1.05.01 H 100 / 3 1.1.05.04 D 40"));
}

TEST_F(Asiento, ANegativeTotalPutsTheMotiveLineOnTheOtherSide) {
    // A total of -2×100 turns the motive line to credit 200 against a debit on the stock account.
    linea("3001", "-2", "100");
    EXPECT_EQ(lineas(genera("RM", 1)), QStringLiteral("1 5.1.01 H 200 / 2 1.1.05.01 D 200"));
}

TEST_F(Asiento, AZeroTotalWritesNothingUnbalanced) {
    linea("3001", "1", "0");
    // A zero total yields no SQL at all.
    EXPECT_TRUE(genera("RM", 1).isEmpty());
}

TEST_F(Asiento, ArticlesWithoutAccountAreLeftOut) {
    linea("3001", "1", "100");
    // 3009 has no stock account, so its 35000 is neither a line nor part of the total.
    linea("3009", "5", "7000");
    EXPECT_EQ(lineas(genera("RM", 1)), QStringLiteral("1 5.1.01 D 100 / 2 1.1.05.01 H 100"));
}

struct CasoMotivo {
    const char* nombre;
    const char* tc;
    qint16 tipoMov;
    const char* grilla;
    const char* motivo;
    bool debito;
    // For quantity 3 a cost-based motive line shows 30 and a price-based one 21.
    const char* importe; // of the motive line: cost 10 or price 7 times 3
};
void PrintTo(const CasoMotivo& c, std::ostream* os) {
    *os << c.nombre;
}

class MotivoDelAsiento : public Asiento, public ::testing::WithParamInterface<CasoMotivo> {};

TEST_P(MotivoDelAsiento, MotiveSideAndAmountColumn) {
    const CasoMotivo& c = GetParam();
    // The grid's name alone flips a delivery note to credit with motive 7.
    g.grid().setName(QString::fromLatin1(c.grilla));
    linea("3001", "3", "10", "7");
    const QString texto = genera(c.tc, c.tipoMov, QStringLiteral("7"));
    EXPECT_EQ(motivoDado, QString::fromLatin1(c.motivo));
    EXPECT_EQ(esDebito, c.debito);
    // The side letter must appear quoted and followed by a comma in the SQL text.
    EXPECT_TRUE(texto.contains(QStringLiteral("'") + (c.debito ? QStringLiteral("D") : QStringLiteral("H")) +
                               QStringLiteral("',")));
    EXPECT_TRUE(texto.contains(QString::fromLatin1(c.importe))) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MotivoDelAsiento,
    ::testing::Values(CasoMotivo{"Remito", "RM", 1, "MSFlexGrid2", "1", true, ",30,"},
                      CasoMotivo{"RemitoEnDiferencias", "RM", 1, "MSFlexGridDif", "7", false, ",30,"},
                      CasoMotivo{"Comodato", "RM", 2, "MSFlexGrid2", "4", true, ",30,"},
                      CasoMotivo{"Transferencia", "IR", 3, "MSFlexGrid2", "3", true, ",30,"},
                      CasoMotivo{"IngresoDeRemito", "IR", 4, "MSFlexGrid2", "3", false, ",30,"},
                      CasoMotivo{"RecepcionDeOrden", "IR", 5, "MSFlexGrid2", "5", false, ",21,"},
                      CasoMotivo{"RemitoDeCompra", "RMC", 0, "MSFlexGrid2", "5", false, ",21,"},
                      CasoMotivo{"AjustePositivo", "AJP", 0, "MSFlexGrid2", "7", false, ",30,"},
                      CasoMotivo{"AjusteNegativo", "AJN", 0, "MSFlexGrid2", "7", true, ",30,"},
                      CasoMotivo{"OtroTipoQueEntra", "SI", 0, "MSFlexGrid2", "7", false, ",30,"},
                      CasoMotivo{"OtroTipoQueSale", "TR", 0, "MSFlexGrid2", "7", true, ",30,"}),
    [](const ::testing::TestParamInfo<CasoMotivo>& c) { return std::string(c.param.nombre); });

TEST_F(Asiento, VoucherTypesWithoutAStockEntry) {
    linea("3001", "1", "10");
    // Sales invoices, credit notes and supplier invoices and debit notes get no stock entry, even
    // with movement type 99 for a supplier invoice.
    for (const char* tc : {"FC", "FKFC", "NC", "FCC", "NDC"}) EXPECT_TRUE(genera(tc, 0).isEmpty()) << tc;
    EXPECT_TRUE(genera("FCC", 99).isEmpty());
}

TEST_F(Asiento, ATicketInvoiceIsNotExcluded) {
    // TKFC is added as an outgoing type; unlike the invoice types above it gets an entry, debit
    // motive and credit stock.
    ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, ES) VALUES ('TKFC', 1, 'S')"));
    linea("3001", "1", "10");
    EXPECT_EQ(lineas(genera("TKFC", 0)), QStringLiteral("1 5.1.01 D 10 / 2 1.1.05.01 H 10"));
}

TEST_F(Asiento, NothingWhenTheSettingWasOffAtCreation) {
    // The setting is read when the class is built, so the object is rebuilt after turning it off.
    ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'ASIENTOSXSTOCK'"));
    clase = std::make_unique<ClsCmnCptes>();
    linea("3001", "1", "10");
    EXPECT_TRUE(genera("RM", 1).isEmpty());
    EXPECT_EQ(motivoDado, QStringLiteral("1")); // untouched but for its apostrophes
}

TEST_F(Asiento, AVoucherThatAlreadyHasAnEntryGetsNoOther) {
    linea("3001", "1", "10");
    tipo = QStringLiteral("RM");
    QString s = QStringLiteral("0001"), n = QStringLiteral("00000010"), l = QStringLiteral("R"), m = QStringLiteral("1");
    // Number 00000010 is the voucher the test name says already has an entry; no new SQL is
    // produced.
    EXPECT_TRUE(clase->GeneraAsientoStock(g.grid(), m, tipo, s, n, l, QStringLiteral("14/12/26"), esDebito, 1).isEmpty());
}

TEST_F(Asiento, TheCostOfGoodsSoldIsAVoucherCMVOfItsOwn) {
    linea("3001", "2", "1500");
    // Movement type 99 on a sales invoice moves the entry to a new CMV voucher: tipo, branch,
    // number and letter are rewritten to 000100000001X.
    const QString texto = genera("FC", 99, QStringLiteral("1"));
    EXPECT_EQ(tipo, QStringLiteral("CMV"));
    EXPECT_EQ(suc + nro + letra, QStringLiteral("000100000001X"));
    EXPECT_TRUE(esDebito);
    // 2×1500 gives 3000, debited to the cost account 5.1.10.
    EXPECT_EQ(lineas(texto), QStringLiteral("1 5.1.10 D 3000 / 2 1.1.05.01 H 3000"));
    // Types are stored padded on the left; the origin fields point back at the invoice
    // 000100000020R.
    EXPECT_EQ(valor(QStringLiteral("SELECT TC || '|' || TC_ORIGEN || '|' || CPTE_ORIGEN || '|' || TIPO_REG FROM MV_ASIENTOS "
                                   "WHERE SECUENCIA = 1 AND TC = ' CMV'"))
                  .toString(),
              QStringLiteral(" CMV|  FC|000100000020R|RV"));
    // Taking number 1 for CMV advanced its counter to 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CMV'")).toInt(), 2);
}

TEST_F(Asiento, ACostOfGoodsSoldWithoutAccountIsTold) {
    linea("3001", "2", "1500");
    ScriptedOperator op;
    // Motive 2 has no account configured, so a message box is expected and no SQL is returned.
    op.expectMsgBox(QStringLiteral("no esta configurada la cuenta"), platform::answer::OK);
    EXPECT_TRUE(genera("FC", 99, QStringLiteral("2")).isEmpty());
}

TEST_F(Asiento, LineByLineTheVoucherSharesOneEntryAndAddsToItsLines) {
    linea("3001", "1", "100");
    linea("3001", "2", "100");
    // Passing 1 and then 2 builds the entry from one grid row per call. The second call reuses the
    // entry and, as traced here, adds 200 to its lines, ending with 300 on each side. Resetting
    // the sequence before it reproduces the way a caller reuses the counter.
    QString texto = genera("RM", 1, QStringLiteral("1"), 1);
    lineas(texto);
    secuencia = 1;
    texto = genera("RM", 1, QStringLiteral("1"), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 200")));
    EXPECT_EQ(lineas(texto), QStringLiteral("1 5.1.01 D 300 / 2 1.1.05.01 H 300"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE NUMERO = '00000020'"))
                  .toInt(),
              1);
}

TEST_F(Asiento, ApostrophesOfTheMotiveAreRemoved) {
    linea("3001", "1", "10");
    const QString texto = genera("SI", 0, QStringLiteral("'7'"));
    // The apostrophes are dropped from the motive.
    EXPECT_EQ(motivoDado, QStringLiteral("7"));
    // SI is an incoming type, so the stock account is debited and motive 5.9.01 credited.
    EXPECT_EQ(lineas(texto), QStringLiteral("1 5.9.01 H 10 / 2 1.1.05.01 D 10"));
}

// ---- the sign of a voucher type

struct CasoSigno {
    const char* nombre;
    const char* preparacion;
    const char* tc;
    bool libroIVA;
    bool debitoProveedor;
    int signo;
};
void PrintTo(const CasoSigno& c, std::ostream* os) {
    *os << c.nombre;
}

class Signo : public StockDemo, public ::testing::WithParamInterface<CasoSigno> {};

TEST_P(Signo, OfTheVoucherType) {
    const CasoSigno& c = GetParam();
    // An optional statement changes the types table before the sign is asked.
    if (*c.preparacion) ejecuta(QString::fromLatin1(c.preparacion));
    ClsCmnCptes cls;
    // DebitoProveedor only matters for debit notes read through the tax book, as the cases show.
    cls.DebitoProveedor = c.debitoProveedor;
    EXPECT_EQ(cls.ObtieneSignoComprobante(QString::fromLatin1(c.tc), c.libroIVA), c.signo);
}

// Types from the table follow their direction, E positive and S negative. A type only in the
// built-in list without a direction is negative, and one in neither is positive. The table wins
// over the list. With the tax book, a debit note is negative for a supplier and positive for a
// customer. A zero sign counts as positive, and with no sign a lower-case h side gives negative.
INSTANTIATE_TEST_SUITE_P(
    Casos, Signo,
    ::testing::Values(
        CasoSigno{"EntradaPorTabla", "", "RMC", false, false, 1},
        CasoSigno{"SalidaPorTabla", "", "RM", false, false, -1},
        CasoSigno{"ListaSinES", "", "TR", false, false, -1},
        CasoSigno{"NiTablaNiListaEsEntrada", "", "OP", false, false, 1},
        CasoSigno{"LaTablaGanaALaLista", "UPDATE V_TA_CPTE SET ES = 'E' WHERE CODIGO = '  TR'", "TR", false, false, 1},
        CasoSigno{"CreditoEnLibroSinLeer", "", "nc", true, false, -1},
        CasoSigno{"DebitoDeProveedor", "", "ND", true, true, -1},
        CasoSigno{"DebitoDeCliente", "", "ND", true, false, 1},
        CasoSigno{"LibroConSignoCero", "UPDATE V_TA_CPTE SET Signo = 0 WHERE CODIGO = '  CB'", "CB", true, false, 1},
        CasoSigno{"LibroPorSistemaYLado", "UPDATE V_TA_CPTE SET Signo = NULL, DebeHaber = 'h' WHERE CODIGO = '  CB'",
                  "CB", true, false, -1}),
    [](const ::testing::TestParamInfo<CasoSigno>& c) { return std::string(c.param.nombre); });

TEST_F(Signo, AnUnknownTypeIsToldAndAnswersZero) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("El Tipo de Comprobante informado no existe"), platform::answer::OK);
    ClsCmnCptes cls;
    // An unknown type raises the message and answers 0.
    EXPECT_EQ(cls.ObtieneSignoComprobante(QStringLiteral("ZZ")), 0);
}

TEST_F(Signo, SpnlMovementsOfAnOrder) {
    ClsCmnCptes cls;
    // An order has no SPNL movement until a stock row of type spnl points back at it.
    EXPECT_FALSE(cls.TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000001X")));
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD, TC_ORIGEN, "
                           "IDCOMPROBANTE_ORIGEN) VALUES ('spnl', '000100000001X', 1, '3007', 0, 'OP', '000100000001X')"));
    EXPECT_TRUE(cls.TieneSPNL(QStringLiteral("OP"), QStringLiteral("000100000001X")));
}

} // namespace
