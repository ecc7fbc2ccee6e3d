// The menu bar as the user sees it: eight menus, their items, captions and shortcuts,
// and which items the application makes available with no document open.
#include <functional>

#include "app/MenuBar1.h"
#include "app/ShellFixture.h"

namespace {

using zelvotest::ShellTest;
using MenuBarTest = ShellTest;

// Counts every item below the given one at any depth, not the item itself: each child adds one
// plus its own descendants, so a menu with two children, one of which holds three, gives 2 + 3 =
// 5.
int CountItems(const fw::MenuItem& item) {
  int n = 0;
  for (const auto& child : item.Children()) n += 1 + CountItems(*child);
  return n;
}

// The eight top-level menus are not among the 81, since CountItems leaves out the item it is given
// and each menu is passed to it.
TEST_F(MenuBarTest, HasEightMenusWithEightyOneItems) {
  fw::MenuItem& root = MenuBar1().Root();
  std::vector<std::string> titles;
  int items = 0;
  for (const auto& menu : root.Children()) {
    titles.push_back(menu->Text);
    items += CountItems(*menu);
  }
  // Comparing whole vectors means any renamed, reordered, added or missing menu fails here.
  EXPECT_EQ(titles, (std::vector<std::string>{"ファイル", "編集", "表示", "表", "操作", "アドオン", "ウィンドウ", "Help"}));
  EXPECT_EQ(items, 81);
}

TEST_F(MenuBarTest, ItemsCarryTheirCaptionsShortcutsAndPlaces) {
  // Each case names an item and the name of its parent, so it also checks where the item sits:
  // FileRecentItem hangs under the FileRecent submenu, not under File.
  const struct {
    const char* name;
    const char* parent;
    const char* caption;
    const char* shortcut;
    bool autoEnable;
  } cases[] = {
      {"FileNew", "File", "新規", "Ctrl+N", false},
      {"FileSaveAs", "File", "別名で保存...", "Ctrl+Shift+S", false},
      {"FileRecentItem", "FileRecent", "＜なし＞", "", true},
      {"FileRecentClear", "FileRecent", "メニューを消去", "", true},
      {"FileQuit", "File", "終了", "Ctrl+Q", true},
      {"EditPref", "Edit", "環境設定...", "", false},
      {"EditCut2", "Edit", "カット", "", false},
      {"TableGenCol", "Table", "ｎ列生成...", "", false},
      {"OpSortColAn", "OpSortCol", "昇順にソート（数値）", "", false},
      {"OpFindNext", "Op", "次を検索...", "Ctrl+G", false},
      {"AddonName", "Addon", "＜なし＞", "", false},
      {"WinZoom", "Win", "拡大／縮小", "", true},
      {"WinDoc", "Win", "＜なし＞", "", false},
      {"AppleAbout", "Help", "Zelvoについて", "", false},
      {"AppleHome", "Help", "ホームページに接続…", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::MenuItem* item = MenuBar1().Item(c.name);
    // An ASSERT inside the loop returns from the whole test, so once one name is not found no
    // later case is checked.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent()->Name, c.parent);
    EXPECT_EQ(item->Text, c.caption);
    EXPECT_EQ(item->Shortcut, c.shortcut);
    EXPECT_EQ(item->AutoEnable, c.autoEnable);
  }
  // The three item arrays start with element 0 alone.
  for (const char* array : {"WinDoc", "AddonName", "FileRecentItem"}) {
    // Each of the three arrays must hold exactly one member at this point, and that member's Index
    // must be 0.
    ASSERT_EQ(MenuBar1().Array(array).size(), 1u) << array;
    EXPECT_EQ(MenuBar1().Array(array)[0]->Index, 0) << array;
  }
}

TEST_F(MenuBarTest, WithNoDocumentOnlyApplicationItemsAreAvailable) {
  // Menus are refreshed first, so Enabled and Visible below are read after the application has set
  // them for a state with no document.
  app->RefreshMenus();
  const struct {
    // A function per case lets named accessors, indexed ones such as WinDoc(0), and lookups by
    // name share one table.
    std::function<fw::MenuItem*()> item;
    const char* what;
    bool enabled;
    // Enabled and visible are checked apart: FileRecentItem(0) is enabled yet hidden, while
    // EditSep1 is neither.
    bool visible;
  } cases[] = {
      {[] { return FileNew(); }, "FileNew", true, true},
      {[] { return FileOpen(); }, "FileOpen", true, true},
      {[] { return FileImport(); }, "FileImport", true, true},
      {[] { return FilePageSetup(); }, "FilePageSetup", true, true},
      {[] { return EditPref(); }, "EditPref", true, true},
      {[] { return EditKey(); }, "EditKey", true, true},
      {[] { return AddonInfo(); }, "AddonInfo", true, true},
      {[] { return AppleAbout(); }, "AppleAbout", true, true},
      {[] { return AppleHome(); }, "AppleHome", true, true},
      {[] { return AddonName(0); }, "AddonName(0)", false, true},
      {[] { return WinDoc(0); }, "WinDoc(0)", false, true},
      {[] { return FileRecentItem(0); }, "FileRecentItem(0)", true, false},
      {[] { return FileRecentSeparator(); }, "FileRecentSeparator", true, false},
      {[] { return FileRecentClear(); }, "FileRecentClear", false, true},
      {[] { return EditSep1(); }, "EditSep1", false, false},
      {[] { return FileClose(); }, "FileClose", false, true},
      {[] { return MenuBar1().Item("EditCut2"); }, "EditCut2", false, true},
      {[] { return MenuBar1().Item("EditCut"); }, "EditCut", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fw::MenuItem* item = c.item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Enabled, c.enabled);
    EXPECT_EQ(item->Visible, c.visible);
  }
}

}  // namespace
