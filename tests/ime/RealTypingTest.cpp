// Typing with real keys on a real display: Japanese through ibus and anthy into a
// dialog's text field, and plain keys and the Edit menu's 削除 into a cell and its text
// history. These tests need the X server and ibus that tests/ime/run-ime-tests.sh
// prepares (it sets ZELVO_REAL_IME). Keys go out through xdotool in a separate process
// while the event loop keeps running, and every step waits for what the user would see
// next.
#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/FindWin.h"
#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "platform/WindowModal.h"
#include "platform/qt/Peers.h"
#include "settings/ListWinColInfo.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::RunNextDialogForReal;
using zelvotest::RunTool;
using zelvotest::Xdotool;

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

// Types nihongo, Space and Return into a dialog's text field through the input method,
// after the text already there. Empty when every step showed what it should, else what
// went wrong.
std::string TypeNihongo(fw::Window& dialog, fw::TextField& field) {
  QWidget* top = fw::qt::WidgetOf(dialog);
  QWidget* peer = field.Peer();
  if (!top || !peer || !QTest::qWaitFor([&] { return top->isVisible(); }, kStepMs) || !zelvotest::FocusTopLevel(top))
    return "the dialog did not come up";
  peer->setFocus();
  if (!zelvotest::KeyboardIn(peer)) return "the field did not get the keyboard";
  Preedits preedits;
  peer->installEventFilter(&preedits);
  RunTool("ibus", {"engine", "anthy"});  // chosen again for the field's own context
  const std::string before = field.Text();
  const std::string failure = [&]() -> std::string {
    if (!zelvotest::KeysHandled()) return "keys stopped coming in once the engine was chosen";
    Xdotool({"key", "End"});
    Xdotool({"type", "--delay", "40", "nihongo"});
    if (!QTest::qWaitFor([&] { return preedits.Saw("にほんご"); }, kStepMs)) return "composing showed " + preedits.Last();
    Xdotool({"key", "space"});
    if (!QTest::qWaitFor([&] { return preedits.Saw("日本語"); }, kStepMs)) return "converting showed " + preedits.Last();
    Xdotool({"key", "Return"});
    (void)QTest::qWaitFor([&] { return field.Text() != before || !top->isVisible(); }, kStepMs);
    // Whatever the Return still does (press a button, say) is done once a later key is in.
    if (!zelvotest::KeysHandled()) return "keys stopped coming in after Return";
    return "";
  }();
  peer->removeEventFilter(&preedits);
  return failure.empty() ? failure : failure + "; the field holds " + field.Text();
}

using RealDialogInput = RealTest;

TEST_F(RealDialogInput, TheTitleFieldComposesConvertsAndCommitsWithoutPressingSave) {
  ListWin& w = NewDoc({"名前", "メモ"}, 2);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  SelectColumn(w, 1);

  std::string typed;
  bool stillOpen = false;
  RunNextDialogForReal([&](fw::Window& window) {
    auto& dialog = static_cast<ListWinColInfo&>(window);
    const std::string failure = TypeNihongo(dialog, dialog.EditField1);
    typed = dialog.EditField1.Text();
    stillOpen = dialog.Visible();
    // On failure the dialog is cancelled, so that the test goes on to report.
    if (!failure.empty()) ADD_FAILURE() << failure;
    if (!failure.empty() || !stillOpen) return dialog.Cancel.Push();
    // The next Return is the user's own: it presses 保存.
    Xdotool({"key", "Return"});
    if (!QTest::qWaitFor([&] { return !dialog.Visible(); }, kStepMs)) dialog.Cancel.Push();
  });
  Choose("OpSetCol");

  EXPECT_EQ(typed, "メモ日本語");
  EXPECT_TRUE(stillOpen) << "the committing Return pressed a button";
  EXPECT_EQ(w.ListBox1->Heading(1), "メモ日本語");
}

TEST_F(RealDialogInput, TheSearchFieldComposesAndOnlyTheNextReturnSearches) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  w.ListBox1->SetCell(2, 1, "日本語の本");
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  Choose("OpFind");
  class FindWin& find = FindWin();

  const std::string failure = TypeNihongo(find, find.EditField1);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(find.EditField1.Text(), "日本語");
  // The committing Return searched nothing: no cell was opened.
  EXPECT_EQ(w.ListBox1->EditRow(), -1);
  if (!failure.empty()) return find.Close();

  // The next Return presses 検索, which opens the cell holding the word.
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.ListBox1->EditRow() == 2; }, kStepMs));
  EXPECT_EQ(w.ListBox1->EditColumn(), 1);
  find.Close();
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
  ASSERT_TRUE(zelvotest::FocusTopLevel(top));
  Choose("TableAddCol");
  Choose("TableAddRow");
  ListBoxEx& grid = *w.ListBox1;
  ASSERT_EQ(grid.ColumnCount(), 1);
  ASSERT_EQ(grid.ListCount(), 1);

  // Latin keys pass through the input method's context as they do on a desktop.
  RunTool("ibus", {"engine", "xkb:us::eng"});
  QWidget* view = static_cast<fw::Control&>(grid).Peer();
  ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(grid.ColumnLeft(0) + 10, grid.RowTop(0) + 6)));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QWidget* focus = QApplication::focusWidget();
        return grid.ActiveCell() != nullptr && focus && focus != view && view->isAncestorOf(focus);
      },
      kStepMs));
  ASSERT_TRUE(zelvotest::KeyboardIn(QApplication::focusWidget()));

  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "abc"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == "abc"; }, kStepMs)) << Editing(grid);
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_TRUE(zelvotest::KeysHandled());

  // A real chord presses Ctrl (and Shift) on its own before the letter, which a
  // synthetic chord never does: none of those presses may open a step of its own.
  std::vector<std::string> shown;
  auto press = [&](const char* chord) {
    const std::string before = Editing(grid);
    Xdotool({"key", chord});
    (void)QTest::qWaitFor([&] { return Editing(grid) != before; }, kStepMs / 2);
    shown.push_back(Editing(grid));
  };
  for (int i = 0; i < 3; ++i) press("ctrl+z");
  for (int i = 0; i < 3; ++i) press("ctrl+shift+z");
  RunTool("ibus", {"engine", "anthy"});
  EXPECT_EQ(shown, (std::vector<std::string>{"ab", "a", "", "a", "ab", "abc"}));
}

// The keyboard layout of the display, as setxkbmap names it ("us").
std::string Layout() {
  QProcess query;
  query.start("setxkbmap", {"-query"});
  if (!query.waitForFinished(5000)) return "";
  for (const QString& line : QString::fromUtf8(query.readAllStandardOutput()).split('\n'))
    if (line.startsWith("layout:")) return line.mid(7).trimmed().toStdString();
  return "";
}

TEST_F(RealTyping, AltAndSuperChordsTypeNothingWhileAltGrCharactersType) {
  ListWin& w = NewDoc({"名前", "メモ"}, 2);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  ListBoxEx& grid = *w.ListBox1;
  ASSERT_TRUE(zelvotest::ClickForReal(static_cast<fw::Control&>(grid).Peer(),
                                      QPoint(grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(0) + 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs));
  ASSERT_TRUE(zelvotest::KeyboardIn(QApplication::focusWidget()));

  // With the input method on, as a Japanese user has it: it passes such chords on.
  RunTool("ibus", {"engine", "anthy"});
  ASSERT_TRUE(Xdotool({"key", "alt+f", "super+f", "alt+shift+f", "alt+1"}));
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(Editing(grid), "0,1");
  EXPECT_FALSE(w.Modified());

  // A German layout, where AltGr (ISO_Level3_Shift) with Q gives @ and with E gives €,
  // Latin keys passing through the input method.
  const std::string layout = Layout();
  ASSERT_FALSE(layout.empty());
  RunTool("ibus", {"engine", "xkb:us::eng"});
  ASSERT_TRUE(RunTool("setxkbmap", {"de"}));
  Xdotool({"key", "ISO_Level3_Shift+q", "ISO_Level3_Shift+e"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == "0,1@€"; }, kStepMs)) << Editing(grid);
  EXPECT_TRUE(w.Modified());
  RunTool("setxkbmap", {QString::fromStdString(layout)});
  RunTool("ibus", {"engine", "anthy"});
}

// Chooses an item of a menu of the window's menu bar as a user does, with a click on the
// menu's title and one on the item; false when either is not there to click.
bool ChooseForReal(QWidget* top, const char* menu, const char* item) {
  auto* bar = top->findChild<QMenuBar*>();
  if (!bar) return false;
  auto click = [](QWidget* widget, QPoint at) { return zelvotest::ClickForReal(widget, at); };
  for (QAction* title : bar->actions()) {
    if (title->text() != QString::fromUtf8(menu)) continue;
    if (!click(bar, bar->actionGeometry(title).center()) ||
        !QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, kStepMs))
      return false;
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* action : open->actions())
      if (action->text() == QString::fromUtf8(item) && action->isEnabled())
        return click(open, open->actionGeometry(action).center()) &&
               QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kStepMs);
    Xdotool({"key", "Escape"});
    return false;
  }
  return false;
}

// 削除 chosen from the Edit menu with real clicks clears the edited cell in a step of its
// text: Ctrl+Z gives the text back and the Redo chord clears it again, and once the cell
// is left, Undo all and Redo all pass the same documents.
TEST_F(RealTyping, ClearingACellFromTheEditMenuIsAStepOfItsText) {
  ListWin& w = NewDoc({"名前", "メモ"}, 2);
  w.Show();
  QWidget* top = fw::qt::WidgetOf(w);
  ASSERT_TRUE(zelvotest::FocusTopLevel(top));
  ListBoxEx& grid = *w.ListBox1;
  grid.SetCell(1, 1, "");
  const std::vector<std::string> before = zelvotest::KeptDocument(w);
  RunTool("ibus", {"engine", "xkb:us::eng"});
  QWidget* view = static_cast<fw::Control&>(grid).Peer();
  ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(grid.ColumnLeft(1) + 10, grid.RowTop(1) + 6)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs));
  ASSERT_TRUE(zelvotest::KeyboardIn(QApplication::focusWidget()));
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "abcdef"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == "abcdef"; }, kStepMs)) << Editing(grid);

  EXPECT_TRUE(ChooseForReal(top, "編集", "削除"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == ""; }, kStepMs)) << Editing(grid);
  ASSERT_TRUE(zelvotest::KeysHandled());
  Xdotool({"key", "ctrl+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == "abcdef"; }, kStepMs)) << Editing(grid);
  Xdotool({"key", "ctrl+shift+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Editing(grid) == ""; }, kStepMs)) << Editing(grid);
  EXPECT_FALSE(Enabled("EditRedo"));

  ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(grid.ColumnLeft(0) + 10, grid.RowTop(0) + 6)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 0; }, kStepMs));
  std::vector<std::vector<std::string>> undone{zelvotest::KeptDocument(w)}, redone;
  std::vector<std::string> shown{Editing(grid)};
  while (undone.size() < 40 && Enabled("EditUndo")) {
    Choose("EditUndo");
    undone.push_back(zelvotest::KeptDocument(w));
    shown.push_back(Editing(grid));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0,0", "", "abcdef", "abcde", "abcd", "abc", "ab", "a", "", "-"}));
  EXPECT_EQ(zelvotest::DocumentDiff(before, undone.back()), "");
  while (redone.size() < 40 && Enabled("EditRedo")) {
    Choose("EditRedo");
    redone.push_back(zelvotest::KeptDocument(w));
  }
  ASSERT_EQ(redone.size() + 1, undone.size());
  for (size_t i = 0; i < redone.size(); ++i)
    EXPECT_EQ(zelvotest::DocumentDiff(undone[undone.size() - 2 - i], redone[i]), "") << "redo " << i + 1;
  RunTool("ibus", {"engine", "anthy"});
  w.wChanged(false);
}

}  // namespace
