#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One saved lookup definition of "consultas.qxt": a fixed record of 1202 bytes in the
// Windows-1252 code page, every text left-aligned and blank-filled to its width.
struct RegConsulta {
    static constexpr int AnchoTitulo = 100;
    static constexpr int AnchoTabla = 100;
    static constexpr int AnchoCampos = 500;
    static constexpr int AnchoCondicion = 500;
    static constexpr int AnchoFinLinea = 2;
    static constexpr int Largo = AnchoTitulo + AnchoTabla + AnchoCampos + AnchoCondicion + AnchoFinLinea;

    QString Titulo;    // the lookup's title
    QString Tabla;     // the table or view to query
    QString Campos;    // "|" before each field name and after the last one
    QString Condicion; // a condition for the WHERE clause
    QString FinLinea = QStringLiteral("\r\n");

    // The record as it lies on disk: exactly Largo bytes, longer texts cut to their width.
    QByteArray aBytes() const;
    // A record read back from Largo bytes; fields keep their blank fill.
    static RegConsulta desdeBytes(const QByteArray& bytes);
    // Tabla without the characters of code 0 and 255 and trimmed: what a lookup name is
    // compared with.
    QString tablaLimpia() const;
    // The first record of the file at `ruta` whose table is `tabla` (trimmed, case ignored).
    // Nothing when none matches or the file cannot be read; a piece at the end shorter than a
    // record is not a record.
    static std::optional<RegConsulta> buscar(const QString& ruta, const QString& tabla);
};

// Removes the characters of code 0 and 255 (fill left by other writers) and trims.
QString quitaRelleno(const QString& text);
