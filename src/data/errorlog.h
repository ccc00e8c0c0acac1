#pragma once

#include "platform/error.h"

#include <QDateTime>
#include <QString>

// The error log "QXERR.LOG" and the message box that the error routines show.
namespace errorlog {

// "Reintentar", "Ignorar", ... for an answer code; empty for OK and anything unknown.
QString answerWord(int code);
// "Ha ocurrido el Siguiente Error (N) description"
QString messageText(const platform::Error& error);
// One log line, without its line end.
QString line(const QDateTime& when, const QString& routine, const platform::Error& error, int answer);
// Appends the line with CR LF in Windows-1252, whole or not at all. False when the file cannot
// be written; the operator is told so the first time in the run.
bool append(const QString& path, const QString& line);
// Creates the file when missing without writing to it. False when it cannot.
bool touch(const QString& path);
// Shows the message box of an error routine and returns the answer code. Inside an operation
// done whole (platform::OperacionEntera) it throws platform::FallaDeOperacion instead.
// `titleTail` is " Aviso al operador!!! - 5 " or " Aviso al operador!!! - 2 ".
int ask(const platform::Error& error, int buttons, const QString& routine, const QString& titleTail);

} // namespace errorlog
