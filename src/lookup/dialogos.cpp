/*
 * Holds the factories for the two lookup dialogs in function-local statics and builds dialogs from
 * them. Without a factory it falls back to the plain request objects, which record what they were
 * given and hand themselves to the modal seam.
 */
#include "lookup/dialogos.h"

#include "platform/operator.h"

namespace {

ConsultaDialogoFactory& listaFactory() {
    static ConsultaDialogoFactory factory;
    return factory;
}

ConsultaArbolFactory& arbolFactory() {
    static ConsultaArbolFactory factory;
    return factory;
}

} // namespace

void setConsultaDialogoFactory(ConsultaDialogoFactory factory) {
    listaFactory() = std::move(factory);
}
void setConsultaArbolFactory(ConsultaArbolFactory factory) {
    arbolFactory() = std::move(factory);
}

std::unique_ptr<ConsultaDialogo> crearConsultaDialogo() {
    if (listaFactory()) return listaFactory()();
    return std::make_unique<SolicitudConsulta>();
}

std::unique_ptr<ConsultaArbolDialogo> crearConsultaArbolDialogo() {
    if (arbolFactory()) return arbolFactory()();
    return std::make_unique<SolicitudConsultaArbol>();
}

// Like the real load: fresh result collections every time.
void SolicitudConsulta::cargar() {
    // Reloading replaces both collections, so the results of an earlier show are dropped.
    Valores = QVariantList();
    Cantidades = QVariantList();
    Cargada = true;
}

void SolicitudConsulta::mostrar() {
    if (!Cargada) cargar();
    platform::showModal(this);
}

void SolicitudConsulta::llenarLista(const QString& titulo, const QList<FilaConsulta>& filas) {
    Titulo = titulo;
    Filas = filas;
}

void SolicitudConsultaArbol::mostrar() {
    // Each show starts with an empty result list.
    Valores = QStringList();
    platform::showModal(this);
}
