#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Files exchanged with the suite's other programs use the Windows-1252 code page.
QByteArray toCp1252(const QString& text);     // characters outside the code page become '?'
QString fromCp1252(const QByteArray& bytes); // every byte decodes; the five unassigned ones map to U+FFFD

} // namespace platform
