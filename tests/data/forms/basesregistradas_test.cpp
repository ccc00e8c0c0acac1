/*
 * Tests the reading and writing of the registered-connections file. leerTexto turns raw text into
 * five-field ConexionRegistrada records, and campoArchivo writes a field so that it reads back
 * unchanged. buscar finds a record by display name, and separaPuerto splits a trailing numeric
 * port off a server text. The AgregarBase fixture checks LBM_Common::AgregarBase appending to
 * BASES.TXT in a per-test folder: the code page, the sealed password, server suffixes taken from
 * module globals and line-end handling. Each failing case must raise platform::Error and leave the
 * file's bytes as they were.
 */
#include "data/forms/basesregistradas.h"
#include "data/forms/lbm_common.h"

#include "platform/credentials.h"
#include "platform/error.h"

#include "support/discochico.h"
#include "support/sandbox.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using BasesRegistradas::ConexionRegistrada;
using testsupport::readBytes;
using testsupport::writeBytes;

// Puts a record's fields in file order (name, database, user, stored password, server), so a whole
// line can be compared with one EXPECT_EQ against a QStringList.
QStringList fieldsOf(const ConexionRegistrada& c) {
    return {c.Nombre, c.Base, c.Usuario, c.ClaveGuardada, c.Servidor};
}

TEST(BasesTxtReader, LinesOfAnyShapeReadAsFiveFields) {
    struct Case {
        const char* what;
        QString text;
        QList<QStringList> lines;
    };
    // Used for every field a line does not reach, since the reader fills missing fields with empty
    // strings instead of dropping them.
    const QString e;
    // Every line yields exactly five fields. "A,a" gives A, a and three empties, and anything
    // after the fifth field is dropped. An unclosed quote ends at its line end, so the next line
    // still reads as its own record.
    const Case cases[] = {
        {"plain CR LF lines",
         QStringLiteral("A / S,a,a,k,s\r\nB / T,b,b,k,t:1433\r\n"),
         {{QStringLiteral("A / S"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("k"),
           QStringLiteral("s")},
          {QStringLiteral("B / T"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("k"),
           QStringLiteral("t:1433")}}},
        {"lone CR and lone LF end lines too",
         QStringLiteral("A,a,a,k,s\rB,b,b,k,t\nC,c,c,k,u"),
         {{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("k"),
           QStringLiteral("s")},
          {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("k"),
           QStringLiteral("t")},
          {QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("k"),
           QStringLiteral("u")}}},
        {"blanks before a field are skipped",
         QStringLiteral("  A ,  a,a,k,\ts \r\n"),
         {{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("k"),
           QStringLiteral("s")}}},
        {"short line", QStringLiteral("A,a\r\n"), {{QStringLiteral("A"), QStringLiteral("a"), e, e, e}}},
        {"long line",
         QStringLiteral("A,a,a,k,s,extra,more\r\n"),
         {{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("k"),
           QStringLiteral("s")}}},
        {"empty line", QStringLiteral("\r\n"), {{e, e, e, e, e}}},
        {"trailing comma", QStringLiteral("A,"), {{QStringLiteral("A"), e, e, e, e}}},
        {"quoted fields keep commas and doubled quotes",
         QStringLiteral("\"EM,P / S\",\"em,p\",x,k,\"srv \"\"a\"\"\"\r\n"),
         {{QStringLiteral("EM,P / S"), QStringLiteral("em,p"), QStringLiteral("x"), QStringLiteral("k"),
           QStringLiteral("srv \"a\"")}}},
        {"an unclosed quote stops at the line end",
         QStringLiteral("\"A,a\r\nB,b,b,k,t\r\n"),
         {{QStringLiteral("A,a"), e, e, e, e},
          {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("k"),
           QStringLiteral("t")}}},
        {"text after a closing quote is dropped",
         QStringLiteral("\"A\"junk,a,a,k,s"),
         {{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("k"),
           QStringLiteral("s")}}},
    };
    // The count is asserted first so that got[i] and c.lines[i] below cannot index past either
    // list; c.what names the failing case.
    for (const auto& c : cases) {
        const auto got = BasesRegistradas::leerTexto(c.text);
        ASSERT_EQ(got.size(), c.lines.size()) << c.what;
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_EQ(fieldsOf(got[i]), c.lines[i]) << c.what << " line " << i;
    }
}

TEST(BasesTxtReader, WrittenFieldsReadBackAsTheyWere) {
    // Each value needs care to survive a round trip: separators, a leading quote or tab the reader
    // would otherwise take as quoting or skip as blanks, an empty field, a backslash and non-ASCII
    // text.
    const QStringList values = {
        QStringLiteral("plain"),
        QStringLiteral("with,comma"),
        QStringLiteral("\"starts with quote"),
        QStringLiteral("in \"the\" middle"),
        QStringLiteral("\ttab in front"),
        QStringLiteral(""),
        QStringLiteral("srv1\\SQL2008:1433"),
        QStringLiteral("sqlite:/datos,compartidos"),
        QStringLiteral("ñandú"),
    };
    for (const QString& v : values) {
        // The value is written in both the first and the last field, so it is checked at the start
        // of a line and just before its CR LF.
        const QString line = BasesRegistradas::campoArchivo(v) + QStringLiteral(",x,x,x,") +
                             BasesRegistradas::campoArchivo(v) + QStringLiteral("\r\n");
        const auto got = BasesRegistradas::leerTexto(line);
        ASSERT_EQ(got.size(), 1) << v.toStdString();
        EXPECT_EQ(got[0].Nombre, v) << line.toStdString();
        EXPECT_EQ(got[0].Servidor, v) << line.toStdString();
    }
    // Written trimmed, and a line break cannot split a line.
    EXPECT_EQ(BasesRegistradas::campoArchivo(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Each of the two line-break characters becomes a space, so "a\r\nb" turns into "a  b" and
    // stays on one line.
    EXPECT_EQ(BasesRegistradas::campoArchivo(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
}

TEST(BasesTxtReader, FindsByTrimmedDisplayNameWithCase) {
    const auto bases = BasesRegistradas::leerTexto(QStringLiteral(
        "EMPRESA / SRV,empresa,x,k,srv\r\n  OTRA / SRV  ,otra,x,k,srv2\r\nEMPRESA / SRV,dup,x,k,s3\r\n"));
    // The stored name was trimmed when read, and the query's trailing blank is ignored too.
    ASSERT_NE(BasesRegistradas::buscar(bases, QStringLiteral("OTRA / SRV ")), nullptr);
    EXPECT_EQ(BasesRegistradas::buscar(bases, QStringLiteral("OTRA / SRV"))->Base, QStringLiteral("otra"));
    // With a duplicated display name, the first record in the file is the one found: "empresa",
    // not "dup".
    EXPECT_EQ(BasesRegistradas::buscar(bases, QStringLiteral("EMPRESA / SRV"))->Base,
              QStringLiteral("empresa"));
    // Matching is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(BasesRegistradas::buscar(bases, QStringLiteral("empresa / srv")), nullptr);
}

TEST(BasesTxtReader, OnlyDigitsAfterTheColonAreAPort) {
    struct Case {
        QString server;
        bool split;
        QString host;
        QString port;
    };
    // A split happens only when the text after the colon is a non-empty run of digits.
    // "sqlite:/home/datos" has a slash there and "srv1:" has nothing, so both stay whole. Slashes
    // and backslashes in the host part are kept as they are.
    const Case cases[] = {
        {QStringLiteral("srv1:1433"), true, QStringLiteral("srv1"), QStringLiteral("1433")},
        {QStringLiteral("OFICINA/SRV01\\INST:1433"), true, QStringLiteral("OFICINA/SRV01\\INST"),
         QStringLiteral("1433")},
        {QStringLiteral("srv1"), false, {}, {}},
        {QStringLiteral("sqlite:/home/datos"), false, {}, {}},
        {QStringLiteral("sqlite:datos"), false, {}, {}},
        {QStringLiteral("srv1:"), false, {}, {}},
    };
    for (const auto& c : cases) {
        QString host, port;
        EXPECT_EQ(BasesRegistradas::separaPuerto(c.server, host, port), c.split) << c.server.toStdString();
        // host and port are compared only when a split is expected; after a refused split their
        // contents are not checked.
        if (c.split) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

// Sandbox gives each test its own folder. With gRutaBases empty, AgregarBase writes to the
// BASES.TXT that file() names. Clearing it on both ends keeps a test that sets it from moving the
// next test's file.
class AgregarBase : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        LBM_Common::gRutaBases.clear();
    }
    void TearDown() override {
        LBM_Common::gRutaBases.clear();
        Sandbox::TearDown();
    }
    QString file() const { return path(QStringLiteral("BASES.TXT")); }
};

TEST_F(AgregarBase, AppendsACp1252LineWithTheSealedPassword) {
    LBM_Common::AgregarBase(QStringLiteral("AÑO / SRV"), QStringLiteral("año"), QStringLiteral("año"),
                            QStringLiteral("año"), QStringLiteral("  srv  "), QString(), false);
    // Ñ and ñ must appear as the single cp1252 bytes 0xD1 and 0xF1, not as UTF-8 pairs. The blanks
    // around the server are trimmed before writing.
    const QByteArray bytes = readBytes(file());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Only the start of the sealed fourth field is fixed, so just its prefix is compared; the rest
    // of the sealed text varies.
    EXPECT_TRUE(bytes.startsWith("A\xD1O / SRV,a\xF1o,a\xF1o,QXC1:")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith(",srv\r\n"));
    const auto lines = BasesRegistradas::leer(file());
    ASSERT_EQ(lines.size(), 1);
    // The stored field is sealed, and clave() opens it back to the plain password.
    EXPECT_TRUE(platform::credentials::isSealed(lines[0].ClaveGuardada));
    EXPECT_EQ(lines[0].clave(), QStringLiteral("año"));
    EXPECT_FALSE(bytes.contains(",a\xF1o,srv")); // never the password in clear
}

// The first call has an instance and the flag set: it writes "#srv/INST:", with a colon and no
// port after it because none is set. The second call, with gPuertoBases set, gets ":1521" and no
// "#".
TEST_F(AgregarBase, SuffixAndOracleMarkFollowTheModuleState) {
    LBM_Common::AgregarBase(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"),
                            QStringLiteral("a"), QStringLiteral("srv"), QStringLiteral("INST"), true);
    LBM_Common::gPuertoBases = QStringLiteral("1521");
    LBM_Common::AgregarBase(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"),
                            QStringLiteral("b"), QStringLiteral("srv"), QString(), false);
    // Restored at once, because the fixture does not reset gPuertoBases.
    LBM_Common::gPuertoBases.clear();
    const auto lines = BasesRegistradas::leer(file());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].Servidor, QStringLiteral("#srv/INST:"));
    EXPECT_EQ(lines[1].Servidor, QStringLiteral("srv:1521"));
}

// When the old last line has no line end, a lone CR is added before the new line; the reader
// accepts a lone CR as a line end. The old bytes are not rewritten to CR LF.
TEST_F(AgregarBase, AFileWithoutLineEndGetsACrAndKeepsItsBytes) {
    const QByteArray before = "OLD / S,old,old,k,s";
    writeBytes(file(), before);
    LBM_Common::AgregarBase(QStringLiteral("NEW / S"), QStringLiteral("new"), QStringLiteral("new"),
                            QStringLiteral("new"), QStringLiteral("s"), QString(), false);
    const QByteArray after = readBytes(file());
    EXPECT_TRUE(after.startsWith(QByteArray(before + "\rNEW / S,new,new,")));
    const auto lines = BasesRegistradas::leer(file());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].Base, QStringLiteral("old"));
    EXPECT_EQ(lines[1].Base, QStringLiteral("new"));

    // A file ending with its line end gets none.
    writeBytes(file(), "OLD / S,old,old,k,s\r\n");
    // This file already ends in CR LF, so the new line follows directly with no extra separator.
    LBM_Common::AgregarBase(QStringLiteral("N"), QStringLiteral("n"), QStringLiteral("n"),
                            QStringLiteral("n"), QStringLiteral("s"), QString(), false);
    EXPECT_TRUE(readBytes(file()).startsWith("OLD / S,old,old,k,s\r\nN,n,n,"));
}

TEST_F(AgregarBase, AFailedWriteRaisesAndLeavesTheFileAsItWas) {
    // Text outside the file's code page is refused, not written as "?".
    writeBytes(file(), "OLD / S,old,old,k,s\r\n");
    // These characters have no cp1252 form, so the call must throw PathFileAccess. The file is
    // then compared byte for byte, so a partly written line would fail the test.
    try {
        LBM_Common::AgregarBase(QStringLiteral("数据 / S"), QStringLiteral("数据"), QStringLiteral("数据"),
                                QStringLiteral("x"), QStringLiteral("s"), QString(), false);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
    }
    EXPECT_EQ(readBytes(file()), QByteArray("OLD / S,old,old,k,s\r\n"));

    // A program folder that cannot hold the file.
    writeBytes(path(QStringLiteral("noescribible")), "a regular file");
    // The parent of this path is a regular file, so the folder cannot be created; the error's
    // description must name the path.
    LBM_Common::gRutaBases = path(QStringLiteral("noescribible/BASES.TXT"));
    try {
        LBM_Common::AgregarBase(QStringLiteral("N"), QStringLiteral("n"), QStringLiteral("n"),
                                QStringLiteral("n"), QStringLiteral("s"), QString(), false);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
        EXPECT_TRUE(e.description().contains(QStringLiteral("noescribible/BASES.TXT"))) << e.what();
    }
}

TEST_F(AgregarBase, OnAFullDiskTheRegisteredConnectionsStayAsTheyWere) {
    // disco.ruta() is the folder BASES.TXT goes in; after llenar() the append has no room and must
    // fail.
    testsupport::DiscoChico disco(path(QStringLiteral("disco")));
    SALTAR_SIN_DISCO_CHICO(disco);
    LBM_Common::gRutaBases = disco.ruta() + QStringLiteral("/BASES.TXT");
    // Most of a block: the new line would need another one.
    const QByteArray antes = QByteArray(4000, 'x').replace(0, 19, "OLD / S,old,old,k,s") + "\r\n";
    writeBytes(LBM_Common::gRutaBases, antes);
    disco.llenar();
    try {
        LBM_Common::AgregarBase(QStringLiteral("NEW / S"), QStringLiteral("new"), QStringLiteral("new"),
                                QStringLiteral("new"), QStringLiteral("s"), QString(), false);
        ADD_FAILURE() << "a registration was taken as saved on a full disk";
    } catch (const platform::Error& e) {
        // The message must name the file and say that no space is left.
        EXPECT_TRUE(e.description().contains(QStringLiteral("BASES.TXT"))) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("no queda espacio"))) << e.what();
    }
    // The bytes must be identical, so a failed append leaves no partial line behind.
    EXPECT_EQ(readBytes(LBM_Common::gRutaBases), antes);
}

} // namespace
