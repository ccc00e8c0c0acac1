#pragma once

#include <QString>

#include <optional>

namespace platform {

// Windows-style INI files: "[Section]" headers and "Key=Value" lines, in Windows-1252.
// Section and key names match without regard to case; the first match wins.
namespace ini {
std::optional<QString> read(const QString& path, const QString& section, const QString& key);
// Sets the first key of that name in the section (added at the section's end, or in a new
// section, when missing); every other line stays as it was, and the file is written whole or
// not at all (platform::Error otherwise).
void write(const QString& path, const QString& section, const QString& key, const QString& value);
// The file in `folder` whose name matches `name` without regard to case; empty when none.
QString findFile(const QString& folder, const QString& name);
} // namespace ini

} // namespace platform
