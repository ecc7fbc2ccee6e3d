// Japanese typed through a real input method (ibus with anthy) into a document cell.
// These tests need an X server with ibus running; tests/ime/run-ime-tests.sh prepares
// one and sets ZELVO_REAL_IME. Keys go out through xdotool in a separate process while
// the event loop keeps running, and every step waits for what the user would see next,
// so a busy machine only makes them slower.
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/qt/Peers.h"
#include "storage/ListDocumentReader.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::RunTool;
using zelvotest::Compositions;
using zelvotest::Xdotool;

class RealInputMethod : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }
};

TEST_F(RealInputMethod, NihongoIsComposedInTheCellAndCommittedOnce) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  w.Show();
  QWidget* top = fw::qt::WidgetOf(w);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(zelvotest::FocusTopLevel(top));

  ListBoxEx& grid = *w.ListBox1;
  // Clicked right of its text, the cell's editor opens with the cursor at the end.
  const int x = grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, y = grid.RowTop(1) + 5;
  zelvotest::Click(grid, x, y);
  ASSERT_EQ(grid.EditRow(), 1);
  ASSERT_EQ(grid.EditColumn(), 1);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));
  Compositions seen;
  editor->installEventFilter(&seen);
  // The engine is chosen again now that the cell's input context has the focus.
  ASSERT_TRUE(zelvotest::KeyboardIn(editor));
  RunTool("ibus", {"engine", "anthy"});  // its exit status says nothing in some versions
  ASSERT_TRUE(zelvotest::KeysHandled());

  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "nihongo"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.Saw("にほんご"); }, kStepMs))
      << (seen.preedits.empty() ? std::string("no preedit") : seen.preedits.back()) << "; typed: "
      << (grid.ActiveCell() ? grid.ActiveCell()->Text() : std::string("(no editor)"));
  // Composing: shown in the cell's editor, nothing in the document yet.
  EXPECT_EQ(editor->geometry().topLeft(), QPoint(grid.ColumnLeft(1), grid.RowTop(1)));
  EXPECT_EQ(grid.Cell(1, 1), "1,1");
  // The candidate window opens at the edited cell.
  const QRect cursor = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QRect cursorInGrid(editor->mapToParent(cursor.topLeft()), cursor.size());
  const QRect cell(grid.ColumnLeft(1), grid.RowTop(1), grid.ColumnWidthPixels(1), grid.RowHeightAt(1));
  EXPECT_TRUE(cell.intersects(cursorInGrid)) << cursorInGrid.x() << "," << cursorInGrid.y();

  ASSERT_TRUE(Xdotool({"key", "space"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.Saw("日本語"); }, kStepMs));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.commits.empty(); }, kStepMs));
  ASSERT_TRUE(zelvotest::KeysHandled());  // the committing Return has done all it does
  EXPECT_EQ(seen.commits, std::vector<std::string>{"日本語"});
  ASSERT_NE(grid.ActiveCell(), nullptr);
  EXPECT_EQ(grid.ActiveCell()->Text(), "1,1日本語");
  // The Return that committed stays in the cell.
  EXPECT_EQ(grid.EditRow(), 1);

  // The whole composition is one step of the cell's text history, whatever the
  // readings shown on the way.
  EXPECT_EQ(w.EditedTextHistory().Texts(), (std::vector<std::string>{"1,1", "1,1日本語"}));
  EXPECT_EQ(w.EditedTextHistory().Index(), 1);

  // A second Return is the user's own: it ends the edit and moves down.
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 2; }, kStepMs));
  EXPECT_EQ(grid.Cell(1, 1), "1,1日本語");
  EXPECT_EQ(seen.commits.size(), 1u);

  const std::string path = Folder() + "/日本語.zlv";
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileSaveAs");
  Choose("FileClose");
  app->GenWinDoc(path);
  ListWin& reopened = Doc(app->pWcnt - 1);
  EXPECT_EQ(reopened.ListBox1->Cell(1, 1), "1,1日本語");
  EXPECT_EQ(reopened.ListBox1->Cell(2, 1), "2,1");
}

}  // namespace
