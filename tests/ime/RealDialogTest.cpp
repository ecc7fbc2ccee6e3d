// A dialog of one document window up on a real desktop while the user works another
// window: a quit chosen there, a window opened there, a launch made meanwhile. Keys and
// clicks go out through xdotool; the dialogs are the real ones. These tests need the X
// server, openbox and ibus that tests/ime/run-ime-tests.sh prepares (it sets
// ZELVO_REAL_IME).
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>

#include "app/Startup.h"
#include "document/MenusFixture.h"
#include "platform/SingleInstance.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::ClickForReal;
using zelvotest::Dialogs;
using zelvotest::Xdotool;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message boxes on the screen, as X shows them.
std::vector<QMessageBox*> BoxesShown() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->windowHandle() &&
                                                   box->windowHandle()->isExposed())
      boxes.push_back(box);
  return boxes;
}

QMessageBox* WaitForBox() {
  QMessageBox* box = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        const auto shown = BoxesShown();
        box = shown.empty() ? nullptr : shown.front();
        return box != nullptr;
      },
      kStepMs);
  return box;
}

bool ClickButton(QMessageBox& box, const std::string& caption) {
  for (QAbstractButton* b : box.buttons())
    if (b->text().toStdString() == caption) return ClickForReal(b, b->rect().center());
  ADD_FAILURE() << "no button " << caption;
  return false;
}

// Another launch of the program, in a thread standing for its process.
std::future<fw::HandOffResult> Launch(const std::string& socket, const std::vector<std::string>& documents) {
  return std::async(std::launch::async, [socket, documents] { return fw::SingleInstance(socket).HandOff(documents); });
}

bool Ready(const std::future<fw::HandOffResult>& launch) {
  return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class RealUnderDialog : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }

  // A saved document in a window of its own at this place on the screen, shown in front
  // as the window manager shows a new window, before the user turns to another one.
  ListWin& Placed(const std::string& name, int left) {
    ListWin& w = NewDoc({"名前", "メモ"}, 2);
    SaveAs(Path(name));
    w.SetBounds(left, 120, 380, 260);
    w.Show();
    EXPECT_TRUE(zelvotest::WindowManaged(Top(w)));
    EXPECT_TRUE(zelvotest::PlacedOnX(Top(w)));
    return w;
  }

  std::string Path(const std::string& name) const { return Folder() + "/" + name; }
  static QMainWindow* Top(ListWin& w) { return static_cast<QMainWindow*>(fw::qt::WidgetOf(w)); }

  // A click on the window's grid, as a user brings a window to the front.
  static bool ClickInto(ListWin& w) {
    QWidget* content = fw::qt::ContentOf(w);
    return ClickForReal(content, QPoint(content->width() / 2, content->height() / 2)) &&
           QTest::qWaitFor([&] { return Top(w)->isActiveWindow(); }, kStepMs);
  }

  // A click on the window's title bar, which the window manager draws.
  static bool ClickTitleBar(ListWin& w) {
    QMainWindow* top = Top(w);
    const QRect frame = top->frameGeometry();
    const int titleHeight = top->geometry().top() - frame.top();
    if (titleHeight <= 0) return false;
    const QPoint at(frame.left() + frame.width() / 3, frame.top() + titleHeight / 2);
    return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }

  // Runs the next message dialog on the screen; `user` acts once it shows in front.
  static void NextBoxForReal(std::function<void(QMessageBox&)> user) {
    Dialogs().Expect("MessageDialog", [user](fw::ModalDialog& d) {
      QObject answering;  // what the user does goes with this dialog alone
      QTimer::singleShot(0, &answering, [user] {
        QPointer<QMessageBox> box = WaitForBox();
        if (!box) return ADD_FAILURE() << "the dialog never showed";
        if (zelvotest::WindowManaged(box)) user(*box);
        else ADD_FAILURE() << "the dialog never came in front";
        // The user's last click may still be on its way to the box: the box ends by it.
        // Only a step that failed leaves the box up, and then it goes, so the test goes on.
        if (box && !QTest::qWaitFor([&] { return !box || !box->isVisible(); }, kStepMs)) {
          ADD_FAILURE() << "the dialog stayed up";
          box->reject();
        }
      });
      d.RunReal();
      d.answered = true;
    });
  }

  bool QuitEnded() {
    return QTest::qWaitFor([&] { return app->QuitDone() || !app->Quitting(); }, kStepMs);
  }
};

class RealQuitUnderQuestion : public RealUnderDialog, public ::testing::WithParamInterface<const char*> {};

// a.zlv changed, its close question up; the user clicks b.zlv and presses Ctrl+Q. The
// question already up answers for the quit, and nothing else is asked.
TEST_P(RealQuitUnderQuestion, EndsAsTheQuestionUpIsAnswered) {
  const std::string answer = GetParam();
  ListWin& a = Placed("a.zlv", 40);
  ListWin& b = Placed("b.zlv", 480);
  const std::string aSaved = Bytes(Path("a.zlv")), bSaved = Bytes(Path("b.zlv"));
  ASSERT_TRUE(zelvotest::FocusTopLevel(Top(a)));
  Choose("TableAddRow");

  size_t boxesAfterQuit = 0;
  NextBoxForReal([&](QMessageBox& box) {
    ASSERT_TRUE(ClickInto(b));
    ASSERT_TRUE(Xdotool({"key", "ctrl+q"}));
    ASSERT_TRUE(zelvotest::KeysHandled());
    boxesAfterQuit = BoxesShown().size();
    ClickButton(box, answer);
  });
  ASSERT_TRUE(Xdotool({"key", "ctrl+w"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs().Pending() == 0 && !fw::Modal::Running(); }, kStepMs));
  ASSERT_TRUE(QuitEnded());
  EXPECT_EQ(boxesAfterQuit, 1u) << "the quit asked again";
  const bool quits = answer != "キャンセル";
  EXPECT_EQ(app->QuitDone(), quits);
  EXPECT_EQ(a.IsClosed(), quits);
  EXPECT_EQ(b.IsClosed(), quits);
  EXPECT_EQ(Bytes(Path("b.zlv")), bSaved);
  if (answer == "保存する") {
    EXPECT_NE(Bytes(Path("a.zlv")), aSaved);
  } else {
    EXPECT_EQ(Bytes(Path("a.zlv")), aSaved);
  }
  if (!quits) {
    EXPECT_TRUE(a.Modified());
    EXPECT_FALSE(a.IsClosed());
  }
}

INSTANTIATE_TEST_SUITE_P(RealUnderDialog, RealQuitUnderQuestion, ::testing::Values("保存する", "保存しない", "キャンセル"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "保存する"     ? "Save"
                                  : std::string(info.param) == "保存しない" ? "DontSave"
                                                                            : "Cancel";
                         });

// 操作 → 列の値を合計 chosen with the mouse; under its box the user opens a window from
// another one and clicks back on the first one's title bar, which rebuilds its menus
// while the menu that chose the item is still at work beneath the box. Ten times over,
// in a suite of its own that runs beside the others.
using RealMenuUnderItsDialog = RealUnderDialog;

TEST_F(RealMenuUnderItsDialog, AMenuRebuiltUnderTheDialogOfItsItemIsKeptUntilTheItemIsDone) {
  ListWin& a = Placed("a.zlv", 40);
  ListWin& b = Placed("b.zlv", 480);
  constexpr int kTimes = 10;
  int boxes = 0;
  for (int i = 0; i < kTimes; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(zelvotest::FocusTopLevel(Top(a)));
    SelectColumn(a, 0);
    QMenuBar* bar = Top(a)->menuBar();
    QAction* opTitle = nullptr;
    for (QAction* action : bar->actions())
      if (action->text() == QString::fromUtf8("操作")) opTitle = action;
    ASSERT_NE(opTitle, nullptr);
    ASSERT_TRUE(ClickForReal(bar, bar->actionGeometry(opTitle).center()));
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kStepMs));
    QAction* sum = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromUtf8("列の値を合計")) sum = action;
    ASSERT_NE(sum, nullptr);
    const int windows = app->pWEcnt;
    NextBoxForReal([&](QMessageBox& box) {
      ++boxes;
      EXPECT_EQ(box.text().toStdString().rfind("列の合計値 : ", 0), 0u);
      ASSERT_TRUE(ClickInto(b));
      ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
      ASSERT_TRUE(QTest::qWaitFor([&] { return app->pWEcnt == windows + 1; }, kStepMs));
      // The user sees the new window in front, then moves it off a.zlv's title bar.
      ListWin& added = Doc(app->pWcnt - 1);
      ASSERT_TRUE(zelvotest::WindowManaged(Top(added)));
      added.SetBounds(860, 440, 380, 260);
      ASSERT_TRUE(zelvotest::PlacedOnX(Top(added)));
      ASSERT_TRUE(ClickTitleBar(a));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Top(a)->isActiveWindow() || box.isActiveWindow(); }, kStepMs));
      ASSERT_TRUE(zelvotest::KeysHandled());
      ClickButton(box, "OK");
    });
    ASSERT_TRUE(ClickForReal(menu, menu->actionGeometry(sum).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs().Pending() == 0 && !fw::Modal::Running(); }, kStepMs));
    // The new window goes again, unchanged.
    ListWin& added = Doc(app->pWcnt - 1);
    ASSERT_NE(&added, &a);
    added.TryClose();
    zelvotest::ProcessEvents();
  }
  EXPECT_EQ(boxes, kTimes);
  EXPECT_EQ(a.ListBox1->ListCount(), 2);
}

// A launch made while a.zlv's close question is up is answered at once, but its
// document opens only once the question is answered, never over it.
TEST_F(RealUnderDialog, ALaunchUnderACloseQuestionOpensOnceItIsAnswered) {
  // The document to launch, made and closed before the window the user works in shows.
  const std::string later = Path("c.zlv");
  {
    ListWin& c = NewDoc({"名前"}, 1);
    SaveAs(later);
    c.TryClose();
  }
  ListWin& a = Placed("a.zlv", 40);
  const std::string socket = Folder() + "/z.socket";
  fw::SingleInstance running(socket);
  const DocumentOpener openOwn = ListenForLaunches(running, *app);
  ASSERT_TRUE(openOwn);
  openOwn({});
  auto isOpen = [&] {
    for (const auto& w : gIwinS)
      if (w && !w->IsClosed() && w->pIdxPath == later) return true;
    return false;
  };

  ASSERT_TRUE(zelvotest::FocusTopLevel(Top(a)));
  Choose("TableAddRow");
  bool openedUnder = false, boxInFront = false;
  fw::HandOffResult result = fw::HandOffResult::Refused;
  NextBoxForReal([&](QMessageBox& box) {
    auto launch = Launch(socket, {later});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch); }, kStepMs));
    result = launch.get();
    // The program takes the documents on its turn after its answer: had it been going to
    // open them under the box, they are open once that turn is done.
    zelvotest::ProcessEvents();
    openedUnder = isOpen();
    boxInFront = box.isActiveWindow();
    ClickButton(box, "キャンセル");
  });
  ASSERT_TRUE(Xdotool({"key", "ctrl+w"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs().Pending() == 0 && !fw::Modal::Running(); }, kStepMs));
  EXPECT_EQ(result, fw::HandOffResult::Taken);
  EXPECT_FALSE(openedUnder);
  EXPECT_TRUE(boxInFront);
  EXPECT_TRUE(QTest::qWaitFor(isOpen, kStepMs));
  EXPECT_FALSE(a.IsClosed());
  a.wChanged(false);
}

}  // namespace
