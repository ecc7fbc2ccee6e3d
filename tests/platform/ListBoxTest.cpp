#include "platform/ListBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Picture.h"
#include "platform/Window.h"

namespace {

// A list box of the given size with rows filled "r<row>c<col>".
struct Grid {
  fw::Window window;
  fw::ListBox box{window};
  Grid(int rows, int columns) {
    box.SetBounds(0, 0, 300, 200);
    box.SetColumnCount(columns);
    box.SetColumnWidths("50,60,70");
    box.SetDefaultRowHeight(16);
    for (int r = 0; r < rows; ++r) {
      box.AddRow();
      for (int c = 0; c < columns; ++c)
        box.SetCell(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    }
  }
  std::vector<std::string> Column(int c) const {
    std::vector<std::string> out;
    for (int r = 0; r < box.ListCount(); ++r) out.push_back(box.Cell(r, c));
    return out;
  }
  QWidget* Viewport() const { return static_cast<QAbstractScrollArea*>(box.Peer())->viewport(); }
};

TEST(ListBoxTest, CellsChecksAndTagsStayWithTheirRow) {
  Grid g(3, 3);
  g.box.SetCell(1, 1, "東京都");
  g.box.SetCell(1, 0, "");
  g.box.SetCellCheck(1, 2, true);
  g.box.SetCellTag(1, 2, "7");
  EXPECT_EQ(g.box.Cell(1, 1), "東京都");
  EXPECT_EQ(g.box.Cell(1, 0), "");
  EXPECT_EQ(g.box.Cell(1, 2), "r1c2");

  g.box.InsertRow(0);
  EXPECT_EQ(g.box.LastIndex(), 0);
  EXPECT_EQ(g.box.Cell(0, 1), "");
  EXPECT_EQ(g.box.Cell(2, 1), "東京都");
  EXPECT_TRUE(g.box.CellCheck(2, 2));
  EXPECT_EQ(g.box.CellTag(2, 2), "7");

  g.box.RemoveRow(0);
  g.box.RemoveRow(0);
  EXPECT_EQ(g.box.ListCount(), 2);
  EXPECT_EQ(g.box.Cell(0, 1), "東京都");
  EXPECT_EQ(g.box.Cell(1, 0), "r2c0");

  // Out of range reads empty and writes are ignored.
  g.box.SetCell(5, 0, "x");
  g.box.SetCell(0, 3, "x");
  EXPECT_EQ(g.box.Cell(5, 0), "");
  EXPECT_EQ(g.box.Cell(0, 3), "");

  // Shrinking the columns drops the cells; growing again shows empty ones.
  g.box.SetColumnCount(1);
  g.box.SetColumnCount(3);
  EXPECT_EQ(g.box.Cell(0, 1), "");
  EXPECT_FALSE(g.box.CellCheck(0, 2));
  EXPECT_EQ(g.box.CellTag(0, 2), "");

  g.box.DeleteAllRows();
  EXPECT_EQ(g.box.ListCount(), 0);
  EXPECT_EQ(g.box.LastIndex(), -1);
}

// Setting a row's cells in one step: the texts may be the row's own, cells past the
// last column are dropped, and checks stay.
TEST(ListBoxTest, CellsOfARowSetAtOnce) {
  Grid g(2, 3);
  g.box.SetCellCheck(0, 1, true);
  const std::string_view own[] = {g.box.CellView(0, 2), "ｶﾅ", "x", "y"};
  g.box.SetCells(0, 1, own, 4);
  EXPECT_EQ(g.box.Cell(0, 0), "r0c0");
  EXPECT_EQ(g.box.Cell(0, 1), "r0c2");
  EXPECT_EQ(g.box.Cell(0, 2), "ｶﾅ");
  EXPECT_TRUE(g.box.CellCheck(0, 1));
  EXPECT_EQ(g.box.Cell(1, 1), "r1c1");

  const std::string_view empty[3] = {};
  g.box.SetCells(1, 0, empty, 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.box.Cell(1, c), "");
  g.box.SetCells(1, 1, own + 1, 1);  // a row with no text yet
  EXPECT_EQ(g.box.Cell(1, 1), "ｶﾅ");
  EXPECT_EQ(g.box.Cell(1, 2), "");

  g.box.SetCells(2, 0, own, 2);  // rows and columns the box lacks change nothing
  g.box.SetCells(0, 3, own, 2);
  g.box.SetCells(0, -1, own, 2);
  EXPECT_EQ(g.box.ListCount(), 2);
  EXPECT_EQ(g.box.Cell(0, 0), "r0c0");
}

TEST(ListBoxTest, ColumnFormatsWithCellOverrides) {
  Grid g(3, 2);
  g.box.SetColumnAlignment(1, fw::ListBox::AlignRight);
  g.box.SetCellAlignment(2, 1, fw::ListBox::AlignCenter);
  g.box.SetCellBold(0, 0, true);
  EXPECT_EQ(g.box.CellAlignment(0, 1), fw::ListBox::AlignRight);
  EXPECT_EQ(g.box.CellAlignment(2, 1), fw::ListBox::AlignCenter);
  EXPECT_TRUE(g.box.CellBold(0, 0));
  EXPECT_FALSE(g.box.CellBold(1, 0));

  // A cell's "default" falls back to its column; setting the whole column drops the
  // cells' own values of that format only.
  g.box.SetCellAlignment(2, 1, fw::ListBox::AlignDefault);
  EXPECT_EQ(g.box.CellAlignment(2, 1), fw::ListBox::AlignRight);
  g.box.SetCellAlignment(2, 1, fw::ListBox::AlignCenter);
  g.box.SetColumnAlignment(1, fw::ListBox::AlignDecimal);
  g.box.SetColumnBold(1, true);
  EXPECT_EQ(g.box.CellAlignment(2, 1), fw::ListBox::AlignDecimal);
  EXPECT_TRUE(g.box.CellBold(0, 0));
  EXPECT_TRUE(g.box.CellBold(1, 1));
  // Rows added later take the column's formats.
  g.box.AddRow();
  EXPECT_TRUE(g.box.CellBold(3, 1));
  EXPECT_EQ(g.box.CellAlignment(3, 1), fw::ListBox::AlignDecimal);
}

TEST(ListBoxTest, ColumnCellMovesLeaveTagsByIndex) {
  Grid g(2, 3);
  g.box.SetCellCheck(0, 0, true);
  g.box.SetCellTag(0, 0, "t");
  g.box.RotateColumnCells(0, 2);
  EXPECT_EQ(g.Column(0), (std::vector<std::string>{"r0c1", "r1c1"}));
  EXPECT_EQ(g.Column(2), (std::vector<std::string>{"r0c0", "r1c0"}));
  EXPECT_TRUE(g.box.CellCheck(0, 2));
  EXPECT_FALSE(g.box.CellCheck(0, 0));
  EXPECT_EQ(g.box.CellTag(0, 0), "t");
  g.box.RotateColumnCells(2, 0);
  EXPECT_EQ(g.box.Cell(1, 0), "r1c0");
  g.box.PermuteColumnCells({2, 0, 1});
  EXPECT_EQ(g.box.Cell(0, 0), "r0c2");
  EXPECT_EQ(g.box.Cell(0, 1), "r0c0");
  EXPECT_TRUE(g.box.CellCheck(0, 1));
}

TEST(ListBoxTest, HeadingIndexSortsRowsThroughCompareRows) {
  Grid g(0, 2);
  const std::vector<std::string> values{"10", "9", "x", "-3", "9"};
  for (size_t i = 0; i < values.size(); ++i) {
    g.box.AddRow();
    g.box.SetCell(static_cast<int>(i), 0, values[i]);
    g.box.SetCell(static_cast<int>(i), 1, std::to_string(i));
    g.box.SetCellTag(static_cast<int>(i), 0, std::to_string(i));
  }
  // Without a handler the texts are compared.
  g.box.SetColumnSortDirection(0, 1);
  g.box.SetHeadingIndex(0);
  EXPECT_EQ(g.Column(0), (std::vector<std::string>{"-3", "10", "9", "9", "x"}));
  // Tags and the other cells travel with their rows; equal keys keep their order.
  EXPECT_EQ(g.Column(1), (std::vector<std::string>{"3", "0", "1", "4", "2"}));
  EXPECT_EQ(g.box.CellTag(1, 0), "0");

  int calls = 0;
  g.box.CompareRows = [&](int a, int b, int c, int& result) {
    ++calls;
    auto key = [&](int r) { std::string s = g.box.Cell(r, c); return std::atoi(s.c_str()); };
    result = key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
    return true;
  };
  g.box.SetColumnSortDirection(0, -1);
  g.box.SetHeadingIndex(0);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(g.Column(0), (std::vector<std::string>{"10", "9", "9", "x", "-3"}));
}

// Rows made aside that replace rows made aside before: the old rows go before the
// memory their texts live in (the sanitizer build reads freed memory otherwise).
TEST(ListBoxTest, RowsMadeAsideReplaceEarlierOnesWhole) {
  auto made = [](const std::string& first) {
    fw::ListRows rows;
    const std::string text = first + "東京";
    const uint32_t ends[2] = {static_cast<uint32_t>(first.size()), static_cast<uint32_t>(text.size())};
    for (int i = 0; i < 3; ++i) rows.Append(text, ends, 2);
    return rows;
  };
  fw::ListRows rows = made("old");
  rows = made("new");
  Grid g(2, 2);
  g.box.SetRows(std::move(rows));
  ASSERT_EQ(g.box.ListCount(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(g.box.Cell(r, 0), "new");
    EXPECT_EQ(g.box.Cell(r, 1), "東京");
  }
}

// Rows made aside and handed over at once, then changed like any other: texts of every
// size a row keeps its cell ends in (one, two or four bytes), checks and heights set
// while they were made, and whole-grid moves over them.
TEST(ListBoxTest, RowsMadeAsideBehaveLikeRowsAddedOneByOne) {
  Grid g(2, 3);
  const std::vector<std::vector<std::string>> made = {
      {"a", "", "東京"},
      {std::string(251, 'x'), "yyy", "z"},                        // 255 bytes of text
      {std::string(250, 'x'), "", "ab"},                          // 252, then grown past 255
      {"", std::string(65535, 'w'), ""},                          // the most two bytes hold
      {std::string(70000, 'v'), "末尾", "一"},                    // four bytes an end
      {"", "", ""},                                               // an empty row
  };
  fw::ListRows rows;
  for (const auto& cells : made) {
    std::string text;
    std::vector<uint32_t> ends;
    for (const std::string& cell : cells) ends.push_back(static_cast<uint32_t>((text += cell).size()));
    rows.Append(text, ends.data(), static_cast<int>(ends.size()));
  }
  rows.SetLastCheck(2, true);
  rows.SetHeight(1, 40);
  g.box.SetRows(std::move(rows));
  ASSERT_EQ(g.box.ListCount(), 6);
  EXPECT_EQ(g.box.LastIndex(), 5);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.box.Cell(r, c), made[r][c]) << r << "," << c;
  // A whole row at once reads the same; past the columns and the rows all is empty.
  for (int r = -1; r <= 6; ++r) {
    std::string_view views[4] = {"?", "?", "?", "?"};
    g.box.RowViews(r, views, 4);
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(views[c], r >= 0 && r < 6 && c < 3 ? made[r][c] : "") << r << "," << c;
  }
  EXPECT_TRUE(g.box.CellCheck(5, 2));
  EXPECT_EQ(g.box.RowHeightAt(1), 40);
  EXPECT_EQ(g.box.RowTop(2), 16 + 40);

  g.box.SetCell(2, 1, "123456");  // the row's text passes 255 bytes
  g.box.SetCell(4, 0, "");        // and this one falls below 64 KB
  g.box.SetCell(3, 1, "");
  EXPECT_EQ(g.box.Cell(2, 0), made[2][0]);
  EXPECT_EQ(g.box.Cell(2, 1), "123456");
  EXPECT_EQ(g.box.Cell(2, 2), "ab");
  EXPECT_EQ(g.box.Cell(4, 1), "末尾");
  EXPECT_EQ(g.box.Cell(4, 2), "一");
  EXPECT_EQ(g.box.Cell(3, 1), "");

  g.box.InsertRow(1);
  g.box.RemoveRow(4);  // the former row 3
  g.box.PermuteColumnCells({2, 0, 1});
  EXPECT_EQ(g.Column(0), (std::vector<std::string>{"東京", "", "z", "ab", "一", ""}));
  EXPECT_EQ(g.Column(2), (std::vector<std::string>{"", "", "yyy", "123456", "末尾", ""}));
  EXPECT_TRUE(g.box.CellCheck(5, 0));
  EXPECT_EQ(g.box.RowHeightAt(2), 40);

  // A new order moves every row with its checks and height; an order that does not
  // name each row once changes nothing.
  g.box.ReorderRows({5, 4, 3, 2, 1, 0});
  EXPECT_EQ(g.Column(0), (std::vector<std::string>{"", "一", "ab", "z", "", "東京"}));
  EXPECT_TRUE(g.box.CellCheck(0, 0));
  EXPECT_EQ(g.box.RowHeightAt(3), 40);
  for (const std::vector<int>& bad : std::vector<std::vector<int>>{{0, 1, 2, 3, 4}, {0, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 6}}) {
    g.box.ReorderRows(bad);
    EXPECT_EQ(g.box.Cell(1, 0), "一");
  }
  g.box.DeleteAllRows();
  EXPECT_EQ(g.box.ListCount(), 0);
}

TEST(ListBoxTest, EditorRaisesFocusEventsAndKeepsItsText) {
  Grid g(3, 2);
  g.window.Show();
  std::vector<std::string> log;
  g.box.CellGotFocus = [&](int r, int c) {
    log.push_back("got " + std::to_string(r) + std::to_string(c));
  };
  g.box.CellLostFocus = [&](int r, int c) {
    log.push_back("lost " + std::to_string(r) + std::to_string(c) + " " + g.box.Cell(r, c));
  };
  g.box.CellAction = [&](int r, int c) { log.push_back("action " + std::to_string(r) + std::to_string(c)); };
  g.box.CellTextChange = [&](int r, int c) { log.push_back("change " + std::to_string(r) + std::to_string(c)); };
  bool keySeen = false;
  g.box.CellKeyDown = [&](int, int, const std::string& key) {
    keySeen = true;
    return key == "\x1f";  // the owner takes the down arrow
  };

  g.box.EditCell(1, 1);
  ASSERT_EQ(log, std::vector<std::string>{"got 11"});
  fw::CellEditor* editor = g.box.ActiveCell();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Text(), "r1c1");
  editor->SetText("あいう");
  editor->SetSelStart(1);
  editor->SetSelLength(2);
  EXPECT_EQ(editor->SelText(), "いう");
  EXPECT_EQ(editor->SelStart(), 1);
  EXPECT_EQ(editor->SelLength(), 2);

  auto* line = static_cast<QAbstractScrollArea*>(g.box.Peer())->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  QTest::keyClick(line, Qt::Key_Down);
  EXPECT_TRUE(keySeen);
  EXPECT_EQ(editor->Text(), "あいう");

  g.box.EditCell(2, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"got 11", "change 11", "lost 11 あいう", "action 11", "got 20"}));
  g.box.CloseEditor();
  EXPECT_EQ(g.box.ActiveCell(), nullptr);
  EXPECT_EQ(log.back(), "lost 20 r2c0");  // unchanged text: no action
}

TEST(ListBoxTest, ClicksAndHitTestsFollowScrolling) {
  Grid g(100, 3);
  g.window.Show();
  g.box.SetScrollPosition(10);
  g.box.SetScrollPositionX(20);
  EXPECT_EQ(g.box.RowFromY(0), 10);
  EXPECT_EQ(g.box.RowFromY(33), 12);
  EXPECT_EQ(g.box.ColumnFromX(29), 0);
  EXPECT_EQ(g.box.ColumnFromX(30), 1);
  EXPECT_EQ(g.box.ColumnFromX(160), -1);

  struct Click { int r, c, x, y; };
  std::vector<Click> clicks;
  g.box.CellClick = [&](int r, int c, int x, int y) {
    clicks.push_back({r, c, x, y});
    return true;
  };
  bool mouseDown = false;
  g.box.MouseDown = [&](int, int) { mouseDown = true; return false; };
  QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, QPoint(35, 40));
  EXPECT_TRUE(mouseDown);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].r, 12);
  EXPECT_EQ(clicks[0].c, 1);
  EXPECT_EQ(clicks[0].x, 5);
  EXPECT_EQ(clicks[0].y, 8);

  // Without a handler a checkbox cell toggles itself and reports the action.
  g.box.CellClick = nullptr;
  g.box.SetColumnType(0, fw::ListBox::TypeCheckBox);
  int actions = 0;
  g.box.CellAction = [&](int, int) { ++actions; };
  QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, QPoint(5, 2));
  EXPECT_TRUE(g.box.CellCheck(10, 0));
  EXPECT_EQ(actions, 1);

  // The scroll position stops where the last rows fill the view.
  g.box.SetScrollPosition(1000);
  EXPECT_EQ(g.box.ScrollPosition(), g.box.ScrollPositionMax());
  EXPECT_EQ(g.box.ScrollPositionMax(), 100 - g.Viewport()->height() / 16);
}

// Every press is a press, the second of a double click too: the program tells double
// clicks apart itself, and a window's first press may arrive as the second half of a
// double click that began in another window.
TEST(ListBoxTest, EachPressOfADoubleClickIsAPress) {
  Grid g(5, 3);
  g.window.Show();
  g.box.SetColumnType(0, fw::ListBox::TypeCheckBox);
  int presses = 0;
  g.box.MouseDown = [&](int, int) { ++presses; return false; };
  QTest::mouseClick(g.Viewport(), Qt::LeftButton, {}, QPoint(5, 18));
  QTest::mouseDClick(g.Viewport(), Qt::LeftButton, {}, QPoint(5, 18));
  EXPECT_EQ(presses, 2);
  EXPECT_FALSE(g.box.CellCheck(1, 0));  // toggled twice

  // A double click whose first press the grid never saw still opens the cell.
  g.box.CellClick = [&](int r, int c, int, int) {
    g.box.EditCell(r, c);
    return true;
  };
  QTest::mouseDClick(g.Viewport(), Qt::LeftButton, {}, QPoint(60, 34));
  ASSERT_NE(g.box.ActiveCell(), nullptr);
  EXPECT_EQ(g.box.EditRow(), 2);
  EXPECT_EQ(g.box.EditColumn(), 1);
}

TEST(ListBoxTest, RowsOfTheirOwnHeight) {
  Grid g(1000, 3);
  g.box.SetRowHeightAt(2, 40);
  g.box.SetRowHeightAt(500, 30);
  struct Case { int scroll, y, row, top; };
  const std::vector<Case> cases = {{0, 31, 1, 16}, {0, 32, 2, 32}, {0, 71, 2, 32}, {0, 72, 3, 72},
                                   {499, 15, 499, 0}, {499, 16, 500, 16}, {499, 45, 500, 16},
                                   {499, 46, 501, 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scroll) + " " + std::to_string(c.y));
    g.box.SetScrollPosition(c.scroll);
    EXPECT_EQ(g.box.RowFromY(c.y), c.row);
    EXPECT_EQ(g.box.RowTop(c.row), c.top);
  }
  // The heights travel with their rows.
  g.box.RemoveRow(0);
  g.box.SetScrollPosition(0);
  EXPECT_EQ(g.box.RowHeightAt(1), 40);
  EXPECT_EQ(g.box.RowTop(2), 56);
  g.box.SetRowHeightAt(1, 0);
  EXPECT_EQ(g.box.RowTop(2), 32);
}

TEST(ListBoxTest, PaintsOnlyTheRowsInView) {
  Grid g(0, 3);
  g.box.AddRows(50000);
  g.box.SetScrollPosition(40000);
  std::set<int> rows;
  g.box.CellBackgroundPaint = [&](fw::Graphics& gr, int r, int) {
    rows.insert(r);
    gr.ForeColor = {255, 0, 0};
    gr.FillRect(0, 0, gr.Width(), gr.Height());
    return true;
  };
  std::vector<std::pair<int, int>> textAt;
  g.box.CellTextPaint = [&](fw::Graphics&, int r, int c, int x, int y) {
    if (r == 40000) textAt.push_back({x, y});
    (void)c;
    return true;
  };
  fw::Picture picture(300, 200);
  g.box.DrawInto(picture);
  // 200 pixels of 16-pixel rows: 13 rows, the last one cut.
  EXPECT_EQ(*rows.begin(), 40000);
  EXPECT_EQ(*rows.rbegin(), 40012);
  EXPECT_EQ(picture.Pixel(10, 10), (fw::Color{255, 0, 0}));
  // Columns of 50, 60 and 70 pixels; right of them nothing is painted.
  EXPECT_EQ(picture.Pixel(250, 10), (fw::Color{255, 255, 255}));
  ASSERT_EQ(textAt.size(), 3u);
  EXPECT_EQ(textAt[0].first, 2);
}

}  // namespace
