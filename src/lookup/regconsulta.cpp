#include "regconsulta.h"

#include "platform/cp1252.h"

namespace {

// One byte per character, so the width is counted in bytes after encoding.
QByteArray campo(const QString& text, int width) {
    QByteArray bytes = platform::toCp1252(text).left(width);
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

} // namespace

QByteArray RegConsulta::aBytes() const {
    QByteArray out;
    out.reserve(Largo);
    out += campo(Titulo, AnchoTitulo);
    out += campo(Tabla, AnchoTabla);
    out += campo(Campos, AnchoCampos);
    out += campo(Condicion, AnchoCondicion);
    out += campo(FinLinea, AnchoFinLinea);
    return out;
}
