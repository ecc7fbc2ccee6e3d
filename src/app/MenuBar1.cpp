/*
 * Builds the application's menu bar from tables of rows and looks its items up by Name.
 * BuildMenuBar1 makes each menu through Build, which appends the menu title to the bar's root and
 * then each row below the parent it names. The File, Addon and Win menus each start an item array
 * with an element of Index 0 captioned with the placeholder; NewArrayElement grows these arrays
 * later. Every accessor, NewArrayElement included, goes through MenuBar1(), so it finds items only
 * in the bar the running application has installed.
 */
#include "app/MenuBar1.h"

#include <vector>

#include "platform/Application.h"

namespace {

using Role = fw::MenuItem::Role;

// One row of a menu: its parent (the menu title, or a submenu parent below it), the
// item's Name, caption, shortcut and automatic enabling. Index 0 marks the first
// element of an item array.
struct Row {
  // The Name of the item this row hangs below: a menu title, or an earlier row's Name, which makes
  // that row a submenu.
  const char* parent;
  const char* name;
  const char* text;
  const char* shortcut;
  // Copied to the item's AutoEnable.
  bool autoEnable;
  Role role = Role::Normal;
  // Stays -1 for ordinary items; 0 makes the item the first element of an item array.
  int index = -1;
};

// The title item goes into the bar's root before any row is added, so rows naming the title as
// parent can find it. Rows are added in table order. Because each parent is looked up by Name as
// its row is added, a submenu's own row must come before the rows that hang below it. For example,
// "FileRecent" comes before "FileRecentItem".
void Build(fw::MenuBar& bar, const char* title, const char* caption, bool autoEnable,
           const std::vector<Row>& rows) {
  auto top = std::make_unique<fw::MenuItem>(title, caption);
  top->AutoEnable = autoEnable;
  bar.Root().Append(std::move(top));
  for (const Row& r : rows) {
    auto item = std::make_unique<fw::MenuItem>(r.name, r.text, r.index);
    item->AutoEnable = r.autoEnable;
    item->Shortcut = r.shortcut;
    item->MenuRole = r.role;
    // Parents are found by Name from the bar, as the items of a submenu hang below the
    // submenu's own item.
    fw::MenuItem* parent = bar.Item(r.parent);
    // Appending keeps the table's order, so each table's order is the order the items appear in
    // their menu.
    parent->Append(std::move(item));
  }
}

// File menu. "FileRecent" is the parent of the next three rows, so it becomes the recent-files
// submenu. Its Index 0 row starts the FileRecentItem array, ahead of the separator and the clear
// item. The quit item carries Role::Quit.
void Untitled1(fw::MenuBar& bar) {
  Build(bar, "File", "ファイル", false, {
      {"File", "FileNew", "新規", "Ctrl+N", false},
      {"File", "FileOpen", "開く...", "Ctrl+O", false},
      {"File", "FileRecent", "最近使った項目を開く", "", true},
      {"FileRecent", "FileRecentItem", kNoneCaption, "", true, Role::Normal, 0},
      {"FileRecent", "FileRecentSeparator", "-", "", true},
      {"FileRecent", "FileRecentClear", "メニューを消去", "", true},
      {"File", "UntitledSeparator2", "-", "", true},
      {"File", "FileClose", "閉じる", "Ctrl+W", false},
      {"File", "FileSave", "保存", "Ctrl+S", false},
      {"File", "FileSaveAs", "別名で保存...", "Ctrl+Shift+S", false},
      {"File", "UntitledMenu12", "-", "", true},
      {"File", "FileImport", "テキスト読み込み...", "", false},
      {"File", "FileExport", "テキスト書き出し...", "", false},
      {"File", "UntitledMenu11", "-", "", false},
      {"File", "FilePageSetup", "ページ設定...", "Ctrl+Shift+P", false},
      {"File", "FilePrint", "プリント...", "Ctrl+P", false},
      {"File", "UntitledMenu10", "-", "", false},
      {"File", "FileQuit", "終了", "Ctrl+Q", true, Role::Quit},
  });
}

// Edit menu. The preferences item carries Role::Preferences. Except for the title, each row has
// autoEnable false.
void Untitled2(fw::MenuBar& bar) {
  Build(bar, "Edit", "編集", false, {
      {"Edit", "EditUndo", "取り消す", "Ctrl+Z", false},
      {"Edit", "EditRedo", "やり直す", "Ctrl+Shift+Z", false},
      {"Edit", "UntitledMenu8", "-", "", false},
      {"Edit", "EditCut", "カット", "Ctrl+X", false},
      {"Edit", "EditCut2", "カット", "", false},
      {"Edit", "EditCopy", "コピー", "Ctrl+C", false},
      {"Edit", "EditPaste", "ペースト", "Ctrl+V", false},
      {"Edit", "EditPaste2", "ペースト", "", false},
      {"Edit", "EditClear", "削除", "", false},
      {"Edit", "EditSep1", "-", "", false},
      {"Edit", "EditPref", "環境設定...", "", false, Role::Preferences},
      {"Edit", "UntitledMenu7", "-", "", false},
      {"Edit", "EditKey", "キーアサイン設定...", "", false},
  });
}

// View menu. Its title and both of its items are built with autoEnable true.
void Untitled3(fw::MenuBar& bar) {
  Build(bar, "View", "表示", true, {
      {"View", "ViewAppear", "ツールバーを隠す", "", true},
      {"View", "ViewCustomize", "ツールバーをカスタマイズ...", "", true},
  });
}

// Table menu. Only the two single-step items, for adding one column and adding one row, carry
// shortcuts.
void Untitled4(fw::MenuBar& bar) {
  Build(bar, "Table", "表", false, {
      {"Table", "TableAddCol", "一列生成", "Ctrl+J", false},
      {"Table", "TableGenCol", "ｎ列生成...", "", false},
      {"Table", "TableInsCol", "一列挿入", "", false},
      {"Table", "TableDelCol", "一列削除", "", false},
      {"Table", "UntitledMenu6", "-", "", false},
      {"Table", "TableAddRow", "一行生成", "Ctrl+H", false},
      {"Table", "TableGenRow", "ｎ行生成...", "", false},
      {"Table", "TableInsRow", "一行挿入", "", false},
      {"Table", "TableDelRow", "一行削除", "", false},
      {"Table", "UntitledMenu5", "-", "", false},
      {"Table", "TableDelAllRow", "全行削除", "", false},
      {"Table", "TableDelAll", "全削除", "", false},
  });
}

// Op menu. "OpSortCol" is an item of Op and also the parent of the four column-sort rows that
// follow it, so it becomes a submenu. Find and Find Next take Ctrl+F and Ctrl+G.
void Untitled5(fw::MenuBar& bar) {
  Build(bar, "Op", "操作", false, {
      {"Op", "OpSetDoc", "文書設定...", "", false},
      {"Op", "UntitledMenu4", "-", "", false},
      {"Op", "OpSetCol", "列設定...", "", false},
      {"Op", "OpAutoIns", "自動挿入...", "", false},
      {"Op", "OpCalc", "列の値を合計", "", false},
      {"Op", "OpSortCol", "列の並べ替え", "", false},
      {"OpSortCol", "OpSortColA", "昇順にソート", "", false},
      {"OpSortCol", "OpSortColAn", "昇順にソート（数値）", "", false},
      {"OpSortCol", "OpSortColD", "降順にソート", "", false},
      {"OpSortCol", "OpSortColDn", "降順にソート（数値）", "", false},
      {"Op", "OpResetColW", "列幅をリセット...", "", false},
      {"Op", "UntitledMenu3", "-", "", false},
      {"Op", "OpSortA", "昇順にソート", "", false},
      {"Op", "OpSortAn", "昇順にソート（数値）", "", false},
      {"Op", "OpSortD", "降順にソート", "", false},
      {"Op", "OpSortDn", "降順にソート（数値）", "", false},
      {"Op", "UntitledMenu2", "-", "", false},
      {"Op", "OpClrCol", "列クリア", "", false},
      {"Op", "OpClrAll", "全クリア", "", false},
      {"Op", "UntitledMenu1", "-", "", false},
      {"Op", "OpFind", "検索...", "Ctrl+F", false},
      {"Op", "OpFindNext", "次を検索...", "Ctrl+G", false},
  });
}

// Add-on menu. After the information item and a separator comes the AddonName array's first
// element, which stays captioned with the placeholder until its owner sets the text.
void Untitled6(fw::MenuBar& bar) {
  Build(bar, "Addon", "アドオン", false, {
      {"Addon", "AddonInfo", "情報...", "", false},
      {"Addon", "UntitledMenu0", "-", "", true},
      {"Addon", "AddonName", kNoneCaption, "", false, Role::Normal, 0},
  });
}

// Window menu. The four fixed window items come first; the WinDoc array, whose first element has
// Index 0, is placed after them.
void Untitled7(fw::MenuBar& bar) {
  Build(bar, "Win", "ウィンドウ", false, {
      {"Win", "WinCollapse", "しまう", "Ctrl+M", true},
      {"Win", "WinZoom", "拡大／縮小", "", true},
      {"Win", "UntitledSeparator", "-", "", true},
      {"Win", "WinBringAllFront", "すべてを手前に移動", "", true},
      {"Win", "UntitledItem31", "-", "", true},
      {"Win", "WinDoc", kNoneCaption, "", false, Role::Normal, 0},
  });
}

// Help menu. The title caption is "Help" as given, not a Japanese word.
void Untitled9(fw::MenuBar& bar) {
  Build(bar, "Help", "Help", true, {
      {"Help", "AppleHome", "ホームページに接続…", "", false},
      {"Help", "UntitledSeparator1", "-", "", true},
      {"Help", "HelpReadme", "お読み下さい", "", true},
      // Linux has no application menu: the About item stands where Linux programs put
      // it, last in the Help menu.
      {"Help", "UntitledSeparator0", "-", "", true, Role::About},
      {"Help", "AppleAbout", "Zelvoについて", "", false, Role::About},
  });
}

// Searches the installed bar, submenus included. The overload that takes an index picks one
// element of an item array.
fw::MenuItem* Find(const char* name) { return MenuBar1().Item(name); }
fw::MenuItem* Find(const char* name, int index) { return MenuBar1().Item(name, index); }

}  // namespace

// The order of calls is the order of the menus on the bar: File, Edit, View, Table, Op, Addon,
// Win, Help, eight in all.
std::shared_ptr<fw::MenuBar> BuildMenuBar1() {
  auto bar = std::make_shared<fw::MenuBar>();
  Untitled1(*bar);
  Untitled2(*bar);
  Untitled3(*bar);
  Untitled4(*bar);
  Untitled5(*bar);
  Untitled6(*bar);
  Untitled7(*bar);
  Untitled9(*bar);
  return bar;
}

// Dereferences the application's Menus(), so a bar must be installed before this or any accessor
// is called.
fw::MenuBar& MenuBar1() { return *fw::Application::Current()->Menus(); }

// Hands the array Name and the placeholder caption to the bar, which places the new item after the
// array's last element.
fw::MenuItem* NewArrayElement(const std::string& arrayName) {
  return MenuBar1().AppendToArray(arrayName, kNoneCaption);
}

// Each accessor searches by its Name, or by Name and Index for an array element, on every call;
// none of them keeps the result.
fw::MenuItem* AppleHome() { return Find("AppleHome"); }
fw::MenuItem* AppleAbout() { return Find("AppleAbout"); }
fw::MenuItem* WinDoc(int index) { return Find("WinDoc", index); }
fw::MenuItem* AddonName(int index) { return Find("AddonName", index); }
fw::MenuItem* AddonInfo() { return Find("AddonInfo"); }
fw::MenuItem* OpFindNext() { return Find("OpFindNext"); }
fw::MenuItem* EditKey() { return Find("EditKey"); }
fw::MenuItem* EditPref() { return Find("EditPref"); }
fw::MenuItem* EditSep1() { return Find("EditSep1"); }
fw::MenuItem* FilePageSetup() { return Find("FilePageSetup"); }
fw::MenuItem* FileImport() { return Find("FileImport"); }
fw::MenuItem* FileClose() { return Find("FileClose"); }
fw::MenuItem* FileRecentClear() { return Find("FileRecentClear"); }
fw::MenuItem* FileRecentSeparator() { return Find("FileRecentSeparator"); }
fw::MenuItem* FileRecentItem(int index) { return Find("FileRecentItem", index); }
fw::MenuItem* FileOpen() { return Find("FileOpen"); }
fw::MenuItem* FileNew() { return Find("FileNew"); }
