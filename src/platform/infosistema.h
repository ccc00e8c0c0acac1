#pragma once

#include <QString>

class QObject;

// The suite's system information: names, folders and the common window set-up.
class InfoSistema {
public:
    QString NombrePC() const;
    QString NombreUsuario() const;
    QString CarpetaTemporal() const;
    void PreparaVentana(QObject* form) const;
    // Opens a document or address with its associated program. The window, operation,
    // parameters, folder and show arguments of the original are accepted and ignored.
    void Ejecuta(long window, const QString& operation, const QString& file, const QString& parameters = QString(),
                 const QString& folder = QString(), int show = 1) const;
};
