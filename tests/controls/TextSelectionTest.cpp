// Selecting text with the keyboard, as in the desktop's own text fields: Shift with the
// arrows, Home and End, and Ctrl+A, in the find window's search field and in an edited
// cell, then copied, or typed or composed over in the cell, and where Undo puts the caret
// and the selection back. Each chord goes out as a keyboard sends it, its modifiers
// pressed on their own before it and let go after it.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "app/FindWin.h"
#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"

namespace {

struct Chord {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
};

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Sends the chords to the widget. Ctrl+A carries the control character an X keyboard
// gives it.
void Press(QWidget* focus, const std::vector<Chord>& chords) {
  ASSERT_NE(focus, nullptr);
  for (const Chord& c : chords) {
    const QString text = c.key == Qt::Key_A && c.mods == Qt::ControlModifier ? QStringLiteral("\x01") : QString();
    if (text.isEmpty()) QTest::keyClick(focus, c.key, c.mods);
    else QTest::sendKeyEvent(QTest::Click, focus, c.key, text, c.mods);
  }
}

struct Case {
  const char* name;
  std::vector<Chord> keys;
  const char* selected;
};

// From the end of "ABCDEFG".
const std::vector<Case> kCases = {
    {"shift+left ×4", {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}}, "DEFG"},
    {"shift+home", {{Qt::Key_Home, kShift}}, "ABCDEFG"},
    {"home, right, shift+end", {{Qt::Key_Home, {}}, {Qt::Key_Right, {}}, {Qt::Key_End, kShift}}, "BCDEFG"},
    {"shift+left ×3, shift+right", {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, {Qt::Key_Right, kShift}}, "FG"},
    {"ctrl+a", {{Qt::Key_A, Qt::ControlModifier}}, "ABCDEFG"},
};

class TextSelectionTest : public rowcol::DocTest {};

TEST_F(TextSelectionTest, TheSearchFieldSelectsAsTheDesktopsFieldsDoAndCopiesIt) {
  NewDoc({"名前"}, 1);
  Choose("OpFind");
  class FindWin& find = FindWin();
  QWidget* field = find.EditField1.Peer();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    find.EditField1.SetText("ABCDEFG");
    find.EditField1.SetSelection(7, 0);
    Press(field, c.keys);
    EXPECT_EQ(find.EditField1.SelText(), c.selected);
    fw::Clipboard::SetText("-");
    Press(field, {{Qt::Key_C, Qt::ControlModifier}});
    EXPECT_EQ(fw::Clipboard::Text(), c.selected);
    // Typing replaces the selection.
    Press(field, {{Qt::Key_X, {}}});
    EXPECT_EQ(find.EditField1.Text().size(), 8u - std::string(c.selected).size());
  }
  find.Close();
}

TEST_F(TextSelectionTest, TheCellEditorSelectsAsTheDesktopsFieldsDoAndCopiesIt) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  ListBoxEx& grid = *w.ListBox1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    grid.SetCell(1, 1, "ABCDEFG");
    // Clicked right of its text, the cell opens with the caret at the end.
    zelvotest::Click(grid, grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(1) + 5);
    fw::CellEditor* editor = grid.ActiveCell();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->SelStart(), 7);
    Press(QApplication::focusWidget(), c.keys);
    EXPECT_EQ(editor->SelText(), c.selected);
    fw::Clipboard::SetText("-");
    Press(QApplication::focusWidget(), {{Qt::Key_C, Qt::ControlModifier}});  // the Edit menu's コピー
    EXPECT_EQ(fw::Clipboard::Text(), c.selected);
    EXPECT_EQ(grid.Cell(1, 1), "ABCDEFG");
    zelvotest::Click(grid, grid.ColumnLeft(0) + 5, grid.RowTop(0) + 5);
  }

  // A chord the key assignments take still moves the cell, selection or not.
  zelvotest::Click(grid, grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(0) + 5);
  Press(QApplication::focusWidget(), {{Qt::Key_Left, kShift}, {Qt::Key_End, Qt::ControlModifier}});
  EXPECT_EQ(grid.EditRow(), 2);
  EXPECT_EQ(grid.EditColumn(), 1);
}

// Drags the pointer across the edited cell from caret position `from` to `to`, as a user
// selects with the mouse.
void Drag(ListBoxEx& grid, int from, int to) {
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  auto at = [line, &grid](int position) {
    const int y = line->height() / 2;
    int x = 0;
    while (x < line->width() && line->cursorPositionAt(QPoint(x, y)) < position) ++x;
    return line->mapTo(grid.Peer(), QPoint(x, y));
  };
  const QPoint a = at(from), b = at(to);
  zelvotest::Press(grid, a.x(), a.y());
  zelvotest::Move(grid, b.x(), b.y(), true);
  zelvotest::Release(grid, b.x(), b.y());
}

// One Undo gives the selection back selected, so that the next key replaces it again.
TEST_F(TextSelectionTest, WhatIsTypedOverASelectionInACellReplacesItAndOneUndoGivesItBack) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  ListBoxEx& grid = *w.ListBox1;
  const std::string text = "ABCDEFG";
  // Each made from the end of the text; the selected text starts at `start`.
  const struct {
    const char* name;
    std::function<void()> make;
    int start, length;
  } selections[] = {
      {"ctrl+a", [] { Press(QApplication::focusWidget(), {{Qt::Key_A, Qt::ControlModifier}}); }, 0, 7},
      {"shift+left ×2", [] { Press(QApplication::focusWidget(), {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}}); }, 5, 2},
      {"home, right ×2, shift+right ×3",
       [] {
         Press(QApplication::focusWidget(), {{Qt::Key_Home, {}}, {Qt::Key_Right, {}}, {Qt::Key_Right, {}},
                                             {Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}});
       },
       2, 3},
      {"mouse over the middle", [&grid] { Drag(grid, 2, 5); }, 2, 3},
      {"mouse back from the end", [&grid] { Drag(grid, 7, 5); }, 5, 2},
      {"mouse over all", [&grid] { Drag(grid, 0, 7); }, 0, 7},
  };
  const struct {
    const char* name;
    std::function<void()> press;
    std::string inserted;
  } keys[] = {
      {"a letter", [&w] { zelvotest::Key(w, "z"); }, "z"},
      {"Backspace", [&w] { zelvotest::Key(w, "Backspace"); }, ""},
      {"Delete", [&w] { zelvotest::Key(w, "Delete"); }, ""},
      {"input-method text", [&w] { zelvotest::Type(w, "日本語"); }, "日本語"},
      {"a composition begun over it",
       [&w] {
         for (const char* reading : {"に", "にほ", "にほんご", "日本語"}) zelvotest::Compose(w, reading);
         zelvotest::Type(w, "日本語");
       },
       "日本語"},
      {"paste",
       [&w] {
         fw::Clipboard::SetText("xy");
         zelvotest::Key(w, "v", zelvotest::Ctrl);
       },
       "xy"},
  };
  auto shown = [&grid] { return grid.ActiveCell() ? grid.ActiveCell()->Text() : std::string("(closed)"); };
  for (const auto& selection : selections) {
    for (const auto& key : keys) {
      SCOPED_TRACE(std::string(selection.name) + ", " + key.name);
      grid.SetCell(1, 1, text);
      // Clicked right of its text, the cell opens with the caret at the end.
      zelvotest::Click(grid, grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(1) + 5);
      ASSERT_NE(grid.ActiveCell(), nullptr);
      selection.make();
      ASSERT_EQ(grid.ActiveCell()->SelText(), text.substr(selection.start, selection.length));
      key.press();
      const std::string typed =
          text.substr(0, selection.start) + key.inserted + text.substr(selection.start + selection.length);
      EXPECT_EQ(shown(), typed);
      zelvotest::Key(w, "z", zelvotest::Ctrl);
      EXPECT_EQ(shown(), text);
      ASSERT_NE(grid.ActiveCell(), nullptr);
      EXPECT_EQ(grid.ActiveCell()->SelText(), text.substr(selection.start, selection.length));
      zelvotest::Key(w, "z", zelvotest::Ctrl | zelvotest::Shift);
      EXPECT_EQ(shown(), typed);
      zelvotest::Click(grid, grid.ColumnLeft(0) + 5, grid.RowTop(0) + 5);
      EXPECT_EQ(grid.Cell(1, 1), typed);
    }
  }
}

// On a busy machine the input method may hand on the release of the key that made the
// selection only after it commits what was composed over it, though the key was let go at
// the X server long before. The commit is still the Return alone: its text joins the step
// that took the selection away, and one Undo gives the selection back.
TEST_F(TextSelectionTest, ACommitOverASelectionIsOneStepWhileTheSelectingKeysReleaseIsLate) {
  ListWin& w = NewDoc({"名前", "メモ"}, 3);
  ListBoxEx& grid = *w.ListBox1;
  grid.SetCell(1, 1, "ABCDEFG");
  zelvotest::Click(grid, grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(1) + 5);
  ASSERT_NE(grid.ActiveCell(), nullptr);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // X key codes of Shift and Left, as the window system numbers them.
  constexpr quint32 kShiftCode = 50, kLeftCode = 113;
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, kShiftCode, 0xffe1, 0);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, kShift, kLeftCode, 0xff51, 1);
  QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, kShift, kShiftCode, 0xffe1, 1);
  QApplication::sendEvent(focus, &shift);
  QApplication::sendEvent(focus, &left);
  QApplication::sendEvent(focus, &shiftUp);
  ASSERT_EQ(grid.ActiveCell()->SelText(), "G");
  // Left is up at the server; its release is still with the input method.
  xcb_key_release_event_t atServer{};
  atServer.response_type = XCB_KEY_RELEASE;
  atServer.detail = kLeftCode;
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &atServer, &result);

  for (const char* reading : {"n", "に", "にほ", "にほんご", "日本語"}) zelvotest::Compose(w, reading);
  zelvotest::Type(w, "日本語");
  QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Left, kShift, kLeftCode, 0xff51, 1);
  QApplication::sendEvent(focus, &leftUp);
  ASSERT_EQ(grid.ActiveCell()->Text(), "ABCDEF日本語");

  zelvotest::Key(w, "z", zelvotest::Ctrl);
  ASSERT_NE(grid.ActiveCell(), nullptr);
  EXPECT_EQ(grid.ActiveCell()->Text(), "ABCDEFG");
  EXPECT_EQ(grid.ActiveCell()->SelText(), "G");
}

using zelvotest::EditedCell;
using zelvotest::KeptDocument;

// Undo puts the caret where the change it takes back was, with what it brings back
// selected: in a cell far wider than its column and clicked near its start, the next key
// goes where the undone one did, whether the change is taken back in the cell or, once
// the cell was left, from the document's log; Redo and Undo again come back to the same.
TEST_F(TextSelectionTest, UndoPutsTheCaretWhereTheUndoneChangeWas) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "abcdefghij";
  const Chord left{Qt::Key_Left, {}}, shiftLeft{Qt::Key_Left, kShift};
  auto key = [](const char* k) { return [k](ListWin& w) { zelvotest::Key(w, k); }; };
  const struct {
    const char* name;
    std::vector<Chord> keys;  // from the end of the text
    std::function<void(ListWin&)> change;
    int start, length;  // of the selection after Undo
  } cases[] = {
      {"a letter typed over a selection", {shiftLeft, shiftLeft, shiftLeft}, key("q"), 197, 3},
      {"a letter typed", {left, left, left}, key("q"), 197, 0},
      {"Backspace", {}, key("Backspace"), 199, 1},
      {"Delete", {left}, key("Delete"), 199, 1},
      {"a paste over a selection", {shiftLeft, shiftLeft},
       [](ListWin& w) {
         fw::Clipboard::SetText("xy");
         zelvotest::Key(w, "v", zelvotest::Ctrl);
       },
       198, 2},
      {"削除", {}, [this](ListWin&) { Choose("EditClear"); }, 0, 200},
  };
  for (const bool leave : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (leave ? ", undone once the cell was left" : ""));
      ListWin& w = NewDoc({"名前", "メモ"}, 3);
      ListBoxEx& grid = *w.ListBox1;
      grid.SetCell(1, 1, text);
      zelvotest::Click(grid, grid.ColumnLeft(1) + 50, grid.RowTop(1) + 5);
      ASSERT_NE(grid.ActiveCell(), nullptr);
      ASSERT_LT(grid.ActiveCell()->SelStart(), 20);
      Press(QApplication::focusWidget(), {{Qt::Key_End, {}}});
      Press(QApplication::focusWidget(), c.keys);
      c.change(w);
      ASSERT_NE(grid.ActiveCell(), nullptr);
      const std::string changed = grid.ActiveCell()->Text();
      ASSERT_NE(changed, text);
      if (leave) {
        ClickCell(w, 0, 0);
        zelvotest::Key(w, "z", zelvotest::Ctrl);  // the click that left it: it is edited again
      }

      auto undone = [&] {
        zelvotest::Key(w, "z", zelvotest::Ctrl);
        fw::CellEditor* editor = grid.ActiveCell();
        if (!editor) return std::string("(closed)");
        return editor->Text().substr(190) + " " + std::to_string(editor->SelStart()) + "+" +
               std::to_string(editor->SelLength());
      };
      const std::string expected = "abcdefghij " + std::to_string(c.start) + "+" + std::to_string(c.length);
      EXPECT_EQ(undone(), expected);
      zelvotest::Key(w, "z", zelvotest::Ctrl | zelvotest::Shift);
      EXPECT_EQ(EditedCell(w), "1,1:" + changed);
      EXPECT_EQ(undone(), expected);

      zelvotest::Key(w, "r");
      EXPECT_EQ(EditedCell(w), "1,1:" + text.substr(0, c.start) + "r" + text.substr(c.start + c.length));
      w.wChanged(false);
    }
  }
}

// An input method's readings, each shown as the composition stands; "" ends it with
// nothing committed, as Escape does.
void Compose(ListWin& w, std::initializer_list<const char*> readings) {
  for (const char* reading : readings) zelvotest::Compose(w, reading);
}
void ComposeNihon(ListWin& w) { Compose(w, {"n", "に", "にh", "にほ", "にほn", "にほん"}); }
// Leaves the composition by a click on another cell. A desktop's input method commits
// its reading when the editor asks it to at the click; there is none here, so it lets
// the reading go once the click is handled.
void ClickAway(ListWin& w) {
  ComposeNihon(w);
  const ListBoxEx& grid = *w.ListBox1;
  zelvotest::Click(*w.ListBox1, grid.ColumnLeft(0) + 6, grid.RowTop(2) + 4);
  zelvotest::Compose(w, "");
}

// A composition begun over a selection takes the selection away with its first reading,
// before anything is committed. However the composition ends, that removal is a step of
// the cell's text: one Undo gives the selection back and Redo takes it away again, and
// Undo all and Redo all pass through the same documents. A composition without a
// selection keeps its steps: one for a commit, none for a cancel.
TEST_F(TextSelectionTest, ACompositionBegunOverASelectionTakesItAwayInAStepHoweverItEnds) {
  auto undo = [](ListWin& w) { zelvotest::Key(w, "z", zelvotest::Ctrl); };
  const struct {
    const char* name;
    bool overSelection;  // "def" of "abcdef", selected with Shift+Left from the end
    std::function<void(ListWin&)> compose;
    const char* kept;  // in cell (1, 1) once it is left
    // What one Undo right after the composition shows, and one Redo then; null where
    // the composition left the cell.
    const char* undone;
    const char* redone;
    // What Undo shows, step by step, from the click that leaves the cell down to the
    // typing of "abcde".
    std::vector<std::string> undoneAll;
  } cases[] = {
      {"cancelled", true, [](ListWin& w) { ComposeNihon(w); Compose(w, {""}); }, "abc", "1,1:abcdef", "1,1:abc",
       {"1,1:abc", "1,1:abcdef"}},
      {"converted, then cancelled", true, [](ListWin& w) { ComposeNihon(w); Compose(w, {"日本", "にほん", ""}); },
       "abc", "1,1:abcdef", "1,1:abc", {"1,1:abc", "1,1:abcdef"}},
      {"committed", true, [](ListWin& w) { ComposeNihon(w); zelvotest::Type(w, "日本"); }, "abc日本", "1,1:abcdef",
       "1,1:abc日本", {"1,1:abc日本", "1,1:abcdef"}},
      {"its reading erased, then nothing committed", true,
       [](ListWin& w) {
         ComposeNihon(w);
         Compose(w, {"にほ", "に", ""});
         zelvotest::Type(w, "");
       },
       "abc", "1,1:abcdef", "1,1:abc", {"1,1:abc", "1,1:abcdef"}},
      {"left by a click on another cell", true, ClickAway, "abc",
       nullptr, nullptr, {"2,0:2,0", "1,1:abc", "1,1:abcdef"}},
      {"cancelled, then another one committed", true,
       [](ListWin& w) {
         ComposeNihon(w);
         Compose(w, {"", "g", "ご", "語"});
         zelvotest::Type(w, "語");
       },
       "abc語", "1,1:abc", "1,1:abc語", {"1,1:abc語", "1,1:abc", "1,1:abcdef"}},
      {"undone half way, then committed", true,
       [undo](ListWin& w) {
         ComposeNihon(w);
         undo(w);
         EXPECT_EQ(EditedCell(w), "1,1:abcdef");
         zelvotest::Type(w, "日本");
       },
       "abcdef日本", "1,1:abcdef", "1,1:abcdef日本", {"1,1:abcdef日本", "1,1:abcdef"}},
      {"undone twice half way, then committed", true,
       [undo](ListWin& w) {
         ComposeNihon(w);
         undo(w);
         Compose(w, {"にほんg"});
         undo(w);
         EXPECT_EQ(EditedCell(w), "1,1:abcde");
         zelvotest::Type(w, "日本");
       },
       "abcde日本", "1,1:abcde", "1,1:abcde日本", {"1,1:abcde日本"}},
      {"no selection, cancelled", false, [](ListWin& w) { ComposeNihon(w); Compose(w, {""}); }, "abcdef",
       "1,1:abcde", "1,1:abcdef", {"1,1:abcdef"}},
      {"no selection, committed", false, [](ListWin& w) { ComposeNihon(w); zelvotest::Type(w, "日本"); },
       "abcdef日本", "1,1:abcdef", "1,1:abcdef日本", {"1,1:abcdef日本", "1,1:abcdef"}},
      {"no selection, left by a click on another cell", false,
       ClickAway, "abcdef", nullptr, nullptr,
       {"2,0:2,0", "1,1:abcdef"}},
      {"no selection, undone half way, then committed", false,
       [undo](ListWin& w) {
         ComposeNihon(w);
         undo(w);
         EXPECT_EQ(EditedCell(w), "1,1:abcde");
         zelvotest::Type(w, "日本");
       },
       "abcde日本", "1,1:abcde", "1,1:abcde日本", {"1,1:abcde日本"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A document of its own, so that Undo all ends where the case began.
    ListWin& w = NewDoc({"名前", "メモ"}, 3);
    ListBoxEx& grid = *w.ListBox1;
    grid.SetCell(1, 1, "");
    const std::vector<std::string> before = KeptDocument(w);
    ClickCell(w, 1, 1);
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) zelvotest::Key(w, key);
    if (c.overSelection) {
      Press(QApplication::focusWidget(), {{Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}, {Qt::Key_Left, kShift}});
      ASSERT_EQ(grid.ActiveCell()->SelText(), "def");
    }
    c.compose(w);
    if (c.undone) {
      EXPECT_EQ(EditedCell(w), std::string("1,1:") + c.kept);
      undo(w);
      EXPECT_EQ(EditedCell(w), c.undone);
      zelvotest::Key(w, "z", zelvotest::Ctrl | zelvotest::Shift);
      EXPECT_EQ(EditedCell(w), c.redone);
    }
    ClickCell(w, 0, 0);
    EXPECT_EQ(grid.Cell(1, 1), c.kept);

    // Each step of Undo all, with the document then; Redo all must pass the same
    // states the other way.
    struct Seen {
      std::string editing;
      std::vector<std::string> document;
    };
    std::vector<Seen> undone{{EditedCell(w), KeptDocument(w)}}, redone;
    while (undone.size() < 40 && Enabled("EditUndo")) {
      Choose("EditUndo");
      undone.push_back({EditedCell(w), KeptDocument(w)});
    }
    std::vector<std::string> path, expected = {"0,0:0,0"};
    for (const Seen& s : undone) path.push_back(s.editing);
    expected.insert(expected.end(), c.undoneAll.begin(), c.undoneAll.end());
    for (const char* s : {"1,1:abcde", "1,1:abcd", "1,1:abc", "1,1:ab", "1,1:a", "1,1:", "-"}) expected.push_back(s);
    EXPECT_EQ(path, expected);
    EXPECT_EQ(zelvotest::DocumentDiff(before, undone.back().document), "");
    while (redone.size() < 40 && Enabled("EditRedo")) {
      Choose("EditRedo");
      redone.push_back({EditedCell(w), KeptDocument(w)});
    }
    ASSERT_EQ(redone.size() + 1, undone.size());
    for (size_t i = 0; i < redone.size(); ++i) {
      const Seen& same = undone[undone.size() - 2 - i];
      EXPECT_EQ(redone[i].editing, same.editing) << "redo " << i + 1;
      EXPECT_EQ(zelvotest::DocumentDiff(same.document, redone[i].document), "") << "redo " << i + 1;
    }
    w.wChanged(false);
  }
}

// With Ctrl held a key produces a control character; a field's owner is told the key
// itself, not the key the character stands for (Ctrl+A is not Home, Ctrl+M not Return).
TEST(FrameworkKeys, ACtrlChordReachesTheOwnerAsItsOwnKey) {
  fw::Window window;
  fw::TextField field(window);
  std::vector<std::string> seen;
  field.KeyDown = [&](const std::string& key) {
    seen.push_back(key);
    return true;
  };
  const struct { Qt::Key key; const char* text; Qt::KeyboardModifiers mods; const char* seen; } cases[] = {
      {Qt::Key_A, "\x01", Qt::ControlModifier, "a"},
      {Qt::Key_D, "\x04", Qt::ControlModifier, "d"},
      {Qt::Key_H, "\x08", Qt::ControlModifier, "h"},
      {Qt::Key_C, "\x03", Qt::ControlModifier, "c"},
      {Qt::Key_M, "\x0d", Qt::ControlModifier, "m"},
      {Qt::Key_BracketLeft, "\x1b", Qt::ControlModifier, "["},
      {Qt::Key_K, "\x0b", Qt::ControlModifier | Qt::ShiftModifier, "K"},
      // The named keys stay what they are, with Ctrl or without.
      {Qt::Key_Home, "", Qt::ControlModifier, "\x01"},
      {Qt::Key_Return, "\r", Qt::ControlModifier, "\r"},
      {Qt::Key_Backspace, "\x08", {}, "\x08"},
      {Qt::Key_A, "a", {}, "a"},
  };
  for (const auto& c : cases) {
    seen.clear();
    QTest::sendKeyEvent(QTest::Click, field.Peer(), c.key, QString::fromLatin1(c.text), c.mods);
    EXPECT_EQ(seen, std::vector<std::string>{c.seen});
  }
}

}  // namespace
