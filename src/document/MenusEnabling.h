#pragma once
// Which document items the enabling pass turns on for a document in a given state.
// Every item named here is created without automatic enabling, so the pass starts with
// all of them off and turns on only these; Undo and Redo are the window's own affair.
#include <cstdint>
#include <string>
#include <vector>

struct DocMenuState {
  bool hasColumns = false;       // the header's Column flag
  int32_t headingIndex = -1;     // the selected header column
  int32_t columnCount = 0;
  int32_t rowCount = 0;
  bool checkboxColumn = false;   // the selected column holds checkboxes
  bool highlight = false;        // a block is highlighted
  bool editCell = false;         // a cell editor is open
  bool editorHasSelection = false;
  bool clipboardHasText = false;
  bool findNext = false;
};

// The items to enable, in the order the pass enables them.
std::vector<std::string> EnabledDocItems(const DocMenuState& state);
