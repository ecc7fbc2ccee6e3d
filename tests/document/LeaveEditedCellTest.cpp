// Leaving a cell that was typed in, by every key that moves the edit and by clicks,
// onto a cell of every kind: the typing is recorded once, so that Undo takes all of it
// back and Redo gives all of it again.
#include <string>
#include <vector>

#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/DocumentState.h"
#include "platform/Menu.h"
#include "support/Input.h"
#include "util/Globals.h"

namespace {

using zelvotest::Alt;
using zelvotest::Ctrl;
using zelvotest::NoMod;
using zelvotest::Shift;

constexpr int kText = 0, kCheck = 1, kLink = 2;

std::string Settings(int kind, const std::string& heading) {
  const std::string t = gUsep2;
  return "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t + "false" + t + "false" + t +
         "false" + t + std::to_string(kind) + t + heading;
}

class LeaveEditedCellTest : public zelvotest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The assignments of a fresh key file: Ctrl+Home, Ctrl+Alt+Home, Ctrl+Alt+End,
    // Ctrl+End, Shift+Return, Return, Shift+Tab, Tab.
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
  bool Enabled(const char* item) {
    app->RefreshMenus();
    return MenuBar1().Item(item)->Enabled;
  }
  // Chooses the item for as long as it is enabled; false when it still is after many.
  bool ChooseAll(const char* item) {
    for (int i = 0; i < 60; ++i) {
      if (!Enabled(item)) return true;
      app->ChooseMenuItem(item);
    }
    return false;
  }
};

TEST_F(LeaveEditedCellTest, EveryWayOfLeavingRecordsTheTypingOnce) {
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

      ASSERT_TRUE(ChooseAll("EditUndo")) << where;
      EXPECT_EQ(zelvotest::DocumentDiff(before, zelvotest::DocumentState(w)), "") << where;
      EXPECT_EQ(grid.Cell(1, 1), "") << where;
      ASSERT_TRUE(ChooseAll("EditRedo")) << where;
      EXPECT_EQ(zelvotest::DocumentDiff(after, zelvotest::DocumentState(w)), "") << where;
    }
  }
}

}  // namespace
