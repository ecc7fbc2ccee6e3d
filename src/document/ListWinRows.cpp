// Row commands of the document window: add, insert, remove, generate, delete all rows,
// delete everything, and the reset to an empty document they share with removing the
// last column. Each records its undo entry, changes the grid and ends with SetDone.
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "controls/TextInputDlg.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/ListWinUndo.h"
#include "history/UndoRecords.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/TextStream.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"
#include "util/FieldEscape.h"

namespace {

constexpr int32_t kMaxGenRows = 9999;
const char* const kSelectRow = "削除したい行を選択して下さい。";
const char* const kGenRowRange = "一回に作成できる行は1〜9999行です。";
const char* const kGenRowPrompt = "行数を入力して下さい。(1〜9999)";

}  // namespace

void ListWin::FillRow(int32_t row, const std::string& rowText) {
  if (rowText.empty()) return;
  std::vector<std::string> fields = fw::Split(rowText, gUsep2);
  int32_t columns = ListBox1->ColumnCount();
  for (int32_t c = 0; c < columns; ++c) {
    std::string field = c < static_cast<int32_t>(fields.size()) ? fields[c] : std::string();
    if (CellKind(c) == 1)
      ListBox1->SetCellCheck(row, c, gConvSB(field, true));
    else
      ListBox1->SetCell(row, c, UnescapeValue(field));
  }
}

void ListWin::AppendRowHeights(int32_t count) {
  ListBox1->myRowHeight.insert(ListBox1->myRowHeight.end(), count, ListBox1->DefaultRowHeight());
}

void ListWin::ListAddRow(const std::string& rowText) {
  yyAddUndo(kUndoAddRow, UndoAddRow{}.Payload());
  ListBox1->AddRow();
  AppendRowHeights(1);
  FillRow(ListBox1->LastIndex(), rowText);
  SetDone();
}

void ListWin::ListInsRow(const std::string& rowText) {
  int32_t r = ListBox1->ListIndex();
  int32_t placed;
  if (r >= 0) {
    ListBox1->InsertRow(r);
    AppendRowHeights(1);
    placed = r;
    yyAddUndo(kUndoInsRow, UndoInsRow{r}.Payload());
  } else if (focus_.PosCellRow() >= 0) {
    placed = focus_.PosCellRow();
    ListBox1->InsertRow(placed);
    AppendRowHeights(1);
    yyAddUndo(kUndoInsRow, UndoInsRow{placed}.Payload());
  } else {
    ListBox1->AddRow();
    AppendRowHeights(1);
    placed = ListBox1->LastIndex();
    yyAddUndo(kUndoAddRow, UndoAddRow{}.Payload());
  }
  FillRow(placed, rowText);
  SetDone();
}

std::string ListWin::ListRemoveRowUndo(int32_t row) {
  UndoRemoveRow record{.row = row};
  int32_t columns = DocColumnCount();
  for (int32_t c = 0; c < columns; ++c) {
    if (c > 0) record.cells += gUsep2;
    record.cells += EscapeListValue(RecordedCell(row, c));
  }
  // A row of its own height comes back as high as it was.
  const int32_t height = ListBox1->RowHeightAt(row);
  if (height != ListBox1->DefaultRowHeight()) record.height = height;
  return record.Payload();
}

// The grid keeps no row selection of its own (its change event drops it at once), so a
// user could never remove a row. The row picked with "行を選択", or else the row of the
// cell being edited, stands for the selection, as the edited row does for inserting.
int32_t ListWin::RowToRemove() const {
  const int32_t selected = ListBox1->ListIndex();
  if (selected >= 0) return selected;
  const int32_t lastColumn = ListBox1->ColumnCount() - 1;
  if (block_.IsWholeRow(lastColumn) && block_.StRow() < ListBox1->ListCount()) return block_.StRow();
  return focus_.PosCellRow() < ListBox1->ListCount() ? focus_.PosCellRow() : -1;
}

bool ListWin::ListRemoveRow() {
  int32_t r = RowToRemove();
  if (r < 0) {
    pCautionDlg1(this, kSelectRow, "");
    return false;
  }
  yyAddUndo(kUndoRemoveRow, ListRemoveRowUndo(r));
  ListBox1->RemoveRow(r);
  if (!ListBox1->myRowHeight.empty()) ListBox1->myRowHeight.pop_back();
  SetDone();
  return true;
}

void ListWin::ListGenRow() {
  pActiveSheet = true;
  class TextInputDlg& dlg = TextInputDlg();
  dlg.StaticText1.SetText(kGenRowPrompt);
  dlg.EditField1.SetText("");
  dlg.ShowModalWithin(*this);
  std::optional<int32_t> n = -1;
  if (dlg.pReturn) n = CountFromText(dlg.EditField1.Text());
  dlg.Close();
  pActiveSheet = false;

  if (n && *n < 0) return;
  if (!n || *n < 1 || *n > kMaxGenRows) {
    pCautionDlg1(this, kGenRowRange, "");
    return;
  }
  yyAddUndo(kUndoGenRows, UndoGenRows{*n}.Payload());
  ListBox1->AddRows(*n);
  AppendRowHeights(*n);
  SetDone();
}

void ListWin::ListDelAllRow() {
  // A redo deletes again without a new snapshot: the record's own still holds the rows.
  const bool replaying = UndoReplaying();
  std::string snapshot = replaying ? std::string() : yyColRowSave(false);
  if (!replaying && snapshot.empty()) return;
  yyAddUndo(kUndoDelAllRows, UndoDelAllRows{snapshot}.Payload());
  ListBox1->DeleteAllRows();
  ListBox1->myRowHeight.clear();
  SetDone();
}

void ListWin::ListDelAll() {
  const bool replaying = UndoReplaying();
  std::string snapshot = replaying ? std::string() : yyColRowSave(true);
  if (!replaying && snapshot.empty()) return;
  yyAddUndo(kUndoDelAll, UndoDelAll{snapshot}.Payload());
  ListDelAll2();
  wChanged(true);
}

void ListWin::ListDelAll2() {
  for (int32_t c = 0; c < ListBox1->ColumnCount(); ++c) ListBox1->SetHeading(c, "");
  ListBox1->DeleteAllRows();
  ListBox1->myRowHeight.clear();
  head->Column = false;
  head->DrawCanvas();
  ResetGridToPlaceholder();
  ShowDocumentSize(0, 0);
  ListBox1->DrawList();
}
