/*
 * Seals and opens stored credential texts with libsodium's secretbox under a per-user key file.
 * Both seal and open start libsodium once and get the key through loadKey; only seal may create
 * the key file. A key file that group or others can access is refused, with one warning per path.
 * The sealed text is the prefix followed by base64 of the nonce, then the MAC and ciphertext.
 */
#include "credentials.h"

#include "error.h"
#include "operator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::credentials {

namespace {
const QString kPrefix = QStringLiteral("QXC1:");

void initSodium() {
    // sodium_init runs on the first call only; its result is kept, so every later call throws
    // again if it failed.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw Error(err::InvalidCall, QStringLiteral("No se pudo iniciar la biblioteca de cifrado"));
}

// Reads the key, making it (and its folder) on first use. Nothing when it cannot.
// A key that other users can read is no secret: it is refused, as ssh refuses such a private
// key, and the operator is told once how to mend it.
QString keyOpenToOthers(const QString& path) {
    struct stat st {};
    // Empty when the file cannot be stat-ed or has no group or other permission bits; otherwise
    // the operator's message, with the mode shown in four octal digits such as 0644.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & 077) == 0) return {};
    return QStringLiteral("El archivo de claves ") + path +
           QStringLiteral(" puede ser leído por otros usuarios (permisos %1): no se usa. Déjelo solo para su "
                          "usuario (chmod 600 ")
               .arg(st.st_mode & 0777, 4, 8, QLatin1Char('0')) +
           path + QStringLiteral(") o bórrelo y vuelva a ingresar las claves.");
}

std::optional<QByteArray> loadKey(bool create) {
    const QString path = keyFilePath();
    QFile file(path);
    if (file.exists()) {
        if (const QString abierta = keyOpenToOthers(path); !abierta.isEmpty()) {
            // The path last warned about, so repeated loads of the same refused file show the
            // message once.
            static QString dicho;
            if (dicho != path)
                platform::msgBox(abierta, mb::OKOnly | mb::Critical, QStringLiteral("Aviso al operador"));
            dicho = path;
            return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray key = file.readAll();
        // A file whose size is not exactly the secretbox key length is not used.
        if (key.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
        return key;
    }
    if (!create) return std::nullopt;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Created with 0600 from the start so it is never readable by others, not even briefly.
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes creation fail if the file appeared after the exists check; the existing file is
    // then read instead of overwritten.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) return errno == EEXIST ? loadKey(false) : std::nullopt; // another process made it first
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
    ::close(fd);
    if (!written) {
        QFile::remove(path);
        return std::nullopt;
    }
    return key;
}
} // namespace

QString keyFilePath() {
    // The environment variable wins; otherwise the XDG configuration folder, falling back to
    // ~/.config.
    const QString env = qEnvironmentVariable("COTIZACIONES_KEY_FILE");
    if (!env.isEmpty()) return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/cotizaciones/credenciales.key");
}

bool isSealed(const QString& text) { return text.startsWith(kPrefix); }

QString seal(const QString& plain) {
    initSodium();
    const auto key = loadKey(true);
    if (!key) {
        const QString abierta = keyOpenToOthers(keyFilePath());
        throw Error(err::PathFileAccess, !abierta.isEmpty()
                                             ? abierta
                                             : QStringLiteral("No se pudo crear ni leer la clave de "
                                                              "credenciales ") +
                                                   keyFilePath());
    }
    const QByteArray message = plain.toUtf8();
    // The random nonce comes first, then the MAC and ciphertext that crypto_secretbox_easy writes
    // right after it; a 5-byte text gives 24 + 16 + 5 = 45 bytes.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    return kPrefix + QString::fromLatin1(box.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> open(const QString& stored) {
    // Text without the prefix yields nothing rather than an error.
    if (!isSealed(stored)) return std::nullopt;
    initSodium();
    const auto key = loadKey(false);
    if (!key) return std::nullopt;
    const QByteArray box =
        QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1(), QByteArray::Base64UrlEncoding);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Too short to hold a nonce and a MAC, so it cannot be a sealed box.
    if (box.size() < overhead) return std::nullopt;
    QByteArray message(box.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // Gives nothing when the MAC does not verify: another key, or altered or cut text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace platform::credentials
