/*
 * Stores per-table column widths in CONSULTASLEN.QXT in the program folder, one CP1252 line per
 * table in the form "table","w1|w2|...|". leer parses every line and applies the matching ones to
 * the caller's list. grabar keeps the other tables' lines, appends the table's new line and writes
 * the file whole.
 */
#include "lookup/forms/anchoscolumnas.h"

#include "platform/archivoentero.h"
#include "platform/cp1252.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/regional.h"
#include "platform/utiles.h"

#include <QFile>

namespace AnchosColumnas {

namespace {

struct Registro {
    QString tabla;
    QString anchos;
};

// One field of a delimited record from `pos`: quoted up to the next quote, or bare up to the
// next comma. `pos` ends after the field's comma.
QString campo(const QString& linea, int& pos) {
    // Example: on "CLI","100|200|" the first call gives CLI and leaves pos at 6; the second gives
    // 100|200| and leaves pos at the end. A quoted field is not trimmed and cannot hold a quote.
    const int n = int(linea.size());
    while (pos < n && linea[pos] == QLatin1Char(' '))
        ++pos;
    QString r;
    if (pos < n && linea[pos] == QLatin1Char('"')) {
        const int fin = int(linea.indexOf(QLatin1Char('"'), pos + 1));
        const int hasta = fin < 0 ? n : fin;
        r = linea.mid(pos + 1, hasta - pos - 1);
        pos = hasta + 1;
        const int coma = int(linea.indexOf(QLatin1Char(','), pos));
        pos = coma < 0 ? n : coma + 1;
    } else {
        const int coma = int(linea.indexOf(QLatin1Char(','), pos));
        const int hasta = coma < 0 ? n : coma;
        r = linea.mid(pos, hasta - pos).trimmed();
        pos = coma < 0 ? n : coma + 1;
    }
    return r;
}

QList<Registro> registros(const QByteArray& bytes) {
    QList<Registro> r;
    QString texto = platform::fromCp1252(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        // Blank lines are skipped; a line with only one field gets empty widths.
        if (linea.trimmed().isEmpty()) continue;
        int pos = 0;
        Registro reg;
        reg.tabla = campo(linea, pos);
        reg.anchos = campo(linea, pos);
        r.append(reg);
    }
    return r;
}

QString linea(const QString& tabla, const QString& anchos) {
    return QLatin1Char('"') + tabla + QStringLiteral("\",\"") + anchos + QStringLiteral("\"\r\n");
}

bool iguales(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString archivo() {
    return Utiles().RutaConBarra(platform::environment::programFolder()) + QStringLiteral("CONSULTASLEN.QXT");
}

QString archivoAuxiliar() {
    return Utiles().RutaConBarra(platform::environment::programFolder()) + QStringLiteral("CONSULTASLEN.AUX");
}

// Stk_ma_articulos shares its saved widths with VT_MA_ARTICULOS.
QString tablaGuardada(const QString& tabla) {
    if (tabla.compare(QStringLiteral("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("VT_MA_ARTICULOS");
    return tabla;
}

void leer(const QString& tabla, QList<double>& anchos) {
    QFile f(archivo());
    // A missing or unreadable file leaves the caller's widths as they were.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
    const QList<Registro> todos = registros(f.readAll());
    f.close();
    const Utiles util;
    // Every matching line is applied in turn, so a later one overrides an earlier one.
    for (const Registro& reg : todos) {
        if (!iguales(reg.tabla, tabla)) continue;
        QString resto = reg.anchos;
        for (int k = 0; k < anchos.size(); ++k) {
            // Each width needs its trailing bar: for "100|200|" and three columns, columns 0 and 1
            // get 100 and 200, and column 2 keeps its value.
            const int barra = int(resto.indexOf(QLatin1Char('|')));
            // A record shorter than the list gives its widths to the first columns only.
            if (barra < 0) break;
            anchos[k] = util.TextoAMoneda(resto.left(barra)).toDouble();
            resto = resto.mid(barra + 1);
        }
    }
}

QString textoAncho(double ancho) {
    // Passing through float drops digits beyond single precision before formatting.
    return platform::formatNumber(double(float(ancho)));
}

void grabar(const QString& tabla, const QList<double>& anchos) {
    const QString f = archivo();
    QByteArray salida;
    QFile viejo(f);
    if (viejo.exists()) {
        // An existing file that cannot be opened stops the save before anything is written.
        if (!viejo.open(QIODevice::ReadOnly))
            throw platform::Error(platform::err::PathFileAccess,
                                  QStringLiteral("Error de acceso a ruta o archivo"));
        for (const Registro& reg : registros(viejo.readAll()))
            if (!iguales(reg.tabla, tabla)) salida += platform::toCp1252(linea(reg.tabla, reg.anchos));
        viejo.close();
    }
    QString valores;
    for (double w : anchos)
        valores += textoAncho(w) + QLatin1Char('|');
    salida += platform::toCp1252(linea(tabla, valores));

    // Whole or not at all: on a full disk the old widths stay as they were.
    platform::archivo::escribirEntero(f, salida);
}

} // namespace AnchosColumnas
