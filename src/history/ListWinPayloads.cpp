// The settings states the log keeps inside its records: the document settings as one
// text, and a column's settings string with its cell list put back into the grid.
#include <string>
#include <string_view>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ColumnFields.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Strings.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

std::string ListWin::ShowDocPrefDlgUndoXX() {
  std::string text;
  for (size_t i = 0; i < pPref.size(); ++i) {
    if (i > 0) text += gUsep2;
    text += fw::Str(pPref[i]);
  }
  for (const std::string& value : pPrefS) text += gUsep2 + EscapeListValue(value);
  return text;
}

void ListWin::ShowDocPrefDlgUndo(const std::string& text) {
  const std::vector<std::string_view> fields = SplitColumnFields(text);
  const int prefs = static_cast<int>(pPref.size());
  for (int i = 0; i < prefs; ++i) pPref[i] = ColumnFieldInt(ColumnField(fields, i + 1));
  for (size_t i = 0; i < pPrefS.size(); ++i)
    pPrefS[i] = UnescapeValue(ColumnField(fields, prefs + 1 + static_cast<int>(i)));
  ApplyDocumentFont();
  head->BgImage = pPref[20];
  ListBox1->CellBorderB = pPref[15];
  ListBox1->CellBorderR = pPref[16];
  SetChanged(true);
}

void ListWin::ShowColPrefDlgUndo(int32_t column, const std::string& settings, const std::string& cells) {
  ListBoxEx& grid = *ListBox1;
  if (column < 0 || column >= grid.ColumnCount()) return;
  const int32_t kind = ColumnFieldInt(ColumnField(SplitColumnFields(settings), 11));
  const int32_t present = CellKind(column);
  if (cells.empty() && (kind == present || (kind == 0 && present == 2))) {
    // The settings change left the cells alone: they keep their values.
    grid.SetColumnPrefs(column, settings, ListRemoveColUndo3(column));
  } else {
    grid.SetColumnPrefs(column, settings, cells);
    // Emptied means no text either, also where the cells now show checkboxes.
    if (cells.empty()) grid.ClearColumnCells(column, true);
  }
  head->DrawCanvas();
  SetDone();
}
