#pragma once

#include <QAbstractTableModel>

#include <functional>

class ListaConsulta;

// The list dialog's rows as a table model: it answers for the rows the list has read, asks the
// list to read on when the view reaches the last of them, and formats a row only when the view
// paints it. With check boxes, the first column carries the row's mark.
class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    // The list must outlive the model: the model reads it until it goes, and the list tells
    // it of the rows it reads until then.
    explicit ModeloLista(ListaConsulta& lista, QObject* parent = nullptr);
    ~ModeloLista() override;

    void setCasillas(bool casillas);
    bool casillas() const { return casillas_; }
    // The list's columns or rows changed as a whole (a new query, a sort, a filled list).
    void reiniciar();
    // Row r (1-based) changed: its texts or its mark.
    void filaCambiada(int r);
    // Every row changed (all marks inverted).
    void filasCambiadas();
    // Reads the next piece when the view asks for more rows; false stops the asking (a read
    // that failed and was not retried: the list keeps what it has). By default the list reads
    // and a failure stops it silently.
    std::function<bool()> leerTramo;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void anunciar(int antes, int despues);

    ListaConsulta& lista_;
    // Rows the views were told of; the list may have read more, which are announced next.
    int filas_ = 0;
    bool casillas_ = false;
    bool reiniciando_ = false;
    bool detenida_ = false;
};
