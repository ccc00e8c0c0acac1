/*
 * Tests of a grid model and the widget that shows it. Grid keeps cell texts, column widths in
 * twips, a current cell and a scroll position. FlexGrid shows a Grid through a Qt model whose
 * header is grid row 0, turns keys into moves of the grid's current cell with LeaveCell and
 * KeyPress signals, and places an editor over that cell. The first tests drive Grid alone; the
 * rest act on the widget and read the grid back.
 */
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/widgets/flexgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using platform::FlexGrid;
using platform::Grid;

TEST(Grid, CellsSurviveResizingAndOutOfRangeRaises381) {
    Grid g(3, 4, 1, 0);
    g.setTextMatrix(2, 3, QStringLiteral("x"));
    g.setRows(5);
    g.setCols(6);
    EXPECT_EQ(g.textMatrix(2, 3), QStringLiteral("x"));
    // The flat index counts row-major over the new column count: 2 * 6 + 3 = 15 reaches the same
    // cell after the resize.
    EXPECT_EQ(g.textArray(2 * 6 + 3), QStringLiteral("x"));
    g.setRows(2);
    EXPECT_EQ(g.rows(), 2);
    // After shrinking to two rows, row 2 is past the end and must raise error 381; FAIL runs only
    // if nothing was thrown.
    try {
        (void)g.textMatrix(2, 0);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 381);
    }
    // Clearing empties the texts but keeps the grid's size.
    g.clear();
    EXPECT_EQ(g.rows(), 2);
    EXPECT_TRUE(g.textMatrix(1, 3).isEmpty());
}

// A grid filled row by row, as the loaders fill theirs: every new row has every column, and
// a row dropped and added again comes back empty.
TEST(Grid, RowsAddedOneByOneHaveEveryColumnAndComeBackEmpty) {
    Grid g(2, 3, 1, 0);
    // Each pass grows the grid by one row before writing it: r = 2 makes three rows and writes row
    // 2, so rows 2 to 5 end up holding "2" to "5".
    for (int r = 2; r < 6; ++r) {
        g.setRows(r + 1);
        g.setTextMatrix(r, 2, QString::number(r));
    }
    g.setCols(5);
    g.setRows(7);
    g.setTextMatrix(6, 4, QStringLiteral("w"));
    EXPECT_EQ(g.textMatrix(5, 2), QStringLiteral("5"));
    EXPECT_TRUE(g.textMatrix(5, 4).isEmpty());
    // Shrinking to four rows and growing back to seven must leave rows 4 to 6 blank, with the "5"
    // and the "w" gone, while row 3 keeps its "3".
    g.setRows(4);
    g.setRows(7);
    EXPECT_EQ(g.textMatrix(3, 2), QStringLiteral("3"));
    for (int r : {4, 5, 6})
        for (int c = 0; c < 5; ++c)
            EXPECT_TRUE(g.textMatrix(r, c).isEmpty()) << r << "," << c;
}

TEST(Grid, CurrentCellGeometryFollowsWidthsAndScroll) {
    Grid g(10, 3, 1, 0);
    g.setColWidth(0, 1000);
    g.setColWidth(1, 500);
    g.setRow(4);
    g.setCol(2);
    // The left edge is the sum of the widths of the columns before the current one: 1000 + 500 =
    // 1500.
    EXPECT_EQ(g.cellLeft(), 1500);
    EXPECT_EQ(g.cellTop(), 4 * Grid::kDefaultRowHeight);
    // With row 3 at the top, row 4 is drawn just below the fixed header.
    g.setTopRow(3);
    EXPECT_EQ(g.cellTop(), 2 * Grid::kDefaultRowHeight); // header + row 3
    EXPECT_EQ(g.colSel(), 2);
}

TEST(Grid, AddAndRemoveRows) {
    Grid g(1, 3, 1, 0);
    g.addItem(QStringLiteral("a\tb\tc"));
    // The second argument inserts at index 1, so the tab-split row moves down to row 2.
    g.addItem(QStringLiteral("z"), 1);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("z"));
    EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("c"));
    g.removeItem(1);
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("b"));
    EXPECT_THROW(g.removeItem(1), platform::Error);
}

TEST(FlexGrid, ShowsTheModelAndReportsTheOperatorsMoves) {
    QWidget host;
    auto* fg = new FlexGrid(&host);
    Grid& g = fg->grid();
    g.setCols(3);
    g.setFixedCols(0);
    g.setRows(4);
    g.setTextMatrix(0, 1, QStringLiteral("Fecha"));
    g.setTextMatrix(2, 1, QStringLiteral("1.250,00"));
    g.setBackColor(2, 1, platform::vbRgb(255, 0, 0));
    host.resize(400, 300);
    fg->resize(380, 200);
    host.show();

    // The header is grid row 0, so grid row 2 is model row 1.
    EXPECT_EQ(fg->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Fecha"));
    EXPECT_EQ(fg->model()->index(1, 1).data().toString(), QStringLiteral("1.250,00"));
    EXPECT_EQ(fg->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    int leaves = 0;
    QObject::connect(fg, &FlexGrid::LeaveCell, [&] { ++leaves; });
    fg->setFocus();
    g.setRow(1);
    g.setCol(0);
    QTest::keyClick(fg, Qt::Key_Down);
    QTest::keyClick(fg, Qt::Key_Right);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    // One LeaveCell for each of the two moves.
    EXPECT_EQ(leaves, 2);

    // Typed characters reach KeyPress, and the editor lands on the current cell.
    int typed = 0;
    // The key code comes by reference; a digit arrives as its character code.
    QObject::connect(fg, &FlexGrid::KeyPress, [&](int& k) { typed = k; });
    QTest::keyClick(fg, Qt::Key_7);
    EXPECT_EQ(typed, '7');
    auto* edit = new QLineEdit(&host);
    fg->placeOver(edit);
    EXPECT_EQ(edit->geometry(), fg->currentCellRect());
    EXPECT_TRUE(fg->geometry().contains(edit->geometry().center()));
}

// A form sizes its grid before showing it: the logic reads the size the form gave (its layout
// depends on it) though a widget not shown yet gets no resize event.
TEST(FlexGrid, TheGridKnowsItsSizeBeforeItIsShown) {
    QWidget host;
    Grid g(2, 2, 1, 0);
    auto* w = new FlexGrid(&host, &g);
    w->setGeometry(0, 0, 600, 100);
    EXPECT_FALSE(w->isVisible());
    // The size set in pixels reaches the grid in twips without a resize event.
    EXPECT_EQ(g.width(), 600 * Grid::kTwipsPerPixel);
    EXPECT_EQ(g.height(), 100 * Grid::kTwipsPerPixel);
}

// A shown column is never narrower than its header; one wider keeps its width.
TEST(FlexGrid, AColumnShowsItsHeaderWhole) {
    QWidget host;
    Grid g(2, 2, 1, 0);
    auto* w = new FlexGrid(&host, &g);
    g.setTextMatrix(0, 0, QStringLiteral("Vencimiento"));
    g.setTextMatrix(0, 1, QStringLiteral("N"));
    g.setColWidth(0, 20 * Grid::kTwipsPerPixel);
    g.setColWidth(1, 90 * Grid::kTwipsPerPixel);
    EXPECT_GT(w->columnWidth(0),
              w->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Vencimiento")));
    // A width above the header's need is kept: 90 px set in twips is shown as 90 px.
    EXPECT_EQ(w->columnWidth(1), 90);
}
