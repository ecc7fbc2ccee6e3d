#include "document/GridGeometry.h"

#include <algorithm>

#include "platform/KeyCodes.h"

int PointerColumn(int p, const std::vector<int32_t>& widths) {
  if (widths.empty()) return 0;
  int edge = widths[0];
  int column = 1;
  for (size_t i = 1; i < widths.size(); ++i) {
    if (p < edge) break;
    edge += widths[i];
    ++column;
  }
  return column;
}

int ColumnAtX(int x, int scrollX, const std::vector<int32_t>& widths) {
  int left = -scrollX;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (left <= x && x <= left + widths[i]) return static_cast<int>(i);
    left += widths[i];
  }
  return -1;
}

std::string StatusText(int column, int row, const std::string& sizeText) {
  if (row < 0 || column < 0) return "[-,-] " + sizeText;
  return "[" + std::to_string(column) + "," + std::to_string(row) + "] " + sizeText;
}

std::string SizeText(int columns, int rows) {
  return std::to_string(columns) + "列 x " + std::to_string(rows) + "行";
}

NavTarget FindNavigation(int32_t chord, const std::array<int32_t, 11>& keyCodes, int row,
                         int col, int rows, int cols) {
  NavTarget t;
  if (chord < 0) return t;
  // A chord given to two actions runs the later one.
  for (int i = 0; i <= 7; ++i)
    if (keyCodes[i] == chord) t.action = i;
  if (t.action < 0) return t;
  const bool current = row >= 0 && col >= 0;
  const bool grid = rows > 0 && cols > 0;
  switch (t.action) {
    case 0: t.row = 0; t.col = 0; t.moves = grid; break;
    case 1: t.row = 0; t.col = cols - 1; t.moves = grid; break;
    case 2: t.row = rows - 1; t.col = 0; t.moves = grid; break;
    case 3: t.row = rows - 1; t.col = cols - 1; t.moves = grid; break;
    case 4: t.row = row - 1; t.col = col; t.moves = current && row - 1 >= 0; break;
    case 5: t.row = row + 1; t.col = col; t.moves = current && row + 1 <= rows - 1; break;
    case 6: t.row = row; t.col = col - 1; t.moves = current && col - 1 >= 0; break;
    case 7: t.row = row; t.col = col + 1; t.moves = current && col + 1 <= cols - 1; break;
  }
  return t;
}

int FractionBytes(std::string_view text) {
  const size_t point = text.find('.');
  if (point == std::string_view::npos) return 0;
  const std::string_view rest = text.substr(point + 1);
  const size_t next = rest.find('.');
  return static_cast<int>(next == std::string_view::npos ? rest.size() : next);
}

TypingKey ClassifyTypingKey(int32_t chord, int32_t held, bool roman, const std::string& key,
                            bool composingHasStep) {
  constexpr int32_t kMeta = 512, kControl = 1024, kAlt = 2048, kShift = 4096, kKeyZ = 6;
  TypingKey t;
  // On this desktop Alt and Super chords are commands, never characters: Alt+F is no
  // "f", with Shift or without. AltGr is neither of them, so the characters a layout puts
  // on it still type. The modifiers held count as well for a key without a code of its
  // own (ü on a German layout), whose chord is -1.
  const bool altOrSuper = (((chord >= 0 ? chord : 0) | held) & (kMeta | kAlt)) != 0;
  // Select all and the Shift chords that select go on to the editor, as in any text field.
  const bool selects = fw::SelectsText(chord);
  if (!selects && (altOrSuper || (chord >= kMeta && chord < kShift))) {
    t.consumed = true;
    t.txEnable = 0;
    return t;
  }
  // The redo chord goes on to the Edit menu.
  if (chord == kShift + kControl + kKeyZ) {
    t.txEnable = 0;
    return t;
  }
  if (roman) {
    t.openStep = true;
  } else if (key == "\xE3\x80\x80") {  // the full-width space is a step of its own
    t.openStep = true;
    t.txEnable = 1;
  } else if (!composingHasStep) {
    t.openStep = true;
    t.txEnableJ = 1;
  }
  return t;
}
