#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// What the lookup service needs of its two dialogs. The forms library registers factories for
// the real windows (registrarDialogosConsulta(), called from main); without them a plain request
// object is shown through the modal seam, where a test (or nothing) answers it.
//
// A collection that is "none" (released, as after a cancel) is an empty optional.

// One row of a plain option list: its text and whether it starts ticked.
struct FilaConsulta {
    QString Texto;
    bool Marcada = false;
};

// The public variables both dialogs share.
struct VariablesConsulta {
    QString sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QVariantList> Cantidades;
    bool UsaCantidades = false;
};

// The list dialog, Lib_FrmCons3.
class ConsultaDialogo : public VariablesConsulta {
public:
    virtual ~ConsultaDialogo() = default;

    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    QString MuestraStock;
    std::optional<QVariantList> Valores;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // Loads the dialog with the variables set so far (runs the query when sql is not blank;
    // Valores and Cantidades become new empty collections). Loading twice reloads.
    virtual void cargar() = 0;
    // Shows it modally (loading it first when it is not loaded) and returns once it has hidden.
    virtual void mostrar() = 0;
    // Unloads it; saves the column widths when GrabarCfg is set.
    virtual void descargar() = 0;

    // Plain option lists (the dialog loaded with an empty sql): the caption and the only column
    // header become titulo, "&Nueva Busqueda" is hidden, the list's check boxes follow
    // CheckBoxes, search box 0 and the column take the list's width, and the rows replace the
    // list's rows in order.
    virtual void llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) = 0;
    // The dialog's width, and the screen's, in twips.
    virtual void fijarAncho(int twips) = 0;
    virtual int anchoPantalla() const = 0;
};

// The tree dialog, Lib_FrmCons3Tree.
class ConsultaArbolDialogo : public VariablesConsulta {
public:
    virtual ~ConsultaArbolDialogo() = default;

    std::optional<QStringList> Valores;

    // Shows it modally (loading it) and returns once it has hidden.
    virtual void mostrar() = 0;
    // Unloads it.
    virtual void descargar() = 0;
};

using ConsultaDialogoFactory = std::function<std::unique_ptr<ConsultaDialogo>()>;
using ConsultaArbolFactory = std::function<std::unique_ptr<ConsultaArbolDialogo>()>;

// An empty factory puts the plain request object back.
void setConsultaDialogoFactory(ConsultaDialogoFactory factory);
void setConsultaArbolFactory(ConsultaArbolFactory factory);

std::unique_ptr<ConsultaDialogo> crearConsultaDialogo();
std::unique_ptr<ConsultaArbolDialogo> crearConsultaArbolDialogo();

// The plain request objects, public so that a modal handler can read what the service asked.
class SolicitudConsulta final : public QObject, public ConsultaDialogo {
    Q_OBJECT
public:
    // What the service set up for a plain option list.
    QString Titulo;
    QList<FilaConsulta> Filas;
    int Ancho = 0;
    // Stands for the screen; 1024 pixels of 15 twips unless a test says otherwise.
    static inline int AnchoPantalla = 15360;
    bool Cargada = false;

    void cargar() override;
    void mostrar() override;
    void descargar() override { Cargada = false; }
    void llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) override;
    void fijarAncho(int twips) override { Ancho = twips; }
    int anchoPantalla() const override { return AnchoPantalla; }
};

class SolicitudConsultaArbol final : public QObject, public ConsultaArbolDialogo {
    Q_OBJECT
public:
    void mostrar() override;
    void descargar() override {}
};
