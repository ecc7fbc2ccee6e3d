// The application's table of toolbar items, built once at start-up.
#include "app/App.h"
#include "toolbar/ToolbarPictures.h"

// Also the settings button's Name, which Toolbar11_Action matches to run the OpSetDoc menu item.
const char* const kDocSettingsCaption = "文書設定";

const std::vector<int32_t>& DefaultToolbarOrder() {
  // Drawn by toolItemDefault and installed when the default set is dropped on the strip.
  static const std::vector<int32_t> order = {0, kToolbarSeparator, 9, 10, 11, 12, kToolbarSpace, 16, 17, 20};
  return order;
}

// A row's index is its item id. EnableToolbarItems picks rules by these ids, so reordering rows
// changes which rule an item gets. Presses are matched by caption, so each caption must stay equal
// to its name in ListWin's press table.
void App::InitToolbarItem() {
  const struct {
    const char* caption;
    PictureRef (*icon)();
    PictureRef (*mask)();
    int32_t kind;
  } table[kToolbarItemCount] = {
      {"保存", disk, disk_mask, kToolbarPushButton},
      {"別名保存", disk, disk_mask, kToolbarPushButton},
      {"テキスト書出", disk, disk_mask, kToolbarPushButton},
      {"ページ設定", printer2, printer2_mask, kToolbarPushButton},
      {"プリント", printer, printer_mask, kToolbarPushButton},
      {"一列生成", cell05, cell_mask, kToolbarPushButton},
      {"ｎ列生成", cell06, cell_mask, kToolbarPushButton},
      {"一列挿入", cell07, cell_mask, kToolbarPushButton},
      {"一列削除", cell08, cell_mask, kToolbarPushButton},
      {"一行生成", cell09, cell_mask, kToolbarPushButton},
      {"ｎ行生成", cell10, cell_mask, kToolbarPushButton},
      {"一行挿入", cell11, cell_mask, kToolbarPushButton},
      {"一行削除", cell12, cell_mask, kToolbarPushButton},
      {"全行削除", cell13, cell_mask, kToolbarPushButton},
      {"全削除", cell14, cell_mask, kToolbarPushButton},
      {"列設定", cell15, cell_mask, kToolbarPushButton},
      {"自動挿入", cell16, cell_mask, kToolbarPushButton},
      {"合計", cell17, cell_mask, kToolbarPushButton},
      {"列ソート", cell18, cell_mask, kToolbarDropDown},
      {"列幅リセット", cell19, cell_mask, kToolbarPushButton},
      {"行ソート", cell20, cell_mask, kToolbarDropDown},
      {"列クリア", cell21, cell_mask, kToolbarPushButton},
      {"全クリア", cell22, cell_mask, kToolbarPushButton},
      {"検索", find, find_mask, kToolbarPushButton},
  };
  // The ids are the indexes, so the table is appended to an empty array.
  for (const auto& row : table) {
    ToolbarItem item;
    item.Caption = row.caption;
    item.Icon = row.icon();
    item.Mask = row.mask();
    item.Kind = row.kind;
    // These are exactly the four texts Toolbar11_DropDownMenuAction recognises; any other text
    // would be ignored there.
    if (row.kind == kToolbarDropDown) item.Menu = {"昇順", "降順", "昇順（数値）", "降順（数値）"};
    pToolbarItem.push_back(std::move(item));
  }
}
