#pragma once

#include <QString>

// The suite's environment object: start-up tells it the program folder.
class Entorno {
public:
    QString Carpeta;
};
