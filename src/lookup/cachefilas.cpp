/*
 * Keeps a list's rows as owned copies indexed by source row, formatted lazily, plus an optional
 * order mapping list positions to source rows. Rows come whole through llenar or in pieces from an
 * Origen: leerTramo asks for kTramo more, crecer grows the slots and extends the kept search texts
 * and the sort order, and fila, texto and buscar read on through asegurar as far as they need.
 */
#include "lookup/cachefilas.h"

#include <algorithm>
#include <stdexcept>

void CacheFilas::fijarOrigen(std::unique_ptr<Origen> origen) {
    vaciar();
    origen_ = std::move(origen);
    // The search starts on the first column.
    claves_[0];
    // Takes in any rows the new source has already read.
    crecer();
}

void CacheFilas::llenar(const QList<Fila>& filas) {
    vaciar();
    fuente_.reserve(size_t(filas.size()));
    for (const Fila& f : filas)
        fuente_.push_back(std::make_unique<Fila>(f));
    // Every row is already formatted and there is no source, so completa() holds and buscar
    // compares the rows' own texts.
    formateadas_ = int(filas.size());
}

void CacheFilas::vaciar() {
    origen_.reset();
    fuente_.clear();
    orden_.clear();
    claves_.clear();
    formateadas_ = 0;
}

void CacheFilas::crecer() {
    const int antes = cantidad();
    // New slots stay null until their row is formatted.
    if (origen_) fuente_.resize(size_t(std::max(origen_->leidas(), 0)));
    // The new rows' search texts, while the rows are at hand. A column whose texts cannot be
    // read is left to the search that asks for it.
    if (cantidad() > antes) {
        // The column numbers are copied first because a failing column erases its own map entry,
        // which would break a walk over the map.
        std::vector<int> columnas;
        for (const auto& c : claves_)
            columnas.push_back(c.first);
        for (int col : columnas) {
            try {
                clavesHastaAhora(col);
            } catch (...) {
            }
        }
    }
    // Rows read after a sort follow the sorted ones in their own order.
    for (size_t i = orden_.size(); !orden_.empty() && i < fuente_.size(); ++i)
        orden_.push_back(int(i));
    if (cantidad() > antes && alLeer) alLeer(antes, cantidad());
}

bool CacheFilas::leerTramo() {
    if (completa()) return false;
    const int antes = cantidad();
    // Progress is judged by the row count, not by what leerMas returns.
    origen_->leerMas(kTramo);
    crecer();
    return cantidad() > antes;
}

bool CacheFilas::asegurar(int r) {
    // Example: with 10 rows known and full pieces from the source, r = 100 reads twice, to 74 and
    // then 138 rows. A negative r never reads and gives false.
    while (r >= cantidad())
        if (!leerTramo()) return false;
    return r >= 0;
}

void CacheFilas::leerTodas() {
    while (leerTramo()) {
    }
}

const CacheFilas::Fila& CacheFilas::fila(int r) {
    return editable(r);
}

CacheFilas::Fila& CacheFilas::editable(int r) {
    if (!asegurar(r)) throw std::out_of_range("CacheFilas: no such row");
    std::unique_ptr<Fila>& f = fuente_.at(size_t(indiceFuente(r)));
    if (!f) {
        f = std::make_unique<Fila>(origen_->fila(indiceFuente(r)));
        ++formateadas_;
    }
    return *f;
}

QString CacheFilas::texto(int r, int col) {
    if (!asegurar(r)) return QString();
    const int i = indiceFuente(r);
    if (const std::unique_ptr<Fila>& f = fuente_.at(size_t(i)))
        return col >= 0 && col < f->textos.size() ? f->textos[col] : QString();
    return origen_ ? origen_->texto(i, col) : QString();
}

std::vector<QString>& CacheFilas::clavesHastaAhora(int col) {
    std::vector<QString>& claves = claves_[col];
    try {
        if (origen_)
            while (claves.size() < fuente_.size())
                claves.push_back(origen_->clave(int(claves.size()), col));
    } catch (...) {
        // Dropping the column's partial texts makes the next call start again from row 0 instead
        // of leaving a gap.
        claves_.erase(col);
        throw;
    }
    return claves;
}

int CacheFilas::buscar(int col, QStringView buscado) {
    if (col < 0) return -1;
    std::vector<QString>& claves = clavesHastaAhora(col);
    const auto empieza = [&buscado](const QString& v) {
        return v.size() >= buscado.size() &&
               QStringView(v).first(buscado.size()).compare(buscado, Qt::CaseInsensitive) == 0;
    };
    // Each asegurar may read a piece, and crecer then extends this column's texts, so the walk
    // keeps finding keys for the new rows.
    for (int r = 0; asegurar(r); ++r) {
        const int i = indiceFuente(r);
        // A row formatted already may have been edited: its own text counts.
        if (const std::unique_ptr<Fila>& f = fuente_[size_t(i)]) {
            if (empieza(col < f->textos.size() ? f->textos[col].trimmed() : QString())) return r;
            continue;
        }
        if (size_t(i) < claves.size() && empieza(claves[size_t(i)])) return r;
    }
    return -1;
}

int CacheFilas::ordenar(int col, bool descendente, int seguir) {
    leerTodas();
    const int n = cantidad();
    // The followed row is remembered by its source index, which sorting does not change.
    const int fuenteSeguida = seguir >= 0 && seguir < n ? indiceFuente(seguir) : -1;
    std::vector<QString> claves(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        claves[size_t(indiceFuente(r))] = texto(r, col);
    // Rows that compare equal keep the order the list had.
    std::vector<int> orden(static_cast<size_t>(n));
    // Starting from the current order rather than the source's is what lets ties keep an earlier
    // sort. Example: source texts b, a, B sorted ascending give 1, 0, 2, and seguir 0 returns 1.
    for (int r = 0; r < n; ++r)
        orden[size_t(r)] = indiceFuente(r);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = QString::compare(claves[size_t(a)], claves[size_t(b)], Qt::CaseInsensitive);
        return descendente ? c > 0 : c < 0;
    });
    orden_ = std::move(orden);
    if (fuenteSeguida < 0) return -1;
    return int(std::find(orden_.begin(), orden_.end(), fuenteSeguida) - orden_.begin());
}
