#pragma once
// The whole of a document as a user keeps it, one line per fact: its columns with every
// attribute, its rows with their heights, each cell (a checkbox by its state), and the
// document settings. Two states compare line by line, so a failure names what differs.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"

namespace zelvotest {

inline std::vector<std::string> DocumentState(ListWin& w) {
  const ListBoxEx& g = *w.ListBox1;
  std::vector<std::string> lines;
  auto add = [&](const std::string& line) { lines.push_back(line); };
  const int columns = w.DocColumnCount();
  add("columns " + std::to_string(columns) + " of " + std::to_string(g.ColumnCount()) + " widths " +
      g.ColumnWidths() + " total " + std::to_string(g.totWidth));
  for (int c = 0; c < columns; ++c) {
    const Color& colour = g.tColors[c];
    add("column " + std::to_string(c) + " [" + g.Heading(c) + "] width " + std::to_string(g.ColumnWidth[c]) +
        " align " + std::to_string(g.tAlign[c]) + "/" + std::to_string(g.tAlignOff[c]) + "/" +
        std::to_string(g.tAlignOffA[c]) + " colour " + std::to_string(colour.r) + "," +
        std::to_string(colour.g) + "," + std::to_string(colour.b) + " style " + std::to_string(g.myBold[c]) +
        std::to_string(g.myItalic[c]) + std::to_string(g.myUnderline[c]) + " kind " +
        std::to_string(g.myCellKind[c]));
  }
  add("rows " + std::to_string(g.ListCount()) + " heights " + std::to_string(g.myRowHeight.size()));
  for (int r = 0; r < g.ListCount(); ++r) {
    std::string row = "row " + std::to_string(r) + " h" + std::to_string(g.RowHeightAt(r)) + ":";
    for (int c = 0; c < columns; ++c)
      row += " [" + (g.myCellKind[c] == 1 ? std::string(g.CellCheck(r, c) ? "☑" : "☐") + g.Cell(r, c)
                                          : g.Cell(r, c)) + "]";
    add(row);
  }
  std::string prefs = "prefs";
  for (int32_t v : w.pPref) prefs += " " + std::to_string(v);
  for (const std::string& s : w.pPrefS) prefs += " [" + s + "]";
  add(prefs);
  add("grid font " + g.FontDefault + " " + std::to_string(g.FontSizeDefault) + " row height " +
      std::to_string(g.DefaultRowHeight()) + " margin " + std::to_string(g.vMargin) + " borders " +
      std::to_string(g.CellBorderB) + "," + std::to_string(g.CellBorderR) + " header " +
      std::to_string(w.head->BgImage));
  return lines;
}

// The document as the user keeps it: what a save writes, the text of an open editor with
// it. The settings line goes, since a save writes the document's size into it.
inline std::vector<std::string> KeptDocument(ListWin& w) {
  const ListWin::TypedTextScope typed(w);
  std::vector<std::string> state = DocumentState(w);
  std::erase_if(state, [](const std::string& line) { return line.rfind("prefs ", 0) == 0; });
  return state;
}

// What the user sees of an edit: "row,column:" and the editor's text, "-" when no cell
// is edited.
inline std::string EditedCell(ListWin& w) {
  const ListBoxEx& grid = *w.ListBox1;
  fw::CellEditor* editor = grid.ActiveCell();
  if (!editor) return "-";
  return std::to_string(grid.EditRow()) + "," + std::to_string(grid.EditColumn()) + ":" + editor->Text();
}

// The first rows as the user sees them, a cell's text between bars, and the edit: what
// a test on a real display prints when the grid does not come to show what it awaited.
inline std::string GridSeen(ListWin& w, int rows = 10) {
  const ListBoxEx& grid = *w.ListBox1;
  std::string seen;
  for (int r = 0; r < grid.ListCount() && r < rows; ++r) {
    seen += "|";
    for (int c = 0; c < w.DocColumnCount(); ++c) seen += grid.Cell(r, c) + "|";
    seen += " ";
  }
  return seen + "edited " + EditedCell(w);
}

// "" when the states agree; otherwise the lines that differ, as "-expected" and "+actual".
inline std::string DocumentDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  std::string diff;
  const size_t n = std::max(expected.size(), actual.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string* e = i < expected.size() ? &expected[i] : nullptr;
    const std::string* a = i < actual.size() ? &actual[i] : nullptr;
    if (e && a && *e == *a) continue;
    if (e) diff += "-" + *e + "\n";
    if (a) diff += "+" + *a + "\n";
  }
  return diff;
}

}  // namespace zelvotest
