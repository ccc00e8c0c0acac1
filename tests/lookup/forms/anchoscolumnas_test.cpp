/*
 * Checks that column widths are kept per table in one text file. Each record is a quoted table
 * name followed by a quoted string of widths, each width ended by '|', and each line ended by CR
 * LF. Reading fills only as many widths as a matching record holds and keeps the rest of the
 * caller's list. Table names match without regard to case. Saving drops every record for the table
 * and appends the new one. A save that fails must leave the file byte for byte as it was, with no
 * auxiliary file left behind.
 */
#include "lookup/forms/anchoscolumnas.h"

#include "platform/cp1252.h"
#include "platform/error.h"

#include "support/discochico.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

class AnchosColumnasTest : public testsupport::Sandbox {
protected:
    // Raw bytes of the widths file, so checks see the exact quoting, separators and CR LF endings.
    QByteArray archivo() const { return readBytes(AnchosColumnas::archivo()); }
};

TEST_F(AnchosColumnasTest, SinArchivoNadaCambiaYLaPrimeraGrabacionLoCrea) {
    QList<double> anchos{1000, 2000};
    AnchosColumnas::leer(QStringLiteral("VT_CLIENTES"), anchos);
    // With no file, leer leaves the caller's defaults as they were.
    EXPECT_EQ(anchos, (QList<double>{1000, 2000}));
    AnchosColumnas::grabar(QStringLiteral("VT_CLIENTES"), {2400, 1200});
    EXPECT_EQ(archivo(), QByteArray("\"VT_CLIENTES\",\"2400|1200|\"\r\n"));
    // The auxiliary file used while saving is gone once a save succeeds.
    EXPECT_FALSE(QFile::exists(AnchosColumnas::archivoAuxiliar()));
}

TEST_F(AnchosColumnasTest, GrabarReemplazaSoloElRegistroDeLaTablaSinMirarMayusculas) {
    writeBytes(AnchosColumnas::archivo(),
               QByteArray("\"vt_clientes\",\"1|2|\"\r\n\"V_TA_RUBROS\",\"900|\"\r\n"
                          "\"VT_Clientes\",\"3|4|\"\r\n"));
    AnchosColumnas::grabar(QStringLiteral("VT_CLIENTES"), {1500, 750.5});
    // All three case variants of VT_CLIENTES go, and the one new record is appended after the
    // record for the other table. 750.5 is written with a comma as its decimal separator.
    EXPECT_EQ(archivo(), QByteArray("\"V_TA_RUBROS\",\"900|\"\r\n\"VT_CLIENTES\",\"1500|750,5|\"\r\n"));

    QList<double> anchos{0, 0, 0};
    AnchosColumnas::leer(QStringLiteral("Vt_Clientes"), anchos);
    // The record holds two widths, so the third entry keeps the caller's 0.
    EXPECT_EQ(anchos, (QList<double>{1500, 750.5, 0}));
    QList<double> rubros{10, 20};
    AnchosColumnas::leer(QStringLiteral("V_TA_RUBROS"), rubros);
    // Only the first width comes from the one-width record, so 20 stays.
    EXPECT_EQ(rubros, (QList<double>{900, 20}));
}

TEST_F(AnchosColumnasTest, ElUltimoRegistroGanaYSobranValores) {
    writeBytes(AnchosColumnas::archivo(), QByteArray("\"T\",\"100|200|300|400|\"\r\n\"OTRA\",\"5|\"\r\n"
                                                     "\"t\",\"111|222|\"\r\n"));
    QList<double> anchos{1, 2, 3};
    AnchosColumnas::leer(QStringLiteral("T"), anchos);
    // Matching records apply in file order. "T" sets 100, 200 and 300 and has no slot for 400. The
    // later "t" then overwrites the first two, giving 111, 222, 300.
    EXPECT_EQ(anchos, (QList<double>{111, 222, 300}));
}

TEST_F(AnchosColumnasTest, NombresEnWindows1252) {
    AnchosColumnas::grabar(QStringLiteral("V_TA_AÑOS"), {100});
    // The Ñ is written as a single Windows-1252 byte, not as UTF-8, and the lower-case read below
    // still matches it.
    EXPECT_EQ(archivo(), QByteArray("\"V_TA_A\xD1OS\",\"100|\"\r\n"));
    QList<double> anchos{0};
    AnchosColumnas::leer(QStringLiteral("v_ta_años"), anchos);
    EXPECT_EQ(anchos.front(), 100);
}

TEST_F(AnchosColumnasTest, LaVistaDeStockUsaLaDeArticulos) {
    // Widths for the stock view of articles are stored and read under the articles table's name.
    EXPECT_EQ(AnchosColumnas::tablaGuardada(QStringLiteral("STK_MA_ARTICULOS")),
              QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_EQ(AnchosColumnas::tablaGuardada(QStringLiteral("VT_CLIENTES")), QStringLiteral("VT_CLIENTES"));
}

TEST_F(AnchosColumnasTest, UnaGrabacionFallidaDejaElArchivoComoEstaba) {
    // The program folder on a full disk of a few KB.
    testsupport::DiscoChico disco(path(QStringLiteral("disco")));
    SALTAR_SIN_DISCO_CHICO(disco);
    // Points the program folder at the small disk, so the widths file below lives there.
    qputenv("COTIZACIONES_HOME", disco.ruta().toLocal8Bit());
    const QByteArray antes("\"T\",\"100|\"\r\n");
    writeBytes(AnchosColumnas::archivo(), antes);
    disco.llenar();
    try {
        AnchosColumnas::grabar(QStringLiteral("T"), {5, 6});
        ADD_FAILURE() << "the widths were taken as saved on a full disk";
    } catch (const platform::Error& e) {
        // The error names the widths file, so the operator can tell which save failed.
        EXPECT_TRUE(e.description().contains(QStringLiteral("CONSULTASLEN.QXT"))) << e.what();
    }
    // The earlier record survives intact, and the failed write leaves no auxiliary file.
    EXPECT_EQ(archivo(), antes);
    EXPECT_FALSE(QFile::exists(AnchosColumnas::archivoAuxiliar()));
}

} // namespace
