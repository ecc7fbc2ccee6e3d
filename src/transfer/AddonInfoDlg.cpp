/*
 * Builds the add-on information dialog: a four-column list with bold labels laid over its top as
 * headings, a note on the encoding, and a default close button. On opening, InitApp adds one row
 * per add-on menu entry, filled from the first four fields of that entry's information line.
 */
#include "transfer/AddonInfoDlg.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "transfer/AddonLocation.h"

namespace {
constexpr const char* kHeadings[4] = {"名前", "バージョン", "種別", "エンコーディング"};
constexpr int kListLeft = 10, kListTop = 10, kListWidth = 380, kListHeight = 200, kHeadingHeight = 18;
}  // namespace

AddonInfoDlg::AddonInfoDlg()
    : fw::Window(fw::WindowKind::Dialog), PushButton1(*this, "閉じる"), ListBox1(*this), StaticText1(*this) {
  SetTitle("アドオンの情報");
  SetBounds(200, 200, 400, 260);
  ListBox1.Name = "ListBox1";
  // The list starts 18 pixels lower and is 18 shorter, leaving the strip above it for the heading
  // labels.
  ListBox1.SetBounds(kListLeft, kListTop + kHeadingHeight, kListWidth, kListHeight - kHeadingHeight);
  ListBox1.SetColumnCount(4);
  // 24 % of the width for each of the first three columns, the rest for the fourth.
  const int quarter = kListWidth * 24 / 100;
  ListBox1.SetColumnWidths(std::to_string(quarter) + "," + std::to_string(quarter) + "," +
                           std::to_string(quarter) + "," + std::to_string(kListWidth - 3 * quarter));
  for (int c = 0; c < 4; ++c) {
    ListBox1.SetHeading(c, kHeadings[c]);
    headings_[c] = std::make_unique<fw::Label>(*this, kHeadings[c]);
    // Each label sits 2 pixels into its column. With quarter 91, column 2 starts at 10 + 182 + 2 =
    // 194 and is 89 wide, and the last is 380 - 273 - 2 = 105 wide.
    headings_[c]->SetBounds(kListLeft + c * quarter + 2, kListTop, c < 3 ? quarter - 2 : kListWidth - 3 * quarter - 2,
                            kHeadingHeight);
    headings_[c]->SetTextSize(12);
    headings_[c]->SetBold(true);
  }
  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(12, 216, 280, 38);
  StaticText1.SetText("エンコーディングはZelvo〜アドオン間の遣り取り用であり、\nエンドユーザは意識する必要はありません。");
  StaticText1.SetTextSize(10);
  StaticText1.SetTextColor(0x323232);
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(306, 220, 70, 20);
  PushButton1.SetDefault(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
}

void AddonInfoDlg::Event_Open() { InitApp(); }

void AddonInfoDlg::InitApp() {
  for (int32_t i = 0; i < App().pAcnt; ++i) {
    const fw::MenuItem* item = AddonName(i);
    if (!item || item->Text == kNoneCaption) continue;
    const int row = ListBox1.ListCount();
    ListBox1.AddRow();
    for (int c = 0; c < 4; ++c) ListBox1.SetCell(row, c, AddonInfoField(item->TextTag, c + 1));
  }
}
