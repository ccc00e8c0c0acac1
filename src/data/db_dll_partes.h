#pragma once

// What the files of the database class share.

#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/operator.h"

#include <QString>

// The names the files of the database class use unqualified.
using platform::Error;
using namespace platform::db;
namespace mb = platform::mb;
namespace answer = platform::answer;

namespace dbdll {

inline bool containsNoCase(const QString& text, const char* what) {
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

} // namespace dbdll
