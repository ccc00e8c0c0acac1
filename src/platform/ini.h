#pragma once

#include <QString>

#include <optional>

namespace platform {

// Windows-style INI files: "[Section]" headers and "Key=Value" lines, in Windows-1252.
// Section and key names match without regard to case; the first match wins.
namespace ini {
std::optional<QString> read(const QString& path, const QString& section, const QString& key);
// The file in `folder` whose name matches `name` without regard to case; empty when none.
QString findFile(const QString& folder, const QString& name);
} // namespace ini

} // namespace platform
