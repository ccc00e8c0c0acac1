#pragma once

#include <QString>

// One column of a statement under construction: its name and its value as a finished SQL
// literal (a quoted text, a bare number or the word Null).
struct ParCampoValor {
    QString Campo;
    QString Valor;

    bool operator==(const ParCampoValor&) const = default;
};
