#pragma once

#include <QList>
#include <QString>

// The registered-connections file "BASES.TXT" of the program folder: one connection a line,
// five comma-separated fields, Windows-1252, CR LF.
namespace BasesRegistradas {

// One line of the file.
struct ConexionRegistrada {
    QString Nombre;        // display name, the key a line is found by
    QString Base;          // database
    QString Usuario;       // database login (the database again)
    QString ClaveGuardada; // the login password in its stored form
    QString Servidor;      // server as typed, maybe with ":" port

    // The password in plain text; a field that was never sealed is taken as it stands.
    QString clave() const;
};

// The program folder's "BASES.TXT".
QString rutaArchivo();

// The lines of a file's text. A field ends at a comma or a line end (CR LF, CR or LF); blanks
// before a field are skipped; a field that starts with a double quote runs to the next lone
// double quote ("" inside stands for one) or the line end. Lines with fewer than five fields
// read the missing ones as empty, further fields are ignored.
QList<ConexionRegistrada> leerTexto(const QString& texto);
// The same from the file. A missing file has no lines; one that cannot be read raises 75.
QList<ConexionRegistrada> leer(const QString& ruta);
// The first line whose display name, trimmed, equals `nombre` trimmed (case counts).
const ConexionRegistrada* buscar(const QList<ConexionRegistrada>& bases, const QString& nombre);

// A field as written: trimmed of blanks, line ends turned into blanks, and between double
// quotes when it holds a comma or a double quote (so that it reads back the same).
QString campoArchivo(const QString& valor);

// The server part of a display name or of a chosen connection, and its port: "srv1:1433"
// gives "srv1" and "1433". Only digits after the first ":" are a port, so a server text such
// as "sqlite:/datos" stays whole.
bool separaPuerto(const QString& servidor, QString& host, QString& puerto);

} // namespace BasesRegistradas
