/*
 * Turns a snapshot of the document's state into the names of the document menu items to enable,
 * with FileClose first and always on. Each group of items is added only when its condition, built
 * from the state's flags and counts, holds.
 */
#include "document/MenusEnabling.h"

std::vector<std::string> EnabledDocItems(const DocMenuState& s) {
  const bool c = s.hasColumns;
  // A column counts as selected only when its index lies in 0 to columnCount - 1; with 3 columns
  // that is 0, 1 or 2, and with none nothing is selected.
  const bool sel = s.headingIndex >= 0 && s.headingIndex <= s.columnCount - 1;
  const bool rows = s.rowCount > 0;
  const bool check = sel && s.checkboxColumn;

  std::vector<std::string> on{"FileClose"};
  auto add = [&](bool when, std::initializer_list<const char*> names) {
    if (when) on.insert(on.end(), names.begin(), names.end());
  };
  add(c, {"FileSave", "FileSaveAs", "FileExport", "FilePrint"});
  add(s.highlight || (s.editCell && s.editorHasSelection), {"EditCopy"});
  // A highlighted block is cut and cleared as a whole; the editor's text is cleared whole too.
  add(s.highlight || (s.editCell && s.editorHasSelection), {"EditCut2"});
  add(s.highlight || s.editCell, {"EditClear"});
  add(s.editCell && s.clipboardHasText, {"EditPaste2"});
  // Adding or generating a column needs no existing columns, so these items are always on.
  add(true, {"TableAddCol", "TableGenCol"});
  add(c, {"TableAddRow", "TableGenRow", "TableInsRow", "TableDelRow", "TableDelAllRow",
          "TableInsCol", "TableDelCol", "TableDelAll"});
  add(true, {"OpSetDoc"});
  add(sel, {"OpSetCol"});
  // Sorting, summing and automatic insertion are off for a checkbox column, but clearing it is
  // still allowed.
  add(sel && rows && !check, {"OpAutoIns", "OpCalc", "OpSortA", "OpSortAn", "OpSortD", "OpSortDn"});
  add(sel && rows, {"OpClrCol"});
  add(c, {"OpSortCol", "OpSortColA", "OpSortColAn", "OpSortColD", "OpSortColDn", "OpResetColW"});
  add(c && rows, {"OpClrAll"});
  add(c, {"OpFind"});
  add(s.findNext, {"OpFindNext"});
  return on;
}
