/*
 * Keeps a QTableView in step with a Grid in both directions. Grid signals trigger applyLayout,
 * showCurrent and showTopRow. View changes such as scrolling, moving the current cell, widening a
 * column or resizing go back to the grid. m_syncing blocks the echo in both directions: while one
 * side is being written, the handlers on the other side return at once. Sizes are kept in twips on
 * the grid and in pixels on the view.
 */
#include "platform/widgets/flexgrid.h"

#include "platform/grid/grid.h"
#include "platform/widgets/gridtablemodel.h"
#include "platform/widgets/vbkeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace platform {

FlexGrid::FlexGrid(QWidget* parent, Grid* grid)
    : QTableView(parent), m_grid(grid ? grid : new Grid(this)), m_model(new GridTableModel(m_grid, this)) {
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);

    // The size is read through a QPointer, so once the widget is gone the grid gets an empty
    // QSize.
    m_grid->setSizeSource([shown = QPointer<FlexGrid>(this)] {
        return shown ? QSize(toTwips(shown->width()), toTwips(shown->height())) : QSize();
    });
    connect(m_grid, &Grid::layoutChanged, this, &FlexGrid::applyLayout);
    connect(m_grid, &Grid::currentCellChanged, this, &FlexGrid::showCurrent);
    connect(m_grid, &Grid::topRowChanged, this, &FlexGrid::showTopRow);
    // A column the operator widens is the grid's new width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Setting widths from applyLayout also fires this signal; the flag keeps those from being
        // written back.
        if (m_syncing) return;
        m_syncing = true;
        const int col = section + m_model->colOffset();
        if (col < m_grid->cols()) m_grid->setColWidth(col, toTwips(size));
        m_syncing = false;
    });
    applyLayout();
}

int FlexGrid::toPixels(int twips) {
    // Adding half a pixel before the integer division rounds to the nearest pixel.
    return (twips + Grid::kTwipsPerPixel / 2) / Grid::kTwipsPerPixel;
}
int FlexGrid::toTwips(int pixels) {
    // No rounding, so a pixel width converted to twips and back to pixels is unchanged.
    return pixels * Grid::kTwipsPerPixel;
}

void FlexGrid::applyLayout() {
    if (m_syncing) return;
    m_syncing = true;
    m_model->reset();
    // The model shows at most one fixed row and one fixed column, as headers.
    const bool headerRow = m_model->rowOffset() == 1;
    const bool headerCol = m_model->colOffset() == 1;
    horizontalHeader()->setVisible(headerRow);
    verticalHeader()->setVisible(headerCol);
    if (headerRow && m_grid->rows() > 0) horizontalHeader()->setFixedHeight(toPixels(m_grid->rowHeight(0)));
    if (headerCol && m_grid->cols() > 0) verticalHeader()->setFixedWidth(toPixels(m_grid->colWidth(0)));
    // A shown column is never narrower than its header, so that the header is never cut.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = m_grid->colWidth(c + m_model->colOffset());
        // A grid width of 0 hides the column.
        setColumnHidden(c, width == 0);
        if (width > 0) setColumnWidth(c, qMax(toPixels(width), headerTextWidth(c)));
    }
    for (int r = 0; r < m_model->rowCount(); ++r)
        setRowHeight(r, toPixels(m_grid->rowHeight(r + m_model->rowOffset())));
    // Cleared before the calls below, which return at once while the flag is set.
    m_syncing = false;
    showCurrent();
    showTopRow();
    syncSize();
}

int FlexGrid::headerTextWidth(int section) const {
    if (horizontalHeader()->isHidden()) return 0;
    const QString text = m_model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) return 0;
    // The header's own margins on either side, and its dividing line.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 2;
    return horizontalHeader()->fontMetrics().horizontalAdvance(text) + margins;
}

void FlexGrid::showCurrent() {
    if (m_syncing) return;
    const QModelIndex index = m_model->indexOf(m_grid->row(), m_grid->col());
    m_syncing = true;
    // The index is invalid when the grid's cell is fixed or out of range, and the view then has no
    // current cell.
    if (index.isValid())
        setCurrentIndex(index);
    else
        selectionModel()->clearCurrentIndex();
    m_syncing = false;
}

void FlexGrid::showTopRow() {
    if (m_syncing) return;
    m_syncing = true;
    // The scroll bar counts scrollable rows only. A top row inside the fixed rows gives a negative
    // value and the bar is left where it is.
    const int first = m_grid->topRow() - m_grid->fixedRows();
    if (first >= 0) verticalScrollBar()->setValue(first);
    m_syncing = false;
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only vertical scrolling is passed back to the grid.
    if (m_syncing || dy == 0) return;
    // Scroll value 0 is the first row after the fixed rows.
    const int top = verticalScrollBar()->value() + m_grid->fixedRows();
    if (top < m_grid->rows()) {
        m_syncing = true;
        m_grid->setTopRow(top);
        m_syncing = false;
    }
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid()) return;
    const int row = current.row() + m_model->rowOffset();
    const int col = current.column() + m_model->colOffset();
    // A current-index change that lands on the grid's own cell is not an operator move and raises
    // no events.
    if (row == m_grid->row() && col == m_grid->col()) return;
    // LeaveCell is raised while the grid still holds the old cell, and EnterCell after it holds
    // the new one.
    emit LeaveCell();
    m_syncing = true;
    m_grid->setRow(row);
    m_grid->setCol(col);
    m_syncing = false;
    emit EnterCell();
}

void FlexGrid::syncSize() {
    m_grid->setSize(toTwips(width()), toTwips(height()));
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    syncSize();
}

QRect FlexGrid::currentCellRect() const {
    const QModelIndex index = m_model->indexOf(m_grid->row(), m_grid->col());
    if (!index.isValid()) return {};
    QRect cell = visualRect(index);
    // visualRect is in viewport coordinates. Adding the viewport's position gives this widget's
    // coordinates, and adding the widget's position gives its parent's.
    cell.translate(viewport()->pos());
    cell.translate(pos());
    return cell;
}

void FlexGrid::placeOver(QWidget* editor) const {
    const QRect cell = currentCellRect();
    // With no visible current cell, the editor stays where it is.
    if (cell.isNull()) return;
    editor->setGeometry(cell);
    editor->raise();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    int keyCode = vbKeyCode(*event);
    if (keyCode != 0) {
        emit KeyDown(keyCode, vbShift(event->modifiers()));
        // The handler set the code to 0, so the key is eaten.
        if (keyCode == 0) return;
    }
    int keyAscii = vbKeyAscii(*event);
    // Control and Alt combinations never raise KeyPress.
    if (keyAscii != 0 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit KeyPress(keyAscii);
        // A key with text is consumed here even when the handler leaves it, so typed characters
        // never reach QTableView.
        if (keyAscii == 0 || !event->text().isEmpty()) return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the current cell has already moved when Click is raised.
    QTableView::mousePressEvent(event);
    emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    emit LostFocus();
}

} // namespace platform
