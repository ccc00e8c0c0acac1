/*
 * Checks the shared text, number and environment helpers against fixed inputs: tolerant number
 * parsing under the Argentine regional settings, padding and replacing text, reading and writing
 * INI files, sealing stored passwords with a per-user key file, taking and blanking the command
 * line, matching the running program's name, and routing date and file prompts through a scripted
 * operator. The fixtures built on Sandbox give each test a private folder, and ScriptedOperator
 * answers prompts in the order they were queued.
 */
#include "platform/archivoini.h"
#include "platform/credentials.h"
#include "platform/dialogoarchivo.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include "support/sandbox.h"
#include "support/scriptedoperator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::Sandbox;

// Money keeps four decimals in its raw value, so 1234,56 becomes 12345600; blank, non-numeric and
// null input all give zero in every one of the three conversions.
TEST(Utiles, NumberConversionsAreTolerantAndGiveZeroForNoNumber) {
    // The inputs use a comma for decimals and a dot for thousands, so the regional settings must
    // be in place before any conversion.
    platform::setRegional(platform::RegionalSettings::argentina());
    const Utiles u;
    struct Case {
        QVariant in;
        qint64 moneyRaw;
        double dbl;
        qint64 whole;
    };
    const Case cases[] = {
        {QStringLiteral("1.234,56"), 12345600, 1234.56, 1235},
        {QStringLiteral("  0012,5  "), 125000, 12.5, 12}, // whole numbers round half to even
        {QStringLiteral(""), 0, 0, 0},
        {QStringLiteral("   "), 0, 0, 0},
        {QStringLiteral("no"), 0, 0, 0},
        {QVariant(), 0, 0, 0},
        {QVariant(13.5), 135000, 13.5, 14},
        {QVariant(-7), -70000, -7, -7},
    };
    for (const auto& c : cases) {
        // The input is streamed with each check so a failure names the case that broke.
        EXPECT_EQ(u.TextoAMoneda(c.in).raw(), c.moneyRaw) << c.in.toString().toStdString();
        EXPECT_DOUBLE_EQ(u.TextoADoble(c.in), c.dbl) << c.in.toString().toStdString();
        EXPECT_EQ(u.TextoAEntero(c.in), c.whole) << c.in.toString().toStdString();
    }
}

// Each helper is tried at its edges: text longer than the width, missing characters, repeated
// separators and an empty string.
TEST(Utiles, TextHelpers) {
    const Utiles u;
    EXPECT_EQ(u.AlineaDerecha(QStringLiteral("1"), 4), QStringLiteral("   1"));
    // Text longer than the width is returned whole, not cut.
    EXPECT_EQ(u.AlineaDerecha(QStringLiteral("ELDELGRID"), 4), QStringLiteral("ELDELGRID"));
    const QString article25(25, QLatin1Char('A'));
    // With no width given, 25 characters come back unchanged, neither padded nor cut.
    EXPECT_EQ(u.AlineaDerecha(article25), article25);
    EXPECT_EQ(u.AjustaLargo(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(u.AjustaLargo(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(u.FormatoAncho(QStringLiteral("12,50"), 8), QStringLiteral("   12,50"));
    // A requested width of 40 still yields 25 characters, so the width is capped there.
    EXPECT_EQ(u.FormatoAncho(QStringLiteral("1"), 40).size(), 25);
    EXPECT_EQ(u.QuitaCaracteres(QStringLiteral("a-b.c/d"), QStringLiteral("-"), QStringLiteral(".")),
              QStringLiteral("abc/d"));
    EXPECT_EQ(u.Reemplaza(QStringLiteral("a|b|c|"), QStringLiteral("|"), QStringLiteral(",")),
              QStringLiteral("a,b,c,"));
    // The search ignores case, but the replacement keeps the caller's letters.
    EXPECT_EQ(u.ReemplazaTexto(QStringLiteral("from v_ma_articulos"), QStringLiteral("V_MA_ARTICULOS"),
                               QStringLiteral("VT_MA_ARTICULOS")),
              QStringLiteral("from VT_MA_ARTICULOS"));
    EXPECT_EQ(u.CuentaPalabras(QStringLiteral("  uno   dos ")), 2);
    EXPECT_EQ(u.CuentaPalabras(QString()), 0);
    // Several trailing slashes collapse to one.
    EXPECT_EQ(u.RutaConBarra(QStringLiteral("/opt/qx//")), QStringLiteral("/opt/qx/"));
    EXPECT_EQ(u.LimpiaTexto(QStringLiteral("'  OC'")), QStringLiteral("OC"));
    EXPECT_EQ(u.ValorCampo(QVariant()).toString(), QString());
    // A null field comes back as an empty value of string type, not as a null variant.
    EXPECT_TRUE(u.ValorCampo(QVariant()).typeId() == QMetaType::QString);
    bool found = false;
    // The item is trimmed and matched without regard to case, so " rm " finds "RM".
    u.EnLista(QStringLiteral(" rm "), {QStringLiteral("OC"), QStringLiteral("RM")}, found);
    EXPECT_TRUE(found);
    // Passing a double through Slot60 and back keeps its exact binary value.
    EXPECT_EQ(u.TextoADoble(u.Slot60(QVariant(0.1 + 0.2))), 0.1 + 0.2);
}

class IniFiles : public Sandbox {};

// The file is written in lower case and read by its upper-case name, so the file name, section and
// key are all matched without regard to case; the comment, the broken line and the odd bytes do
// not stop the lookup, and the accented key written as single bytes is still found by its accented
// spelling.
TEST_F(IniFiles, ReadsWithoutRegardToCaseAndFallsBackToTheDefault) {
    testsupport::writeBytes(path(QStringLiteral("zt740kb.ini")),
                            QByteArrayLiteral("; comment\r\n[Servidor]\r\nDbName = Empresa\r\n"
                                              "[Styles]\r\nDescripci\xf3n=Ca\xf1"
                                              "a\r\nbroken line\r\n\x81\xff=odd\r\n"));
    const ArchivoIni ini;
    EXPECT_EQ(ini.LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("servidor"), QStringLiteral("DBNAME")),
              QStringLiteral("Empresa"));
    EXPECT_EQ(
        ini.LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("STYLES"), QStringLiteral("descripción")),
        QStringLiteral("Caña"));
    // A missing section, a missing key and a missing file each give back the default that was
    // passed.
    EXPECT_EQ(ini.LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("Falta"), QStringLiteral("DbName"),
                         QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ini.LeeIni(QStringLiteral("ZT740KB.INI"), QStringLiteral("Servidor"), QStringLiteral("Usuario"),
                         QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(ini.LeeIni(QStringLiteral("NOHAY.INI"), QStringLiteral("a"), QStringLiteral("b"),
                         QStringLiteral("d")),
              QStringLiteral("d"));
}

class Credentials : public Sandbox {};

// The sealed text must not contain the plain text or any separator, quote, line break or space,
// and it must open again only while the same key file is in place.
TEST_F(Credentials, SealedTextHasNoSeparatorsAndOpensOnlyWithTheUsersKey) {
    const Utiles u;
    const QString plain = QStringLiteral("clave, con \"comillas\"\r\ny ñ");
    const QString stored = u.CodificaClave(plain);
    for (QChar bad : {QLatin1Char(','), QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('\n'),
                      QLatin1Char('\r'), QLatin1Char(' ')})
        EXPECT_FALSE(stored.contains(bad)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("clave")));
    EXPECT_EQ(u.DecodificaClave(stored), plain);
    EXPECT_NE(u.CodificaClave(plain), stored); // a fresh nonce each time

    // The key file must be readable and writable by its owner alone.
    const QString keyPath = platform::credentials::keyFilePath();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another user's key (or none) cannot read it back.
    ASSERT_TRUE(QFile::rename(keyPath, keyPath + QStringLiteral(".other")));
    EXPECT_EQ(u.DecodificaClave(stored), QString());
    // Sealing creates a new key, and that key cannot open text sealed with the old one either.
    u.CodificaClave(QStringLiteral("x")); // makes a new key
    EXPECT_EQ(u.DecodificaClave(stored), QString());
    // Tampered text does not open either.
    QFile::remove(keyPath);
    // The original key is put back, so the next failure can only come from the altered text.
    QFile::rename(keyPath + QStringLiteral(".other"), keyPath);
    QString tampered = stored;
    // The second-to-last character is flipped between A and B so that it always differs from the
    // original.
    tampered[tampered.size() - 2] =
        tampered[tampered.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(u.DecodificaClave(tampered), QString());
    // Text that was never sealed comes back unchanged.
    EXPECT_EQ(u.DecodificaClave(QStringLiteral("never sealed")), QStringLiteral("never sealed"));
}

TEST_F(Credentials, AnUnwritableKeyFolderIsAClearError) {
    // The key path is pointed into a folder that cannot be created, so sealing must throw an error
    // that names the credentials.
    qputenv("COTIZACIONES_KEY_FILE", "/proc/no-such/credenciales.key");
    try {
        Utiles().CodificaClave(QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("credenciales")));
    }
}

// A key file that other users can read is refused with a message that says how to mend it,
// as ssh refuses such a private key: nothing sealed with it is opened or made.
TEST_F(Credentials, AKeyFileReadableByOthersIsRefusedWithAClearMessage) {
    // The key is made with the right permissions first, then opened up to 0644.
    const Utiles u;
    const QString stored = u.CodificaClave(QStringLiteral("secreta"));
    const QString keyPath = platform::credentials::keyFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), 0644), 0);
    testsupport::ScriptedOperator op;
    // The operator expects one message box naming the 0644 mode; any further prompt would not
    // match the script.
    op.expectMsgBox(QStringLiteral("puede ser leído por otros usuarios (permisos 0644)"),
                    platform::answer::OK);
    EXPECT_EQ(u.DecodificaClave(stored), QString());
    EXPECT_EQ(u.DecodificaClave(stored), QString()); // said once
    // Sealing with the exposed key throws an error that gives the exact chmod command for this
    // path.
    try {
        u.CodificaClave(QStringLiteral("otra"));
        ADD_FAILURE() << "sealed with a key others can read";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("chmod 600 ") + keyPath)) << e.what();
    }
    EXPECT_EQ(op.shown.size(), 1u);
    // Once the mode is back to 0600 the same text opens, so the refusal is checked again on each
    // use rather than remembered.
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), 0600), 0);
    EXPECT_EQ(u.DecodificaClave(stored), QStringLiteral("secreta"));
}

// An INI key set in place: the other lines stay byte for byte; a missing key or section is added.
TEST_F(Credentials, AnIniKeyIsSetInPlace) {
    // A key with the same name in another section must be left untouched.
    const QString ruta = path(QStringLiteral("ZT740KB.INI"));
    testsupport::writeBytes(
        ruta, "; nota\r\n[Otra]\r\nClave=x\r\n[ServidorCentral]\r\nServidor=S\r\nclave=vieja\r\n");
    // The old lower-case key is replaced in its own line, and the caller's spelling of the key is
    // used.
    platform::ini::write(ruta, QStringLiteral("ServidorCentral"), QStringLiteral("Clave"),
                         QStringLiteral("nueva"));
    EXPECT_EQ(
        testsupport::readBytes(ruta),
        QByteArray("; nota\r\n[Otra]\r\nClave=x\r\n[ServidorCentral]\r\nServidor=S\r\nClave=nueva\r\n"));
    // A new key goes at the end of its section, before the next header; a new section goes at the
    // end of the file.
    platform::ini::write(ruta, QStringLiteral("Otra"), QStringLiteral("Nueva"), QStringLiteral("1"));
    platform::ini::write(ruta, QStringLiteral("Tercera"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(testsupport::readBytes(ruta),
              QByteArray("; nota\r\n[Otra]\r\nClave=x\r\nNueva=1\r\n[ServidorCentral]\r\nServidor=S\r\n"
                         "Clave=nueva\r\n[Tercera]\r\nK=v\r\n"));
}

// Start-up takes the command line and overwrites the process's copy of it, so the password
// it carries cannot be read in the process list.
TEST(LineaDeComandos, IsTakenAndTheProcesssCopyOverwritten) {
    char programa[] = "cotizaciones";
    char uno[] = "@Server=S;@DbName=B;@Usuario=ANA;@Password=secreta;";
    char dos[] = "extra";
    char* argv[] = {programa, uno, dos, nullptr};
    EXPECT_EQ(platform::environment::tomarLineaDeComandos(3, argv),
              QStringLiteral("@Server=S;@DbName=B;@Usuario=ANA;@Password=secreta; extra"));
    // Every byte of each argument is zeroed, without its terminator; the program name is left as
    // it was.
    EXPECT_EQ(QByteArray(uno, sizeof uno - 1), QByteArray(sizeof uno - 1, '\0'));
    EXPECT_EQ(QByteArray(dos, sizeof dos - 1), QByteArray(sizeof dos - 1, '\0'));
    EXPECT_STREQ(programa, "cotizaciones");
}

// The running program against lists of programs, asked one after another as the voucher
// engine asks them: each answer is the list's own, whatever was asked before.
TEST(Environment, TellsWhetherTheProgramIsOneOfAList) {
    const QString exe = platform::environment::executableName();
    const struct {
        const char* nombre;
        QStringList lista;
        bool es;
    } casos[] = {
        {"its own name", {exe}, true},
        {"in capitals, with a folder and an extension",
         {QStringLiteral("/opt/") + exe.toUpper() + QStringLiteral(".exe")},
         true},
        {"other programs", {QStringLiteral("ventas"), QStringLiteral("compras")}, false},
        {"among others", {QStringLiteral("ventas"), exe}, true},
        {"no program", {}, false},
        {"a longer name", {exe + QStringLiteral("x")}, false},
        {"its own name again", {exe}, true},
    };
    // Two passes over the list show that no answer depends on an earlier question.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const auto& c : casos)
            EXPECT_EQ(platform::environment::runsAs(c.lista), c.es) << c.nombre;
}

class OperatorCalls : public Sandbox {};

// The scripted answers are used in order: a date, a cancel, a file, a cancel.
TEST_F(OperatorCalls, DatePickerAndFileDialogGoThroughTheOperator) {
    testsupport::ScriptedOperator op;
    op.expectDate(QDate(2026, 3, 1))
        .expectDate(std::nullopt)
        .expectOpenFile(QStringLiteral("/x/a.txt"))
        .expectOpenFile(std::nullopt);
    QString date = QStringLiteral("14/12/2026");
    // The chosen date is written back as day/month/year, and after a cancel the date stays as it
    // was.
    Utiles().PideFecha(date);
    EXPECT_EQ(date, QStringLiteral("01/03/2026"));
    Utiles().PideFecha(date);
    EXPECT_EQ(date, QStringLiteral("01/03/2026"));
    DialogoArchivo dlg;
    dlg.MuestraAbrir();
    // A file that was picked clears Cancelado and sets NombreArchivo; a cancel sets Cancelado.
    EXPECT_FALSE(dlg.Cancelado);
    EXPECT_EQ(dlg.NombreArchivo, QStringLiteral("/x/a.txt"));
    dlg.MuestraAbrir();
    EXPECT_TRUE(dlg.Cancelado);
}

TEST_F(OperatorCalls, ProgramFolderComesFromTheEnvironment) {
    // The sandbox points COTIZACIONES_HOME at its home folder; once the variable is removed, the
    // folder of the running executable is used.
    EXPECT_EQ(platform::environment::programFolder(), QDir(home()).absolutePath());
    qunsetenv("COTIZACIONES_HOME");
    EXPECT_EQ(platform::environment::programFolder(), QCoreApplication::applicationDirPath());
}

} // namespace
