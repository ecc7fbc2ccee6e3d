// A document window's toolbar: built from the application's order and item table in the
// chosen display mode, shown or hidden per document, its presses run the commands of
// the matching menu items, and its buttons follow the state of the grid.
#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "toolbar/ToolbarPictures.h"
#include "util/Globals.h"

namespace {

const char* const kShowToolbar = "ツールバーを表示";
const char* const kHideToolbar = "ツールバーを隠す";

// gPref[24] holds the display mode, 0 to 4. Modes 0 and 1 show icon and text, 2 and 3 show icons
// only, and 4 shows text only; the odd modes 1 and 3 use 16-pixel icons instead of 32.
int32_t DisplayMode() { return gPref[24]; }
bool CaptionsShown() { return DisplayMode() != 2 && DisplayMode() != 3; }
bool SmallIcons() { return DisplayMode() == 1 || DisplayMode() == 3; }

fw::Toolbar::ButtonStyle ButtonStyleOf(int32_t mode) {
  if (mode == 2 || mode == 3) return fw::Toolbar::ButtonStyle::IconOnly;
  if (mode == 4) return fw::Toolbar::ButtonStyle::TextOnly;
  return fw::Toolbar::ButtonStyle::IconAndText;
}

std::shared_ptr<fw::ToolButton> NewButton(int style) {
  auto button = std::make_shared<fw::ToolButton>();
  button->Style = style;
  return button;
}

}  // namespace

// ---- Building.

void ListWin::Toolbar11_Open() { InitToolBar(); }

// Appends one button per order entry, then a flexible space and the document-settings button, to
// both Toolbar11 and pButtonItem, so the toolbar's item at position i stands for order[i].
// EnableToolbarItems addresses buttons by that position. Nothing is removed first, so a rebuild
// must empty the toolbar beforehand, as RefreshToolbar does.
void ListWin::InitToolBar() {
  const class App& app = App();
  const std::vector<int32_t>& order = app.pToolbarOrder;
  Toolbar11->SetDisplay(ButtonStyleOf(DisplayMode()), SmallIcons() ? 16 : 32);
  pButtonItem.clear();
  for (int32_t id : order) {
    std::shared_ptr<fw::ToolButton> button;
    if (id == kToolbarSeparator) {
      button = NewButton(fw::ToolButton::kSeparator);
    } else if (id == kToolbarSpace) {
      button = NewButton(fw::ToolButton::kSpace);
    } else if (id == kToolbarFlexibleSpace || id < 0 || id >= static_cast<int32_t>(app.pToolbarItem.size())) {
      // An id that names nothing still takes its position, so that the enabling rules,
      // which go by position, stay in step with the order.
      button = NewButton(id == kToolbarFlexibleSpace ? fw::ToolButton::kFlexibleSpace : fw::ToolButton::kSpace);
    } else {
      const ToolbarItem& item = app.pToolbarItem[id];
      const bool dropDown = item.Kind == kToolbarDropDown;
      button = NewButton(dropDown ? fw::ToolButton::kDropDown : fw::ToolButton::kPushButton);
      // When captions are hidden only the visible caption is dropped. Name keeps the caption
      // because Toolbar11_Action and Toolbar11_DropDownMenuAction recognise a button by its Name.
      button->Caption = CaptionsShown() ? item.Caption : "";
      button->Name = item.Caption;
      button->Icon = InitToolBarIcon(item.Icon, item.Mask);
      if (dropDown) {
        // The drop-down menu gets one entry per text in item.Menu; the chosen text reaches
        // Toolbar11_DropDownMenuAction as its entry.
        button->DropDownMenu = std::make_unique<fw::MenuItem>("", "");
        for (const std::string& text : item.Menu) button->DropDownMenu->Append(std::make_unique<fw::MenuItem>("", text));
      }
    }
    pButtonItem.push_back(button);
    Toolbar11->Append(button);
  }

  // These two trailing buttons sit at positions past the order's last index, so EnableToolbarItems
  // never reaches them and they stay enabled.
  auto flexible = NewButton(fw::ToolButton::kFlexibleSpace);
  pButtonItem.push_back(flexible);
  Toolbar11->Append(flexible);

  auto settings = NewButton(fw::ToolButton::kPushButton);
  settings->Caption = CaptionsShown() ? kDocSettingsCaption : "";
  settings->Name = kDocSettingsCaption;
  settings->Icon = InitToolBarIcon(pref(), pref_mask());
  pButtonItem.push_back(settings);
  Toolbar11->Append(settings);
}

void ListWin::RemoveToolItem() {
  // Removes from the last index down, so each removal leaves the indexes still to visit unchanged.
  // pButtonItem is left as it is until InitToolBar clears it.
  for (int i = Toolbar11->Count() - 1; i >= 0; --i) Toolbar11->Remove(i);
}

void ListWin::RefreshToolbar() {
  RemoveToolItem();
  InitToolBar();
  // New buttons start enabled: the rules decide before the user can press one.
  EnableToolbarItems();
  Toolbar11->Refresh();
}

std::shared_ptr<fw::Picture> ListWin::InitToolBarIcon(const std::shared_ptr<fw::Picture>& icon,
                                                      const std::shared_ptr<fw::Picture>& mask) {
  if (DisplayMode() == 4) return nullptr;
  // A picture that failed to load leaves its button without one.
  if (!icon) return nullptr;
  // The 32 by 32 source is scaled into a new square picture, for example 16 by 16 in modes 1 and
  // 3. The mask, when there is one, is scaled the same way so the two line up.
  const int size = SmallIcons() ? 16 : 32;
  auto picture = std::make_shared<fw::Picture>(size, size);
  picture->Graphics().DrawPicture(*icon, 0, 0, size, size, 0, 0, 32, 32);
  if (mask) picture->Mask().Graphics().DrawPicture(*mask, 0, 0, size, size, 0, 0, 32, 32);
  return picture;
}

// ---- Shown or hidden.

void ListWin::InitToolbarStat() {
  Toolbar11->SetVisible(pToolBarAppear);
  // The ViewAppear menu item offers the opposite of the current state: the hide text while the
  // toolbar shows, the show text while it is hidden.
  if (fw::MenuItem* item = MenuBar1().Item("ViewAppear")) item->Text = pToolBarAppear ? kHideToolbar : kShowToolbar;
  MenuBar1().Changed();
  // A pWinTop of -999 leaves the window where it is; any other value moves the window's top there
  // and keeps its left.
  if (pWinTop != -999) SetPosition(Left(), pWinTop);
  // The buttons were built before the document was read.
  EnableToolbarItems();
}

bool ListWin::GetWindowToolbarVisible(fw::Window* window) {
  auto* doc = dynamic_cast<ListWin*>(window);
  return doc && doc->Toolbar11 && doc->Toolbar11->Visible();
}

bool ListWin::ToolbarShown() { return GetWindowToolbarVisible(this); }

void ListWin::SetToolbarShown(bool shown) { Toolbar11->SetVisible(shown); }

// ---- Presses.

void ListWin::Toolbar11_Action(fw::ToolButton& item) {
  // Commands of areas that come later run through their menu items' handlers, so that
  // the button does whatever the menu item does.
  const struct {
    // name is matched against the pressed button's Name, which InitToolBar sets to the item
    // caption. The two drop-down items have no entry here, so pressing them runs nothing but the
    // enabling below.
    const char* name;
    void (*run)(ListWin& w);
  } commands[] = {
      {"保存", [](ListWin& w) { w.SaveDoc(false); }},
      {"別名保存", [](ListWin& w) { w.SaveDoc(true); }},
      {"テキスト書出", [](ListWin& w) { w.HandleMenuItem("FileExport", -1); }},
      {"ページ設定", [](ListWin&) { App().SetupPrinter(); }},
      {"プリント", [](ListWin& w) { w.HandleMenuItem("FilePrint", -1); }},
      {"一列生成", [](ListWin& w) { w.ListAddCol("", ""); }},
      {"ｎ列生成", [](ListWin& w) { w.ListGenCol(); }},
      {"一列挿入", [](ListWin& w) { w.ListInsCol("", ""); }},
      {"一列削除", [](ListWin& w) { w.ListRemoveCol(); }},
      {"一行生成", [](ListWin& w) { w.ListAddRow(""); }},
      {"ｎ行生成", [](ListWin& w) { w.ListGenRow(); }},
      {"一行挿入", [](ListWin& w) { w.ListInsRow(""); }},
      {"一行削除", [](ListWin& w) { w.ListRemoveRow(); }},
      {"全行削除", [](ListWin& w) { w.ListDelAllRow(); }},
      {"全削除", [](ListWin& w) { w.ListDelAll(); }},
      {"列設定", [](ListWin& w) { w.ShowColPrefDlg(); }},
      {"自動挿入", [](ListWin& w) { w.ShowAutoInsDlg(); }},
      {"合計", [](ListWin& w) { w.HandleMenuItem("OpCalc", -1); }},
      {"列幅リセット", [](ListWin& w) { w.ResetColWidth(); }},
      {"列クリア", [](ListWin& w) { w.ListClearCol(); }},
      {"全クリア", [](ListWin& w) { w.ListClearAll(); }},
      {"検索", [](ListWin& w) { w.HandleMenuItem("OpFind", -1); }},
      {kDocSettingsCaption, [](ListWin& w) { w.HandleMenuItem("OpSetDoc", -1); }},
  };
  for (const auto& c : commands) {
    if (item.Name == c.name) {
      // The command runs while a TypedTextScope on this window is held, and only the first
      // matching entry runs.
      TypedTextScope typed(*this);
      c.run(*this);
      break;
    }
  }
  // Runs after every press, matched or not, since a command can change the column selection and
  // row count that the rules read.
  EnableToolbarItems();
}

void ListWin::Toolbar11_DropDownMenuAction(fw::ToolButton& item, const std::string& entry) {
  // The four entries map to two flags: "降順（数値）", for example, gives ascending false and numeric
  // true. Any other text returns before anything runs.
  const bool ascending = entry == "昇順" || entry == "昇順（数値）";
  const bool numeric = entry == "昇順（数値）" || entry == "降順（数値）";
  if (entry != "昇順" && entry != "降順" && !numeric) return;
  TypedTextScope typed(*this);
  if (item.Name == "列ソート") {
    SortCol(ascending, numeric);
  } else if (item.Name == "行ソート") {
    // Row sorting takes the negation of numeric, so a numeric entry calls SortA or SortD with
    // false.
    if (ascending) SortA(!numeric);
    else SortD(!numeric);
  }
}

// ---- Enabling.

void ListWin::EnableToolbarItems() {
  // A missing or hidden toolbar is skipped entirely, so its buttons keep whatever state they had.
  if (!Toolbar11 || !Toolbar11->Visible()) return;
  const std::vector<int32_t>& order = App().pToolbarOrder;
  // i is both the order index and the toolbar position. This holds because InitToolBar appends
  // exactly one button per entry, in order.
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) {
    // Ids 5 and 6 are always enabled. 15 needs a selected column, 21 a selected column and rows,
    // 22 head->Column and rows, and 16, 17 and 20 the EnableToolbarItems4 test. Other item ids
    // need head->Column; separators, spaces and unknown ids are left alone.
    switch (order[i]) {
      case 5:
      case 6:
        if (fw::ToolButton* button = Toolbar11->Item(i)) button->SetEnabled(true);
        break;
      case 15: EnableToolbarItems3(i, 1); break;
      case 16:
      case 17:
      case 20: EnableToolbarItems4(i); break;
      case 21: EnableToolbarItems3(i, 2); break;
      case 22: EnableToolbarItems2(i, 2); break;
      default:
        if (order[i] >= 0 && order[i] < kToolbarItemCount) EnableToolbarItems2(i, 1);
        break;
    }
  }
  Toolbar11->Refresh();
}

// Rule 1 enables the button when head->Column converts to true; rule 2 also needs at least one row
// in ListBox1. Any other rule leaves the button unchanged.
void ListWin::EnableToolbarItems2(int32_t position, int32_t rule) {
  fw::ToolButton* button = Toolbar11->Item(position);
  if (!button) return;
  if (rule == 1) button->SetEnabled(head->Column);
  else if (rule == 2) button->SetEnabled(head->Column && ListBox1->ListCount() > 0);
}

void ListWin::EnableToolbarItems3(int32_t position, int32_t rule) {
  fw::ToolButton* button = Toolbar11->Item(position);
  if (!button) return;
  const bool selected = SelectedColumn() >= 0;
  if (rule == 1) button->SetEnabled(selected);
  else if (rule == 2) button->SetEnabled(selected && ListBox1->ListCount() > 0);
}

void ListWin::EnableToolbarItems4(int32_t position) {
  fw::ToolButton* button = Toolbar11->Item(position);
  if (!button) return;
  const int32_t column = SelectedColumn();
  // Enabled only with a selected column, at least one row, and that column's CellKind other than
  // 1.
  button->SetEnabled(column >= 0 && ListBox1->ListCount() > 0 && CellKind(column) != 1);
}
