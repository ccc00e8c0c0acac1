#include "lookup/regconsulta.h"

#include <gtest/gtest.h>

namespace {

TEST(RegConsulta, FixedWidthsInWindows1252) {
    RegConsulta r;
    r.Titulo = QStringLiteral("Año €");
    r.Tabla = QString(150, QLatin1Char('T'));
    r.Campos = QStringLiteral("|A|");
    const QByteArray b = r.aBytes();
    ASSERT_EQ(b.size(), 1202);
    // One byte per character in the code page; a longer text is cut at its width.
    EXPECT_EQ(b.left(5), QByteArray("A\xF1o \x80"));
    EXPECT_EQ(b.mid(5, 95), QByteArray(95, ' '));
    EXPECT_EQ(b.mid(100, 100), QByteArray(100, 'T'));
    EXPECT_EQ(b.mid(200, 3), QByteArray("|A|"));
    EXPECT_EQ(b.mid(203, 997), QByteArray(997, ' '));
    EXPECT_EQ(b.right(2), QByteArray("\r\n"));
}

} // namespace
