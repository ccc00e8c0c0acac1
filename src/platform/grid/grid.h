#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

namespace platform {

// A colour as the original program wrote it: 0x00BBGGRR, as RGB(r, g, b) returns it.
// kDefaultColor means the grid's own colour.
constexpr qint32 kDefaultColor = -1;
constexpr qint32 vbRgb(int r, int g, int b) {
    return qint32((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

// Cell alignment codes of the flex grid (flexAlignLeftCenter = 1 ...); 9 is the grid's general rule
// (texts left, numbers right).
namespace gridalign {
constexpr int LeftCenter = 1;
constexpr int CenterCenter = 4;
constexpr int RightCenter = 7;
constexpr int General = 9;
} // namespace gridalign

// The flex grid of the program as data: a text matrix with rows, columns, fixed rows and columns,
// the current cell, column widths and cell colours. Logic reads and writes this; a FlexGrid widget
// shows it. Sizes are in twips (15 to a pixel), as the forms were laid out.
class Grid : public QObject {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDefaultColWidth = 960;
    static constexpr int kDefaultRowHeight = 285;

    explicit Grid(QObject* parent = nullptr);
    Grid(int rows, int cols, int fixedRows = 1, int fixedCols = 1, QObject* parent = nullptr);

    // The control's name (`Name`), which some routines compare.
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }

    int rows() const { return m_rows; }
    void setRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // Out-of-range cells raise error 381 (subscript out of range), as the control did.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Cells numbered row by row: index = row * Cols + col.
    QString textArray(int index) const;
    void setTextArray(int index, const QString& text);

    // The current cell; setting Row or Col also collapses the selection onto it.
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    int rowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int colSel() const { return m_colSel; }
    void setColSel(int col);
    // Text of the current cell.
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // First scrollable row shown at the top.
    int topRow() const { return m_topRow; }
    void setTopRow(int row);

    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // Colours of the current cell (CellBackColor / CellForeColor) and of any cell.
    qint32 cellBackColor() const { return backColor(m_row, m_col); }
    void setCellBackColor(qint32 color) { setBackColor(m_row, m_col, color); }
    qint32 cellForeColor() const { return foreColor(m_row, m_col); }
    void setCellForeColor(qint32 color) { setForeColor(m_row, m_col, color); }
    qint32 backColor(int row, int col) const;
    void setBackColor(int row, int col, qint32 color);
    qint32 foreColor(int row, int col) const;
    void setForeColor(int row, int col, qint32 color);
    int cellAlignment() const;
    void setCellAlignment(int alignment);
    int alignment(int row, int col) const;

    // Geometry of the current cell inside the grid, in twips, from the column widths, row heights and
    // the scroll position (fixed rows and columns always show).
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const { return colWidth(m_col); }
    int cellHeight() const { return rowHeight(m_row); }
    // The size the grid is shown at, in twips; the widget keeps it up to date.
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    void setSize(int widthTwips, int heightTwips);
    // The widget's own size, read when asked: a form lays a grid out before showing it, and a
    // widget not shown yet hears nothing of the size its form gives it. An invalid size (the
    // widget is gone) leaves the size last set.
    void setSizeSource(std::function<QSize()> source) { m_sizeSource = std::move(source); }

    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Empties every cell (texts and cell formats); rows, columns and widths stay.
    void clear();
    // Adds a row whose cells are the tab-separated parts of `item`, at `index` or at the end.
    void addItem(const QString& item, int index = -1);
    // Removes a row; the last non-fixed row cannot go (error 30015, as the control said).
    void removeItem(int row);

signals:
    // Rows, columns, fixed counts, widths or everything changed.
    void layoutChanged();
    void cellChanged(int row, int col);
    void currentCellChanged(int row, int col);
    void topRowChanged(int row);

private:
    struct Cell {
        QString text;
        qint32 back = kDefaultColor;
        qint32 fore = kDefaultColor;
        int align = -1;
    };
    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    Cell& cell(int row, int col) { return m_cells[row][col]; }
    const Cell& cell(int row, int col) const { return m_cells[row][col]; }
    void resize(int rows, int cols);
    void changed();

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_topRow = 0;
    int m_width = 0;
    int m_height = 0;
    std::function<QSize()> m_sizeSource;
    QSize size() const;
    bool m_redraw = true;
    QVector<QVector<Cell>> m_cells;
    QVector<int> m_colWidths;
    QVector<int> m_rowHeights;
    QVector<int> m_colAlign;
};

} // namespace platform
