/*
 * Keeps the flex grid's state as plain data and raises the control's error numbers for bad indices
 * or counts. Setters that take an index check it first, update the vectors, then notify a view:
 * layoutChanged for structural changes, cellChanged for one cell, currentCellChanged and
 * topRowChanged for the cursor and the scroll. Changes of size go through resize, which keeps the
 * per-row and per-column vectors at the grid's size and pulls the current cell, selection and top
 * row back inside it. While redraw is off, layout and cell signals are not sent; turning it on
 * sends one layoutChanged.
 */
#include "platform/grid/grid.h"

#include "platform/error.h"

#include <algorithm>

namespace platform {

namespace {
const QString kSource = QStringLiteral("MSFlexGrid");
}

Grid::Grid(QObject* parent) : Grid(2, 2, 1, 1, parent) {}

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols, QObject* parent) : QObject(parent) {
    resize(rows, cols);
    m_fixedRows = std::clamp(fixedRows, 0, m_rows);
    m_fixedCols = std::clamp(fixedCols, 0, m_cols);
    // Grid(2, 2, 1, 1) puts the current cell, selection and top row on (1, 1), the first
    // scrollable cell; with no rows they sit at 0.
    m_row = m_rowSel = m_topRow = std::min(m_fixedRows, std::max(m_rows - 1, 0));
    m_col = m_colSel = std::min(m_fixedCols, std::max(m_cols - 1, 0));
}

void Grid::resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // Rows already as wide as asked stay untouched: a grid filled row by row grows in steps of one.
    const int antes = int(m_cells.size());
    m_cells.resize(rows);
    // With the width unchanged only the new rows are sized, e.g. going from 10 to 11 rows at 3
    // columns sizes just row 10; a new width resizes every row.
    for (int r = cols == m_cols ? std::min(antes, rows) : 0; r < rows; ++r)
        m_cells[r].resize(cols);
    // New entries take -1 (the default size) or the general alignment; existing entries keep their
    // values.
    m_rowHeights.resize(rows, -1);
    m_colWidths.resize(cols, -1);
    m_colAlign.resize(cols, gridalign::General);
    m_rows = rows;
    m_cols = cols;
    m_fixedRows = std::min(m_fixedRows, m_rows);
    m_fixedCols = std::min(m_fixedCols, m_cols);
    // The current cell stays inside the grid, on the first scrollable row or column when it can.
    auto keep = [](int value, int fixed, int count) {
        if (count == 0) return 0;
        // Clamps into [first scrollable index, last index]; when every row is fixed the lower
        // bound falls to the last row. With 5 rows and 1 fixed, 0 becomes 1 and 7 becomes 4.
        return std::clamp(value, std::min(fixed, count - 1), count - 1);
    };
    m_row = keep(m_row, m_fixedRows, m_rows);
    m_col = keep(m_col, m_fixedCols, m_cols);
    m_rowSel = keep(m_rowSel, m_fixedRows, m_rows);
    m_colSel = keep(m_colSel, m_fixedCols, m_cols);
    m_topRow = keep(m_topRow, m_fixedRows, m_rows);
}

void Grid::changed() {
    // Only layout notifications pass here, so structural changes made while redraw is off show at
    // once when setRedraw(true) emits.
    if (m_redraw) emit layoutChanged();
}

void Grid::setRows(int rows) {
    if (rows < 0) throw Error(30009, QStringLiteral("Invalid Row value"), kSource);
    if (rows == m_rows) return;
    resize(rows, m_cols);
    changed();
}

void Grid::setCols(int cols) {
    if (cols < 0) throw Error(30010, QStringLiteral("Invalid Col value"), kSource);
    if (cols == m_cols) return;
    resize(m_rows, cols);
    changed();
}

void Grid::setFixedRows(int n) {
    if (n < 0 || n > m_rows)
        throw Error(30013, QStringLiteral("FixedRows value must be less than Rows"), kSource);
    m_fixedRows = n;
    // resize is called with the same sizes only to clamp the current cell and top row to the new
    // fixed count.
    resize(m_rows, m_cols);
    changed();
}

void Grid::setFixedCols(int n) {
    if (n < 0 || n > m_cols)
        throw Error(30014, QStringLiteral("FixedCols value must be less than Cols"), kSource);
    m_fixedCols = n;
    resize(m_rows, m_cols);
    changed();
}

void Grid::checkRow(int row) const {
    if (row < 0 || row >= m_rows) throw Error(381, QStringLiteral("Subscript out of range"), kSource);
}

void Grid::checkCol(int col) const {
    if (col < 0 || col >= m_cols) throw Error(381, QStringLiteral("Subscript out of range"), kSource);
}

void Grid::checkCell(int row, int col) const {
    checkRow(row);
    checkCol(col);
}

QString Grid::textMatrix(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).text;
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    if (cell(row, col).text == text) return;
    cell(row, col).text = text;
    if (m_redraw) emit cellChanged(row, col);
}

QString Grid::textArray(int index) const {
    if (m_cols == 0 || index < 0) throw Error(381, QStringLiteral("Subscript out of range"), kSource);
    // Index 7 in a 3-column grid is row 2, column 1; an index past the last row is refused by
    // textMatrix with error 381.
    return textMatrix(index / m_cols, index % m_cols);
}

void Grid::setTextArray(int index, const QString& text) {
    if (m_cols == 0 || index < 0) throw Error(381, QStringLiteral("Subscript out of range"), kSource);
    setTextMatrix(index / m_cols, index % m_cols, text);
}

void Grid::setRow(int row) {
    checkRow(row);
    // The selection end moves even when the row is already current, which is what collapses the
    // selection; only a real move signals.
    m_rowSel = row;
    if (row == m_row) return;
    m_row = row;
    emit currentCellChanged(m_row, m_col);
}

void Grid::setCol(int col) {
    checkCol(col);
    m_colSel = col;
    if (col == m_col) return;
    m_col = col;
    emit currentCellChanged(m_row, m_col);
}

void Grid::setRowSel(int row) {
    checkRow(row);
    m_rowSel = row;
}

void Grid::setColSel(int col) {
    checkCol(col);
    m_colSel = col;
}

void Grid::setTopRow(int row) {
    checkRow(row);
    // A row inside the fixed area moves to the first scrollable row: TopRow 0 with one fixed row
    // becomes 1.
    row = std::max(row, std::min(m_fixedRows, m_rows - 1));
    if (row == m_topRow) return;
    m_topRow = row;
    emit topRowChanged(row);
}

int Grid::colWidth(int col) const {
    checkCol(col);
    return m_colWidths[col] < 0 ? kDefaultColWidth : m_colWidths[col];
}

void Grid::setColWidth(int col, int twips) {
    checkCol(col);
    // Values below -1 are stored as -1, which colWidth reports as the default width.
    m_colWidths[col] = std::max(twips, -1);
    changed();
}

int Grid::rowHeight(int row) const {
    checkRow(row);
    return m_rowHeights[row] < 0 ? kDefaultRowHeight : m_rowHeights[row];
}

void Grid::setRowHeight(int row, int twips) {
    checkRow(row);
    m_rowHeights[row] = std::max(twips, -1);
    changed();
}

int Grid::colAlignment(int col) const {
    checkCol(col);
    return m_colAlign[col];
}

void Grid::setColAlignment(int col, int alignment) {
    checkCol(col);
    m_colAlign[col] = alignment;
    changed();
}

qint32 Grid::backColor(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).back;
}

void Grid::setBackColor(int row, int col, qint32 color) {
    checkCell(row, col);
    cell(row, col).back = color;
    if (m_redraw) emit cellChanged(row, col);
}

qint32 Grid::foreColor(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).fore;
}

void Grid::setForeColor(int row, int col, qint32 color) {
    checkCell(row, col);
    cell(row, col).fore = color;
    if (m_redraw) emit cellChanged(row, col);
}

int Grid::cellAlignment() const {
    return alignment(m_row, m_col);
}

void Grid::setCellAlignment(int alignment) {
    checkCell(m_row, m_col);
    cell(m_row, m_col).align = alignment;
    if (m_redraw) emit cellChanged(m_row, m_col);
}

int Grid::alignment(int row, int col) const {
    checkCell(row, col);
    const int own = cell(row, col).align;
    // A cell alignment of -1 falls back to the column's alignment.
    return own >= 0 ? own : m_colAlign[col];
}

int Grid::cellLeft() const {
    checkCell(m_row, m_col);
    int left = 0;
    // Sums the widths of every column left of the current one, fixed or not, with no scroll
    // offset.
    for (int c = 0; c < m_col; ++c)
        left += colWidth(c);
    return left;
}

int Grid::cellTop() const {
    checkCell(m_row, m_col);
    int top = 0;
    for (int r = 0; r < m_fixedRows && r < m_row; ++r)
        top += rowHeight(r);
    // Rows scrolled off above TopRow take no room; a row above them is reported above the grid.
    if (m_row >= m_fixedRows) {
        // With rows of 285, one fixed row and TopRow 3, row 5 gives 285 + 2 × 285 = 855; row 2
        // gives 285 − 285 = 0.
        for (int r = m_topRow; r < m_row; ++r)
            top += rowHeight(r);
        for (int r = m_row; r < m_topRow; ++r)
            top -= rowHeight(r);
    }
    return top;
}

void Grid::setSize(int widthTwips, int heightTwips) {
    m_width = widthTwips;
    m_height = heightTwips;
}

QSize Grid::size() const {
    const QSize shown = m_sizeSource ? m_sizeSource() : QSize();
    // The source is asked at every read; no source or an invalid size falls back to the values of
    // setSize.
    return shown.isValid() ? shown : QSize(m_width, m_height);
}

void Grid::setRedraw(bool on) {
    m_redraw = on;
    if (on) emit layoutChanged();
}

void Grid::clear() {
    for (auto& r : m_cells)
        for (auto& c : r)
            c = Cell{};
    changed();
}

void Grid::addItem(const QString& item, int index) {
    if (index < -1 || index > m_rows) throw Error(381, QStringLiteral("Subscript out of range"), kSource);
    // Both -1 and an index equal to Rows append at the end.
    const int at = index < 0 ? m_rows : index;
    // Only the row vectors grow, since widths and alignments are per column; the current cell
    // stays where it was.
    m_cells.insert(at, QVector<Cell>(m_cols));
    m_rowHeights.insert(at, -1);
    ++m_rows;
    const QStringList parts = item.split(QLatin1Char('\t'));
    // Parts beyond the column count are dropped; missing parts leave empty cells.
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        m_cells[at][c].text = parts[c];
    changed();
}

void Grid::removeItem(int row) {
    checkRow(row);
    // At least one scrollable row must remain: with one fixed row a 2-row grid refuses, a 3-row
    // grid goes down to 2.
    if (m_rows - 1 < m_fixedRows + 1)
        throw Error(30015, QStringLiteral("Cannot remove last non-fixed row"), kSource);
    m_cells.remove(row);
    m_rowHeights.remove(row);
    --m_rows;
    // resize with the reduced count clamps the current cell, selection and top row to the rows
    // left.
    resize(m_rows, m_cols);
    changed();
}

} // namespace platform
