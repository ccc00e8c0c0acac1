#pragma once

#include <QString>

// The suite's open-file dialog.
class DialogoArchivo {
public:
    QString Titulo;
    QString Filtro;
    QString NombreArchivo; // full path chosen
    bool Cancelado = false;

    void MuestraAbrir();
};
