/*
 * Checks EnabledDocItems, which maps a DocMenuState to the names of the document menu items that
 * should be on, without opening any window. The first test builds each state from the one before
 * it and compares the items that end up off. The second test looks only at the edit items and Find
 * Next, which depend on a highlighted block, an open cell editor and its selection, the clipboard
 * and the find state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/MenusEnabling.h"

namespace {

// The item names these tests judge; an enabled name outside this list never reaches Off's result,
// so it cannot fail the first test.
const std::vector<std::string> kAll{
    "FileClose", "FileSave", "FileSaveAs", "FileExport", "FilePrint", "EditCopy", "EditCut2",
    "EditPaste2", "EditClear", "TableAddCol", "TableGenCol", "TableAddRow", "TableGenRow", "TableInsRow",
    "TableDelRow", "TableDelAllRow", "TableInsCol", "TableDelCol", "TableDelAll", "OpSetDoc",
    "OpSetCol", "OpAutoIns", "OpCalc", "OpSortA", "OpSortAn", "OpSortD", "OpSortDn", "OpClrCol",
    "OpSortCol", "OpSortColA", "OpSortColAn", "OpSortColD", "OpSortColDn", "OpResetColW",
    "OpClrAll", "OpFind", "OpFindNext"};

// Returns the complement of the enabled list within kAll, so a case can name what is off, which is
// the smaller set once columns exist.
std::set<std::string> Off(const DocMenuState& s) {
  std::vector<std::string> on = EnabledDocItems(s);
  std::set<std::string> off;
  for (const std::string& name : kAll)
    if (std::find(on.begin(), on.end(), name) == on.end()) off.insert(name);
  return off;
}

}  // namespace

TEST(MenusEnabling, FollowsTheDocumentState) {
  const std::set<std::string> rowSorts{"OpAutoIns", "OpCalc", "OpSortA", "OpSortAn", "OpSortD", "OpSortDn"};
  // Takes `a` by value and adds `b` to the copy, so rowSorts and clip stay unchanged for the later
  // cases.
  auto with = [](std::set<std::string> a, const std::set<std::string>& b) { a.insert(b.begin(), b.end()); return a; };
  const std::set<std::string> clip{"EditCopy", "EditCut2", "EditPaste2", "EditClear", "OpFindNext"};

  DocMenuState fresh;
  // Each later state copies an earlier one and changes one field, so neighbouring cases differ in
  // a single condition.
  DocMenuState columns{.hasColumns = true, .columnCount = 3};
  DocMenuState columnSelected = columns;
  columnSelected.headingIndex = 1;
  DocMenuState rows = columnSelected;
  rows.rowCount = 5;
  DocMenuState checkbox = rows;
  checkbox.checkboxColumn = true;
  DocMenuState pastEnd = rows;
  // With columnCount 3, index 3 names no column, so the items that need a picked column go off
  // while OpClrAll stays on because rows exist.
  pastEnd.headingIndex = 3;  // one past the last column after removing the rightmost
  DocMenuState afterDeleteAll;  // the header's flag is off again

  struct Case { const char* name; DocMenuState state; std::set<std::string> off; };
  // A new document offers only closing, adding or generating columns, and document settings.
  const std::set<std::string> freshOff = [&] {
    std::set<std::string> s(kAll.begin(), kAll.end());
    for (const char* on : {"FileClose", "TableAddCol", "TableGenCol", "OpSetDoc"}) s.erase(on);
    return s;
  }();
  // Row sorts, insertion and sum go off again for a checkbox column even though rows exist, while
  // the clipboard and Find Next items stay off in every case here because no state has a block, an
  // editor or a find.
  const Case cases[] = {
      {"new", fresh, freshOff},
      {"after delete all", afterDeleteAll, freshOff},
      {"columns", columns, with(with(rowSorts, clip), {"OpSetCol", "OpClrCol", "OpClrAll"})},
      {"column selected, no rows", columnSelected, with(with(rowSorts, clip), {"OpClrCol", "OpClrAll"})},
      {"rows", rows, clip},
      {"checkbox column", checkbox, with(rowSorts, clip)},
      {"selection past the end", pastEnd, with(with(rowSorts, clip), {"OpSetCol", "OpClrCol"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Off(c.state), c.off) << c.name;
}

TEST(MenusEnabling, EditItemsFollowTheBlockTheEditorAndFind) {
  struct Case { DocMenuState state; std::set<std::string> on; };
  // Selection and clipboard count only while a cell editor is open; the fifth case has both but no
  // editor, so all five items stay off.
  const Case cases[] = {
      {{.highlight = true}, {"EditCopy", "EditCut2", "EditClear"}},
      {{.editCell = true}, {"EditClear"}},
      {{.editCell = true, .editorHasSelection = true}, {"EditCopy", "EditCut2", "EditClear"}},
      {{.editCell = true, .clipboardHasText = true}, {"EditPaste2", "EditClear"}},
      {{.editorHasSelection = true, .clipboardHasText = true}, {}},  // no editor open
      {{.findNext = true}, {"OpFindNext"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> on = EnabledDocItems(c.state);
    std::set<std::string> got;
    // Only these five items are compared, so the table and operation items in each result do not
    // affect this test.
    for (const char* name : {"EditCopy", "EditCut2", "EditPaste2", "EditClear", "OpFindNext"})
      if (std::find(on.begin(), on.end(), name) != on.end()) got.insert(name);
    EXPECT_EQ(got, c.on);
  }
}
