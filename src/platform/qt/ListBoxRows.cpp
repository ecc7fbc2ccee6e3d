/*
 * Keeps each list box row's cells in one block: a Head (the cell count, whose top bit marks an
 * arena block, and the text size), then the end offsets at the width Width picks, then the texts.
 * Rows made by the bulk constructor take blocks from RowArena, which cuts them from large mmap'd
 * pieces and unmaps all of them only in its destructor; Row::Free deletes only blocks without the
 * arena bit. SetCell, SetCells, Truncate and Gather gather the cells as views into the
 * thread-local Scratch list and call Build. Build writes a new heap block before the old one goes.
 * Checks, tags and formats live in a RowExtra made on demand and dropped once empty.
 */
#include "platform/qt/ListBoxRows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace fw::detail {

namespace {

// The block: a head, the cells' end offsets, then the texts.
struct Head {
  // The top bit is kInArena, so CountOf masks it off before the value is used as a count.
  uint32_t count;  // cells stored, and kInArena
  uint32_t size;   // bytes of text
};

constexpr uint32_t kInArena = 0x80000000u;
// Pieces are 8 MiB; a larger request gets a piece of exactly its own rounded size.
constexpr size_t kArenaPiece = size_t(8) << 20;

// Copied out rather than cast, so reading the head makes no assumption about how the block's bytes
// are typed.
Head HeadOf(const char* block) {
  Head head;
  std::memcpy(&head, block, sizeof head);
  return head;
}

uint32_t CountOf(const Head& head) { return head.count & ~kInArena; }

// Bytes per end offset: the fewest that hold the row's text size.
size_t Width(uint32_t size) { return size <= 0xFF ? 1 : size <= 0xFFFF ? 2 : 4; }

// Offsets run from the start of the texts, so cell c spans EndAt(c - 1) (0 for cell 0) to
// EndAt(c).
uint32_t EndAt(const char* block, const Head& head, int c) {
  const char* ends = block + sizeof(Head);
  switch (Width(head.size)) {
    case 1:
      return static_cast<unsigned char>(ends[c]);
    case 2: {
      uint16_t v;
      std::memcpy(&v, ends + 2 * static_cast<size_t>(c), 2);
      return v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, ends + 4 * static_cast<size_t>(c), 4);
      return v;
    }
  }
}

// Every end is at most the text size, and the width was chosen from that size, so the narrowing
// casts lose nothing.
void SetEnd(char* block, size_t width, int c, uint32_t end) {
  char* ends = block + sizeof(Head);
  if (width == 1) {
    ends[c] = static_cast<char>(end);
  } else if (width == 2) {
    const uint16_t v = static_cast<uint16_t>(end);
    std::memcpy(ends + 2 * static_cast<size_t>(c), &v, 2);
  } else {
    std::memcpy(ends + 4 * static_cast<size_t>(c), &end, 4);
  }
}

// With the eight-byte Head, 3 cells and 10 bytes of text take 8 + 3 * 1 + 10 = 21 bytes.
size_t BlockBytes(uint32_t count, uint32_t size) {
  return sizeof(Head) + size_t{count} * Width(size) + size;
}

// A block for `count` cells and `size` bytes of text, its head written.
char* NewBlock(uint32_t count, uint32_t size, RowArena* arena) {
  char* p = arena ? arena->Allocate(BlockBytes(count, size))
                  : static_cast<char*>(::operator new(BlockBytes(count, size)));
  // The arena bit is what tells Row::Free whether this block may be deleted on its own.
  new (p) Head{count | (arena ? kInArena : 0), size};
  return p;
}

char* TextOf(char* block, uint32_t count, uint32_t size) {
  return block + sizeof(Head) + size_t{count} * Width(size);
}

// Scratch lists of cell texts for rebuilding a row, passed from row to row.
std::vector<std::string_view>& Scratch() {
  // One list per thread, reused from call to call so that a rebuild does not allocate a fresh list
  // each time.
  static thread_local std::vector<std::string_view> cells;
  return cells;
}

}  // namespace

namespace {

// A piece of the arena straight from the system, on huge pages where it has them: a
// large document's rows would otherwise be faulted in four kilobytes at a time.
void* MapPiece(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Huge pages are only advised; the piece is used whatever madvise returns.
  madvise(p, size, MADV_HUGEPAGE);
  return p;
}

}  // namespace

RowArena::~RowArena() {
  // The only place arena blocks are released, so every row built from this arena must be gone by
  // now.
  for (const Piece& piece : pieces_) munmap(piece.start, piece.size);
}

char* RowArena::Allocate(size_t bytes) {
  // A request of 21 bytes takes 24, so the next head starts on an eight-byte boundary.
  bytes = (bytes + 7) & ~size_t{7};  // keeps every head aligned
  // Whatever was left of the current piece is abandoned once a new piece is mapped.
  if (bytes > left_) {
    const size_t size = std::max(bytes, kArenaPiece);
    // Reserving first means the push_back below cannot fail after the piece is mapped and leave it
    // unrecorded.
    pieces_.reserve(pieces_.size() + 1);
    pieces_.push_back({MapPiece(size), size});
    at_ = static_cast<char*>(pieces_.back().start);
    left_ = size;
  }
  char* p = at_;
  at_ += bytes;
  left_ -= bytes;
  return p;
}

void Row::Free::operator()(char* p) const {
  // Arena blocks stay where they are until the arena unmaps its pieces.
  if (!(HeadOf(p).count & kInArena)) ::operator delete(p);
}

// Ends are cumulative: ends {3, 3, 5, 5} lose the last cell, whose end equals the one before, and
// stop at 3 cells.
Row::Row(std::string_view text, const uint32_t* ends, int count, RowArena& arena) {
  // Trailing empty cells need no room.
  while (count > 0 && ends[count - 1] == (count > 1 ? ends[count - 2] : 0)) --count;
  if (count == 0) return;
  // The last kept end is the row's text size, so `text` must hold at least that many bytes.
  const uint32_t size = ends[count - 1];
  char* p = NewBlock(static_cast<uint32_t>(count), size, &arena);
  const size_t width = Width(size);
  for (int k = 0; k < count; ++k) SetEnd(p, width, k, ends[k]);
  if (size) std::memcpy(TextOf(p, static_cast<uint32_t>(count), size), text.data(), size);
  block_.reset(p);
}

// A row with no block stores no cells.
int Row::CellCount() const { return block_ ? static_cast<int>(CountOf(HeadOf(block_.get()))) : 0; }

std::string_view Row::Cell(int c) const {
  if (!block_ || c < 0) return {};
  char* block = block_.get();
  const Head head = HeadOf(block);
  const uint32_t count = CountOf(head);
  if (c >= static_cast<int>(count)) return {};
  const uint32_t start = c == 0 ? 0 : EndAt(block, head, c - 1);
  // The view points into the block, so it lasts only until the row is next rebuilt or destroyed.
  return std::string_view(TextOf(block, count, head.size) + start, EndAt(block, head, c) - start);
}

void Row::Cells(std::string_view* views, int n) const {
  if (!block_) return;
  char* block = block_.get();
  const Head head = HeadOf(block);
  const uint32_t count = CountOf(head);
  const char* text = TextOf(block, count, head.size);
  const int stored = std::min(n, static_cast<int>(count));
  uint32_t start = 0;
  for (int c = 0; c < stored; ++c) {
    const uint32_t end = EndAt(block, head, c);
    views[c] = std::string_view(text + start, end - start);
    start = end;
  }
}

void Row::Build(const std::string_view* cells, int count) {
  while (count > 0 && cells[count - 1].empty()) --count;
  // A row whose cells are all empty keeps no block at all.
  if (count == 0) {
    block_.reset();
    return;
  }
  size_t total = 0;
  for (int k = 0; k < count; ++k) total += cells[k].size();
  const uint32_t size = static_cast<uint32_t>(total);
  char* p = NewBlock(static_cast<uint32_t>(count), size, nullptr);
  const size_t width = Width(size);
  char* text = TextOf(p, static_cast<uint32_t>(count), size);
  uint32_t at = 0;
  for (int k = 0; k < count; ++k) {
    // Empty views are not copied, so a view with a null data pointer never reaches memcpy.
    if (!cells[k].empty()) std::memcpy(text + at, cells[k].data(), cells[k].size());
    at += static_cast<uint32_t>(cells[k].size());
    SetEnd(p, width, k, at);
  }
  // The new block is complete before the old one, which the cells may point into, goes.
  block_.reset(p);
}

void Row::SetCell(int c, std::string_view value) {
  if (c < 0) return;
  const int stored = CellCount();
  // Setting a cell to what it already holds returns before any rebuild.
  if (c >= stored && value.empty()) return;  // cells past the stored ones are empty already
  if (c < stored && Cell(c) == value) return;
  std::vector<std::string_view>& cells = Scratch();
  const int count = std::max(stored, c + 1);
  // Assigning resets every slot, so nothing left over from an earlier row's use of the list
  // survives.
  cells.assign(count, std::string_view());
  for (int k = 0; k < stored; ++k) cells[k] = Cell(k);
  // The new text may be this row's own; the block it lies in stays until Build is done.
  cells[c] = value;
  Build(cells.data(), count);
}

void Row::SetCells(int first, const std::string_view* values, int count) {
  if (first < 0 || count <= 0) return;
  const int stored = CellCount();
  std::vector<std::string_view>& cells = Scratch();
  const int total = std::max(stored, first + count);
  cells.assign(total, std::string_view());
  for (int k = 0; k < stored; ++k) cells[k] = Cell(k);
  bool changed = false;
  for (int k = 0; k < count; ++k) {
    // Rebuilds only when some value differs from the stored text, compared by content.
    changed = changed || cells[first + k] != values[k];
    cells[first + k] = values[k];
  }
  if (changed) Build(cells.data(), total);
}

RowExtra& Row::Extra() {
  if (!extra_) extra_ = std::make_unique<RowExtra>();
  return *extra_;
}

void Row::DropExtraIfEmpty() {
  if (extra_ && extra_->Empty()) extra_.reset();
}

void Row::SetCheck(int c, bool value) {
  if (c < 0) return;
  if (!extra_ || c >= static_cast<int>(extra_->checks.size())) {
    if (!value) return;
    // Clearing a check that was never set returns above without making a RowExtra.
    Extra().checks.resize(c + 1, false);
  }
  extra_->checks[c] = value;
  // Once no check is set, the list is emptied, and the RowExtra goes too if it holds nothing else.
  if (!value && std::none_of(extra_->checks.begin(), extra_->checks.end(), [](bool b) { return b; })) {
    extra_->checks.clear();
    DropExtraIfEmpty();
  }
}

std::string Row::Tag(int c) const {
  if (!extra_) return {};
  // A linear search, returning the first tag stored for the column.
  for (const auto& [col, tag] : extra_->tags)
    if (col == c) return tag;
  return {};
}

void Row::SetTag(int c, std::string value) {
  // Extra() creates the RowExtra, so extra_ is set by the time the tag is appended below.
  for (auto& [col, tag] : Extra().tags)
    if (col == c) {
      tag = std::move(value);
      return;
    }
  extra_->tags.emplace_back(c, std::move(value));
}

const CellOverride* Row::FindFormat(int column, int attr) const {
  if (!extra_) return nullptr;
  for (const CellOverride& f : extra_->formats)
    if (f.column == column && f.attr == attr) return &f;
  return nullptr;
}

int Row::SetFormat(int column, int attr, int value, bool asColumn) {
  // Returns the count dropped as a negative change, such as -1 when one format went.
  if (asColumn) return -DropFormats(column, attr);
  for (CellOverride& f : Extra().formats)
    if (f.column == column && f.attr == attr) {
      f.value = value;
      // Replacing an existing format leaves the count unchanged, hence 0; appending a new one
      // returns 1.
      return 0;
    }
  extra_->formats.push_back({column, attr, value});
  return 1;
}

int Row::DropFormats(int column, int attr) {
  if (!extra_) return 0;
  // erase_if reports how many it removed, which becomes this method's result.
  const size_t dropped = std::erase_if(extra_->formats, [&](const CellOverride& f) {
    return f.column == column && f.attr == attr;
  });
  DropExtraIfEmpty();
  return static_cast<int>(dropped);
}

void Row::Truncate(int n) {
  // Only a row storing more than n cells is rebuilt; its first n cells are copied through the
  // scratch list.
  if (CellCount() > n) {
    std::vector<std::string_view>& cells = Scratch();
    cells.resize(n);
    for (int k = 0; k < n; ++k) cells[k] = Cell(k);
    Build(cells.data(), n);
  }
  if (!extra_) return;
  if (static_cast<int>(extra_->checks.size()) > n) extra_->checks.resize(n);
  std::erase_if(extra_->tags, [n](const auto& t) { return t.first >= n; });
  std::erase_if(extra_->formats, [n](const CellOverride& f) { return f.column >= n; });
  // Trimming may leave only unset checks, which are cleared like an empty list.
  if (std::none_of(extra_->checks.begin(), extra_->checks.end(), [](bool b) { return b; }))
    extra_->checks.clear();
  DropExtraIfEmpty();
}

void Row::Gather(const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  if (block_) {
    std::vector<std::string_view>& cells = Scratch();
    cells.resize(n);
    // Cell returns an empty view for any index outside the stored cells, so `order` may name
    // columns past them.
    for (int k = 0; k < n; ++k) cells[k] = Cell(order[k]);
    Build(cells.data(), n);
  }
  if (extra_ && !extra_->checks.empty()) {
    // Checks follow the same order as the texts; if none is set, the list is emptied.
    std::vector<bool> checks(order.size(), false);
    bool any = false;
    for (int k = 0; k < n; ++k) {
      checks[k] = Check(order[k]);
      any = any || checks[k];
    }
    extra_->checks = any ? std::move(checks) : std::vector<bool>();
    DropExtraIfEmpty();
  }
}

}  // namespace fw::detail
