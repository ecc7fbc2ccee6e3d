#pragma once
// A document window's operation log: one record per change the user made, an index that
// separates what is applied from what has been undone, and the rules by which Undo and
// Redo walk it. The log knows nothing of windows; what it needs of one (recording,
// the text history of the edited cell, the replay of a record) comes through UndoHost.
//
// A record is the operation code in decimal, gUsep1, then the payload fields joined by
// gUsep1. Records only ever get overwritten, never removed: those above the redo range
// stay as stale records until a later record lands on them. A record that no Undo or
// Redo can reach any more is handed once to Unreachable, so that what it names (a
// snapshot file) can go with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The operation codes a record starts with. The log itself gives meaning to the start,
// the cell codes and the marker; every other code belongs to the operation that records it.
constexpr int32_t kUndoStart = 0;
constexpr int32_t kUndoCellText = 1;  // the text history of one edited cell
constexpr int32_t kUndoCellFocus = 2;
constexpr int32_t kUndoCellLeave = 3;
constexpr int32_t kUndoCellCheck = 4;  // one checkbox, or one click that set a block's boxes
constexpr int32_t kUndoAddCol = 11;
constexpr int32_t kUndoGenCols = 12;
constexpr int32_t kUndoInsCol = 13;
constexpr int32_t kUndoRemoveCol = 14;
constexpr int32_t kUndoAddRow = 21;
constexpr int32_t kUndoGenRows = 22;
constexpr int32_t kUndoInsRow = 23;
constexpr int32_t kUndoRemoveRow = 24;
constexpr int32_t kUndoDelAllRows = 28;
constexpr int32_t kUndoDelAll = 29;
constexpr int32_t kUndoDocPrefs = 31;
constexpr int32_t kUndoColPrefs = 32;
constexpr int32_t kUndoAutoIns = 41;
constexpr int32_t kUndoSortCols = 42;
constexpr int32_t kUndoResetWidths = 43;
constexpr int32_t kUndoSortRows = 44;
constexpr int32_t kUndoClearCol = 45;
constexpr int32_t kUndoClearAll = 46;
constexpr int32_t kUndoMoveCol = 47;
constexpr int32_t kUndoCheckAll = 48;  // every checkbox of a column set or cleared
constexpr int32_t kUndoBlockPaste = 51;
constexpr int32_t kUndoDragWidths = 52;
constexpr int32_t kUndoBlockCut = 53;    // a highlighted block cut to the clipboard
constexpr int32_t kUndoBlockClear = 54;  // a highlighted block emptied
constexpr int32_t kUndoTextMarker = 1111;  // text undo was entered at the newest end

// Menu captions of the Undo and Redo items; a record's label goes in front of them.
extern const char* const kUndoCaption;  // "取り消す"
extern const char* const kRedoCaption;  // "やり直す"

// What the Undo and Redo requests need of the window around the log.
class UndoHost {
 public:
  virtual ~UndoHost() = default;
  // Records through the window, which ends the editing of a cell first for codes above 10.
  virtual void AddUndo(int32_t code, const std::string& payload) = 0;
  // Writes the edited cell's text history to a new snapshot and returns its path ("" on failure).
  virtual std::string SaveCellText() = 0;
  // A cell has the focus and has not been left: leaving it records its text history.
  virtual bool CellHasFocus() const = 0;
  // Slot of the current state of the text history and the last slot Redo can reach.
  virtual int32_t TextIndex() const = 0;
  virtual int32_t TextLimit() const = 0;
  // One step through the text history; each sets pUndoMode to 0 when there is no further state.
  virtual void UndoTextStep() = 0;
  virtual void RedoTextStep() = 0;
  // Replays the record at pUndoOpIndex (through UndoLog::Replay); false when it could not
  // run (its snapshot is gone), so the index stays where it was.
  virtual bool UndoRecord() = 0;
  virtual bool RedoRecord() = 0;
  // Shows whether the document differs from its last saved state.
  virtual void ShowChanged(bool changed) = 0;
};

class UndoLog {
 public:
  // The records; element 0 is the start record once the window is set up.
  std::vector<std::string> pUndoOp;
  // Number of applied records: the next record is written here.
  int32_t pUndoOpIndex = 0;
  // End of the redo range: records pUndoOpIndex .. pUndoOpLimit - 1 can be redone.
  int32_t pUndoOpLimit = 0;
  // Called once for each record that drops out of reach: overwritten by a new record,
  // cut off with the redo range or with the oldest records. Stale records are never
  // handed over a second time, whatever lands on them later.
  std::function<void(const std::string& record)> Unreachable;
  // True while a record is replayed; nothing is recorded meanwhile.
  bool pUndoOpEnable = false;
  // Code of the record last added or replayed; 1 also means Undo and Redo step through
  // the edited cell's text history.
  int32_t pUndoMode = 0;
  bool pUndoEnblU = false;
  bool pUndoEnblR = false;
  // The code 1 record whose text history the cell is stepping through, -1 for typing
  // that is not recorded yet. While its steps run the record counts as undone when the
  // index points at it and as applied when the index is just past it.
  int32_t pUndoTxRecord = -1;

  static std::string MakeRecord(int32_t code, const std::string& payload);
  // Field n (from 1, the code being field 1) of a record; "" when it has no such field.
  static std::string Field(const std::string& record, int n);
  static int32_t CodeOf(const std::string& record);

  // Code and fields of the record at index i; 0 and "" outside the log.
  int32_t CodeAt(int32_t i) const;
  std::string FieldAt(int32_t i, int n) const;
  // The record being replayed, or the one a replay body reads.
  const std::string& Current() const;

  // Writes a record unless a replay runs. Returns whether it was written.
  bool Add(int32_t code, const std::string& payload);

  // The Undo and Redo requests of the Edit menu.
  void Undo(UndoHost& host);
  void Redo(UndoHost& host);

  // The frame around every replay of the record at pUndoOpIndex: body gets its code and
  // says whether the replay could run.
  bool Replay(bool undo, UndoHost& host, const std::function<bool(int32_t code)>& body);

  // The document's saved state: a save marks the present position; undoing or redoing
  // back to it (over records that change nothing in the document) reads unchanged.
  void SetCleanPoint() { cleanIndex_ = pUndoOpIndex; }
  // A change that adds no record: no position of the log shows the saved state any more.
  void LoseCleanPoint() { cleanIndex_ = -1; }
  // Whether the document is in its saved state; the text state matters while a recorded
  // text history is only partly stepped through.
  bool IsClean(int32_t textIndex = 0, int32_t textLimit = 0) const;
  // Records that can no longer be replayed (`lost` says which: their snapshots are gone)
  // become the ends of the log: Undo stops after the newest applied one, which goes
  // with everything before it, and Redo stops before the oldest undone one. Returns
  // whether any record within reach was lost.
  bool ForgetLost(const std::function<bool(const std::string& record)>& lost);
  // The user changed the text of the edited cell: the redo range gives way to the
  // typing (with the recorded text history being stepped through, if any), and Undo
  // and Redo step through the typing until the cell is left.
  void TypedInEditedCell();
  // A forward text step reached the last state: Redo has nothing left but the cell's
  // own leaving and the marker.
  void TextRedoReachedEnd();

  // The label of the record pUndoOpIndex - offset, as the menu shows it in front of its
  // caption; "" for the log's own records, unknown codes and places outside the log.
  std::string Label(int32_t offset, int32_t textIndex, int32_t textLimit) const;
  std::string UndoMenuText(int32_t textIndex, int32_t textLimit) const;
  std::string RedoMenuText(int32_t textIndex, int32_t textLimit) const;

  // The label of an operation code; "" for codes without one.
  static std::string LabelOf(int32_t code);

 private:
  // Records that leave the document as it is: the start, focus changes and the marker.
  bool NeutralBetween(int32_t from, int32_t to) const;
  // Undoes the record below the index; false when it could not be replayed.
  bool UndoOne(UndoHost& host);
  // Hands records from..to-1 to Unreachable.
  void DropRecords(int32_t from, int32_t to) const;
  int32_t cleanIndex_ = -1;
};
