// Typing with real keys on a real display: Japanese through ibus and anthy into a
// dialog's text field, and plain keys into a cell and its text history. These tests
// need the X server and ibus that tests/ime/run-ime-tests.sh prepares (it sets
// ZELVO_REAL_IME). Keys go out through xdotool in a separate process while the event
// loop keeps running, and every step waits for what the user would see next.
#include <QApplication>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/WindowModal.h"
#include "platform/qt/Peers.h"
#include "settings/ListWinColInfo.h"

namespace {

constexpr int kStepMs = 20000;  // generous: the run shares the machine with other tests

// Runs a program without blocking the event loop (keys typed while it blocks get lost)
// and waits for it to end.
bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return false;
  return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kStepMs) &&
         process.exitStatus() == QProcess::NormalExit;
}

bool Xdotool(const QStringList& arguments) { return RunTool("xdotool", arguments); }

// Gives a top-level widget the keyboard; there may be no window manager to do it.
bool Focus(QWidget* top) {
  top->activateWindow();
  return Xdotool({"windowfocus", "--sync", QString::number(top->winId())}) &&
         QTest::qWaitFor([&] { return top->isActiveWindow(); }, kStepMs);
}

// The preedits an input method showed in a widget.
class Preedits : public QObject {
 public:
  std::vector<std::string> seen;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
      const QString preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
      if (!preedit.isEmpty()) seen.push_back(preedit.toStdString());
    }
    return false;
  }
  bool Saw(const std::string& preedit) const {
    return std::find(seen.begin(), seen.end(), preedit) != seen.end();
  }
  std::string Last() const { return seen.empty() ? std::string("no preedit") : seen.back(); }
};

class RealTest : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }
};

// Shows the next modal window on screen for real and runs `user` once it is up; the
// user's steps end the dialog as a person would.
void RunNextDialogForReal(std::function<void(fw::Window&)> user) {
  zelvotest::Dialogs().Expect("Window", [user](fw::ModalDialog& d) {
    fw::Window& window = static_cast<fw::WindowModal&>(d).window;
    QTimer::singleShot(0, [user, &window] { user(window); });
    d.RunReal();
    d.answered = true;
  });
}

using RealDialogInput = RealTest;

TEST_F(RealDialogInput, TheTitleFieldComposesConvertsAndCommitsWithoutPressingSave) {
  ListWin& w = NewDoc({"名前", "メモ"}, 2);
  w.Show();
  ASSERT_TRUE(Focus(fw::qt::WidgetOf(w)));
  SelectColumn(w, 1);

  std::string shownWhileOpen;
  bool stillOpen = false;
  RunNextDialogForReal([&](fw::Window& window) {
    auto& dialog = static_cast<ListWinColInfo&>(window);
    QWidget* top = fw::qt::WidgetOf(dialog);
    QWidget* field = dialog.EditField1.Peer();
    // On failure the dialog is cancelled, so that the test goes on to report.
    auto give_up = [&] { dialog.Cancel.Push(); };
    if (!top || !field || !QTest::qWaitFor([&] { return top->isVisible(); }, kStepMs) || !Focus(top)) {
      ADD_FAILURE() << "the dialog did not come up";
      return give_up();
    }
    field->setFocus();
    Preedits preedits;
    field->installEventFilter(&preedits);
    RunTool("ibus", {"engine", "anthy"});  // chosen again for the field's own context
    QTest::qWait(300);
    // After the heading already there.
    Xdotool({"key", "End"});
    Xdotool({"type", "--delay", "40", "nihongo"});
    if (!QTest::qWaitFor([&] { return preedits.Saw("にほんご"); }, kStepMs)) {
      ADD_FAILURE() << preedits.Last() << "; the field holds: " << dialog.EditField1.Text();
      return give_up();
    }
    Xdotool({"key", "space"});
    if (!QTest::qWaitFor([&] { return preedits.Saw("日本語"); }, kStepMs)) {
      ADD_FAILURE() << preedits.Last() << "; the field holds: " << dialog.EditField1.Text();
      return give_up();
    }
    // The Return that commits the conversion stays in the field.
    Xdotool({"key", "Return"});
    QTest::qWaitFor([&] { return dialog.EditField1.Text() != "メモ" || !top->isVisible(); }, kStepMs);
    zelvotest::ProcessEvents(300);
    shownWhileOpen = dialog.EditField1.Text();
    stillOpen = top->isVisible();
    field->removeEventFilter(&preedits);
    if (!stillOpen) return;
    // The next one is the user's own: it presses 保存.
    Xdotool({"key", "Return"});
    if (!QTest::qWaitFor([&] { return !top->isVisible(); }, kStepMs)) give_up();
  });
  Choose("OpSetCol");

  EXPECT_EQ(shownWhileOpen, "メモ日本語");
  EXPECT_TRUE(stillOpen) << "the committing Return pressed a button";
  EXPECT_EQ(w.ListBox1->Heading(1), "メモ日本語");
}

using RealTyping = RealTest;

// What the cell editor shows; "-" when no cell is being edited.
std::string Editing(ListBoxEx& grid) {
  fw::CellEditor* editor = grid.ActiveCell();
  return editor ? editor->Text() : "-";
}

TEST_F(RealTyping, EachKeyTypedIsOneStepOfTheCellsTextHistory) {
  // A new document with one column and one row, as a user makes one.
  Choose("FileNew");
  ListWin& w = Doc(app->pWcnt - 1);
  w.Show();
  QWidget* top = fw::qt::WidgetOf(w);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(Focus(top));
  Choose("TableAddCol");
  Choose("TableAddRow");
  ListBoxEx& grid = *w.ListBox1;
  ASSERT_EQ(grid.ColumnCount(), 1);
  ASSERT_EQ(grid.ListCount(), 1);

  // Latin keys pass through the input method's context as they do on a desktop.
  RunTool("ibus", {"engine", "xkb:us::eng"});
  const QPoint cell = fw::qt::WidgetOf(w) ? static_cast<fw::Control&>(grid).Peer()->mapToGlobal(
                                                QPoint(grid.ColumnLeft(0) + 10, grid.RowTop(0) + 6))
                                          : QPoint();
  ASSERT_TRUE(Xdotool({"mousemove", QString::number(cell.x()), QString::number(cell.y()), "click", "1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs));
  QTest::qWait(300);

  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "abc"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == "abc"; }, kStepMs)) << Editing(grid);
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  zelvotest::ProcessEvents(300);

  std::vector<std::string> shown;
  auto press = [&](const char* chord) {
    const std::string before = Editing(grid);
    Xdotool({"key", chord});
    QTest::qWaitFor([&] { return Editing(grid) != before; }, 3000);
    shown.push_back(Editing(grid));
  };
  for (int i = 0; i < 3; ++i) press("ctrl+z");
  for (int i = 0; i < 3; ++i) press("ctrl+shift+z");
  RunTool("ibus", {"engine", "anthy"});
  EXPECT_EQ(shown, (std::vector<std::string>{"ab", "a", "", "a", "ab", "abc"}));
}

}  // namespace
