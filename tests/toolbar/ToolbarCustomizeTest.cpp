// The customisation dialog as the user works it: drags between its strips and palette,
// the display mode, and what "保存", "キャンセル" and the close box leave behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/BinaryStream.h"
#include "platform/Drag.h"
#include "platform/Toolbar.h"
#include "toolbar/ToolIbarCustomDlg.h"
#include "toolbar/ToolbarOrderFile.h"

namespace {

using zelvotest::Dialogs;
using Order = std::vector<int32_t>;

std::vector<std::string> Names(ListWin& w) {
  std::vector<std::string> names;
  for (int i = 0; i < w.Toolbar11->Count(); ++i) names.push_back(w.Toolbar11->Item(i)->Name);
  return names;
}

class CustomizeTest : public rowcol::DocTest {
 protected:
  // Opens the dialog from the View menu and lets work answer it.
  void Customize(const std::function<void(class ToolIbarCustomDlg&)>& work) {
    Dialogs().Expect("Window", [work](fw::ModalDialog& d) {
      auto& dlg = static_cast<class ToolIbarCustomDlg&>(static_cast<fw::WindowModal&>(d).window);
      work(dlg);
      d.answered = true;
    });
    Choose("ViewCustomize");
  }
  // A mouse-down at (x, y) on a canvas of the dialog, and where the drag ends.
  static void Drag(fw::Canvas& from, int x, int y, const std::function<void(fw::DragRun&)>& drop) {
    Dialogs().Expect("Drag", [drop](fw::ModalDialog& d) { drop(static_cast<fw::DragRun&>(d)); });
    zelvotest::Press(from, x, y);
    zelvotest::Release(from, x, y);
  }
  static void DragToStrip(class ToolIbarCustomDlg& dlg, fw::Canvas& from, int x, int y, int stripX) {
    Drag(from, x, y, [&dlg, stripX](fw::DragRun& r) { r.DropOn(dlg.Canvas1, stripX, 20); });
  }
  // The centre of a palette cell.
  static int CellX(int column) { return 65 + 110 * column + 22; }
  static int CellY(int row) { return (row < 5 ? 5 + 55 * row : 285) + 22; }
};

TEST_F(CustomizeTest, CancelAndTheCloseBoxLeaveEverythingAsItWas) {
  for (bool closeBox : {false, true}) {
    gPref[24] = 3;
    ListWin& w = NewDoc({"A"}, 1);
    const std::vector<std::string> before = Names(w);
    Customize([&](class ToolIbarCustomDlg& dlg) {
      DragToStrip(dlg, dlg.Canvas2, CellX(3), CellY(4), 0);  // 検索 in front
      Drag(dlg.Canvas1, 10, 20, [&](fw::DragRun& r) { r.DropOn(dlg.Canvas2, 300, 300); });
      DragToStrip(dlg, dlg.Canvas3, 5, 5, 0);
      dlg.PopupMenu1.SetListIndex(2);
      EXPECT_EQ(dlg.pToolbarOrder, DefaultToolbarOrder());
      dlg.pToolbarOrder = {101};
      if (closeBox) dlg.TryClose();
      else dlg.PushButton1.Push();
    });
    EXPECT_EQ(app->pToolbarOrder, DefaultToolbarOrder());
    EXPECT_EQ(gPref[24], 3);
    EXPECT_EQ(Names(w), before);
  }
  // The next run shows the application's order, not the one given up.
  Customize([](class ToolIbarCustomDlg& dlg) {
    EXPECT_EQ(dlg.pToolbarOrder, DefaultToolbarOrder());
    EXPECT_EQ(dlg.PopupMenu1.ListIndex(), 0);
    EXPECT_FALSE(dlg.CheckBox1.Value());
    dlg.PushButton1.Push();
  });
}

TEST_F(CustomizeTest, DragsMoveAddRefuseAndRemoveEntries) {
  NewDoc({}, 0);
  Customize([&](class ToolIbarCustomDlg& dlg) {
    // 0, |, 9, 10, 11, 12, _, 16, 17, 20: drop 保存 onto 一行生成 (x = 62).
    DragToStrip(dlg, dlg.Canvas1, 5, 20, 62);
    EXPECT_EQ(dlg.pToolbarOrder, (Order{101, 9, 0, 10, 11, 12, 102, 16, 17, 20}));
    DragToStrip(dlg, dlg.Canvas2, CellX(4), CellY(4), 600);
    EXPECT_EQ(dlg.pToolbarOrder, (Order{101, 9, 0, 10, 11, 12, 102, 16, 17, 20, 101}));
    // An item already there is refused with a caution, and nothing changes.
    Drag(dlg.Canvas2, CellX(0), CellY(0), [&](fw::DragRun& r) {
      rowcol::ExpectCaution("既に登録されています。");
      r.DropOn(dlg.Canvas1, 0, 20);
    });
    EXPECT_EQ(dlg.pToolbarOrder.size(), 11u);
    // Between palette cells, and on the empty cells of the last row, no drag starts.
    zelvotest::Press(dlg.Canvas2, 140, 20);
    zelvotest::Press(dlg.Canvas2, CellX(3), CellY(5));
    // A strip entry dropped on the dialog, or on the default-set strip, leaves the order.
    Drag(dlg.Canvas1, 5, 20, [&](fw::DragRun& r) { r.DropOn(dlg); });
    Drag(dlg.Canvas1, 640, 20, [&](fw::DragRun& r) { r.DropOn(dlg.Canvas3, 10, 10); });
    EXPECT_EQ(dlg.pToolbarOrder, (Order{9, 0, 10, 11, 12, 102, 16, 17, 20}));
    // Palette and default-set drags dropped off the strip change nothing.
    Drag(dlg.Canvas2, CellX(1), CellY(1), [&](fw::DragRun& r) { r.DropOn(dlg); });
    Drag(dlg.Canvas3, 5, 5, [&](fw::DragRun& r) { r.DropOn(dlg.Canvas2, 5, 5); });
    EXPECT_EQ(dlg.pToolbarOrder.size(), 9u);
    // A drag that began elsewhere is not this dialog's to take.
    fw::DragItem foreign(Doc(0), 0, 0, 32, 32);
    foreign.SetRawData("text", "Canvas1 0");
    dlg.Canvas1_DropObject(foreign);
    dlg.Event_DropObject(foreign);
    EXPECT_EQ(dlg.pToolbarOrder.size(), 9u);
    dlg.PushButton2.Push();
  });
  EXPECT_EQ(app->pToolbarOrder, (Order{9, 0, 10, 11, 12, 102, 16, 17, 20}));
}

TEST_F(CustomizeTest, SaveSetsTheDisplayMode) {
  const struct {
    int popup;
    bool small;
    int mode;
  } cases[] = {{0, false, 0}, {0, true, 1}, {1, false, 2}, {1, true, 3}, {2, false, 4}, {2, true, 4}};
  for (const auto& c : cases) {
    gPref[24] = 9;
    Customize([&](class ToolIbarCustomDlg& dlg) {
      dlg.PopupMenu1.SetListIndex(c.popup);
      dlg.CheckBox1.SetValue(c.small);
      dlg.PushButton2.Push();
    });
    EXPECT_EQ(gPref[24], c.mode) << c.popup << c.small;
  }
}

TEST_F(CustomizeTest, SaveRebuildsOpenWindowsAndTheOrderOutlivesARestart) {
  ListWin& open = NewDoc({"A"}, 1);
  ListWin& closed = NewDoc({"B"}, 1);
  ASSERT_TRUE(closed.TryClose());
  const std::vector<std::string> closedBefore = Names(closed);

  Customize([&](class ToolIbarCustomDlg& dlg) {
    dlg.pToolbarOrder.clear();
    DragToStrip(dlg, dlg.Canvas2, CellX(3), CellY(4), 0);  // 検索
    DragToStrip(dlg, dlg.Canvas2, CellX(4), CellY(0), 0);  // プリント onto the last entry: after it
    DragToStrip(dlg, dlg.Canvas2, CellX(2), CellY(4), 0);  // 全クリア onto the first: in front
    dlg.PopupMenu1.SetListIndex(1);
    dlg.PushButton2.Push();
  });
  const Order saved = {22, 23, 4};
  const std::vector<std::string> names = {"全クリア", "検索", "プリント", "", "文書設定"};
  EXPECT_EQ(app->pToolbarOrder, saved);
  EXPECT_EQ(Names(open), names);
  EXPECT_EQ(open.Toolbar11->Item(0)->Caption, "");
  EXPECT_EQ(Names(closed), closedBefore);
  // The file changes only at quit.
  EXPECT_FALSE(fw::FolderItem(PrefFolder() + "/toolbaritem").Exists());

  app->ChooseMenuItem("FileQuit");
  Restart();
  EXPECT_EQ(app->pToolbarOrder, saved);
  ListWin& later = NewDoc({}, 0);
  EXPECT_EQ(Names(later), names);
}

TEST_F(CustomizeTest, RebuiltButtonsAreEnabledAsTheDocumentAllows) {
  ListWin& w = NewDoc({}, 0);
  Choose("ViewAppear");
  auto enabled = [&w] {
    std::vector<std::string> names;
    for (int i = 0; i < w.Toolbar11->Count(); ++i)
      if (!w.Toolbar11->Item(i)->Name.empty() && w.Toolbar11->Item(i)->Enabled())
        names.push_back(w.Toolbar11->Item(i)->Name);
    return names;
  };
  Customize([](class ToolIbarCustomDlg& dlg) {
    dlg.pToolbarOrder = {9, 5, 14};  // 一行生成, 一列生成, 全削除
    dlg.PushButton2.Push();
  });
  // A document without columns takes no rows and has nothing to delete.
  EXPECT_EQ(enabled(), (std::vector<std::string>{"一列生成", "文書設定"}));
  w.Toolbar11->Item(1)->Push();
  EXPECT_EQ(enabled(), (std::vector<std::string>{"一行生成", "一列生成", "全削除", "文書設定"}));
}

// Pictures of the toolbar and the dialog as a user sees them; ZELVO_SCREENSHOTS names a
// folder that keeps them.
TEST_F(CustomizeTest, Screenshots) {
  const char* keep = std::getenv("ZELVO_SCREENSHOTS");
  const std::string folder = keep ? keep : Folder();
  for (int mode : {0, 3}) {
    gPref[24] = mode;
    ListWin& w = NewDoc({"品名", "数量", "☑済"}, 4);
    w.SetBounds(40, 160, 900, 300);
    Choose("ViewAppear");
    zelvotest::ProcessEvents();
    const std::string png = folder + "/toolbar-mode" + std::to_string(mode) + ".png";
    ASSERT_TRUE(zelvotest::Grab(w, png));
    // The toolbar sits between the menu bar and the grid, which keeps its place.
    EXPECT_EQ(w.Top(), 160);
  }
  Customize([&](class ToolIbarCustomDlg& dlg) {
    zelvotest::ProcessEvents();
    ASSERT_TRUE(zelvotest::Grab(dlg, folder + "/customize.png"));
    // The strip's grey, and the palette drawn behind its cells.
    int x = 300, y = 30;
    zelvotest::PointInGrab(dlg.Canvas1, x, y);
    EXPECT_EQ(zelvotest::PixelOfPng(folder + "/customize.png", x, y), 150 * 65536 + 150 * 256 + 150);
    dlg.PushButton1.Push();
  });
}

}  // namespace
