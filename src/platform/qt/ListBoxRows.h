#pragma once
// Row storage of the list box. A row with text has one block holding its cell count,
// the end offset of each stored cell (one, two or four bytes each, as the row's text
// needs) and the texts end to end, so a plain row costs little more than its text.
// Check states, tags and per-cell formats are rare; they live in a second block that
// only rows having one of them own. A row is a few words, so inserting, removing and
// reordering rows moves little memory.
//
// Rows made in bulk (a document being read) take their blocks from an arena of large
// pieces rather than one allocation each; such a block is never freed on its own, and
// a row that changes gets a block of its own. The arena goes with the rows.
#include <cstdint>
#include <memory>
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

// What few rows have.
struct RowExtra {
  std::vector<bool> checks;
  std::vector<std::pair<int, std::string>> tags;
  std::vector<CellOverride> formats;
  bool Empty() const { return checks.empty() && tags.empty() && formats.empty(); }
};

// Large pieces of memory that blocks of rows made in bulk are cut from.
class RowArena {
 public:
  RowArena() = default;
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;
  ~RowArena();
  char* Allocate(size_t bytes);

 private:
  struct Piece {
    void* start;
    size_t size;
  };
  std::vector<Piece> pieces_;
  char* at_ = nullptr;
  size_t left_ = 0;
};

class Row {
 public:
  Row() = default;
  // A row of `count` cells whose texts lie end to end in `text`, cell k ending at ends[k];
  // its block comes from `arena`, which must outlive the row.
  Row(std::string_view text, const uint32_t* ends, int count, RowArena& arena);

  std::string_view Cell(int c) const;
  // Cells 0 to n - 1 into views; those past the stored cells are left as they are.
  void Cells(std::string_view* views, int n) const;
  // Starts fetching the row's text block, for a pass that reads many rows.
  void Prefetch() const { __builtin_prefetch(block_.get()); }
  void SetCell(int c, std::string_view value);
  // Cells first..first+count-1 in one rebuild; the texts may lie in this row's own block.
  void SetCells(int first, const std::string_view* values, int count);
  // Cells stored (those past the last non-empty one are not).
  int CellCount() const;

  bool Check(int c) const { return extra_ && c >= 0 && c < static_cast<int>(extra_->checks.size()) && extra_->checks[c]; }
  void SetCheck(int c, bool value);
  std::string Tag(int c) const;
  void SetTag(int c, std::string value);
  // 0: the list box's default row height.
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }
  size_t FormatCount() const { return extra_ ? extra_->formats.size() : 0; }
  const CellOverride* FindFormat(int column, int attr) const;
  // Sets (or, with asColumn, drops) a cell's own format; returns the change in the
  // number of formats the row holds.
  int SetFormat(int column, int attr, int value, bool asColumn);
  // Drops the formats of one attribute of one column; returns how many went.
  int DropFormats(int column, int attr);

  // Drops every cell, check, tag and format at or right of column n.
  void Truncate(int n);
  // Rebuilds the cells and checks so that new column k holds old column order[k]
  // (a column past the stored cells reads empty); tags and formats stay by index.
  void Gather(const std::vector<int>& order);

 private:
  struct Free {
    void operator()(char* p) const;
  };
  // Makes the text block from the cells' texts; trailing empty cells are not stored.
  void Build(const std::string_view* cells, int count);
  RowExtra& Extra();
  void DropExtraIfEmpty();

  std::unique_ptr<char, Free> block_;
  std::unique_ptr<RowExtra> extra_;
  int height_ = 0;
};

}  // namespace fw::detail
