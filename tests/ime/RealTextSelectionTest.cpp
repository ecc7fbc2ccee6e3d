// Selecting text with real keys, as in the desktop's own text fields: Shift with the
// arrows, Home and End, and Ctrl+A, in the find window's search field, the column
// settings' title, the automatic insertion's fixed text and an edited cell; then copied
// with Ctrl+C and read back from the clipboard, or, in the cell, typed or composed over
// and taken back with Undo. These tests need the X server, window
// manager and ibus with anthy that tests/ime/run-ime-tests.sh prepares (it sets
// ZELVO_REAL_IME); the input method stays on, as a Japanese user has it. Keys go out
// through xdotool beside the event loop, and every step waits for what the user sees.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/FindWin.h"
#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "platform/Clipboard.h"
#include "platform/KeyCodes.h"
#include "platform/WindowModal.h"
#include "platform/qt/Peers.h"
#include "settings/ListWinColInfo.h"
#include "settings/ListWinColIns.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::RunNextDialogForReal;
using zelvotest::RunTool;
using zelvotest::Xdotool;

const char* const kText = "あいうえおかき";

// xdotool key names, pressed in turn after the text was put back with the caret at
// its end.
const struct {
  const char* keys;
  const char* selected;
} kSelections[] = {
    {"shift+Left shift+Left shift+Left shift+Left", "えおかき"},
    {"shift+Home", "あいうえおかき"},
    {"Home Right shift+End", "いうえおかき"},
    {"shift+Left shift+Left shift+Left shift+Right", "かき"},
    {"ctrl+a", "あいうえおかき"},
};

// Typed over each selection of the table in an edited cell, the input method on: xdotool
// key names, or "type:" and a reading, typed, converted and committed; and what takes
// the selection's place.
const struct {
  const char* keys;
  const char* inserted;
} kOverSelections[] = {
    {"type:nihongo", "日本語"},
    {"BackSpace", ""},
    {"Delete", ""},
    {"ctrl+v", "貼る"},
};

// What a field or the cell editor offers the table: putting its text back with the
// caret at the end, and reading the selected text.
struct Selectable {
  std::function<void()> reset;
  std::function<std::string()> selected;
};

QStringList Keys(const char* keys) {
  QStringList list = QString::fromUtf8(keys).split(' ');
  list.prepend("key");
  return list;
}

// Presses each line of the table, then Ctrl+C. Empty when every selection and every
// copy was as expected, else what the user saw instead.
std::string SelectAndCopy(const Selectable& field) {
  std::string failures;
  for (const auto& s : kSelections) {
    field.reset();
    zelvotest::ProcessEvents();
    zelvotest::InputTrail trail;
    Xdotool(Keys(s.keys));
    // The selection may pass through the one awaited on its way (shift+Left ×3, then
    // shift+Right), and Ctrl+C goes past the input method: it goes once every key is in.
    if (!QTest::qWaitFor([&] { return field.selected() == s.selected; }, kStepMs) || !zelvotest::KeysHandled() ||
        field.selected() != s.selected) {
      failures += std::string("[") + s.keys + "] selected \"" + field.selected() + "\" (" + trail.Text() + ") ";
      continue;
    }
    fw::Clipboard::SetText("-");
    Xdotool({"key", "ctrl+c"});
    if (!QTest::qWaitFor([&] { return fw::Clipboard::Text() == s.selected; }, kStepMs))
      failures += std::string("[") + s.keys + " ctrl+c] copied \"" + fw::Clipboard::Text() + "\" (" + trail.Text() + ") ";
  }
  return failures;
}

// Whether an input method has shown this preedit in a widget.
class PreeditSeen : public QObject {
 public:
  explicit PreeditSeen(QString preedit) : preedit_(std::move(preedit)) {}
  bool seen = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::InputMethod)
      seen = seen || static_cast<QInputMethodEvent*>(event)->preeditString() == preedit_;
    return false;
  }

 private:
  QString preedit_;
};

Selectable OfField(fw::TextField& field) {
  return {[&field] {
            field.SetText(kText);
            field.SetSelection(7, 0);
          },
          [&field] { return field.SelText(); }};
}

// Gives the field's window and then the field the keyboard, with the input method on.
bool FocusField(fw::Window& window, fw::TextField& field) {
  QWidget* top = fw::qt::WidgetOf(window);
  if (!top || !QTest::qWaitFor([&] { return top->isVisible(); }, kStepMs) || !zelvotest::FocusTopLevel(top))
    return false;
  field.Peer()->setFocus();
  if (!QTest::qWaitFor([&] { return field.Peer()->hasFocus(); }, kStepMs)) return false;
  RunTool("ibus", {"engine", "anthy"});  // chosen again for the field's own context
  return zelvotest::KeysHandled();
}

class RealTextSelection : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }
};

TEST_F(RealTextSelection, TheSearchFieldSelectsCopiesAndStillComposes) {
  ListWin& w = NewDoc({"名前"}, 1);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  Choose("OpFind");
  class FindWin& find = FindWin();
  ASSERT_TRUE(FocusField(find, find.EditField1));
  EXPECT_EQ(SelectAndCopy(OfField(find.EditField1)), "");

  // Japanese typed over a selection made with the keys replaces it.
  OfField(find.EditField1).reset();
  zelvotest::InputTrail trail;
  Xdotool({"key", "shift+Left", "shift+Left", "shift+Left", "shift+Left"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return find.EditField1.SelText() == "えおかき"; }, kStepMs))
      << "selected " << find.EditField1.SelText() << "; " << trail.Text();
  PreeditSeen converted(QStringLiteral("日本語"));
  find.EditField1.Peer()->installEventFilter(&converted);
  Xdotool({"type", "--delay", "40", "nihongo"});
  Xdotool({"key", "space"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return converted.seen; }, kStepMs))
      << find.EditField1.Text() << "; " << trail.Text();
  Xdotool({"key", "Return"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return find.EditField1.Text() == "あいう日本語"; }, kStepMs))
      << find.EditField1.Text() << "; " << trail.Text();
  find.EditField1.Peer()->removeEventFilter(&converted);
  find.Close();
}

TEST_F(RealTextSelection, TheTitleAndTheFixedTextFieldsSelectAndCopy) {
  ListWin& w = NewDoc({"名前", "メモ"}, 2);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  SelectColumn(w, 1);

  std::string title = "not shown", fixed = "not shown";
  RunNextDialogForReal([&](fw::Window& window) {
    auto& dialog = static_cast<ListWinColInfo&>(window);
    title = FocusField(dialog, dialog.EditField1) ? SelectAndCopy(OfField(dialog.EditField1)) : "no focus";
    dialog.Cancel.Push();
  });
  Choose("OpSetCol");

  RunNextDialogForReal([&](fw::Window& window) {
    auto& dialog = static_cast<ListWinColIns&>(window);
    dialog.RadioButton5.SetValue(true);  // 固定文字列
    fixed = FocusField(dialog, dialog.EditField31) ? SelectAndCopy(OfField(dialog.EditField31)) : "no focus";
    dialog.Cancel.Push();
  });
  Choose("OpAutoIns");

  EXPECT_EQ(title, "");
  EXPECT_EQ(fixed, "");
  EXPECT_EQ(w.ListBox1->Heading(1), "メモ");
}

TEST_F(RealTextSelection, TheCellEditorSelectsCopiesCutsAndPastes) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  ListBoxEx& grid = *w.ListBox1;
  ASSERT_TRUE(zelvotest::ClickForReal(static_cast<fw::Control&>(grid).Peer(),
                                      QPoint(grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(0) + 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs));
  RunTool("ibus", {"engine", "anthy"});
  ASSERT_TRUE(zelvotest::KeysHandled());

  auto editor = [&] { return grid.ActiveCell(); };
  EXPECT_EQ(SelectAndCopy({[&] {
                             editor()->SetText(kText);
                             editor()->SetSelStart(7);
                             editor()->SetSelLength(0);
                           },
                           [&] { return editor() ? editor()->SelText() : std::string("(closed)"); }}),
            "");

  // The Edit menu's カット and ペースト, by their keys, act on a selection made with keys.
  // The chords go past the input method, which may still hold the keys sent before them:
  // each goes once the cell shows what those keys did.
  Xdotool({"key", "End", "shift+Left", "shift+Left"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->SelText() == "かき"; }, kStepMs));
  Xdotool({"key", "ctrl+x"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->Text() == "あいうえお"; }, kStepMs));
  EXPECT_EQ(fw::Clipboard::Text(), "かき");
  Xdotool({"key", "Home"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->SelStart() == 0; }, kStepMs));
  Xdotool({"key", "ctrl+v"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->Text() == "かきあいうえお"; }, kStepMs))
      << (editor() ? editor()->Text() : "(closed)");

  // 取り消す (Ctrl+Z) takes the paste back.
  Xdotool({"key", "ctrl+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->Text() == "あいうえお"; }, kStepMs))
      << (editor() ? editor()->Text() : "(closed)");
  Xdotool({"key", "ctrl+shift+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->Text() == "かきあいうえお"; }, kStepMs))
      << (editor() ? editor()->Text() : "(closed)");

  // A chord of the key assignments still moves the edit, to the last cell here.
  Xdotool({"key", "shift+Left", "ctrl+End"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 2 && grid.EditColumn() == 1; }, kStepMs));
  EXPECT_EQ(grid.Cell(0, 1), "かきあいうえお");
}

// Presses keys of the tables: xdotool key names, or "type:" and a reading, converted
// with space and committed with Return. Each step of the composition waits for the one
// before to show: on a busy machine keys sent at once may overtake the input method.
bool PressKeys(const char* keys) {
  QStringList list = QString::fromUtf8(keys).split(' ');
  if (!list.front().startsWith("type:")) {
    list.prepend("key");
    return Xdotool(list);
  }
  zelvotest::Compositions seen;
  QApplication::instance()->installEventFilter(&seen);
  const bool done =
      Xdotool({"type", "--delay", "40", list.front().mid(5)}) &&
      QTest::qWaitFor([&] { return seen.Saw("にほんご"); }, kStepMs) && Xdotool({"key", "space"}) &&
      QTest::qWaitFor([&] { return seen.Saw("日本語"); }, kStepMs) && Xdotool({"key", "Return"}) &&
      QTest::qWaitFor([&] { return !seen.commits.empty(); }, kStepMs) && zelvotest::KeysHandled();
  QApplication::instance()->removeEventFilter(&seen);
  return done;
}

// Every selection of the table under every kind of typing: a suite of its own, on a
// display of its own, so that it runs beside the others.
using RealTypingOverSelection = RealTextSelection;

TEST_F(RealTypingOverSelection, WhatIsTypedOverASelectionInACellReplacesItAndUndoGivesItBack) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  ListBoxEx& grid = *w.ListBox1;
  QWidget* view = static_cast<fw::Control&>(grid).Peer();
  auto click = [&](QPoint at) { return zelvotest::ClickForReal(view, at); };
  auto shown = [&] { return grid.ActiveCell() ? grid.ActiveCell()->Text() : std::string("(closed)"); };
  // The cell (0, 1) holds the text again and is opened by a click right of it, which puts
  // the caret at the end.
  auto reopen = [&] {
    if (grid.EditRow() == 0 && grid.EditColumn() == 1) {
      click(QPoint(grid.ColumnLeft(0) + 5, grid.RowTop(2) + 5));
      if (!QTest::qWaitFor([&] { return grid.EditRow() == 2; }, kStepMs)) return false;
    }
    grid.SetCell(0, 1, kText);
    click(QPoint(grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(0) + 5));
    return QTest::qWaitFor([&] { return shown() == kText && grid.ActiveCell()->SelStart() == 7; }, kStepMs) &&
           zelvotest::KeysHandled();
  };
  ASSERT_TRUE(reopen());
  RunTool("ibus", {"engine", "anthy"});
  fw::Clipboard::SetText("貼る");

  // Every selection of the table ends where the text does.
  std::string failures;
  for (const auto& s : kSelections) {
    for (const auto& over : kOverSelections) {
      const std::string where = std::string("[") + s.keys + " / " + over.keys + "] ";
      if (!reopen()) {
        failures += where + "the cell did not open with its text: " + shown() + " ";
        continue;
      }
      Xdotool(Keys(s.keys));
      if (!QTest::qWaitFor([&] { return grid.ActiveCell() && grid.ActiveCell()->SelText() == s.selected; }, kStepMs) ||
          !zelvotest::KeysHandled() || !grid.ActiveCell() || grid.ActiveCell()->SelText() != s.selected) {
        failures += where + "selected \"" + (grid.ActiveCell() ? grid.ActiveCell()->SelText() : "") + "\" ";
        continue;
      }
      const std::string typed = std::string(kText).substr(0, std::string(kText).size() - std::string(s.selected).size()) +
                                over.inserted;
      if (!PressKeys(over.keys) || !QTest::qWaitFor([&] { return shown() == typed; }, kStepMs)) {
        failures += where + "typed \"" + shown() + "\" ";
        continue;
      }
      // Undo gives the selection back selected, so that the next key replaces it again.
      auto selected = [&] { return grid.ActiveCell() ? grid.ActiveCell()->SelText() : std::string(); };
      Xdotool({"key", "ctrl+z"});
      if (!QTest::qWaitFor([&] { return shown() == kText && selected() == s.selected; }, kStepMs))
        failures += where + "undone \"" + shown() + "\" selecting \"" + selected() + "\" ";
      Xdotool({"key", "ctrl+shift+z"});
      if (!QTest::qWaitFor([&] { return shown() == typed; }, kStepMs))
        failures += where + "redone \"" + shown() + "\" ";
    }
  }
  EXPECT_EQ(failures, "");

  // Selected with the mouse, dragged from before か to the end: the committed text is
  // what the cell keeps once it is left, and Undo gives the selection back.
  ASSERT_TRUE(reopen());
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  auto at = [&](int position) {
    const int y = line->height() / 2;
    int x = 0;
    while (x < line->width() && line->cursorPositionAt(QPoint(x, y)) < position) ++x;
    return line->mapToGlobal(QPoint(x, y));
  };
  const QPoint from = at(5), to = at(7);
  Xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1", "mousemove",
           QString::number(to.x()), QString::number(to.y()), "mouseup", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() && grid.ActiveCell()->SelText() == "かき"; }, kStepMs))
      << (grid.ActiveCell() ? grid.ActiveCell()->SelText() : "(closed)");
  ASSERT_TRUE(PressKeys("type:nihongo"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == "あいうえお日本語"; }, kStepMs)) << shown();
  click(QPoint(grid.ColumnLeft(0) + 5, grid.RowTop(2) + 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 2; }, kStepMs));
  EXPECT_EQ(grid.Cell(0, 1), "あいうえお日本語");
  Xdotool({"key", "ctrl+z"});  // the click that left the cell: it is edited again
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 0 && shown() == "あいうえお日本語"; }, kStepMs))
      << shown();
  Xdotool({"key", "ctrl+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == kText; }, kStepMs)) << shown();
  click(QPoint(grid.ColumnLeft(0) + 5, grid.RowTop(2) + 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 2; }, kStepMs));
  EXPECT_EQ(grid.Cell(0, 1), kText);
}

using zelvotest::KeptDocument;

// A composition begun over a selection made with the keys takes the selection away with
// its first reading. However anthy's composition ends, that removal is a step: one Undo
// gives the selection back and Redo takes it away again, and once the cell is left, Undo
// all and Redo all pass through the same documents.
TEST_F(RealTextSelection, ACompositionBegunOverASelectionTakesItAwayInAStepHoweverItEnds) {
  auto composing = [] { return fw::Keyboard::KeyScript() != 0; };
  // The xdotool commands of each case, each sent once the input method shows what the
  // one before brings: a reading or a conversion, or, for "", the end of the composition.
  const struct {
    const char* name;
    std::vector<std::pair<QStringList, const char*>> keys;
    bool clickAway;  // the composition is left by a click on another cell
    const char* kept;  // what the cell then keeps: a click commits the reading as it stands
  } cases[] = {
      {"escape", {{{"type", "--delay", "40", "nihon"}, "にほn"}, {{"key", "Escape"}, ""}}, false, "abc"},
      {"space, escape twice",
       {{{"type", "--delay", "40", "nihon"}, "にほn"}, {{"key", "space"}, "日本"}, {{"key", "Escape"}, "にほn"},
        {{"key", "Escape"}, ""}},
       false, "abc"},
      {"return", {{{"type", "--delay", "40", "nihon"}, "にほn"}, {{"key", "Return"}, ""}}, false, "abcにほん"},
      {"a click on another cell", {{{"type", "--delay", "40", "nihon"}, "にほn"}}, true, "abcにほn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A document of its own, so that Undo all ends where the case began.
    ListWin& w = NewDoc({"名前", "メモ"}, 3);
    w.Show();
    ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
    ListBoxEx& grid = *w.ListBox1;
    QWidget* view = static_cast<fw::Control&>(grid).Peer();
    auto click = [&](int row, int column, bool rightOfText) {
      const int left = grid.ColumnLeft(column);
      const int x = rightOfText ? left + grid.ColumnWidthPixels(column) - 5 : left + 5;
      return zelvotest::ClickForReal(view, QPoint(x, grid.RowTop(row) + 5));
    };
    auto editing = [&] {
      fw::CellEditor* editor = grid.ActiveCell();
      if (!editor) return std::string("-");
      return std::to_string(grid.EditRow()) + "," + std::to_string(grid.EditColumn()) + ":" + editor->Text();
    };
    grid.SetCell(1, 1, "abcdef");
    const std::vector<std::string> before = KeptDocument(w);
    // Opened by a click right of its text, the caret at the end.
    ASSERT_TRUE(click(1, 1, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editing() == "1,1:abcdef"; }, kStepMs) && zelvotest::KeysHandled());
    RunTool("ibus", {"engine", "anthy"});
    Xdotool({"key", "shift+Left", "shift+Left", "shift+Left"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() && grid.ActiveCell()->SelText() == "def"; }, kStepMs));

    zelvotest::Compositions seen;
    QApplication::instance()->installEventFilter(&seen);
    for (const auto& step : c.keys) {
      const QStringList& keys = step.first;
      const char* preedit = step.second;
      seen.preedits.clear();
      ASSERT_TRUE(Xdotool(keys));
      if (*preedit) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.Saw(preedit); }, kStepMs))
            << preedit << " not among " << ::testing::PrintToString(seen.preedits);
      } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !composing(); }, kStepMs));
      }
    }
    QApplication::instance()->removeEventFilter(&seen);
    ASSERT_TRUE(zelvotest::KeysHandled());
    if (c.clickAway) {
      ASSERT_TRUE(click(2, 0, false));
      ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 2 && !composing(); }, kStepMs));
      EXPECT_EQ(grid.Cell(1, 1), c.kept);
      Xdotool({"key", "ctrl+z"});  // the click: the cell is edited again
      EXPECT_TRUE(QTest::qWaitFor([&] { return editing() == std::string("1,1:") + c.kept; }, kStepMs)) << editing();
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return editing() == std::string("1,1:") + c.kept; }, kStepMs)) << editing();
    }
    Xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return editing() == "1,1:abcdef"; }, kStepMs)) << editing();
    Xdotool({"key", "ctrl+shift+z"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return editing() == std::string("1,1:") + c.kept; }, kStepMs)) << editing();

    // Left, the cell keeps the text; Undo all and Redo all pass the same documents.
    ASSERT_TRUE(click(0, 0, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 0; }, kStepMs));
    EXPECT_EQ(grid.Cell(1, 1), c.kept);
    std::vector<std::vector<std::string>> undone{KeptDocument(w)}, redone;
    std::vector<std::string> shown{editing()};
    while (undone.size() < 40 && Enabled("EditUndo")) {
      Choose("EditUndo");
      undone.push_back(KeptDocument(w));
      shown.push_back(editing());
    }
    // The click that left the cell, the composition with the selection's removal, and
    // the click that opened the cell: down to the document as it was.
    EXPECT_EQ(shown, (std::vector<std::string>{"0,0:0,0", std::string("1,1:") + c.kept, "1,1:abcdef", "-"}));
    EXPECT_EQ(zelvotest::DocumentDiff(before, undone.back()), "");
    while (redone.size() < 40 && Enabled("EditRedo")) {
      Choose("EditRedo");
      redone.push_back(KeptDocument(w));
    }
    ASSERT_EQ(redone.size() + 1, undone.size());
    for (size_t i = 0; i < redone.size(); ++i)
      EXPECT_EQ(zelvotest::DocumentDiff(undone[undone.size() - 2 - i], redone[i]), "") << "redo " << i + 1;
    w.wChanged(false);
  }
}

// A composition that anthy cancels with Escape in an empty cell changes nothing: Undo
// right after it takes back the click that opened the cell, and once the cell is left,
// Undo all goes down to the document as it was without a step that changes nothing.
TEST_F(RealTextSelection, ACompositionCancelledInAnEmptyCellIsNoStep) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  w.Show();
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(w)));
  ListBoxEx& grid = *w.ListBox1;
  QWidget* view = static_cast<fw::Control&>(grid).Peer();
  auto editing = [&] {
    fw::CellEditor* editor = grid.ActiveCell();
    if (!editor) return std::string("-");
    return std::to_string(grid.EditRow()) + "," + std::to_string(grid.EditColumn()) + ":" + editor->Text();
  };
  // Opens the cell with a click, composes a reading and cancels it.
  auto composeAndCancel = [&] {
    if (!zelvotest::ClickForReal(view, QPoint(grid.ColumnLeft(1) + 5, grid.RowTop(1) + 5)) ||
        !QTest::qWaitFor([&] { return editing() == "1,1:"; }, kStepMs) || !zelvotest::KeysHandled())
      return false;
    RunTool("ibus", {"engine", "anthy"});
    zelvotest::Compositions seen;
    QApplication::instance()->installEventFilter(&seen);
    const bool done = Xdotool({"type", "--delay", "40", "nihon"}) &&
                      QTest::qWaitFor([&] { return seen.Saw("にほn"); }, kStepMs) && Xdotool({"key", "Escape"}) &&
                      QTest::qWaitFor([&] { return fw::Keyboard::KeyScript() == 0; }, kStepMs) &&
                      zelvotest::KeysHandled();
    QApplication::instance()->removeEventFilter(&seen);
    return done;
  };
  grid.SetCell(1, 1, "");
  const std::vector<std::string> before = KeptDocument(w);
  ASSERT_TRUE(composeAndCancel());
  EXPECT_EQ(editing(), "1,1:");
  Xdotool({"key", "ctrl+z"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return editing() == "-"; }, kStepMs)) << editing();

  ASSERT_TRUE(composeAndCancel());
  ASSERT_TRUE(zelvotest::ClickForReal(view, QPoint(grid.ColumnLeft(0) + 5, grid.RowTop(0) + 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.EditRow() == 0; }, kStepMs));
  std::vector<std::string> shown{editing()};
  while (shown.size() < 40 && Enabled("EditUndo")) {
    Choose("EditUndo");
    shown.push_back(editing());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0,0:0,0", "1,1:", "-"}));
  EXPECT_EQ(zelvotest::DocumentDiff(before, KeptDocument(w)), "");
  w.wChanged(false);
}

}  // namespace
