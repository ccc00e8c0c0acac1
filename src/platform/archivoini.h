#pragma once

#include <QString>

// The suite's INI reader. Files are looked for in the program folder, by name without
// regard to case.
class ArchivoIni {
public:
    // The key's text, or `def` when the file, section or key is missing.
    QString LeeIni(const QString& fileName, const QString& section, const QString& key,
                   const QString& def = QString()) const;
};
