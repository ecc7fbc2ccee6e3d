#pragma once
// Small documents for the row and column tests, and what a test reads back of them.
#include <memory>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "util/Globals.h"

namespace rowcol {

// A column's settings string: width, alignment, digits, automatic digits, colour, bold,
// italic, underline, kind, heading.
inline std::string Settings(int kind, const std::string& heading, int width = 100) {
  const std::string t = gUsep2;
  return std::to_string(width) + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
         "false" + t + "false" + t + "false" + t + std::to_string(kind) + t + heading;
}

// A window whose columns carry the given headings (a heading starting with "☑" makes a
// checkbox column) and whose cell (r, c) reads "r,c".
inline std::shared_ptr<ListWin> MakeDoc(const std::vector<std::string>& headings, int rows) {
  auto w = std::make_shared<ListWin>();
  gIwinS.push_back(w);
  w->pNo = 1;
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  for (size_t c = 0; c < headings.size(); ++c) {
    int kind = headings[c].rfind("☑", 0) == 0 ? 1 : 0;
    if (c == 0) grid.AddColumn0(Settings(kind, headings[c]), "");
    else grid.AddColumn(Settings(kind, headings[c]), "");
  }
  if (!headings.empty()) w->head->Column = true;
  grid.AddRows(rows);
  grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
  for (int r = 0; r < rows; ++r)
    for (size_t c = 0; c < headings.size(); ++c)
      if (grid.myCellKind[c] != 1) grid.SetCell(r, static_cast<int>(c), std::to_string(r) + "," + std::to_string(c));
  w->SetDone();
  w->wChanged(false);
  return w;
}

inline bool Menu(ListWin& w, const std::string& item) { return w.HandleMenuItem(item, -1); }

// The record written last, and how many records the log holds.
inline std::string LastRecord(ListWin& w) {
  const UndoLog& log = w.undo->log;
  return log.pUndoOpIndex > 0 ? log.pUndoOp[log.pUndoOpIndex - 1] : std::string();
}
inline int Records(ListWin& w) { return w.undo->log.pUndoOpIndex; }

inline std::string Record(int code, const std::vector<std::string>& fields) {
  std::string r = std::to_string(code);
  for (const std::string& f : fields) r += gUsep1 + f;
  return r;
}

inline std::vector<std::string> Column(ListWin& w, int c) {
  std::vector<std::string> v;
  for (int r = 0; r < w.ListBox1->ListCount(); ++r) v.push_back(w.ListBox1->Cell(r, c));
  return v;
}

inline std::vector<std::string> Headings(ListWin& w) {
  std::vector<std::string> v;
  for (int c = 0; c < w.DocColumnCount(); ++c) v.push_back(w.ListBox1->Heading(c));
  return v;
}

}  // namespace rowcol
