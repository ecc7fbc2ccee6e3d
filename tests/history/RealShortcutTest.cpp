// Ctrl+Alt+V typed on a real X server the instant after the first click into a new
// window, as soon as the program has the click. The second case is the one once seen to
// fail: the new window lies where the window before was clicked a moment earlier, so Qt
// reports the click as the second half of a double click.
//
// Needs an X server: they run in the input-method session of tests/ime (keys passing
// through ibus first), or with ZELVO_REAL_X set, e.g.
//   ZELVO_REAL_X=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s -r bin/zelvo_tests --gtest_filter='RealShortcut.*'
// and are skipped otherwise.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "platform/Clipboard.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;

class RealShortcut : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_X") && !std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs an X server";
    DocTest::SetUp();
  }
  static testing::AssertionResult Shown(ListWin& w) {
    w.Show();
    return zelvotest::FocusTopLevel(fw::qt::WidgetOf(w));
  }
  // A point inside the cell, clear of its borders, in the grid's own coordinates.
  static QPoint InCell(ListWin& w, int row, int column) {
    const ListBoxEx& grid = *w.ListBox1;
    return QPoint(grid.ColumnLeft(column) + 6, grid.RowTop(row) + 4);
  }
  // Clicks the cell and types Ctrl+Alt+V the moment the program has the click; passes
  // once the pasted block is in, else says what the grid shows and where the click and
  // the keys went.
  static testing::AssertionResult ClickAndFreePaste(ListWin& w, int row, int column) {
    fw::Clipboard::SetText("p\tq\rr\r");
    zelvotest::InputTrail trail;
    testing::AssertionResult sent = zelvotest::ClickReceived(w.ListBox1->Peer(), InCell(w, row, column));
    if (sent) sent = zelvotest::Xdotool({"key", "ctrl+alt+v"});
    if (!sent) return sent;
    if (QTest::qWaitFor([&] { return w.ListBox1->Cell(row + 1, column) == "r"; }, kStepMs) &&
        w.ListBox1->Cell(row, column + 1) == "q")
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the grid shows " << zelvotest::GridSeen(w) << "; " << trail.Text();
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
  ASSERT_TRUE(zelvotest::ClickForReal(before.ListBox1->Peer(), InCell(before, 1, 1)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return before.ListBox1->EditRow() == 1; }, kStepMs))
      << zelvotest::GridSeen(before);
  // However long the new window takes to show on a busy machine, Qt reports the click in
  // it as the second half of a double click, as it does when the window shows at once.
  struct SlowDoubleClicks {
    const int interval = QApplication::doubleClickInterval();
    SlowDoubleClicks() { QApplication::setDoubleClickInterval(10 * kStepMs); }
    ~SlowDoubleClicks() { QApplication::setDoubleClickInterval(interval); }
  } slow;
  ListWin& w = NewDoc({"a", "b", "c"}, 3);  // opens over the first one, at the same place
  ASSERT_TRUE(Shown(w));
  EXPECT_TRUE(ClickAndFreePaste(w, 1, 1));
  EXPECT_EQ(before.ListBox1->Cell(2, 1), "2,1");
}

}  // namespace
