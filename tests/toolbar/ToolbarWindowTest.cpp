// A document window's toolbar as the user meets it: hidden in a new document, shown from
// the View menu, its buttons running their commands and following the grid's state, its
// look in each display mode, and the order file across runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/BinaryStream.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "settings/ListWinColW.h"
#include "storage/WindowPosition.h"
#include "toolbar/ToolbarOrderFile.h"
#include "toolbar/ToolbarPictures.h"

namespace {

using rowcol::ExpectCaution;
using zelvotest::Dialogs;

// Items as the toolbar holds them: a button by its Name, "|" a separator, "_" a fixed
// space, "<>" a flexible space.
std::vector<std::string> Items(ListWin& w) {
  std::vector<std::string> items;
  for (int i = 0; i < w.Toolbar11->Count(); ++i) {
    fw::ToolButton& b = *w.Toolbar11->Item(i);
    switch (b.Style) {
      case fw::ToolButton::kSeparator: items.push_back("|"); break;
      case fw::ToolButton::kSpace: items.push_back("_"); break;
      case fw::ToolButton::kFlexibleSpace: items.push_back("<>"); break;
      default: items.push_back(b.Name); break;
    }
  }
  return items;
}

fw::ToolButton* Button(ListWin& w, const std::string& name) {
  for (int i = 0; i < w.Toolbar11->Count(); ++i)
    if (w.Toolbar11->Item(i)->Name == name) return w.Toolbar11->Item(i);
  return nullptr;
}

std::set<std::string> EnabledButtons(ListWin& w) {
  std::set<std::string> names;
  for (int i = 0; i < w.Toolbar11->Count(); ++i) {
    fw::ToolButton& b = *w.Toolbar11->Item(i);
    if (!b.Name.empty() && b.Enabled()) names.insert(b.Name);
  }
  return names;
}

const std::vector<int32_t> kEveryItem = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

class ToolbarTest : public rowcol::DocTest {
 protected:
  // The order file sits directly in the preferences folder under the name "toolbaritem".
  std::string OrderFile() const { return PrefFolder() + "/toolbaritem"; }
  std::string FileBytes(const std::string& path) {
    auto stream = fw::BinaryStream::Open(fw::FolderItem(path));
    // A file that cannot be opened yields "(missing)" rather than an empty string, so a size or
    // byte check against it fails instead of matching by chance.
    return stream ? stream->Data() : "(missing)";
  }
  // Quitting is what writes the order file that OrderFileAcrossRuns reads back.
  void Quit() { app->ChooseMenuItem("FileQuit"); }
  // A new, empty document with its toolbar shown.
  ListWin& NewShown(const std::vector<std::string>& headings = {}, int rows = 0) {
    // A new document starts with its toolbar hidden, so choosing ViewAppear once shows it.
    ListWin& w = NewDoc(headings, rows);
    Choose("ViewAppear");
    return w;
  }
  void Press(ListWin& w, const std::string& name) {
    fw::ToolButton* b = Button(w, name);
    // ASSERT_TRUE in a void helper returns only from Press: the failure is recorded, the test goes
    // on, and a missing or disabled button is never pushed.
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE(b->Enabled()) << name;
    b->Push();
  }
};

TEST_F(ToolbarTest, ItemTableAfterStartUp) {
  // The table holds 24 items indexed by id. Ids 18 and 20, the two sort buttons, are the only ones
  // of Kind 3 and each carries the same four sort entries; every other item has Kind 0 and no
  // menu.
  const auto& items = app->pToolbarItem;
  ASSERT_EQ(items.size(), 24u);
  std::set<std::string> captions;
  for (size_t id = 0; id < items.size(); ++id) {
    captions.insert(items[id].Caption);
    ASSERT_TRUE(items[id].Icon && items[id].Mask) << id;
    EXPECT_EQ(items[id].Icon->Width(), 32);
    const bool dropDown = id == 18 || id == 20;
    EXPECT_EQ(items[id].Kind, dropDown ? 3 : 0) << id;
    EXPECT_EQ(items[id].Menu, dropDown ? std::vector<std::string>({"昇順", "降順", "昇順（数値）", "降順（数値）"})
                                       : std::vector<std::string>{})
        << id;
  }
  // Each of the 24 captions is different, so the set keeps all 24.
  EXPECT_EQ(captions.size(), 24u);
  EXPECT_EQ(items[0].Caption, "保存");
  EXPECT_EQ(items[23].Caption, "検索");
  // Items naming one picture share it.
  EXPECT_EQ(items[0].Icon, items[2].Icon);
  EXPECT_EQ(items[1].Mask, items[2].Mask);
  std::set<fw::Picture*> cellIcons;
  // Ids 5 to 22 all share the mask of item 5, yet each has an icon of its own, giving 18 distinct
  // icons.
  for (int id = 5; id <= 22; ++id) {
    EXPECT_EQ(items[id].Mask, items[5].Mask);
    cellIcons.insert(items[id].Icon.get());
  }
  EXPECT_EQ(cellIcons.size(), 18u);
  // A loaded picture is handed out again without reading its file.
  const int reads = ToolbarPictureReads();
  EXPECT_EQ(cell_mask(), items[22].Mask);
  EXPECT_EQ(pref(), pref());
  // cell_mask() must return item 22's mask itself, and pref() the same picture on both calls. At
  // most one new file read is allowed, for a picture not yet loaded at start-up.
  EXPECT_LE(ToolbarPictureReads(), reads + 1);
}

TEST_F(ToolbarTest, OrderFileAcrossRuns) {
  // A first run ends with the default order written.
  EXPECT_EQ(app->pToolbarOrder, DefaultToolbarOrder());
  Quit();
  const std::string written = FileBytes(OrderFile());
  EXPECT_EQ(written.size(), 50u);
  EXPECT_EQ(written, ToolbarOrderBytes(DefaultToolbarOrder()));

  // A stored empty order: only what every window adds, and 10 bytes back at quit.
  ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(OrderFile()), ToolbarOrderBytes({})).ok);
  Restart();
  EXPECT_TRUE(app->pToolbarOrder.empty());
  // Even an empty order shows a flexible space and the document settings button, because every
  // window appends them after the stored entries.
  ListWin& w = NewShown();
  EXPECT_EQ(Items(w), (std::vector<std::string>{"<>", "文書設定"}));
  Quit();
  EXPECT_EQ(FileBytes(OrderFile()).size(), 10u);

  // A damaged file gives the default order.
  ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(OrderFile()), ToolbarOrderBytes({0, 0})).ok);
  Restart();
  EXPECT_EQ(app->pToolbarOrder, DefaultToolbarOrder());
}

TEST_F(ToolbarTest, NewDocumentStartsHiddenAndTheViewItemShowsIt) {
  ListWin& w = NewDoc({}, 0);
  // These are recorded while the toolbar is still hidden, so that the check after showing it can
  // compare against them.
  const int left = w.Left(), top = w.Top(), width = w.Width(), height = w.Height();
  const int gridHeight = w.ListBox1->Height();
  EXPECT_FALSE(w.Toolbar11->Visible());
  app->RefreshMenus();
  EXPECT_EQ(MenuBar1().Item("ViewAppear")->Text, "ツールバーを表示");

  Choose("ViewAppear");
  EXPECT_TRUE(w.Toolbar11->Visible());
  EXPECT_EQ(MenuBar1().Item("ViewAppear")->Text, "ツールバーを隠す");
  // The ten default ids show as twelve items: the stored ones, then the flexible space and 文書設定
  // that every window adds.
  EXPECT_EQ(Items(w), (std::vector<std::string>{"保存", "|", "一行生成", "ｎ行生成", "一行挿入", "一行削除", "_",
                                                "自動挿入", "合計", "行ソート", "<>", "文書設定"}));
  EXPECT_EQ(Button(w, "行ソート")->Style, fw::ToolButton::kDropDown);
  // The window grows above its content: the content keeps its place and the grid its size.
  EXPECT_EQ(std::vector<int>({w.Left(), w.Top(), w.Width(), w.Height(), w.ListBox1->Height()}),
            std::vector<int>({left, top, width, height, gridHeight}));
  // Showing or hiding the toolbar is only a view change: it sets neither pChanged nor Modified.
  EXPECT_FALSE(w.pChanged);
  EXPECT_FALSE(w.Modified());

  Choose("ViewAppear");
  EXPECT_FALSE(w.Toolbar11->Visible());
  EXPECT_EQ(MenuBar1().Item("ViewAppear")->Text, "ツールバーを表示");
  EXPECT_EQ(w.Top(), top);
  EXPECT_FALSE(w.pChanged);
}

TEST_F(ToolbarTest, StoredVisibilityIsAppliedWhenADocumentOpens) {
  ListWin& w = NewDoc({"A"}, 1);
  const std::string path = Folder() + "/shown.zlv";
  Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileSave");
  ASSERT_TRUE(w.TryClose());
  fw::FolderItem file(path);
  const struct {
    const char* field5;
    bool shown;
  } cases[] = {{"2", true}, {"1", true}, {"0", false}, {"", false}};
  for (const auto& c : cases) {
    // Where SetResource fails, the whole test is skipped rather than failed.
    if (!file.SetResource("WPos", 128, std::string("120\t140\t500\t400\t") + c.field5)) GTEST_SKIP() << "no resources here";
    app->GenWinDoc(path);
    // The document just opened is the last window, at index pWcnt - 1.
    ListWin& opened = Doc(app->pWcnt - 1);
    EXPECT_EQ(opened.Toolbar11->Visible(), c.shown) << c.field5;
    EXPECT_EQ(opened.Top(), 140) << c.field5;
    ASSERT_TRUE(opened.TryClose());
  }
}

TEST_F(ToolbarTest, EnabledButtonsFollowTheGrid) {
  // All ids from 0 to 23 are placed, so every button's enabled state can be checked.
  app->pToolbarOrder = kEveryItem;
  const std::set<std::string> always = {"一列生成", "ｎ列生成", "文書設定"};
  const std::set<std::string> withColumns = {"保存",     "別名保存", "テキスト書出", "ページ設定", "プリント",
                                             "一列生成", "ｎ列生成", "一列挿入",     "一列削除",   "一行生成",
                                             "ｎ行生成", "一行挿入", "一行削除",     "全行削除",   "全削除",
                                             "列ソート", "列幅リセット", "検索",     "文書設定"};

  ListWin& w = NewShown();
  // A document with no columns enables only the two column-creating buttons and document settings.
  EXPECT_EQ(EnabledButtons(w), always);

  Press(w, "一列生成");
  EXPECT_EQ(EnabledButtons(w), withColumns);

  // A checkbox column picked, with rows.
  ListWin& c = NewShown({"A", "☑B"}, 2);
  // Column 1 has the ☑ heading. Selecting it adds 全クリア, 列設定 and 列クリア but not 自動挿入, 合計 or 行ソート,
  // which only an ordinary column such as column 0 adds as well.
  SelectColumn(c, 1);
  std::set<std::string> picked = withColumns;
  picked.insert({"全クリア", "列設定", "列クリア"});
  EXPECT_EQ(EnabledButtons(c), picked);
  SelectColumn(c, 0);
  picked.insert({"自動挿入", "合計", "行ソート"});
  EXPECT_EQ(EnabledButtons(c), picked);

  // Everything deleted from the Table menu: as a new document again.
  Choose("TableDelAll");
  EXPECT_EQ(EnabledButtons(c), always);
}

TEST_F(ToolbarTest, DisplayModes) {
  const struct {
    int mode;
    bool captions;
    int iconSize;
    fw::Toolbar::ButtonStyle style;
  } cases[] = {
      {0, true, 32, fw::Toolbar::ButtonStyle::IconAndText}, {1, true, 16, fw::Toolbar::ButtonStyle::IconAndText},
      {2, false, 32, fw::Toolbar::ButtonStyle::IconOnly},   {3, false, 16, fw::Toolbar::ButtonStyle::IconOnly},
      {4, true, 0, fw::Toolbar::ButtonStyle::TextOnly},     {7, true, 32, fw::Toolbar::ButtonStyle::IconAndText},
  };
  for (const auto& c : cases) {
    // The mode is set before each new window is made. Mode 7, outside 0 to 4, behaves like mode 0,
    // and mode 4 shows text only, with no icon, hence the expected size 0.
    gPref[24] = c.mode;
    ListWin& w = NewShown();
    EXPECT_EQ(w.Toolbar11->Display(), c.style) << c.mode;
    for (const char* name : {"保存", "行ソート", "文書設定"}) {
      fw::ToolButton& b = *Button(w, name);
      EXPECT_EQ(b.Caption, c.captions ? name : "") << c.mode << name;
      EXPECT_EQ(b.ShownCaption(), c.captions ? name : "") << c.mode << name;
      EXPECT_EQ(b.Icon ? b.Icon->Width() : 0, c.iconSize) << c.mode << name;
      EXPECT_EQ(b.ShownIconSize(), c.iconSize) << c.mode << name;
    }
    // A small icon is the whole large one at half size, its mask giving the transparency.
    if (c.iconSize == 16) {
      fw::Picture& small = *Button(w, "保存")->Icon;
      fw::Picture& large = *app->pToolbarItem[0].Icon;
      // The mask makes corner (0, 0) fully transparent and (8, 8) opaque. Pixel (8, 12) of the
      // small icon is compared with (17, 25) of the large one, that is, twice each coordinate plus
      // one.
      EXPECT_EQ(small.Alpha(0, 0), 0);
      EXPECT_EQ(small.Alpha(8, 8), 255);
      EXPECT_EQ(small.Pixel(8, 12), large.Pixel(17, 25));
    }
  }
}

TEST_F(ToolbarTest, ButtonsRunTheirCommands) {
  app->pToolbarOrder = kEveryItem;
  // The document starts with 2 columns and 3 rows. One new column makes 3, two more make 5, an
  // insert makes 6 and a delete brings it back to 5.
  ListWin& w = NewShown({"A", "B"}, 3);
  const auto cols = [&] { return w.DocColumnCount(); };
  const auto rows = [&] { return w.ListBox1->ListCount(); };

  Press(w, "一列生成");
  EXPECT_EQ(cols(), 3);
  // AnswerCount queues the answer to the count prompt that ｎ列生成 raises, as it does again for ｎ行生成
  // below.
  rowcol::AnswerCount("2");
  Press(w, "ｎ列生成");
  EXPECT_EQ(cols(), 5);
  SelectColumn(w, 0);
  Press(w, "一列挿入");
  EXPECT_EQ(cols(), 6);
  SelectColumn(w, 0);
  Press(w, "一列削除");
  EXPECT_EQ(cols(), 5);

  Press(w, "一行生成");
  EXPECT_EQ(rows(), 4);
  rowcol::AnswerCount("3");
  Press(w, "ｎ行生成");
  EXPECT_EQ(rows(), 7);
  Press(w, "一行挿入");
  EXPECT_EQ(rows(), 8);
  // With no row selected, 一行削除 only shows this caution, and the row count stays at 8.
  ExpectCaution("削除したい行を選択して下さい。");
  Press(w, "一行削除");
  EXPECT_EQ(rows(), 8);

  SelectColumn(w, 0);
  Press(w, "列クリア");
  EXPECT_EQ(Column(w, 0), std::vector<std::string>(8, ""));
  // Clearing the selected column 0 leaves column 1 untouched; only 全クリア then empties every cell.
  EXPECT_EQ(Column(w, 1)[0], "0,1");
  Press(w, "全クリア");
  EXPECT_EQ(Column(w, 1), std::vector<std::string>(8, ""));

  // The width dialog is answered with 60, and 列幅リセット applies that width to all five columns.
  rowcol::AnswerField<class ListWinColW>("60");
  Press(w, "列幅リセット");
  EXPECT_EQ(Widths(w), std::vector<int>(5, 60));

  // Deleting all rows keeps the five columns; 全削除 then removes the columns as well.
  Press(w, "全行削除");
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(cols(), 5);
  Press(w, "全削除");
  EXPECT_EQ(cols(), 0);

  // Save asks for a name, as the menu's Save does for an untitled document.
  Press(w, "一列生成");
  // Both save dialogs are answered with an empty path, and the document still has its single
  // column afterwards.
  Dialogs().ExpectFile("SaveDialog", "");
  Press(w, "保存");
  Dialogs().ExpectFile("SaveDialog", "");
  Press(w, "別名保存");
  EXPECT_EQ(cols(), 1);
}

TEST_F(ToolbarTest, SortMenusOfTheDropDownButtons) {
  // Only the two sort buttons, ids 18 and 20, are placed on the toolbar.
  app->pToolbarOrder = {18, 20};
  ListWin& w = NewShown({"b", "a", "c"}, 3);
  // The values 10, 9 and 100 sort differently as text (10, 100, 9) and as numbers (9, 10, 100).
  w.ListBox1->SetCell(0, 0, "10");
  w.ListBox1->SetCell(1, 0, "9");
  w.ListBox1->SetCell(2, 0, "100");
  SelectColumn(w, 0);
  // The button part runs nothing.
  Button(w, "行ソート")->Push();
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"10", "9", "100"}));
  const struct {
    const char* entry;
    std::vector<std::string> column;
  } rowSorts[] = {
      {"昇順", {"10", "100", "9"}},
      {"降順", {"9", "100", "10"}},
      {"昇順（数値）", {"9", "10", "100"}},
      {"降順（数値）", {"100", "10", "9"}},
  };
  for (const auto& c : rowSorts) {
    // The column is selected again before each entry, because each sort works on the selected
    // column.
    SelectColumn(w, 0);
    ASSERT_TRUE(Button(w, "行ソート")->ChooseMenuEntry(c.entry));
    EXPECT_EQ(Column(w, 0), c.column) << c.entry;
  }
  // 列ソート reorders the columns by their headings.
  ASSERT_TRUE(Button(w, "列ソート")->ChooseMenuEntry("降順"));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"c", "b", "a"}));
  ASSERT_TRUE(Button(w, "列ソート")->ChooseMenuEntry("昇順"));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
