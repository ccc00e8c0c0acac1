/*
 * Builds the lines of the database error log, writes them, and asks the operator about an error.
 * ask shows the error's message, or throws instead while an operation done whole is running. line
 * joins the time, routine, error text and the Spanish word for the answer code, and append writes
 * that line in CP1252 with CRLF. touch only opens the file for appending.
 */
#include "errorlog.h"

#include "platform/archivoentero.h"
#include "platform/blanks.h"
#include "platform/cp1252.h"
#include "platform/operacionentera.h"
#include "platform/operator.h"

#include <QFile>
#include <QSet>

namespace errorlog {

QString answerWord(int code) {
    using namespace platform::answer;
    switch (code) {
    case Retry: return QStringLiteral("Reintentar");
    case Ignore: return QStringLiteral("Ignorar");
    case Abort: return QStringLiteral("Abortar");
    case Cancel: return QStringLiteral("Cancelar");
    case Yes: return QStringLiteral("Sí");
    case No: return QStringLiteral("No");
    // Codes outside these six give an empty word, so the log line ends after "Respondió : ".
    default: return QString();
    }
}

QString messageText(const platform::Error& error) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.number()) + QStringLiteral(") ") +
           error.description().trimmed();
}

QString line(const QDateTime& when, const QString& routine, const platform::Error& error, int answer) {
    // Trailing blanks are trimmed from the routine, and an empty routine leaves nothing between
    // "Rutina:" and "Mensaje".
    const QString routinePart = routine.isEmpty() ? QString() : QStringLiteral("- ") + platform::trimRightBlanks(routine);
    // The date is written month first, then day and year, followed by the 24-hour time.
    return when.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') + when.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(" Rutina: ") + routinePart + QStringLiteral(" Mensaje ") + messageText(error) +
           QStringLiteral(" Respondió : ") + answerWord(answer);
}

bool append(const QString& path, const QString& text) {
    // The whole line or nothing: a full disk never leaves half a line behind.
    try {
        platform::archivo::agregarEntero(path, platform::toCp1252(text) + QByteArrayLiteral("\r\n"));
        return true;
    } catch (const platform::Error& e) {
        // The operator has seen the error itself; the log's own failure is said once per run.
        static QSet<QString> dichos;
        // The set is static and keyed by path, so each path reports its failure once for the whole
        // run.
        if (!dichos.contains(path)) {
            dichos.insert(path);
            platform::op().msgBox(e.description(), platform::mb::OKOnly | platform::mb::Exclamation,
                                  QStringLiteral("Registro de errores"));
        }
        return false;
    }
}

bool touch(const QString& path) {
    QFile file(path);
    // Append mode creates a missing file without truncating an existing one, and QFile closes the
    // file when it goes out of scope.
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

int ask(const platform::Error& error, int buttons, const QString& routine, const QString& titleTail) {
    // Inside an operation done whole nothing is asked: the failure ends the operation.
    if (platform::OperacionEntera::enCurso()) throw platform::FallaDeOperacion{error, routine};
    const QString routinePart = routine.isEmpty() ? QString() : QStringLiteral(" - ") + routine;
    const QString title = error.source() + routinePart + titleTail;
    return platform::op().msgBox(messageText(error), buttons, title);
}

} // namespace errorlog
