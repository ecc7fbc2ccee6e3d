// A document window built from a delimited text file: the grid sized to the counted
// columns, every column a plain text column 100 pixels wide, filled row by row as the
// reader hands the rows on, and redrawn once at the end. The document stays untitled,
// counts as changed and has nothing to undo.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "platform/System.h"
#include "transfer/TextImport.h"
#include "transfer/TextImportReader.h"
#include "util/Convert.h"

namespace {

// Rows the file gained after it was counted are added this many at a time, so that the
// grid's scroll range is worked out once per batch rather than once per row.
constexpr int kRowBatch = 4096;

}  // namespace

bool ListWin::LoadFileText() {
  const TextImportSettings& settings = *pImportSettings;
  ListBoxEx& grid = *ListBox1;
  const int32_t columns = std::max<int32_t>(1, fw::CountFields(settings.pImportHeadString, ","));
  const int drawMode = grid.xDrawMode;
  grid.xDrawMode = -1;

  pPref[1] = columns;
  grid.SetColumnCount(columns);
  ApplyDocumentFont();
  head->Column = true;
  grid.ColumnWidth.assign(static_cast<size_t>(columns), grid.ColumnWidthDefault);
  grid.totWidth = grid.ColumnWidthDefault * columns;
  grid.SetWidthsText();
  pRinfo.assign(static_cast<size_t>(columns), 0);
  grid.RedimArrays(0, columns - 1);

  // Room for the rows the count saw is made at once; should the file have grown
  // since, more is made a batch at a time, and what is left over goes at the end.
  int filled = 0;
  grid.AddRows(static_cast<int>(std::clamp<int64_t>(settings.pLineCount - (settings.pImportHead ? 1 : 0), 0,
                                                    std::numeric_limits<int>::max() / 2)));
  ImportSink sink;
  sink.Headings = [&](std::vector<std::string>& fields) {
    for (int32_t c = 0; c < columns; ++c) grid.SetHeading(c, fields[c]);
  };
  sink.RowView = [&](const std::vector<std::string_view>& fields) {
    if (filled == grid.ListCount()) grid.AddRows(kRowBatch);
    for (int32_t c = 0; c < columns; ++c)
      if (!fields[c].empty()) grid.SetCell(filled, c, fields[c]);
    ++filled;
  };
  const fw::FileResult read = ReadImportText(pIdxPath, settings, columns, sink);
  while (grid.ListCount() > filled) grid.RemoveRow(grid.ListCount() - 1);
  grid.myRowHeight.assign(static_cast<size_t>(filled), grid.DefaultRowHeight());
  grid.xDrawMode = drawMode;
  if (!read) {
    ShowImportFailure(pIdxPath, read);
    return false;
  }

  const int32_t rows = grid.ListCount();
  pPref[2] = rows;
  grid.myHeadingIndex = -1;
  grid.ResetScroll();
  grid.DrawList();
  ShowDocumentSize(columns, rows);
  pDateC = fw::Date::Now();
  pDateM = fw::Date::Now();
  wChanged(true);
  return true;
}
