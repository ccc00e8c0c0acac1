/*
 * Gives each test a private environment: SetUp points the program folder, TEMP and the key file at
 * a fresh temporary directory, sets Argentine regional settings and freezes the clock; TearDown
 * puts the clock back and clears the three variables. The free helpers read and write whole files.
 */
#include "sandbox.h"

#include "dbsandbox.h"

#include "platform/clock.h"
#include "platform/regional.h"

#include <QDir>
#include <QFile>

namespace testsupport {

void Sandbox::SetUp() {
    // A fatal failure here ends SetUp at once, and Google Test then skips the test body.
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    qputenv("COTIZACIONES_HOME", dir_.path().toLocal8Bit());
    qputenv("TEMP", temp().toLocal8Bit());
    qputenv("COTIZACIONES_KEY_FILE", (dir_.path() + QStringLiteral("/key/credenciales.key")).toLocal8Bit());
    platform::setRegional(platform::RegionalSettings::argentina());
    platform::clock::set(fixedNow());
}

void Sandbox::TearDown() {
    platform::clock::reset();
    qunsetenv("COTIZACIONES_HOME");
    qunsetenv("TEMP");
    qunsetenv("COTIZACIONES_KEY_FILE");
}

QStringList Sandbox::lineasLog(const QString& rutina) const {
    QStringList r;
    const QString log = QString::fromLatin1(readBytes(temp() + QStringLiteral("/QXERR.LOG")));
    // The log splits on CRLF; the blank after the routine's name keeps it from matching a routine
    // whose name merely starts with it.
    for (const QString& l : log.split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral("Rutina: - ") + rutina + QLatin1Char(' '))) r << l;
    return r;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString scriptDb(const char* archivo) {
    return QString::fromUtf8(readBytes(sourceDir() + QStringLiteral("/db/") + QLatin1String(archivo)));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

} // namespace testsupport
