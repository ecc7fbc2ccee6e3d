#pragma once
// Plain arithmetic of the document grid that the window's pointer, key and selection
// handling share: which column a position falls on, the block two cells span, where
// the eight navigation actions lead, the status text, and the digits after the point
// of a decimal column. Which row a position falls on is the grid's to say: each row
// has its own height.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 1-based column under the position p (already moved by the horizontal scroll):
// a position on a border belongs to the column on its right, one past the last column
// to the last column. 0 when there are no columns.
int PointerColumn(int p, const std::vector<int32_t>& widths);

// The 0-based column whose span holds x (a border belongs to the column on its left),
// measured from the visible left edge scrolled by scrollX; -1 when none.
int ColumnAtX(int x, int scrollX, const std::vector<int32_t>& widths);

// "[column,row] " followed by the size text, both 1-based; "[-,-] " when outside.
std::string StatusText(int column, int row, const std::string& sizeText);
// The size text: "3列 x 10行".
std::string SizeText(int columns, int rows);

// Where navigation action `action` (0 to 7) leads from the current cell (row, col) in
// a grid of `rows` by `cols`; `moves` is false at an edge, without a current cell, and
// for a jump in a grid without rows or columns (there is no cell to jump to).
struct NavTarget {
  int action = -1;  // -1 when the chord is none of the eight
  bool moves = false;
  int row = -1, col = -1;
};
NavTarget FindNavigation(int32_t chord, const std::array<int32_t, 11>& keyCodes, int row,
                         int col, int rows, int cols);

// The length in bytes of the text between the first and the second "." of a cell; 0
// when there is no point.
int FractionBytes(std::string_view text);

// What a key that is none of the navigation actions does to the edited cell's text
// history: whether it is swallowed, whether it opens a new step, and how it sets the
// two typing flags (unchanged where not said).
struct TypingKey {
  bool consumed = false;
  bool openStep = false;
  int txEnable = -1;   // -1 unchanged, 0 cleared, 1 set
  int txEnableJ = -1;
};
// `chord` is the held chord (-1 none), `held` the modifiers held with it as chord bits
// (they count where the key has no code, when `chord` is -1), `roman` whether keys arrive
// as plain typing, `composingHasStep` whether the current input-method composition
// already has its step.
TypingKey ClassifyTypingKey(int32_t chord, int32_t held, bool roman, const std::string& key,
                            bool composingHasStep);
