// Voucher numbering: the range choice, the validation, the reservation of a number, the
// counter update in direct and generate mode, and the entry numbers.
#include "stockdemo.h"

#include "vouchers/stock/ast.h"
#include "vouchers/stock/stock.h"

#include <gtest/gtest.h>

namespace {

using stocktest::StockDemo;
using testsupport::ScriptedOperator;

// ---- the range choice (look-up)

struct CasoRango {
    const char* nombre;
    // Written into the logged-in user global. The OPERADOR case gets branch 0002 and letter B from
    // the user, not from the arguments.
    const char* usuario;
    const char* tc;
    // Passed in and written back by the call. The filter case passes it with a leading "*", as
    // "*0002".
    const char* sucursal;
    const char* letra;
    // Business unit. With "2", that unit's own range, talonario 3, is chosen ahead of the others.
    const char* unegocio;
    const char* fecha; // reference date of the choice
    const char* sucursalEsperada;
    const char* numeroEsperado;
    const char* letraEsperada;
    // Expected value of Stock::TalonarioActual after the call.
    int talonario;
};
void PrintTo(const CasoRango& c, std::ostream* os) {
    *os << c.nombre;
}

class RangoElegido : public StockDemo, public ::testing::WithParamInterface<CasoRango> {};

TEST_P(RangoElegido, ByTypeLetterBranchUnitAndDate) {
    const CasoRango& c = GetParam();
    ModGlobal::gUsuarioLogeado = QString::fromLatin1(c.usuario);
    QString suc = QString::fromLatin1(c.sucursal), nro, letra = QString::fromLatin1(c.letra), ultimo;
    // modifica goes in as true and must come out false in every case.
    bool modifica = true;
    // Reset to 0 so the expected talonario proves the call itself set it.
    Stock::TalonarioActual = 0;
    // The call returns its choice through the reference arguments: branch, number, letter,
    // modifica and the last number.
    ASSERT_TRUE(ast::Obtener_Nro_Comprobante_Contable(QString::fromLatin1(c.tc), suc, nro, letra, modifica,
                                                      QString::fromLatin1(c.fecha), QString::fromLatin1(c.unegocio),
                                                      ultimo));
    EXPECT_EQ(suc, QString::fromLatin1(c.sucursalEsperada));
    EXPECT_EQ(nro, QString::fromLatin1(c.numeroEsperado));
    EXPECT_EQ(letra, QString::fromLatin1(c.letraEsperada));
    EXPECT_EQ(Stock::TalonarioActual, c.talonario);
    EXPECT_FALSE(modifica);
}

// The FC counter of talonario 1 holds 121, which is the number given. A letter C that the range
// lacks yields the range's own A. TK's first range is used up, so the second gives 501. With no
// date the NP expiry is not checked and the first range gives 3. 30/06/26, the expiry day itself,
// still uses that range.
INSTANTIATE_TEST_SUITE_P(
    Casos, RangoElegido,
    ::testing::Values(
        CasoRango{"FacturaAPrimerTalonario", "DEMO", "FC", "", "A", "", "", "0001", "00000121", "A", 1},
        CasoRango{"FacturaBSucursal2PorFiltro", "DEMO", "FC", "*0002", "*B", "", "", "0002", "00000003", "B", 2},
        CasoRango{"FacturaSucursal2SinFiltro", "DEMO", "FC", "0002", "A", "", "", "0002", "00000015", "A", 2},
        CasoRango{"LetraQueElTalonarioNoTieneTomaLaSuya", "DEMO", "FC", "", "C", "", "", "0001", "00000121", "A", 1},
        CasoRango{"UnidadDeNegocioPropiaPrimero", "DEMO", "FC", "", "A", "2", "", "0005", "00000001", "A", 3},
        CasoRango{"SucursalYLetraDelUsuario", "OPERADOR", "FC", "", "A", "", "", "0002", "00000003", "B", 2},
        CasoRango{"RemitoSinRestriccionDeSucursal", "DEMO", "RM", "0009", "R", "", "", "0001", "00000011", "R", 1},
        CasoRango{"TalonarioAgotadoPasaAlSiguiente", "DEMO", "TK", "", "A", "", "", "0001", "00000501", "A", 2},
        CasoRango{"SinFechaNoMiraElVencimiento", "DEMO", "NP", "", "X", "", "", "0001", "00000003", "X", 1},
        // 01/07/26 is after the expiry 30/06/26 as a date, though not as a text.
        CasoRango{"VencidoComparadoComoFecha", "DEMO", "NP", "", "X", "", "01/07/26", "0001", "00001001", "X", 2},
        CasoRango{"VenceElMismoDiaTodaviaSirve", "DEMO", "NP", "", "X", "", "30/06/26", "0001", "00000003", "X", 1}),
    [](const ::testing::TestParamInfo<CasoRango>& c) { return std::string(c.param.nombre); });

// Talonario 2 of TK ends at 1000. With its counter at 1000 that number is still handed out, and
// ultimo reports it too.
TEST_F(RangoElegido, TheLastNumberOfARangeIsStillGiven) {
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 1000 WHERE CODIGO = '  TK' AND TALONARIO = 2"));
    QString suc, nro, letra = QStringLiteral("A"), ultimo;
    bool modifica = false;
    ASSERT_TRUE(ast::Obtener_Nro_Comprobante_Contable(QStringLiteral("TK"), suc, nro, letra, modifica, QString(),
                                                      QString(), ultimo));
    EXPECT_EQ(nro, QStringLiteral("00001000"));
    EXPECT_EQ(ultimo, QStringLiteral("00001000"));
}

struct CasoSinRango {
    const char* nombre;
    // SQL run before the call, or empty for none.
    const char* preparacion;
    const char* tc;
    const char* fecha;
    // A fragment of the message the operator must be shown.
    const char* aviso;
};
void PrintTo(const CasoSinRango& c, std::ostream* os) {
    *os << c.nombre;
}

class SinRangoUsable : public StockDemo, public ::testing::WithParamInterface<CasoSinRango> {};

TEST_P(SinRangoUsable, TellsWhyAndLeavesTheNumber) {
    const CasoSinRango& c = GetParam();
    // Testing the first character skips the statement when the text is empty.
    if (*c.preparacion) ejecuta(QString::fromLatin1(c.preparacion));
    ScriptedOperator op;
    // The operator script expects a message box matching this text and answers it with OK.
    op.expectMsgBox(QString::fromUtf8(c.aviso), platform::answer::OK);
    QString suc = QStringLiteral("0001"), nro = QStringLiteral("00000007"), letra = QStringLiteral("A"), ultimo;
    bool modifica = false;
    // 9 is a marker that the failed call must leave in place.
    Stock::TalonarioActual = 9;
    EXPECT_FALSE(ast::Obtener_Nro_Comprobante_Contable(QString::fromLatin1(c.tc), suc, nro, letra, modifica,
                                                       QString::fromLatin1(c.fecha), QString(), ultimo));
    // No made-up "1"/"1"/"X": the caller's number stays and the range is not changed.
    EXPECT_EQ(nro, QStringLiteral("00000007"));
    EXPECT_EQ(suc, QStringLiteral("0001"));
    EXPECT_EQ(Stock::TalonarioActual, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SinRangoUsable,
    ::testing::Values(
        CasoSinRango{"TipoSinTalonarios", "", "ZZ", "", "Debe configurar la numeraci"},
        CasoSinRango{"TodosAgotados", "UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 1001 WHERE CODIGO = '  TK'", "TK", "",
                     "Todos los talonarios del comprobante TK se encuentran utilizados"},
        CasoSinRango{"TodosVencidos", "", "NP", "01/07/27", "se encuenta vencida"}),
    [](const ::testing::TestParamInfo<CasoSinRango>& c) { return std::string(c.param.nombre); });

// ---- next number: alias, numbers already used, and nothing written by the look-up

TEST_F(RangoElegido, NextNumberUnderTheNumberingAlias) {
    QString suc, nro, letra = QStringLiteral("A");
    bool modifica = false;
    // NDE is numbered within ND's range and gets branch 0001, number 4, letter A.
    ASSERT_TRUE(Stock::Obtener_Nro_Comprobante(QStringLiteral("NDE"), suc, nro, letra, modifica));
    EXPECT_EQ(suc + nro + letra, QStringLiteral("000100000004A")); // the range of ND
}

TEST_F(RangoElegido, NextNumberStepsPastTheStockVouchersAlreadyStored) {
    // A stored IR stock voucher with number 92 on branch 0002. The article code is right-aligned
    // to 25 characters.
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD) VALUES "
                           "('IR', '000200000092X', 1, '                     3001', 1)"));
    QString suc, nro, letra = QStringLiteral("X");
    bool modifica = false;
    ASSERT_TRUE(Stock::Obtener_Nro_Comprobante(QStringLiteral("IR"), suc, nro, letra, modifica));
    // The next number steps past the stored 92 to 93.
    EXPECT_EQ(suc + nro + letra, QStringLiteral("000200000093X"));
}

// 121 is already in the control table, yet the look-up only reports. The table still holds one row
// and the counter stays at 121.
TEST_F(RangoElegido, TheLookUpWritesNothing) {
    ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  FC', '0001', "
                           "'00000121', 'A')"));
    QString suc, nro, letra = QStringLiteral("A");
    bool modifica = false;
    ASSERT_TRUE(Stock::Obtener_Nro_Comprobante(QStringLiteral("FC"), suc, nro, letra, modifica));
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 121);
}

TEST_F(RangoElegido, AnEmptyTypeChangesNothing) {
    QString suc = QStringLiteral("x"), nro = QStringLiteral("y"), letra = QStringLiteral("z");
    bool modifica = false;
    // With no type the call fails and every reference argument keeps its value.
    EXPECT_FALSE(Stock::Obtener_Nro_Comprobante(QString(), suc, nro, letra, modifica));
    EXPECT_EQ(suc + nro + letra, QStringLiteral("xyz"));
}

// ---- validation of a letter and number

struct CasoValida {
    const char* nombre;
    const char* tc;
    const char* sucursal;
    const char* numero;
    const char* letra;
    const char* fecha;
    // Loaded into Stock::TalonarioActual before the call.
    int talonarioPrevio;
    bool aceptado;
    const char* mensaje; // a fragment; empty when accepted
};
void PrintTo(const CasoValida& c, std::ostream* os) {
    *os << c.nombre;
}

class Validacion : public StockDemo, public ::testing::WithParamInterface<CasoValida> {};

TEST_P(Validacion, AgainstTheRanges) {
    const CasoValida& c = GetParam();
    Stock::TalonarioActual = qint16(c.talonarioPrevio);
    QString letra = QString::fromLatin1(c.letra), mensaje;
    EXPECT_EQ(Stock::ValidaNumeracionComprobante(QString::fromLatin1(c.tc), QString::fromLatin1(c.sucursal),
                                                 QString::fromLatin1(c.numero), letra, mensaje,
                                                 QString::fromLatin1(c.fecha)),
              c.aceptado);
    // Accepted cases must leave no message; rejected ones must contain the fragment. An empty
    // fragment, as in ExternoConLetraX, matches any message, so there only the false result is
    // checked.
    if (c.aceptado)
        EXPECT_TRUE(mensaje.isEmpty()) << mensaje.toStdString();
    else
        EXPECT_TRUE(mensaje.contains(QString::fromUtf8(c.mensaje))) << mensaje.toStdString();
}

// 700 lies in a TK range and is accepted. 1200 passes that range's NRO HASTA of 1000. NP on branch
// 1 at 01/07/26 is past its expiry. The external type FCC accepts letter A and refuses X.
INSTANTIATE_TEST_SUITE_P(
    Casos, Validacion,
    ::testing::Values(
        CasoValida{"NumeroDentroDelTalonario", "TK", "0001", "700", "A", "", 0, true, ""},
        CasoValida{"LetraInvalida", "TK", "0001", "700", "Q", "", 0, false, "La letra Informada no es Valida"},
        CasoValida{"NumeroCero", "TK", "0001", "0", "A", "", 2, false,
                   "\r\rVerifique los datos desde la TABLA DE COMPROBANTES"},
        CasoValida{"PasaElUltimo", "TK", "0001", "1200", "A", "", 2, false,
                   "\rEl Número de comprobante (1200) no respeta el parametro NRO HASTA del comprobante (1000) , Nro "
                   "de Control: 2"},
        CasoValida{"TalonarioVencido", "NP", "1", "500", "X", "01/07/26", 0, false, "se encuenta vencida"},
        CasoValida{"ExternoConLetraX", "FCC", "0003", "77", "X", "", 0, false, ""},
        CasoValida{"ExternoConLetraA", "FCC", "0003", "77", "A", "", 0, true, ""}),
    [](const ::testing::TestParamInfo<CasoValida>& c) { return std::string(c.param.nombre); });

// ---- reservation of a number

class Reserva : public StockDemo {};

// The counter holds the next number: 121 is given, then 122, and the counter ends at 123. Both
// numbers are recorded as control rows for branch 0001, letter A.
TEST_F(Reserva, TakesTheNumberMovesTheCounterAndRecordsIt) {
    QString suc, nro, letra = QStringLiteral("A");
    ASSERT_TRUE(Stock::ReservarNumeroComprobante(QStringLiteral("FC"), suc, nro, letra));
    EXPECT_EQ(suc + nro + letra, QStringLiteral("000100000121A"));
    QString suc2, nro2, letra2 = QStringLiteral("A");
    ASSERT_TRUE(Stock::ReservarNumeroComprobante(QStringLiteral("FC"), suc2, nro2, letra2));
    EXPECT_EQ(nro2, QStringLiteral("00000122"));
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 123);
    EXPECT_EQ(cuenta(QStringLiteral("TC='  FC' AND SUCURSAL='0001' AND LETRA='A' AND NUMERO IN ('00000121','00000122')"),
                     QStringLiteral("V_MV_CTROL_CPTE")),
              2);
}

// A control row for 121 already exists, so the reservation takes 122 instead.
TEST_F(Reserva, ANumberAlreadyRecordedIsNeverGivenAgain) {
    ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  FC', '0001', "
                           "'00000121', 'A')"));
    QString suc, nro, letra = QStringLiteral("A");
    ASSERT_TRUE(Stock::ReservarNumeroComprobante(QStringLiteral("FC"), suc, nro, letra));
    EXPECT_EQ(nro, QStringLiteral("00000122"));
}

// With the TK counter at 1000, the range's last number is given and the counter moves to 1001. The
// next call then finds every range used up.
TEST_F(Reserva, TheLastNumberIsGivenThenTheOperatorIsToldAndNothingWritten) {
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 1000 WHERE CODIGO = '  TK' AND TALONARIO = 2"));
    QString suc, nro, letra = QStringLiteral("A");
    ASSERT_TRUE(Stock::ReservarNumeroComprobante(QStringLiteral("TK"), suc, nro, letra));
    EXPECT_EQ(nro, QStringLiteral("00001000"));
    // Control rows counted after the first reservation, so the check below shows the refused one
    // adds none.
    const qint64 controles = cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE"));

    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Todos los talonarios del comprobante TK se encuentran utilizados"),
                    platform::answer::OK);
    QString suc2, nro2, letra2 = QStringLiteral("A");
    // The refused call leaves the number empty, the counter at 1001 and the control table as
    // counted.
    EXPECT_FALSE(Stock::ReservarNumeroComprobante(QStringLiteral("TK"), suc2, nro2, letra2));
    EXPECT_TRUE(nro2.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  TK' AND TALONARIO=2")).toInt(),
              1001);
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE")), controles);
}

// On 14/12/26, NP's first range, which expires 30/06/26, is passed over, and talonario 2 gives
// 1001.
TEST_F(Reserva, AnExpiredRangeIsPassedOver) {
    QString suc, nro, letra = QStringLiteral("X");
    ASSERT_TRUE(Stock::ReservarNumeroComprobante(QStringLiteral("NP"), suc, nro, letra, QString(), true, false,
                                                 QStringLiteral("14/12/26")));
    EXPECT_EQ(nro, QStringLiteral("00001001"));
    EXPECT_EQ(Stock::TalonarioActual, 2);
}

// ZZ has no numbering: the operator is told, no number comes back and no control row is written.
TEST_F(Reserva, WithoutARangeTheOperatorIsToldAndNothingWritten) {
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Debe configurar la numeraci"), platform::answer::OK);
    QString suc, nro, letra;
    EXPECT_FALSE(Stock::ReservarNumeroComprobante(QStringLiteral("ZZ"), suc, nro, letra));
    EXPECT_TRUE(nro.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE")), 0);
}

struct CasoFalla {
    const char* nombre;
    const char* sentencia; // the start of the statement that fails
};
void PrintTo(const CasoFalla& c, std::ostream* os) {
    *os << c.nombre;
}

class ReservaQueFalla : public StockDemo, public ::testing::WithParamInterface<CasoFalla> {};

TEST_P(ReservaQueFalla, WritesNothingAndIsToldOnce) {
    // Makes the statement beginning with this text fail on the demo connection.
    stocktest::fallaEn(QString::fromLatin1(GetParam().sentencia));
    ScriptedOperator op;
    // An empty text accepts any message, and Cancel is the answer.
    op.expectMsgBox(QString(), platform::answer::Cancel);
    QString suc, nro, letra = QStringLiteral("A");
    EXPECT_FALSE(Stock::ReservarNumeroComprobante(QStringLiteral("FC"), suc, nro, letra));
    EXPECT_TRUE(nro.isEmpty());
    // The connection observer is removed so the checks below read the database as the failed call
    // left it.
    ModGlobal::gDB.gCnn().setObserver(nullptr);
    // Whatever step fails, the counter stays at 121, no control row exists, and the operator sees
    // one message, not one per step.
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 121);
    EXPECT_EQ(cuenta(QStringLiteral("1=1"), QStringLiteral("V_MV_CTROL_CPTE")), 0);
    EXPECT_EQ(op.shown.size(), 1u);
}

// One case for each statement of the reservation: taking the ranges, choosing one, moving the
// counter, reading it back and recording the number.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReservaQueFalla,
    ::testing::Values(CasoFalla{"AlTomarLosTalonarios", "UPDATE V_TA_CPTE SET TALONARIO"},
                      CasoFalla{"AlElegirElTalonario", "SELECT * FROM V_TA_CPTE"},
                      CasoFalla{"AlMoverElContador", "UPDATE V_TA_CPTE SET A_ULTIMO_NRO"},
                      CasoFalla{"AlReleerElContador", "SELECT A_ULTIMO_NRO"},
                      CasoFalla{"AlRegistrarElNumero", "INSERT INTO V_MV_CTROL_CPTE"}),
    [](const ::testing::TestParamInfo<CasoFalla>& c) { return std::string(c.param.nombre); });

// ---- the counter update, direct and generate mode

class Contador : public StockDemo {};

// In direct mode (false) the counter is written at once, together with the modification stamp.
TEST_F(Contador, DirectModeMovesTheCounterForwardOnly) {
    QString letra = QStringLiteral("A"), sql;
    ASSERT_TRUE(Stock::GrabaUltimoNumero(QStringLiteral("FC"), QStringLiteral("Ventas"), QStringLiteral("0001"),
                                         QStringLiteral("125"), letra, false, sql));
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 125);
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1"))
                  .toString(),
              QStringLiteral("2026-12-14 10:30:00"));
    // A number used earlier never moves it back.
    ASSERT_TRUE(Stock::GrabaUltimoNumero(QStringLiteral("FC"), QStringLiteral("Ventas"), QStringLiteral("0001"),
                                         QStringLiteral("101"), letra, false, sql));
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 125);
}

// In generate mode (true) nothing is written. The counter update and the control insert come back
// in sql for the caller to run.
TEST_F(Contador, GenerateModeHandsBackTheUpdateAndTheControlRow) {
    QString letra = QStringLiteral("X"), sql;
    ASSERT_TRUE(Stock::GrabaUltimoNumero(QStringLiteral("CMV"), QStringLiteral("Contable"), QStringLiteral("0001"),
                                         QStringLiteral("2"), letra, true, sql));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 2"))) << sql.toStdString();
    // Passing 2 records number 00000001 as used. The type is right-aligned to 4 characters, so CMV
    // becomes ' CMV'.
    EXPECT_TRUE(sql.contains(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (' CMV','0001','00000001','X')")))
        << sql.toStdString();
    // Until the caller runs the text, the counter is still 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO=' CMV'")).toInt(), 1);
    // The caller runs it, once or twice: the control row is recorded once.
    for (int i = 0; i < 2; ++i) {
        QString texto = sql;
        ModGlobal::gDB.EjecutaConsultaSQL(texto);
        ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty());
    }
    // After two runs the counter is 2 and the control table holds a single row for the type.
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO=' CMV'")).toInt(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("TC=' CMV'"), QStringLiteral("V_MV_CTROL_CPTE")), 1);
}

// The FC counter at 121 is already past 58, so no update is produced and sql keeps what the caller
// passed.
TEST_F(Contador, GenerateModeLeavesTheTextWhenTheCounterIsAhead) {
    QString letra = QStringLiteral("A"), sql = QStringLiteral("previo");
    ASSERT_TRUE(Stock::GrabaUltimoNumero(QStringLiteral("FC"), QStringLiteral("Ventas"), QStringLiteral("0001"),
                                         QStringLiteral("58"), letra, true, sql));
    EXPECT_EQ(sql, QStringLiteral("previo"));
}

// STK's range is kept only in TA_Comprobantes. The returned update targets that table, and running
// it moves the counter there to 11.
TEST_F(Contador, ARangeKeptOnlyInTheTableOfEverySystemIsUpdatedThere) {
    QString letra = QStringLiteral("X"), sql;
    ASSERT_TRUE(Stock::GrabaUltimoNumero(QStringLiteral("STK"), QStringLiteral("STOCK"), QStringLiteral("0001"),
                                         QStringLiteral("11"), letra, true, sql));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("UPDATE TA_Comprobantes SET X_ULTIMO_NRO = 11"))) << sql.toStdString();
    ModGlobal::gDB.EjecutaConsultaSQL(sql);
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM TA_Comprobantes WHERE CODIGO=' STK'")).toInt(), 11);
}

struct CasoNoMueve {
    const char* nombre;
    const char* tc;
    const char* sucursal;
    const char* aviso;
};
void PrintTo(const CasoNoMueve& c, std::ostream* os) {
    *os << c.nombre;
}

class ContadorQueNoSeMueve : public StockDemo, public ::testing::WithParamInterface<CasoNoMueve> {};

// Each case returns false after its message, and the FC counter stays at 121.
TEST_P(ContadorQueNoSeMueve, IsToldAndWritesNothing) {
    const CasoNoMueve& c = GetParam();
    ScriptedOperator op;
    op.expectMsgBox(QString::fromUtf8(c.aviso), platform::answer::OK);
    QString letra = QStringLiteral("A"), sql;
    EXPECT_FALSE(Stock::GrabaUltimoNumero(QString::fromLatin1(c.tc), QStringLiteral("Ventas"),
                                          QString::fromLatin1(c.sucursal), QStringLiteral("200"), letra, false, sql));
    EXPECT_EQ(valor(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO='  FC' AND TALONARIO=1")).toInt(), 121);
}

// FC has no range on branch 0003, and ZZZ is no configured type.
INSTANTIATE_TEST_SUITE_P(
    Casos, ContadorQueNoSeMueve,
    ::testing::Values(CasoNoMueve{"SucursalAjenaAlTalonario", "FC", "0003", "no pertenece a ningún talonario"},
                      CasoNoMueve{"TipoInexistente", "ZZZ", "0001", "no se ha encontrado el comprobante configurado"}),
    [](const ::testing::TestParamInfo<CasoNoMueve>& c) { return std::string(c.param.nombre); });

// ---- accounting entries: existence, register, alias and numbers

class Asientos : public StockDemo {};

// The entry comes back as month and six-digit number: 12 and 124 give "12 - 000124".
TEST_F(Asientos, AnExistingEntryIsFoundWithItsMonthAndNumber) {
    QString asiento;
    EXPECT_TRUE(Stock::ExisteAsientoComprobante(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                                QStringLiteral("R"), asiento));
    EXPECT_EQ(asiento, QStringLiteral("12 - 000124"));
    // The lowercase type "oc" finds no entry, and the call returns false.
    EXPECT_FALSE(Stock::ExisteAsientoComprobante(QStringLiteral("oc"), QStringLiteral("0001"), QStringLiteral("00000010"),
                                                 QStringLiteral("R"), asiento));
}

// A type without a register, known or not, gives four blanks. The alias NDE maps to ND, while "
// RM" comes back as passed, with its leading blank kept.
TEST_F(Asientos, RegisterTypeAndNumberingAlias) {
    EXPECT_EQ(ast::ObtieneTipoRegCont(QStringLiteral("RM")), QStringLiteral("RS"));
    EXPECT_EQ(ast::ObtieneTipoRegCont(QStringLiteral("CO")), QStringLiteral("    ")); // its register is missing
    EXPECT_EQ(ast::ObtieneTipoRegCont(QStringLiteral("ZZ")), QStringLiteral("    "));
    EXPECT_EQ(ast::TCNumeracion(QStringLiteral("NDE")), QStringLiteral("ND"));
    EXPECT_EQ(ast::TCNumeracion(QStringLiteral(" RM")), QStringLiteral(" RM"));
}

TEST_F(Asientos, NumbersRunPerMonthPeriodAndRegister) {
    // ValidaTCRegistraciones reports the next number, 125, without taking it, so the first
    // reservation still gets 125.
    EXPECT_EQ(ast::ValidaTCRegistraciones(12, 2026, QStringLiteral("RS")), 125);
    EXPECT_EQ(ast::ReservarNumeroAsiento(12, 2026, QStringLiteral("RS")), 125);
    EXPECT_EQ(ast::ReservarNumeroAsiento(12, 2026, QStringLiteral("RS")), 126);
    // Each month, period and register has its own sequence, starting at 1.
    EXPECT_EQ(ast::ReservarNumeroAsiento(11, 2026, QStringLiteral("RS")), 1);
    EXPECT_EQ(ast::ReservarNumeroAsiento(12, 2026, QStringLiteral("RV")), 1);
    EXPECT_EQ(ast::ReservarNumeroAsiento(12, 2025, QStringLiteral("RS")), 1);
    // Three rows for December 2026 RS, with the two reserved here among them.
    EXPECT_EQ(cuenta(QStringLiteral("PERIODO=2026 AND MES_OPERATIVO=12 AND TIPO_REG='RS'"),
                     QStringLiteral("MV_ASIENTOS_NUMEROS")),
              3);
}

TEST_F(Asientos, TheFirstNumberOfAMonthStepsPastCostCentreLines) {
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, [NUMERO ASIENTO], "
                           "MES_OPERATIVO, TIPO_REG, PERIODO) VALUES ('  FC','0001','00000001','A',1,1,11,'RV',2026),"
                           "('  FC','0001','00000002','A',1,6,11,'RV',2026)"));
    // Cost-centre lines numbered 1 and 6 in November 2026 RV make the next number 7, one past the
    // highest.
    EXPECT_EQ(ast::ValidaTCRegistraciones(11, 2026, QStringLiteral("RV")), 7);
    EXPECT_EQ(ast::ReservarNumeroAsiento(11, 2026, QStringLiteral("RV")), 7);
}

TEST_F(Asientos, AnEntryNumberUsedOutsideTheCounterIsSteppedOver) {
    // Entry number 125 is held by a stored entry outside the counter, so the reservation skips to
    // 126.
    ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = 125 WHERE SECUENCIA = 2 AND TC = '  RM'"));
    EXPECT_EQ(ast::ReservarNumeroAsiento(12, 2026, QStringLiteral("RS")), 126);
}

// ---- automatic lots

class LoteAutomatico : public StockDemo {};

// The lot comes from the counter, not from the stored lots: 42, then 43. Each is recorded
// right-aligned to 25 characters in STK_LOTES_AUTOMATICOS.
TEST_F(LoteAutomatico, FromTheCounterWhateverLotsAreStored) {
    // A lot led by a blank that is no number broke the maximum plus one.
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, NROLOTE, CANTIDAD) VALUES "
                           "('SI', '000100000002X', 1, '                     3001', '                   ZZ-999', 1)"));
    EXPECT_EQ(Stock::ReservarLoteAutomatico(), QStringLiteral("42"));
    EXPECT_EQ(Stock::ReservarLoteAutomatico(), QStringLiteral("43"));
    EXPECT_EQ(cuenta(QStringLiteral("NROLOTE='                       43'"), QStringLiteral("STK_LOTES_AUTOMATICOS")), 1);
}

// With the counter row deleted, the first lot is 42, after the numeric lots already stored, and
// the text lot ABC is not counted. Once 43 is stored as a stock lot, the next reservation skips it
// and gives 44.
TEST_F(LoteAutomatico, AMissingCounterStartsAfterTheNumericLotsAndSkipsLotsInStock) {
    ejecuta(QStringLiteral("DELETE FROM TA_NUMERADORES"));
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, NROLOTE, CANTIDAD) VALUES "
                           "('SI', '000100000002X', 1, '                     3001', '                     ABC', 1)"));
    EXPECT_EQ(Stock::ReservarLoteAutomatico(), QStringLiteral("42"));
    ejecuta(QStringLiteral("INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, NROLOTE, CANTIDAD) VALUES "
                           "('SI', '000100000002X', 2, '                     3001', '                       43', 1)"));
    EXPECT_EQ(Stock::ReservarLoteAutomatico(), QStringLiteral("44"));
}

} // namespace
