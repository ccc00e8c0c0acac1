#pragma once

#include "error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace platform {

// A date of the program is a day and a time in no zone, as the database keeps it. Qt's local
// time has no 00:00 on a day whose midnight the clock skips (Chile, Paraguay), no 02:30 on a
// spring day in Europe, and one of two readings of a repeated hour: such a date-time is invalid
// and its text empty. A QDateTime labelled UTC holds every day and time as they are, compares
// and shifts by days without a zone, and is formatted from its parts. Every date the program
// forms or reads is made by these functions; no date of the program is local time.
inline QDateTime fechaHora(const QDate& dia, const QTime& hora = QTime(0, 0)) {
    if (!dia.isValid() || !hora.isValid()) return QDateTime();
    return QDateTime(dia, hora, Qt::UTC);
}
// The same day and time, whatever zone `leida` was made in (a reading of the workstation's clock,
// a test's date: a local time that its zone skips is invalid, yet keeps its day and time);
// invalid when it has no valid day or time.
inline QDateTime fechaHora(const QDateTime& leida) { return fechaHora(leida.date(), leida.time()); }
// The date a value holds: a date-time, a day (at midnight), or a text in a form the database
// stores ("YYYY-MM-DD", with " HH:MM:SS" or "T", with or without milliseconds). Invalid for
// Null and anything else.
QDateTime fechaHoraDe(const QVariant& valor);

// Error 13 for a value that should be a date and holds none (an empty or invalid date): it is
// refused before any statement is built or sent, never written as an empty text, which the
// server reads as 1 January 1900. Null is no such value: it is written as NULL.
Error sinFecha(const QVariant& valor);

} // namespace platform
