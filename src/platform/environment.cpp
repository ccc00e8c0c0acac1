/*
 * Answers questions about the workstation and the program's folders from the host name, the
 * password database, environment variables and the executable's path. That path comes from the
 * running application when one exists, else from the process's link in /proc. executableName and
 * runsAs keep per-thread caches keyed on what they last saw, so repeated calls rebuild nothing
 * while the answer stays the same.
 */
#include "environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cstring>
#include <optional>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace platform::environment {

QString computerName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

QString userName() {
    // The effective user's account comes first; USER is read only when the password database gives
    // no name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("usuario") : user;
}

static QString exePath() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programFolder() {
    const QString home = qEnvironmentVariable("COTIZACIONES_HOME").trimmed();
    QString folder = home.isEmpty() ? QFileInfo(exePath()).absolutePath() : QDir(home).absolutePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

QString tempFolder() {
    QString folder = QDir::tempPath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

QString executableName() {
    // The path is the same all along, once the application exists: its name is worked out once.
    thread_local QString path, name;
    const QString p = exePath();
    // An empty name also forces the work, which covers the first call, when both caches are still
    // empty.
    if (p != path || name.isEmpty()) {
        name = QFileInfo(p).completeBaseName();
        path = p;
    }
    return name;
}

bool runsAs(const QStringList& executables) {
    if (executables.isEmpty()) return false;
    thread_local QString nombre, base;
    thread_local std::optional<std::pair<QStringList, bool>> ultima;
    const QString n = executableName();
    if (n != nombre || base.isEmpty()) {
        nombre = n;
        base = QFileInfo(n).completeBaseName();
        ultima.reset();
    }
    // Only the most recent list is remembered; a different list is compared afresh and replaces
    // it.
    if (ultima && ultima->first == executables) return ultima->second;
    bool es = false;
    for (const QString& e : executables)
        if (QFileInfo(e).completeBaseName().compare(base, Qt::CaseInsensitive) == 0) {
            es = true;
            break;
        }
    ultima.emplace(executables, es);
    return es;
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString tomarLineaDeComandos(int argc, char** argv) {
    QStringList partes;
    for (int i = 1; i < argc; ++i) {
        partes << QString::fromLocal8Bit(argv[i]);
        // The text the process list shows lives in these bytes.
        std::memset(argv[i], 0, std::strlen(argv[i]));
    }
    return partes.join(QLatin1Char(' '));
}

} // namespace platform::environment
