// Snapshot files of the whole grid: every cell's value (clearing all cells, a block
// paste) and all columns and rows (deleting all rows, deleting everything). Writers
// walk the grid straight into the file; loaders fill the grid in one pass and redraw
// once, so that undoing such an operation on a large document stays quick.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/SnapshotWriter.h"
#include "history/UndoFolder.h"
#include "platform/BinaryStream.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

namespace {

// The lines of a text snapshot, without their ends; the text must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

int32_t LineNumber(const std::vector<std::string_view>& lines, size_t i) {
  return i < lines.size() ? static_cast<int32_t>(fw::Val(std::string(lines[i]))) : 0;
}

std::unique_ptr<fw::TextInputStream> OpenTextSnapshot(const std::string& path) {
  fw::FolderItem file = UndoFolder::SnapshotAt(path);
  if (!file.IsValid()) return nullptr;
  std::unique_ptr<fw::TextInputStream> in = fw::TextInputStream::Open(file);
  if (!in) fw::MsgBox(kTempStreamOpenFailed);
  return in;
}

}  // namespace

fw::FolderItem ListWin::NewUndoSnapshot() { return undo->pUndoTempFolder.NewSnapshot(); }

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
  const int32_t rows = ListBox1->ListCount(), columns = DocColumnCount();
  for (int32_t r = 0; out.Ok() && r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const std::string value = RecordedCell(r, c);
      out.WriteInt32(static_cast<int32_t>(value.size()));
      out.Write(value);
    }
  }
  if (!out.Close()) {
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyCellLoad(const std::string& path) {
  fw::FolderItem file = UndoFolder::SnapshotAt(path);
  if (!file.IsValid()) return false;
  std::unique_ptr<fw::BinaryStream> in = fw::BinaryStream::Open(file);
  if (!in) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  ListBoxEx& grid = *ListBox1;
  const int32_t rows = grid.ListCount(), columns = DocColumnCount();
  fw::CellEditor* editor = grid.ActiveCell();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t length = in->ReadInt32();
      if (in->ReadError() || length < 0 || length > in->Length() - in->Position()) {
        r = rows;
        break;
      }
      const std::string value = in->Read(length);
      if (CellKind(c) == 1) {
        grid.SetCellCheck(r, c, value == "true");
        continue;
      }
      grid.SetCell(r, c, value);
      if (editor && r == pPosCellRow && c == pPosCellCol && grid.EditRow() == r && grid.EditColumn() == c) {
        pEditorSync = true;
        editor->SetText(value);
        pEditorSync = false;
      }
    }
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
  std::string line;
  for (int32_t r = 0; out.Ok() && r < rows; ++r) {
    line.clear();
    for (int32_t c = 0; c < columns; ++c) {
      if (c > 0) line += gUsep2;
      line += EscapeLineValue(RecordedCell(r, c));
    }
    out.WriteLine(line);
  }
  if (!out.Close()) {
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyColRowLoad(bool withSettings, const std::string& path) {
  std::unique_ptr<fw::TextInputStream> in = OpenTextSnapshot(path);
  if (!in) return false;
  const std::string text = in->ReadAll();
  in->Close();
  const std::vector<std::string_view> lines = SplitLines(text);
  const int32_t columns = LineNumber(lines, 0);
  const int32_t rows = LineNumber(lines, 1);
  size_t next = 2;
  ListBoxEx& grid = *ListBox1;
  if (withSettings) {
    for (int32_t c = 0; c < columns; ++c) {
      const std::string settings = next < lines.size() ? std::string(lines[next]) : std::string();
      ++next;
      if (c == 0) {
        grid.AddColumn0(settings, "");
        head->Column = true;
      } else {
        grid.AddColumn(settings, "");
      }
    }
  }

  // Every row at once: texts go in with one fill, checkboxes after it.
  const int32_t width = DocColumnCount();
  const int32_t count = std::max<int32_t>(0, std::min<int32_t>(rows, static_cast<int32_t>(lines.size() - std::min(next, lines.size()))));
  if (width > 0 && count > 0) {
    std::vector<bool> isCheck(width);
    for (int32_t c = 0; c < width; ++c) isCheck[c] = CellKind(c) == 1;
    std::vector<std::string_view> cells(static_cast<size_t>(count) * width);
    std::vector<std::pair<int32_t, int32_t>> checked;
    std::deque<std::string> unescaped;
    for (int32_t r = 0; r < count; ++r) {
      std::string_view line = lines[next + r];
      size_t start = 0;
      for (int32_t c = 0; c < width; ++c) {
        std::string_view value;
        if (start <= line.size()) {
          size_t tab = line.find('\t', start);
          if (tab == std::string_view::npos) tab = line.size();
          value = line.substr(start, tab - start);
          start = tab + 1;
        }
        if (isCheck[c]) {
          if (value == "true") checked.emplace_back(r, c);
          continue;
        }
        if (HasEscapes(value)) value = unescaped.emplace_back(UnescapeValue(value));
        cells[static_cast<size_t>(r) * width + c] = value;
      }
    }
    const int32_t first = grid.ListCount();
    grid.AddRowsFromCells(cells, width);
    AppendRowHeights(count);
    for (const auto& [r, c] : checked) grid.SetCellCheck(first + r, c, true);
  }
  head->DrawCanvas();
  SetDone();
  return true;
}
