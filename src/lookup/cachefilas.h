#pragma once

#include "platform/grid/grid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The rows of a list, read from their source only when a row is first needed and formatted
// once: a long result costs what is shown or searched, not what it holds. Rows are counted
// from 0 here, in the list's order; the order is the source's until the list is sorted.
class CacheFilas {
public:
    struct Fila {
        QStringList textos; // one per column
        bool marcada = false;
        bool negrita = false;
        qint32 color = platform::kDefaultColor;
    };

    // Where the rows come from. Rows are numbered from 0 in the source's order.
    class Origen {
    public:
        virtual ~Origen() = default;
        // Rows read so far.
        virtual int leidas() const = 0;
        // Reads up to `filas` more rows; false when none was left.
        virtual bool leerMas(int filas) = 0;
        virtual bool completa() const = 0;
        // Row `i` (already read) as the list shows it.
        virtual Fila fila(int i) = 0;
        // Only the text of column `col` (from 0) of row `i`, as fila(i) would give it.
        virtual QString texto(int i, int col) = 0;
        // That text trimmed, as the search compares it.
        virtual QString clave(int i, int col) { return texto(i, col).trimmed(); }
    };

    // Rows read from the source at a time.
    static constexpr int kTramo = 64;

    // Told after rows were read, with the counts before and after (a model announces them).
    std::function<void(int antes, int despues)> alLeer;

    // A source read on demand; the rows of the previous one are dropped.
    void fijarOrigen(std::unique_ptr<Origen> origen);
    // Rows given whole (the service's option lists).
    void llenar(const QList<Fila>& filas);
    void vaciar();

    // Rows known so far; all of them once completa().
    int cantidad() const { return int(fuente_.size()); }
    bool completa() const { return !origen_ || origen_->completa(); }
    // Reads the next piece of the source; false when nothing was left.
    bool leerTramo();
    // Reads until row `r` is known; false when the list has fewer rows.
    bool asegurar(int r);
    void leerTodas();

    // Row `r` of the list, read and formatted when first asked for and kept, edits and all;
    // std::out_of_range past the last row.
    const Fila& fila(int r);
    Fila& editable(int r);
    // Text of column `col` of row `r`: the kept row's when it was formatted (so an edit shows),
    // else the source's cell alone; empty past the last row.
    QString texto(int r, int col);
    // Rows formatted so far.
    int formateadas() const { return formateadas_; }

    // The first row (from 0, in the list's order) whose text in column `col`, trimmed, starts with
    // `buscado` without regard to case; rows are read on as far as the walk goes. -1: none. The
    // trimmed texts of the first column, and of every column searched once, are kept as the rows
    // are read, so a search walks without copies.
    int buscar(int col, QStringView buscado);

    // Sorts the list as text on column `col`, without regard to case, rows that compare equal
    // keeping the order they had; every row is read first. Returns where row `seguir` went (-1
    // for none).
    int ordenar(int col, bool descendente, int seguir = -1);

private:
    int indiceFuente(int r) const { return orden_.empty() ? r : orden_[size_t(r)]; }
    void crecer();
    // Keeps the search texts of column `col` for every row read so far.
    std::vector<QString>& clavesHastaAhora(int col);

    std::unique_ptr<Origen> origen_;
    // Per source row: the row once formatted.
    std::vector<std::unique_ptr<Fila>> fuente_;
    // The list's order: list position to source row; empty while it is the source's.
    std::vector<int> orden_;
    int formateadas_ = 0;
    // The search texts of the source rows, from the first on, of the columns searched (and the
    // first).
    std::map<int, std::vector<QString>> claves_;
};
