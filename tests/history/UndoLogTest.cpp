// The operation log on its own: a stand-in window records, keeps a cell's typing and
// notes every replay, so the index arithmetic and the menu texts can be followed step
// by step without a grid.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/UndoLog.h"
#include "util/Globals.h"

namespace {

class FakeWindow : public UndoHost {
 public:
  UndoLog log;
  bool cellFocused = false;  // a cell has the focus and was not left yet
  int32_t txIndex = 0, txLimit = 0;
  int saves = 0;
  bool changed = false;
  bool failReplays = false;          // the snapshots a replay needs are gone
  std::vector<std::string> replays;  // "U21", "R3", ...

  FakeWindow() {
    log.Add(kUndoStart, "");
    log.pUndoEnblU = false;
    log.SetCleanPoint();
  }

  // What the window's recorder does: an operation on rows or columns leaves the cell first.
  void AddUndo(int32_t code, const std::string& payload) override {
    if (code > 10 && cellFocused && !log.pUndoOpEnable) {
      if (txIndex > 0) AddUndo(kUndoCellText, SaveCellText());
      AddUndo(kUndoCellLeave, "0" + gUsep1 + "0");
      cellFocused = false;
    }
    log.Add(code, payload);
  }
  std::string SaveCellText() override { return "/snap" + std::to_string(++saves); }
  bool CellHasFocus() const override { return cellFocused; }
  int32_t TextIndex() const override { return txIndex; }
  int32_t TextLimit() const override { return txLimit; }
  void UndoTextStep() override {
    if (txIndex == 0) log.pUndoMode = 0; else --txIndex;
  }
  void RedoTextStep() override {
    if (txIndex == txLimit) log.pUndoMode = 0; else ++txIndex;
    if (txIndex == txLimit && log.pUndoMode == kUndoCellText) log.TextRedoReachedEnd();
  }
  bool UndoRecord() override { return Replay(true); }
  bool RedoRecord() override { return Replay(false); }
  void ShowChanged(bool c) override { changed = c; }

  bool Replay(bool undo) {
    return log.Replay(undo, *this, [&](int32_t code) {
      if (failReplays) return false;
      replays.push_back((undo ? "U" : "R") + std::to_string(code));
      // A replay calls the operations that record; none of that may reach the log.
      AddUndo(kUndoAddRow, "");
      if (code == kUndoCellLeave) cellFocused = undo;
      // Undo shows the state before the last, redo the first after the start.
      if (code == kUndoCellText) txIndex = undo ? std::max(0, txLimit - 1) : std::min(1, txLimit);
      return true;
    });
  }

  // A click on a text cell followed by typing n characters.
  void TypeInCell(int n) {
    AddUndo(kUndoCellFocus, "0" + gUsep1 + "0");
    cellFocused = true;
    log.pUndoMode = kUndoCellText;
    txIndex = txLimit = n;
  }

  std::vector<int32_t> Codes() const {
    std::vector<int32_t> out;
    for (const std::string& r : log.pUndoOp) out.push_back(UndoLog::CodeOf(r));
    return out;
  }
  std::string UndoText() const { return log.UndoMenuText(txIndex, txLimit); }
  std::string RedoText() const { return log.RedoMenuText(txIndex, txLimit); }
};

class UndoLogTest : public testing::Test {
 protected:
  void SetUp() override { InitVal(); }
};

TEST_F(UndoLogTest, RecordsSplitIntoFieldsAndCodes) {
  std::string r = UndoLog::MakeRecord(kUndoRemoveRow, "3" + gUsep1 + "a" + gUsep2 + "true");
  EXPECT_EQ(r, "24\v3\va\ttrue");
  EXPECT_EQ(UndoLog::Field(r, 1), "24");
  EXPECT_EQ(UndoLog::Field(r, 3), "a\ttrue");
  EXPECT_EQ(UndoLog::Field(r, 4), "");
  EXPECT_EQ(UndoLog::MakeRecord(kUndoAddCol, ""), "11\v");
  struct { std::string record; int32_t code; } cases[] = {
      {"0\v", 0}, {"1111\v", 1111}, {"52\vx", 52}, {"", 0}, {"junk\v1", 0}, {"7.9\v", 7}};
  for (const auto& c : cases) EXPECT_EQ(UndoLog::CodeOf(c.record), c.code) << c.record;
}

TEST_F(UndoLogTest, NewWindowHasOnlyTheStartRecordAndPlainCaptions) {
  FakeWindow w;
  EXPECT_EQ(w.log.pUndoOp, std::vector<std::string>{"0\v"});
  EXPECT_EQ(w.log.pUndoOpIndex, 1);
  EXPECT_EQ(w.log.pUndoOpLimit, 1);
  EXPECT_EQ(w.UndoText(), "取り消す");
  EXPECT_EQ(w.RedoText(), "やり直す");
  EXPECT_FALSE(w.log.pUndoEnblU);
  EXPECT_FALSE(w.log.pUndoEnblR);
}

TEST_F(UndoLogTest, UndoAndRedoOneOperationMoveIndexCaptionsAndChangedMark) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_EQ(w.log.pUndoOpLimit, 2);
  EXPECT_EQ(w.UndoText(), "一行生成を取り消す");
  EXPECT_EQ(w.RedoText(), "やり直す");

  w.log.Undo(w);
  EXPECT_EQ(w.replays, std::vector<std::string>{"U21"});
  EXPECT_EQ(w.log.pUndoOpIndex, 1);
  EXPECT_EQ(w.log.pUndoOpLimit, 2);
  EXPECT_FALSE(w.changed);  // back at the start: the document is as it was
  EXPECT_EQ(w.UndoText(), "取り消す");
  EXPECT_EQ(w.RedoText(), "一行生成をやり直す");
  EXPECT_EQ(w.log.pUndoOp.size(), 2u);  // the replay's own recording was ignored
  EXPECT_FALSE(w.log.pUndoOpEnable);

  w.log.Redo(w);
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_EQ(w.UndoText(), "一行生成を取り消す");
  EXPECT_EQ(w.RedoText(), "やり直す");

  // Nothing left to redo: the log stays as it is.
  w.log.Redo(w);
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_EQ(w.replays, (std::vector<std::string>{"U21", "R21"}));
}

TEST_F(UndoLogTest, RedoRangeAndEnablingFollowEachStep) {
  FakeWindow w;
  for (int32_t code : {11, 12, 13}) w.AddUndo(code, "");
  struct Step { bool undo; int32_t index; bool enblU; bool enblR; const char* undoText; const char* redoText; };
  const Step steps[] = {
      {true, 3, true, true, "ｎ列生成を取り消す", "一列挿入をやり直す"},
      {true, 2, true, true, "一列生成を取り消す", "ｎ列生成をやり直す"},
      {false, 3, true, true, "ｎ列生成を取り消す", "一列挿入をやり直す"},
      {false, 4, true, false, "一列挿入を取り消す", "やり直す"},
  };
  for (const Step& s : steps) {
    if (s.undo) w.log.Undo(w); else w.log.Redo(w);
    EXPECT_EQ(w.log.pUndoOpIndex, s.index);
    EXPECT_EQ(w.log.pUndoOpLimit, 4);
    EXPECT_EQ(w.log.pUndoEnblU, s.enblU);
    EXPECT_EQ(w.log.pUndoEnblR, s.enblR);
    EXPECT_EQ(w.UndoText(), s.undoText);
    EXPECT_EQ(w.RedoText(), s.redoText);
  }
}

TEST_F(UndoLogTest, NewRecordAfterUndoOverwritesStaleOneAndEmptiesRedoRange) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  w.AddUndo(kUndoGenRows, "5");
  w.log.Undo(w);
  w.log.Undo(w);
  w.AddUndo(kUndoInsRow, "0");
  EXPECT_EQ(w.Codes(), (std::vector<int32_t>{0, 23, 22}));
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_EQ(w.log.pUndoOpLimit, 2);
  EXPECT_FALSE(w.log.pUndoEnblR);
  // The stale record just above the range still has a name, but is never replayed.
  EXPECT_EQ(w.log.Label(0, 0, 0), "ｎ行生成を");
  EXPECT_EQ(w.RedoText(), "やり直す");
  w.replays.clear();
  w.log.Redo(w);
  EXPECT_TRUE(w.replays.empty());
}

TEST_F(UndoLogTest, UndoPastTheStartStopsAtZeroAndRedoSkipsTheStartRecord) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  w.log.Undo(w);
  w.log.Undo(w);  // undoes the start record itself
  EXPECT_EQ(w.log.pUndoOpIndex, 0);
  w.log.Undo(w);  // nothing left: no replay
  EXPECT_EQ(w.log.pUndoOpIndex, 0);
  EXPECT_EQ(w.replays, (std::vector<std::string>{"U21", "U0"}));
  EXPECT_EQ(w.log.Label(1, 0, 0), "");

  w.log.Redo(w);
  EXPECT_EQ(w.replays.back(), "R21");
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
}

TEST_F(UndoLogTest, OperationWhileTypingRecordsTextLeaveAndOperation) {
  FakeWindow w;
  w.TypeInCell(2);
  w.AddUndo(kUndoSortRows, "1" + gUsep1 + "A");
  EXPECT_EQ(w.Codes(), (std::vector<int32_t>{0, 2, 1, 3, 44}));
  EXPECT_EQ(w.log.FieldAt(2, 2), "/snap1");
  EXPECT_EQ(w.log.pUndoMode, 44);
}

TEST_F(UndoLogTest, TypingThenUndoEntersTextUndoAtTheNewestEnd) {
  FakeWindow w;
  w.TypeInCell(2);
  EXPECT_EQ(w.UndoText(), "文字入力を取り消す");  // the typing, whatever the newest record

  w.log.Undo(w);
  // The text history is saved once, on leaving the cell; then the marker.
  EXPECT_EQ(w.Codes(), (std::vector<int32_t>{0, 2, 1, 3, 1111}));
  // The marker counts as undone, the leaving of the cell is undone at once, and so is
  // the last typed step: the request shows the typing one step back.
  EXPECT_EQ(w.replays, (std::vector<std::string>{"U3", "U1"}));
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_EQ(w.log.pUndoOpLimit, 5);
  EXPECT_EQ(w.txIndex, 1);
  EXPECT_EQ(w.log.pUndoMode, kUndoCellText);
  EXPECT_TRUE(w.cellFocused);

  // Typing over the stepped-back history replaces its record, never drops it.
  w.AddUndo(kUndoCellText, "/kept");
  EXPECT_EQ(w.log.pUndoOp[2], "1\v/kept");
  EXPECT_EQ(w.log.pUndoOpIndex, 3);
  EXPECT_EQ(w.log.pUndoOpLimit, 3);
}

TEST_F(UndoLogTest, RedoingARecordedTextHistoryToItsEndMovesPastItsRecord) {
  FakeWindow w;
  w.TypeInCell(2);
  w.log.Undo(w);  // state 1 of 2, the text record counted undone
  w.log.Redo(w);  // state 2: the cell's own leaving and the marker are all that is left
  EXPECT_EQ(w.txIndex, 2);
  EXPECT_FALSE(w.log.pUndoEnblR);
  EXPECT_EQ(w.log.pUndoOpIndex, 2);

  // Back down to the first state and one more: the record is used up and the request
  // goes on to the cell's click.
  w.log.Undo(w);
  w.log.Undo(w);
  EXPECT_EQ(w.txIndex, 0);
  EXPECT_EQ(w.UndoText(), "セルクリックを取り消す");
  w.log.Undo(w);
  EXPECT_EQ(w.replays.back(), "U2");
  EXPECT_EQ(w.log.pUndoOpIndex, 1);
}

TEST_F(UndoLogTest, RedoneMarkerIsOverwrittenByTheNextRecord) {
  FakeWindow w;
  w.TypeInCell(1);
  w.log.Undo(w);
  w.log.Redo(w);  // the text step: only the cell's leaving and the marker are left
  EXPECT_FALSE(w.log.pUndoEnblR);
  w.log.Redo(w);  // asked for anyway: the leaving of the cell
  w.log.Redo(w);  // the marker
  EXPECT_EQ(w.replays, (std::vector<std::string>{"U3", "U1", "R3", "R1111"}));
  EXPECT_EQ(w.log.pUndoOpIndex, 5);

  w.AddUndo(kUndoAddRow, "");
  EXPECT_EQ(w.Codes(), (std::vector<int32_t>{0, 2, 1, 3, 21}));
  EXPECT_EQ(w.log.pUndoOpIndex, 5);
}

TEST_F(UndoLogTest, ChangedMarkFollowsTheSavedState) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  w.log.SetCleanPoint();  // saved here
  w.AddUndo(kUndoCellFocus, "0" + gUsep1 + "0");
  w.AddUndo(kUndoGenRows, "3");
  struct Step { bool undo; bool changed; } steps[] = {
      {true, false},   // back over the operation; the click changes nothing
      {true, false},   // the click
      {true, true},    // past the save
      {false, false},  // forward to it again
      {false, false},  // the click
      {false, true},   // the operation
  };
  for (const Step& s : steps) {
    if (s.undo) w.log.Undo(w); else w.log.Redo(w);
    EXPECT_EQ(w.changed, s.changed) << w.log.pUndoOpIndex;
  }

  // Undoing before the save and doing something else loses the saved state for good.
  w.log.Undo(w);
  w.log.Undo(w);
  w.log.Undo(w);
  w.AddUndo(kUndoAddCol, "");
  w.log.Undo(w);
  EXPECT_EQ(w.log.pUndoOpIndex, 1);
  EXPECT_TRUE(w.changed);

  // A change that adds no record puts it out of reach as well, until the next save.
  FakeWindow v;
  v.AddUndo(kUndoAddRow, "");
  v.log.LoseCleanPoint();
  v.log.Undo(v);
  EXPECT_TRUE(v.changed);
}

// What a record names (its snapshot) may go once the record is out of reach, and only
// then: each record is handed over once, a stale one never again.
TEST_F(UndoLogTest, EachRecordThatGoesOutOfReachIsHandedOverOnce) {
  FakeWindow w;
  std::vector<std::string> gone;
  w.log.Unreachable = [&gone](const std::string& record) { gone.push_back(UndoLog::Field(record, 2)); };
  for (const char* path : {"a", "b", "c"}) w.AddUndo(kUndoClearAll, path);
  w.log.Undo(w);
  w.log.Undo(w);
  EXPECT_TRUE(gone.empty());  // undone is not out of reach
  w.AddUndo(kUndoClearAll, "d");  // written over b; c is cut off with the redo range
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c"}));
  w.log.Undo(w);
  w.AddUndo(kUndoClearAll, "e");  // written over d; c above stays stale
  w.AddUndo(kUndoClearAll, "f");  // lands on stale c
  w.AddUndo(kUndoClearAll, "g");
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c", "d"}));

  // Snapshots lost from under the log: the records before the newest lost one applied,
  // and the redo range from the oldest lost one undone, go.
  w.log.Undo(w);
  EXPECT_TRUE(w.log.ForgetLost([](const std::string& r) {
    const std::string path = UndoLog::Field(r, 2);
    return path == "e" || path == "g";
  }));
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c", "d", "g", "a", "e"}));
  EXPECT_EQ(w.Codes(), (std::vector<int32_t>{0, 46, 46}));

  // Typing over a recorded text history being stepped through: that record and all
  // after it, once; the history recorded again in its place takes nothing with it.
  FakeWindow v;
  v.TypeInCell(2);
  v.AddUndo(kUndoAddRow, "");
  gone.clear();
  v.log.Unreachable = [&gone](const std::string& record) { gone.push_back(record); };
  for (int i = 0; i < 3; ++i) v.log.Undo(v);
  ASSERT_EQ(v.log.pUndoTxRecord, 2);
  v.log.TypedInEditedCell();
  v.AddUndo(kUndoCellText, "/again");
  ASSERT_EQ(gone.size(), 3u);
  EXPECT_EQ(gone[0], "1\v/snap1");
  EXPECT_EQ(UndoLog::CodeOf(gone[1]), kUndoCellLeave);
  EXPECT_EQ(UndoLog::CodeOf(gone[2]), kUndoAddRow);
}

TEST_F(UndoLogTest, AReplayThatCannotRunLeavesTheIndexWhereItWas) {
  FakeWindow w;
  w.AddUndo(kUndoClearAll, "/gone");
  w.failReplays = true;
  w.log.Undo(w);
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
  EXPECT_TRUE(w.log.pUndoEnblU);
  w.failReplays = false;
  w.log.Undo(w);
  w.failReplays = true;
  w.log.Redo(w);
  EXPECT_EQ(w.log.pUndoOpIndex, 1);
  EXPECT_TRUE(w.log.pUndoEnblR);
}

TEST_F(UndoLogTest, TextStepsComeFirstAndAnExhaustedHistoryFallsThroughToTheLog) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  w.TypeInCell(2);
  w.log.pUndoOpLimit = 4;  // something redoable: Undo steps through the text instead
  w.log.pUndoOp.push_back("11\v");

  w.log.Undo(w);
  EXPECT_EQ(w.txIndex, 1);
  EXPECT_EQ(w.UndoText(), "文字入力を取り消す");
  w.log.Undo(w);
  EXPECT_EQ(w.txIndex, 0);
  EXPECT_TRUE(w.replays.empty());
  // Slot 0 reached: the label is the log's again, and the next request goes on to it.
  EXPECT_EQ(w.UndoText(), "セルクリックを取り消す");
  w.log.Undo(w);
  EXPECT_EQ(w.replays, std::vector<std::string>{"U2"});
  EXPECT_EQ(w.log.pUndoOpIndex, 2);
}

TEST_F(UndoLogTest, LabelsOutsideTheLogAreEmpty) {
  FakeWindow w;
  w.AddUndo(kUndoAddRow, "");
  struct { int32_t index; int32_t offset; const char* label; } cases[] = {
      {2, 1, "一行生成を"}, {2, 0, ""}, {1, 1, ""}, {1, 0, "一行生成を"}, {0, 1, ""}, {5, 0, ""}, {3, 0, ""}};
  for (const auto& c : cases) {
    w.log.pUndoOpIndex = c.index;
    EXPECT_EQ(w.log.Label(c.offset, 0, 0), c.label) << c.index << "/" << c.offset;
  }
  EXPECT_EQ(UndoLog::LabelOf(52), "列幅のドラッグ調整を");
  EXPECT_EQ(UndoLog::LabelOf(1111), "");
  EXPECT_EQ(UndoLog::LabelOf(5), "");
}

}  // namespace
