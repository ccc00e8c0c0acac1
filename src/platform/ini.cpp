/*
 * Reads and edits INI files as Windows-1252 text, line by line, and finds a file in a folder
 * whatever the case of its name. read searches every header of the asked section; write stops at
 * the end of its first one and rewrites the file.
 */
#include "ini.h"

#include "archivoentero.h"
#include "cp1252.h"

#include <QDir>
#include <QFile>

namespace platform::ini {

std::optional<QString> read(const QString& path, const QString& section, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = fromCp1252(file.readAll());
    bool inSection = false;
    // Splitting on LF and dropping a trailing CR reads files with either line ending.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const auto close = trimmed.indexOf(QLatin1Char(']'));
            // A header with no "]" takes the rest of the line as its name.
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Each header resets the flag, so a section that appears twice is searched in both
            // places.
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const auto eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (trimmed.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0) continue;
        QString value = trimmed.mid(eq + 1).trimmed();
        // One pair of enclosing quotes is removed: Key = "a b" gives a b.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

void write(const QString& path, const QString& section, const QString& key, const QString& value) {
    QByteArray bytes;
    {
        QFile file(path);
        // A missing or unreadable file counts as empty, so the write creates it holding just the
        // new section.
        if (file.exists() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    QStringList lines = fromCp1252(bytes).split(QStringLiteral("\r\n"));
    // The empty piece after the final CRLF is dropped so that joining adds no blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    int inSection = -1; // the index after the section's last line, while inside it
    int set = -1;
    for (int i = 0; i < lines.size() && set < 0; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // The next header after the section ends the search.
            if (inSection >= 0) break;
            const auto close = trimmed.indexOf(QLatin1Char(']'));
            if (trimmed.mid(1, close < 0 ? -1 : close - 1)
                    .trimmed()
                    .compare(section.trimmed(), Qt::CaseInsensitive) == 0)
                inSection = i + 1;
            continue;
        }
        if (inSection < 0) continue;
        // A new key goes after the section's last entry, ahead of trailing blanks or comments: for
        // [A], x=1 and a blank line it is inserted at index 2.
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';'))) inSection = i + 1;
        const auto eq = trimmed.indexOf(QLatin1Char('='));
        if (eq >= 0 && trimmed.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0) set = i;
    }
    if (set >= 0)
        lines[set] = entry;
    else if (inSection >= 0)
        lines.insert(inSection, entry);
    else
        lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
    // The joined text always ends with CRLF.
    archivo::escribirEntero(path, toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QString findFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name is tried first; the folder listing, hidden files included, is read only when
    // it fails.
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

} // namespace platform::ini
