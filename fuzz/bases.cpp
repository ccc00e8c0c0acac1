// BASES.TXT: the reader on any text, and a field written by the writer reads back as written.
#include "data/forms/basesregistradas.h"
#include "platform/cp1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        platform::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto lines = BasesRegistradas::leerTexto(text);
    for (const auto& line : lines) {
        QString host, port;
        BasesRegistradas::separaPuerto(line.Servidor, host, port);
        BasesRegistradas::buscar(lines, line.Nombre);
    }
    // The writer's promise: a field reads back as it was written (what is read, written again,
    // is the same text), on one line of its own.
    const QString field = BasesRegistradas::campoArchivo(text);
    const auto back = BasesRegistradas::leerTexto(field + QStringLiteral(",b,u,c,s\r\n"));
    if (back.size() != 1 || BasesRegistradas::campoArchivo(back.front().Nombre) != field) std::abort();
    return 0;
}
