/*
 * Tests that constructing Lib_ClsCons3 reads the lookup settings from TA_CONFIGURACION of the open
 * company. It also tests what every setting reads as with no connection, and that
 * ModGlobal::gConsultas hands out one shared instance.
 */
#include "lookup/lib_clscons3.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <gtest/gtest.h>

namespace {

class CreacionConsultas : public testsupport::DbSandbox {
protected:
    void TearDown() override {
        // gTablaConfiguracion is emptied so that what one test put there cannot reach the next.
        ModGlobal::gTablaConfiguracion.clear();
        DbSandbox::TearDown();
    }
    testsupport::ScriptedOperator op_;
};

TEST_F(CreacionConsultas, ReadsTheLookupSettings) {
    createDb(
        QStringLiteral("EMPRESA"),
        {QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100) COLLATE MSSQL NOT NULL, GRUPO "
                        "VARCHAR(50) COLLATE MSSQL NOT NULL, VALOR VARCHAR(255) COLLATE MSSQL NULL, ValorAux "
                        "VARCHAR(255) NULL, PoliticaNegocio BIT NOT NULL DEFAULT 0)"),
         QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                        "('MOSTRARSTOCKENCONSULTAS', 'DATOS', 'si'), ('STK_NIVEL1', 'DATOS', '255'), "
                        "('STK_NIVEL2', 'DATOS', ''), ('USACONSULTALIKE', 'DATOS', 'Si')")});
    openMain(QStringLiteral("EMPRESA"));
    const Lib_ClsCons3 c;
    EXPECT_EQ(c.MuestraStock, QStringLiteral("si"));
    EXPECT_EQ(c.StkNivel1, QVariant(QStringLiteral("255")));
    // An empty VALOR reads as the number 0, unlike a missing key.
    EXPECT_EQ(c.StkNivel2, QVariant(0));
    EXPECT_EQ(c.StkNivel3, QVariant(QStringLiteral(" "))); // a missing key reads as one blank
    // The stored value "Si" turns the like-search on.
    EXPECT_TRUE(c.usaConsultaLike());
    EXPECT_TRUE(c.CmpsDevueltos.isEmpty());
    EXPECT_TRUE(c.Valores.isEmpty());
    EXPECT_TRUE(c.gConnString.isEmpty());
    EXPECT_FALSE(c.gUsarMascarasConsultas);
}

TEST_F(CreacionConsultas, WithoutConnectionEveryLevelIsZero) {
    // No openMain in this test, so the constructor runs without a connection.
    const Lib_ClsCons3 c;
    EXPECT_EQ(c.MuestraStock, QString());
    for (const QVariant& nivel : {c.StkNivel1, c.StkNivel2, c.StkNivel3, c.StkNivel4})
        EXPECT_EQ(nivel, QVariant(0));
    EXPECT_FALSE(c.usaConsultaLike());
}

TEST_F(CreacionConsultas, TheGlobalInstanceIsCreatedOnce) {
    Lib_ClsCons3& a = ModGlobal::gConsultas();
    // Changing the shared instance shows that later calls return this same object.
    a.gRutaMascaraConsultas = QStringLiteral("x");
    EXPECT_EQ(&ModGlobal::gConsultas(), &a);
    EXPECT_EQ(ModGlobal::gConsultas().gRutaMascaraConsultas, QStringLiteral("x"));
}

} // namespace
