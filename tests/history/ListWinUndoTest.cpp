// The operation log inside a document window: its folder lives and dies with the
// window, and the Edit menu's Undo and Redo items, chosen by name as the user would,
// walk the log and name what they would undo and redo.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/SpecialFolder.h"
#include "util/Globals.h"

namespace {

// Builds windows directly, with InitVal resetting globals and the menu bar installed, so Menu and
// ChooseMenuItem find the Edit items.
class ListWinUndoTest : public testing::Test {
 protected:
  void SetUp() override {
    InitVal();
    app.SetMenuBar(BuildMenuBar1());
  }

  std::shared_ptr<ListWin> NewWindow() {
    auto w = std::make_shared<ListWin>();
    EXPECT_TRUE(w->InitApp());
    return w;
  }

  struct Item { bool enabled; std::string text; };
  // Refreshes the menus first, so the item's enabled state and caption match the active window's
  // log as it stands now.
  Item Menu(const char* name) {
    app.RefreshMenus();
    fw::MenuItem* item = MenuBar1().Item(name);
    return {item->Enabled, item->Text};
  }

  class App app;
};

TEST_F(ListWinUndoTest, UndoAndRedoItemsFollowTheLog) {
  auto w = NewWindow();
  const UndoLog& log = w->undo->log;
  // A new log already holds one entry and its index points past it, so there is nothing yet to
  // undo.
  EXPECT_EQ(log.pUndoOp.size(), 1u);
  EXPECT_EQ(log.pUndoOpIndex, 1);
  EXPECT_FALSE(Menu("EditUndo").enabled);
  EXPECT_EQ(Menu("EditUndo").text, "取り消す");
  EXPECT_FALSE(Menu("EditRedo").enabled);
  EXPECT_EQ(Menu("EditRedo").text, "やり直す");

  w->ListAddRow("");
  EXPECT_EQ(w->ListBox1->ListCount(), 1);
  EXPECT_TRUE(w->Modified());
  EXPECT_TRUE(Menu("EditUndo").enabled);
  EXPECT_EQ(Menu("EditUndo").text, "一行生成を取り消す");
  EXPECT_FALSE(Menu("EditRedo").enabled);

  ASSERT_TRUE(app.ChooseMenuItem("EditUndo"));
  EXPECT_EQ(w->ListBox1->ListCount(), 0);
  // Undo moves the index back to 1 but keeps the limit at 2. The undone record stays in the log,
  // and this is what enables Redo.
  EXPECT_EQ(log.pUndoOpIndex, 1);
  EXPECT_EQ(log.pUndoOpLimit, 2);
  EXPECT_FALSE(w->Modified());  // back at the start: nothing left to save
  EXPECT_FALSE(Menu("EditUndo").enabled);
  EXPECT_EQ(Menu("EditUndo").text, "取り消す");
  EXPECT_TRUE(Menu("EditRedo").enabled);
  EXPECT_EQ(Menu("EditRedo").text, "一行生成をやり直す");

  ASSERT_TRUE(app.ChooseMenuItem("EditRedo"));
  EXPECT_EQ(w->ListBox1->ListCount(), 1);
  EXPECT_EQ(log.pUndoOpIndex, 2);
  EXPECT_EQ(Menu("EditUndo").text, "一行生成を取り消す");
  EXPECT_EQ(Menu("EditRedo").text, "やり直す");
  EXPECT_FALSE(Menu("EditRedo").enabled);
  // With the modified flag cleared, TryClose has nothing left to save.
  w->SetModified(false);
  w->TryClose();
}

TEST_F(ListWinUndoTest, ClosingAWindowRemovesItsOwnFolderOnly) {
  auto first = NewWindow();
  auto second = NewWindow();
  // Each window owns a distinct folder, placed directly in the system temporary folder.
  fw::FolderItem firstFolder = first->undo->pUndoTempFolder.Item();
  fw::FolderItem secondFolder = second->undo->pUndoTempFolder.Item();
  ASSERT_TRUE(firstFolder.Directory());
  ASSERT_TRUE(secondFolder.Directory());
  EXPECT_EQ(firstFolder.Parent(), fw::SpecialFolder::Temporary());
  EXPECT_NE(firstFolder, secondFolder);
  // A snapshot made in the first window's folder must vanish when that window closes. The second
  // window's folder stays until its own close.
  fw::FolderItem snapshot = first->undo->pUndoTempFolder.NewSnapshot();
  ASSERT_TRUE(snapshot.Exists());

  first->TryClose();
  EXPECT_FALSE(firstFolder.Exists());
  EXPECT_FALSE(snapshot.Exists());
  EXPECT_TRUE(secondFolder.Directory());
  second->TryClose();
  EXPECT_FALSE(secondFolder.Exists());
}

}  // namespace
