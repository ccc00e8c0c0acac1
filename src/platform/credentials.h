#pragma once

#include <QString>

#include <optional>

namespace platform {

// Stored credentials: libsodium's secretbox under a per-user key file (mode 0600), made on
// first use. The stored text is "QXC1:" and URL-safe base64 of the nonce and the sealed box,
// so it holds no comma, quote, blank or line break.
namespace credentials {
// COTIZACIONES_KEY_FILE when set, else $XDG_CONFIG_HOME (or ~/.config) /cotizaciones/credenciales.key.
QString keyFilePath();
// Throws platform::Error when the key file cannot be made or read.
QString seal(const QString& plain);
// Nothing when the text is not a stored credential, or the key does not open it.
std::optional<QString> open(const QString& stored);
bool isSealed(const QString& text);
} // namespace credentials

} // namespace platform
