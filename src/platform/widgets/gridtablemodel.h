#pragma once

#include <QAbstractTableModel>

namespace platform {

class Grid;

// Shows a Grid to a QTableView. The first fixed row becomes the column header and the first fixed
// column the row header; further fixed rows and columns are shown shaded.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(Grid* grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid rows and columns to view rows and columns and back (-1 when not a cell of the view).
    int rowOffset() const;
    int colOffset() const;
    QModelIndex indexOf(int gridRow, int gridCol) const;

    void reset();

private:
    void onCellChanged(int row, int col);

    Grid* m_grid;
};

// A colour of the grid (0x00BBGGRR) as Qt's.
QColor gridColor(qint32 color);

} // namespace platform
