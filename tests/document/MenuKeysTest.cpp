// The menus from the keyboard alone: F10 drops the first menu of the menu bar down, the
// arrows move through the menus, Return chooses and Escape closes, in a document window
// wherever its keyboard is and in the window that holds the menus while no document is
// open, even where the user also gave F10 to a move of the cell.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <string>

#include "app/DefaultWindow.h"
#include "document/MenusFixture.h"
#include "platform/KeyCodes.h"

namespace rowcol {
namespace {

// The menu dropped down, as the window system hands it the keys.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

std::string Title(const QMenu* menu) { return menu ? menu->title().toStdString() : "no menu"; }

std::string Highlighted() {
  QMenu* menu = OpenMenu();
  return menu && menu->activeAction() ? menu->activeAction()->text().toStdString() : "";
}

void PressInMenu(Qt::Key key) {
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr) << "no menu is open";
  QTest::keyClick(menu, key);
}

// Goes right from the open menu to the one titled `title`, then down to `item`: a
// bounded number of steps, so that a fault fails instead of looping.
void MoveTo(const std::string& title, const std::string& item) {
  for (int i = 0; i < 10 && Title(OpenMenu()) != title; ++i) ASSERT_NO_FATAL_FAILURE(PressInMenu(Qt::Key_Right));
  ASSERT_EQ(Title(OpenMenu()), title);
  for (int i = 0; i < 20 && Highlighted() != item; ++i) ASSERT_NO_FATAL_FAILURE(PressInMenu(Qt::Key_Down));
  ASSERT_EQ(Highlighted(), item);
}

void ChooseWithArrows(const std::string& title, const std::string& item) {
  ASSERT_NO_FATAL_FAILURE(MoveTo(title, item));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(Qt::Key_Return));
  zelvotest::ProcessEvents();
}

class MenuKeysTest : public DocTest {
 protected:
  void TearDown() override {
    // A fault that leaves a menu open must not take the keys of the next test.
    if (QMenu* menu = OpenMenu()) menu->hide();
    DocTest::TearDown();
  }
};

enum class Where { InCell, InGrid };

// A click below the last row opens no cell; the grid keeps the keys.
void ClickBelowTheRows(ListWin& w) {
  ListBoxEx& grid = *w.ListBox1;
  const int last = grid.ListCount() - 1;
  zelvotest::Click(grid, grid.ColumnLeft(1) + 10, grid.RowTop(last) + grid.RowHeightAt(last) + 20);
}

TEST_F(MenuKeysTest, F10OpensTheFirstMenuAndTheArrowsAndReturnChooseAnItem) {
  for (Where where : {Where::InCell, Where::InGrid}) {
    SCOPED_TRACE(where == Where::InCell ? "in a cell" : "in the grid");
    ListWin& w = NewDoc({"名前", "メモ"}, 3);
    ListBoxEx& grid = *w.ListBox1;
    if (where == Where::InCell) ClickCell(w, 1, 1);
    else ClickBelowTheRows(w);
    ASSERT_EQ(grid.ActiveCell() != nullptr, where == Where::InCell);

    zelvotest::Key(w, "F10");
    ASSERT_EQ(Title(OpenMenu()), "ファイル");
    EXPECT_EQ(Highlighted(), "新規");
    ASSERT_NO_FATAL_FAILURE(ChooseWithArrows("表", "全行削除"));

    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(grid.ListCount(), 0);
    EXPECT_EQ(Headings(w), (std::vector<std::string>{"名前", "メモ"}));
    EXPECT_TRUE(w.Modified());
  }
}

// However the menus close, the edit and the document stay as they were.
TEST_F(MenuKeysTest, EscapeOrF10AgainClosesTheMenusAndLeavesTheEditAndTheDocument) {
  const struct {
    const char* name;
    const char* title;  // where the arrows go first
    const char* item;
    bool intoSubmenu;
    Qt::Key close;
  } cases[] = {
      {"Escape", "表", "一行削除", false, Qt::Key_Escape},
      {"F10 again", "表", "一行削除", false, Qt::Key_F10},
      {"F10 in a submenu", "操作", "列の並べ替え", true, Qt::Key_F10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"名前", "メモ"}, 2);
    ListBoxEx& grid = *w.ListBox1;
    ClickCell(w, 1, 1);
    zelvotest::Key(w, "F10");
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_NO_FATAL_FAILURE(MoveTo(c.title, c.item));
    if (c.intoSubmenu) {
      ASSERT_NO_FATAL_FAILURE(PressInMenu(Qt::Key_Right));
      ASSERT_EQ(Title(OpenMenu()), c.item);
    }
    ASSERT_NO_FATAL_FAILURE(PressInMenu(c.close));
    EXPECT_EQ(OpenMenu(), nullptr) << Title(OpenMenu()) << " is still open";

    EXPECT_TRUE(grid.ActiveCell() != nullptr && grid.EditRow() == 1 && grid.EditColumn() == 1)
        << "the menu ended the edit";
    EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"0,0", "1,0"}));
    EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"0,1", "1,1"}));
    EXPECT_FALSE(w.Modified());
  }
}

TEST_F(MenuKeysTest, F10OpensTheMenusOfTheWindowThatHoldsThemWithoutADocument) {
  Window1& holder = *app->DefaultWindow();
  ASSERT_TRUE(holder.Visible());
  holder.Show();
  zelvotest::Key(holder, "F10");
  ASSERT_EQ(Title(OpenMenu()), "ファイル");
  ASSERT_NO_FATAL_FAILURE(ChooseWithArrows("ファイル", "新規"));
  EXPECT_EQ(app->pWEcnt, 1);
}

// The menus' keys come first: F10, and a chord that is an item's shortcut, act on the
// menus even when the user gave them to a move of the cell, wherever the keyboard is.
TEST_F(MenuKeysTest, AKeyOfTheMenusActsOnThemEvenWhenAssignedToAMove) {
  const struct {
    const char* name;
    const char* key;  // as the test presses it
    int modifiers;
    int32_t chord;
    bool opensMenus;  // else it runs 一列生成
  } cases[] = {
      {"F10", "F10", zelvotest::NoMod, fw::ChordCode(Qt::Key_F10, 0), true},
      {"Ctrl+J", "j", zelvotest::Ctrl, fw::ChordCode(Qt::Key_J, fw::kQtCtrl), false},
  };
  for (const auto& c : cases) {
    for (Where where : {Where::InCell, Where::InGrid}) {
      SCOPED_TRACE(std::string(c.name) + (where == Where::InCell ? " in a cell" : " in the grid"));
      gKeyCode[0] = c.chord;  // 先頭のセルへ移動, which moves from anywhere
      ListWin& w = NewDoc({"名前", "メモ"}, 3);
      ListBoxEx& grid = *w.ListBox1;
      if (where == Where::InCell) ClickCell(w, 1, 1);
      else ClickBelowTheRows(w);

      zelvotest::Key(w, c.key, c.modifiers);
      if (c.opensMenus) {
        EXPECT_EQ(Title(OpenMenu()), "ファイル");
        if (OpenMenu()) {
          ASSERT_NO_FATAL_FAILURE(PressInMenu(Qt::Key_Escape));
        }
        EXPECT_FALSE(w.Modified());
      } else {
        EXPECT_EQ(OpenMenu(), nullptr) << Title(OpenMenu());
        EXPECT_EQ(grid.ColumnCount(), 3) << "一列生成 did not run";
      }
      EXPECT_NE(w.Focus().PosCellRow(), 0) << "the key moved the cell";
      EXPECT_FALSE(grid.ActiveCell() && grid.EditRow() == 0) << "the key opened the first cell";
    }
  }
}

}  // namespace
}  // namespace rowcol
