/*
 * Mounts a tiny tmpfs on a folder so tests can fill it or make it read-only and see what that does
 * to the program's files; the mount lasts as long as the object.
 */
#include "discochico.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

DiscoChico::DiscoChico(const QString& carpeta, int kb) : ruta_(carpeta) {
    QDir().mkpath(ruta_);
    const QByteArray opciones = "size=" + QByteArray::number(kb) + "k,mode=0700";
    // montado_ is true only when the mount succeeds; the size option caps the file system at kb
    // kilobytes, 16 by default.
    montado_ = ::mount("tmpfs", QFile::encodeName(ruta_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opciones.constData()) == 0;
}

DiscoChico::~DiscoChico() {
    if (montado_) ::umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
}

void DiscoChico::soloLectura() {
    if (montado_)
        ::mount("tmpfs", QFile::encodeName(ruta_).constData(), "tmpfs",
                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr);
}

void DiscoChico::llenar() {
    const QByteArray nombre = QFile::encodeName(ruta_ + QStringLiteral("/.relleno"));
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    const QByteArray bloque(512, 'x');
    // Whole 512-byte blocks first, then single bytes until a write fails, so no free byte is left.
    while (::write(fd, bloque.constData(), size_t(bloque.size())) > 0) {
    }
    // The last bytes that still fit, one at a time.
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
}

} // namespace testsupport
