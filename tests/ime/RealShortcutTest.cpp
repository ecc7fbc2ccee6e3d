// Every shortcut of the menus, and the assigned navigation keys, pressed with real keys
// while the input method (ibus with anthy, in hiragana mode) is on and composes nothing,
// as Japanese users keep it all day. Each must act as it does with the input method
// off, and leave the input method as it was: the next letter still composes. These
// tests need the X server, openbox and ibus that tests/ime/run-ime-tests.sh prepares (it
// sets ZELVO_REAL_IME). Keys go out through xdotool while the event loop keeps running,
// and every step waits for what the user would see next.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <signal.h>
#include <xcb/xcb.h>

#include "app/App.h"
#include "app/FindWin.h"
#include "document/MenusFixture.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/Printing.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::Dialogs;
using zelvotest::RunTool;
using zelvotest::Xdotool;

class RealImeShortcut;

// Where the keyboard is when the key goes down: in the editor of cell (1,1), or in the
// grid with no cell open.
enum class Keyboard { InCell, InGrid };

struct Case {
  const char* name;
  const char* chord;  // as xdotool names it
  Keyboard at;
  // Sets the scene after the keyboard is there: a selection, the dialogs the item will
  // ask, a key assignment.
  std::function<void(RealImeShortcut&)> before;
  // What the user sees once the key has acted.
  std::function<bool(RealImeShortcut&)> acted;
  // The window keeps the keyboard afterwards, so the next letter types into it.
  bool keepsKeyboard = true;
  // The key changes nothing the user sees: `acted` holds before it too, and is read once
  // the keys after it are in.
  bool changesNothing = false;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RealImeShortcut : public rowcol::DocTest, public ::testing::WithParamInterface<Case> {
 public:
  class App& Shell() { return *app; }
  ListWin& W() { return *w_; }
  ListBoxEx& Grid() { return *w_->ListBox1; }
  int windowsBefore = 0;
  std::string Saved(const char* name) const { return Folder() + "/" + name; }
  bool EditingAt(int row, int column) {
    return Grid().ActiveCell() != nullptr && Grid().EditRow() == row && Grid().EditColumn() == column;
  }
  void ChooseItem(const char* name) { Choose(name); }
  // The text of the edited cell selected, as a drag over it selects it.
  static void SelectEditedText() {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
  }

 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }

  void TearDown() override {
    if (std::getenv("ZELVO_REAL_IME")) {
      if (findShown_) FindWin().Close();
      QApplication::clipboard()->clear();
    }
    DocTest::TearDown();
  }

  // A document of three columns and three rows on screen with the keyboard where the case
  // puts it, and anthy chosen for the widget that has it.
  void SetScene(Keyboard at) {
    w_ = &NewDoc({"名前", "メモ", "備考"}, 3);
    w_->Show();
    QWidget* top = fw::qt::WidgetOf(*w_);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(zelvotest::FocusTopLevel(top));
    QWidget* view = static_cast<fw::Control&>(Grid()).Peer();
    if (at == Keyboard::InCell) {
      ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(Grid().ColumnLeft(1) + 10, Grid().RowTop(1) + 6)));
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            QWidget* focus = QApplication::focusWidget();
            return EditingAt(1, 1) && focus && focus != view && view->isAncestorOf(focus);
          },
          kStepMs));
    } else {
      // A click below the last row opens nothing; the grid keeps the keys.
      const int below = Grid().RowTop(2) + Grid().RowHeightAt(2) + 20;
      ASSERT_LT(below, view->height());
      ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(Grid().ColumnLeft(1) + 10, below)));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == W().DmyField->Peer(); }, kStepMs));
      ASSERT_EQ(Grid().ActiveCell(), nullptr);
    }
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_TRUE(keyboard->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_TRUE(zelvotest::KeyboardIn(keyboard));
    // Chosen again now that the widget's input context has the focus; hiragana mode is
    // the engine's setting in the prepared session.
    RunTool("ibus", {"engine", "anthy"});  // its exit status says nothing in some versions
    ASSERT_TRUE(zelvotest::KeysHandled());
    ASSERT_EQ(QApplication::focusWidget(), keyboard);
  }

  // Types "a": with anthy still on in hiragana mode it composes あ, which Escape drops.
  // Empty when it did, else what the user saw instead.
  std::string NextLetterComposes() {
    zelvotest::Compositions seen;
    qApp->installEventFilter(&seen);
    Xdotool({"type", "--delay", "40", "a"});
    const bool composed = QTest::qWaitFor([&] { return seen.Saw("あ"); }, kStepMs);
    Xdotool({"key", "Escape"});
    const bool handled = zelvotest::KeysHandled();
    qApp->removeEventFilter(&seen);
    if (composed && handled) return "";
    return "the next letter gave " + (seen.preedits.empty() ? std::string("no reading") : seen.preedits.back()) +
           (seen.commits.empty() ? std::string() : ", committed " + seen.commits.back());
  }

  ListWin* w_ = nullptr;

 public:
  bool findShown_ = false;
};

TEST_P(RealImeShortcut, ActsWithTheInputMethodOn) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetScene(c.at));
  windowsBefore = app->pWcnt;
  if (c.before) {
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
  }
  ASSERT_NE(c.acted(*this), !c.changesNothing) << "before the key";

  ASSERT_TRUE(Xdotool({"key", c.chord}));
  if (!c.changesNothing) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.acted(*this); }, kStepMs)) << c.chord << " did nothing";
  }
  if (c.keepsKeyboard) {
    EXPECT_EQ(NextLetterComposes(), "");
  }
  if (c.changesNothing) {
    EXPECT_TRUE(c.acted(*this)) << c.chord << " changed what it should leave";
  }
  EXPECT_EQ(Dialogs().Pending(), 0u) << "the item's dialog never came";
}

// A dialog the item asks, answered at once: nothing is saved, printed or opened.
void Cancels(const char* kind) {
  Dialogs().Expect(kind, [](fw::ModalDialog& d) {
    if (auto* print = dynamic_cast<fw::PrintDialog*>(&d)) return print->Cancel();
    if (auto* setup = dynamic_cast<fw::PageSetupDialog*>(&d)) return setup->Cancel();
    d.answered = true;
  });
}

bool Asked(RealImeShortcut&) { return Dialogs().Pending() == 0; }

const Case kMenuShortcuts[] = {
    {"AddColumnInCell", "ctrl+j", Keyboard::InCell, nullptr,
     [](RealImeShortcut& t) { return t.Grid().ColumnCount() == 4; }},
    {"AddColumnInGrid", "ctrl+j", Keyboard::InGrid, nullptr,
     [](RealImeShortcut& t) { return t.Grid().ColumnCount() == 4; }},
    {"AddRowInCell", "ctrl+h", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.Grid().ListCount() == 4; }},
    {"AddRowInGrid", "ctrl+h", Keyboard::InGrid, nullptr, [](RealImeShortcut& t) { return t.Grid().ListCount() == 4; }},
    {"Undo", "ctrl+z", Keyboard::InGrid, [](RealImeShortcut& t) { t.ChooseItem("TableAddRow"); },
     [](RealImeShortcut& t) { return t.Grid().ListCount() == 3; }},
    {"Redo", "ctrl+shift+z", Keyboard::InGrid,
     [](RealImeShortcut& t) {
       t.ChooseItem("TableAddRow");
       t.ChooseItem("EditUndo");
     },
     [](RealImeShortcut& t) { return t.Grid().ListCount() == 4; }},
    {"Copy", "ctrl+c", Keyboard::InCell, [](RealImeShortcut&) { RealImeShortcut::SelectEditedText(); },
     [](RealImeShortcut&) { return QApplication::clipboard()->text() == "1,1"; }},
    {"Cut", "ctrl+x", Keyboard::InCell, [](RealImeShortcut&) { RealImeShortcut::SelectEditedText(); },
     [](RealImeShortcut& t) { return t.Grid().ActiveCell() && t.Grid().ActiveCell()->Text().empty(); }},
    {"PasteInCell", "ctrl+v", Keyboard::InCell, [](RealImeShortcut&) { QApplication::clipboard()->setText("貼"); },
     [](RealImeShortcut& t) { return t.Grid().ActiveCell() && t.Grid().ActiveCell()->Text().find("貼") != std::string::npos; }},
    {"FreePasteInCell", "ctrl+alt+v", Keyboard::InCell,
     [](RealImeShortcut&) { QApplication::clipboard()->setText("p\tq\rr\r"); },
     [](RealImeShortcut& t) { return t.Grid().Cell(2, 1) == "r" && t.Grid().Cell(1, 2) == "q"; }},
    {"New", "ctrl+n", Keyboard::InGrid, nullptr, [](RealImeShortcut& t) { return t.Shell().pWcnt == t.windowsBefore + 1; },
     false},
    {"Open", "ctrl+o", Keyboard::InGrid, [](RealImeShortcut&) { Dialogs().ExpectFile("OpenDialog", ""); }, Asked},
    {"Close", "ctrl+w", Keyboard::InGrid, nullptr, [](RealImeShortcut& t) { return t.W().IsClosed(); }, false},
    {"Save", "ctrl+s", Keyboard::InGrid,
     [](RealImeShortcut& t) { Dialogs().ExpectFile("SaveDialog", t.Saved("s.zlv")); },
     [](RealImeShortcut& t) { return std::filesystem::exists(t.Saved("s.zlv")); }},
    {"SaveAs", "ctrl+shift+s", Keyboard::InCell,
     [](RealImeShortcut& t) { Dialogs().ExpectFile("SaveDialog", t.Saved("a.zlv")); },
     [](RealImeShortcut& t) { return std::filesystem::exists(t.Saved("a.zlv")); }},
    {"PageSetup", "ctrl+shift+p", Keyboard::InGrid, [](RealImeShortcut&) { Cancels("PageSetup"); }, Asked},
    {"Print", "ctrl+p", Keyboard::InGrid, [](RealImeShortcut&) { Cancels("PrintDialog"); }, Asked},
    {"Quit", "ctrl+q", Keyboard::InGrid, nullptr, [](RealImeShortcut& t) { return t.Shell().QuitDone(); }, false},
    {"Find", "ctrl+f", Keyboard::InCell, [](RealImeShortcut& t) { t.findShown_ = true; },
     [](RealImeShortcut&) { return QApplication::activeWindow() == fw::qt::WidgetOf(FindWin()); }, false},
    {"FindNext", "ctrl+g", Keyboard::InGrid,
     [](RealImeShortcut& t) {
       // A search for a comma, which every cell holds, has opened the first cell; the
       // next step of the search opens the one after it.
       FindWin().EditField1.SetText(",");
       FindWin().PushButton1_Action();
       ASSERT_TRUE(t.EditingAt(0, 0));
       ASSERT_TRUE(zelvotest::KeyboardIn(QApplication::focusWidget()));
     },
     [](RealImeShortcut& t) { return t.EditingAt(0, 1); }},
    {"Minimize", "ctrl+m", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.W().Minimized(); }, false},
};

INSTANTIATE_TEST_SUITE_P(RealMenus, RealImeShortcut, ::testing::ValuesIn(kMenuShortcuts),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The assigned keys move the edit from cell (1,1) of the three by three grid, and the
// control characters that no item has type nothing and move nothing.
bool Untouched(RealImeShortcut& t) {
  return t.EditingAt(1, 1) && t.Grid().ActiveCell()->Text() == "1,1" && t.Grid().ColumnCount() == 3 &&
         t.Grid().ListCount() == 3;
}

const Case kAssignedKeys[] = {
    {"Down", "Return", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(2, 1); }},
    {"Up", "shift+Return", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(0, 1); }},
    {"Right", "Tab", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(1, 2); }},
    {"Left", "shift+Tab", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(1, 0); }},
    {"First", "ctrl+Home", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(0, 0); }},
    {"Last", "ctrl+End", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(2, 2); }},
    {"FirstRowRight", "ctrl+alt+Home", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(0, 2); }},
    {"LastRowLeft", "ctrl+alt+End", Keyboard::InCell, nullptr, [](RealImeShortcut& t) { return t.EditingAt(2, 0); }},
    {"CtrlI", "ctrl+i", Keyboard::InCell, nullptr, Untouched, true, true},
    {"CtrlBracket", "ctrl+bracketleft", Keyboard::InCell, nullptr, Untouched, true, true},
    // A chord the user gave a move that anthy also binds (it cycles its input modes).
    {"ReassignedRight", "ctrl+comma", Keyboard::InCell,
     [](RealImeShortcut&) { gKeyCode[7] = fw::ChordCode(Qt::Key_Comma, fw::kQtCtrl); },
     [](RealImeShortcut& t) { return t.EditingAt(1, 2); }},
};

INSTANTIATE_TEST_SUITE_P(RealKeys, RealImeShortcut, ::testing::ValuesIn(kAssignedKeys),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The input method's process, as the prepared session's address file names it.
pid_t InputMethodDaemon() {
  const char* file = std::getenv("IBUS_ADDRESS_FILE");
  std::ifstream in(file ? file : "");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("IBUS_DAEMON_PID=", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(16)));
  return 0;
}

// Key presses as the X server hands them to the program, before the input method.
class ServerPresses : public QAbstractNativeEventFilter {
 public:
  int count = 0;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t" && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
      ++count;
    return false;
  }
};

class RealImeKeyOrder : public RealImeShortcut {};

// A chord that goes past the input method waits its turn behind keys pressed before it
// that the input method still has: Home then Ctrl+V pastes where Home put the caret,
// however late the input method answers.
TEST_F(RealImeKeyOrder, AChordGoesAfterTheKeysTheInputMethodStillHas) {
  ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
  fw::Clipboard::SetText("貼る");
  ASSERT_TRUE(Xdotool({"key", "End"}));
  ASSERT_TRUE(zelvotest::KeysHandled());
  const pid_t daemon = InputMethodDaemon();
  ASSERT_GT(daemon, 0);
  ServerPresses presses;
  qApp->installNativeEventFilter(&presses);
  // The input method stops answering while Home, Ctrl and V come in.
  ASSERT_EQ(kill(daemon, SIGSTOP), 0);
  const bool sent = Xdotool({"key", "Home", "ctrl+v"}) && QTest::qWaitFor([&] { return presses.count >= 3; }, kStepMs);
  kill(daemon, SIGCONT);
  qApp->removeNativeEventFilter(&presses);
  ASSERT_TRUE(sent);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().ActiveCell() && Grid().ActiveCell()->Text() == "貼る1,1"; }, kStepMs))
      << (Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "(closed)");
  EXPECT_EQ(NextLetterComposes(), "");
}

}  // namespace
