// Undo and Redo while a user types: the steps of a cell's text, the cell they belong
// to, the keys and the contextual menu of the cell editor, and the changed mark.
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/FindWin.h"
#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "document/TextHistory.h"
#include "history/DocumentState.h"
#include "history/ListWinUndo.h"
#include "platform/AtomicFile.h"
#include "platform/Clipboard.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "storage/ListDocumentReader.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

using zelvotest::Alt;
using zelvotest::Ctrl;
using zelvotest::Dialogs;
using zelvotest::EditedCell;
using zelvotest::KeptDocument;
using zelvotest::NoMod;
using zelvotest::Shift;

constexpr int kText = 0, kCheck = 1, kLink = 2;  // the kinds of a column

std::string Settings(int kind, const std::string& heading) {
  const std::string t = gUsep2;
  return "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t + "false" + t + "false" + t +
         "false" + t + std::to_string(kind) + t + heading;
}

class TextUndoTest : public zelvotest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Tab and Return move on, as a fresh key file has them.
    gKeyCode = {1024 + 115, 3072 + 115, 3072 + 119, 1024 + 119, 4096 + 36, 36, 4096 + 48, 48};
  }

  ListWin& NewDoc(const std::vector<int>& kinds, int rows) {
    app->ChooseMenuItem("FileNew");
    ListWin& w = Doc(app->pWcnt - 1);
    ListBoxEx& grid = *w.ListBox1;
    for (size_t c = 0; c < kinds.size(); ++c) {
      const std::string s = Settings(kinds[c], "列" + std::to_string(c + 1));
      if (c == 0) grid.AddColumn0(s, "");
      else grid.AddColumn(s, "");
    }
    grid.AddRows(rows);
    grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
    w.head->Column = !kinds.empty();
    w.SetDone();
    w.wChanged(false);
    zelvotest::ProcessEvents();
    return w;
  }

  static void ClickCell(ListWin& w, int row, int column) {
    const ListBoxEx& grid = *w.ListBox1;
    zelvotest::Click(*w.ListBox1, grid.ColumnLeft(column) + 6, grid.RowTop(row) + 4);
  }
  struct Item {
    bool enabled;
    std::string text;
  };
  Item Menu(const char* name) {
    app->RefreshMenus();
    fw::MenuItem* item = MenuBar1().Item(name);
    return {item->Enabled, item->Text};
  }
  void Undo() { ASSERT_TRUE(app->ChooseMenuItem("EditUndo")); }
  void Redo() { ASSERT_TRUE(app->ChooseMenuItem("EditRedo")); }
  // Chooses the item for as long as it is enabled; false when it still is after many.
  bool ChooseWhileEnabled(const char* item) {
    for (int i = 0; i < 60; ++i) {
      if (!Menu(item).enabled) return true;
      app->ChooseMenuItem(item);
    }
    return false;
  }
  // Undo all, then Redo all: the edited cell at each step of Undo, from where the
  // document stands down to `start`. Every step changes what the user sees, and Redo
  // passes the same states the other way.
  std::vector<std::string> UndoAllRedoAll(ListWin& w, const std::vector<std::string>& start) {
    struct Seen {
      std::string editing;
      std::vector<std::string> document;
      bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> undone{{EditedCell(w), KeptDocument(w)}}, redone;
    while (undone.size() < 60 && Menu("EditUndo").enabled) {
      Undo();
      undone.push_back({EditedCell(w), KeptDocument(w)});
    }
    while (redone.size() < 60 && Menu("EditRedo").enabled) {
      Redo();
      redone.push_back({EditedCell(w), KeptDocument(w)});
    }
    std::vector<std::string> path;
    for (size_t i = 0; i < undone.size(); ++i) {
      path.push_back(undone[i].editing);
      if (i > 0) {
        EXPECT_FALSE(undone[i] == undone[i - 1]) << "undo " << i << " changed nothing";
      }
    }
    EXPECT_EQ(zelvotest::DocumentDiff(start, undone.back().document), "");
    EXPECT_EQ(redone.size() + 1, undone.size());
    for (size_t i = 0; i < redone.size() && i + 2 <= undone.size(); ++i) {
      const Seen& same = undone[undone.size() - 2 - i];
      EXPECT_EQ(redone[i].editing, same.editing) << "redo " << i + 1;
      EXPECT_EQ(zelvotest::DocumentDiff(same.document, redone[i].document), "") << "redo " << i + 1;
    }
    return path;
  }
};

TEST_F(TextUndoTest, EachTypedCharacterIsOneStepBackAndForward) {
  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 1, 0);
  for (const char* key : {"a", "b", "c"}) zelvotest::Key(w, key);
  EXPECT_EQ(Menu("EditUndo").text, "文字入力を取り消す");

  for (const char* shown : {"1,0:ab", "1,0:a", "1,0:"}) {
    zelvotest::Key(w, "z", Ctrl);
    EXPECT_EQ(EditedCell(w), shown);
  }
  for (const char* shown : {"1,0:a", "1,0:ab", "1,0:abc"}) {
    EXPECT_EQ(Menu("EditRedo").text, "文字入力をやり直す");
    zelvotest::Key(w, "z", Ctrl | Shift);
    EXPECT_EQ(EditedCell(w), shown);
  }
  // Back at the newest state there is nothing left to redo, and the chord reaches no
  // undo of the editor's own.
  EXPECT_FALSE(Menu("EditRedo").enabled);
  zelvotest::Key(w, "z", Ctrl | Shift);
  EXPECT_EQ(EditedCell(w), "1,0:abc");

  // Typing after stepping back is kept, and the steps now lead to it.
  Undo();
  zelvotest::Key(w, "x");
  EXPECT_EQ(EditedCell(w), "1,0:abx");
  ClickCell(w, 2, 0);
  EXPECT_EQ(w.ListBox1->Cell(1, 0), "abx");
  Undo();  // the click on row 2
  EXPECT_EQ(EditedCell(w), "1,0:abx");
  Undo();
  EXPECT_EQ(EditedCell(w), "1,0:ab");
}

TEST_F(TextUndoTest, UndoReopensTheCellTypedInBeforeAndKeepsStepping) {
  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 0, 0);
  zelvotest::Key(w, "a");
  zelvotest::Key(w, "b");
  ClickCell(w, 2, 1);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "ab");

  struct Step { bool undo; const char* shown; } steps[] = {
      {true, "0,0:ab"},  // the click on the second cell: the first is edited again
      {true, "0,0:a"},   {true, "0,0:"},
      {true, "-"},       // the click on the first cell: nothing is edited
      {false, "0,0:"},   {false, "0,0:a"}, {false, "0,0:ab"},
      {false, "2,1:"},
  };
  for (const Step& s : steps) {
    if (s.undo) Undo(); else Redo();
    EXPECT_EQ(EditedCell(w), s.shown) << (s.undo ? "undo" : "redo");
  }
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "ab");
}

TEST_F(TextUndoTest, ACommittedCompositionIsOneStep) {
  ListWin& w = NewDoc({0}, 1);
  ClickCell(w, 0, 0);
  zelvotest::Key(w, "x");
  for (const char* reading : {"に", "にほ", "にほん"}) zelvotest::Compose(w, reading);
  zelvotest::Type(w, "日本");
  EXPECT_EQ(EditedCell(w), "0,0:x日本");
  Undo();
  EXPECT_EQ(EditedCell(w), "0,0:x");
  Redo();
  EXPECT_EQ(EditedCell(w), "0,0:x日本");
}

// 編集 → 削除 clears the edited cell's editor in a step of its text, as カット does: one
// Undo gives the text back whole, Redo clears it again and is then off, and Undo all and
// Redo all pass the same documents. An editor with nothing to clear changes nothing: no
// step, and the document stays as it was saved.
TEST_F(TextUndoTest, ClearingTheEditedCellIsAStepOfItsText) {
  ListWin& w = NewDoc({kText, kText}, 3);
  const std::vector<std::string> before = KeptDocument(w);
  ClickCell(w, 1, 0);
  ASSERT_TRUE(Menu("EditClear").enabled);
  app->ChooseMenuItem("EditClear");
  EXPECT_FALSE(w.Modified());
  for (const char* key : {"a", "b", "c", "d", "e", "f"}) zelvotest::Key(w, key);
  app->ChooseMenuItem("EditClear");
  EXPECT_EQ(EditedCell(w), "1,0:");
  app->ChooseMenuItem("EditClear");
  Undo();
  EXPECT_EQ(EditedCell(w), "1,0:abcdef");
  Redo();
  EXPECT_EQ(EditedCell(w), "1,0:");
  EXPECT_FALSE(Menu("EditRedo").enabled);

  ClickCell(w, 2, 1);
  EXPECT_EQ(w.ListBox1->Cell(1, 0), "");
  EXPECT_EQ(UndoAllRedoAll(w, before), (std::vector<std::string>{"2,1:", "1,0:", "1,0:abcdef", "1,0:abcde", "1,0:abcd",
                                                                 "1,0:abc", "1,0:ab", "1,0:a", "1,0:", "-"}));
  EXPECT_EQ(w.ListBox1->Cell(1, 0), "");
  w.wChanged(false);
}

// What changes nothing in a cell is no step of its text, though keys went to the
// editor: Undo right after it takes back the click that opened the cell, and once the
// cell is left, Undo all and Redo all take no step that changes nothing.
TEST_F(TextUndoTest, WhatChangesNothingInACellIsNoStep) {
  auto cancelled = [](ListWin& w) {
    for (const char* reading : {"n", "に", "にh", "にほ", ""}) zelvotest::Compose(w, reading);
  };
  const struct {
    const char* name;
    const char* cell;
    std::function<void(ListWin&)> act;
  } cases[] = {
      {"a composition cancelled in an empty cell", "", cancelled},
      {"a composition cancelled in a cell with text", "xy", cancelled},
      {"caret movements", "xy",
       [](ListWin& w) {
         zelvotest::Key(w, "End");
         zelvotest::Key(w, "Left");
       }},
      {"a composition over the whole text that commits it again", "xy",
       [](ListWin& w) {
         zelvotest::Key(w, "End");
         zelvotest::Key(w, "Home", Shift);
         zelvotest::Compose(w, "x");
         zelvotest::Type(w, "xy");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({kText, kText}, 3);
    w.ListBox1->SetCell(1, 0, c.cell);
    const std::string shown = std::string("1,0:") + c.cell;
    const std::vector<std::string> before = KeptDocument(w);
    ClickCell(w, 1, 0);
    c.act(w);
    ASSERT_EQ(EditedCell(w), shown);
    Undo();
    EXPECT_EQ(EditedCell(w), "-");
    Redo();
    EXPECT_EQ(EditedCell(w), shown);
    EXPECT_FALSE(Menu("EditRedo").enabled);

    c.act(w);
    ClickCell(w, 2, 1);
    EXPECT_EQ(UndoAllRedoAll(w, before), (std::vector<std::string>{"2,1:", shown, "-"}));
    w.wChanged(false);
  }
}

TEST_F(TextUndoTest, ALinkCellStepsThroughItsOwnTextOnly) {
  ListWin& w = NewDoc({0, 2}, 2);
  w.ListBox1->SetCell(0, 1, "example.org");
  ClickCell(w, 0, 0);
  zelvotest::Key(w, "x");
  zelvotest::Key(w, "y");
  ClickCell(w, 0, 1);
  w.ListBox1->ActiveCell()->SetSelStart(11);
  zelvotest::Key(w, "/");
  EXPECT_EQ(EditedCell(w), "0,1:example.org/");
  Undo();
  EXPECT_EQ(EditedCell(w), "0,1:example.org");
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "xy");
}

TEST_F(TextUndoTest, AContextualClickOnTheEditedCellShowsTheGridMenu) {
  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 1, 0);
  zelvotest::Key(w, "a");
  std::vector<std::string> offered;
  Dialogs().Expect("ContextMenu", [&](fw::ModalDialog& d) {
    auto& menu = static_cast<fw::ContextMenuRun&>(d);
    for (int i = 0; i < menu.Root.Count(); ++i) offered.push_back(menu.Root.Child(i)->Text);
    menu.Choose("行を選択");
  });
  const ListBoxEx& grid = *w.ListBox1;
  zelvotest::Move(*w.ListBox1, grid.ColumnLeft(0) + 6, grid.RowTop(1) + 4, false);
  zelvotest::RightClick(*w.ListBox1, grid.ColumnLeft(0) + 6, grid.RowTop(1) + 4);
  EXPECT_EQ(offered, (std::vector<std::string>{"行を選択", "列を選択"}));
  EXPECT_TRUE(w.Block().Shown());
  EXPECT_EQ(w.ListBox1->Cell(1, 0), "a");
}

TEST_F(TextUndoTest, TheChangedMarkFollowsTheSavedDocument) {
  ListWin& w = NewDoc({0}, 2);
  app->ChooseMenuItem("TableAddRow");
  Dialogs().ExpectFile("SaveDialog", Folder() + "/saved.zlv");
  app->ChooseMenuItem("FileSave");
  EXPECT_FALSE(w.Modified());

  ClickCell(w, 0, 0);  // focus changes leave the document as it was saved
  app->ChooseMenuItem("TableAddRow");
  EXPECT_TRUE(w.Modified());
  for (const char* step : {"the row", "the cell's leaving", "the click"}) {
    Undo();
    EXPECT_FALSE(w.Modified()) << step;
  }
  Undo();  // the row added before the save
  EXPECT_TRUE(w.Modified());
  Redo();
  EXPECT_FALSE(w.Modified());

  // Typing that no record holds yet keeps the saved state out of reach until a save.
  ClickCell(w, 1, 0);
  zelvotest::Key(w, "q");
  Undo();
  Undo();
  EXPECT_TRUE(w.Modified());
  Redo();
  Redo();
  Undo();
  EXPECT_TRUE(w.Modified());

  // Back at the saved state, the window closes without asking.
  ListWin& v = NewDoc({0}, 1);
  app->ChooseMenuItem("TableAddRow");
  Undo();
  EXPECT_FALSE(v.Modified());
  EXPECT_TRUE(v.TryClose());
  EXPECT_EQ(Dialogs().Pending(), 0u);
  w.wChanged(false);
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything a text history holds, to compare before and after a load.
std::string HistoryState(const TextHistory& h) {
  std::string state = std::to_string(h.Row()) + "," + std::to_string(h.Column()) + " at " +
                      std::to_string(h.Index()) + " of " + std::to_string(h.Limit()) + ":";
  for (size_t i = 0; i < h.Texts().size(); ++i)
    state += " [" + h.Texts()[i] + "|" + (i < h.Carets().size() ? std::to_string(h.Carets()[i]) : "?") + "]";
  return state;
}

// A text history's snapshot comes back whole or not at all: a file cut short anywhere,
// one whose count asks for more or fewer lines than it has, or one that runs on past its
// cell, is refused with the message of every unreadable snapshot, and the history the
// cell has stays as it is.
TEST_F(TextUndoTest, ATextSnapshotCutShortIsRefusedAndTheHistoryKept) {
  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 1, 0);
  for (const char* key : {"a", "b"}) zelvotest::Key(w, key);
  const std::string saved = w.yyTextSave(1, 0);
  ASSERT_FALSE(saved.empty());
  const std::string whole = Contents(saved);
  ClickCell(w, 2, 1);
  zelvotest::Key(w, "z");
  const std::string kept = HistoryState(w.EditedTextHistory());

  ASSERT_EQ(whole.substr(0, 2), "2\n");
  // A count below none with no line after the cell is refused by the count alone.
  std::vector<std::string> damaged{"2000000000\nab\n", "-1\n" + whole.substr(2), "-1\n1\n0\n",
                                   "1\n" + whole.substr(2), whole + "ab\n"};
  for (size_t cut = 0; cut < whole.size(); ++cut) damaged.push_back(whole.substr(0, cut));
  const fw::FolderItem file = fw::FolderItem(Folder()).Child("damaged");
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE("[" + bytes + "]");
    ASSERT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
    std::string seen;
    Dialogs().ExpectMsgBox(&seen);
    EXPECT_FALSE(w.yyTextLoad(file.AbsolutePath()));
    EXPECT_EQ(seen, "Can not Open Temp Stream.");
    EXPECT_EQ(HistoryState(w.EditedTextHistory()), kept);
  }
  EXPECT_TRUE(w.yyTextLoad(saved));
  EXPECT_EQ(w.EditedTextHistory().Row(), 1);
  EXPECT_EQ(w.EditedTextHistory().Texts(), (std::vector<std::string>{"", "a", "ab"}));
  EXPECT_EQ(Dialogs().Pending(), 0u);
}

// Undo into a cell whose recorded typing cannot be read back tells so and leaves the
// cell, the document and the log as they were.
TEST_F(TextUndoTest, UndoOfTypingWhoseSnapshotWasCutShortTellsAndChangesNothing) {
  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 0, 0);
  for (const char* key : {"a", "b", "c"}) zelvotest::Key(w, key);
  ClickCell(w, 2, 1);
  const UndoLog& log = w.undo->log;
  std::string path;
  for (int32_t i = 1; i < log.pUndoOpIndex; ++i)
    if (log.CodeAt(i) == kUndoCellText) path = log.FieldAt(i, 2);
  ASSERT_FALSE(path.empty());
  std::filesystem::resize_file(path, Contents(path).size() - 8);

  Undo();  // the click on the second cell: the first is edited again
  EXPECT_EQ(EditedCell(w), "0,0:abc");
  const int32_t index = log.pUndoOpIndex;
  std::string seen;
  Dialogs().ExpectMsgBox(&seen);
  Undo();
  EXPECT_EQ(seen, "Can not Open Temp Stream.");
  EXPECT_EQ(EditedCell(w), "0,0:abc");
  EXPECT_EQ(log.pUndoOpIndex, index);
  ClickCell(w, 1, 1);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "abc");
  EXPECT_EQ(w.ListBox1->Cell(2, 1), "");
}

// Leaving a cell that was typed in, by every key that moves the edit and by clicks,
// onto a cell of every kind: the typing is recorded once, so that Undo takes all of it
// back and Redo gives all of it again.
TEST_F(TextUndoTest, EveryWayOfLeavingAnEditedCellRecordsItsTypingOnce) {
  const struct {
    const char* name;
    const char* key;  // null: a click on the cell (row, column), or outside the cells
    int modifiers;
    int row, column;
  } leaves[] = {
      {"Tab", "Tab", NoMod, 1, 2},
      {"Shift+Tab", "Tab", Shift, 1, 0},
      {"Return", "Return", NoMod, 2, 1},
      {"Shift+Return", "Return", Shift, 0, 1},
      {"Ctrl+Home", "Home", Ctrl, 0, 0},
      {"Ctrl+End", "End", Ctrl, 2, 2},
      {"Ctrl+Alt+Home", "Home", Ctrl | Alt, 0, 2},
      {"Ctrl+Alt+End", "End", Ctrl | Alt, 2, 0},
      {"click", nullptr, NoMod, 2, 2},
      {"click outside", nullptr, NoMod, -1, -1},
  };
  const struct {
    const char* name;
    int kind;
  } nextKinds[] = {{"text", kText}, {"checkbox", kCheck}, {"link", kLink}};

  for (const auto& next : nextKinds) {
    for (const auto& leave : leaves) {
      const std::string where = std::string(leave.name) + " onto a " + next.name + " cell";
      // The typed cell is the text cell in the middle; the cells around it are of the
      // kind the edit moves to, but those above and below it.
      ListWin& w = NewDoc({next.kind, kText, next.kind}, 3);
      ListBoxEx& grid = *w.ListBox1;
      const std::vector<std::string> before = zelvotest::DocumentState(w);

      ClickCell(w, 1, 1);
      for (const char* key : {"-", "1", ".", "5", "8"}) zelvotest::Key(w, key);
      if (leave.key) {
        zelvotest::Key(w, leave.key, leave.modifiers);
        EXPECT_EQ(w.Focus().PosCellRow(), leave.row) << where;
        EXPECT_EQ(w.Focus().PosCellCol(), leave.column) << where;
      } else if (leave.row >= 0) {
        ClickCell(w, leave.row, leave.column);
      } else {
        zelvotest::Click(grid, 20, grid.RowTop(2) + grid.RowHeightAt(2) + 20);
      }
      ClickCell(w, 0, 1);  // then a click elsewhere
      EXPECT_EQ(grid.Cell(1, 1), "-1.58") << where;
      const std::vector<std::string> after = zelvotest::DocumentState(w);
      const std::string editedAfter = EditedCell(w);

      // One step each: the click elsewhere (none where the edit had moved to that very
      // cell), the leaving, the five characters and the first click. Undo takes exactly
      // these steps back to the document as it was, with no cell open, and then has
      // nothing left; Redo takes as many forward. A record made twice is a step more.
      const int steps = 7 + (leave.row == 0 && leave.column == 1 ? 0 : 1);
      auto stepsUntil = [&](const char* item, auto reached) {
        int taken = 0;
        while (taken < 60 && Menu(item).enabled && !reached()) {
          app->ChooseMenuItem(item);
          ++taken;
        }
        return taken;
      };
      EXPECT_EQ(stepsUntil("EditUndo", [&] { return EditedCell(w) == "-" && zelvotest::DocumentState(w) == before; }),
                steps)
          << where;
      EXPECT_EQ(zelvotest::DocumentDiff(before, zelvotest::DocumentState(w)), "") << where;
      EXPECT_EQ(grid.Cell(1, 1), "") << where;
      EXPECT_FALSE(Menu("EditUndo").enabled) << where;
      EXPECT_EQ(stepsUntil("EditRedo", [&] { return EditedCell(w) == editedAfter && zelvotest::DocumentState(w) == after; }),
                steps)
          << where;
      EXPECT_EQ(zelvotest::DocumentDiff(after, zelvotest::DocumentState(w)), "") << where;
      EXPECT_FALSE(Menu("EditRedo").enabled) << where;
    }
  }
}

// Typing into a cell that no click opened (an Undo or a Redo opened it again, Return or
// a find step moved the edit to it) drops what Redo had ahead, as any change does, and
// is typing like any other: recorded for that cell, stepped through by Undo and Redo,
// and kept in the document when the cell is left or saved.
TEST_F(TextUndoTest, TypingInACellOpenedWithoutAClickIsKeptAndSteppedThrough) {
  struct Step {
    const char* action;  // "undo", "redo"; "paste:", "find:" or "ime:" and a text; a key
    const char* shown;
  };
  enum Leave { kClick, kTab, kSave };
  const struct {
    const char* name;
    std::vector<Step> steps;
    Leave leave;
    int row, column;
    const char* kept;
  } cases[] = {
      {"typing after Undo",
       {{"undo", "0,0:ab"}, {"c", "0,0:abc"}, {"d", "0,0:abcd"}, {"undo", "0,0:abc"}, {"undo", "0,0:ab"},
        {"undo", "0,0:a"}, {"redo", "0,0:ab"}, {"redo", "0,0:abc"}, {"redo", "0,0:abcd"}, {"redo", "0,0:abcd"}},
       kClick, 0, 0, "abcd"},
      {"Backspace after Undo",
       {{"undo", "0,0:ab"}, {"Backspace", "0,0:a"}, {"undo", "0,0:ab"}, {"undo", "0,0:a"}, {"redo", "0,0:ab"},
        {"redo", "0,0:a"}, {"redo", "0,0:a"}},
       kTab, 0, 0, "a"},
      {"typing after Redo",
       {{"undo", "0,0:ab"}, {"redo", "1,0:xy"}, {"z", "1,0:xyz"}, {"undo", "1,0:xy"}, {"undo", "0,0:ab"},
        {"redo", "1,0:xy"}, {"redo", "1,0:xyz"}, {"redo", "1,0:xyz"}},
       kClick, 1, 0, "xyz"},
      {"typing after Undo back to the first click",
       {{"undo", "0,0:ab"}, {"undo", "0,0:a"}, {"undo", "0,0:"}, {"undo", "-"}, {"redo", "0,0:"}, {"q", "0,0:q"},
        {"undo", "0,0:"}, {"undo", "-"}, {"redo", "0,0:"}, {"redo", "0,0:q"}, {"redo", "0,0:q"}},
       kTab, 0, 0, "q"},
      {"a paste after Undo",
       {{"undo", "0,0:ab"}, {"paste:12", "0,0:ab12"}, {"undo", "0,0:ab"}, {"undo", "0,0:a"}, {"redo", "0,0:ab"},
        {"redo", "0,0:ab12"}, {"redo", "0,0:ab12"}},
       kClick, 0, 0, "ab12"},
      {"a conversion committed after Undo",
       {{"undo", "0,0:ab"}, {"ime:日本", "0,0:ab日本"}, {"undo", "0,0:ab"}, {"undo", "0,0:a"}, {"redo", "0,0:ab"},
        {"redo", "0,0:ab日本"}, {"redo", "0,0:ab日本"}},
       kSave, 0, 0, "ab日本"},
      {"typing after a find step",  // which puts the caret at the start
       {{"find:needle", "2,1:needle"}, {"z", "2,1:zneedle"}, {"undo", "2,1:needle"}, {"undo", "1,0:xy"},
        {"redo", "2,1:needle"}, {"redo", "2,1:zneedle"}, {"redo", "2,1:zneedle"}},
       kClick, 2, 1, "zneedle"},
      {"typing after Return",  // which puts the caret at the start
       {{"z", "1,0:zxy"}, {"undo", "1,0:xy"}, {"undo", "0,0:ab"}, {"redo", "1,0:xy"}, {"redo", "1,0:zxy"},
        {"redo", "1,0:zxy"}},
       kTab, 1, 0, "zxy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({kText, kText}, 3);
    w.ListBox1->SetCell(1, 0, "xy");
    w.ListBox1->SetCell(2, 1, "needle");
    const std::vector<std::string> before = KeptDocument(w);
    ClickCell(w, 0, 0);
    zelvotest::Key(w, "a");
    zelvotest::Key(w, "b");
    zelvotest::Key(w, "Return");
    ASSERT_EQ(EditedCell(w), "1,0:xy");

    for (const Step& s : c.steps) {
      const std::string action = s.action;
      if (action == "undo") {
        zelvotest::Key(w, "z", Ctrl);
      } else if (action == "redo") {
        zelvotest::Key(w, "z", Ctrl | Shift);
      } else if (action.rfind("paste:", 0) == 0) {
        fw::Clipboard::SetText(action.substr(6));
        app->ChooseMenuItem("EditPaste2");
      } else if (action.rfind("find:", 0) == 0) {
        app->ChooseMenuItem("OpFind");
        class FindWin& find = FindWin();
        find.EditField1.SetText(action.substr(5));
        find.PushButton1.Push();
        find.Close();
      } else if (action.rfind("ime:", 0) == 0) {
        for (const char* reading : {"に", "にほ"}) zelvotest::Compose(w, reading);
        zelvotest::Type(w, action.substr(4));
      } else {
        zelvotest::Key(w, action);
      }
      EXPECT_EQ(EditedCell(w), s.shown) << "after " << action;
    }

    const std::string path = Folder() + "/reopened.zlv";
    switch (c.leave) {
      case kClick:
        ClickCell(w, 0, 1);
        break;
      case kTab:
        zelvotest::Key(w, "Tab");
        break;
      case kSave: {
        Dialogs().ExpectFile("SaveDialog", path);
        app->ChooseMenuItem("FileSave");
        const ListDocumentRead read = LoadListDocument(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read.document.Cell(c.row, c.column), c.kept);
        break;
      }
    }
    EXPECT_EQ(w.ListBox1->Cell(c.row, c.column), c.kept);
    const std::vector<std::string> after = KeptDocument(w);

    EXPECT_TRUE(ChooseWhileEnabled("EditUndo"));
    EXPECT_EQ(EditedCell(w), "-");
    EXPECT_EQ(zelvotest::DocumentDiff(before, KeptDocument(w)), "");
    EXPECT_TRUE(ChooseWhileEnabled("EditRedo"));
    EXPECT_EQ(zelvotest::DocumentDiff(after, KeptDocument(w)), "");
    w.wChanged(false);
  }
}

// A window that goes behind a dialog or another window, with a cell being typed in,
// opens the cell's editor again when it comes back. The edit goes on as it was: the
// typing before and after is one edit, which Undo takes back a character at a time
// down to the document as it was, and Redo gives back the same way.
TEST_F(TextUndoTest, AnEditThatAWindowComesBackToGoesOnAsOneEdit) {
  auto realDialog = [this](const char* item) {
    return [this, item](ListWin&) {
      fw::Modal::SetAnswerer(nullptr);
      bool pressed = false;
      zelvotest::PressInNextRealDialog("Escape", &pressed);
      app->ChooseMenuItem(item);
      fw::Modal::SetAnswerer([](fw::ModalDialog& d) { zelvotest::ModalAnswerer::Get().Handle(d); });
      EXPECT_TRUE(pressed) << item;
    };
  };
  const struct {
    const char* name;
    std::function<void(ListWin&)> away;
  } aways[] = {
      {"automatic insertion, cancelled", realDialog("OpAutoIns")},
      {"document settings, cancelled", realDialog("OpSetDoc")},
      {"another document in front", [this](ListWin&) { NewDoc({kText}, 1); }},
  };
  for (const auto& a : aways) {
    SCOPED_TRACE(a.name);
    ListWin& w = NewDoc({kText, kText}, 3);
    gTic = fw::Ticks() - 4 * fw::DoubleClickTicks();
    zelvotest::Click(*w.head, w.ListBox1->ColumnLeft(0) + 20, 10);  // the column the dialogs work on
    ClickCell(w, 0, 0);
    zelvotest::Key(w, "a");
    zelvotest::Key(w, "b");
    a.away(w);
    w.Show();  // the window manager hands the keyboard back
    zelvotest::ProcessEvents();
    zelvotest::Key(w, "c");
    ASSERT_EQ(EditedCell(w), "0,0:abc");
    ClickCell(w, 1, 0);
    EXPECT_EQ(w.ListBox1->Cell(0, 0), "abc");

    std::vector<std::string> undone, redone;
    while (undone.size() < 12 && Menu("EditUndo").enabled) {
      Undo();
      undone.push_back(EditedCell(w));
    }
    EXPECT_EQ(undone, (std::vector<std::string>{"0,0:abc", "0,0:ab", "0,0:a", "0,0:", "-"}));
    EXPECT_EQ(w.ListBox1->Cell(0, 0), "");
    while (redone.size() < 12 && Menu("EditRedo").enabled) {
      Redo();
      redone.push_back(EditedCell(w));
    }
    EXPECT_EQ(redone, (std::vector<std::string>{"0,0:", "0,0:a", "0,0:ab", "0,0:abc", "1,0:"}));
    EXPECT_EQ(w.ListBox1->Cell(0, 0), "abc");
    w.wChanged(false);
  }
}

}  // namespace
