/*
 * Tests the error-reporting routines DB_Dll::TratamientoErrores and ModGlobal::AvisoAlOperador.
 * Each shows an error in a message box, appends one line to QXERR.LOG and returns the operator's
 * answer. Each log line holds the routine, the trimmed message and the Spanish word for the
 * answer. Accented characters are stored as single bytes and lines end in CRLF. DB_Dll logs to the
 * sandbox folder or to the file given to setArchivoErrores, while AvisoAlOperador logs to the TEMP
 * folder and falls back to TMPDIR when TEMP is unset.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/operator.h"

#include "support/discochico.h"
#include "support/sandbox.h"
#include "support/scriptedoperator.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;

class ErrorRoutines : public testsupport::Sandbox {};

// The prompt trims the description's outer spaces. The title joins the source, the routine and the
// fixed text, the button code 18 is passed through unchanged, and Retry is logged as Reintentar.
TEST_F(ErrorRoutines, TratamientoErroresShowsLogsAndReturnsTheAnswer) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("Ha ocurrido el Siguiente Error (3704) "), platform::answer::Retry);
    DB_Dll db;
    const platform::Error e(3704, QStringLiteral("  La operación no está permitida si el objeto está cerrado.  "),
                            QStringLiteral("ADODB.Recordset"));
    EXPECT_EQ(db.TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset")), platform::answer::Retry);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3704) La operación no está "
                                                 "permitida si el objeto está cerrado."));
    EXPECT_EQ(op.shown[0].title, QStringLiteral("ADODB.Recordset - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_EQ(op.shown[0].buttons, 18);
    EXPECT_EQ(readBytes(path(QStringLiteral("QXERR.LOG"))),
              QByteArrayLiteral("12-14-2026 10:30:15 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error "
                                "(3704) La operaci\xf3n no est\xe1 permitida si el objeto est\xe1 cerrado. "
                                "Respondi\xf3 : Reintentar\r\n"));
}

// Each answer code maps to its logged word, and an answer of 1 logs an empty word. With no
// routine, the log shows two spaces after "Rutina:" and the title starts with the source alone.
TEST_F(ErrorRoutines, AnswerWordsNegativeNumbersAndMissingRoutine) {
    struct Case {
        int answer;
        int buttons;
        const char* word;
    };
    const Case cases[] = {{4, 18, "Reintentar"}, {5, 18, "Ignorar"}, {3, 18, "Abortar"}, {2, 5, "Cancelar"},
                          {6, 4, "S\xed"},       {7, 4, "No"},       {1, 0, ""}};
    testsupport::ScriptedOperator op;
    DB_Dll db;
    QByteArray expected;
    for (const auto& c : cases) {
        op.expectMsgBox(QStringLiteral("-2147467259"), c.answer);
        EXPECT_EQ(db.TratamientoErrores(platform::Error(-2147467259, QStringLiteral("x"), QStringLiteral("src")),
                                        c.buttons),
                  c.answer);
        expected += QByteArrayLiteral("12-14-2026 10:30:15 Rutina:  Mensaje Ha ocurrido el Siguiente Error "
                                      "(-2147467259) x Respondi\xf3 : ") +
                    QByteArray(c.word) + QByteArrayLiteral("\r\n");
    }
    EXPECT_EQ(op.shown.back().title, QStringLiteral("src Aviso al operador!!! - 5 "));
    EXPECT_EQ(readBytes(path(QStringLiteral("QXERR.LOG"))), expected);
}

// A default Error is not reported: nothing is shown and both calls return 0. DB_Dll creates no
// log, but AvisoAlOperador still creates an empty log file in the temp folder.
TEST_F(ErrorRoutines, ErrorZeroIsNotReported) {
    testsupport::ScriptedOperator op; // no message box expected
    DB_Dll db;
    EXPECT_EQ(db.TratamientoErrores(platform::Error()), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("QXERR.LOG"))));
    EXPECT_EQ(ModGlobal::AvisoAlOperador(platform::Error()), 0);
    EXPECT_TRUE(QFile::exists(temp() + QStringLiteral("/QXERR.LOG")));
    EXPECT_TRUE(readBytes(temp() + QStringLiteral("/QXERR.LOG")).isEmpty());
}

TEST_F(ErrorRoutines, AvisoAlOperadorLogsInTheTemporaryFolder) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("(5)"), platform::answer::Ignore);
    // The spaces padding TEMP are trimmed before use. The routine name keeps its trailing spaces
    // in the title but loses them in the log line.
    qputenv("TEMP", (QStringLiteral("  ") + temp() + QStringLiteral("  ")).toLocal8Bit());
    EXPECT_EQ(ModGlobal::AvisoAlOperador(platform::Error(5, QStringLiteral("Llamada no válida"), QStringLiteral("s")),
                                         18, QStringLiteral("Cfg   ")),
              platform::answer::Ignore);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("s - Cfg    Aviso al operador!!! - 2 "));
    EXPECT_EQ(readBytes(temp() + QStringLiteral("/QXERR.LOG")),
              QByteArrayLiteral("12-14-2026 10:30:15 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (5) "
                                "Llamada no v\xe1lida Respondi\xf3 : Ignorar\r\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("QXERR.LOG"))));
}

TEST_F(ErrorRoutines, WithoutTempTheSystemFolderIsUsed) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("(1)"), platform::answer::OK);
    // With TEMP unset the log goes to TMPDIR, which is restored afterwards so that later tests see
    // their own setting.
    qunsetenv("TEMP");
    QDir(home()).mkpath(QStringLiteral("systmp"));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", path(QStringLiteral("systmp")).toLocal8Bit());
    ModGlobal::AvisoAlOperador(platform::Error(1, QStringLiteral("uno")), 0);
    if (oldTmp.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(readBytes(path(QStringLiteral("systmp/QXERR.LOG"))).endsWith(" uno Respondi\xf3 : \r\n"));
}

// Even when the log cannot be written, the operator's answer is still returned, and a second box
// names the file that failed.
TEST_F(ErrorRoutines, AnUnwritableLogFolderStillAsksAndAnswersAndSaysSo) {
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("(9)"), platform::answer::Abort);
    // The log's own failure is said, naming the file.
    op.expectMsgBox(QStringLiteral("No se pudo escribir el archivo /proc/no-such-folder/QXERR.LOG"),
                    platform::answer::OK);
    DB_Dll db;
    db.setArchivoErrores(QStringLiteral("/proc/no-such-folder/QXERR.LOG"));
    EXPECT_EQ(db.ArchivoErrores().toString(), QStringLiteral("/proc/no-such-folder/QXERR.LOG"));
    EXPECT_EQ(db.TratamientoErrores(platform::Error(9, QStringLiteral("x"))), platform::answer::Abort);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("QXERR.LOG"))));
}

// A disk filled after 4050 bytes leaves room for only part of a line. The log must stay
// byte-for-byte unchanged, and across two failures the write error is reported only once.
TEST_F(ErrorRoutines, OnAFullDiskTheLogKeepsWholeLinesAndSaysSoOnce) {
    testsupport::DiscoChico disco(path(QStringLiteral("disco")));
    SALTAR_SIN_DISCO_CHICO(disco);
    const QString log = disco.ruta() + QStringLiteral("/QXERR.LOG");
    // The last block of the log has room for part of a line only.
    const QByteArray antes(4050, 'l');
    testsupport::writeBytes(log, antes);
    disco.llenar();
    testsupport::ScriptedOperator op;
    op.expectMsgBox(QStringLiteral("(9)"), platform::answer::Abort);
    op.expectMsgBox(QStringLiteral("No se pudo escribir el archivo ") + log, platform::answer::OK);
    op.expectMsgBox(QStringLiteral("(9)"), platform::answer::Abort); // the second failure is not said again
    DB_Dll db;
    db.setArchivoErrores(log);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db.TratamientoErrores(platform::Error(9, QStringLiteral("x"))), platform::answer::Abort);
    EXPECT_EQ(readBytes(log), antes);
}

} // namespace
