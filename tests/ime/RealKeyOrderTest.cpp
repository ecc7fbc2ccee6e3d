// Keys typed with the input method on (ibus with anthy, in hiragana mode, composing
// nothing) while it answers late, or not at all, or while the window they are typed at
// is busy printing. Keys go out through xdotool while the event loop keeps running, and
// every step waits for what the user would see next.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>

#include "ime/RealImeScene.h"
#include "platform/Clipboard.h"
#include "platform/Printing.h"
#include "storage/ListDocumentReader.h"
#include "support/RealDisplay.h"
#include "util/Globals.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using realime::InputMethodDaemon;
using realime::Keyboard;
using realime::RealImeScene;
using realime::ServerPresses;
using realime::WindowManager;
using zelvotest::Xdotool;

// Keys typed at 25 ms gaps while the input method does not answer (ibus-daemon stopped)
// for longer than a few seconds, then answers. The program's own chords among them act
// once each, in their turn: after the keys before them, before the keys after them,
// and never reach the input method, which is still on afterwards.
struct OrderCase {
  const char* name;
  Keyboard at;
  // The text of cell (1,1) as the case opens it, the caret at its end, and what the
  // clipboard holds.
  const char* cell;
  const char* clipboard;
  // Each run of keys goes out at 25 ms gaps; between runs the input method stays
  // stopped a while longer.
  std::vector<std::vector<const char*>> runs;
  std::function<bool(RealImeScene&)> acted;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class RealImeKeyOrder : public realime::RealImeScene {
 protected:
  // Sends the runs while the input method is stopped, waits until the X server has
  // handed every press to the program and a while longer, and lets the input method go.
  void TypeWhileStopped(const std::vector<std::vector<const char*>>& runs) {
    const pid_t daemon = InputMethodDaemon();
    ASSERT_GT(daemon, 0);
    ServerPresses presses;
    qApp->installNativeEventFilter(&presses);
    ASSERT_EQ(kill(daemon, SIGSTOP), 0);
    int expected = 0;
    bool sent = true;
    for (const auto& run : runs) {
      QStringList arguments{"key", "--delay", "25"};
      for (const char* key : run) {
        arguments << key;
        expected += 1 + static_cast<int>(std::count(key, key + std::strlen(key), '+'));
      }
      sent = sent && Xdotool(arguments) && QTest::qWaitFor([&] { return presses.count >= expected; }, kStepMs);
      QTest::qWait(2500);
    }
    kill(daemon, SIGCONT);
    qApp->removeNativeEventFilter(&presses);
    ASSERT_TRUE(sent);
  }
};

class RealImeKeyOrderCase : public RealImeKeyOrder, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RealImeKeyOrderCase, ChordsActOnceInTheirTurnHoweverLateTheInputMethodAnswers) {
  const OrderCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetScene(c.at));
  if (c.at == Keyboard::InCell) {
    Grid().ActiveCell()->SetText(c.cell);
    Grid().ActiveCell()->SetSelStart(static_cast<int>(QString::fromUtf8(c.cell).size()));
  }
  fw::Clipboard::SetText(c.clipboard);
  ASSERT_NO_FATAL_FAILURE(TypeWhileStopped(c.runs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return c.acted(*this); }, kStepMs))
      << (Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "(closed)") << ", " << Grid().ColumnCount()
      << " columns, clipboard " << QApplication::clipboard()->text().toStdString();
  // Nothing acts twice.
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_TRUE(c.acted(*this));
  EXPECT_EQ(NextLetterComposes(), "");
}

std::string EditedText(RealImeScene& t) { return t.Grid().ActiveCell() ? t.Grid().ActiveCell()->Text() : ""; }

const OrderCase kOrders[] = {
    {"PasteWhereHomePutTheCaret", Keyboard::InCell, "1,1", "貼る", {{"Home"}, {"ctrl+v"}},
     [](RealImeScene& t) { return EditedText(t) == "貼る1,1"; }},
    {"CutWhatBothSelectingKeysSelected", Keyboard::InCell, "広島県", "", {{"shift+Left", "shift+Left", "ctrl+x"}},
     [](RealImeScene& t) {
       return EditedText(t) == "広" && QApplication::clipboard()->text() == QString::fromUtf8("島県");
     }},
    {"AddColumnsAmongOtherKeys", Keyboard::InGrid, "", "",
     {{"Down", "ctrl+j", "Down", "ctrl+j"}, {"a", "BackSpace", "ctrl+j", "a", "BackSpace", "ctrl+j"}},
     [](RealImeScene& t) { return t.Grid().ColumnCount() == 7; }},
};

INSTANTIATE_TEST_SUITE_P(RealImeKeyOrder, RealImeKeyOrderCase, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// An input method that goes away with keys still owed holds nothing back for good: the
// chord after them acts once its answers can no longer come. Its own suite, run last
// in its session: the input method is gone for whatever would follow.
class RealImeGone : public RealImeKeyOrder {};

TEST_F(RealImeGone, AChordAfterKeysItStillOwesActsOnceItHasGone) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InGrid));
  const pid_t daemon = InputMethodDaemon();
  ASSERT_GT(daemon, 0);
  ServerPresses presses;
  qApp->installNativeEventFilter(&presses);
  ASSERT_EQ(kill(daemon, SIGSTOP), 0);
  const bool sent = Xdotool({"key", "--delay", "25", "Down", "ctrl+j"}) &&
                    QTest::qWaitFor([&] { return presses.count >= 3; }, kStepMs);
  qApp->removeNativeEventFilter(&presses);
  // The daemon's engine goes with it: they share its process group.
  kill(-daemon, SIGKILL);
  kill(daemon, SIGKILL);
  ASSERT_TRUE(sent);
  // Keys typed from now on may be lost to the toolkit until it finds the input method
  // gone; what was typed before has its turn, once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().ColumnCount() == 4; }, kStepMs)) << Grid().ColumnCount();
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(Grid().ColumnCount(), 4);
}

// Counts the presses of a key that reach a window's widgets.
class PressesAt : public QObject {
 public:
  PressesAt(QWidget* top, Qt::Key key) : top_(top), key_(key) { qApp->installEventFilter(this); }
  ~PressesAt() override { qApp->removeEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == top_)
      ++count;
    return false;
  }

 private:
  QWidget* top_;
  Qt::Key key_;
};

// Keys held behind the input method for a window that closes meanwhile go nowhere (not
// to the window that takes the keyboard after it), and hold back none of the keys typed
// after them at another window.
TEST_F(RealImeKeyOrder, KeysForAWindowClosedMeanwhileGoNowhereAndHoldNothingBack) {
  ListWin& other = NewDoc({"名前"}, 2);
  other.Show();
  QWidget* next = fw::qt::WidgetOf(other);
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InGrid));
  PressesAt downs(next, Qt::Key_Down);
  ASSERT_NO_FATAL_FAILURE(TypeWhileStopped({{"Down", "ctrl+w", "Down", "Down"}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !W().Visible(); }, kStepMs)) << "the window never closed";
  ASSERT_TRUE(zelvotest::WindowManaged(next)) << "the other document never took the keyboard";
  ASSERT_TRUE(Xdotool({"key", "ctrl+h"}));
  // The keys for the closed window, each held until it came back, would hold these back
  // for seconds apiece.
  EXPECT_TRUE(zelvotest::KeysHandled()) << "the keys after the closed window's never came in";
  EXPECT_EQ(other.ListBox1->ListCount(), 3);
  EXPECT_EQ(downs.count, 0) << "the closed window's keys reached the other document";
}

// Keys typed right after Ctrl+F, while the find window has yet to take the keyboard, are
// meant for it: a reading typed then is composed there, and lands there once, whoever
// is late: the window manager, in mapping and activating the window, or the input
// method, answering for the keys before (a reading it began in the cell was once handed
// over to the find field as well).
struct LateCase {
  const char* name;
  // The process stopped while the keys go out, and let go this long after the first.
  pid_t (*late)();
  int lateMs;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class RealImeTypedAhead : public RealImeScene, public ::testing::WithParamInterface<LateCase> {
 protected:
  void TearDown() override {
    if (stopped_ > 0) kill(stopped_, SIGCONT);
    RealImeScene::TearDown();
  }
  pid_t stopped_ = 0;
};

TEST_P(RealImeTypedAhead, AReadingTypedAsTheFindWindowOpensLandsOnceInIt) {
  const LateCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  findShown_ = true;
  zelvotest::Compositions seen;
  qApp->installEventFilter(&seen);
  const pid_t late = c.late();
  ASSERT_GT(late, 0);
  ASSERT_EQ(kill(late, SIGSTOP), 0);
  stopped_ = late;
  QElapsedTimer clock;
  clock.start();
  const bool sent = Xdotool({"key", "--delay", "30", "Down", "ctrl+f", "k", "a", "Return"});
  QTest::qWait(std::max<int>(0, c.lateMs - static_cast<int>(clock.elapsed())));
  kill(late, SIGCONT);
  stopped_ = 0;
  ASSERT_TRUE(sent);
  // The find window is the user's to bring up, with Ctrl+F in its turn.
  ASSERT_TRUE(zelvotest::KeysHandled());
  class FindWin& find = FindWin();
  EXPECT_TRUE(QTest::qWaitFor([&] { return find.EditField1.Text() == "か"; }, kStepMs));
  int cells = 0;
  for (int r = 0; r < Grid().ListCount(); ++r)
    for (int col = 0; col < Grid().ColumnCount(); ++col) cells += Grid().Cell(r, col).find("か") != std::string::npos;
  const std::string edited = Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "";
  EXPECT_EQ(find.EditField1.Text(), "か");
  EXPECT_EQ(cells, 0) << "cell (2,1) \"" << Grid().Cell(2, 1) << "\"";
  EXPECT_EQ(edited.find("か"), std::string::npos) << "editing " << Grid().EditRow() << "," << Grid().EditColumn() << " \""
                                                 << edited << "\"";
  EXPECT_FALSE(W().pChanged);
  if (HasFailure())
    ADD_FAILURE() << "readings composed: " << seen.preedits.size() << ", committed: "
                  << (seen.commits.empty() ? "none" : seen.commits.back()) << ", the find window "
                  << (QApplication::activeWindow() == fw::qt::WidgetOf(find) ? "active" : "not active");
  qApp->removeEventFilter(&seen);
}

const LateCase kLate[] = {
    {"WindowManagerLate", WindowManager, 1000},
    {"InputMethodLate", InputMethodDaemon, 2000},
};

INSTANTIATE_TEST_SUITE_P(RealImeTypedAhead, RealImeTypedAhead, ::testing::ValuesIn(kLate),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return info.param.name; });

// Whether the widget with the keyboard takes input-method input, as the toolkit asks it.
bool TakesInputMethod() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool();
}

// An input method that hangs for good (ibus-daemon stopped and never let go) costs the
// keyboard one time limit of the toolkit's (25 s), not one for each key typed
// meanwhile: the keys go on in their order, as with the input method off, and none is
// lost. Once it answers again, the input method has the keys again. Its own suite: the
// session's input method hangs for most of it.
class RealImeHung : public RealImeKeyOrder {
 protected:
  void TearDown() override {
    if (stopped_ > 0) kill(stopped_, SIGCONT);
    RealImeKeyOrder::TearDown();
  }

  // The edited cell holds `text`, the caret at its end.
  void EditedCellHolds(const char* text) {
    Grid().ActiveCell()->SetText(text);
    Grid().ActiveCell()->SetSelStart(static_cast<int>(QString::fromUtf8(text).size()));
  }

  void StopInputMethod() {
    const pid_t daemon = InputMethodDaemon();
    ASSERT_GT(daemon, 0);
    ASSERT_EQ(kill(daemon, SIGSTOP), 0);
    stopped_ = daemon;
  }

  // Lets the input method go, waits until it is handed keys again, and types a reading
  // and Return with it on: the cell then holds `after`, and nothing more comes.
  void LetGoAndCompose(const char* reading, const std::string& after) {
    kill(stopped_, SIGCONT);
    stopped_ = 0;
    ASSERT_TRUE(QTest::qWaitFor(TakesInputMethod, kStepMs)) << "the input method never came back";
    ASSERT_TRUE(Xdotool({"type", "--delay", "40", reading}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditedText(*this) == after; }, kStepMs)) << EditedText(*this);
    ASSERT_TRUE(zelvotest::KeysHandled());
    EXPECT_EQ(EditedText(*this), after);
  }

  pid_t stopped_ = 0;
};

std::string EditedOrStored(RealImeScene& t) {
  return t.Grid().ActiveCell() ? t.Grid().ActiveCell()->Text() : t.Grid().Cell(1, 1);
}

TEST_F(RealImeHung, KeysTypedMeanwhileActInTheirOrderAfterOneTimeLimit) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  const std::string path = Saved("hung.zlv");
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  ChooseItem("FileSave");
  ASSERT_TRUE(std::filesystem::exists(path));
  ASSERT_TRUE(zelvotest::KeysHandled());
  const pid_t daemon = InputMethodDaemon();
  ASSERT_GT(daemon, 0);
  ASSERT_EQ(kill(daemon, SIGSTOP), 0);
  stopped_ = daemon;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Xdotool({"key", "--delay", "25", "End", "x", "y", "z", "Return", "ctrl+s"}));
  // The toolkit gives the first key up after 25 s; every key after it is in moments later.
  auto saved = [&] {
    const ListDocumentRead read = LoadListDocument(path);
    return read && read.document.rowHeights.size() == 3 && read.document.Cell(1, 1) == "1,1xyz";
  };
  const bool inTime = QTest::qWaitFor(saved, 25000 + kStepMs);
  EXPECT_TRUE(inTime) << "after " << clock.elapsed() / 1000 << " s: cell " << EditedOrStored(*this) << ", editing "
                      << Grid().EditRow() << "," << Grid().EditColumn() << (W().pChanged ? ", unsaved" : ", saved");
  // Let go, it answers again, and composes the next letter.
  kill(daemon, SIGCONT);
  stopped_ = 0;
  EXPECT_TRUE(QTest::qWaitFor(TakesInputMethod, kStepMs)) << "the input method never came back";
  EXPECT_EQ(NextLetterComposes(), "");
}

// A letter typed first in a hang lands once: the input method, once it runs again,
// does not compose the key the program typed itself meanwhile. A key typed after its
// ping has gone unanswered for a whole time limit still passes it by at once: only an
// answer brings it back.
TEST_F(RealImeHung, ALetterTypedFirstLandsOnceAfterAStallLongerThanAPing) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  EditedCellHolds("1,1");
  ASSERT_NO_FATAL_FAILURE(StopInputMethod());
  ASSERT_TRUE(Xdotool({"key", "--delay", "25", "w", "v", "q"}));
  // The toolkit gives the first key up after 25 s.
  ASSERT_TRUE(QTest::qWaitFor([&] { return EditedText(*this) == "1,1wvq"; }, 25000 + kStepMs)) << EditedText(*this);
  // The ping sent then goes unanswered past its own time limit.
  QTest::qWait(27000);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Xdotool({"key", "x"}));
  const bool passed = QTest::qWaitFor([&] { return EditedText(*this) == "1,1wvqx"; }, kStepMs);
  EXPECT_TRUE(passed) << EditedText(*this);
  EXPECT_LT(clock.elapsed(), 10000) << "a key typed after the unanswered ping waited for the input method";
  LetGoAndCompose("ka", "1,1wvqxか");
}

// A reading shown when the input method hangs stays where it was typed: committed there
// once the input method is taken for gone, ahead of the keys typed after it, and never
// again once it answers.
TEST_F(RealImeHung, AReadingOpenAtTheHangKeepsItsPlace) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  EditedCellHolds("abc");
  zelvotest::Compositions seen;
  qApp->installEventFilter(&seen);
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "ka"}));
  const bool reading = QTest::qWaitFor([&] { return seen.Saw("か"); }, kStepMs);
  qApp->removeEventFilter(&seen);
  ASSERT_TRUE(reading);
  ASSERT_NO_FATAL_FAILURE(StopInputMethod());
  ASSERT_TRUE(Xdotool({"key", "--delay", "25", "x", "y", "z"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return EditedText(*this) == "abcかxyz"; }, 25000 + kStepMs)) << EditedText(*this);
  LetGoAndCompose("i", "abcかxyzい");
}

// A window printing its rows takes no keys: what is typed at it meanwhile goes nowhere,
// the input method included, which would otherwise keep the reading and hand it over
// with what is typed once the job is done.
class RealBusyWindow : public RealImeScene {
 protected:
  void TearDown() override {
    fw::PrintJob::CancelHook() = nullptr;
    RealImeScene::TearDown();
  }
};

TEST_F(RealBusyWindow, WhatIsTypedWhileItPrintsGoesNowhere) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  ASSERT_TRUE(Xdotool({"key", "End"}));
  ASSERT_TRUE(zelvotest::KeysHandled());
  gPref[30] = 0;  // no options before the print dialog
  const std::string pdf = Saved("busy.pdf");
  bool typed = false;
  fw::PrintJob::CancelHook() = [&](int done) {
    if (done == 1) typed = Xdotool({"type", "--delay", "40", "ka"}) && zelvotest::KeysHandled();
    return false;
  };
  zelvotest::Dialogs().Expect("PrintDialog",
                              [&](fw::ModalDialog& d) { dynamic_cast<fw::PrintDialog&>(d).ChoosePdf(pdf); });
  ChooseItem("FilePrint");
  fw::PrintJob::CancelHook() = nullptr;
  ASSERT_TRUE(typed);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The window takes the keys again: what is typed now is all the cell gets.
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "i"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return EditedText(*this) == "1,1い"; }, kStepMs)) << EditedText(*this);
  EXPECT_EQ(NextLetterComposes(), "");
}

}  // namespace
