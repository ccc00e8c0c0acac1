#pragma once

#include <QTableView>

namespace platform {

class Grid;
class GridTableModel;

// The flex grid control: a table view over a Grid, with the control's events. Logic works on
// grid(); the widget follows it (rows, texts, colours, widths, current cell, top row) and writes
// back the current cell the operator moves to and the size it is shown at.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // Shows `grid` when given (not owned), else a grid of its own with the control's default layout
    // (2 rows, 2 columns, one fixed row and column).
    explicit FlexGrid(QWidget* parent = nullptr, Grid* grid = nullptr);

    Grid& grid() const { return *m_grid; }

    // Rectangle of the grid's current cell in the coordinates of this widget's parent, where a
    // floating editor sits.
    QRect currentCellRect() const;
    // Moves `editor` (a sibling of the grid) over the current cell, as the forms placed their text box.
    void placeOver(QWidget* editor) const;

    static int toPixels(int twips);
    static int toTwips(int pixels);
    // What a column keeps beside its text, both sides together, in pixels: a form that sizes a
    // column to a text adds it, or the cell's own margins cut the text.
    static constexpr int kCellMargins = 12;

signals:
    void Click();
    void DblClick();
    // KeyDown and KeyPress of the control; a handler that sets the code to 0 eats the key.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void EnterCell();
    void LeaveCell();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyLayout();
    void showCurrent();
    void showTopRow();
    void syncSize();
    int headerTextWidth(int section) const;

    Grid* m_grid;
    GridTableModel* m_model;
    bool m_syncing = false;
};

} // namespace platform
