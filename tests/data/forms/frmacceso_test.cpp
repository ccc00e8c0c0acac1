/*
 * Drives the frmAcceso connection dialog against databases the sandbox creates. A ScriptedOperator
 * records each message box and modal dialog shown, and answers the ones a test expects. The tests
 * cover registering a connection in BASES.TXT after a test connection opens, filling the boxes
 * from a chosen registered line, and accepting or cancelling, where accepting publishes the user
 * and password to ModGlobal. They also cover gDB.OpenServerADODB asking through the dialog, the
 * desktop shortcut and EjecutarCmdRegDB. The fixture sends shortcuts to a sandbox folder, creates
 * the "empresa" database, and on teardown clears gRutaBases and the dialog factory so no test
 * reaches the next.
 */
#include "data/forms/frmacceso.h"
#include "data/forms/frmaccesodialogo.h"
#include "data/forms/lbm_common.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/credentials.h"
#include "platform/environment.h"
#include "platform/operator.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using ModGlobal::gDB;
using testsupport::readBytes;
using testsupport::ScriptedOperator;
using testsupport::writeBytes;
namespace answer = platform::answer;

// One table is enough: a test checks for T to see which database a connection reached.
const QString kSchema = QStringLiteral("CREATE TABLE T (X INT);");

// The arguments of a desktop entry's Exec value, undoing its two levels of escaping.
QStringList execArguments(const QString& value) {
    // First level: desktop-entry string escapes. \s, \n, \t and \r become their characters, and a
    // backslash before any other character gives that character, so "\\\\" becomes "\\".
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            s += n == QLatin1Char('s')   ? QChar(u' ')
                 : n == QLatin1Char('n') ? QChar(u'\n')
                 : n == QLatin1Char('t') ? QChar(u'\t')
                 : n == QLatin1Char('r') ? QChar(u'\r')
                                         : n;
        } else {
            s += value[i];
        }
    }
    QStringList args;
    QString current;
    bool inQuotes = false, any = false;
    // Second level: split on unquoted spaces. Inside double quotes a backslash takes the next
    // character literally. "any" records that an argument has started, so "" yields an empty
    // argument while a run of spaces yields none.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < s.size()) {
                current += s[++i];
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = any = true;
        } else if (c == QLatin1Char(' ')) {
            if (any) args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) args << current;
    // "%%" is how the Exec value writes a literal "%", so it is undone only after splitting.
    for (QString& a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Returns the value of the first line that begins with "key=", decoded as UTF-8, or an empty
// string when no line has the key.
QString entryValue(const QByteArray& entry, const char* key) {
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith(QByteArray(QByteArray(key) + '=')))
            return QString::fromUtf8(line.mid(int(qstrlen(key)) + 1));
    return QString();
}

class FrmAccesoTest : public testsupport::DbSandbox {
protected:
    void SetUp() override {
        DbSandbox::SetUp();
        LBM_Common::gRutaBases.clear();
        // The desktop folder is created up front and named through COTIZACIONES_DESKTOP_DIR, so
        // shortcuts land in the sandbox.
        QDir(home()).mkpath(QStringLiteral("escritorio"));
        qputenv("COTIZACIONES_DESKTOP_DIR", desktop().toLocal8Bit());
        // "empresa" exists in every test; "nohay" is never created, so connecting to it fails.
        createDb(QStringLiteral("empresa"), {kSchema});
    }
    void TearDown() override {
        qunsetenv("COTIZACIONES_DESKTOP_DIR");
        LBM_Common::gRutaBases.clear();
        // Reset so that a factory installed during a test does not reach the next one.
        setAccesoFactory(nullptr);
        DbSandbox::TearDown();
    }
    QString bases() const { return path(QStringLiteral("BASES.TXT")); }
    QString desktop() const { return path(QStringLiteral("escritorio")); }
    QString shortcut() const { return desktop() + QStringLiteral("/cotizaciones.desktop"); }
    // Types through key events rather than setText, so handlers that react to each keystroke run
    // as they would for a user.
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    static QStringList listed(const frmAcceso& f) {
        QStringList out;
        for (int i = 0; i < f.lstBases->count(); ++i)
            out << f.lstBases->item(i)->text();
        return out;
    }
    // Splits on LF and drops the empty piece after a final line end, so a file holding one CR LF
    // line counts as one.
    static QList<QByteArray> fileLines(const QByteArray& bytes) {
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }
};

// ---------------------------------------------------------------- registration

TEST_F(FrmAccesoTest, RegisteringWritesALineWithTheSealedPasswordAndLeavesTheMainConnectionAlone) {
    // A separate main connection is opened first, to show that the registration test connects on
    // its own and leaves gDB on "principal".
    createDb(QStringLiteral("principal"), {kSchema});
    openMain(QStringLiteral("principal"));
    ScriptedOperator op;
    frmAcceso f;
    EXPECT_EQ(f.lstBases->count(), 0);
    type(f.TxtUserId, QStringLiteral("ana"));
    type(f.TxtUserPassword, QStringLiteral("secreta"));
    // The blanks around the database name are trimmed before the line is written.
    type(f.TxtDbName, QStringLiteral(" empresa "));
    f.TxtServidor->setText(server());
    QTest::mouseClick(f.CmdRegistrar, Qt::LeftButton);

    const QByteArray bytes = readBytes(bases());
    ASSERT_TRUE(bytes.endsWith("\r\n")) << bytes.constData();
    // Read as Latin-1, since every value here is ASCII; chopped(2) removes the CR LF.
    const auto fields = QString::fromLatin1(bytes.chopped(2)).split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 5) << bytes.constData();
    // The display name is the database and the server, upper-cased and joined by " / ".
    EXPECT_EQ(fields[0], QStringLiteral("EMPRESA / ") + server().toUpper());
    EXPECT_EQ(fields[1], QStringLiteral("empresa"));
    // The user and sealed password fields carry the database name, not the typed user or password,
    // and the typed password must not appear anywhere in the file.
    EXPECT_EQ(fields[2], QStringLiteral("empresa"));
    EXPECT_TRUE(platform::credentials::isSealed(fields[3])) << fields[3].toStdString();
    EXPECT_EQ(platform::credentials::open(fields[3]).value_or(QString()), QStringLiteral("empresa"));
    EXPECT_EQ(fields[4], server());
    EXPECT_FALSE(bytes.contains("secreta"));

    // The list is read again and its first entry chosen: user and password are emptied.
    EXPECT_EQ(listed(f), QStringList{fields[0]});
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("empresa"));
    EXPECT_EQ(f.TxtServidor->text(), server());
    EXPECT_TRUE(f.TxtUserId->text().isEmpty());
    EXPECT_TRUE(f.TxtUserPassword->text().isEmpty());

    // The test connection was the dialog's own.
    EXPECT_TRUE(gDB.gOpenFlag);
    // A State() of 1 is expected for an open connection, as the cancelled case below expects 0.
    EXPECT_EQ(gDB.gCnn().State(), 1);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("principal"));
    EXPECT_EQ(gDB.gServidor, server());
    EXPECT_TRUE(gDB.ExisteTablaDB(QStringLiteral("T")));
}

// The second attempt differs only in case and a trailing blank on the server, yet it matches the
// registered display name. The file stays unchanged and one box titled "Atencion" is shown.
TEST_F(FrmAccesoTest, ADisplayNameAlreadyRegisteredIsRefusedWhateverTheCase) {
    ScriptedOperator op;
    frmAcceso f;
    f.TxtDbName->setText(QStringLiteral("empresa"));
    f.TxtServidor->setText(server());
    f.CmdRegistrar_Click();
    const QByteArray once = readBytes(bases());
    ASSERT_FALSE(once.isEmpty());

    op.expectMsgBox(QStringLiteral("La conexion que intenta registrar ya existe"), answer::OK);
    f.TxtDbName->setText(QStringLiteral("EMPRESA"));
    f.TxtServidor->setText(server().toLower() + QStringLiteral(" "));
    f.CmdRegistrar_Click();
    EXPECT_EQ(readBytes(bases()), once);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, QStringLiteral("Atencion"));
}

TEST_F(FrmAccesoTest, AConnectionThatDoesNotOpenIsNotRegistered) {
    ScriptedOperator op;
    frmAcceso f;
    // This database does not exist, so the test connection fails: the operator sees the message,
    // nothing is written, gDB stays closed and the typed name is kept.
    f.TxtDbName->setText(QStringLiteral("nohay"));
    f.TxtServidor->setText(server());
    op.expectMsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + server() +
                        QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                    answer::OK);
    f.CmdRegistrar_Click();
    EXPECT_FALSE(QFile::exists(bases()));
    EXPECT_FALSE(gDB.gOpenFlag);
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("nohay"));
}

TEST_F(FrmAccesoTest, CommasSemicolonsAndEqualSignsInServerOrDatabaseSurvive) {
    // Folders and databases whose names hold the file's and the connection string's separators.
    const QString odd = home() + QStringLiteral("/da,tos;x=1");
    ASSERT_TRUE(QDir().mkpath(odd));
    // A copy of "empresa" placed under a folder and a file name that hold ",", ";" and "=".
    ASSERT_TRUE(QFile::copy(dbPath(QStringLiteral("empresa")), odd + QStringLiteral("/em,presa.db")));
    ScriptedOperator op;
    {
        frmAcceso f;
        f.TxtDbName->setText(QStringLiteral("em,presa"));
        f.TxtServidor->setText(QStringLiteral("sqlite:") + odd);
        f.CmdRegistrar_Click();
    }
    ASSERT_TRUE(QFile::exists(bases()));
    // A fresh dialog reads the file back. The display name keeps its comma and the server its
    // whole path, so the fields were written to read back whole.
    frmAcceso again;
    const QString name = QStringLiteral("EM,PRESA / SQLITE:") + odd.toUpper();
    EXPECT_EQ(listed(again), QStringList{name});
    EXPECT_EQ(again.TxtDbName->text(), QStringLiteral("em,presa"));
    EXPECT_EQ(again.TxtServidor->text(), QStringLiteral("sqlite:") + odd);
}

TEST_F(FrmAccesoTest, AServerTextCannotAddKeysToTheTestConnection) {
    // Unquoted, "Database=empresa" inside the server text would open a database that exists.
    ScriptedOperator op;
    frmAcceso f;
    const QString hostile = server() + QStringLiteral(";Database=empresa");
    f.TxtDbName->setText(QStringLiteral("nohay"));
    f.TxtServidor->setText(hostile);
    // The whole text must be taken as a server name, so this check fails. The same call with the
    // real server and "empresa" succeeds, which shows the failure comes from the appended text
    // alone.
    EXPECT_FALSE(f.ExisteBaseDeDatos(hostile, QStringLiteral("nohay"), QStringLiteral("nohay"),
                                     QStringLiteral("nohay"), QStringLiteral("SQLOLEDB")));
    op.expectMsgBox(QStringLiteral("NO SE PUDO CONECTAR"), answer::OK);
    f.CmdRegistrar_Click();
    EXPECT_FALSE(QFile::exists(bases()));
    EXPECT_TRUE(f.ExisteBaseDeDatos(server(), QStringLiteral("empresa"), QStringLiteral("empresa"),
                                    QStringLiteral("empresa"), QStringLiteral("SQLOLEDB")));
}

TEST_F(FrmAccesoTest, AnUnwritableProgramFolderGivesAClearMessageAndLosesNothing) {
    // The program folder lies under a regular file, so nothing can be created in it
    // (file permissions would not stop a test run as root).
    writeBytes(path(QStringLiteral("archivo")), "x");
    // COTIZACIONES_HOME sets the program folder that BASES.TXT is written to; here it lies under a
    // regular file.
    qputenv("COTIZACIONES_HOME", path(QStringLiteral("archivo/programa")).toLocal8Bit());
    ScriptedOperator op;
    frmAcceso f;
    f.TxtUserId->setText(QStringLiteral("ana"));
    f.TxtUserPassword->setText(QStringLiteral("clave"));
    f.TxtDbName->setText(QStringLiteral("empresa"));
    f.TxtServidor->setText(server());
    op.expectMsgBox(QStringLiteral("No se puede grabar el archivo de conexiones registradas"), answer::OK);
    f.CmdRegistrar_Click();
    ASSERT_EQ(op.shown.size(), 1u);
    // The message names the full path and says the connection was not registered, and all four
    // boxes keep what was typed.
    EXPECT_TRUE(op.shown[0].prompt.contains(QStringLiteral("archivo/programa/BASES.TXT")));
    EXPECT_TRUE(op.shown[0].prompt.contains(QStringLiteral("La conexion no fue registrada.")));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("empresa"));
    EXPECT_EQ(f.TxtServidor->text(), server());
    EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("ana"));
    EXPECT_EQ(f.TxtUserPassword->text(), QStringLiteral("clave"));
}

TEST_F(FrmAccesoTest, TheExternalOdbcToolStartsOnlyWhereItExists) {
    const QString out = path(QStringLiteral("odbc-args.txt"));
    const QString tool = path(QStringLiteral("ODBC"));
    // An executable script named ODBC in the sandbox writes its first argument to a file. After a
    // successful registration the dialog runs it with "Server=...;DB=...;".
    writeBytes(tool,
               (QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '") + out + QStringLiteral("'\n")).toUtf8());
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScriptedOperator op;
    frmAcceso f;
    f.TxtDbName->setText(QStringLiteral("empresa"));
    f.TxtServidor->setText(server());
    f.CmdRegistrar_Click();
    // The test polls up to 10 s for the tool's output, then waits 50 ms more so printf can finish
    // writing.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(readBytes(out)),
              QStringLiteral("Server=") + server() + QStringLiteral(";DB=empresa;"));
}

// ---------------------------------------------------------------- choosing and accepting

TEST_F(FrmAccesoTest, ChoosingARegisteredConnectionFillsTheBoxes) {
    // Lines of every shape: a sealed password with a port, an empty line, a one-field line, cp1252
    // text ended by a lone CR with extra fields, a line ended by LF, and a 5000-character name.
    // All but the empty line are listed.
    writeBytes(bases(), QByteArray("EMPRESA / SRV1,empresa,empresa,QXC1:x,srv1:1433\r\n"
                                   "\r\n"
                                   "CORTA\r\n"
                                   "A\xD1O / SRV2,a\xF1o,x,k,srv2,sobra,mas\r"
                                   "LOCAL / SQLITE:/DATOS,local,local,k,sqlite:/datos\n") +
                            QByteArray(5000, 'z') + "\r\n");
    ScriptedOperator op;
    frmAcceso f;
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("EMPRESA / SRV1"), QStringLiteral("CORTA"),
                                      QStringLiteral("AÑO / SRV2"), QStringLiteral("LOCAL / SQLITE:/DATOS"),
                                      QString(5000, QLatin1Char('z'))}));
    // The first entry is chosen at load: its port goes to the port box.
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV1"));
    // The port from "srv1:1433" goes to the port box.
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1433"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("empresa"));

    f.TxtUserId->setText(QStringLiteral("ana"));
    f.TxtUserPassword->setText(QStringLiteral("x"));
    f.lstBases->setCurrentRow(2);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv2"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("año"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1433")); // kept from the earlier choice
    // Choosing another entry empties the user and password boxes.
    EXPECT_TRUE(f.TxtUserId->text().isEmpty());
    EXPECT_TRUE(f.TxtUserPassword->text().isEmpty());

    // An embedded server's "sqlite:" is no port.
    f.lstBases->setCurrentRow(3);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("sqlite:/datos"));

    // A line without server or database leaves the boxes empty, and nothing breaks.
    f.lstBases->setCurrentRow(1);
    // A line with one field gives no server, and neither does the 5000-character line.
    EXPECT_EQ(f.TxtServidor->text(), QString());
    f.lstBases->setCurrentRow(4);
    EXPECT_EQ(f.TxtServidor->text(), QString());
}

// With no BASES.TXT, Conectar registers the typed connection as one line before accepting, and it
// publishes the user and password to ModGlobal.
TEST_F(FrmAccesoTest, WithoutAFileConectarRegistersTheTypedConnectionAndPublishesTheUser) {
    ScriptedOperator op;
    frmAcceso f;
    type(f.TxtUserId, QStringLiteral("ana "));
    type(f.TxtUserPassword, QStringLiteral("clave"));
    type(f.TxtDbName, QStringLiteral("empresa"));
    f.TxtServidor->setText(server());
    QTest::mouseClick(f.bcAceptar, Qt::LeftButton);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, QStringLiteral("ana ")); // as typed, not trimmed
    EXPECT_EQ(ModGlobal::gClaveUsuario, QStringLiteral("clave"));
    EXPECT_EQ(fileLines(readBytes(bases())).size(), 1);
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("empresa"));
    EXPECT_EQ(f.TxtServidor->text(), server());

    // With a file, accepting writes nothing more.
    frmAcceso second;
    second.TxtDbName->setText(QStringLiteral("otra"));
    second.bcAceptar_Click();
    EXPECT_EQ(fileLines(readBytes(bases())).size(), 1);
}

TEST_F(FrmAccesoTest, APlaceholderIsNeverTakenAsAValue) {
    ScriptedOperator op;
    frmAcceso f;
    EXPECT_TRUE(f.TxtUserId->text().isEmpty()); // it starts with a blank, which the rule empties
    EXPECT_EQ(f.TxtUserId->placeholderText(), QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(f.TxtDbName->placeholderText(), QStringLiteral("ingrese el nombre de la base de datos"));
    EXPECT_EQ(f.TxtServidor->placeholderText(), QStringLiteral("ingrese el nombre del servidor e instancia"));

    // Blanks only, or the placeholder's own words, empty the box as they come.
    f.TxtDbName->setText(QStringLiteral("   "));
    EXPECT_TRUE(f.TxtDbName->text().isEmpty());
    f.TxtServidor->setText(QStringLiteral("ingrese el nombre del servidor e instancia"));
    EXPECT_TRUE(f.TxtServidor->text().isEmpty());
    type(f.TxtUserPassword, QStringLiteral("  "));
    EXPECT_TRUE(f.TxtUserPassword->text().isEmpty());
    f.TxtUserId->setText(QStringLiteral("Ingrese el usuario"));
    // A user box holding the placeholder's own words is emptied when it gets focus.
    f.TxtUserId_GotFocus();
    EXPECT_TRUE(f.TxtUserId->text().isEmpty());

    writeBytes(bases(), "X / Y,x,x,k,y\r\n"); // so that accepting registers nothing
    f.bcAceptar_Click();
    // Boxes left empty publish empty values, never the placeholder text.
    EXPECT_TRUE(ModGlobal::gUsuarioLogeado.isEmpty());
    EXPECT_TRUE(ModGlobal::gClaveUsuario.isEmpty());
}

TEST_F(FrmAccesoTest, EnterMovesThroughTheBoxesThenPressesConectarAndEscCancels) {
    // A file exists, so pressing Conectar registers nothing and the file can be compared
    // afterwards.
    const QByteArray file = "X / Y,x,x,k,y\r\n";
    writeBytes(bases(), file);
    ScriptedOperator op;
    frmAcceso f;
    // The dialog is shown and made active so that Enter and focus behave as they do for a user.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.TxtUserId->setFocus();
    // In each pair, Enter in the first box must move focus to the second; the last step lands on
    // Conectar.
    const std::pair<QLineEdit*, QWidget*> steps[] = {{f.TxtUserId, f.TxtUserPassword},
                                                     {f.TxtUserPassword, f.TxtDbName},
                                                     {f.TxtDbName, f.TxtServidor},
                                                     {f.TxtServidor, f.bcAceptar}};
    for (const auto& [from, to] : steps) {
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->objectName().toStdString();
    }
    // Only moved: nothing was pressed on the way.
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Aceptar);

    // Enter in the list or the platform box presses nothing either.
    QTest::keyClick(f.lstBases, Qt::Key_Return);
    QTest::keyClick(f.CboPlataformaDB, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());

    // On the focused "Conectar" it presses it.
    QTest::keyClick(f.bcAceptar, Qt::Key_Return);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.isVisible());
    // Accepting with a file present leaves its bytes as they were.
    EXPECT_EQ(readBytes(bases()), file);

    // Esc is "Cancelar".
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(FrmAccesoTest, CancelarPublishesNothing) {
    // Cancelling must keep this earlier value and, with no file present, register nothing.
    ModGlobal::gUsuarioLogeado = QStringLiteral("antes");
    ScriptedOperator op;
    frmAcceso f;
    f.TxtUserId->setText(QStringLiteral("otro"));
    QTest::mouseClick(f.bcCancelar, Qt::LeftButton);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, QStringLiteral("antes"));
    EXPECT_FALSE(QFile::exists(bases()));
}

// ---------------------------------------------------------------- the database class asks

TEST_F(FrmAccesoTest, OpenServerADODBAsksThroughTheDialog) {
    // Makes frmAcceso the dialog gDB opens. The operator catches it by name and runs the lambda,
    // whose return value is taken as the modal result.
    registrarFrmAcceso();
    ScriptedOperator op;
    op.onModal(QStringLiteral("frmAcceso"), [&](QObject* form) {
        auto* f = qobject_cast<frmAcceso*>(form);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        // The dialog opens showing gDB's current database name, which is set to "vieja" below.
        EXPECT_EQ(f->TxtDbName->text(), QStringLiteral("vieja"));
        type(f->TxtUserId, QStringLiteral("ana"));
        type(f->TxtDbName, QStringLiteral("empresa"));
        f->TxtServidor->setText(server());
        QTest::mouseClick(f->bcAceptar, Qt::LeftButton);
        return int(f->result());
    });
    gDB.gDBName = QStringLiteral("vieja");
    gDB.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_EQ(op.modalsShown, QStringList{QStringLiteral("frmAcceso")});
    EXPECT_TRUE(gDB.gOpenFlag);
    EXPECT_EQ(gDB.gCnn().State(), 1);
    EXPECT_EQ(gDB.gDBName, QStringLiteral("empresa"));
    // gUsuario becomes "empresa", the user name the connection is stored with, while the typed
    // user goes to gUsuarioLogeado.
    EXPECT_EQ(gDB.gUsuario, QStringLiteral("empresa"));
    EXPECT_EQ(gDB.gServidor, server());
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, QStringLiteral("ana"));
    EXPECT_EQ(fileLines(readBytes(bases())).size(), 1); // the first accepted connection is registered
}

TEST_F(FrmAccesoTest, OpenServerADODBCancelledOrOracle) {
    registrarFrmAcceso();
    {
        ScriptedOperator op;
        op.onModal(QStringLiteral("frmAcceso"), [](QObject* form) {
            auto* f = qobject_cast<frmAcceso*>(form);
            // Cancelling leaves gDB closed, with State() 0.
            if (f) f->bcCancelar_Click();
            return 0;
        });
        gDB.OpenServerADODB(true, 3, QString(), true, true);
        EXPECT_FALSE(gDB.gOpenFlag);
        EXPECT_EQ(gDB.gCnn().State(), 0);
    }
    {
        // A file exists, so accepting registers nothing.
        writeBytes(bases(), "X / Y,x,x,k,y\r\n");
        ScriptedOperator op;
        op.onModal(QStringLiteral("frmAcceso"), [](QObject* form) {
            auto* f = qobject_cast<frmAcceso*>(form);
            if (!f) return 0;
            f->TxtDbName->setText(QStringLiteral("ORCL"));
            f->TxtServidor->setText(QStringLiteral("oraserver"));
            // Index 1 of the platform box makes gDB put "#" before the server and use the provider
            // checked below.
            f->CboPlataformaDB->setCurrentIndex(1);
            f->bcAceptar_Click();
            return 1;
        });
        // No Oracle driver here: the opening fails and the operator declines to try again.
        op.expectMsgBox(QStringLiteral("Desea Intentarlo Nuevamente"), answer::No);
        gDB.OpenServerADODB(true, 3, QString(), true, true);
        EXPECT_EQ(gDB.gServidor, QStringLiteral("#oraserver"));
        EXPECT_EQ(gDB.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
        EXPECT_FALSE(gDB.gOpenFlag);
    }
}

// ---------------------------------------------------------------- desktop shortcut

TEST_F(FrmAccesoTest, TheShortcutStartsTheProgramWithTheTypedSession) {
    ScriptedOperator op;
    frmAcceso f;
    // The backslash, blanks, "$", backquote, double quotes and "%" exercise both escaping levels
    // of the Exec value.
    f.TxtServidor->setText(QStringLiteral("srv1\\sql2008"));
    f.TxtDbName->setText(QStringLiteral("em $pre`sa \"100%\""));
    f.TxtUserId->setText(QStringLiteral("ana"));
    f.TxtUserPassword->setText(QStringLiteral("secreta"));
    op.expectMsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."), answer::OK);
    QTest::mouseClick(f.CmdLineaComando, Qt::LeftButton);

    const QByteArray entry = readBytes(shortcut());
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(entryValue(entry, "Type"), QStringLiteral("Application"));
    EXPECT_EQ(entryValue(entry, "Name"), QStringLiteral("cotizaciones"));
    const QString exec = entryValue(entry, "Exec");
    // A backslash is four in the file, and "%" is no field code.
    EXPECT_TRUE(exec.contains(QStringLiteral("srv1\\\\\\\\sql2008"))) << exec.toStdString();
    EXPECT_TRUE(exec.contains(QStringLiteral("100%%"))) << exec.toStdString();
    // Once undone, the Exec value is exactly two arguments: the program path under home(), then a
    // single session string.
    const QStringList args = execArguments(exec);
    ASSERT_EQ(args.size(), 2) << exec.toStdString();
    EXPECT_EQ(args[0], home() + QLatin1Char('/') + platform::environment::executableName());
    // The session string carries the server, the database and the user, with @Password left empty,
    // so the typed password is never written.
    EXPECT_EQ(args[1],
              QStringLiteral(" ; @server=srv1\\sql2008; @dbname=em $pre`sa \"100%\"; @usuario=ana; "
                             "@Password=; @ParametroAdicional=; vexa@ ; @UsuarioLogeado = ; @Caja=;"));
    EXPECT_FALSE(entry.contains("secreta"));
    // The entry is made executable for its owner.
    EXPECT_TRUE(QFileInfo(shortcut()).permissions() & QFileDevice::ExeOwner);

    // Never overwritten.
    f.TxtUserId->setText(QStringLiteral("beto"));
    op.expectMsgBox(QStringLiteral("El acceso directo ya existe."), answer::OK);
    f.CmdLineaComando_Click();
    EXPECT_EQ(readBytes(shortcut()), entry);
}

TEST_F(FrmAccesoTest, AShortcutThatCannotBeMadeIsNeverReportedAsMade) {
    ScriptedOperator op;
    frmAcceso f;
    // A server text containing the session string's ";@" separator is refused: an error box
    // appears and no file is made.
    f.TxtServidor->setText(QStringLiteral("srv1;@Password=x"));
    f.TxtDbName->setText(QStringLiteral("empresa"));
    op.expectMsgBox(QStringLiteral("Se ha producido un error: "), answer::OK);
    f.CmdLineaComando_Click();
    EXPECT_FALSE(QFile::exists(shortcut()));

    f.TxtServidor->setText(QStringLiteral("srv1"));
    // A desktop folder that does not exist fails with the same error, never a success message.
    qputenv("COTIZACIONES_DESKTOP_DIR", path(QStringLiteral("no-existe")).toLocal8Bit());
    op.expectMsgBox(QStringLiteral("Se ha producido un error: "), answer::OK);
    f.CmdLineaComando_Click();
    ASSERT_EQ(op.shown.size(), 2u);
    // Both errors use the title "Error" with OK-only and critical buttons.
    for (const auto& shown : op.shown) {
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        EXPECT_EQ(shown.buttons, platform::mb::OKOnly | platform::mb::Critical);
    }
}

// ---------------------------------------------------------------- the command runner

TEST_F(FrmAccesoTest, EjecutarCmdRegDBWaitsForTheCommand) {
    ScriptedOperator op;
    frmAcceso f;
    const QString marker = path(QStringLiteral("hecho"));
    QString err;
    // The command sleeps 0.2 s before touching the marker, so the marker existing right after the
    // call shows that EjecutarCmdRegDB waited for the command to end.
    EXPECT_TRUE(f.EjecutarCmdRegDB(
        QStringLiteral("sh -c \"sleep 0.2; touch '") + marker + QStringLiteral("'\""), err));
    EXPECT_TRUE(QFile::exists(marker)); // it waited
    EXPECT_TRUE(err.isEmpty());
    // A command that cannot start returns false and sets err to a fixed message.
    EXPECT_FALSE(f.EjecutarCmdRegDB(path(QStringLiteral("no-existe")), err));
    EXPECT_EQ(err, QStringLiteral("Error al ejecutar el comando"));
}

} // namespace
