// Snapshot files of the whole grid: every cell's value (clearing all cells, a block
// paste) and all columns and rows (deleting all rows, deleting everything). Writers
// walk the grid straight into the file; loaders fill the grid in one pass and redraw
// once, so that undoing such an operation on a large document stays quick.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ColumnFields.h"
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
#include "storage/ListDocument.h"
#include "storage/StoredNumber.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

fw::FolderItem ListWin::NewUndoSnapshot() { return undo->NewSnapshot(); }

std::unique_ptr<fw::ChunkReader> OpenSnapshot(const std::string& path) {
  fw::FolderItem file = UndoFolder::SnapshotAt(path);
  if (!file.IsValid()) return nullptr;
  std::unique_ptr<fw::ChunkReader> in = fw::ChunkReader::Open(file);
  if (!in) fw::MsgBox(kTempStreamOpenFailed);
  return in;
}

void ListWin::UndoSnapshotFailed() { undo->Tell(kTempStreamFailed); }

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
    file.Delete();
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

namespace {

// The cell kind a column's settings line gives it, as the grid reads it (its eleventh
// field), known before the column is made.
int32_t SettingsCellKind(std::string_view settings) {
  return ColumnFieldInt(ColumnField(SplitColumnFields(settings), 11));
}

// Whether the snapshot at `path` holds a value for each of rows × columns cells and
// nothing more, as it was written; walked a row at a time, never held whole.
bool HoldsEveryCell(const std::string& path, int32_t rows, int32_t columns) {
  std::unique_ptr<fw::ChunkReader> in = fw::ChunkReader::Open(fw::FolderItem(path));
  if (!in) return false;
  return SnapshotReader(*in).HoldsRows(rows, columns);
}

}  // namespace

bool ListWin::yyCellLoad(const std::string& path) {
  ListBoxEx& grid = *ListBox1;
  const int32_t rows = grid.ListCount(), columns = DocColumnCount();
  std::unique_ptr<fw::ChunkReader> in = OpenSnapshot(path);
  if (!in) return false;
  // A file cut short is refused before any cell changes, as every snapshot that cannot
  // be read whole is: the rows before the cut would give a document that never was.
  // A grid without cells has an empty snapshot.
  if (!HoldsEveryCell(path, rows, columns)) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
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
    const int32_t edited = focus_.PosCellCol();
    if (editor && r == focus_.PosCellRow() && grid.EditRow() == r && edited >= 0 && edited < count &&
        grid.EditColumn() == edited && !isCheck[edited]) {
      focus_.SetEditorSync(true);
      editor->SetText(std::string(values[edited]));
      focus_.SetEditorSync(false);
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

// The file: the number of columns and of rows, one line each; a line with the number
// of heights the document keeps and of rows with a height of their own, those heights
// as one block of 32-bit values each; with the settings a line per column; then a line
// per row, its cells separated by tabs with their line breaks escaped.
std::string ListWin::yyColRowSave(bool withSettings) {
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  SnapshotWriter out(file);
  ListBoxEx& grid = *ListBox1;
  const int32_t columns = DocColumnCount(), rows = grid.ListCount();
  out.WriteLine(fw::Str(columns));
  out.WriteLine(fw::Str(rows));
  // Row heights come back exactly: the document's own list, and, only where some row
  // is not as high as the default, every row's height in the grid.
  static_assert(sizeof(int) == sizeof(int32_t));
  const std::vector<int>& kept = grid.myRowHeight;
  std::vector<int32_t> shown;
  const int32_t standard = grid.DefaultRowHeight();
  int32_t first = 0;
  while (first < rows && grid.RowHeightAt(first) == standard) ++first;
  if (first < rows) {
    shown.reserve(rows);
    shown.assign(first, standard);
    for (int32_t r = first; r < rows; ++r) shown.push_back(grid.RowHeightAt(r));
  }
  out.WriteLine(fw::Str(static_cast<int64_t>(kept.size())) + " " + fw::Str(static_cast<int64_t>(shown.size())));
  out.Write(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size() * sizeof(int32_t)));
  out.Write(std::string_view(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(int32_t)));
  for (int32_t c = 0; withSettings && c < columns; ++c) out.WriteLine(ColumnSettingsLine(c));
  // The cells go straight from the grid into the file's buffer; only a cell being
  // edited and checkbox cells take RecordedCell's slower way.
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
    file.Delete();
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyColRowLoad(bool withSettings, const std::string& path) {
  std::unique_ptr<fw::ChunkReader> in = OpenSnapshot(path);
  if (!in) return false;
  ListBoxEx& grid = *ListBox1;
  std::string chunk, buffer;
  size_t at = 0;  // where the unread bytes of the buffer start

  // The head: the counts and the heights, read whole before anything changes.
  auto line = [&](std::string_view& text) {
    for (;;) {
      const size_t end = buffer.find('\n', at);
      if (end != std::string::npos) {
        text = std::string_view(buffer).substr(at, end - at);
        at = end + 1;
        return true;
      }
      if (!in->Next(chunk)) return false;
      buffer += chunk;
    }
  };
  auto number = [](std::string_view text) { return int64_t{StoredInt32(text)}; };
  std::string_view text;
  int64_t columns = 0, rows = 0, keptCount = 0, shownCount = 0;
  bool whole = line(text) && (columns = number(text), line(text)) && (rows = number(text), line(text));
  if (whole) {
    const size_t space = text.find(' ');
    keptCount = number(text.substr(0, space));
    shownCount = space == std::string_view::npos ? 0 : number(text.substr(space + 1));
    // Heights of the rows are written for every row or for none.
    whole = columns >= 0 && rows >= 0 && keptCount >= 0 && (shownCount == 0 || shownCount == rows) &&
            keptCount <= int64_t{1} << 31;
  }
  // Rows alone go back under the columns they were taken from.
  if (!withSettings && columns != DocColumnCount()) whole = false;
  const size_t heightBytes = static_cast<size_t>(keptCount + shownCount) * sizeof(int32_t);
  while (whole && buffer.size() - at < heightBytes) {
    if (!in->Next(chunk)) whole = false;
    else buffer += chunk;
  }
  if (!whole) {
    // A damaged head changes nothing.
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  std::vector<int> kept(static_cast<size_t>(keptCount));
  std::vector<int32_t> shown(static_cast<size_t>(shownCount));
  // An empty vector's storage may be no pointer at all, which memcpy must never see.
  if (!kept.empty()) std::memcpy(kept.data(), buffer.data() + at, kept.size() * sizeof(int32_t));
  if (!shown.empty())
    std::memcpy(shown.data(), buffer.data() + at + kept.size() * sizeof(int32_t), shown.size() * sizeof(int32_t));
  at += heightBytes;
  // A height the grid could not draw means the file is not what was written.
  const auto drawable = [](int32_t h) { return h >= 0 && h <= kListDocumentMaxRowHeight; };
  if (!std::all_of(kept.begin(), kept.end(), drawable) || !std::all_of(shown.begin(), shown.end(), drawable)) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }

  // The rest is read whole before the grid changes: the columns' settings, then exactly
  // as many rows as the head says, each of as many values as there are columns, each
  // line with its end, and nothing after them. A file cut anywhere, or run on, would
  // otherwise give back a document that never was, and the user would not know.
  const size_t settingsCount = withSettings ? static_cast<size_t>(columns) : 0;
  std::vector<std::string> settings;
  const int32_t width = static_cast<int32_t>(columns);
  std::vector<bool> isCheck;
  fw::ListRows made;
  made.Reserve(static_cast<size_t>(std::min<int64_t>(rows, int64_t{1} << 22)));
  std::string rowText;
  std::vector<uint32_t> ends;
  std::vector<int32_t> checked;
  auto take = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (settings.size() < settingsCount) {
      settings.emplace_back(line);
      return;
    }
    if (static_cast<int64_t>(made.Count()) >= rows) {
      whole = false;
      return;
    }
    if (isCheck.empty()) {
      isCheck.assign(std::max(width, 1), false);
      for (int32_t c = 0; c < width; ++c)
        isCheck[c] = (withSettings ? SettingsCellKind(settings[c]) : CellKind(c)) == 1;
      ends.assign(std::max(width, 1), 0);
    }
    // A document without columns still has its rows, with no cells: their lines are empty.
    if (width == 0 && !line.empty()) whole = false;
    rowText.clear();
    checked.clear();
    size_t start = 0;
    for (int32_t c = 0; c < width; ++c) {
      if (start > line.size()) {
        whole = false;  // fewer values than columns
        return;
      }
      size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) tab = line.size();
      const std::string_view value = line.substr(start, tab - start);
      start = tab + 1;
      if (isCheck[c]) {
        if (value == "true") checked.push_back(c);
      } else if (HasEscapes(value)) {
        rowText += UnescapeValue(value);
      } else {
        rowText += value;
      }
      ends[c] = static_cast<uint32_t>(rowText.size());
    }
    if (width > 0 && start <= line.size()) whole = false;  // more values than columns
    made.Append(rowText, ends.data(), width);
    for (int32_t c : checked) made.SetLastCheck(c, true);
  };

  // Lines are cut at line feeds (a text's own line breaks are escaped); a line that
  // runs over the end of a chunk is carried into the next.
  while (whole) {
    std::string_view rest = std::string_view(buffer).substr(at);
    for (size_t end; whole && (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
      take(rest.substr(0, end));
    buffer.erase(0, buffer.size() - rest.size());
    at = 0;
    if (!in->Next(chunk)) break;
    buffer += chunk;
  }
  // Bytes after the last line feed are a line cut short.
  whole = whole && buffer.empty() && !in->Failed() && settings.size() == settingsCount &&
          static_cast<int64_t>(made.Count()) == rows;
  if (!whole) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }

  // The columns, the rows and their heights go in at once.
  for (size_t c = 0; c < settings.size(); ++c) {
    if (c == 0) {
      grid.AddColumn0(settings[c], "");
      head->Column = true;
    } else {
      grid.AddColumn(settings[c], "");
    }
  }
  const int32_t standard = grid.DefaultRowHeight();
  for (size_t r = 0; r < shown.size() && r < made.Count(); ++r)
    if (shown[r] != standard) made.SetHeight(r, shown[r]);
  grid.SetRows(std::move(made));
  grid.myRowHeight = std::move(kept);
  head->DrawCanvas();
  SetDone();
  return true;
}
