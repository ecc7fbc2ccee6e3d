// A document window driven as a user drives it: clicks and keys go to the real widgets.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

// Settings string of a column: width, alignment, digits, automatic digits, colour,
// bold, italic, underline, kind, heading.
std::string Settings(int kind, const std::string& heading) {
  const std::string t = gUsep2;
  return "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t + "false" +
         t + "false" + t + "false" + t + std::to_string(kind) + t + heading;
}

std::shared_ptr<ListWin> MakeWindow(int textColumns, int rows, int checkColumn = -1) {
  auto w = std::make_shared<ListWin>();
  gIwinS.push_back(w);
  w->pNo = 1;
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  for (int c = 0; c < textColumns; ++c) {
    const int kind = c == checkColumn ? 1 : 0;
    if (c == 0) grid.AddColumn0(Settings(kind, "列"), "");
    else grid.AddColumn(Settings(kind, "列"), "");
  }
  grid.AddRows(rows);
  grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
  w->SetDone();
  w->wChanged(false);
  return w;
}

void ClickCell(ListWin& w, int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  ListBoxEx& grid = *w.ListBox1;
  const QPoint at(grid.ColumnLeft(column) + 5, grid.RowTop(row) + 3);
  QWidget* target = grid.Peer()->childAt(at) ? grid.Peer()->childAt(at) : grid.Peer();
  QTest::mouseClick(target, Qt::LeftButton, mods, target->mapFrom(grid.Peer(), at));
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, mods);
}

}  // namespace

TEST(ListWin, StatusLineFollowsThePointer) {
  auto w = MakeWindow(3, 10);
  EXPECT_EQ(w->StaticText1->Text(), "[0,0] 3列 x 10行");
  const int h = w->ListBox1->DefaultRowHeight();
  w->ListBox1_MouseMove(150, h / 2);
  EXPECT_EQ(w->StaticText1->Text(), "[2,1] 3列 x 10行");
  w->ListBox1_MouseMove(150, h * 11);
  EXPECT_EQ(w->StaticText1->Text(), "[-,-] 3列 x 10行");
  w->ListBox1_MouseMove(10, h / 2);
  w->ListBox1_MouseExit();
  EXPECT_EQ(w->StaticText1->Text(), "[-,-] 3列 x 10行");
}

TEST(ListWin, EightKeysMoveTheEditedCellAndStopAtTheEdges) {
  auto w = MakeWindow(3, 5, /*checkColumn=*/2);
  ClickCell(*w, 1, 1);
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  struct { Qt::Key key; Qt::KeyboardModifiers mods; int row, col; } steps[] = {
      {Qt::Key_Return, Qt::NoModifier, 2, 1},
      {Qt::Key_Return, Qt::ShiftModifier, 1, 1},
      {Qt::Key_Tab, Qt::NoModifier, 1, 2},        // into the checkbox column
      {Qt::Key_Tab, Qt::NoModifier, 1, 2},        // last column: nothing moves
      {Qt::Key_Backtab, Qt::ShiftModifier, 1, 1}, // out of it again
      {Qt::Key_End, Qt::ControlModifier, 4, 2},
      {Qt::Key_Return, Qt::NoModifier, 4, 2},     // last row
      {Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier, 0, 2},
      {Qt::Key_End, Qt::ControlModifier | Qt::AltModifier, 4, 0},
      {Qt::Key_Home, Qt::ControlModifier, 0, 0},
  };
  for (auto s : steps) {
    Key(s.key, s.mods);
    EXPECT_EQ(w->pPosCellRow, s.row) << s.key;
    EXPECT_EQ(w->pPosCellCol, s.col) << s.key;
    EXPECT_EQ(w->pCheckBox, s.col == 2) << s.key;
  }
  EXPECT_EQ(w->ListBox1->Cell(1, 1), "ab");
  EXPECT_EQ(w->ListBox1->ListCount(), 5);  // no key adds rows
}

TEST(ListWin, ShiftClickMakesABlockAndTheMenuSelectsRowsAndColumns) {
  auto w = MakeWindow(5, 6);
  ClickCell(*w, 5, 4);
  ClickCell(*w, 2, 1, Qt::ShiftModifier);
  EXPECT_TRUE(w->pHighLight);
  EXPECT_EQ((std::array{w->pHighStRow, w->pHighStCol, w->pHighEdRow, w->pHighEdCol}),
            (std::array{2, 1, 5, 4}));
  ClickCell(*w, 3, 2);
  EXPECT_FALSE(w->pHighLight);
  w->ContextualMenu1_Action("行を選択");
  EXPECT_EQ((std::array{w->pHighStRow, w->pHighStCol, w->pHighEdRow, w->pHighEdCol}),
            (std::array{3, 0, 3, 4}));
  ClickCell(*w, 0, 0);  // the click that follows the menu is swallowed
  EXPECT_TRUE(w->pHighLight);
  w->ContextualMenu1_Action("列を選択");
  EXPECT_EQ((std::array{w->pHighStRow, w->pHighStCol, w->pHighEdRow, w->pHighEdCol}),
            (std::array{0, 3, 5, 3}));
}

TEST(ListWin, CloseQuestionAnswers) {
  struct { int answer; bool saveSucceeds; bool staysOpen; } cases[] = {
      {1, false, true},   // キャンセル
      {0, false, false},  // 保存しない
      {2, false, true},   // 保存する, but the save dialog was cancelled
  };
  for (auto c : cases) {
    auto w = MakeWindow(2, 2);
    w->SetTitle("表");
    w->wChanged(true);
    std::string message;
    zelvotest::Dialogs().ExpectMessage(c.answer, &message);
    if (c.answer == 2) zelvotest::Dialogs().ExpectFile("SaveDialog", "");
    EXPECT_EQ(w->CloseWin(), c.staysOpen) << c.answer;
    EXPECT_EQ(message, "「表」は内容が変更されています。保存しますか？");
    if (c.staysOpen) EXPECT_TRUE(w->pChanged);
  }
}
