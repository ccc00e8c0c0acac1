/*
 * Turns a value read from the database into the program's zone-free date-time, and builds the
 * type-mismatch error for a value that holds no date.
 */
#include "fechahora.h"

#include "db/resultset.h"

namespace platform {

QDateTime fechaHoraDe(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        // fechaHora takes the held day and time as they are and relabels them in no zone.
        return fechaHora(*static_cast<const QDateTime*>(valor.constData()));
    case QMetaType::QDate:
        return fechaHora(*static_cast<const QDate*>(valor.constData()));
    case QMetaType::QString: {
        const QVariant leida = db::dateFromStored(valor);
        // Anything dateFromStored does not return as a date-time gives an invalid result.
        return leida.typeId() == QMetaType::QDateTime ? leida.toDateTime() : QDateTime();
    }
    default:
        return QDateTime();
    }
}

Error sinFecha(const QVariant& valor) {
    // Only a text value is quoted in the message; other kinds get the general wording.
    const QString texto = valor.typeId() == QMetaType::QString ? valor.toString().trimmed() : QString();
    return Error(
        err::TypeMismatch,
        (texto.isEmpty()
             ? QStringLiteral("Falta la fecha: el valor está vacío o no es una fecha válida.")
             : QStringLiteral("Falta la fecha: \"") + texto + QStringLiteral("\" no es una fecha válida.")) +
            QStringLiteral(" No se escribió nada en la base de datos."));
}

} // namespace platform
