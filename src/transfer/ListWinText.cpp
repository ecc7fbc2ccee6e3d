// A document window built from a delimited text file: the grid sized to the counted
// columns, every column a plain text column 100 pixels wide, given the rows the reader
// made in one step, and redrawn once at the end. The document stays untitled, counts as
// changed and has nothing to undo.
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

bool ListWin::LoadFileText() {
  TextImportSettings& settings = *pImportSettings;
  std::shared_ptr<ImportedRows> read = std::move(settings.pRead);
  if (!read) read = std::make_shared<ImportedRows>(ReadImportRows(pIdxPath, settings));
  if (!read->result) {
    ShowImportFailure(pIdxPath, read->result);
    return false;
  }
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

  if (read->hasHeadings)
    for (int32_t c = 0; c < columns && c < static_cast<int32_t>(read->headings.size()); ++c)
      grid.SetHeading(c, read->headings[c]);
  const size_t rows = read->rows.Count();
  const bool unreadable = read->unreadable;
  grid.SetRows(std::move(read->rows));
  read.reset();
  grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
  grid.xDrawMode = drawMode;

  pPref[2] = static_cast<int32_t>(rows);
  grid.myHeadingIndex = -1;
  grid.ResetScroll();
  grid.DrawList();
  ShowDocumentSize(columns, static_cast<int32_t>(rows));
  pDateC = fw::Date::Now();
  pDateM = fw::Date::Now();
  wChanged(true);
  if (unreadable) LoadFileUnreadable(fw::FolderItem(pIdxPath));
  return true;
}
