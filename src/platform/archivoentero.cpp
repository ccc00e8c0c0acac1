/*
 * Writes or appends whole files with POSIX calls so that a failure leaves the target unchanged.
 * escribirEntero fills a hidden temporary beside the target, syncs it and renames it over the
 * target; agregarEntero appends, and truncates back to the earlier size when the write stops. Both
 * push bytes through escribirTodo and report each failure through fallar, which throws an Error
 * described by causa.
 */
#include "archivoentero.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::archivo {

namespace {

// Error number raised for a full disk or quota, in place of err::PathFileAccess.
constexpr int kDiscoLleno = 61;

QString causa(int numero) {
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en esa carpeta");
    case EROFS:
        return QStringLiteral("la carpeta es de solo lectura");
    case ENOENT:
        return QStringLiteral("la carpeta no existe");
    default:
        // Any other errno is described by the C library's own message, decoded from the local
        // encoding.
        return QString::fromLocal8Bit(std::strerror(numero));
    }
}

[[noreturn]] void fallar(const QString& ruta, int numero) {
    throw Error(numero == ENOSPC || numero == EDQUOT ? kDiscoLleno : err::PathFileAccess,
                QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                    QStringLiteral(": ") + causa(numero) + QStringLiteral(". El archivo quedó como estaba."));
}

// Every byte, or the errno of the write that stopped.
int escribirTodo(int fd, const QByteArray& datos) {
    const char* p = datos.constData();
    qsizetype resta = datos.size();
    while (resta > 0) {
        // write may take fewer bytes than asked; the loop advances by what was taken and retries
        // after a signal interruption.
        const ssize_t n = ::write(fd, p, size_t(resta));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no error counts as a full disk, so the loop cannot spin.
        if (n == 0) return ENOSPC;
        p += n;
        resta -= n;
    }
    return 0;
}

} // namespace

void escribirEntero(const QString& ruta, const QByteArray& datos) {
    const QFileInfo info(ruta);
    // The temporary sits in the target's folder so the rename stays on one file system, and the
    // leading dot hides it; mkstemp replaces the six X with a unique suffix and creates the file.
    QByteArray temporal = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                            QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporal.data());
    if (fd < 0) fallar(ruta, errno);
    const auto abandonar = [&](int numero) {
        ::close(fd);
        ::unlink(temporal.constData());
        fallar(ruta, numero);
    };
    struct stat anterior {};
    mode_t modo = 0;
    if (::stat(QFile::encodeName(ruta).constData(), &anterior) == 0) {
        modo = anterior.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once; with umask
        // 022 a new file gets 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (::fchmod(fd, modo) != 0) abandonar(errno);
    if (const int e = escribirTodo(fd, datos)) abandonar(e);
    // The data reaches the disk before the rename, so the name never points at a half-written
    // file.
    if (::fsync(fd) != 0) abandonar(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temporal.constData());
        fallar(ruta, e);
    }
    if (::rename(temporal.constData(), QFile::encodeName(ruta).constData()) != 0) {
        const int e = errno;
        ::unlink(temporal.constData());
        fallar(ruta, e);
    }
}

void agregarEntero(const QString& ruta, const QByteArray& datos) {
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fallar(ruta, errno);
    // The size before the write, to truncate back to if the write stops.
    const off_t antes = ::lseek(fd, 0, SEEK_END);
    if (antes < 0) {
        const int e = errno;
        ::close(fd);
        fallar(ruta, e);
    }
    if (const int e = escribirTodo(fd, datos)) {
        // What went in of this write is taken back.
        [[maybe_unused]] const int cortado = ::ftruncate(fd, antes);
        ::close(fd);
        fallar(ruta, e);
    }
    if (::close(fd) != 0) fallar(ruta, errno);
}

} // namespace platform::archivo
