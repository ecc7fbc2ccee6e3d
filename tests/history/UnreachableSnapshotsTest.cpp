// The undo folder holds the snapshots of the records Undo and Redo can still reach and
// no others: a record written over, or cut off with the redo range, takes its files
// with it, while Undo all and Redo all still give the document back byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UnreachableSnapshotsTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // Tab and Return move on, as a fresh key file has them.
    gKeyCode = {1024 + 115, 3072 + 115, 3072 + 119, 1024 + 119, 4096 + 36, 36, 4096 + 48, 48};
  }

  static std::set<std::string> FolderFiles(ListWin& w) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(w.undo->pUndoTempFolder.Item().AbsolutePath()))
      files.insert(entry.path().string());
    return files;
  }
  // The snapshot files named by the records Undo and Redo can reach.
  static std::set<std::string> Reachable(ListWin& w) {
    const UndoLog& log = w.undo->log;
    std::set<std::string> files;
    for (int32_t i = 1; i < log.pUndoOpLimit; ++i)
      for (int n : ListWinUndo::SnapshotFields(log.CodeAt(i))) files.insert(log.FieldAt(i, n));
    return files;
  }

  // Undo all, then Redo all: the document as it was saved at either end, byte for byte.
  void UndoAllAndRedoAll(ListWin& w, const std::string& start, const std::string& end) {
    const std::vector<std::string> endState = DocumentState(w);
    ASSERT_TRUE(ChooseUntilOff("EditUndo", 1000));
    SaveAs(Folder() + "/start-again.zlv");
    EXPECT_TRUE(Contents(start) == Contents(Folder() + "/start-again.zlv"));
    ASSERT_TRUE(ChooseUntilOff("EditRedo", 1000));
    SaveAs(Folder() + "/end-again.zlv");
    EXPECT_EQ(DocumentDiff(endState, DocumentState(w)), "");
    EXPECT_TRUE(Contents(end) == Contents(Folder() + "/end-again.zlv"));
  }
};

// Each round wrote a snapshot of the whole document that the next operation put out of
// reach: 20 rounds kept 20 whole documents until the window closed.
TEST_F(UnreachableSnapshotsTest, RoundsOfDeleteAllRowsUndoAndAddRowKeepOnlyTheReachableSnapshots) {
  ListWin& w = NewDoc({"a", "☑b", "c"}, 40);
  w.ListBox1->SetCellCheck(3, 1, true);
  SaveAs(Folder() + "/start.zlv");
  // A snapshot that stays within reach throughout: a cleared block.
  ClickCell(w, 1, 0);
  ClickCell(w, 3, 2, zelvotest::Shift);
  ASSERT_TRUE(w.Block().Shown());
  Choose("EditClear");
  ASSERT_EQ(Reachable(w).size(), 1u);

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Choose("TableDelAllRow");
    ASSERT_EQ(w.ListBox1->ListCount(), 0);
    Choose("EditUndo");
    ASSERT_EQ(w.ListBox1->ListCount(), 40 + round);
    Choose("TableAddRow");
    ASSERT_EQ(FolderFiles(w), Reachable(w));
  }
  EXPECT_EQ(FolderFiles(w).size(), 1u);
  SaveAs(Folder() + "/end.zlv");
  UndoAllAndRedoAll(w, Folder() + "/start.zlv", Folder() + "/end.zlv");
  EXPECT_EQ(FolderFiles(w), Reachable(w));
}

// Typing goes into a text history that is recorded when the cell is left; stepping back
// into it and typing again, or undoing at the newest end and typing on, gives the cell a
// new history in place of the old one, whose snapshot then goes.
TEST_F(UnreachableSnapshotsTest, ATextHistoryTypedOverTakesItsOldSnapshotWithIt) {
  struct Case {
    const char* name;
    bool leaveFirst;  // the typing is recorded before the undo steps back into it
  };
  for (const Case& c : {Case{"stepped back into", true}, Case{"undone at the newest end", false}}) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"a", "b"}, 4);
    SaveAs(Folder() + "/start.zlv");
    Choose("OpClrAll");
    ClickCell(w, 1, 0);
    for (const char* key : {"a", "b", "c"}) zelvotest::Key(w, key);
    if (c.leaveFirst) {
      ClickCell(w, 2, 1);
      Choose("EditUndo");  // the click on the second cell
    }
    Choose("EditUndo");
    ASSERT_EQ(w.ListBox1->ActiveCell() ? w.ListBox1->ActiveCell()->Text() : "-", "ab");
    zelvotest::Key(w, "x");
    ClickCell(w, 3, 1);
    EXPECT_EQ(w.ListBox1->Cell(1, 0), "abx");
    EXPECT_EQ(FolderFiles(w), Reachable(w));
    EXPECT_EQ(FolderFiles(w).size(), 2u);  // the clearing and the new typing
    SaveAs(Folder() + "/end.zlv");
    UndoAllAndRedoAll(w, Folder() + "/start.zlv", Folder() + "/end.zlv");
    EXPECT_EQ(FolderFiles(w), Reachable(w));
    w.wChanged(false);
    w.TryClose();
  }
}

}  // namespace
}  // namespace rowcol
