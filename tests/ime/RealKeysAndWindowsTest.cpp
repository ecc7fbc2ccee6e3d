// Keys typed while windows come and go: a window that the user's own key or click brings
// up takes the keys typed after it, once the window manager hands it the keyboard; a
// window that comes up by other means (a timer) or cannot take the keyboard (minimised)
// holds none back, and a key goes to the window it was typed at. These tests need the X
// server, window manager (openbox, or metacity) and ibus that tests/ime/run-ime-tests.sh
// prepares; the window manager held still stands in for one slow to map or never mapping
// a window.
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include <signal.h>
#include <xcb/xcb.h>

#include "ime/RealImeScene.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using realime::Editing;
using realime::Keyboard;
using zelvotest::Xdotool;

// Cell (1,1) as the user reads it: in its editor while open, else as stored.
std::string Cell11(ListWin& w) {
  ListBoxEx& grid = *w.ListBox1;
  return grid.ActiveCell() && grid.EditRow() == 1 && grid.EditColumn() == 1 ? grid.ActiveCell()->Text()
                                                                            : grid.Cell(1, 1);
}

class RealKeysAndWindows : public realime::RealImeScene {
 protected:
  void TearDown() override {
    if (stoppedInputMethod_ > 0) kill(stoppedInputMethod_, SIGCONT);
    RealImeScene::TearDown();
  }

  // ibus stops answering until let go.
  void StopInputMethod() {
    const pid_t daemon = realime::InputMethodDaemon();
    ASSERT_GT(daemon, 0);
    ASSERT_EQ(kill(daemon, SIGSTOP), 0);
    stoppedInputMethod_ = daemon;
  }
  // Lets ibus go.
  void LetInputMethodGo() {
    if (stoppedInputMethod_ > 0) kill(stoppedInputMethod_, SIGCONT);
    stoppedInputMethod_ = 0;
  }

  // Another document beside this one's place, its cell (1,1) open holding "1,1", the
  // caret at its end. Made before the scene, whose document then takes the keyboard.
  void OtherWithCellOpen() {
    ListWin& other = NewDoc({"名前", "メモ", "備考"}, 3);
    other.SetBounds(560, 120, 380, 260);
    other.Show();
    QWidget* top = fw::qt::WidgetOf(other);
    ASSERT_TRUE(zelvotest::FocusTopLevel(top));
    ASSERT_TRUE(zelvotest::PlacedOnX(top));
    ListBoxEx& grid = *other.ListBox1;
    ASSERT_TRUE(zelvotest::ClickForReal(static_cast<fw::Control&>(grid).Peer(),
                                        QPoint(grid.ColumnLeft(1) + 10, grid.RowTop(1) + 6)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs)) << Editing(other);
    grid.ActiveCell()->SetSelStart(3);
    other_ = &other;
  }

  // Ctrl+F typed with the window manager stopped: the find window is up in the program
  // but never gets the keyboard, so keys typed from now on wait for it. The clock starts
  // before the key: the program's wait starts later, once the key has brought the window up.
  void FindWindowStuck() {
    findShown_ = true;
    ASSERT_NO_FATAL_FAILURE(StopWindowManager());
    sinceCtrlF_.start();
    ASSERT_TRUE(Xdotool({"key", "ctrl+f"}));
    // Looked for, not asked for: asking would bring the find window up without the user.
    auto up = [] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle().remove("[*]") == QString::fromUtf8("検索")) return true;
      return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(up, kStepMs)) << zelvotest::KeyboardState();
    findUpAt_ = sinceCtrlF_.elapsed();
  }

  // Types Tab, after the xdotool steps given in the same call, and expects it to move the
  // document's open cell to column 2 before the wait for the find window could have run
  // out by itself: a wait that runs its course lets keys go no sooner than five seconds
  // after the Ctrl+F that began it, so a Tab acting earlier went on because something
  // ended the wait. A Tab the machine could not type before then shows nothing either way.
  void ExpectTabActsBeforeTheWaitCouldRunOut(ListWin& doc, const QStringList& stepsBefore = {}) {
    ASSERT_TRUE(Xdotool(stepsBefore + QStringList{"key", "Tab"}));
    const qint64 typedBy = sinceCtrlF_.elapsed();
    const bool moved = QTest::qWaitFor([&] { return doc.ListBox1->EditColumn() == 2; }, kStepMs);
    const qint64 acted = sinceCtrlF_.elapsed();
    const std::string seen = "after Ctrl+F the find window was up by " + std::to_string(findUpAt_) +
                             " ms, the Tab typed by " + std::to_string(typedBy) + " ms";
    ASSERT_TRUE(moved) << "the Tab never acted: editing " << Editing(doc) << "; " << seen << "; "
                       << zelvotest::KeyboardState();
    if (typedBy >= kWaitRunsOutMs)
      GTEST_SKIP() << "the machine typed the Tab too late to show whether the wait was ended: " << seen;
    EXPECT_LT(acted, kWaitRunsOutMs) << "the Tab acted " << acted << " ms after Ctrl+F, as late as a wait that ran "
                                     << "its course lets keys go; " << seen;
  }

  // Another program hands the keyboard to the window (XSetInputFocus, as a window manager
  // whose focus follows the mouse does), with no word from the window manager.
  static QStringList MoveKeyboardTo(QWidget* top) { return {"windowfocus", "--sync", QString::number(top->winId())}; }
  static testing::AssertionResult KeyboardMovedTo(QWidget* top) { return Xdotool(MoveKeyboardTo(top)); }

  // Clicks the ウィンドウ menu's item with this text in the window's menu bar. Past the
  // window manager, its title is clicked with Shift held, a click the window manager
  // does not take first: stopped, it would keep a plain click on a window to itself.
  static testing::AssertionResult ChooseFromWindowMenu(QWidget* top, const QString& item,
                                                       bool pastWindowManager = false) {
    auto* bar = top->findChild<QMenuBar*>();
    if (!bar) return testing::AssertionFailure() << "no menu bar";
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
      if (!title && action->isVisible() && action->text() == QString::fromUtf8("ウィンドウ")) title = action;
    if (!title) return testing::AssertionFailure() << "no ウィンドウ menu";
    zelvotest::InputTrail trail;
    const QPoint at = bar->mapToGlobal(bar->actionGeometry(title).center());
    QStringList click{"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"};
    if (pastWindowManager) click = QStringList{"keydown", "shift"} + click + QStringList{"keyup", "shift"};
    if (!Xdotool(click)) return testing::AssertionFailure() << "no click";
    if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, kStepMs))
      return testing::AssertionFailure() << "the ウィンドウ menu did not open: " << trail.Text();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* action : menu->actions())
      if (action->text() == item)
        return zelvotest::ClickForReal(menu, menu->actionGeometry(action).center());
    return testing::AssertionFailure() << "no item " << item.toStdString();
  }

  // How long the program holds keys for a window coming up that never takes the keyboard.
  static constexpr qint64 kWaitRunsOutMs = 5000;

  pid_t stoppedInputMethod_ = 0;
  ListWin* other_ = nullptr;
  QElapsedTimer sinceCtrlF_;
  qint64 findUpAt_ = 0;
};

// A find window that the window manager never maps holds the keys typed after Ctrl+F a
// few seconds at most; then they go where they were typed.
TEST_F(RealKeysAndWindows, KeysTypedForAWindowTheManagerNeverShowsLandWhereTheyWereTyped) {
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  findShown_ = true;
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Xdotool({"key", "--delay", "30", "ctrl+f", "x", "y", "z"}));
  // The wait for the find window is over within seconds, not a minute.
  const bool landed = QTest::qWaitFor([&] { return Grid().ActiveCell() && Grid().ActiveCell()->Text() == "1,1xyz"; },
                                      12000);
  EXPECT_TRUE(landed) << "after " << clock.elapsed() << " ms: editing " << Editing(W()) << ", the find field \""
                      << FindWin().EditField1.Text() << "\"";
  EXPECT_EQ(FindWin().EditField1.Text(), "");
}

// Keys typed while the find window comes up reach the window they were typed at, though
// the keyboard moves on to another document before they go on: the document it moved to
// stays as it was.
TEST_F(RealKeysAndWindows, KeysHeldForTheFindWindowStayOutOfADocumentTheKeyboardMovesToMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(OtherWithCellOpen());
  ListWin& other = *other_;
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  findShown_ = true;
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  realime::ServerPresses presses;
  qApp->installNativeEventFilter(&presses);
  const bool typed = Xdotool({"key", "--delay", "30", "ctrl+f", "x", "y", "z"}) &&
                     QTest::qWaitFor([&] { return presses.count >= 5; }, kStepMs);
  qApp->removeNativeEventFilter(&presses);
  ASSERT_TRUE(typed) << "the X server reported " << presses.count << " of 5 presses";
  ASSERT_TRUE(KeyboardMovedTo(fw::qt::WidgetOf(other)));
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(Cell11(other), "1,1") << "the other document: " << Editing(other);
  EXPECT_FALSE(other.Modified());
  // The find window never had the keyboard: the letters went on in the document they were
  // typed at.
  EXPECT_EQ(Cell11(W()), "1,1xyz") << "the find field \"" << FindWin().EditField1.Text() << "\"";
  EXPECT_EQ(FindWin().EditField1.Text(), "");
}

// The wait for a window coming up is over once another window takes the keyboard, or
// once the user asks for the window that has it: the next key acts at once, sooner than
// a wait that ran its course would let it go.
TEST_F(RealKeysAndWindows, AnotherDocumentTakingTheKeyboardEndsTheWaitForTheFindWindow) {
  ASSERT_NO_FATAL_FAILURE(OtherWithCellOpen());
  ListWin& other = *other_;
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  ASSERT_NO_FATAL_FAILURE(FindWindowStuck());
  // The keyboard's move and the Tab in one call: one call fewer before the wait could run out.
  ASSERT_NO_FATAL_FAILURE(ExpectTabActsBeforeTheWaitCouldRunOut(other, MoveKeyboardTo(fw::qt::WidgetOf(other))));
  EXPECT_EQ(Cell11(W()), "1,1");
}

TEST_F(RealKeysAndWindows, ChoosingTheDocumentThatHasTheKeyboardEndsTheWaitForTheFindWindow) {
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  // Wide enough for the menu bar to show the ウィンドウ menu's title.
  QWidget* top = fw::qt::WidgetOf(W());
  W().SetSize(760, W().Height());
  ASSERT_TRUE(zelvotest::PlacedOnX(top));
  ASSERT_NO_FATAL_FAILURE(FindWindowStuck());
  ASSERT_TRUE(ChooseFromWindowMenu(top, QString::fromStdString(W().Title()), true));
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(ExpectTabActsBeforeTheWaitCouldRunOut(W()));
}

// Keys held behind an input method that answers late go to the window they were typed
// at, though the user has clicked another window meanwhile; the keys typed after the
// click go to that one.
TEST_F(RealKeysAndWindows, KeysHeldWhileTheUserClicksAnotherWindowGoWhereTheyWereTyped) {
  ListWin& other = NewDoc({"名前", "メモ"}, 2);
  other.SetBounds(560, 120, 380, 260);
  other.Show();
  QWidget* otherTop = fw::qt::WidgetOf(other);
  ASSERT_TRUE(zelvotest::FocusTopLevel(otherTop));
  ASSERT_TRUE(zelvotest::PlacedOnX(otherTop));
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  ASSERT_NO_FATAL_FAILURE(StopInputMethod());
  ASSERT_TRUE(Xdotool({"key", "--delay", "30", "x", "y"}));
  ListBoxEx& otherGrid = *other.ListBox1;
  ASSERT_TRUE(zelvotest::ClickForReal(static_cast<fw::Control&>(otherGrid).Peer(),
                                      QPoint(otherGrid.ColumnLeft(1) + 10, otherGrid.RowTop(1) + 6)));
  // The window manager hands the keyboard to the window clicked, whose cell opens.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return zelvotest::ToolOutput("xdotool", {"getwindowfocus"}).trimmed() == QString::number(otherTop->winId()); },
      kStepMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return otherGrid.ActiveCell() != nullptr; }, kStepMs));
  otherGrid.ActiveCell()->SetSelStart(3);
  ASSERT_TRUE(Xdotool({"key", "z"}));
  QTest::qWait(1000);
  LetInputMethodGo();
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherGrid.ActiveCell() && otherGrid.ActiveCell()->Text() == "1,1z"; }, kStepMs))
      << "the other document: " << Editing(other) << "; this one: " << Editing(W());
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(Grid().ActiveCell() ? Grid().ActiveCell()->Text() : Grid().Cell(1, 1), "1,1xy");
}

// The program's thread held up for a moment right after a window loses the keyboard,
// as a loaded machine holds it up: the toolkit then takes the program as left unless
// the window that takes the keyboard says so in the same breath.
class HeldUpAfterFocusLeaves : public QAbstractNativeEventFilter {
 public:
  HeldUpAfterFocusLeaves() { QAbstractEventDispatcher::instance()->installNativeEventFilter(this); }
  ~HeldUpAfterFocusLeaves() override { QAbstractEventDispatcher::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t" && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_FOCUS_OUT)
      QTimer::singleShot(0, [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    return false;
  }
};

// A menu clicked open while the input method still owes an answer for a key stays open
// once it answers, however long the program takes over the keyboard's move to the menu.
TEST_F(RealKeysAndWindows, AMenuClickedOpenWhileKeysAreHeldStaysOpen) {
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  // Two keys down; the input method stops before they are let go. It owes an answer
  // for the first release, and the second waits behind it: the keyboard's moves to the
  // menu wait behind that.
  ASSERT_TRUE(Xdotool({"keydown", "x", "keydown", "y"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Grid().ActiveCell() && Grid().ActiveCell()->Text() == "1,1xy"; }, kStepMs))
      << Editing(W());
  ASSERT_NO_FATAL_FAILURE(StopInputMethod());
  ASSERT_TRUE(Xdotool({"keyup", "x", "keyup", "y"}));
  auto* top = fw::qt::WidgetOf(W());
  auto* bar = top->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* edit = nullptr;
  for (QAction* title : bar->actions())
    if (title->text() == QString::fromUtf8("編集")) edit = title;
  ASSERT_NE(edit, nullptr);
  HeldUpAfterFocusLeaves heldUp;
  zelvotest::InputTrail trail;
  ASSERT_TRUE(zelvotest::ClickReceived(bar, bar->actionGeometry(edit).center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == edit->menu(); }, kStepMs))
      << trail.Text();
  QTest::qWait(500);
  LetInputMethodGo();
  // Time for the answer, and more than the toolkit waits for a window to take the
  // keyboard after another lost it.
  QTest::qWait(1500);
  ASSERT_EQ(QApplication::activePopupWidget(), edit->menu()) << "the menu closed by itself: " << trail.Text();
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(QApplication::activePopupWidget(), edit->menu()) << trail.Text();
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kStepMs));
  EXPECT_EQ(Editing(W()), "1,1 \"1,1xy\"");
}

// Showing a minimised document from the ウィンドウ menu: choosing the document brings it
// back with the keyboard; すべてを手前に移動 leaves it minimised and the keyboard where it
// was. Either way the key typed right after acts at once, in the window that has it.
struct MinimisedCase {
  const char* name;
  bool itsOwnItem;
};

void PrintTo(const MinimisedCase& c, std::ostream* out) { *out << c.name; }

class RealMinimisedDocument : public RealKeysAndWindows, public ::testing::WithParamInterface<MinimisedCase> {};

TEST_P(RealMinimisedDocument, TheKeyTypedRightAfterActsAtOnce) {
  const MinimisedCase& c = GetParam();
  // The document to minimise, with a cell open.
  ListWin& other = NewDoc({"名前", "メモ"}, 2);
  other.Show();
  QWidget* otherTop = fw::qt::WidgetOf(other);
  ASSERT_TRUE(zelvotest::FocusTopLevel(otherTop));
  ListBoxEx& otherGrid = *other.ListBox1;
  ASSERT_TRUE(zelvotest::ClickForReal(static_cast<fw::Control&>(otherGrid).Peer(),
                                      QPoint(otherGrid.ColumnLeft(0) + 10, otherGrid.RowTop(1) + 6)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return otherGrid.ActiveCell() != nullptr; }, kStepMs));
  other.Minimize();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.Minimized() && !otherTop->isActiveWindow(); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));

  // Wide enough for the menu bar to show the ウィンドウ menu's title.
  QWidget* top = fw::qt::WidgetOf(W());
  W().SetSize(760, W().Height());
  ASSERT_TRUE(zelvotest::PlacedOnX(top));
  ASSERT_TRUE(ChooseFromWindowMenu(top, QString::fromStdString(c.itsOwnItem ? other.Title() : "すべてを手前に移動")));
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Xdotool({"key", "Tab"}));
  // Tab moves the edit one cell right: from (1,0) in the other document, from (1,1) here.
  ListWin& keyboard = c.itsOwnItem ? other : W();
  const int next = c.itsOwnItem ? 1 : 2;
  const bool moved = QTest::qWaitFor([&] { return keyboard.ListBox1->EditColumn() == next; }, kStepMs);
  const qint64 acted = clock.elapsed();
  EXPECT_TRUE(moved) << "editing " << Editing(keyboard) << ", " << zelvotest::KeyboardState();
  EXPECT_EQ(other.Minimized(), !c.itsOwnItem);
  if (c.itsOwnItem) {
    EXPECT_TRUE(zelvotest::WindowManaged(otherTop));
  }
  // Nothing waits for a window that cannot take the keyboard; the document chosen takes
  // it as soon as the window manager has brought it back.
  EXPECT_LT(acted, 3000) << "Tab acted after " << acted << " ms";
  EXPECT_EQ(Grid().EditColumn(), c.itsOwnItem ? 1 : 2) << "this document: " << Editing(W());
}

INSTANTIATE_TEST_SUITE_P(RealMinimisedDocument, RealMinimisedDocument,
                         ::testing::Values(MinimisedCase{"AllToTheFront", false}, MinimisedCase{"ItsOwnItem", true}),
                         [](const ::testing::TestParamInfo<MinimisedCase>& info) { return info.param.name; });

}  // namespace
