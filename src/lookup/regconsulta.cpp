/*
 * Converts one lookup record between its fixed-width Windows-1252 bytes and its text fields, and
 * scans a file of such records for a table name. aBytes writes the fields in a set order, each cut
 * or blank-filled to its width, and desdeBytes reads the same widths back in that order, so the
 * two must change together. buscar compares each record's table only after quitaRelleno strips its
 * fill.
 */
#include "regconsulta.h"

#include "platform/blanks.h"
#include "platform/cp1252.h"

#include <QFile>

namespace {

// One byte per character, so the width is counted in bytes after encoding.
QByteArray campo(const QString& text, int width) {
    QByteArray bytes = platform::toCp1252(text).left(width);
    // A text at or over its width gets no blanks; "ab" at width 5 becomes "ab" and three blanks.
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

QString quitaRelleno(const QString& text) {
    QString out = text;
    out.remove(QChar(0));
    out.remove(QChar(0xFF));
    return platform::trimBlanks(out);
}

RegConsulta RegConsulta::desdeBytes(const QByteArray& bytes) {
    RegConsulta r;
    int at = 0;
    // Each call takes the next width bytes, so the fields start at offsets 0, 100, 200, 700 and
    // 1200.
    const auto next = [&](int width) {
        const QString text = platform::fromCp1252(bytes.mid(at, width));
        at += width;
        return text;
    };
    r.Titulo = next(AnchoTitulo);
    r.Tabla = next(AnchoTabla);
    r.Campos = next(AnchoCampos);
    r.Condicion = next(AnchoCondicion);
    r.FinLinea = next(AnchoFinLinea);
    return r;
}

QString RegConsulta::tablaLimpia() const {
    return quitaRelleno(Tabla);
}

std::optional<RegConsulta> RegConsulta::buscar(const QString& ruta, const QString& tabla) {
    QFile file(ruta);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString buscada = platform::trimBlanks(tabla);
    for (;;) {
        const QByteArray bytes = file.read(Largo);
        if (bytes.size() < Largo) return std::nullopt;
        RegConsulta r = desdeBytes(bytes);
        if (r.tablaLimpia().compare(buscada, Qt::CaseInsensitive) == 0) return r;
    }
}
