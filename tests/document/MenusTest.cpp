// The window's side of the menu bar: which document items are available in which
// state, the Cut and Paste swap with the reopened cell edit, and the View and Window
// commands carried out by the window itself.
#include "document/MenusFixture.h"
#include "platform/System.h"

namespace rowcol {
namespace {

using MenusTest = DocTest;

// The items read back from the real menu bar after RefreshMenus; unlike kAll, this list has no
// EditClear.
const std::vector<std::string> kDocItems = {
    "FileClose", "FileSave", "FileSaveAs", "FileExport", "FilePrint", "EditCopy", "EditCut2", "EditPaste2",
    "TableAddCol", "TableGenCol", "TableAddRow", "TableGenRow", "TableInsRow", "TableDelRow", "TableDelAllRow",
    "TableInsCol", "TableDelCol", "TableDelAll", "OpSetDoc", "OpSetCol", "OpAutoIns", "OpCalc", "OpSortA",
    "OpSortAn", "OpSortD", "OpSortDn", "OpClrCol", "OpSortCol", "OpSortColA", "OpSortColAn", "OpSortColD",
    "OpSortColDn", "OpResetColW", "OpClrAll", "OpFind", "OpFindNext"};

// Appends without removing duplicates, so an expected list must not name an item twice, or the
// sorted comparison fails.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MenusTest, TheDocumentItemsFollowTheDocument) {
  // Reads Enabled only, not Visible, and dereferences each item, so every name in kDocItems must
  // exist in the menu bar.
  auto enabled = [&] {
    app->RefreshMenus();
    std::vector<std::string> on;
    for (const std::string& name : kDocItems)
      if (MenuBar1().Item(name)->Enabled) on.push_back(name);
    return on;
  };
  // Sorts both sides so that the order of items in the menu does not matter.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::vector<std::string> fresh = {"FileClose", "TableAddCol", "TableGenCol", "OpSetDoc"};
  const std::vector<std::string> columns =
      Plus(fresh, {"FileSave", "FileSaveAs", "FileExport", "FilePrint", "TableAddRow", "TableGenRow", "TableInsRow",
                   "TableDelRow", "TableDelAllRow", "TableInsCol", "TableDelCol", "TableDelAll", "OpSortCol",
                   "OpSortColA", "OpSortColAn", "OpSortColD", "OpSortColDn", "OpResetColW", "OpFind"});
  const std::vector<std::string> rowOps = {"OpAutoIns", "OpCalc", "OpSortA", "OpSortAn", "OpSortD", "OpSortDn"};

  // A document with no columns and no rows has to match the fresh state of the pure function.
  ListWin& w = NewDoc({}, 0);
  EXPECT_EQ(sorted(enabled()), sorted(fresh));
  // What the menu bar on screen offers: the submenu too, not only its items.
  EXPECT_FALSE(zelvotest::MenuShowsEnabled(w, "操作", "列の並べ替え"));
  EXPECT_TRUE(zelvotest::MenuShowsEnabled(w, "操作", "文書設定..."));

  Choose("TableAddCol");
  Choose("TableAddCol");
  EXPECT_EQ(sorted(enabled()), sorted(columns));
  EXPECT_TRUE(zelvotest::MenuShowsEnabled(w, "操作", "列の並べ替え"));
  // A picked heading turns on OpSetCol only; with no rows, OpClrCol and OpClrAll stay off.
  SelectColumn(w, 1);
  EXPECT_EQ(sorted(enabled()), sorted(Plus(columns, {"OpSetCol"})));

  Choose("TableAddRow");
  EXPECT_EQ(sorted(enabled()), sorted(Plus(Plus(columns, {"OpSetCol", "OpClrCol", "OpClrAll"}), rowOps)));

  // Changes the cell kind directly rather than through a menu; the next refresh must still drop
  // the row operations.
  w.ListBox1->myCellKind[1] = 1;  // a checkbox column takes no sort, insertion or sum
  EXPECT_EQ(sorted(enabled()), sorted(Plus(columns, {"OpSetCol", "OpClrCol", "OpClrAll"})));

  // A block to copy; an editor with a selection to cut or copy, and without one neither.
  ListWin& v = NewDoc({"a", "b"}, 2);
  ListBoxEx& g = *v.ListBox1;
  // The click opens an editor in cell (0,0); an empty selection in it leaves Cut and Copy off.
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(0) + 4);
  g.ActiveCell()->SetSelLength(0);
  EXPECT_FALSE(Enabled("EditCut2"));
  EXPECT_FALSE(Enabled("EditCopy"));
  g.ActiveCell()->SetSelStart(0);
  g.ActiveCell()->SetSelLength(2);
  EXPECT_TRUE(Enabled("EditCut2"));
  EXPECT_TRUE(Enabled("EditCopy"));
  // A shift-click turns the edit into a highlighted block, which keeps Copy on.
  zelvotest::Click(g, g.ColumnLeft(1) + 6, g.RowTop(1) + 4, zelvotest::Shift);
  EXPECT_TRUE(Enabled("EditCopy"));

  // After deleting everything, the window is back to the fresh state.
  Choose("TableDelAll");
  EXPECT_EQ(sorted(enabled()), sorted(fresh));
}

TEST_F(MenusTest, LeavingAndComingBackReopensTheEditAndSwapsCutAndPaste) {
  // True when the document's own item is shown with a shortcut and the standard item is hidden
  // without one, so a key reaches only one of them.
  auto shows = [](const char* standard, const char* own) {
    fw::MenuBar& bar = MenuBar1();
    return bar.Item(own)->Visible && !bar.Item(standard)->Visible && bar.Item(own)->Shortcut != "" &&
           bar.Item(standard)->Shortcut.empty();
  };
  ListWin& a = NewDoc({"a", "b"}, 2);
  EXPECT_TRUE(shows("EditCut", "EditCut2"));
  EXPECT_TRUE(shows("EditPaste", "EditPaste2"));
  EXPECT_TRUE(a.pActive);

  ListBoxEx& g = *a.ListBox1;
  zelvotest::Click(g, g.ColumnLeft(1) + 6, g.RowTop(1) + 4);
  g.ActiveCell()->SetSelStart(1);
  g.ActiveCell()->SetSelLength(2);

  // Opening b deactivates a, and a's focus keeps the edited cell and its selection (start 1,
  // length 2) for later.
  ListWin& b = NewDoc({"x"}, 1);  // a goes behind
  EXPECT_FALSE(a.pActive);
  EXPECT_TRUE(a.Focus().EditCellActivate());
  EXPECT_EQ(a.Focus().CellSst(), 1);
  EXPECT_EQ(a.Focus().CellSlen(), 2);
  // b is also a document, so the document items stay in place.
  EXPECT_TRUE(shows("EditCut", "EditCut2"));  // b is a document too

  // With no document active the standard items serve.
  b.Event_Deactivate();
  EXPECT_TRUE(shows("EditCut2", "EditCut"));
  EXPECT_TRUE(shows("EditPaste2", "EditPaste"));
  EXPECT_EQ(MenuBar1().Item("EditCut")->Shortcut, "Ctrl+X");

  // Reactivating a reopens the editor at row 1, column 1 with the same selection and clears the
  // flag, so a later activation does not reopen it again.
  a.Show();
  EXPECT_TRUE(a.pActive);
  EXPECT_FALSE(a.Focus().EditCellActivate());
  ASSERT_NE(g.ActiveCell(), nullptr);
  EXPECT_EQ(g.EditRow(), 1);
  EXPECT_EQ(g.EditColumn(), 1);
  EXPECT_EQ(g.ActiveCell()->SelStart(), 1);
  EXPECT_EQ(g.ActiveCell()->SelLength(), 2);
  EXPECT_TRUE(shows("EditCut", "EditCut2"));

  // A highlighted block is not an edit to reopen.
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(0) + 4, zelvotest::Shift);
  a.Event_Deactivate();
  EXPECT_FALSE(a.Focus().EditCellActivate());
}

TEST_F(MenusTest, ToolbarZoomMinimiseAndFront) {
  ListWin& w = NewDoc({"a"}, 1);
  fw::MenuItem* view = MenuBar1().Item("ViewAppear");
  app->RefreshMenus();
  EXPECT_EQ(view->Text, "ツールバーを表示");
  EXPECT_TRUE(app->ChooseMenuItem("ViewAppear"));
  EXPECT_TRUE(w.ToolbarShown());
  EXPECT_EQ(view->Text, "ツールバーを隠す");

  const fw::ScreenRect screen = fw::MainScreenAvailable();
  if (fw::ScreenCount() != 1) ExpectCaution("拡大にはメインスクリーンのサイズが適用されます。");
  w.SetBounds(120, 130, 600, 400);
  const int left = w.Left(), top = w.Top(), width = w.Width(), height = w.Height();
  Choose("WinZoom");
  EXPECT_EQ((std::vector<int>{w.Left(), w.Top(), w.Width(), w.Height()}),
            (std::vector<int>{screen.Left, screen.Top + 77, screen.Width, screen.Height - 77}));
  w.SetSize(500, 400);  // by hand: the next zoom still restores
  Choose("WinZoom");
  EXPECT_EQ((std::vector<int>{w.Left(), w.Top(), w.Width(), w.Height()}), (std::vector<int>{left, top, width, height}));

  EXPECT_TRUE(app->ChooseMenuItem("ViewAppear"));
  EXPECT_EQ(view->Text, "ツールバーを表示");
  if (fw::ScreenCount() != 1) ExpectCaution("拡大にはメインスクリーンのサイズが適用されます。");
  Choose("WinZoom");
  EXPECT_EQ(w.Top(), screen.Top + 22);
  EXPECT_EQ(w.Height(), screen.Height - 22);

  ListWin& other = NewDoc({"b"}, 1);
  w.Show();
  EXPECT_TRUE(app->ChooseMenuItem("WinBringAllFront"));
  EXPECT_EQ(app->FrontWindow(), &w);
  EXPECT_TRUE(other.Visible());

  EXPECT_TRUE(app->ChooseMenuItem("WinCollapse"));
  EXPECT_TRUE(w.Minimized());
}

}  // namespace
}  // namespace rowcol
