/*
 * Builds the program's error objects, filling a missing source with the application's name and
 * keeping the what() text in step with the number, description and statement.
 */
#include "error.h"

#include <QCoreApplication>

namespace platform {

Error::Error(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    if (source_.isEmpty()) source_ = defaultErrorSource();
    what_ = QStringLiteral("(%1) %2").arg(number_).arg(description_).toStdString();
}

void Error::setSentencia(const QString& sentencia) {
    sentencia_ = sentencia;
    // The text is rebuilt from scratch, so a second call replaces the earlier statement rather
    // than adding to it.
    what_ = QStringLiteral("(%1) %2").arg(number_).arg(description_).toStdString();
    if (!sentencia_.isEmpty()) what_ += "\n  en: " + sentencia_.toStdString();
}

QString defaultErrorSource() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("cotizaciones") : name;
}

} // namespace platform
