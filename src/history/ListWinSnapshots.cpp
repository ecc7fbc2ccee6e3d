// Snapshot files of the whole grid: every cell's value (clearing all cells, a block
// paste) and all columns and rows (deleting all rows, deleting everything). Writers
// walk the grid straight into the file; loaders fill the grid in one pass and redraw
// once, so that undoing such an operation on a large document stays quick.
#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/SnapshotReader.h"
#include "history/SnapshotWriter.h"
#include "history/UndoFolder.h"
#include "platform/ChunkReader.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "storage/StoredNumber.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

fw::FolderItem ListWin::NewUndoSnapshot() { return undo->pUndoTempFolder.NewSnapshot(); }

std::unique_ptr<fw::ChunkReader> OpenSnapshot(const std::string& path) {
  fw::FolderItem file = UndoFolder::SnapshotAt(path);
  if (!file.IsValid()) return nullptr;
  std::unique_ptr<fw::ChunkReader> in = fw::ChunkReader::Open(file);
  if (!in) fw::MsgBox(kTempStreamOpenFailed);
  return in;
}

void ListWin::UndoSnapshotFailed() { fw::MsgBox(kTempStreamFailed); }

std::string ListWin::ColumnSettingsLine(int32_t column) {
  // Only the heading can hold a line break; its tabs are escaped already.
  std::string settings = ListRemoveColUndo2(column);
  if (settings.find_first_of("\r\n") == std::string::npos) return settings;
  return fw::ReplaceAll(fw::ReplaceAll(settings, "\r", "\x1br"), "\n", "\x1bn");
}

std::string ListWin::yyCellSave() {
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  SnapshotWriter out(file);
  ListBoxEx& grid = *ListBox1;
  const int32_t rows = grid.ListCount(), columns = DocColumnCount();
  std::vector<bool> isCheck(std::max(columns, 0));
  for (int32_t c = 0; c < columns; ++c) isCheck[c] = CellKind(c) == 1;
  const int32_t editRow = grid.ActiveCell() ? grid.EditRow() : -1;
  std::string recorded;
  std::vector<std::string_view> views(std::max(columns, 0));
  for (int32_t r = 0; out.Ok() && r < rows; ++r) {
    grid.RowViews(r, views.data(), columns);
    for (int32_t c = 0; c < columns; ++c) {
      // Only a cell being edited and checkbox cells need RecordedCell's slower way.
      std::string_view value = views[c];
      if (isCheck[c] || r == editRow) value = recorded = RecordedCell(r, c);
      out.WriteValue(value);
    }
  }
  if (!out.Close()) {
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyCellLoad(const std::string& path) {
  std::unique_ptr<fw::ChunkReader> in = OpenSnapshot(path);
  if (!in) return false;
  ListBoxEx& grid = *ListBox1;
  const int32_t rows = grid.ListCount(), columns = DocColumnCount();
  if (rows <= 0 || columns <= 0) return true;
  std::vector<bool> isCheck(columns);
  for (int32_t c = 0; c < columns; ++c) isCheck[c] = CellKind(c) == 1;
  fw::CellEditor* editor = grid.ActiveCell();
  SnapshotReader reader(*in);
  std::vector<std::string_view> values(columns);
  std::vector<std::string> kept(columns);  // checkbox columns keep their texts
  for (int32_t r = 0; r < rows; ++r) {
    const std::vector<std::string_view>& read = reader.ReadRow(columns);
    const int32_t count = static_cast<int32_t>(read.size());
    for (int32_t c = 0; c < count; ++c) {
      if (isCheck[c]) {
        grid.SetCellCheck(r, c, read[c] == "true");
        kept[c] = grid.Cell(r, c);
        values[c] = kept[c];
      } else {
        values[c] = read[c];
      }
    }
    grid.SetCells(r, 0, values.data(), count);
    if (editor && r == pPosCellRow && grid.EditRow() == r && pPosCellCol >= 0 && pPosCellCol < count &&
        grid.EditColumn() == pPosCellCol && !isCheck[pPosCellCol]) {
      pEditorSync = true;
      editor->SetText(std::string(values[pPosCellCol]));
      pEditorSync = false;
    }
    if (count < columns) break;
  }
  if (reader.Failed()) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  ListBox1Refresh(-1, -1, 0, 0);
  return true;
}

std::string ListWin::yyColRowSave(bool withSettings) {
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  SnapshotWriter out(file);
  const int32_t columns = DocColumnCount(), rows = ListBox1->ListCount();
  out.WriteLine(fw::Str(columns));
  out.WriteLine(fw::Str(rows));
  for (int32_t c = 0; withSettings && c < columns; ++c) out.WriteLine(ColumnSettingsLine(c));
  // The cells go straight from the grid into the file's buffer; only a cell being
  // edited and checkbox cells take RecordedCell's slower way.
  ListBoxEx& grid = *ListBox1;
  std::vector<bool> isCheck(std::max(columns, 0));
  for (int32_t c = 0; c < columns; ++c) isCheck[c] = CellKind(c) == 1;
  const int32_t editRow = grid.ActiveCell() ? grid.EditRow() : -1;
  const std::string_view separator = gUsep2;
  std::vector<std::string_view> views(std::max(columns, 0));
  for (int32_t r = 0; out.Ok() && r < rows; ++r) {
    grid.RowViews(r, views.data(), columns);
    for (int32_t c = 0; c < columns; ++c) {
      if (c > 0) out.Write(separator);
      if (isCheck[c] || r == editRow) out.WriteLineValue(RecordedCell(r, c));
      else out.WriteLineValue(views[c]);
    }
    out.EndLine();
  }
  if (!out.Close()) {
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyColRowLoad(bool withSettings, const std::string& path) {
  std::unique_ptr<fw::ChunkReader> in = OpenSnapshot(path);
  if (!in) return false;
  ListBoxEx& grid = *ListBox1;
  int32_t columns = 0, rows = 0, width = 0, added = 0;
  int64_t lineNo = 0;
  std::vector<bool> isCheck;
  std::vector<std::string_view> cells;
  std::vector<std::pair<int32_t, int32_t>> checked;
  std::deque<std::string> unescaped;

  auto take = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const int64_t n = lineNo++;
    if (n == 0) {
      columns = StoredInt32(line);
      return;
    }
    if (n == 1) {
      rows = StoredInt32(line);
      return;
    }
    if (withSettings && n - 2 < columns) {
      if (n == 2) {
        grid.AddColumn0(std::string(line), "");
        head->Column = true;
      } else {
        grid.AddColumn(std::string(line), "");
      }
      return;
    }
    if (added + static_cast<int32_t>(cells.size() / std::max(width, 1)) >= rows) return;
    if (isCheck.empty()) {
      width = DocColumnCount();
      isCheck.resize(std::max(width, 1));
      for (int32_t c = 0; c < width; ++c) isCheck[c] = CellKind(c) == 1;
    }
    if (width <= 0) return;
    const int32_t r = static_cast<int32_t>(cells.size() / width);
    cells.resize(cells.size() + width);
    std::string_view* row = cells.data() + static_cast<size_t>(r) * width;
    size_t start = 0;
    for (int32_t c = 0; c < width && start <= line.size(); ++c) {
      size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) tab = line.size();
      const std::string_view value = line.substr(start, tab - start);
      start = tab + 1;
      if (isCheck[c]) {
        if (value == "true") checked.emplace_back(r, c);
      } else {
        row[c] = HasEscapes(value) ? std::string_view(unescaped.emplace_back(UnescapeValue(value))) : value;
      }
    }
  };
  // The rows of one chunk of the file go in at once: texts in one fill, checkboxes after.
  auto flush = [&]() {
    if (width <= 0 || cells.empty()) return;
    const int32_t first = grid.ListCount();
    const int32_t count = static_cast<int32_t>(cells.size() / width);
    grid.AddRowsFromCells(cells, width);
    for (const auto& [r, c] : checked) grid.SetCellCheck(first + r, c, true);
    AppendRowHeights(count);
    added += count;
    cells.clear();
    checked.clear();
    unescaped.clear();
  };

  // Lines are cut at line feeds (a text's own line breaks are escaped); a line that
  // runs over the end of a chunk is carried into the next.
  std::string chunk, buffer;
  while (in->Next(chunk)) {
    buffer += chunk;
    std::string_view rest(buffer);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
      take(rest.substr(0, end));
    flush();
    buffer.erase(0, buffer.size() - rest.size());
  }
  if (!buffer.empty()) take(buffer);
  flush();
  head->DrawCanvas();
  SetDone();
  // What was read stays: the rows before the failure are the user's and cannot be re-read.
  if (in->Failed()) fw::MsgBox(kTempStreamOpenFailed);
  return true;
}
