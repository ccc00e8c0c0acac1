#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The lookup service. This is the part that start-up and the default definitions file use:
// its creation settings and the variables that point it at a connection and a definitions
// file.
class Lib_ClsCons3 {
public:
    // Reads the lookup settings of group "DATOS"; a setting that cannot be read is skipped.
    Lib_ClsCons3();

    // Colours of the four stock levels of article rows: the settings as text, 0 when empty.
    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    // "MostrarStockenConsultas" as read; "SI" turns the stock colouring on.
    QString MuestraStock;
    // Further columns whose values a caller wants back, and the values returned.
    QStringList CmpsDevueltos;
    QVariantList Valores;

    // The connection string handed to the list dialog; empty takes the main connection's.
    QString gConnString;
    // Lookups by table name take their definition from the file at gRutaMascaraConsultas.
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;

    // "UsaConsultaLike" was "SI": the list dialog searches with LIKE.
    bool usaConsultaLike() const { return usaConsultaLike_; }

private:
    bool usaConsultaLike_ = false;
};

namespace ModGlobal {
// The one lookup service of the program, created on first use and kept until it ends.
Lib_ClsCons3& gConsultas();
} // namespace ModGlobal
