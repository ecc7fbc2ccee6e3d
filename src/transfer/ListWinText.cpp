// A document window built from a delimited text file: the grid sized to the counted
// columns, every column a plain text column 100 pixels wide, filled row by row as the
// reader hands the rows on, and redrawn once at the end. The document stays untitled,
// counts as changed and has nothing to undo.
#include <algorithm>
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

// Rows are added to the grid this many at a time, so that its scroll range is worked
// out once per batch rather than once per row.
constexpr size_t kRowBatch = 4096;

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

  std::vector<std::vector<std::string>> batch;
  batch.reserve(kRowBatch);
  auto flush = [&] {
    if (batch.empty()) return;
    const int first = grid.ListCount();
    grid.AddRows(static_cast<int>(batch.size()));
    for (size_t r = 0; r < batch.size(); ++r) {
      std::vector<std::string>& fields = batch[r];
      for (int32_t c = 0; c < columns; ++c)
        if (!fields[c].empty()) grid.SetCell(first + static_cast<int>(r), c, fields[c]);
    }
    grid.myRowHeight.insert(grid.myRowHeight.end(), batch.size(), grid.DefaultRowHeight());
    batch.clear();
  };
  ImportSink sink;
  sink.Headings = [&](std::vector<std::string>& fields) {
    for (int32_t c = 0; c < columns; ++c) grid.SetHeading(c, fields[c]);
  };
  sink.Row = [&](std::vector<std::string>& fields) {
    batch.push_back(std::move(fields));
    if (batch.size() == kRowBatch) flush();
  };
  const fw::FileResult read = ReadImportText(pIdxPath, settings, columns, sink);
  flush();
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
