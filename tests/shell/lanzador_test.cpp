/*
 * Tests MenuExes, which starts another program of the suite and hands it the current session as a
 * command-line item string. The fixture fills the connection and session globals with fixed
 * values. The programa helper writes small shell scripts that record what they received, and
 * recibido waits for that record and reads it back. Cases cover the ways a menu specification can
 * name a program, the passed line read back through ItemLineaComandos, the messages when a program
 * is missing, and the refusal of session values that would break the item syntax.
 */
#include "shell/lanzador.h"
#include "shell/modglobal.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ModGlobal;
using testsupport::ScriptedOperator;
namespace answer = platform::answer;

// A program of the suite that writes its own path, its argument count and its first argument
// to "<path>.out".
const QByteArray kGuion =
    "#!/bin/sh\n"
    "printf '%s\\n%s\\n%s' \"$0\" \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";

class Lanzador : public testsupport::DbSandbox {
protected:
    // These values appear word for word in the line the started program receives.
    void SetUp() override {
        DbSandbox::SetUp();
        gDB.gServidor = QStringLiteral("sqlite:") + home() + QStringLiteral("/datos");
        gDB.gDBName = QStringLiteral("EMPRESA");
        gUsuarioLogeado = QStringLiteral("ANA");
        gClaveUsuario = QStringLiteral("secreto");
        gCaja = QStringLiteral("1");
    }

    // Creates the parent folders, writes the script and sets owner read, write and execute
    // permissions so MenuExes can start it; returns the same path.
    QString programa(const QString& ruta) {
        QDir().mkpath(QFileInfo(ruta).path());
        testsupport::writeBytes(ruta, kGuion);
        QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    }

    // What the program at `ruta` received: path, argument count, first argument.
    QStringList recibido(const QString& ruta) {
        const QString out = ruta + QStringLiteral(".out");
        // The program runs on its own, so this polls for up to 10 seconds. The script writes to a
        // .tmp file and renames it, so the .out file only appears once it is complete. On timeout
        // an empty list comes back, and the size assertion then fails.
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(out); }, 10000)) return {};
        return QString::fromUtf8(testsupport::readBytes(out)).split(QLatin1Char('\n'));
    }

    // The operator is a member, so its queued answers and record of shown messages last through
    // every MenuExes call in a test.
    ScriptedOperator op_;
};

// A specification may carry "SHELL:" in any case or no prefix at all, may end in ".exe" (which
// still finds the script without it), or may give a full path.
TEST_F(Lanzador, StartsTheProgramWithTheSession) {
    const QString ventas = programa(path(QStringLiteral("ventas")));
    const QString otro = programa(path(QStringLiteral("otros/stock")));
    struct Caso {
        QString especificacion;
        QString ejecutado;
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("SHELL:ventas"), ventas}, {QStringLiteral("shell:ventas"), ventas},
        {QStringLiteral("ventas"), ventas},       {QStringLiteral("SHELL:ventas.exe"), ventas},
        {QStringLiteral("SHELL:") + otro, otro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.especificacion.toStdString());
        // The old record is removed, so recibido waits for this run's output and not a stale one.
        QFile::remove(c.ejecutado + QStringLiteral(".out"));
        QString especificacion = c.especificacion;
        QString adicional = QStringLiteral("1");
        qint32 tarea = 0;
        MenuExes(especificacion, adicional, tarea);
        // A start sets tarea above zero; the failing cases below leave it at 0.
        EXPECT_GT(tarea, 0);
        const QStringList r = recibido(c.ejecutado);
        ASSERT_EQ(r.size(), 3);
        // Canonical paths are compared because the script reports the path it was started with,
        // which need not be spelled like the expected one.
        EXPECT_EQ(QFileInfo(r[0]).canonicalFilePath(), QFileInfo(c.ejecutado).canonicalFilePath());
        // The whole session line arrives as one argument.
        EXPECT_EQ(r[1], QStringLiteral("1"));
        EXPECT_EQ(r[2], QStringLiteral(" ; @server=sqlite:") + home() +
                            QStringLiteral("/datos; @dbname=EMPRESA; @usuario=ANA; @Password=secreto; "
                                           "@ParametroAdicional=1; vexa@ ; @UsuarioLogeado = ANA; @Caja=1;"));
    }
}

// The password marker reaches the program as "* *" rather than as a real password.
TEST_F(Lanzador, TheStartedProgramReadsTheSameSession) {
    const QString ventas = programa(path(QStringLiteral("ventas")));
    gClaveUsuario = kMarcaClave;
    gCaja = QStringLiteral("5");
    QString especificacion = QStringLiteral("SHELL:ventas");
    QString adicional = QStringLiteral("uno dos  tres");
    qint32 tarea = 0;
    MenuExes(especificacion, adicional, tarea);
    // Only what follows the first blank goes on, in the caller's variable too.
    EXPECT_EQ(adicional, QStringLiteral("dos  tres"));
    const QStringList r = recibido(ventas);
    ASSERT_EQ(r.size(), 3);
    const QString linea = r[2];
    // A missing item reads as "<ausente>", so the failure shows a readable text instead of an
    // empty optional.
    const auto item = [&](const char* nombre) {
        return ItemLineaComandos(linea, QString::fromLatin1(nombre)).value_or(QStringLiteral("<ausente>"));
    };
    EXPECT_EQ(item("@Server"), gDB.gServidor);
    EXPECT_EQ(item("@DbName"), QStringLiteral("EMPRESA"));
    EXPECT_EQ(item("@Usuario"), QStringLiteral("ANA"));
    EXPECT_EQ(item("@Password"), QStringLiteral("* *"));
    EXPECT_EQ(item("@ParametroAdicional"), QStringLiteral("dos  tres"));
    EXPECT_EQ(item("@UsuarioLogeado"), QStringLiteral("ANA"));
    EXPECT_EQ(item("@Caja"), QStringLiteral("5"));
}

// A missing program first raises "No se encontró el archivo". Answering Ignore leads to a critical
// "Opcion no Implementada!" message and an entry in QXERR.LOG under the temp folder.
TEST_F(Lanzador, MissingProgramIsReported) {
    QString especificacion = QStringLiteral("SHELL:noexiste");
    QString adicional;
    qint32 tarea = 0;
    op_.expectMsgBox(QStringLiteral("No se encontró el archivo"), answer::Ignore)
        .expectMsgBox(QStringLiteral("Opcion no Implementada!"), answer::OK);
    MenuExes(especificacion, adicional, tarea);
    EXPECT_EQ(tarea, 0);
    ASSERT_EQ(op_.shown.size(), 2u);
    EXPECT_EQ(op_.shown[1].prompt,
              QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    EXPECT_EQ(op_.shown[1].title, QStringLiteral("Atención"));
    EXPECT_EQ(op_.shown[1].buttons, platform::mb::OKOnly | platform::mb::Critical);
    EXPECT_TRUE(QFileInfo::exists(temp() + QStringLiteral("/QXERR.LOG")));

    // Abort leaves at once.
    op_.expectMsgBox(QStringLiteral("No se encontró el archivo"), answer::Abort);
    MenuExes(especificacion, adicional, tarea);
    // After Abort only the first message is shown, so the count rises by one.
    EXPECT_EQ(op_.shown.size(), 3u);
}

// Values that hold ";" or "=", or that contain another item's name, would change how the passed
// line parses. Each case expects a message naming the affected item, no start, and tarea left at
// 0.
TEST_F(Lanzador, ValuesThatWouldChangeTheItemsAreRefused) {
    const QString ventas = programa(path(QStringLiteral("ventas")));
    struct Caso {
        QString* global;
        QString valor;
        QString adicional;
        const char* item;
    };
    const std::vector<Caso> casos = {
        {&gClaveUsuario, QStringLiteral("a;b"), QString(), "@Password"},
        {&gClaveUsuario, QStringLiteral("a=b"), QString(), "@Password"},
        {&gUsuarioLogeado, QStringLiteral("x@CAJA9"), QString(), "@usuario"},
        {&gCaja, QStringLiteral("1"), QStringLiteral("x @Menu9"), "@ParametroAdicional"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        // The global is saved and restored around each case, so a refused value does not leak into
        // the next case.
        const QString antes = *c.global;
        *c.global = c.valor;
        QString especificacion = QStringLiteral("SHELL:ventas");
        QString adicional = c.adicional;
        qint32 tarea = 0;
        op_.expectMsgBox(QString::fromLatin1(c.item), answer::Ignore)
            .expectMsgBox(QStringLiteral("Opcion no Implementada!"), answer::OK);
        MenuExes(especificacion, adicional, tarea);
        EXPECT_EQ(tarea, 0);
        *c.global = antes;
    }
    // No case started the script.
    EXPECT_FALSE(QFileInfo::exists(ventas + QStringLiteral(".out")));
}

} // namespace
