#include "app/FindWin.h"

#include <algorithm>

#include "app/MenuBar1.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "controls/ReusedDialog.h"
#include "document/ListWin.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ScrollBar.h"
#include "platform/TextFinder.h"
#include "util/Caution.h"
#include "util/Globals.h"

namespace {

const char* const kNoTarget = "対象ウィンドウがみつかりません。";
const char* const kNotFound = "検索文字列は、見つかりませんでした。";

// Only document windows have this minimum width; it is how the target is told apart.
constexpr int kDocumentMinWidth = 420;

}  // namespace

FindWin::FindWin()
    : fw::Window(fw::WindowKind::Document),
      EditField1(*this),
      StaticText1(*this, "検索文字列"),
      PushButton1(*this, "検索"),
      PushButton2(*this, "次を検索") {
  SetTitle("検索");
  Resizable = false;
  StandsOverDocuments = true;
  SetBounds(Left(), Top(), 450, 100);
  EditField1.Name = "EditField1";
  EditField1.SetBounds(90, 15, 330, 21);
  EditField1.SetFont("Osaka", 12);
  EditField1.TextChange = [this] { EditField1_TextChange(); };
  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(7, 17, 75, 21);
  StaticText1.SetAlignment(fw::Label::AlignRight);
  StaticText1.SetTextSize(12);
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(274, 60, 70, 20);
  PushButton1.SetDefault(true);
  PushButton1.SetEnabled(false);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(356, 60, 70, 20);
  PushButton2.SetEnabled(false);
  PushButton2.Action = [this] { PushButton2_Action(); };
  AddMenuHandlers();
  Show();
  EditField1.SetFocus();
}

void FindWin::AddMenuHandlers() {
  AddMenuHandler("FileClose", [this] { return FileClose_Action(); });
  AddMenuHandler("OpFindNext", [this] { return OpFindNext_Action(); });
}

void FindWin::Event_EnableMenuItems() {
  FileClose()->Enabled = true;
  OpFindNext()->Enabled = true;
}

bool FindWin::FileClose_Action() {
  Close();
  return false;
}

bool FindWin::OpFindNext_Action() {
  DoFindNext();
  return false;
}

void FindWin::PushButton1_Action() { DoFind(); }

void FindWin::PushButton2_Action() { DoFindNext(); }

void FindWin::EditField1_TextChange() {
  const bool empty = EditField1.Text().empty();
  PushButton1.SetEnabled(!empty);
  PushButton2.SetEnabled(false);
}

// With no document open the user learns that once; "not found" on top of it would
// only suggest a search took place.
void FindWin::DoFind() {
  pCnt = 0;
  pStCol = 0;
  pStRow = 0;
  if (!ChkWinPresent()) return;
  if (TargetBusy()) return;
  FindContentCurrent();
  if (pCnt == 0) gCautionDlg1(this, kNotFound, "");
}

void FindWin::DoFindNext() {
  pCnt = 0;
  if (!ChkWinPresent()) return;
  if (TargetBusy()) return;
  FindContentCurrent();
  if (pCnt == 0) gCautionDlg1(this, kNotFound, "");
}

bool FindWin::ChkWinPresent() {
  const std::vector<fw::Window*> windows = fw::Application::Current()->Windows();
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i]->MinWidth == kDocumentMinWidth && dynamic_cast<ListWin*>(windows[i])) {
      pWin = static_cast<int32_t>(i);
      return true;
    }
  }
  gCautionDlg1(this, kNoTarget, "");
  return false;
}

// A window busy with a step of its own (printing) keeps its cells as they are until the
// step ends: a find would open a cell there and commit what was typed into it.
bool FindWin::TargetBusy() const {
  ListWin* target = Target();
  if (!target || !target->Busy()) return false;
  fw::Beep();
  return true;
}

ListWin* FindWin::Target() const {
  const std::vector<fw::Window*> windows = fw::Application::Current()->Windows();
  if (pWin < 0 || pWin >= static_cast<int32_t>(windows.size())) return nullptr;
  return dynamic_cast<ListWin*>(windows[static_cast<size_t>(pWin)]);
}

void FindWin::FindContentCurrent() {
  ListWin* target = Target();
  if (!target) return;
  const ListWin::TypedTextScope typed(*target);
  ListBoxEx& grid = *target->ListBox1;
  // Nothing can change the grid or the field while one step runs, so the text is
  // prepared once for every cell.
  const fw::TextFinder finder(EditField1.Text());
  const int32_t rows = grid.ListCount();
  const int32_t columns = target->DocColumnCount();
  bool examined = false;
  int32_t firstColumn = pStCol;
  for (int32_t row = pStRow; row < rows; ++row, firstColumn = 0) {
    for (int32_t col = firstColumn; col < columns; ++col) {
      if (!finder.In(grid.CellView(row, col))) {
        examined = true;
        continue;
      }
      target->Show();
      target->SetCurrentCell(row, col);
      grid.EditCell(row, col);
      // The cell opens as it does when the keys move into it: in its column's alignment.
      target->SetCellProp(row, col, 0, 0);
      const int left = grid.ColumnLeft(col);
      if (left < 0 || left + grid.ColumnWidthPixels(col) > grid.Width()) {
        target->hscrollbar->SetValue(std::max(0, grid.ScrollPositionX() + left));
        target->hscrollbar_ValueChanged();
      }
      ++pCnt;
      pStCol = col + 1;
      pStRow = row;
      PushButton2.SetEnabled(true);
      gFindNext = true;
      return;
    }
  }
  if (examined) {
    PushButton2.SetEnabled(false);
    gFindNext = false;
  }
}

class FindWin& FindWin() { return ReusedDialog<class FindWin>(); }
