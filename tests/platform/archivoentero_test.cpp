// Files written whole or not at all, on a full file system of a few KB.
#include "platform/archivoentero.h"
#include "platform/error.h"

#include "support/discochico.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// Each test gets a small disk inside the sandbox, held in an optional so it can be built once the
// sandbox exists.
class ArchivoEntero : public testsupport::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        disco_.emplace(path(QStringLiteral("disco")));
    }
    void TearDown() override {
        // Released before the sandbox is torn down, since the disk's folder lies under the sandbox
        // path.
        disco_.reset();
        Sandbox::TearDown();
    }
    testsupport::DiscoChico& disco() { return *disco_; }
    QString en(const char* nombre) { return disco().ruta() + QLatin1Char('/') + QLatin1String(nombre); }
    // The files on the small disk, besides the filler.
    QStringList archivos() {
        // Hidden is included so that the filler file, whose name begins with a dot, shows in the
        // list.
        return QDir(disco().ruta()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::optional<testsupport::DiscoChico> disco_;
};

TEST_F(ArchivoEntero, ANewContentReplacesTheOldOneWholeWithItsPermissions) {
    SALTAR_SIN_DISCO_CHICO(disco());
    writeBytes(en("a.txt"), "viejo");
    QFile::setPermissions(en("a.txt"), QFile::ReadOwner | QFile::WriteOwner);
    platform::archivo::escribirEntero(en("a.txt"), "nuevo\r\n");
    EXPECT_EQ(readBytes(en("a.txt")), QByteArray("nuevo\r\n"));
    // Owner read and write were set before the write, and the expected set adds the matching User
    // flags, so the replacement carries the old permissions.
    EXPECT_EQ(QFile::permissions(en("a.txt")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("a.txt")}); // no temporary left
}

TEST_F(ArchivoEntero, OnAFullDiskTheOldFileStaysAndTheErrorSaysWhy) {
    SALTAR_SIN_DISCO_CHICO(disco());
    writeBytes(en("a.txt"), "viejo");
    // With the disk full the 8192-byte write cannot fit; the error must carry number 61, the path
    // and the reason, and the old five bytes must survive with nothing but the filler beside them.
    disco().llenar();
    try {
        platform::archivo::escribirEntero(en("a.txt"), QByteArray(8192, 'n'));
        // Reached only if no error was thrown.
        ADD_FAILURE() << "a write on a full disk was taken for done";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_TRUE(e.description().contains(en("a.txt"))) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("no queda espacio"))) << e.what();
    }
    EXPECT_EQ(readBytes(en("a.txt")), QByteArray("viejo"));
    EXPECT_EQ(archivos(), (QStringList{QStringLiteral(".relleno"), QStringLiteral("a.txt")}));
}

TEST_F(ArchivoEntero, AnAppendThatDoesNotFitLeavesNoHalfLine) {
    SALTAR_SIN_DISCO_CHICO(disco());
    // The file's last block has room for part of the line only.
    const QByteArray antes(4000, 'l');
    writeBytes(en("log"), antes);
    disco().llenar();
    EXPECT_THROW(platform::archivo::agregarEntero(en("log"), QByteArray(300, 'n') + "\r\n"), platform::Error);
    // After the throw the file holds exactly its 4000 old bytes, with none of the 302 new ones.
    EXPECT_EQ(readBytes(en("log")), antes);
    // A line that fits in the slack goes in whole.
    platform::archivo::agregarEntero(en("log"), "ok\r\n");
    EXPECT_EQ(readBytes(en("log")), antes + "ok\r\n");
}

TEST_F(ArchivoEntero, AReadOnlyFolderIsSaidByName) {
    SALTAR_SIN_DISCO_CHICO(disco());
    disco().soloLectura();
    try {
        platform::archivo::escribirEntero(en("b.txt"), "x");
        ADD_FAILURE() << "written into a read-only folder";
    } catch (const platform::Error& e) {
        // A read-only folder gives PathFileAccess, not the 61 of a full disk, and leaves no b.txt
        // behind.
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
        EXPECT_TRUE(e.description().contains(QStringLiteral("solo lectura"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(en("b.txt")));
}

} // namespace
