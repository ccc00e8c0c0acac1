/*
 * Exposes a Grid to Qt views as a table model. When the grid has fixed rows or columns, its first
 * row and first column are moved out of the cells and into header data. Every view index is
 * shifted by rowOffset() and colOffset() to reach grid coordinates. Cell changes from the grid
 * become dataChanged or headerDataChanged; reset() forces a full reload.
 */
#include "platform/widgets/gridtablemodel.h"

#include "platform/grid/grid.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

namespace platform {

QColor gridColor(qint32 color) {
    // The low byte is red, the next byte is green and the byte after that is blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

Qt::Alignment qtAlignment(int code, const QString& text) {
    // Codes 0 to 8 go left, centre, right in threes, and within each three run top, middle,
    // bottom. Any other code is chosen by the text.
    switch (code) {
    case 0:
        return Qt::AlignLeft | Qt::AlignTop;
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 2:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 3:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 4:
        return Qt::AlignCenter;
    case 5:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 6:
        return Qt::AlignRight | Qt::AlignTop;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 8:
        return Qt::AlignRight | Qt::AlignBottom;
    default: {
        // General: numbers to the right, texts to the left.
        bool number = false;
        QString plain = text.trimmed();
        // Commas and points are removed before the test, so "1.234,56" reads as 123456 and goes
        // right. The empty text does not parse and goes left.
        plain.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        plain.toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

} // namespace

GridTableModel::GridTableModel(Grid* grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {
    connect(grid, &Grid::cellChanged, this, &GridTableModel::onCellChanged);
}

int GridTableModel::rowOffset() const {
    // Only grid row 0 is taken as a header, however many rows are fixed.
    return m_grid->fixedRows() > 0 ? 1 : 0;
}
int GridTableModel::colOffset() const {
    return m_grid->fixedCols() > 0 ? 1 : 0;
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    // Clamped at 0, so a grid with a fixed row but no rows left still gives no rows.
    return parent.isValid() ? 0 : std::max(m_grid->rows() - rowOffset(), 0);
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_grid->cols() - colOffset(), 0);
}

QModelIndex GridTableModel::indexOf(int gridRow, int gridCol) const {
    const int r = gridRow - rowOffset();
    const int c = gridCol - colOffset();
    // Header cells and cells outside the grid have no index.
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return {};
    return index(r, c);
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row() + rowOffset();
    const int c = index.column() + colOffset();
    // With more than one fixed row or column, some cells shown in the body still count as fixed.
    const bool fixed = r < m_grid->fixedRows() || c < m_grid->fixedCols();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid->textMatrix(r, c);
    case Qt::BackgroundRole: {
        const qint32 back = m_grid->backColor(r, c);
        if (back != kDefaultColor) return QBrush(gridColor(back));
        // A fixed cell without its own colour takes the button colour of the palette, and any
        // other cell keeps the view's default.
        if (fixed) return QPalette().brush(QPalette::Button);
        return {};
    }
    case Qt::ForegroundRole: {
        const qint32 fore = m_grid->foreColor(r, c);
        return fore != kDefaultColor ? QVariant(QBrush(gridColor(fore))) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(m_grid->alignment(r, c), m_grid->textMatrix(r, c)));
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (rowOffset() == 0 || section + colOffset() >= m_grid->cols()) return {};
        return m_grid->textMatrix(0, section + colOffset());
    }
    if (colOffset() == 0 || section + rowOffset() >= m_grid->rows()) return {};
    return m_grid->textMatrix(section + rowOffset(), 0);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int r = index.row() + rowOffset();
    const int c = index.column() + colOffset();
    // Fixed cells can never be selected, so the view cannot make them current.
    if (r < m_grid->fixedRows() || c < m_grid->fixedCols()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridTableModel::reset() {
    // Nothing changes in between; the pair makes attached views query every count, cell and header
    // again.
    beginResetModel();
    endResetModel();
}

void GridTableModel::onCellChanged(int row, int col) {
    // A change to grid row 0, while it is shown as the header, updates header data rather than a
    // cell.
    if (row == 0 && rowOffset() == 1) {
        emit headerDataChanged(Qt::Horizontal, col - colOffset(), col - colOffset());
        return;
    }
    if (col == 0 && colOffset() == 1) {
        emit headerDataChanged(Qt::Vertical, row - rowOffset(), row - rowOffset());
        return;
    }
    const QModelIndex i = indexOf(row, col);
    if (i.isValid()) emit dataChanged(i, i);
}

} // namespace platform
