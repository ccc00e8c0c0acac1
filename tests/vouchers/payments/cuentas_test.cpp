#include "vouchers/payments/bancos.h"
#include "vouchers/payments/cuentas.h"

#include "lookup/dialogos.h"

#include "data/db_dll.h"
#include "data/modglobal.h"
#include "platform/db/recordset.h"

#include "support/empresademo.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedOperator;

class CuentasDePago : public testsupport::EmpresaDemo {
protected:
    void SetUp() override {
        EmpresaDemo::SetUp();
        ModGlobal::gUsuarioLogeado = QStringLiteral("DEMO");
    }
    void ejecutar(const QString& sql) { ModGlobal::gDB.EjecutaConsultaSQL(sql); }
};

TEST_F(CuentasDePago, ExisteCuentaBuscaPorElOtroCodigoCuandoElPrimeroNoEsta) {
    struct Caso {
        const char* codigo;
        bool porOpcional;
        bool existe;
        const char* codigoDespues;
        bool porOpcionalDespues;
    };
    const Caso casos[] = {
        {"EF", true, true, "1110101", true},        // short code, as asked
        {"EF", false, true, "1110101", true},       // asked by code, found by short code
        {"1130101", true, true, "1130101", true},   // asked by short code, found by code: left as is
        {"1130101", false, true, "1130101", false}, // by code
        {"ZZ", true, false, "ZZ", true},            // nowhere
        {"EF' OR '1'='1", false, false, "EF' OR '1'='1", false}, // a quote is part of the code
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        QString codigo = QString::fromUtf8(c.codigo);
        bool porOpcional = c.porOpcional;
        platform::db::Recordset rs;
        EXPECT_EQ(ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional), c.existe) << c.codigo;
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigoDespues)) << c.codigo;
        EXPECT_EQ(porOpcional, c.porOpcionalDespues) << c.codigo;
    }
}

TEST_F(CuentasDePago, CuentaHabilitadaSegunLasCuentasDelUsuario) {
    struct Caso {
        const char* usuario;
        const char* codigo;
        bool habilitada;
    };
    const Caso casos[] = {
        {"DEMO", "US", true},        // no rows: every account
        {"DEMO", "NO EXISTE", true}, // ... even one that does not exist
        {"OPERADOR", " EF ", true},  // listed
        {"OPERADOR", "US", false},   // not listed
        {"DEMO", "   ", false},      // a blank code
        {"O'BRIEN", "EF", true},     // the user name is a quoted value
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        ModGlobal::gUsuarioLogeado = QString::fromUtf8(c.usuario);
        QString codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(ModGlobal::CuentaHabilitada(codigo), c.habilitada) << c.usuario << " " << c.codigo;
    }
    QString codigo = QStringLiteral(" VI ");
    ModGlobal::gUsuarioLogeado = QStringLiteral("OPERADOR");
    ASSERT_TRUE(ModGlobal::CuentaHabilitada(codigo));
    EXPECT_EQ(codigo, QStringLiteral("1130101")); // the argument becomes the account's code
}

// The accounts a user with rows may choose: his own, and only payment means (both conditions).
TEST_F(CuentasDePago, ElegirCuentaOfreceSoloMediosDePagoDelUsuario) {
    // An account of his whose kind is empty: no payment means either.
    ejecutar(
        QStringLiteral("INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('OPERADOR', '1210101')"));
    ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = '' WHERE CODIGO = '1210101'"));
    ModGlobal::gUsuarioLogeado = QStringLiteral("OPERADOR");
    ScriptedOperator op;
    QStringList ofrecidas;
    op.onModal(QStringLiteral("SolicitudConsulta"), [&](QObject* o) {
        auto* s = dynamic_cast<SolicitudConsulta*>(o);
        platform::db::Recordset rs;
        ModGlobal::gDB.AbrirRecordset(s->sql, rs);
        for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext())
            ofrecidas << rs.value(QStringLiteral("CodigoOpcional")).toString();
        s->ValorDevuelto = QStringLiteral("VI");
        return 1;
    });
    EXPECT_EQ(ModGlobal::ElegirCuentaMedioPago(), QStringLiteral("VI"));
    ofrecidas.sort();
    EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("EF"), QStringLiteral("RI"), QStringLiteral("VI")}));
}

TEST_F(CuentasDePago, PruebasDeTipoDeCuenta) {
    ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = ' ef ' WHERE CODIGO = '1110101'"));
    struct Caso {
        const char* tipeado;
        const char* cuenta;
        bool efectivo, cheque, tarjeta, bancaria;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"EF", "", true, false, false, false, "CAJA PESOS"}, // "ef" with blanks counts
        {"RB", "", true, false, false, false, "RETENCION INGRESOS BRUTOS"},
        {"CH", "", false, true, false, false, "VALORES A DEPOSITAR"},
        {"BN", "", false, true, false, true, "BANCO NACION CTA. CTE."},
        {"VI", "", false, false, true, false, "TARJETA VISA"},
        {"", "1130102", false, false, true, false, "TARJETA MASTERCARD"}, // by code
        {"ZZ", "", false, false, false, false, ""},
    };
    ScriptedOperator op;
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.tipeado), cuenta = QString::fromUtf8(c.cuenta);
        QString desc;
        EXPECT_EQ(ast::EsMedioPagoEfectivo(t, &desc, cuenta), c.efectivo) << c.tipeado;
        EXPECT_EQ(desc, QString::fromUtf8(c.descripcion)) << c.tipeado;
        EXPECT_EQ(ast::EsMedioPagoCheque(t, nullptr, cuenta), c.cheque) << c.tipeado;
        EXPECT_EQ(ast::EsMedioPagoTarjeta(t, nullptr, cuenta), c.tarjeta) << c.tipeado;
        QString codigo = cuenta;
        EXPECT_EQ(ast::EsCuentaBancaria(t, &codigo), c.bancaria) << c.tipeado;
    }
    // A full code typed where a short code goes: only the cash test tries it as a code.
    EXPECT_FALSE(ast::EsMedioPagoTarjeta(QStringLiteral("1130101")));
    EXPECT_TRUE(ast::EsMedioPagoEfectivo(QStringLiteral("1110101")));
}

TEST_F(CuentasDePago, ListaDeCuentasConCodigoCorto) {
    QString ayuda, codigos;
    const QString lista = ast::ListaCuentasMedioPago(&ayuda, &codigos);
    EXPECT_TRUE(lista.startsWith(QStringLiteral(" , BN , CH , EF")));
    EXPECT_TRUE(codigos.startsWith(QStringLiteral(" , 1110207 , 1110301 , 1110101")));
    EXPECT_TRUE(ayuda.contains(QStringLiteral("VI: TARJETA VISA\r\n")));
    // The deferred-cheques account has no short code and is no payment means.
    EXPECT_FALSE(codigos.contains(QStringLiteral("2110307")));
    ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = NULL"));
    EXPECT_EQ(ast::ListaCuentasMedioPago(&ayuda), QString());
}

// ---- banks and cheques

TEST_F(CuentasDePago, CuentasDeUnBancoYBancoDeUnaCuenta) {
    ScriptedOperator op;
    // Bank 7 has cheque books; bank 11 has none: title and the bank padded to the level's 2 digits.
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("7"), false, false), QStringLiteral("1110207"));
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("7"), true, false), QStringLiteral("2110307"));
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("11"), false, false), QStringLiteral("1110211"));
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("11"), true, false), QStringLiteral("2110311"));
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("1110207"), false, false), QStringLiteral("1110207"));
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("9999999"), false, false), QString());
    EXPECT_EQ(ast::BancoDeCuenta(QStringLiteral("1110207")), QStringLiteral("   7"));
    EXPECT_EQ(ast::BancoDeCuenta(QStringLiteral("2110307")), QStringLiteral("   7"));
    EXPECT_EQ(ast::BancoDeCuenta(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(ast::BancoDeCuenta(QStringLiteral("1110999")), QStringLiteral("1110999"));
}

// A title stored with blanks after it is still the title: the bank part keeps its width.
TEST_F(CuentasDePago, TituloConBlancosNoCambiaElAncho) {
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '11102  ' WHERE CLAVE = 'TITULOBANCOS'"));
    ScriptedOperator op;
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("11"), false, false), QStringLiteral("1110211"));
    EXPECT_EQ(ast::BancoDeCuenta(QStringLiteral("1110207")), QStringLiteral("   7"));
}

TEST_F(CuentasDePago, TituloQueNoTerminaUnNivelSeAvisa) {
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '1110' WHERE CLAVE = 'TITULOBANCOS'"));
    ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Incoherencia en la configuracion del Total de Digitos"),
                    platform::answer::OK);
    EXPECT_EQ(ast::CuentaDeBanco(QStringLiteral("11"), false, false), QStringLiteral("1110"));
}

TEST_F(CuentasDePago, Chequeras) {
    ScriptedOperator op;
    EXPECT_TRUE(ast::ValidaChequera(QStringLiteral("7"), QStringLiteral("A"), 1050, true));
    EXPECT_TRUE(ast::ValidaChequera(QStringLiteral("   7"), QStringLiteral(" B "), 5001, true));
    EXPECT_FALSE(ast::ValidaChequera(QStringLiteral("7"), QStringLiteral("A"), 1051, false));
    op.expectMsgBox(QStringLiteral("Rangos Habilitados: \r\nSerie: A Desde: 1001 Hasta: 1050"),
                    platform::answer::OK);
    EXPECT_FALSE(ast::ValidaChequera(QStringLiteral("7"), QStringLiteral("A"), 1000, true));
    // A series the bank does not have: its cheque books, the last one read first, flag or not.
    op.expectMsgBox(
        QStringLiteral("Chequeras Habilitadas:\r\nSerie: B Desde: 5001 Hasta: 5025\r\nSerie: A Desde: 1001"),
        platform::answer::OK);
    EXPECT_FALSE(ast::ValidaChequera(QStringLiteral("7"), QStringLiteral("C"), 1, false));
    op.expectMsgBox(QStringLiteral("No hay Chequeras Habilitadas "), platform::answer::OK);
    EXPECT_FALSE(ast::ValidaChequera(QStringLiteral("11"), QStringLiteral("A"), 1, false));
}

TEST_F(CuentasDePago, ChequesEnCarteraYEmitidos) {
    ScriptedOperator op;
    platform::db::Recordset rs;
    ASSERT_TRUE(ast::BuscaChequeEnCartera(QStringLiteral("11"), QStringLiteral(" A-00012345 "), rs, {}));
    EXPECT_EQ(rs.value(QStringLiteral("Importe")).toDouble(), 15000);
    rs.Close();
    // Deposited: no longer held.
    EXPECT_FALSE(ast::BuscaChequeEnCartera(QStringLiteral("15"), QStringLiteral("B-00099000"), rs, {}));
    rs.Close();
    EXPECT_FALSE(ast::BuscaChequeEnCartera(QStringLiteral("11' OR '1'='1"), QStringLiteral("x"), rs, {}));
    rs.Close();
    // Two cheques of one number: the one of the amount asked for.
    ejecutar(QStringLiteral("INSERT INTO MV_CHEQUES (IdBanco, NroComprobanteBancario, Importe, Estado) "
                            "VALUES ('  11', 'A-00012345', 700, 'C')"));
    ASSERT_TRUE(ast::BuscaChequeEnCartera(QStringLiteral("11"), QStringLiteral("A-00012345"), rs,
                                          platform::Currency::fromInteger(700)));
    EXPECT_EQ(rs.value(QStringLiteral("Importe")).toDouble(), 700);
    rs.Close();
    EXPECT_TRUE(ast::ChequeEmitido(QStringLiteral(" 2110307 "), QStringLiteral(" A-1001 ")));
    EXPECT_FALSE(ast::ChequeEmitido(QStringLiteral("2110307"), QStringLiteral("A-1002")));
}

} // namespace
