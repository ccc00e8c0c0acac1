#pragma once

#include "platform/db/resultset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace articulos {

// The articles of many lines (a voucher's) and their unit equivalences, read at once, so that
// the article finder and the unit conversions answer from memory what they would otherwise ask
// line by line. The read is keyed by the codes as the lines store them, and the database matches
// the articles and equivalences to each code with its own comparison (case, accents, trailing
// blanks). An answer comes from memory only when it is surely the one the database would give:
// the key asked is one of those codes, character for character, and the rows leave no doubt.
// Anything else is for the caller to ask the database, as without the read.
class Leidos {
public:
    // Reads the articles and the unit equivalences of the codes that `codigos` gives: a query of
    // one column, named IdArticulo, such as the voucher lines' codes. Two queries on the main
    // connection. A read that did not open has been told by the database class: the caller's
    // procedure leaves (platform::PasoAbandonado), and nothing read is kept.
    void lee(const QString& codigos);
    bool leido() const { return leido_; }

    // The row of "SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE IDARTICULO = " + `clave`
    // (the code right-aligned to 25, as the finder sends it) when that is one row the read holds;
    // nullptr when the read cannot tell. Its fields are campos(), the same list for every row.
    const QVariantList* articulo(const QString& clave) const;
    const QList<platform::db::FieldInfo>& campos() const { return campos_; }
    // Where the finder's fields are among campos(), as a look-up by name finds them; -1 for none.
    struct Columnas {
        int idArticulo = -1, descripcion = -1, udBase = -1, unidad = -1;
    };
    const Columnas& columnas() const { return columnas_; }
    // The article's IDUNIDAD, as the row holds it; nothing when the read cannot tell.
    std::optional<QVariant> unidad(const QString& clave) const;

    // What the look-up "SELECT * FROM S_TA_EQUIV WHERE IdArticulo = `articulo` AND IDUNIDAD =
    // `desde` AND IDUNIDAD_EQUIV = `hasta`" (the keys aligned as sent) would find: whether the
    // read can tell, whether there is a row, and its Coeficiente.
    struct Ruta {
        bool sabida = false;
        bool hay = false;
        QVariant coeficiente;
    };
    Ruta ruta(const QString& articulo, const QString& desde, const QString& hasta) const;
    // Whether the article (aligned key) has any unit equivalence; nothing when the read cannot tell.
    std::optional<bool> tieneEquivalencias(const QString& articulo) const;

private:
    void leer(const QString& codigos);

    struct Equivalencia {
        QString desde, hasta;
        QString desdeHolgada, hastaHolgada; // as compared loosely (see ruta)
        QVariant coeficiente;
    };

    bool leido_ = false;
    QList<platform::db::FieldInfo> campos_;
    Columnas columnas_;
    // The rows of each code; a code matched by more than one article is left to the database.
    QHash<QString, QList<QVariantList>> articulos_;
    // Every code read, with its equivalences (none for an article without any).
    QHash<QString, QList<Equivalencia>> equivalencias_;
};

} // namespace articulos
