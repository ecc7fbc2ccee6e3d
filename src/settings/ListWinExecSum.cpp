// The column sum: the total of the selected column, over every row or over the rows of
// the highlighted block, shown in a notice and put on the clipboard.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Clipboard.h"
#include "settings/ColumnSum.h"
#include "settings/ListWinExec.h"
#include "util/Caution.h"

namespace {
// The caption that comes before a result summed over the highlighted block only.
const char* const kRangeTitle = "指定範囲の合計値 : ";
const char* const kColumnTitle = "列の合計値 : ";
const char* const kNoColumnInRange = "対象列の範囲が指定されていません。";
const char* const kRespecify = "再指定して下さい。";
const char* const kCopied = "計算結果はクリップボードにコピーされました。";
constexpr int kDecimalAlign = 3;
}  // namespace

void ListWinExec::Calc(bool useRange, int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn) {
  ListBoxEx& grid = *ListBoxS;
  const int32_t column = grid.myHeadingIndex;
  // With no selected column, or an index past the last column, nothing is summed or shown.
  if (column < 0 || column >= grid.ColumnCount()) return;
  int32_t first = 0, last = grid.ListCount() - 1;
  std::string title = kColumnTitle;
  if (useRange) {
    // The block must span the selected column; otherwise the user is asked to choose again.
    if (column < firstColumn || column > lastColumn) {
      gCautionDlg1(pListWin, kNoColumnInRange, kRespecify);
      return;
    }
    // Block rows are held inside the list; for example, rows -2 to 40 of a 10-row list sum rows 0
    // to 9.
    first = std::max(firstRow, 0);
    last = std::min(lastRow, grid.ListCount() - 1);
    title = kRangeTitle;
  }
  DecimalTotal total;
  for (int32_t r = first; r <= last; ++r) total.Add(grid.CellView(r, column));
  // Only a column whose alignment entry is 3 shows three decimals; columns past the end of tAlign
  // show the plain total.
  const std::string result =
      column < static_cast<int32_t>(grid.tAlign.size()) && grid.tAlign[column] == kDecimalAlign ? total.ThreeDecimals()
                                                                                                : total.Plain();
  gCautionDlg1(pListWin, title + result, kCopied);
  // The clipboard gets the number alone, without the title.
  fw::Clipboard::SetText(result);
}
