// Column commands of the document window: add, generate, insert, remove, clear one or
// all, fill from a value list and set every checkbox. Each that the user starts records
// its undo entry before it changes the grid.
#include <optional>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "controls/TextInputDlg.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/BinaryStream.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"
#include "util/FieldEscape.h"

namespace {

constexpr int32_t kMaxColumns = 64;
const char* const kAddColLimit = "作成できる列は最大64列迄です。";
const char* const kGenColLimit = "作成できる列は最大６４列迄です。";
const char* const kGenColPrompt = "列数を入力して下さい。(総計64迄)";
const char* const kInsertNeedsRows = "行がないと、挿入はできません。";
const char* const kSelectColumnToRemove = "削除したい列を選択して下さい。";

}  // namespace

const char* const kSelectColumn = "列を指定して下さい。";

int32_t ListWin::DocColumnCount() const { return head->Column ? ListBox1->ColumnCount() : 0; }

int32_t ListWin::SelectedColumn() const {
  int32_t c = ListBox1->myHeadingIndex;
  return c >= 0 && c < DocColumnCount() ? c : -1;
}

std::string ListWin::RecordedCell(int32_t row, int32_t column) {
  if (CellKind(column) == 1) return gConvBS(ListBox1->CellCheck(row, column), true);
  // The editor's text reaches the cell only when the editing ends, which may come after
  // the record is taken; an undo has to give back what the user saw.
  if (fw::CellEditor* editor = ListBox1->ActiveCell())
    if (ListBox1->EditRow() == row && ListBox1->EditColumn() == column) return editor->Text();
  return ListBox1->Cell(row, column);
}

void ListWin::AddOneColumn(const std::string& settings, const std::string& cells) {
  if (!head->Column) {
    ListBox1->AddColumn0(settings, cells);
    head->Column = true;
  } else {
    ListBox1->AddColumn(settings, cells);
  }
}

bool ListWin::ListAddCol(const std::string& settings, const std::string& cells) {
  // The limit is the user's: a document opened or imported with more columns gets back
  // by Undo and Redo every column it had.
  if (!UndoReplaying() && ListBox1->ColumnCount() > kMaxColumns - 1) {
    pCautionDlg1(this, kAddColLimit, "");
    return false;
  }
  yyAddUndo(kUndoAddCol, UndoAddCol{}.Payload());
  AddOneColumn(settings, cells);
  head->DrawCanvas();
  SetDone();
  return true;
}

void ListWin::ListGenCol() {
  pActiveSheet = true;
  class TextInputDlg& dlg = TextInputDlg();
  dlg.StaticText1.SetText(kGenColPrompt);
  dlg.EditField1.SetText("");
  dlg.ShowModalWithin(*this);
  bool added = false;
  if (dlg.pReturn) {
    std::optional<int32_t> n = CountFromText(dlg.EditField1.Text());
    // In 64 bits, so that a huge count cannot wrap round into an acceptable total.
    if (!n || *n < 1 || int64_t{DocColumnCount()} + *n > kMaxColumns) {
      pCautionDlg1(this, kGenColLimit, "");
    } else {
      yyAddUndo(kUndoGenCols, UndoGenCols{*n}.Payload());
      for (int32_t i = 0; i < *n; ++i) AddOneColumn("", "");
      head->DrawCanvas();
      added = true;
    }
  }
  dlg.Close();
  pActiveSheet = false;
  if (added) SetDone();
}

bool ListWin::ListInsCol(const std::string& settings, const std::string& cells) {
  // A replay may put a removed last column back at the end, one past the last.
  const int32_t heading = ListBox1->myHeadingIndex;
  int32_t col = UndoReplaying() && heading == DocColumnCount() && head->Column ? heading : SelectedColumn();
  if (col < 0) {
    pCautionDlg1(this, kSelectColumn, "");
    return false;
  }
  // A replay puts back a column removed from a document without rows as well.
  if (ListBox1->ListCount() <= 0 && !UndoReplaying()) {
    pCautionDlg1(this, kInsertNeedsRows, "");
    return false;
  }
  if (!UndoReplaying() && DocColumnCount() >= kMaxColumns) {
    pCautionDlg1(this, kAddColLimit, "");
    return false;
  }
  yyAddUndo(kUndoInsCol, UndoInsCol{col}.Payload());
  DmyField->SetFocus();
  ListBox1->SetListIndex(-1);
  if (block_.Shown()) {
    block_.Clear();
    ListBox1Refresh(-1, -1, 0, 0);
  }
  ListBox1->InsertColumn(col, settings, cells);
  head->DrawCanvas();
  SetDone();
  return true;
}

std::string ListWin::ListRemoveColUndo() {
  int32_t c = ListBox1->myHeadingIndex;
  return UndoClearCol{.column = c, .settings = ListRemoveColUndo2(c), .cells = ListRemoveColUndo3(c)}.Payload();
}

std::string ListWin::ListRemoveColUndo2(int32_t c) {
  const ListBoxEx& g = *ListBox1;
  const std::string& s = gUsep2;
  const Color& colour = g.tColors[c];
  return fw::Str(g.ColumnWidth[c]) + s + fw::Str(g.tAlign[c]) + s + fw::Str(g.tAlignOff[c]) + s +
         gConvBS(g.tAlignOffA[c], true) + s + fw::Str(colour.r) + s + fw::Str(colour.g) + s +
         fw::Str(colour.b) + s + gConvBS(g.myBold[c], true) + s + gConvBS(g.myItalic[c], true) + s +
         gConvBS(g.myUnderline[c], true) + s + fw::Str(g.myCellKind[c]) + s + EscapeListValue(g.Heading(c));
}

std::string ListWin::ListRemoveColUndo3(int32_t c) {
  std::string text;
  int32_t rows = ListBox1->ListCount();
  for (int32_t r = 0; r < rows; ++r) {
    if (r > 0) text += gUsep2;
    text += EscapeListValue(RecordedCell(r, c));
  }
  return text;
}

bool ListWin::ListRemoveCol() {
  int32_t col = SelectedColumn();
  if (col < 0) {
    pCautionDlg1(this, kSelectColumnToRemove, "");
    return false;
  }
  // The row count too: removing the only column takes every row with it, and a list of
  // values cannot tell one empty row from none.
  const int32_t heading = ListBox1->myHeadingIndex;
  yyAddUndo(kUndoRemoveCol, UndoRemoveCol{heading, ListRemoveColUndo2(heading), ListRemoveColUndo3(heading),
                                          ListBox1->ListCount()}.Payload());
  if (ListBox1->ColumnWidth.size() == 1) {
    ListDelAll2();
    wChanged(true);
    return true;
  }
  ListBox1->RemoveColumn(col);
  head->DrawCanvas();
  SetDone();
  return true;
}

void ListWin::EmptyEditor() {
  if (fw::CellEditor* editor = ListBox1->ActiveCell()) {
    focus_.SetEditorSync(true);
    editor->SetText("");
    focus_.SetEditorSync(false);
  }
}

void ListWin::ListClearCol() {
  int32_t col = SelectedColumn();
  if (col < 0) return;
  yyAddUndo(kUndoClearCol, ListRemoveColUndo());
  ListBox1->ClearColumnCells(col, CellKind(col) == 1);
  if (col == focus_.PosCol()) EmptyEditor();
  wChanged(true);
  ListBox1->DrawList();
}

void ListWin::ListClearAll() {
  const bool replaying = UndoReplaying();
  std::string snapshot = replaying ? std::string() : yyCellSave();
  if (!replaying && snapshot.empty()) return;
  yyAddUndo(kUndoClearAll, UndoClearAll{snapshot}.Payload());
  std::vector<bool> checks(DocColumnCount());
  for (int32_t c = 0; c < DocColumnCount(); ++c) checks[c] = CellKind(c) == 1;
  ListBox1->ClearAllCells(checks);
  EmptyEditor();
  wChanged(true);
  ListBox1->DrawList();
}

void ListWin::ListFillCol(const std::string& values) {
  int32_t col = SelectedColumn();
  if (col < 0) return;
  std::vector<std::string> fields = fw::Split(values, gUsep2);
  bool check = CellKind(col) == 1;
  int32_t rows = ListBox1->ListCount();
  for (int32_t r = 0; r < rows; ++r) {
    std::string value = r < static_cast<int32_t>(fields.size()) ? fields[r] : std::string();
    if (check)
      ListBox1->SetCellCheck(r, col, gConvSB(value, true));
    else
      ListBox1->SetCell(r, col, UnescapeValue(value));
  }
}

void ListWin::CheckAllCell(bool value) {
  int32_t col = SelectedColumn();
  if (col < 0) return;
  yyAddUndo(kUndoCheckAll, UndoCheckAll{col, value, ListRemoveColUndo3(col)}.Payload());
  int32_t rows = ListBox1->ListCount();
  for (int32_t r = 0; r < rows; ++r) ListBox1->SetCellCheck(r, col, value);
  wChanged(true);
  ListBox1Refresh(-1, -1, 0, 0);
}
