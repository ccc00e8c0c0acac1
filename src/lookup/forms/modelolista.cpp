/*
 * Presents a ListaConsulta to Qt views as a flat table that grows as the list reads rows. filas_
 * counts the rows the views have been told of. anunciar raises it, both from the list's alLeer
 * hook and from fetchMore. setCasillas and reiniciar reset it to the list's count. data and
 * setData turn the view's 0-based rows into the list's 1-based rows and read or change that row.
 */
#include "lookup/forms/modelolista.h"

#include "lookup/listaconsulta.h"

#include "platform/error.h"

#include <QColor>
#include <QFont>

ModeloLista::ModeloLista(ListaConsulta& lista, QObject* parent) : QAbstractTableModel(parent), lista_(lista) {
    // The list calls this hook with the rows it has just read, so rows read by a search, a sort or
    // fetchMore reach the views as inserts.
    lista_.filas.alLeer = [this](int antes, int despues) { anunciar(antes, despues); };
}

ModeloLista::~ModeloLista() {
    // Clears the hook, so that a list which outlives the model never calls into a destroyed model.
    lista_.filas.alLeer = nullptr;
}

void ModeloLista::anunciar(int antes, int despues) {
    // During a reset the count is taken whole after endResetModel, so announcing inserts inside it
    // would count rows twice. Rows already announced are ignored.
    if (reiniciando_ || despues <= filas_) return;
    // Starts at filas_ so no row is announced twice: with filas_ = 50, a read of rows 40..100
    // inserts view rows 50..99.
    beginInsertRows(QModelIndex(), std::max(antes, filas_), despues - 1);
    filas_ = despues;
    endInsertRows();
}

void ModeloLista::setCasillas(bool casillas) {
    if (casillas == casillas_) return;
    reiniciando_ = true;
    beginResetModel();
    casillas_ = casillas;
    filas_ = lista_.cantidadFilas();
    endResetModel();
    reiniciando_ = false;
}

void ModeloLista::reiniciar() {
    reiniciando_ = true;
    beginResetModel();
    filas_ = lista_.cantidadFilas();
    // A reset lets fetchMore try again after a read that stopped.
    detenida_ = false;
    endResetModel();
    reiniciando_ = false;
}

void ModeloLista::filaCambiada(int r) {
    if (r < 1 || r > filas_) return;
    emit dataChanged(index(r - 1, 0), index(r - 1, std::max(columnCount() - 1, 0)));
}

void ModeloLista::filasCambiadas() {
    if (filas_ == 0) return;
    emit dataChanged(index(0, 0), index(filas_ - 1, std::max(columnCount() - 1, 0)));
}

int ModeloLista::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : filas_;
}

int ModeloLista::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lista_.cantidadColumnas();
}

QVariant ModeloLista::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= filas_) return {};
    // Painting never fails: a row that cannot be read shows empty.
    try {
        // A row that has not been read yet is read and formatted here, at the moment the view
        // first paints it.
        const ListaConsulta::Fila& f = lista_.fila(index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            return f.textos.value(index.column());
        case Qt::ForegroundRole:
            if (f.color == platform::kDefaultColor) return {};
            // The low byte is red, the next is green and the third is blue, so 0x0000FF paints
            // red.
            return QColor(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF);
        case Qt::FontRole:
            if (!f.negrita) return {};
            {
                QFont negrita;
                negrita.setBold(true);
                return negrita;
            }
        case Qt::CheckStateRole:
            if (!casillas_ || index.column() != 0) return {};
            return f.marcada ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    } catch (const platform::Error&) {
        return {};
    } catch (const std::out_of_range&) {
        return {};
    }
}

bool ModeloLista::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !casillas_ || !index.isValid() || index.column() != 0) return false;
    try {
        // Any state other than Qt::Checked, partial included, unticks the row.
        lista_.filaEditable(index.row() + 1).marcada = value.toInt() == Qt::Checked;
    } catch (const platform::Error&) {
        return false;
    }
    // The views repaint the row from the list, which now holds the mark.
    filaCambiada(index.row() + 1);
    return true;
}

QVariant ModeloLista::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= lista_.cantidadColumnas())
        return QAbstractTableModel::headerData(section, orientation, role);
    return lista_.columnas[section].titulo;
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (casillas_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloLista::canFetchMore(const QModelIndex& parent) const {
    // There is more to show while the list knows of rows the views lack, or while its query is not
    // complete, unless a failed read stopped the asking.
    return !parent.isValid() && !detenida_ && (filas_ < lista_.cantidadFilas() || !lista_.filas.completa());
}

void ModeloLista::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    // Rows the list read elsewhere (a search) come first; then the next piece of the query.
    if (filas_ < lista_.cantidadFilas()) {
        anunciar(filas_, lista_.cantidadFilas());
        return;
    }
    bool sigue = true;
    if (leerTramo) {
        sigue = leerTramo();
    } else {
        try {
            lista_.filas.leerTramo();
        } catch (const platform::Error&) {
            sigue = false;
        }
    }
    // A false result stops canFetchMore until reiniciar.
    detenida_ = !sigue;
}
