#include "articulos/leidos.h"

#include "data/pasos.h"

#include "platform/db/recordset.h"

namespace articulos {

using platform::db::Recordset;

namespace {

// A text as compared loosely: letters and digits only, without case or accents. Codes equal
// for the database are equal here, so a unit pair with no loose match has no row at all.
QString holgada(const QString& texto) {
    const QString d = texto.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.isLetterOrNumber()) out += c;
    return out.toCaseFolded();
}

} // namespace

void Leidos::lee(const QString& codigos) {
    *this = Leidos();
    Leidos nuevo;
    nuevo.leer(codigos);
    *this = std::move(nuevo);
}

void Leidos::leer(const QString& codigos) {
    const QString desde = QStringLiteral(" FROM (") + codigos + QStringLiteral(") L ");
    // The article's row as the finder selects it, and the code it answers, last.
    Recordset rs;
    abrirEnPaso(QStringLiteral("SELECT A.*,A.IDUNIDAD AS UDBASE,L.IdArticulo AS CODIGO_LEIDO") + desde +
                    QStringLiteral("INNER JOIN V_MA_ARTICULOS A ON A.IDARTICULO = L.IdArticulo"),
                rs);
    const int n = rs.FieldCount() - 1;
    campos_ = rs.fieldInfos().mid(0, n);
    const auto columna = [this](QLatin1String nombre) {
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_.at(i).name.compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    columnas_.idArticulo = columna(QLatin1String("IdArticulo"));
    columnas_.descripcion = columna(QLatin1String("Descripcion"));
    columnas_.udBase = columna(QLatin1String("UdBase"));
    columnas_.unidad = columna(QLatin1String("IDUNIDAD"));
    const long filas = rs.RecordCount();
    articulos_.reserve(filas);
    for (long f = 0; f < filas; ++f) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i)
            fila << rs.storedAt(f, i);
        articulos_[rs.storedAt(f, n).toString()] << fila;
    }
    rs.Close();

    abrirEnPaso(QStringLiteral("SELECT L.IdArticulo,E.IdArticulo AS ARTICULO_EQUIV,E.IDUNIDAD,E.IDUNIDAD_EQUIV,"
                               "E.Coeficiente") +
                    desde +
                    QStringLiteral("LEFT JOIN S_TA_EQUIV E WITH (NOLOCK) ON E.IdArticulo = L.IdArticulo"),
                rs);
    const long equivalencias = rs.RecordCount();
    for (long f = 0; f < equivalencias; ++f) {
        QList<Equivalencia>& del = equivalencias_[rs.storedAt(f, 0).toString()];
        if (rs.storedAt(f, 1).isNull()) continue;
        Equivalencia e;
        e.desde = rs.storedAt(f, 2).toString();
        e.hasta = rs.storedAt(f, 3).toString();
        e.desdeHolgada = holgada(e.desde);
        e.hastaHolgada = holgada(e.hasta);
        e.coeficiente = rs.storedAt(f, 4);
        del << e;
    }
    rs.Close();
    leido_ = true;
}

const QVariantList* Leidos::articulo(const QString& clave) const {
    const auto it = articulos_.constFind(clave);
    return it != articulos_.constEnd() && it->size() == 1 ? &it->front() : nullptr;
}

std::optional<QVariant> Leidos::unidad(const QString& clave) const {
    const QVariantList* fila = articulo(clave);
    if (!fila || columnas_.unidad < 0) return std::nullopt;
    return fila->at(columnas_.unidad);
}

// Every stored row of the article is here. No row loosely equal on both units: none at all. One,
// equal character for character: that row, and no other can match. Otherwise the database says.
Leidos::Ruta Leidos::ruta(const QString& articulo, const QString& desde, const QString& hasta) const {
    Ruta r;
    const auto it = equivalencias_.constFind(articulo);
    if (it == equivalencias_.constEnd()) return r;
    const Equivalencia* unica = nullptr;
    int parecidas = 0;
    const QString d = holgada(desde), h = holgada(hasta);
    for (const Equivalencia& e : *it)
        if (e.desdeHolgada == d && e.hastaHolgada == h) {
            ++parecidas;
            unica = &e;
        }
    if (parecidas == 0) {
        r.sabida = true;
        return r;
    }
    if (parecidas == 1 && unica->desde == desde && unica->hasta == hasta) {
        r.sabida = r.hay = true;
        r.coeficiente = unica->coeficiente;
    }
    return r;
}

std::optional<bool> Leidos::tieneEquivalencias(const QString& articulo) const {
    const auto it = equivalencias_.constFind(articulo);
    if (it == equivalencias_.constEnd()) return std::nullopt;
    return !it->isEmpty();
}

} // namespace articulos
