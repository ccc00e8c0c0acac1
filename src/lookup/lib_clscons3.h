#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "regconsulta.h"

#include <memory>
#include <optional>

class ConsultaArbolDialogo;
class ConsultaDialogo;
class Utiles;

// The lookup service: turns a table name or a statement into one SELECT, shows the list (or
// tree) dialog with it and leaves the choice in its public members. No operation passes an
// error to its caller; a failing step is skipped.
class Lib_ClsCons3 {
public:
    // Reads the lookup settings of group "DATOS"; a setting that cannot be read is skipped.
    Lib_ClsCons3();
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // Colours of the four stock levels of article rows: the settings as text, 0 when empty.
    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    // "MostrarStockenConsultas" as read; "SI" turns the stock colouring on.
    QString MuestraStock;
    // Further columns whose values a caller wants back (emptied by every lookup), and the
    // values returned. A collection the dialog released (a cancel) comes back empty.
    QStringList CmpsDevueltos;
    QVariantList Valores;
    // The list dialog's quantities after the last list lookup.
    QVariantList Cantidades;
    // The next lookup shows check boxes; cleared after every lookup.
    bool Checks = false;
    // The CampoDevuelto value of the chosen row; the empty text when nothing was chosen.
    QVariant ValorDevuelto;

    // The connection string handed to the list dialog; empty takes the main connection's.
    QString gConnString;
    QString gRutaMascaraConsultas;
    // Lookups by table name take their definition from the file at gRutaMascaraConsultas.
    bool gUsarMascarasConsultas = false;
    // The list dialog takes quantities; kept from one lookup to the next.
    bool UsaCantidades = false;
    // The column whose value comes back in ValorDevuelto; cleared after every lookup.
    QString CampoDevuelto;

    // Runs one lookup. `sql` is a table or view name or a whole statement (anything holding
    // "SELECT"). `CmpsDevueltos` (usually this object's own) is emptied; CampoBusqueda and
    // Where come back as the statement used them.
    void ConsultaSearch(const QString& sql, QStringList* devueltos, const QString& Clave,
                        QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional = QString(),
                        bool TreeView = false, const QString& ValoresDefault = QString());

    // Plain lists in the list dialog. The options come as the elements of Opc, or as the
    // elements of its first element when that is itself a list.
    // Every option starts with its mark ("1" ticked); the ticked ones are left in Valores.
    void CheckOpciones(const QString& Titulo, const QVariant& devueltos, const QVariantList& Opc);
    // The chosen option, or the empty text.
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);
    // The chosen line of a text file, or the empty text.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QVariant& Separador = QVariant());
    void GrabaConsultaDefault() {}

    // "UsaConsultaLike" was "SI": the list dialog searches with LIKE.
    bool usaConsultaLike() const { return usaConsultaLike_; }

private:
    // The statement of a lookup; nothing when the lookup is refused.
    std::optional<QString> construirSentencia(const QString& sql, QString& CampoBusqueda, QString& Where,
                                              const QString& SentenciaOpcional);
    QString consultaPorDefecto(const QString& sql, QString& CampoBusqueda, const QString& Where, int n,
                               const QString& SentenciaOpcional);
    void mostrarLista(const QString& sentencia, QStringList* devueltos, const QString& Clave,
                      const QString& CampoBusqueda, const QString& ValoresDefault);
    void mostrarArbol(const QString& sentencia);
    void finDeConsulta(QStringList* devueltos);
    enum class Lista { Checks, Menu, Archivo };
    QString lista(Lista tipo, const QString& Titulo, const QStringList& textos);
    Utiles& util();

    bool usaConsultaLike_ = false;
    RegConsulta reg_;
    std::unique_ptr<Utiles> util_;
};

namespace ModGlobal {
// The one lookup service of the program, created on first use and kept until it ends.
Lib_ClsCons3& gConsultas();
} // namespace ModGlobal
