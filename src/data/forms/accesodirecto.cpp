/*
 * Writes desktop shortcuts in the freedesktop.org entry format. carpetaEscritorio chooses the
 * folder from the environment, from `xdg-user-dir`, or from the home folder. textoEntrada builds
 * the text in two layers: argumentoExec quotes the program and the argument for the Exec line,
 * then escapeValue escapes the whole line as a string value. Because the layers stack, a backslash
 * ends up as four. crear writes the text to a new file only and then marks it executable by its
 * owner.
 */
#include "accesodirecto.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace AccesoDirecto {

namespace {

// The escapes of the entry format's string values.
QString escapeValue(const QString& value) {
    // Only backslash, LF, CR and tab are escaped; every other character is copied as it is.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    // Leading blanks would be dropped by readers.
    if (out.startsWith(QLatin1Char(' '))) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

// Gives an empty text when the tool is missing, takes longer than three seconds (it is then
// killed), exits abnormally or returns a non-zero code. Otherwise the output is trimmed of its
// line end.
QString fromXdgUserDir() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (tool.isEmpty()) return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("DESKTOP")});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

QString carpetaEscritorio() {
    // The first variable that is not blank wins, and its path is cleaned.
    for (const char* name : {"COTIZACIONES_DESKTOP_DIR", "XDG_DESKTOP_DIR"}) {
        const QString v = qEnvironmentVariable(name).trimmed();
        if (!v.isEmpty()) return QDir::cleanPath(v);
    }
    if (const QString v = fromXdgUserDir(); !v.isEmpty()) return QDir::cleanPath(v);
    return QDir::homePath() + QStringLiteral("/Desktop");
}

// An empty argument is quoted as "" so it still counts as an argument. Examples: `a b` gives `"a
// b"`, `50%` gives `50%%` without quotes, and `C:\x` gives `"C:\\x"`.
QString argumentoExec(const QString& argumento) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argumento.isEmpty();
    for (QChar c : argumento)
        if (reserved.contains(c)) quote = true;
    QString out;
    if (quote) out += QLatin1Char('"');
    for (QChar c : argumento) {
        if (c == QLatin1Char('%')) {
            out += QStringLiteral("%%");
            continue;
        }
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += c;
    }
    if (quote) out += QLatin1Char('"');
    return out;
}

QString textoEntrada(const QString& nombre, const QString& programa, const QString& argumentos) {
    // The arguments are quoted as one piece, so several words reach the program as a single
    // argument.
    const QString exec = argumentoExec(programa) + QLatin1Char(' ') + argumentoExec(argumentos);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.5\n"
                          "Name=") +
           escapeValue(nombre) + QStringLiteral("\nExec=") + escapeValue(exec) +
           QStringLiteral("\nTerminal=false\n");
}

void crear(const QString& ruta, const QString& nombre, const QString& programa, const QString& argumentos) {
    QFile file(ruta);
    // NewOnly makes the open fail when the file exists, which is how an existing shortcut is never
    // replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("No se puede crear ") + ruta +
                                                                 QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = textoEntrada(nombre, programa, argumentos).toUtf8();
    // The reason is read before the close. After a short write or a failed flush the partial file
    // is removed, so no broken entry is left behind.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw platform::Error(platform::err::PathFileAccess,
                              QStringLiteral("No se puede crear ") + ruta + QStringLiteral(": ") + reason);
    }
    file.close();
    // The permissions are set after closing: owner read, write and execute, read for everyone
    // else.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace AccesoDirecto
