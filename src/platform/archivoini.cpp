/*
 * Reads one INI value from a file found by name in the program folder, giving the default when the
 * file or key is missing.
 */
#include "archivoini.h"

#include "environment.h"
#include "ini.h"

QString ArchivoIni::LeeIni(const QString& fileName, const QString& section, const QString& key,
                           const QString& def) const {
    const QString path = platform::ini::findFile(platform::environment::programFolder(), fileName.trimmed());
    if (path.isEmpty()) return def;
    return platform::ini::read(path, section, key).value_or(def);
}
