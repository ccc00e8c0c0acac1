#pragma once

// What the files of the database class share.

#include <QString>

namespace dbdll {

inline bool containsNoCase(const QString& text, const char* what) {
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

} // namespace dbdll
