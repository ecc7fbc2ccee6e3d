// A document window made as the shell makes it and driven as a user drives it: clicks,
// keys and typed text go to the real widgets.
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include <QTest>

#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/qt/Peers.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

using zelvotest::Alt;
using zelvotest::Ctrl;
using zelvotest::Dialogs;
using zelvotest::NoMod;
using zelvotest::Shift;

// The assignments a fresh key file gives: Ctrl+Home, Ctrl+Alt+Home, Ctrl+Alt+End,
// Ctrl+End, Shift+Return, Return, Shift+Tab, Tab.
constexpr std::array<int32_t, 11> kDefaultKeys{1024 + 115, 3072 + 115, 3072 + 119, 1024 + 119,
                                               4096 + 36,  36,         4096 + 48,  48};

// A column's settings: width, alignment, digits, automatic digits, colour, bold,
// italic, underline, kind, heading.
std::string Settings(int kind, const std::string& heading) {
  const std::string t = gUsep2;
  return "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t + "false" +
         t + "false" + t + "false" + t + std::to_string(kind) + t + heading;
}

using Block = std::array<int32_t, 4>;
Block BlockOf(const ListWin& w) { return {w.Block().StRow(), w.Block().StCol(), w.Block().EdRow(), w.Block().EdCol()}; }

class ListWinWindowTest : public zelvotest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    gKeyCode = kDefaultKeys;
  }

  // A new document from the File menu with `columns` columns (kinds by index) and rows.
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
    w.head->Column = !kinds.empty();
    w.SetDone();
    w.wChanged(false);
    zelvotest::ProcessEvents();
    return w;
  }

  // A point inside a cell, in the grid control's own coordinates (its frame is 1 pixel).
  static void ClickCell(ListWin& w, int row, int column, int modifiers = NoMod) {
    const ListBoxEx& grid = *w.ListBox1;
    zelvotest::Click(grid_(w), grid.ColumnLeft(column) + 6, grid.RowTop(row) + 4, modifiers);
  }
  static fw::Control& grid_(ListWin& w) { return *w.ListBox1; }
  static void Key(ListWin& w, const std::string& key, int modifiers = NoMod) {
    zelvotest::Key(w, key, modifiers);
  }
};

TEST_F(ListWinWindowTest, ANewWindowShowsItsControlsAndAnEmptyDocument) {
  app->ChooseMenuItem("FileNew");
  ListWin& w = Doc(0);
  EXPECT_EQ(w.StaticText1->Text(), "[0,0] 0列 x 0行");
  EXPECT_FALSE(w.head->Column);
  EXPECT_EQ(w.head->mylist, w.ListBox1.get());
  EXPECT_EQ(w.MinWidth, 420);
  EXPECT_EQ(w.pPref[5], 100);
  EXPECT_FALSE(w.Modified());
  // The status line of a document with columns and rows follows the pointer.
  ListWin& d = NewDoc({0, 0, 0}, 10);
  EXPECT_EQ(d.StaticText1->Text(), "[0,0] 3列 x 10行");
  const int h = d.ListBox1->DefaultRowHeight();
  const struct { int x, y; const char* status; } moves[] = {
      {150, h / 2, "[2,1] 3列 x 10行"},
      {250, h * 2 + 1, "[3,3] 3列 x 10行"},
      {150, h * 10 + 2, "[-,-] 3列 x 10行"},  // below the last row
      {330, h / 2, "[-,-] 3列 x 10行"},       // right of the last column
      {5, h / 2, "[1,1] 3列 x 10行"},
  };
  for (const auto& m : moves) {
    zelvotest::Move(*d.ListBox1, m.x + 1, m.y + 1, false);
    EXPECT_EQ(d.StaticText1->Text(), m.status) << m.x << "," << m.y;
  }
  d.ListBox1_MouseExit();
  EXPECT_EQ(d.StaticText1->Text(), "[-,-] 3列 x 10行");
}

TEST_F(ListWinWindowTest, TypingAndTheEightKeysMoveTheEditedCell) {
  ListWin& w = NewDoc({0, 0, 1}, 5);  // the last column holds checkboxes
  ListBoxEx& grid = *w.ListBox1;
  ClickCell(w, 1, 1);
  ASSERT_NE(grid.ActiveCell(), nullptr);
  Key(w, "a");
  Key(w, "b");
  zelvotest::Type(w, "日本");  // committed by the input method
  EXPECT_TRUE(w.Modified());
  const struct { const char* key; int mods; int row, col; } steps[] = {
      {"Return", NoMod, 2, 1},
      {"Return", Shift, 1, 1},
      {"Tab", NoMod, 1, 2},              // into the checkbox column: no editor
      {"Tab", NoMod, 1, 2},              // last column: nothing moves
      {"Tab", Shift, 1, 1},              // out of it again
      {"End", Ctrl, 4, 2},
      {"Return", NoMod, 4, 2},           // last row
      {"Home", Ctrl | Alt, 0, 2},
      {"Return", Shift, 0, 2},           // first row
      {"End", Ctrl | Alt, 4, 0},
      {"Tab", Shift, 4, 0},              // first column
      {"Home", Ctrl, 0, 0},
  };
  for (const auto& s : steps) {
    Key(w, s.key, s.mods);
    const std::string what = std::string(s.key) + "/" + std::to_string(s.mods);
    EXPECT_EQ(w.Focus().PosCellRow(), s.row) << what;
    EXPECT_EQ(w.Focus().PosCellCol(), s.col) << what;
    // A checkbox cell opens no editor; the hidden field keeps the keyboard.
    const bool check = s.col == 2;
    if (check) {
      EXPECT_TRUE(w.Focus().CheckBox()) << what;
      EXPECT_EQ(grid.ActiveCell(), nullptr) << what;
    } else {
      EXPECT_EQ(grid.EditRow(), s.row) << what;
      EXPECT_EQ(grid.EditColumn(), s.col) << what;
    }
  }
  EXPECT_EQ(grid.Cell(1, 1), "ab日本");
  EXPECT_EQ(grid.ListCount(), 5);  // no key adds rows or columns
  EXPECT_EQ(grid.ColumnCount(), 3);
}

TEST_F(ListWinWindowTest, KeysWithoutACellOrWithoutRowsDoNothing) {
  // The jumps name a cell that a document without rows or columns does not have.
  for (const auto& kinds : {std::vector<int>{}, std::vector<int>{0, 0}}) {
    ListWin& empty = NewDoc(kinds, 0);
    zelvotest::Click(*empty.ListBox1, 50, 50);  // the hidden field takes the keyboard
    for (int mods : {int{Ctrl}, Ctrl | Alt})
      for (const char* key : {"Home", "End"}) Key(empty, key, mods);
    EXPECT_EQ(empty.Focus().PosCellRow(), -1);
    EXPECT_EQ(empty.ListBox1->ActiveCell(), nullptr);
    EXPECT_EQ(empty.ListBox1->ListCount(), 0);
  }

  ListWin& w = NewDoc({0, 0}, 3);
  ClickCell(w, 1, 1);
  // A press below the last row ends the cell; Return and Tab then find no cell.
  zelvotest::Click(*w.ListBox1, 20, w.ListBox1->DefaultRowHeight() * 3 + 20);
  EXPECT_EQ(w.Focus().PosCellRow(), -1);
  Key(w, "Return");
  Key(w, "Tab");
  EXPECT_EQ(w.Focus().PosCellRow(), -1);
  Key(w, "Home", Ctrl);
  EXPECT_EQ((std::array{w.Focus().PosCellRow(), w.Focus().PosCellCol()}), (std::array{0, 0}));
}

// Keys that type nothing (F6, Insert) act as the user assigned them wherever the grid
// has the keyboard, as the default chords do: in a cell, with a block, with no cell open
// and on a checkbox cell. Unassigned, they change nothing there, nor do the context-menu
// keys and a dead key, which reach the grid too.
TEST_F(ListWinWindowTest, KeysThatTypeNothingActAsAssignedWhereverTheGridHasTheKeyboard) {
  enum class Where { Cell, Block, NoCell, CheckBox };
  const struct {
    const char* name;
    Where where;
  } places[] = {
      {"in a cell", Where::Cell},
      {"with a block", Where::Block},
      {"with no cell open", Where::NoCell},
      {"on a checkbox cell", Where::CheckBox},
  };
  // What the user sees of the document and of where the keyboard acts.
  auto seen = [this](ListWin& w) {
    const ListBoxEx& grid = *w.ListBox1;
    std::vector<std::string> parts;
    for (int r = 0; r < grid.ListCount(); ++r)
      for (int c = 0; c < grid.ColumnCount(); ++c)
        parts.push_back(grid.myCellKind[c] == 1 ? (grid.CellCheck(r, c) ? "☑" : "☐") : grid.Cell(r, c));
    const Block block = w.Block().Shown() ? BlockOf(w) : Block{-1, -1, -1, -1};
    for (int32_t v : block) parts.push_back(std::to_string(v));
    parts.push_back("cell " + std::to_string(w.Focus().PosCellRow()) + "," + std::to_string(w.Focus().PosCellCol()));
    parts.push_back(grid.ActiveCell() ? "editing " + grid.ActiveCell()->Text() : "no editor");
    app->RefreshMenus();
    parts.push_back(MenuBar1().Item("EditUndo")->Text);
    parts.push_back(w.Modified() ? "modified" : "unmodified");
    return parts;
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    gKeyCode = kDefaultKeys;
    ListWin& w = NewDoc({0, 1, 0}, 4);  // the middle column holds checkboxes
    ListBoxEx& grid = *w.ListBox1;
    for (int r = 0; r < 4; ++r) grid.SetCell(r, 0, "r" + std::to_string(r));
    switch (place.where) {
      case Where::Cell: ClickCell(w, 2, 0); break;
      case Where::Block: ClickCell(w, 1, 0); ClickCell(w, 2, 2, Shift); break;
      case Where::NoCell: zelvotest::Click(grid, 20, grid.DefaultRowHeight() * 4 + 20); break;
      case Where::CheckBox: ClickCell(w, 2, 0); Key(w, "Tab"); break;
    }
    ASSERT_EQ(grid.ActiveCell() != nullptr, place.where == Where::Cell);
    ASSERT_EQ(w.Focus().CheckBox(), place.where == Where::CheckBox);
    ASSERT_EQ(w.Block().Shown(), place.where == Where::Block);

    const std::vector<std::string> before = seen(w);
    const struct {
      const char* key;
      int modifiers;
    } unassigned[] = {{"F6", NoMod},   {"Insert", NoMod}, {"F1", NoMod},         {"F12", NoMod},
                      {"Menu", NoMod}, {"F10", Shift},    {"Dead_Grave", NoMod}};
    for (const auto& u : unassigned) {
      Key(w, u.key, u.modifiers);
      EXPECT_EQ(seen(w), before) << (u.modifiers ? "Shift+" : "") << u.key << ", unassigned, changed something";
    }

    gKeyCode[0] = fw::ChordCode(Qt::Key_F6, 0);      // 先頭のセルへ移動
    gKeyCode[3] = fw::ChordCode(Qt::Key_Insert, 0);  // 最後のセルへ移動
    Key(w, "F6");
    EXPECT_EQ(grid.EditRow(), 0);
    EXPECT_EQ(grid.EditColumn(), 0);
    Key(w, "Insert");
    EXPECT_EQ(grid.EditRow(), 3);
    EXPECT_EQ(grid.EditColumn(), 2);
    EXPECT_FALSE(w.Modified());
  }
}

TEST_F(ListWinWindowTest, ShiftClickMakesABlockAndTheGridMenuSelectsRowsAndColumns) {
  ListWin& w = NewDoc({0, 0, 0, 0, 0}, 6);
  ClickCell(w, 5, 4);
  ClickCell(w, 2, 1, Shift);
  EXPECT_TRUE(w.Block().Shown());
  EXPECT_EQ(BlockOf(w), (Block{2, 1, 5, 4}));
  ClickCell(w, 3, 2);
  EXPECT_FALSE(w.Block().Shown());

  const struct { const char* item; Block block; } picks[] = {
      {"行を選択", {3, 0, 3, 4}},
      {"列を選択", {0, 2, 5, 2}},
  };
  for (const auto& p : picks) {
    ClickCell(w, 3, 2);
    Dialogs().Expect("ContextMenu", [&](fw::ModalDialog& d) {
      auto& menu = static_cast<fw::ContextMenuRun&>(d);
      ASSERT_EQ(menu.Root.Count(), 2);  // no link column: no "アクセス"
      menu.Choose(p.item);
    });
    // The menu acts on the clicked cell, wherever the contextual click lands.
    const ListBoxEx& grid = *w.ListBox1;
    zelvotest::RightClick(*w.ListBox1, grid.ColumnLeft(3) + 6, grid.RowTop(1) + 4);
    EXPECT_TRUE(w.Block().Shown()) << p.item;
    EXPECT_EQ(BlockOf(w), p.block) << p.item;
  }
  // A heading click selects its column; a click outside the cells clears the block and
  // the selected column.
  gTic = fw::Ticks() - 4 * fw::DoubleClickTicks();  // well after the last click
  zelvotest::Click(*w.head, 250, 10);
  EXPECT_EQ(w.ListBox1->myHeadingIndex, 2);
  zelvotest::Click(*w.ListBox1, 20, w.ListBox1->DefaultRowHeight() * 6 + 20);
  EXPECT_FALSE(w.Block().Shown());
  EXPECT_EQ(w.ListBox1->myHeadingIndex, -1);
}

TEST_F(ListWinWindowTest, AccessOpensTheLinkUnderThePointer) {
  ListWin& w = NewDoc({2, 0}, 2);  // the first column holds links
  ListBoxEx& grid = *w.ListBox1;
  grid.SetCell(0, 0, "example.org/a");
  grid.SetCell(1, 0, "someone@example.org");
  std::vector<std::string> opened;
  fw::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ClickCell(w, 0, 0);
  const int x = grid.ColumnLeft(0) + 6, y = grid.RowTop(1) + 4;
  zelvotest::Move(grid, x, y, false);
  Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) {
    auto& menu = static_cast<fw::ContextMenuRun&>(d);
    ASSERT_EQ(menu.Root.Count(), 3);
    menu.Choose("アクセス");
  });
  zelvotest::RightClick(grid, x, y);
  fw::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:someone@example.org"}));
}

TEST_F(ListWinWindowTest, AccessRefusesALinkOfAnotherSchemeWithAWord) {
  const std::vector<std::string> links{"file:///etc/passwd", "javascript:alert(1)", "localhost:8080"};
  ListWin& w = NewDoc({2, 0}, static_cast<int>(links.size()) + 1);
  ListBoxEx& grid = *w.ListBox1;
  for (size_t k = 0; k < links.size(); ++k) grid.SetCell(static_cast<int>(k) + 1, 0, links[k]);
  std::vector<std::string> opened, told;
  fw::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ClickCell(w, 0, 0);
  for (size_t k = 0; k < links.size(); ++k) {
    const int x = grid.ColumnLeft(0) + 6, y = grid.RowTop(static_cast<int>(k) + 1) + 4;
    zelvotest::Move(grid, x, y, false);
    Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) { static_cast<fw::ContextMenuRun&>(d).Choose("アクセス"); });
    if (k < 2) {
      Dialogs().Expect("MessageDialog", [&told](fw::ModalDialog& d) {
        auto& m = dynamic_cast<fw::MessageDialog&>(d);
        told.push_back(m.Message);
        m.Press(m.ActionButton);
      });
    }
    zelvotest::RightClick(grid, x, y);
  }
  fw::SetUrlOpener(nullptr);
  EXPECT_EQ(told, (std::vector<std::string>(2, "このリンクは開けません。")));
  EXPECT_EQ(opened, (std::vector<std::string>{"http://localhost:8080"}));
}

TEST_F(ListWinWindowTest, EditsGoIntoTheOperationLog) {
  ListWin& w = NewDoc({0, 1}, 3);
  const UndoLog& log = w.undo->log;
  const int32_t start = log.pUndoOpIndex;
  ClickCell(w, 0, 0);  // focus: code 2
  Key(w, "x");
  Key(w, "Return");    // the text history (code 1), then the next cell's focus (code 2)
  EXPECT_EQ(log.pUndoOpIndex, start + 3);
  EXPECT_EQ(log.pUndoOpLimit, log.pUndoOpIndex);
  EXPECT_EQ(UndoLog::CodeOf(log.pUndoOp[start]), 2);
  EXPECT_EQ(UndoLog::CodeOf(log.pUndoOp[start + 1]), 1);
  // The text history's snapshot: the last slot, the texts, the carets, then the cell.
  std::ifstream snapshot(UndoLog::Field(log.pUndoOp[start + 1], 2));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(snapshot), {}), "1\n\nx\n0\n1\n0\n0\n");
  ClickCell(w, 2, 1);  // a checkbox toggles: code 4
  EXPECT_TRUE(w.ListBox1->CellCheck(2, 1));
  EXPECT_EQ(UndoLog::CodeOf(log.pUndoOp[log.pUndoOpIndex - 1]), 4);
  app->RefreshMenus();
  EXPECT_EQ(w.EditUndo()->Text, "セルチェックを取り消す");
  EXPECT_TRUE(w.EditUndo()->Enabled);
  EXPECT_FALSE(w.EditRedo()->Enabled);
  const int32_t before = log.pUndoOpIndex;
  app->ChooseMenuItem("EditUndo");
  app->RefreshMenus();
  EXPECT_EQ(log.pUndoOpIndex, before - 1);
  EXPECT_EQ(log.pUndoOpLimit, before);
  EXPECT_TRUE(w.EditRedo()->Enabled);
  EXPECT_EQ(w.EditRedo()->Text, "セルチェックをやり直す");
}

TEST_F(ListWinWindowTest, AJapaneseCompositionIsOneStepOfTheTextHistory) {
  // An input method keeps the keys it composes with: only its own events reach the cell.
  ListWin& w = NewDoc({0, 0}, 2);
  const UndoLog& log = w.undo->log;
  ClickCell(w, 0, 0);
  for (const char* reading : {"に", "にほ", "にほん"}) zelvotest::Compose(w, reading);
  zelvotest::Type(w, "日本");  // the conversion committed
  zelvotest::Type(w, "　");    // a full-width space is a step of its own
  EXPECT_EQ(w.EditedTextHistory().Texts(), (std::vector<std::string>{"", "日本", "日本　"}));
  EXPECT_EQ(w.EditedTextHistory().Index(), 2);
  // Moving on records the cell's history before the next cell's focus.
  Key(w, "Return");
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "日本　");
  EXPECT_EQ(UndoLog::CodeOf(log.pUndoOp[log.pUndoOpIndex - 2]), 1);
}

TEST_F(ListWinWindowTest, AKeyLetGoOutsideTheProgramDoesNotSpoilTheNextWindowsKeys) {
  // Escape closes a dialog as it goes down, and its release goes wherever the keyboard
  // went next, often to no window of ours: only the press is seen.
  ListWin& w = NewDoc({0, 0}, 3);
  ListWin& other = NewDoc({0}, 1);
  QTest::keyPress(fw::qt::WidgetOf(other), Qt::Key_Escape);
  w.Show();
  ClickCell(w, 0, 0);
  for (const char* reading : {"に", "にほん"}) zelvotest::Compose(w, reading);
  zelvotest::Type(w, "日本");  // the Return that ends the conversion
  EXPECT_EQ(w.EditedTextHistory().Texts(), (std::vector<std::string>{"", "日本"}));
  EXPECT_EQ(w.EditedTextHistory().Index(), 1);
  Key(w, "Return");  // the user's own: it ends the edit and moves down
  EXPECT_EQ(w.ListBox1->EditRow(), 1);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "日本");
}

TEST_F(ListWinWindowTest, MenuShortcutsWorkWhileACellIsTypedIn) {
  // The cell editor and the hidden field are text fields, which would keep Ctrl+Z and
  // Ctrl+Shift+Z for themselves; the Edit menu's Undo and Redo must get them.
  ListWin& w = NewDoc({0, 1}, 3);
  const UndoLog& log = w.undo->log;
  ClickCell(w, 0, 0);
  Key(w, "x");
  Key(w, "z", Ctrl);
  // Undo of the typing at the newest end leaves the cell through the log's marker.
  ASSERT_GE(log.pUndoOpLimit, 1);
  EXPECT_EQ(UndoLog::CodeOf(log.pUndoOp[log.pUndoOpLimit - 1]), 1111);
  EXPECT_LT(log.pUndoOpIndex, log.pUndoOpLimit);
  // With a checkbox cell current the hidden field has the keyboard.
  ClickCell(w, 1, 1);
  Key(w, "Tab", Shift);
  Key(w, "Tab");
  ASSERT_TRUE(w.Focus().CheckBox());
  const int32_t before = log.pUndoOpIndex;
  Key(w, "z", Ctrl);
  EXPECT_EQ(log.pUndoOpIndex, before - 1);
  Key(w, "z", Ctrl | Shift);
  EXPECT_EQ(log.pUndoOpIndex, before);
}

TEST_F(ListWinWindowTest, TheCloseQuestionAndItsThreeAnswers) {
  const struct { int answer; bool staysOpen; } cases[] = {
      {1, true},   // キャンセル
      {2, true},   // 保存する, then the Save dialog cancelled: nothing is lost
      {0, false},  // 保存しない
  };
  for (const auto& c : cases) {
    ListWin& w = NewDoc({0}, 2);
    ClickCell(w, 0, 0);
    Key(w, "z");
    std::string message;
    Dialogs().ExpectMessage(c.answer, &message);
    if (c.answer == 2) Dialogs().ExpectFile("SaveDialog", "");
    app->ChooseMenuItem("FileClose");
    EXPECT_EQ(message, "「名称未設定」は内容が変更されています。保存しますか？");
    EXPECT_EQ(!w.IsClosed(), c.staysOpen) << c.answer;
    if (c.staysOpen) {
      EXPECT_TRUE(w.Modified());
      ASSERT_NE(w.ListBox1->ActiveCell(), nullptr);
      EXPECT_EQ(w.ListBox1->ActiveCell()->Text(), "z");
    }
  }
}

}  // namespace

#include <cstdlib>

#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "platform/System.h"

namespace {

// A window with Japanese text in three columns, a checkbox column, coloured rows and a
// block made by a click and a Shift-click, grabbed as the user sees it. The picture is
// kept where ZELVO_SCREENSHOTS points, for a person to look at.
TEST_F(ListWinWindowTest, ScreenshotOfJapaneseTextCheckboxesRowColouringAndABlock) {
  ListWin& w = NewDoc({0, 0, 0, 1}, 8);
  w.pPref[17] = 1;         // row colouring on
  w.pPref[18] = 1;         // the second, fourth … rows
  w.pPref[19] = 0xE0F0E0;  // a pale green
  ListBoxEx& grid = *w.ListBox1;
  const char* const words[][3] = {
      {"東京都", "とうきょうと", "関東"}, {"大阪府", "おおさかふ", "近畿"},
      {"愛知県", "あいちけん", "中部"},   {"北海道", "ほっかいどう", "北海道"},
      {"福岡県", "ふくおかけん", "九州"}, {"京都府", "きょうとふ", "近畿"},
      {"宮城県", "みやぎけん", "東北"},   {"沖縄県", "おきなわけん", "沖縄"}};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 3; ++c) grid.SetCell(r, c, words[r][c]);
    grid.SetCellCheck(r, 3, r % 3 == 0);
  }
  ClickCell(w, 2, 0);
  ClickCell(w, 4, 1, Shift);
  ASSERT_TRUE(w.Block().Shown());
  zelvotest::ProcessEvents();

  const char* dir = std::getenv("ZELVO_SCREENSHOTS");
  const std::string folder = dir && *dir ? dir : fw::MakeTemporaryFolder("shot").AbsolutePath();
  const std::string png = folder + "/document-window.png";
  ASSERT_TRUE(zelvotest::Grab(w, png));
  // A point near the top of a cell, where the text leaves the background free; the
  // picture holds the menu bar above the window's content.
  auto at = [&](int row, int column) {
    int x = grid.ColumnLeft(column) + 70 + 1, y = grid.RowTop(row) + 1 + 1;
    zelvotest::PointInGrab(grid, x, y);
    return zelvotest::PixelOfPng(png, x, y);
  };
  const int highlight = fw::HighlightColor() & 0xFFFFFF;
  const int green = 0xE0F0E0;
  EXPECT_EQ(at(3, 0), highlight);  // inside the block
  EXPECT_EQ(at(4, 1), highlight);
  EXPECT_EQ(at(1, 2), green);      // a coloured row outside the block
  EXPECT_EQ(at(5, 2), green);
  EXPECT_EQ(at(0, 2), 0xFFFFFF);
}

}  // namespace
