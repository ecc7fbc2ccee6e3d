// Automatic insertion: the dialog run, the overwrite question, the undo entry with the
// parameters as the user confirmed them, the five generators and the replay on redo.
#include <algorithm>
#include <limits>
#include <vector>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Strings.h"
#include "settings/ListWinColIns.h"
#include "settings/ListWinExec.h"
#include "settings/SettingsNumbers.h"
#include "util/Caution.h"
#include "util/Convert.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

namespace {

const char* const kWeekdayNames[] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const kWeekdaySuffix = "曜日";

// Adds a leading zero when pad is set and the value is at most 9, so 3 becomes "03" and 12 stays
// "12".
std::string Padded(int32_t value, bool pad) { return (pad && value <= 9 ? "0" : "") + fw::Str(value); }

}  // namespace

// The 1-based row numbers are shown in the fields, and AutoInsRow reads them back as 0-based rows.
// The date fields start from gYY, gMM and gDD.
void ListWinExec::ShowRowInsDlg(int32_t firstRow, int32_t lastRow) {
  pDone = false;
  ListBoxEx& grid = *ListBoxS;
  ListWinColIns& dlg = TheListWinColIns();
  dlg.ColNo.SetText(fw::Str(grid.myHeadingIndex + 1));
  dlg.EditField1.SetText(fw::Str(firstRow + 1));
  dlg.EditField2.SetText(fw::Str(lastRow + 1));
  dlg.EditField21.SetText(fw::Str(gYY));
  dlg.EditField23.SetText(fw::Str(gMM));
  dlg.EditField25.SetText(fw::Str(gDD));
  // The row count goes into the dialog before it opens, so that 実行 can reject a range past the
  // document's end.
  dlg.pRowCount = grid.ListCount();
  dlg.ShowModalWithin(*pListWin);
  // The dialog took only a range of rows the document has.
  if (dlg.pReturn && dlg.RangeFits()) {
    const int32_t column = grid.myHeadingIndex;
    const int32_t from = dlg.FirstRow(), to = dlg.LastRow();
    const int32_t mode = dlg.Mode();
    // Only 固定文字列 with its 空白行のみ挿入 box skips the overwrite question, because in that mode no filled
    // cell is replaced.
    if (ShowRowInsDlg2(column, from, to, mode == 5 && dlg.CheckBox3.Value())) {
      // The undo entry is added before any generator runs, so the column's cells saved in it are
      // the ones from before the insertion.
      pListWin->yyAddUndo(kUndoAutoIns, ShowRowInsDlgUndo(dlg));
      switch (mode) {
        case 1:
          ShowRowIns1(column, from, to, TextToInt32(dlg.EditField11.Text()), TextToInt32(dlg.EditField12.Text()));
          break;
        case 2:
          ShowRowIns2(column, from, to, dlg.EditField21.Text(), dlg.EditField23.Text(), dlg.EditField24.Text(),
                      dlg.EditField25.Text(), dlg.CheckBox2.Value());
          break;
        case 3:
          ShowRowIns3(column, from, to, dlg.EditField21.Text(), dlg.EditField22.Text(), dlg.EditField23.Text(),
                      dlg.EditField24.Text(), dlg.EditField25.Text(), dlg.CheckBox2.Value());
          break;
        case 4:
          ShowRowIns4(column, from, to, dlg.PopupMenu1.ListIndex(), dlg.CheckBox1.Value());
          break;
        case 5:
          ShowRowIns5(column, from, to, dlg.EditField31.Text(), dlg.CheckBox3.Value());
          break;
        default:
          break;
      }
      // pDone is set only when the insertion really ran; a refused overwrite leaves it false.
      pDone = true;
    }
  }
  // The dialog is closed on every path, whether it was cancelled or confirmed.
  dlg.Close();
}

bool ListWinExec::ShowRowInsDlg2(int32_t column, int32_t firstRow, int32_t lastRow, bool onlyEmpty) {
  if (onlyEmpty) return true;
  bool found = false;
  // The scan stops at the first non-empty cell in the range.
  for (int32_t r = firstRow; r <= lastRow && !found; ++r) found = !ListBoxS->CellView(r, column).empty();
  if (!found) return true;
  // The insertion goes ahead only when gCautionDlg returns 1; any other answer leaves the column
  // as it is, with no undo entry.
  return gCautionDlg(pListWin, 2, "キャンセル", "実行", "", "既に文字列がセットされています。それでも実行しますか？",
                     "実行すると既存の文字列はクリアされ、挿入文字列に置き換わります。") == 1;
}

// Builds the text that ShowRowInsDlgRedo reads back. It starts with the mode and column, then the
// two row fields as typed, then each mode's own fields in the order its generator takes them.
// Typed values are escaped and a weekday index is written as a number.
std::string ListWinExec::ShowRowInsDlgUndo(const ListWinColIns& dlg) const {
  const int32_t column = ListBoxS->myHeadingIndex;
  std::string text;
  const std::string& t = gUsep2;
  auto field = [&](const std::string& value) { text += t + EscapeListValue(value); };
  auto flag = [&](bool value) { text += t + gConvBS(value, true); };
  // When no mode button is on, the text stays empty, but the column and its current cells are
  // still recorded.
  if (const int32_t mode = dlg.Mode(); mode > 0) {
    text += fw::Str(mode) + t + fw::Str(column);
    field(dlg.EditField1.Text());
    field(dlg.EditField2.Text());
    switch (mode) {
      case 1:
        field(dlg.EditField11.Text());
        field(dlg.EditField12.Text());
        break;
      case 2:
        field(dlg.EditField21.Text());
        field(dlg.EditField23.Text());
        field(dlg.EditField24.Text());
        field(dlg.EditField25.Text());
        flag(dlg.CheckBox2.Value());
        break;
      case 3:
        field(dlg.EditField21.Text());
        field(dlg.EditField22.Text());
        field(dlg.EditField23.Text());
        field(dlg.EditField24.Text());
        field(dlg.EditField25.Text());
        flag(dlg.CheckBox2.Value());
        break;
      case 4:
        text += t + fw::Str(dlg.PopupMenu1.ListIndex());
        flag(dlg.CheckBox1.Value());
        break;
      case 5:
        field(dlg.EditField31.Text());
        flag(dlg.CheckBox3.Value());
        break;
    }
  }
  return UndoAutoIns{column, text, pListWin->ListRemoveColUndo3(column)}.Payload();
}

// The pieces are read in the same order ShowRowInsDlgUndo writes them, counted from 1. For a 月日
// entry, 5 is the year, 6 the month, 7 the separator, 8 the day and 9 the pad flag.
void ListWinExec::ShowRowInsDlgRedo(const std::string& parameters) {
  const std::vector<std::string> pieces = fw::Split(parameters, gUsep2);
  // A missing piece reads as an empty string, so a short record gives empty or zero values rather
  // than reading past the end.
  auto field = [&](size_t k) { return k <= pieces.size() ? UnescapeValue(pieces[k - 1]) : std::string(); };
  auto number = [&](size_t k) { return TextToInt32(field(k)); };
  auto flag = [&](size_t k) { return gConvSB(field(k), true); };
  const int32_t column = number(2);
  const int32_t from = AutoInsRow(field(3)), to = AutoInsRow(field(4));
  switch (number(1)) {
    case 1: ShowRowIns1(column, from, to, number(5), number(6)); break;
    case 2: ShowRowIns2(column, from, to, field(5), field(6), field(7), field(8), flag(9)); break;
    case 3: ShowRowIns3(column, from, to, field(5), field(6), field(7), field(8), field(9), flag(10)); break;
    case 4: ShowRowIns4(column, from, to, number(5), flag(6)); break;
    case 5: ShowRowIns5(column, from, to, field(5), flag(6)); break;
    default: break;
  }
}

// The generators write only rows and columns the grid has: a redo of a record from a
// longer document writes what still exists.

void ListWinExec::ShowRowIns1(int32_t column, int32_t firstRow, int32_t lastRow, int32_t start, int32_t step) {
  ListBoxEx& grid = *ListBoxS;
  if (column < 0 || column >= grid.ColumnCount()) return;
  // Sixty-four bits: a long series never wraps round to negative numbers.
  for (int32_t r = std::max(firstRow, 0); r <= lastRow && r < grid.ListCount(); ++r)
    grid.SetCell(r, column, std::to_string(int64_t{start} + int64_t{step} * (int64_t{r} - firstRow)));
}

void ListWinExec::ShowRowIns2(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& year,
                              const std::string& month, const std::string& separator, const std::string& day,
                              bool pad) {
  ListBoxEx& grid = *ListBoxS;
  if (column < 0 || column >= grid.ColumnCount()) return;
  int32_t y = TextToInt32(year), m = TextToInt32(month), d = TextToInt32(day);
  // The loop begins at firstRow even when it is negative and advances the date on skipped rows, so
  // row r always gets the date r − firstRow days after the start. The year is used only for the
  // day count.
  for (int32_t r = firstRow; r <= lastRow && r < grid.ListCount(); ++r) {
    if (r >= 0) grid.SetCell(r, column, Padded(m, pad) + separator + Padded(d, pad));
    ShowRowIns32(y, m, d);
  }
}

void ListWinExec::ShowRowIns3(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& year,
                              const std::string& separator1, const std::string& month,
                              const std::string& separator2, const std::string& day, bool pad) {
  ListBoxEx& grid = *ListBoxS;
  if (column < 0 || column >= grid.ColumnCount()) return;
  int32_t y = TextToInt32(year), m = TextToInt32(month), d = TextToInt32(day);
  for (int32_t r = firstRow; r <= lastRow && r < grid.ListCount(); ++r) {
    if (r >= 0) grid.SetCell(r, column, fw::Str(y) + separator1 + Padded(m, pad) + separator2 + Padded(d, pad));
    ShowRowIns32(y, m, d);
  }
}

void ListWinExec::ShowRowIns4(int32_t column, int32_t firstRow, int32_t lastRow, int32_t weekday, bool suffix) {
  ListBoxEx& grid = *ListBoxS;
  if (column < 0 || column >= grid.ColumnCount()) return;
  // Maps any index into 0..6; for example, -1 gives ((−1 % 7) + 7) % 7 = 6, which is 土.
  int32_t index = ((weekday % 7) + 7) % 7;
  for (int32_t r = firstRow; r <= lastRow && r < grid.ListCount(); ++r) {
    if (r >= 0) grid.SetCell(r, column, std::string(kWeekdayNames[index]) + (suffix ? kWeekdaySuffix : ""));
    index = (index + 1) % 7;
  }
}

void ListWinExec::ShowRowIns5(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& text,
                              bool onlyEmpty) {
  ListBoxEx& grid = *ListBoxS;
  if (column < 0 || column >= grid.ColumnCount()) return;
  // With onlyEmpty set, only empty cells are written and filled ones keep their text.
  for (int32_t r = std::max(firstRow, 0); r <= lastRow && r < grid.ListCount(); ++r)
    if (!onlyEmpty || grid.CellView(r, column).empty()) grid.SetCell(r, column, text);
}

// Each increment is capped at the int32 maximum so it cannot overflow. If gDayCount(year, month)
// is 31, then day 31 becomes 32 and resets to 1. Month 12 then becomes 13, which rolls to month 1
// of the next year.
void ListWinExec::ShowRowIns32(int32_t& year, int32_t& month, int32_t& day) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  if (day < kMax) ++day;
  if (day > gDayCount(year, month)) {
    day = 1;
    if (month < kMax) ++month;
    if (month > 12) {
      if (year < kMax) ++year;
      month = 1;
    }
  }
}
