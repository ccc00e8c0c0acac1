// consultas.qxt records: any bytes read as a record, and a record written and read back keeps its
// texts (cut to their widths).
#include "lookup/regconsulta.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RegConsulta read = RegConsulta::desdeBytes(bytes);
    read.tablaLimpia();
    quitaRelleno(read.Campos);
    const QByteArray written = read.aBytes();
    if (written.size() != RegConsulta::Largo) std::abort();
    const RegConsulta again = RegConsulta::desdeBytes(written);
    if (again.aBytes() != written) std::abort();
    return 0;
}
