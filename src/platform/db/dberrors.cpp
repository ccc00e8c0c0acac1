#include "dberrors.h"

namespace platform::db {

const ErrorItem& Errors::Item(int index) const {
    if (index < 0 || index >= items_.size())
        throw platform::Error(code::ItemNotFound,
                              QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                             "nombre o el ordinal pedido."),
                              QStringLiteral("ADODB.Errors"));
    return items_[index];
}

platform::Error DbFailure::toError() const {
    if (items.isEmpty()) return platform::Error(code::GeneralFailure, QStringLiteral("Error no especificado"));
    return platform::Error(items.first().number, items.first().description, items.first().source);
}

platform::Error adoError(int number, const QString& description) {
    return platform::Error(number, description, QStringLiteral("ADODB.Connection"));
}

} // namespace platform::db
