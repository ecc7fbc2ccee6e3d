// New documents, the Window menu and the registry behind it, driven through the menus.
#include "app/DefaultWindow.h"
#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;
using zelvotest::ShellTest;
using WindowRegistryTest = ShellTest;

// An ASSERT in this void helper leaves only the helper, so the calling test carries on after a
// failure here.
void NewDocument(class App& app) { ASSERT_FALSE(app.ChooseMenuItem("FileNew")); }

TEST_F(WindowRegistryTest, NewDocumentsAreRegisteredInOrderAndClosedSlotsAreNotReused) {
  for (int i = 0; i < 3; ++i) NewDocument(*app);
  EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"名称未設定", "名称未設定", "名称未設定"}));
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(Doc(slot).pNo, slot);
    // Window indices are slot + 1 because entry 0 of gIwinS is the null placeholder; the second
    // field is 1 while the document is open.
    EXPECT_EQ(gMenuStat[slot][0], slot + 1);
    EXPECT_EQ(gMenuStat[slot][1], 1);
    EXPECT_EQ(WinDoc(slot)->Checked, slot == 2);
  }
  EXPECT_EQ(app->MenuCurrentNo(), 2);

  // Closing the second hides its item; its row keeps the window with kind 0.
  ASSERT_TRUE(Doc(1).TryClose());
  EXPECT_FALSE(WinDoc(1)->Visible);
  // The row keeps window index 2, and kind 0 marks it closed.
  EXPECT_EQ(gMenuStat[1][0], 2);
  EXPECT_EQ(gMenuStat[1][1], 0);
  NewDocument(*app);
  // Slot 1 is not reused: the new document takes slot 3, so pWcnt counts the slots handed out (4),
  // while pWEcnt counts only the documents still open (3).
  EXPECT_EQ(app->pWcnt, 4);
  EXPECT_EQ(app->pWEcnt, 3);
  EXPECT_EQ(Doc(3).pNo, 3);
  EXPECT_EQ(WindowMenu().size(), 3u);

  // Closing every document empties the menu; the next one takes slot 0 again while
  // window indices keep counting.
  for (int slot : {0, 2, 3}) ASSERT_TRUE(Doc(slot).TryClose());
  // With no document open, the items shrink to one placeholder and the slot count returns to 0.
  EXPECT_EQ(MenuBar1().Array("WinDoc").size(), 1u);
  EXPECT_EQ(WinDoc(0)->Text, "＜なし＞");
  EXPECT_TRUE(WinDoc(0)->Visible);
  EXPECT_FALSE(WinDoc(0)->Checked);
  EXPECT_EQ(app->pWcnt, 0);
  app->RefreshMenus();
  // Enabled changes only after RefreshMenus.
  EXPECT_FALSE(WinDoc(0)->Enabled);
  EXPECT_EQ(app->MenuCurrentNo(), -1);
  NewDocument(*app);
  EXPECT_EQ(Doc(0).pNo, 0);
  // The slot restarts at 0, but the window index keeps counting: four windows used indices 1 to 4,
  // so this one gets 5.
  EXPECT_EQ(gMenuStat[0][0], 5);
  app->RefreshMenus();
  EXPECT_TRUE(WinDoc(0)->Enabled);
}

TEST_F(WindowRegistryTest, ChoosingAnEntryBringsItsWindowForwardAndAClosedOneOnlyMovesTheCheck) {
  for (int i = 0; i < 3; ++i) NewDocument(*app);
  ASSERT_TRUE(Doc(1).TryClose());
  EXPECT_EQ(app->MenuCurrentNo(), 2);
  app->WinDoc_Action(0);
  EXPECT_EQ(app->FrontWindow(), &Doc(0));
  EXPECT_TRUE(WinDoc(0)->Checked);
  EXPECT_FALSE(WinDoc(2)->Checked);
  // A closed document's slot: the check moves to its hidden item and nothing comes forward.
  app->WinDoc_Action(1);
  EXPECT_EQ(app->FrontWindow(), &Doc(0));
  EXPECT_TRUE(WinDoc(1)->Checked);
  EXPECT_EQ(app->MenuCurrentNo(), -1);
  // Renaming follows a save; a slot not in use changes nothing.
  app->MenuRenameDoc(2, "売上.zlv");
  app->MenuRenameDoc(7, "nothing");
  // Slot 1 stays hidden, so only slots 0 and 2 are listed, with slot 2 showing its new name.
  EXPECT_EQ(WindowMenu(), (std::vector<std::string>{"名称未設定", "売上.zlv"}));
}

TEST_F(WindowRegistryTest, ASessionOpensMoreDocumentsThanTheFirstTableHolds) {
  // 101 registrations fill the first table; windows of their own would only slow this.
  for (int i = 0; i < 101; ++i) {
    // Each fake registration gets its own null entry in gIwinS and a higher gIcntS, so every row
    // points at a distinct index; Stop skips these nulls.
    gIwinS.push_back(nullptr);
    ++gIcntS;
    app->MenuAddDoc("doc", 1);
  }
  NewDocument(*app);
  EXPECT_EQ(app->pWcnt, 102);
  EXPECT_EQ(Doc(101).pNo, 101);
  // 101 null registrations after the placeholder put this window at index 102, in a row past the
  // initial 101.
  EXPECT_EQ(gMenuStat[101][0], 102);
  EXPECT_EQ(gMenuStat[101][1], 1);
  EXPECT_EQ(WinDoc(101)->Text, "名称未設定");
  EXPECT_TRUE(WinDoc(101)->Checked);
  EXPECT_EQ(app->MenuCurrentNo(), 101);
}

TEST_F(WindowRegistryTest, DefaultWindowHoldsTheMenusOnlyWhileNoDocumentIsOpen) {
  Window1* window = app->DefaultWindow();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Title(), "Zelvo");
  NewDocument(*app);
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(app->FrontWindow(), &Doc(0));
  ASSERT_TRUE(Doc(0).TryClose());
  EXPECT_TRUE(window->Visible());
}

TEST_F(WindowRegistryTest, AnActiveDocumentTakesCutAndPasteAndGivesThemBack) {
  NewDocument(*app);
  fw::MenuBar& bar = MenuBar1();
  auto state = [&](const char* name) {
    fw::MenuItem* item = bar.Item(name);
    return std::make_pair(item->Visible, item->Shortcut);
  };
  // The Edit menu has two Cut/Paste sets: while a document is active its own set shows and holds
  // the shortcuts, and closing it hands them back.
  EXPECT_EQ(state("EditCut"), std::make_pair(false, std::string()));
  EXPECT_EQ(state("EditCut2"), std::make_pair(true, std::string("Ctrl+X")));
  EXPECT_EQ(state("EditPaste2"), std::make_pair(true, std::string("Ctrl+V")));
  ASSERT_TRUE(Doc(0).TryClose());
  EXPECT_EQ(state("EditCut"), std::make_pair(true, std::string("Ctrl+X")));
  EXPECT_EQ(state("EditPaste"), std::make_pair(true, std::string("Ctrl+V")));
  EXPECT_EQ(state("EditPaste2"), std::make_pair(false, std::string()));
}

TEST_F(WindowRegistryTest, AChangedDocumentAsksBeforeClosingAndCancelKeepsEverything) {
  NewDocument(*app);
  NewDocument(*app);
  Doc(0).SetModified(true);
  std::string question;
  Dialogs().ExpectMessage(1, &question);
  // Answer 1 cancels: the window, its count and its menu item all stay.
  EXPECT_FALSE(Doc(0).TryClose());
  EXPECT_EQ(question, "「名称未設定」は内容が変更されています。保存しますか？");
  EXPECT_FALSE(Doc(0).IsClosed());
  EXPECT_EQ(app->pWEcnt, 2);
  EXPECT_TRUE(WinDoc(0)->Visible);

  Dialogs().ExpectMessage(0);  // 保存しない
  EXPECT_TRUE(Doc(0).TryClose());
  EXPECT_FALSE(WinDoc(0)->Visible);
  EXPECT_EQ(app->pWEcnt, 1);
}

}  // namespace
