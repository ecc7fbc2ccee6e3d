// The window's document to and from its file's data part. Writing hands the writer the
// settings and columns and lets it read the cells straight from the grid; the file is
// replaced only when every byte was written. Reading decodes the rows straight into
// rows made aside for the grid, which takes them only once the whole file was read, so
// a file that cannot be read leaves the window untouched.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/AtomicFile.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/System.h"
#include "storage/ColumnInfoWord.h"
#include "storage/FileDates.h"
#include "storage/ListDocument.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

template <typename T>
T At(const std::vector<T>& values, int index, T fallback = T{}) {
  return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : fallback;
}

// The window's settings and columns as the file holds them; the cells are read from
// the grid as they are written. Without real columns the grid shows only its
// placeholder, and the document is an empty one: no columns, no rows.
ListDocument DocumentHeadOf(const ListWin& w, bool hasColumns) {
  const ListBoxEx& grid = *w.ListBox1;
  ListDocument doc;
  std::copy(w.pPref.begin(), w.pPref.end(), doc.pref.begin());
  std::copy(w.pPrefS.begin(), w.pPrefS.end(), doc.prefS.begin());
  if (!hasColumns) return doc;
  const int columns = grid.ColumnCount();
  doc.columns.reserve(columns);
  for (int c = 0; c < columns; ++c)
    doc.columns.push_back({At(w.pRinfo, c), grid.Heading(c), gClrCtoI(At(grid.tColors, c))});
  return doc;
}

// Room for rows added after opening, so the first insert does not move every row to a
// larger block; memory reserved but never written costs nothing.
size_t Headroom(size_t rows) { return rows / 8 + 64; }

// The rows of a document being opened, made aside for the grid. A checkbox cell's stored
// "true" or "false" becomes its check state, and the cell itself stays empty.
class GridRows : public ListDocumentRows {
 public:
  fw::ListRows rows;

  void Begin(const ListDocument& doc, size_t count) override {
    rows.Reserve(count + Headroom(count));
    checkbox_.clear();
    for (size_t c = 0; c < doc.columns.size(); ++c)
      if (UnpackColumnInfo(doc.columns[c].info).cellKind == 1) checkbox_.push_back(static_cast<int>(c));
  }

  void Row(std::string_view text, const uint32_t* ends, size_t count) override {
    if (checkbox_.empty()) {
      rows.Append(text, ends, static_cast<int>(count));
      return;
    }
    text_.clear();
    ends_.resize(count);
    size_t box = 0;
    for (size_t c = 0; c < count; ++c) {
      const uint32_t start = c ? ends[c - 1] : 0;
      const bool isBox = box < checkbox_.size() && checkbox_[box] == static_cast<int>(c);
      if (!isBox) text_.append(text.substr(start, ends[c] - start));
      else ++box;
      ends_[c] = static_cast<uint32_t>(text_.size());
    }
    rows.Append(text_, ends_.data(), static_cast<int>(count));
    for (int c : checkbox_) {
      const uint32_t start = c ? ends[c - 1] : 0;
      if (text.substr(start, ends[c] - start) == "true") rows.SetLastCheck(c, true);
    }
  }

 private:
  std::vector<int> checkbox_;
  std::string text_;
  std::vector<uint32_t> ends_;
};

}  // namespace

bool ListWin::SaveContent(fw::FolderItem target, bool overwrite) {
  switch (SaveContentFindFile(overwrite)) {
    case 0:
      return false;
    case 1:
      target = pDoc;
      break;
    default:
      break;
  }
  SaveContentRinfo();
  // The text being typed into a cell is part of the document, though the cell takes it
  // only when the edit ends: a save in the middle of typing must not lose it.
  TakeTypedText();
  const ListBoxEx& grid = *ListBox1;
  const bool hasColumns = head->Column;
  pPref[1] = hasColumns ? grid.ColumnCount() : 0;
  pPref[2] = hasColumns ? grid.ListCount() : 0;
  pPref[7] = grid.DefaultRowHeight();

  std::vector<bool> checkbox(hasColumns ? grid.ColumnCount() : 0);
  for (size_t c = 0; c < checkbox.size(); ++c) checkbox[c] = At(grid.myCellKind, static_cast<int>(c)) == 1;
  const bool anyCheckbox = std::find(checkbox.begin(), checkbox.end(), true) != checkbox.end();
  auto cells = [&](size_t row, std::string_view* texts) {
    const int r = static_cast<int>(row);
    grid.RowViews(r, texts, static_cast<int>(checkbox.size()));
    if (!anyCheckbox) return;
    for (size_t c = 0; c < checkbox.size(); ++c)
      if (checkbox[c]) texts[c] = grid.CellCheck(r, static_cast<int>(c)) ? "true" : "false";
  };
  auto height = [&grid](size_t row) { return grid.RowHeightAt(static_cast<int>(row)); };
  const size_t rows = hasColumns ? static_cast<size_t>(grid.ListCount()) : 0;
  fw::FileStamp written;
  const fw::FileStamp before = fw::StampOfPath(target.AbsolutePath());
  const fw::FileResult saved =
      SaveListDocument(target, DocumentHeadOf(*this, hasColumns), rows, cells, height, &written);
  if (!saved) {
    pCautionDlg1(this, "「" + Title() + "」は保存されませんでした。",
                 saved.message + "。" + fw::OldFileAfterFailure(before, target.AbsolutePath()));
    return false;
  }
  pDocStamp = written;
  return true;
}

void ListWin::SaveContentRinfo() {
  if (!head->Column) return;
  const ListBoxEx& grid = *ListBox1;
  const int columns = grid.ColumnCount();
  pRinfo.resize(columns);
  for (int c = 0; c < columns; ++c) {
    ColumnInfo info;
    info.align = At(grid.tAlign, c);
    info.alignOff = At(grid.tAlignOff, c);
    info.alignOffA = At(grid.tAlignOffA, c);
    info.bold = At(grid.myBold, c);
    info.italic = At(grid.myItalic, c);
    info.underline = At(grid.myUnderline, c);
    info.cellKind = At(grid.myCellKind, c);
    info.width = At(grid.ColumnWidth, c);
    pRinfo[c] = PackColumnInfo(info);
  }
}

bool ListWin::LoadFile(std::string& why) {
  pDoc = fw::FolderItem(pIdxPath);
  // Taken before the reading: a file replaced meanwhile then counts as changed.
  pDocStamp = fw::StampOfPath(pIdxPath);
  GridRows gridRows;
  ListDocumentRead read = LoadListDocument(pIdxPath, gridRows);
  if (!read) {
    // Nothing of the file reached the window, and the window does not keep it.
    why = ListDocumentErrorMessage(read.error);
    pDoc = fw::FolderItem();
    return false;
  }
  ListDocument& doc = read.document;
  ListBoxEx& grid = *ListBox1;
  const int drawMode = grid.xDrawMode;
  grid.xDrawMode = -1;

  std::copy_n(doc.pref.begin(), doc.prefCount, pPref.begin());
  std::copy_n(doc.prefS.begin(), doc.prefSCount, pPrefS.begin());
  LoadFileDefaultCng();

  const int32_t columns = static_cast<int32_t>(doc.ColumnCount());
  const int32_t rows = columns > 0 ? static_cast<int32_t>(doc.RowCount()) : 0;
  LoadFileFontName();  // a font that is not installed gives way to osaka in pPrefS[0]
  ApplyDocumentFont();
  grid.CellBorderB = pPref[15];
  grid.CellBorderR = pPref[16];

  // A document without columns keeps the grid's placeholder column and stays empty.
  if (columns > 0) {
    head->Column = true;
    grid.SetColumnCount(columns);
    grid.RedimArrays(-1, columns - 1);
    LoadFileSingle(doc, gridRows.rows);
    pLF = pLF || doc.lineFeedRemoved;
    LoadFileRowInfo();
  }
  grid.DrawList();
  if (doc.unreadable) LoadFileUnreadable(pDoc);

  ShowDocumentSize(columns, rows);
  pDateC = WindowDate(pDoc.CreationDate());
  pDateM = WindowDate(pDoc.ModificationDate());
  grid.xDrawMode = drawMode;
  return true;
}

// The replacement is already in the cells; the next save writes it in place of the
// bytes, so the user hears of it now, once, rather than finding it later.
void ListWin::LoadFileUnreadable(const fw::FolderItem& file) {
  pCautionDlg1(this, "「" + file.DisplayName() + "」には読み取れない文字があります。",
               "保存すると、その文字は「\xEF\xBF\xBD」に置き換わります。");
}

void ListWin::LoadFileSingle(const ListDocument& doc, fw::ListRows& rows) {
  ListBoxEx& grid = *ListBox1;
  const int columns = grid.ColumnCount();
  const int count = static_cast<int>(doc.RowCount());
  for (int c = 0; c < columns; ++c) {
    pRinfo.push_back(doc.columns[c].info);
    grid.SetHeading(c, doc.columns[c].heading);
  }
  grid.myHeadingIndex = -1;
  for (int c = 0; c < columns; ++c) grid.tColors[c] = gClrItoC(doc.columns[c].color);

  grid.myRowHeight.reserve(doc.rowHeights.size() + Headroom(doc.rowHeights.size()));
  grid.myRowHeight.assign(doc.rowHeights.begin(), doc.rowHeights.end());
  grid.xRowHeightRefresh();
  // Rows as high as the default follow it; only the others keep a height of their own.
  for (int r = 0; r < count; ++r)
    if (grid.myRowHeight[r] != grid.DefaultRowHeight()) rows.SetHeight(r, grid.myRowHeight[r]);
  // The cells were decoded straight into their rows; the grid takes them as they are.
  grid.SetRows(std::move(rows));
}

void ListWin::LoadFileDefaultCng() {
  if (pPref[15] == 0) {
    pPref[15] = 2;
    pPref[16] = 2;
    pPref[17] = 0;
    pPref[18] = 0;
    pPref[19] = gClrCtoI(gClr[13]);
  }
  if (pPref[21] == 0 && pPref[22] == 0) pPref[22] = fw::HighlightColor();
}

std::string ListWin::LoadFileFontName() {
  // Names the platform draws in a substitute (the Mac's "Osaka") count as installed.
  if (fw::FontInstalled(pPrefS[0])) return pPrefS[0];
  pCautionDlg1(this, "指定されたフォントがインストールされていません。", "osakaを使用します。");
  pPrefS[0] = "osaka";
  ChangedUnrecorded();
  return "osaka";
}

void ListWin::LoadFileRowInfo() {
  if (!head->Column) return;
  ListBoxEx& grid = *ListBox1;
  const int columns = grid.ColumnCount();
  grid.RedimArrays(-1, columns - 1);
  grid.totWidth = 0;
  for (int c = 0; c < columns; ++c) {
    const ColumnInfo info = UnpackColumnInfo(At(pRinfo, c));
    grid.tAlign[c] = info.align;
    grid.tAlignOff[c] = info.alignOff;
    grid.tAlignOffA[c] = info.alignOffA;
    grid.myBold[c] = info.bold;
    grid.myItalic[c] = info.italic;
    grid.myUnderline[c] = info.underline;
    grid.myCellKind[c] = info.cellKind;
    grid.ColumnWidth[c] = info.width >= 1 ? info.width : grid.ColumnWidthDefault;
    grid.totWidth += grid.ColumnWidth[c];
  }
  grid.SetWidthsText();
  grid.ResetScroll();
}
