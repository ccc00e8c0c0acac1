// The INI reader on any file content.
#include "platform/ini.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once per process; the process id keeps concurrent fuzzing processes on separate files,
    // and each input truncates and overwrites it.
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-ini-%1.ini").arg(getpid());
    QFile f(path);
    // An unwritable file skips the input instead of failing it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    // Looks up a usual pair, empty names, and names holding INI syntax.
    for (const auto& [section, key] : {std::pair{"ServidorCentral", "Servidor"}, std::pair{"", ""},
                                       std::pair{"a", "b"}, std::pair{"[x]", "=y"}})
        platform::ini::read(path, QLatin1String(section), QLatin1String(key));
    return 0;
}
