#pragma once
// What the real-display tests of keys typed with the input method on share: a document
// on screen with the keyboard in a cell or in the grid, anthy on in hiragana mode and
// composing nothing, as Japanese users keep it all day. These tests need the X server,
// openbox and ibus that tests/ime/run-ime-tests.sh prepares (it sets ZELVO_REAL_IME).
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/types.h>
#include <xcb/xcb.h>

#include "app/App.h"
#include "app/FindWin.h"
#include "document/MenusFixture.h"
#include "ime/WindowManagerHold.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace realime {

// Where the keyboard is when the keys go down: in the editor of cell (1,1), or in the
// grid with no cell open.
enum class Keyboard { InCell, InGrid };

inline void PrintTo(Keyboard at, std::ostream* out) { *out << (at == Keyboard::InCell ? "InCell" : "InGrid"); }

class RealImeScene : public rowcol::DocTest {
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
    LetWindowManagerGo();
    if (std::getenv("ZELVO_REAL_IME")) {
      if (findShown_) FindWin().Close();
      QApplication::clipboard()->clear();
    }
    DocTest::TearDown();
  }

  // The keyboard in cell (1,1) holding "1,1", the caret at its end, and the input
  // method in its Latin mode: what is typed lands in the cell letter by letter.
  void LatinInCell() {
    ASSERT_NO_FATAL_FAILURE(SetScene(Keyboard::InCell));
    ASSERT_TRUE(zelvotest::RunTool("ibus", {"engine", "xkb:us::eng"}));
    Grid().ActiveCell()->SetText("1,1");
    Grid().ActiveCell()->SetSelStart(3);
    ASSERT_TRUE(zelvotest::KeysHandled());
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
          zelvotest::kRealStepMs));
    } else {
      // A click below the last row opens nothing; the grid keeps the keys.
      const int below = Grid().RowTop(2) + Grid().RowHeightAt(2) + 20;
      ASSERT_LT(below, view->height());
      ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(Grid().ColumnLeft(1) + 10, below)));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == W().DmyField->Peer(); }, zelvotest::kRealStepMs));
      ASSERT_EQ(Grid().ActiveCell(), nullptr);
    }
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_TRUE(keyboard->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_TRUE(zelvotest::KeyboardIn(keyboard));
    // Chosen again now that the widget's input context has the focus; hiragana mode is
    // the engine's setting in the prepared session.
    zelvotest::RunTool("ibus", {"engine", "anthy"});  // its exit status says nothing in some versions
    ASSERT_TRUE(zelvotest::KeysHandled());
    ASSERT_EQ(QApplication::focusWidget(), keyboard);
  }

  // Types "a": with anthy still on in hiragana mode it composes あ, which Escape drops.
  // Empty when it did, else what the user saw instead.
  std::string NextLetterComposes() {
    zelvotest::Compositions seen;
    qApp->installEventFilter(&seen);
    zelvotest::InputTrail trail;
    zelvotest::Xdotool({"type", "--delay", "40", "a"});
    const bool composed = QTest::qWaitFor([&] { return seen.Saw("あ"); }, zelvotest::kRealStepMs);
    const std::string where = composed ? "" : "; " + zelvotest::KeyboardState() + "; " + trail.Text();
    zelvotest::Xdotool({"key", "Escape"});
    const bool handled = zelvotest::KeysHandled();
    qApp->removeEventFilter(&seen);
    if (composed && handled) return "";
    return "the next letter gave " + (seen.preedits.empty() ? std::string("no reading") : seen.preedits.back()) +
           (seen.commits.empty() ? std::string() : ", committed " + seen.commits.back()) + where;
  }

  // The window manager held still for the rest of the case, or until let go.
  void StopWindowManager() { ASSERT_TRUE(windowManager_.Hold()); }
  void LetWindowManagerGo() { windowManager_.Release(); }

  ListWin* w_ = nullptr;

 public:
  bool findShown_ = false;

 private:
  WindowManagerHold windowManager_;
};

// Where the document's keyboard is, for a step that waited in vain: the edited cell and
// its text.
inline std::string Editing(ListWin& w) {
  ListBoxEx& grid = *w.ListBox1;
  if (!grid.ActiveCell()) return "no cell open";
  return std::to_string(grid.EditRow()) + "," + std::to_string(grid.EditColumn()) + " \"" +
         grid.ActiveCell()->Text() + "\"";
}

// The input method's process, as the prepared session's address file names it.
inline pid_t InputMethodDaemon() {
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

// A scene that opens documents of its own for launches to open.
class LaunchScene : public RealImeScene {
 protected:
  // A saved document, closed, for a launch to open.
  std::string OtherDocument(const char* name) {
    NewDoc({"名前"}, 1);
    const std::string path = Saved(name);
    SaveAs(path);
    EXPECT_TRUE(Doc(Shell().pWcnt - 1).TryClose());
    return path;
  }
};

}  // namespace realime
