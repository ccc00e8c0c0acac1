/*
 * Reads and writes the lines of BASES.TXT. leer decodes the file from Windows-1252 and passes the
 * text to leerTexto, which scans it once, splitting lines and fields and mapping the first five
 * fields of each line through fromFields. buscar finds a line by its trimmed name, and
 * campoArchivo quotes a field so that leerTexto reads it back unchanged. separaPuerto splits a
 * server text at its first colon when only digits follow.
 */
#include "basesregistradas.h"

#include "platform/blanks.h"

#include "platform/cp1252.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/utiles.h"

#include <QFile>
#include <QFileInfo>

namespace BasesRegistradas {

namespace {

using platform::trimBlanks;

// Only space and tab count as blanks here.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}


// Fields map in file order to Nombre, Base, Usuario, ClaveGuardada and Servidor; missing fields
// stay empty.
ConexionRegistrada fromFields(const QStringList& f) {
    ConexionRegistrada c;
    QString* targets[] = {&c.Nombre, &c.Base, &c.Usuario, &c.ClaveGuardada, &c.Servidor};
    for (qsizetype i = 0; i < 5 && i < f.size(); ++i)
        *targets[i] = f[i];
    return c;
}

} // namespace

// The stored form is turned back into plain text by Utiles::DecodificaClave.
QString ConexionRegistrada::clave() const {
    return Utiles().DecodificaClave(ClaveGuardada);
}

QString rutaArchivo() {
    return Utiles().RutaConBarra(platform::environment::programFolder()) + QStringLiteral("BASES.TXT");
}

QList<ConexionRegistrada> leerTexto(const QString& texto) {
    QList<ConexionRegistrada> out;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // Each pass of the outer loop reads one line. A line end at the very end of the text adds no
    // record. An empty line in the middle gives a record whose fields are all empty.
    while (i < n) {
        QStringList fields;
        for (;;) {
            while (i < n && isBlank(texto[i]))
                ++i;
            QString value;
            // Example: `"a ""b"" c"` reads as `a "b" c`. A line end inside the quotes ends the
            // field, so no field spans lines.
            if (i < n && texto[i] == QLatin1Char('"')) {
                ++i;
                while (i < n && !isLineEnd(texto[i])) {
                    if (texto[i] == QLatin1Char('"')) {
                        if (i + 1 < n && texto[i + 1] == QLatin1Char('"')) {
                            value += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += texto[i++];
                }
                // Anything between the closing quote and the comma is not part of the field.
                while (i < n && texto[i] != QLatin1Char(',') && !isLineEnd(texto[i]))
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < n && texto[i] != QLatin1Char(',') && !isLineEnd(texto[i]))
                    ++i;
                // Blanks before the field were skipped above; blanks at its end are chopped here.
                value = texto.mid(start, i - start);
                while (!value.isEmpty() && isBlank(value.back()))
                    value.chop(1);
            }
            fields << value;
            // A comma always starts another field, so "a," gives two fields, the second one empty.
            if (i < n && texto[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            break;
        }
        // Exactly one line end is consumed: CR LF, a lone CR or a lone LF.
        if (i < n && texto[i] == QLatin1Char('\r')) {
            ++i;
            if (i < n && texto[i] == QLatin1Char('\n')) ++i;
        } else if (i < n && texto[i] == QLatin1Char('\n')) {
            ++i;
        }
        out << fromFields(fields);
    }
    return out;
}

QList<ConexionRegistrada> leer(const QString& ruta) {
    QFile file(ruta);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("No se puede leer el archivo ") +
                                                                 ruta + QStringLiteral(": ") +
                                                                 file.errorString());
    // The whole file is read at once and decoded before parsing.
    return leerTexto(platform::fromCp1252(file.readAll()));
}

// The pointer is into `bases` and stays valid only while that list lives unchanged.
const ConexionRegistrada* buscar(const QList<ConexionRegistrada>& bases, const QString& nombre) {
    const QString wanted = trimBlanks(nombre);
    for (const auto& b : bases)
        if (trimBlanks(b.Nombre) == wanted) return &b;
    return nullptr;
}

// Line ends become blanks before trimming. For example, `a,b` is written as `"a,b"`, and `say
// "hi"` is written as `"say ""hi"""`.
QString campoArchivo(const QString& valor) {
    QString v = valor;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = trimBlanks(v);
    const bool quote = v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) ||
                       (!v.isEmpty() && (isBlank(v.front()) || isBlank(v.back())));
    if (!quote) return v;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// The text after the first colon, once trimmed, must be non-empty and all digits. The host and
// port are returned untrimmed: "srv1: 1433" gives "srv1" and " 1433". When the answer is false,
// host and puerto are not touched.
bool separaPuerto(const QString& servidor, QString& host, QString& puerto) {
    const auto colon = servidor.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    const QString rest = servidor.mid(colon + 1).trimmed();
    if (rest.isEmpty()) return false;
    for (QChar c : rest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    host = servidor.left(colon);
    puerto = servidor.mid(colon + 1);
    return true;
}

} // namespace BasesRegistradas
