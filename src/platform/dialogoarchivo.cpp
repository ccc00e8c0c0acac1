/*
 * Shows the operator's open-file prompt and keeps the chosen path or the cancellation.
 */
#include "dialogoarchivo.h"

#include "operator.h"

void DialogoArchivo::MuestraAbrir() {
    const auto chosen = platform::op().openFile(Titulo, Filtro);
    Cancelado = !chosen.has_value();
    NombreArchivo = chosen.value_or(QString());
}
