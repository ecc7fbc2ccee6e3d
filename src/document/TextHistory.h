#pragma once
// The text history of the edited cell: the states of its text and caret that typing
// left, which Undo and Redo step through while the cell is open, and which go into a
// snapshot when the editing moves on. A history belongs to the cell it was taken from;
// a replay loads one back from its snapshot. Plain data: the window reads the editor
// and writes the snapshot file around it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TextHistory {
 public:
  // What a snapshot keeps: the states up to the one the cell shows, and the cell.
  struct Snapshot {
    std::vector<std::string> texts;
    std::vector<int32_t> carets;
    int32_t row = -1, column = -1;
  };

  // A new history of the cell at (row, column), without states yet; the first Record
  // puts one in.
  void Begin(int32_t row, int32_t column) {
    pUndoTxStr.clear();
    pUndoTxCrt.clear();
    pUndoTxIndex = 0;
    pUndoTxRow = row;
    pUndoTxCol = column;
  }

  // The editor's state into the current slot, which becomes the last one: states
  // stepped back over are gone. Typing starts afresh.
  void Record(const std::string& text, int32_t caret) {
    const int32_t size = static_cast<int32_t>(pUndoTxStr.size());
    if (pUndoTxIndex > size) pUndoTxIndex = size;
    pUndoTxStr.resize(pUndoTxIndex + 1);
    pUndoTxCrt.resize(pUndoTxIndex + 1);
    // A text no different from the state before it (a composition that committed what
    // it took away) is no step: Undo would show nothing happen. Its slot stays empty, as
    // a key that changed nothing leaves it.
    const int32_t before = FilledAtOrBelow(pUndoTxIndex - 1);
    const bool same = before >= 0 && pUndoTxStr[before] == text;
    pUndoTxStr[pUndoTxIndex] = same ? std::string() : text;
    pUndoTxCrt[pUndoTxIndex] = same ? -1 : caret;
    pUndoTxEnable = false;
    pUndoTxEnableJ = false;
    pUndoTxLimit = pUndoTxIndex;
  }

  // An empty slot (caret -1) right after the current one, for the next state. A key
  // that changes nothing leaves it empty, and the steps skip it; the states ahead move
  // up by one and stay within reach of a step forward until a state is recorded.
  void Append() {
    const int32_t size = static_cast<int32_t>(pUndoTxStr.size());
    pUndoTxIndex = std::min(pUndoTxIndex + 1, size);
    pUndoTxStr.insert(pUndoTxStr.begin() + pUndoTxIndex, "");
    pUndoTxCrt.insert(pUndoTxCrt.begin() + pUndoTxIndex, -1);
    if (pUndoTxLimit >= pUndoTxIndex) ++pUndoTxLimit;
  }

  // To the state before the one the cell shows. False at the first state, where the
  // history stays.
  bool StepBack() {
    // The cell shows the nearest filled slot at or below the index: keys that changed
    // nothing opened empty slots above it.
    const int32_t at = FilledAtOrBelow(ShownSlot() - 1);
    if (at < 0) {
      pUndoTxIndex = 0;
      return false;
    }
    pUndoTxIndex = at;
    return true;
  }

  // To the state after the one the cell shows. False past the last state, where the
  // history stays as it was.
  bool StepForward() {
    const int32_t size = static_cast<int32_t>(pUndoTxCrt.size());
    int32_t at = pUndoTxIndex;
    do {
      ++at;
    } while (at < size && pUndoTxCrt[at] == -1);
    if (at > pUndoTxLimit || at >= size) return false;
    pUndoTxIndex = at;
    return true;
  }

  // A closed window lets go of its texts.
  void Release() {
    pUndoTxStr.assign(1, "");
    pUndoTxCrt.assign(1, 0);
    pUndoTxIndex = 0;
  }

  // Where a loaded history starts: undoing from its last state, redoing from its first.
  void ToLast() { pUndoTxIndex = pUndoTxLimit; }
  void ToFirst() { pUndoTxIndex = 0; }
  bool AtLast() const { return pUndoTxIndex == pUndoTxLimit; }
  // Typing has changed the cell since its history began. Slots that keys which changed
  // nothing opened (a caret movement, a composition cancelled) are no change.
  bool HasSteps() const { return ShownSlot() > 0; }
  // The slot of the state the cell shows, and of the last state a step forward reaches:
  // the filled slots at or below where the steps stand and at or below the limit.
  int32_t ShownSlot() const { return FilledAtOrBelow(std::min(pUndoTxIndex, pUndoTxLimit)); }
  int32_t LastSlot() const { return FilledAtOrBelow(pUndoTxLimit); }
  // The history was recorded: the next focus must not record it a second time.
  void Recorded() { pUndoTxIndex = pUndoTxLimit = 0; }

  // The cell's states up to the one it shows (the states stepped back over are not
  // part of the edit); (row, column) for a history not taken from a cell.
  Snapshot ToSnapshot(int32_t row, int32_t column) const {
    Snapshot out;
    int32_t last = std::min<int32_t>(std::min(pUndoTxLimit, pUndoTxIndex),
                                     static_cast<int32_t>(pUndoTxStr.size()) - 1);
    while (last > 0 && pUndoTxCrt[last] == -1) --last;
    if (last >= 0) {
      out.texts.assign(pUndoTxStr.begin(), pUndoTxStr.begin() + last + 1);
      out.carets.assign(pUndoTxCrt.begin(), pUndoTxCrt.begin() + last + 1);
    }
    out.row = pUndoTxRow >= 0 ? pUndoTxRow : row;
    out.column = pUndoTxRow >= 0 ? pUndoTxCol : column;
    return out;
  }
  // A snapshot's states become the history, its last state the last one; where the
  // steps stand is for the caller to say.
  void FromSnapshot(Snapshot in) {
    pUndoTxLimit = static_cast<int32_t>(in.texts.size()) - 1;
    pUndoTxStr = std::move(in.texts);
    pUndoTxCrt = std::move(in.carets);
    pUndoTxRow = in.row;
    pUndoTxCol = in.column;
  }

  // The states of another history and where its steps stand, its cell with them; the
  // typing flags stay as they are.
  void TakeStates(const TextHistory& other) {
    const bool enable = pUndoTxEnable, enableJ = pUndoTxEnableJ;
    *this = other;
    pUndoTxEnable = enable;
    pUndoTxEnableJ = enableJ;
  }

  // A history taken from a cell goes into that cell only.
  bool BelongsTo(int32_t row, int32_t column) const {
    return pUndoTxRow < 0 || (row == pUndoTxRow && column == pUndoTxCol);
  }
  bool HasCell() const { return pUndoTxRow >= 0; }
  int32_t Row() const { return pUndoTxRow; }
  int32_t Column() const { return pUndoTxCol; }

  // Whether the next change of the editor's text is a state to record, as the last
  // key said; EnableJ remembers an input-method conversion under way.
  void SetEnable(bool on) { pUndoTxEnable = on; }
  void SetEnableJ(bool on) { pUndoTxEnableJ = on; }
  bool Enable() const { return pUndoTxEnable; }
  bool EnableJ() const { return pUndoTxEnableJ; }

  int32_t Index() const { return pUndoTxIndex; }
  int32_t Limit() const { return pUndoTxLimit; }
  const std::vector<std::string>& Texts() const { return pUndoTxStr; }
  const std::vector<int32_t>& Carets() const { return pUndoTxCrt; }

  // Where two texts of a cell differ, in characters of `text`: the span that `other`
  // lacks or holds otherwise, empty where `other` only adds to `text`. Undo shows the
  // state it goes back to with that span selected, or the caret there, as a desktop's
  // field does: the text it brings back is what was typed over, cut or erased, and the
  // next key goes where the undone one did.
  struct Span {
    int32_t start = 0, length = 0;
    bool operator==(const Span&) const = default;
  };
  static Span ChangedSpan(const std::string& text, const std::string& other) {
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    const size_t shorter = std::min(text.size(), other.size());
    size_t head = static_cast<size_t>(std::mismatch(text.begin(), text.begin() + shorter, other.begin()).first -
                                      text.begin());
    // Characters are counted by their first bytes: a common start that ends inside one
    // must not count it.
    while (head > 0 && head < text.size() && continuation(text[head])) --head;
    size_t tail = 0;
    while (tail < shorter - head && text[text.size() - 1 - tail] == other[other.size() - 1 - tail]) ++tail;
    auto characters = [&](size_t from, size_t to) {
      return static_cast<int32_t>(std::count_if(text.begin() + from, text.begin() + to,
                                                [&](char c) { return !continuation(c); }));
    };
    return {characters(0, head), characters(head, text.size() - tail)};
  }

 private:
  // The nearest slot at or below `slot` that holds a state; below 0 where none does.
  int32_t FilledAtOrBelow(int32_t slot) const {
    int32_t at = std::min(slot, static_cast<int32_t>(pUndoTxCrt.size()) - 1);
    while (at >= 0 && pUndoTxCrt[at] == -1) --at;
    return at;
  }

  std::vector<std::string> pUndoTxStr{""};
  std::vector<int32_t> pUndoTxCrt{0};
  int32_t pUndoTxIndex = 0, pUndoTxLimit = 0;
  bool pUndoTxEnable = false, pUndoTxEnableJ = false;
  int32_t pUndoTxRow = -1, pUndoTxCol = -1;
};
