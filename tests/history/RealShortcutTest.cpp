// Ctrl+Alt+V typed on a real X server the instant after the first click into a new
// window, the keys sent by xdotool in the same call as the click. The second case is
// the one once seen to fail: the new window lies where the window before was clicked
// a moment earlier, so Qt reports the click as the second half of a double click.
//
// Needs an X server: they run in the input-method session of tests/ime (keys passing
// through ibus first), or with ZELVO_REAL_X set, e.g.
//   ZELVO_REAL_X=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s -r bin/zelvo_tests --gtest_filter='RealShortcut.*'
// and are skipped otherwise.
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "document/MenusFixture.h"
#include "platform/Clipboard.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::RunTool;

class RealShortcut : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_X") && !std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs an X server";
    DocTest::SetUp();
  }
  static QWidget* Shown(ListWin& w) {
    w.Show();
    QWidget* top = fw::qt::WidgetOf(w);
    if (!top || !QTest::qWaitForWindowExposed(top)) return nullptr;
    return zelvotest::FocusTopLevel(top) ? top : nullptr;
  }
  static QStringList ClickAt(ListWin& w, int row, int column) {
    const ListBoxEx& grid = *w.ListBox1;
    const QPoint at = grid.Peer()->mapToGlobal(QPoint(grid.ColumnLeft(column) + 6, grid.RowTop(row) + 4));
    // No --sync: the pointer may be there already, and then no motion ever comes.
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"};
  }
  // Clicks the cell and at once types Ctrl+Alt+V; true once the pasted block is in.
  static bool ClickAndFreePaste(ListWin& w, int row, int column) {
    fw::Clipboard::SetText("p\tq\rr\r");
    return RunTool("xdotool", ClickAt(w, row, column) << "key" << "ctrl+alt+v") &&
           QTest::qWaitFor([&] { return w.ListBox1->Cell(row + 1, column) == "r"; }, kStepMs) &&
           w.ListBox1->Cell(row, column + 1) == "q";
  }
};

TEST_F(RealShortcut, FreePasteRightAfterTheFirstClick) {
  ListWin& w = NewDoc({"a", "b", "c"}, 3);
  ASSERT_TRUE(Shown(w));
  EXPECT_TRUE(ClickAndFreePaste(w, 1, 1));
}

TEST_F(RealShortcut, FreePasteRightAfterAClickInANewWindowWhereTheOneBeforeWasClicked) {
  ListWin& before = NewDoc({"a", "b", "c"}, 3);
  ASSERT_TRUE(Shown(before));
  ASSERT_TRUE(RunTool("xdotool", ClickAt(before, 1, 1)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return before.ListBox1->EditRow() == 1; }, kStepMs));
  ListWin& w = NewDoc({"a", "b", "c"}, 3);  // opens over the first one, at the same place
  ASSERT_TRUE(Shown(w));
  EXPECT_TRUE(ClickAndFreePaste(w, 1, 1));
  EXPECT_EQ(before.ListBox1->Cell(2, 1), "2,1");
}

}  // namespace
