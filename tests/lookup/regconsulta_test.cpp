/*
 * Checks RegConsulta's fixed-width record: aBytes writes it as 1202 single-byte characters ending
 * in CR LF, desdeBytes reads one back, and buscar scans a file of such records for a table name.
 * The search tests build their files from aBytes output, so the reading side is checked against
 * the layout the writing side produces: the title in bytes 0 to 99, the table in 100 to 199 and
 * the fields from 200 on.
 */
#include "lookup/regconsulta.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(RegConsulta, FixedWidthsInWindows1252) {
    RegConsulta r;
    r.Titulo = QStringLiteral("Año €");
    r.Tabla = QString(150, QLatin1Char('T'));
    r.Campos = QStringLiteral("|A|");
    const QByteArray b = r.aBytes();
    // 100 title bytes, 100 table bytes, the 1000 bytes from 200 to 1199 and the 2-byte line end
    // make 1202.
    ASSERT_EQ(b.size(), 1202);
    // One byte per character in the code page; a longer text is cut at its width.
    EXPECT_EQ(b.left(5), QByteArray("A\xF1o \x80"));
    EXPECT_EQ(b.mid(5, 95), QByteArray(95, ' '));
    // The 150-character table is cut to its field's 100 bytes.
    EXPECT_EQ(b.mid(100, 100), QByteArray(100, 'T'));
    EXPECT_EQ(b.mid(200, 3), QByteArray("|A|"));
    EXPECT_EQ(b.mid(203, 997), QByteArray(997, ' '));
    EXPECT_EQ(b.right(2), QByteArray("\r\n"));
}

} // namespace

namespace {

class LecturaDefiniciones : public testsupport::Sandbox {
protected:
    static RegConsulta reg(const QString& tabla, const QString& campos) {
        RegConsulta r;
        r.Titulo = tabla;
        r.Tabla = tabla;
        r.Campos = campos;
        return r;
    }
    QString ruta() const { return path(QStringLiteral("consultas.qxt")); }
};

TEST_F(LecturaDefiniciones, MatchesTrimmedNameIgnoringCaseFirstRecordWins) {
    QByteArray bytes = reg(QStringLiteral("VT_CLIENTES"), QStringLiteral("|A|")).aBytes();
    bytes += reg(QStringLiteral("V_TA_Tareas"), QStringLiteral("|Descripcion|IdTarea|")).aBytes();
    bytes += reg(QStringLiteral("V_TA_TAREAS"), QStringLiteral("|OTRA|")).aBytes();
    testsupport::writeBytes(ruta(), bytes);
    // Blanks around the searched name are ignored and case does not count; of the two records that
    // then match, the earlier one is returned.
    const std::optional<RegConsulta> r = RegConsulta::buscar(ruta(), QStringLiteral(" v_ta_tareas "));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tablaLimpia(), QStringLiteral("V_TA_Tareas"));
    EXPECT_EQ(r->Campos.trimmed(), QStringLiteral("|Descripcion|IdTarea|"));
    EXPECT_EQ(r->Campos.size(), RegConsulta::AnchoCampos);
    // A name that is only a prefix of a stored table finds nothing.
    EXPECT_FALSE(RegConsulta::buscar(ruta(), QStringLiteral("V_TA_TAREA")));
}

TEST_F(LecturaDefiniciones, TableFilledWithZeroOr255StillMatches) {
    QByteArray bytes = reg(QStringLiteral("MA_X"), QStringLiteral("|A|B|")).aBytes();
    // Bytes 104 to 199 are the rest of the table field after the 4 bytes of MA_X; filling them
    // with alternating NUL and 0xFF in place of blanks must not stop the match.
    for (int i = 104; i < 200; ++i)
        bytes[i] = (i % 2) ? '\0' : '\xFF';
    testsupport::writeBytes(ruta(), bytes);
    const std::optional<RegConsulta> r = RegConsulta::buscar(ruta(), QStringLiteral("ma_x"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tablaLimpia(), QStringLiteral("MA_X"));
}

TEST_F(LecturaDefiniciones, ShortTailAndMissingFileGiveNothing) {
    // A cut record: its table field is whole, but the record is not.
    const QByteArray cut = reg(QStringLiteral("MA_CORTADA"), QStringLiteral("|A|B|")).aBytes().left(700);
    testsupport::writeBytes(ruta(), reg(QStringLiteral("MA_X"), QStringLiteral("|A|")).aBytes() + cut);
    EXPECT_TRUE(RegConsulta::buscar(ruta(), QStringLiteral("MA_X")));
    EXPECT_FALSE(RegConsulta::buscar(ruta(), QStringLiteral("MA_CORTADA")));
    EXPECT_FALSE(RegConsulta::buscar(path(QStringLiteral("no_existe.qxt")), QStringLiteral("MA_X")));
}

TEST(RegConsultaLectura, RoundTripsThroughBytes) {
    RegConsulta r;
    r.Titulo = QStringLiteral("Año");
    r.Tabla = QStringLiteral("T");
    r.Condicion = QStringLiteral("X = 'ñ'");
    const RegConsulta back = RegConsulta::desdeBytes(r.aBytes());
    // Only trimmed text is compared because fields come back padded to their widths.
    EXPECT_EQ(back.Titulo.trimmed(), r.Titulo);
    EXPECT_EQ(back.Condicion.trimmed(), r.Condicion);
    EXPECT_EQ(back.FinLinea, QStringLiteral("\r\n"));
}

} // namespace
