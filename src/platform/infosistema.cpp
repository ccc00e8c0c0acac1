/*
 * Answers the suite's system-information calls by handing them to the environment functions and
 * the operator layer.
 */
#include "infosistema.h"

#include "environment.h"
#include "operator.h"

QString InfoSistema::NombrePC() const { return platform::environment::computerName(); }
QString InfoSistema::NombreUsuario() const { return platform::environment::userName(); }
QString InfoSistema::CarpetaTemporal() const { return platform::environment::tempFolder(); }
void InfoSistema::PreparaVentana(QObject* form) const { platform::op().prepareForm(form); }

void InfoSistema::Ejecuta(long, const QString&, const QString& file, const QString&, const QString&, int) const {
    // A blank or whitespace-only file name opens nothing.
    if (!file.trimmed().isEmpty()) platform::op().openDocument(file);
}
