#pragma once
// Row storage of the list box. A row keeps the texts of all its cells in one buffer
// with their end offsets, so a grid of 100,000 short rows costs a few allocations per
// row rather than one per cell; check states are bits; tags and per-cell formats are
// sparse because only a few cells ever have them. Rows move as whole objects, so a
// sort or an insertion moves a row's cells, checks, tags and formats together.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw::detail {

// The per-cell formats that the list box keeps per column and lets a cell override.
enum class CellAttr : int { Type, Alignment, AlignmentOffset, Bold, Italic, Underline,
                            BorderRight, BorderBottom, Count };
constexpr int kCellAttrCount = static_cast<int>(CellAttr::Count);

struct CellOverride {
  int column;
  int attr;
  int value;
};

struct Row {
  std::string text;
  std::vector<uint32_t> ends;  // end offset of each stored cell; cells past it are empty
  std::vector<bool> checks;
  std::vector<std::pair<int, std::string>> tags;
  std::vector<CellOverride> formats;
  int height = 0;  // 0: the list box's default row height

  std::string_view Cell(int c) const;
  void SetCell(int c, std::string_view value);
  bool Check(int c) const { return c < static_cast<int>(checks.size()) && checks[c]; }
  void SetCheck(int c, bool value);
  std::string Tag(int c) const;
  void SetTag(int c, std::string value);
  // Drops every cell, check, tag and format at or right of column n.
  void Truncate(int n);
  // Rebuilds the cells and checks so that new column k holds old column order[k]
  // (a column past the stored cells reads empty); tags and formats stay by index.
  void Gather(const std::vector<int>& order);
};

}  // namespace fw::detail
