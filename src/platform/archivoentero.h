#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Files written whole or not at all. Every write, the flush to disk and the close are checked;
// on any failure the file is left exactly as it was and an Error is raised (61 when the disk is
// full, 75 otherwise) whose description names the file and the cause, for the operator.
namespace archivo {

// The new content of `ruta`: written into a temporary file beside it, which then takes the
// old one's place. An existing file keeps its permissions; a new one gets the user's default.
void escribirEntero(const QString& ruta, const QByteArray& datos);

// `datos` added at the end of `ruta` (made when missing): a write that stops part-way is cut
// back, so no half line is ever left.
void agregarEntero(const QString& ruta, const QByteArray& datos);

} // namespace archivo

} // namespace platform
