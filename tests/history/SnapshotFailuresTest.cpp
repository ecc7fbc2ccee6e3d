// Operations whose snapshots cannot be written, on a disk that fills (through the snapshot
// writer's room hook) and in an undo folder removed behind the window's back, and
// snapshots damaged in the folder before Undo reads them: what the user keeps is the
// document as it was, a history that still walks back and forth, and one message for
// each failure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "history/SnapshotWriter.h"
#include "history/UndoLeftovers.h"
#include "platform/AtomicFile.h"
#include "platform/Clipboard.h"
#include "platform/Runs.h"
#include "platform/SpecialFolder.h"
#include "transfer/ListWinExport.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

const char* const kWriteFailed = "Can not Create Temp Stream.";
const char* const kReadFailed = "Can not Open Temp Stream.";
const char* const kFolderLost =
    "取り消しに使う一時ファイルが削除されていたため、一部の操作は取り消し・やり直しができなくなりました。";

// The disk of the undo folder takes `writes` more pieces of snapshots, then is full.
class FullDisk {
 public:
  explicit FullDisk(int writes = 0) : left_(writes) {
    SnapshotWriter::SetRoomHook([this](size_t) { return left_-- > 0; });
  }
  ~FullDisk() { SnapshotWriter::SetRoomHook({}); }

 private:
  int left_;
};

class SnapshotFailuresTest : public DocTest {
 public:
  using DocTest::Choose;
  using DocTest::Enabled;

  static void Highlight(ListWin& w, int r0, int c0, int r1, int c1) {
    ClickCell(w, r0, c0);
    ClickCell(w, r1, c1, zelvotest::Shift);
  }
  // Every record in reach names the snapshots it needs.
  static void ExpectNoRecordWithoutItsSnapshot(ListWin& w) {
    const UndoLog& log = w.undo->log;
    for (int i = 1; i < log.pUndoOpLimit; ++i)
      for (int n : ListWinUndo::SnapshotFields(log.CodeAt(i)))
        EXPECT_FALSE(log.FieldAt(i, n).empty()) << log.pUndoOp[i];
  }
};

struct Refusal {
  const char* name;
  int writes;  // pieces the disk still takes
  std::function<void(SnapshotFailuresTest&, ListWin&)> prepare, operate;
};

TEST_F(SnapshotFailuresTest, AnOperationWhoseSnapshotsDoNotFitIsRefusedAndTheHistoryKept) {
  using T = SnapshotFailuresTest;
  auto choose = [](const char* item) { return [item](T& t, ListWin&) { t.Choose(item); }; };
  auto none = [](T&, ListWin&) {};
  auto copyThenClick = [](T& t, ListWin& w) {
    T::Highlight(w, 0, 0, 2, 2);
    t.Choose("EditCopy");
    T::ClickCell(w, 1, 2);
  };
  const Refusal cases[] = {
      {"delete all rows", 0, none, choose("TableDelAllRow")},
      {"delete everything", 0, none, choose("TableDelAll")},
      {"clear all", 0, none, choose("OpClrAll")},
      {"cut a block", 0, [](T&, ListWin& w) { T::Highlight(w, 1, 0, 2, 2); }, choose("EditCut2")},
      {"clear a block", 0, [](T&, ListWin& w) { T::Highlight(w, 1, 0, 2, 2); }, choose("EditClear")},
      {"paste whose first snapshot does not fit", 0, copyThenClick, choose("EditPaste2")},
      // The block is pasted when its second snapshot fails: it is taken back again.
      {"paste whose second snapshot does not fit", 1, copyThenClick, choose("EditPaste2")},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"a", "☑b", "c", "d"}, 4);
    w.ListBox1->SetCellCheck(1, 1, true);
    const std::vector<std::string> start = DocumentState(w);
    Choose("TableAddRow");
    c.prepare(*this, w);
    const std::vector<std::string> before = DocumentState(w);
    const int records = Records(w);
    std::string seen;
    {
      FullDisk disk(c.writes);
      zelvotest::Dialogs().ExpectMsgBox(&seen);
      c.operate(*this, w);
    }
    EXPECT_EQ(seen, kWriteFailed);
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    EXPECT_EQ(Records(w), records);
    ExpectNoRecordWithoutItsSnapshot(w);

    // The history before the refusal is whole.
    Choose("EditUndo");
    EXPECT_TRUE(ChooseUntilOff("EditUndo", 100));
    EXPECT_EQ(DocumentDiff(start, DocumentState(w)), "");
    EXPECT_TRUE(ChooseUntilOff("EditRedo", 100));
    EXPECT_EQ(w.ListBox1->ListCount(), 5);
    w.wChanged(false);
    w.TryClose();
  }
}

// How a snapshot keeps its rows: as length-prefixed values (after a block's corner and
// size), or as lines of tab-separated values after a head of counts and row heights
// (deleting everything, the columns' settings too).
enum class Layout { kValues, kRowLines, kColumnAndRowLines };

// A snapshot as the program wrote it, split where the damage goes: what comes before the
// rows, and each row's bytes.
struct WrittenSnapshot {
  Layout layout;
  std::string head;
  std::vector<std::string> rows;

  std::string Bytes() const {
    std::string bytes = head;
    for (const std::string& row : rows) bytes += row;
    return bytes;
  }
};

struct DamagedSnapshot {
  const char* name;
  std::vector<Layout> layouts;  // the snapshots that have what is damaged
  std::function<std::string(WrittenSnapshot)> damage;
};

// The undo record of an operation whose snapshot file is damaged in the undo folder.
struct SnapshotOperation {
  const char* name;
  std::function<void(SnapshotFailuresTest&, ListWin&)> prepare;
  const char* item;
  Layout layout;
  // What the snapshot holds for each row it keeps, read from the document before.
  std::function<std::vector<std::string>(ListWin&)> rows;
};

// A value as a value snapshot keeps it: its length in four bytes, most significant
// first, then its bytes.
std::string SnapshotValue(const std::string& value) {
  const auto n = static_cast<uint32_t>(value.size());
  return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                     static_cast<char>(n)} +
         value;
}

std::string SnapshotCell(ListWin& w, int row, int column) {
  if (w.CellKind(column) == 1) return w.ListBox1->CellCheck(row, column) ? "true" : "false";
  return w.ListBox1->Cell(row, column);
}

// Rows r0..r1 of a line snapshot: the cells joined by tabs, a checkbox as "true" or "false".
std::function<std::vector<std::string>(ListWin&)> SnapshotLines(int r0, int r1) {
  return [=](ListWin& w) {
    std::vector<std::string> lines;
    for (int r = r0; r <= r1; ++r) {
      std::string line;
      for (int c = 0; c < w.DocColumnCount(); ++c) line += (c > 0 ? "\t" : "") + SnapshotCell(w, r, c);
      lines.push_back(line + "\n");
    }
    return lines;
  };
}

// Rows r0..r1 of cells c0..c1 in a value snapshot.
std::function<std::vector<std::string>(ListWin&)> SnapshotValues(int r0, int r1, int c0, int c1) {
  return [=](ListWin& w) {
    std::vector<std::string> rows;
    for (int r = r0; r <= r1; ++r) {
      std::string bytes;
      for (int c = c0; c <= c1; ++c) bytes += SnapshotValue(SnapshotCell(w, r, c));
      rows.push_back(bytes);
    }
    return rows;
  };
}

// A row of a snapshot with one value more at its end.
std::string WithValueMore(Layout layout, std::string row) {
  if (layout == Layout::kValues) return row + SnapshotValue("余分");
  return row.insert(row.size() - 1, "\t余分");
}

// A line of a snapshot without its last value.
std::string WithoutLastValue(std::string line) {
  const size_t tab = line.rfind('\t');
  return line.erase(tab, line.size() - 1 - tab);
}

// Where line `n` of a line snapshot's head starts, counted from 0 among the lines of
// counts that open it; line 3 is where the row heights start.
size_t HeadLineStart(const std::string& head, int n) {
  size_t from = 0;
  for (int i = 0; i < n; ++i) from = head.find('\n', from) + 1;
  return from;
}

std::string HeadLine(const std::string& head, int n) {
  const size_t from = HeadLineStart(head, n);
  return head.substr(from, head.find('\n', from) - from);
}

std::string WithHeadLine(std::string head, int n, const std::string& text) {
  const size_t from = HeadLineStart(head, n);
  return head.replace(from, head.find('\n', from) - from, text);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the window's undo folder with its bytes.
std::map<std::string, std::string> UndoFiles(ListWin& w) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(w.undo->pUndoTempFolder.Item().AbsolutePath()))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

// The Edit menu's Undo and Redo items as the user sees them.
std::string UndoRedoItems(SnapshotFailuresTest& t) {
  std::string items;
  for (const char* name : {"EditUndo", "EditRedo"}) {
    const bool on = t.Enabled(name);
    items += std::string(on ? "on " : "off ") + MenuBar1().Item(name)->Text + "\n";
  }
  return items;
}

// A snapshot damaged in the undo folder is refused by Undo with the one message of every
// unreadable snapshot, and nothing changes: the document, the history, the folder. The
// snapshot whole again, Undo gives the document back as it always did.
TEST_F(SnapshotFailuresTest, ADamagedSnapshotIsRefusedWithNothingChangedAndUndoesOnceWhole) {
  using T = SnapshotFailuresTest;
  constexpr int kRows = 40;
  const std::vector<Layout> any = {Layout::kValues, Layout::kRowLines, Layout::kColumnAndRowLines};
  const std::vector<Layout> lines = {Layout::kRowLines, Layout::kColumnAndRowLines};
  // Rows alone go back under the columns they were taken from: a snapshot of another
  // width, however consistent in itself, is not theirs.
  auto otherWidth = [](int more) {
    return [more](WrittenSnapshot s) {
      s.head = WithHeadLine(s.head, 0, std::to_string(std::stoi(HeadLine(s.head, 0)) + more));
      for (std::string& row : s.rows) row = more > 0 ? WithValueMore(s.layout, row) : WithoutLastValue(row);
      return s.Bytes();
    };
  };
  const DamagedSnapshot damages[] = {
      {"empty", any, [](const WrittenSnapshot&) { return std::string(); }},
      {"the last row cut off", any,
       [](WrittenSnapshot s) {
         s.rows.pop_back();
         return s.Bytes();
       }},
      {"cut in half", any,
       [](const WrittenSnapshot& s) {
         const std::string whole = s.Bytes();
         return whole.substr(0, whole.size() / 2);
       }},
      {"the first 100 bytes", any, [](const WrittenSnapshot& s) { return s.Bytes().substr(0, 100); }},
      {"a row more", any, [](const WrittenSnapshot& s) { return s.Bytes() + s.rows.back(); }},
      {"a value more in one row", any,
       [](WrittenSnapshot s) {
         std::string& row = s.rows[s.rows.size() / 2];
         row = WithValueMore(s.layout, row);
         return s.Bytes();
       }},
      {"a column more in the head and every row", {Layout::kRowLines}, otherWidth(1)},
      {"a column fewer in the head and every row", {Layout::kRowLines}, otherWidth(-1)},
      // Heights are kept for every row or for none: one height fewer, and counted so,
      // leaves a row whose height the snapshot does not say.
      {"a count of row heights one below the rows, with a height fewer", lines,
       [](WrittenSnapshot s) {
         const std::string counts = HeadLine(s.head, 2);
         const size_t space = counts.find(' ');
         const int kept = std::stoi(counts.substr(0, space)), shown = std::stoi(counts.substr(space + 1));
         EXPECT_GT(shown, 0) << "no row has a height of its own";
         s.head.erase(HeadLineStart(s.head, 3) + 4 * (kept + shown - 1), 4);
         s.head = WithHeadLine(s.head, 2, std::to_string(kept) + " " + std::to_string(shown - 1));
         return s.Bytes();
       }},
  };
  auto none = [](T&, ListWin&) {};
  auto highlight = [](T&, ListWin& w) { T::Highlight(w, 1, 2, 5, 3); };
  const SnapshotOperation operations[] = {
      {"全クリア", none, "OpClrAll", Layout::kValues, SnapshotValues(0, kRows - 1, 0, 3)},
      {"全行削除", none, "TableDelAllRow", Layout::kRowLines, SnapshotLines(0, kRows - 1)},
      {"全削除", none, "TableDelAll", Layout::kColumnAndRowLines, SnapshotLines(0, kRows - 1)},
      {"カット", highlight, "EditCut2", Layout::kValues, SnapshotValues(1, 5, 2, 3)},
      {"削除", highlight, "EditClear", Layout::kValues, SnapshotValues(1, 5, 2, 3)},
      {"ペースト",
       [](T& t, ListWin& w) {
         T::Highlight(w, 1, 2, 5, 3);
         t.Choose("EditCopy");
         T::ClickCell(w, 7, 2);
       },
       "EditPaste2", Layout::kValues, SnapshotValues(7, 11, 2, 3)},
  };
  for (const SnapshotOperation& op : operations) {
    for (const DamagedSnapshot& d : damages) {
      if (std::find(d.layouts.begin(), d.layouts.end(), op.layout) == d.layouts.end()) continue;
      SCOPED_TRACE(std::string(op.name) + ", " + d.name);
      ListWin& w = NewDoc({"名前", "☑済", "住所", "備考"}, kRows);
      ListBoxEx& g = *w.ListBox1;
      for (int r = 0; r < kRows; ++r) {
        g.SetCellCheck(r, 1, r % 3 == 0);
        g.SetCell(r, 2, "東京都千代田区丸の内" + std::to_string(r));
        if (r % 5 == 1) {
          g.myRowHeight[r] = 40;
          g.SetRowHeightAt(r, 40);
        }
      }
      w.SetDone();
      w.wChanged(false);
      op.prepare(*this, w);
      const std::vector<std::string> before = DocumentState(w);
      WrittenSnapshot written{op.layout, "", op.rows(w)};
      Choose(op.item);
      const std::vector<std::string> after = DocumentState(w);
      ASSERT_NE(after, before);
      const std::string path = UndoLog::Field(LastRecord(w), 2);
      const std::string whole = ReadBytes(path);
      const std::string rows = written.Bytes();
      ASSERT_GT(written.rows.size(), 2u);
      ASSERT_GE(whole.size(), rows.size());
      ASSERT_EQ(whole.substr(whole.size() - rows.size()), rows);
      written.head = whole.substr(0, whole.size() - rows.size());
      const std::string damaged = d.damage(written);
      ASSERT_NE(damaged, whole);
      ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(path), damaged).ok);

      const std::map<std::string, std::string> files = UndoFiles(w);
      const int records = Records(w);
      const std::string items = UndoRedoItems(*this);
      std::string seen;
      zelvotest::Dialogs().ExpectMsgBox(&seen);
      Choose("EditUndo");
      EXPECT_EQ(seen, kReadFailed);
      EXPECT_EQ(zelvotest::Dialogs().Pending(), 0u);
      if (zelvotest::Dialogs().Pending() > 0) zelvotest::Dialogs().Reset();
      EXPECT_EQ(DocumentDiff(after, DocumentState(w)), "");
      EXPECT_EQ(Records(w), records);
      EXPECT_EQ(UndoRedoItems(*this), items);
      EXPECT_EQ(UndoFiles(w), files);

      ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(path), whole).ok);
      Choose("EditUndo");
      EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
      Choose("EditRedo");
      EXPECT_EQ(DocumentDiff(after, DocumentState(w)), "");
      ExpectNoRecordWithoutItsSnapshot(w);
      w.wChanged(false);
      w.TryClose();
    }
  }
}

// Leaving a cell writes its text history; when that cannot be written the text stays
// in the cell, no record is made, and Undo goes on past it to what came before.
TEST_F(SnapshotFailuresTest, TypingWhoseHistoryCannotBeWrittenIsKeptWithoutARecord) {
  ListWin& w = NewDoc({"a", "b"}, 3);
  Choose("TableAddRow");
  ClickCell(w, 0, 1);
  zelvotest::Type(w, "abc");
  std::string seen;
  {
    FullDisk disk;
    zelvotest::Dialogs().ExpectMsgBox(&seen);
    ClickCell(w, 2, 0);
  }
  EXPECT_EQ(seen, kWriteFailed);
  EXPECT_EQ(w.ListBox1->Cell(0, 1), "abc0,1");
  ExpectNoRecordWithoutItsSnapshot(w);
  EXPECT_TRUE(w.Modified());

  // Every Undo runs without a message, back to before the added row.
  EXPECT_TRUE(ChooseUntilOff("EditUndo", 10));
  EXPECT_EQ(w.ListBox1->ListCount(), 3);
  EXPECT_EQ(w.ListBox1->Cell(0, 1), "abc0,1");
  EXPECT_TRUE(w.Modified());  // the typing was never recorded: this is not the saved state
  w.wChanged(false);
  w.TryClose();
}

// A cleaner of the temporary folder removes the window's undo folder while it is open.
TEST_F(SnapshotFailuresTest, ARemovedUndoFolderIsMadeAgainAndWhatWasLostToldOnce) {
  struct Case {
    const char* name;
    bool foundByUndo;  // else by the next operation that writes a snapshot
  };
  for (const Case& c : {Case{"found by Undo", true}, Case{"found by the next snapshot", false}}) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"a", "b"}, 3);
    Choose("OpClrAll");
    Choose("TableAddRow");
    const std::vector<std::string> cleared = DocumentState(w);
    const fw::FolderItem folder = w.undo->pUndoTempFolder.Item();
    ASSERT_TRUE(fw::DeleteTree(folder));

    std::string seen;
    zelvotest::Dialogs().ExpectMsgBox(&seen);
    if (c.foundByUndo) {
      Choose("EditUndo");  // the added row goes; the clearing before it cannot be undone
      EXPECT_EQ(w.ListBox1->ListCount(), 3);
      EXPECT_FALSE(Enabled("EditUndo"));
      Choose("EditRedo");
      EXPECT_EQ(w.ListBox1->ListCount(), 4);
    } else {
      Choose("TableDelAllRow");
      EXPECT_EQ(w.ListBox1->ListCount(), 0);
    }
    EXPECT_EQ(seen, kFolderLost);
    EXPECT_TRUE(w.undo->pUndoTempFolder.Exists());

    // Later snapshots work again, without a word.
    if (c.foundByUndo) Choose("TableDelAllRow");
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(cleared, DocumentState(w)), "");
    Choose("EditUndo");
    EXPECT_EQ(w.ListBox1->ListCount(), 3);
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_TRUE(ChooseUntilOff("EditRedo", 100));
    EXPECT_EQ(w.ListBox1->ListCount(), 0);
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(cleared, DocumentState(w)), "");
    ExpectNoRecordWithoutItsSnapshot(w);
    w.wChanged(false);
    w.TryClose();
  }
}

// Another run's start-up looks over the temporary folder while this window keeps its
// folder there. Where that run cannot see this one as going (from another time
// namespace this run's start reads otherwise), the folder's name says its run ended;
// the window's hold on the folder keeps it all the same. Removed anyway, by a cleaner
// of the temporary folder, it is made again by the next operation, and Undo, Redo and
// an export carry on with the document right.
TEST_F(SnapshotFailuresTest, AnotherRunsStartUpLeavesTheFolderOfALiveWindow) {
  ListWin& w = NewDoc({"a", "☑b", "c"}, 3);
  w.ListBox1->SetCellCheck(1, 1, true);
  const std::vector<std::string> start = DocumentState(w);
  Choose("OpClrAll");
  const std::vector<std::string> cleared = DocumentState(w);

  // The window's folder as a run that takes this one for ended names it.
  const fw::FolderItem folder = w.undo->pUndoTempFolder.Item();
  const fw::Run self = fw::ThisRun();
  const fw::FolderItem named =
      folder.Parent().Child("zelvo-" + fw::RunName({self.space, self.pid, self.start + 1}) + "-20260101000000-Seen01");
  ASSERT_EQ(std::rename(folder.AbsolutePath().c_str(), named.AbsolutePath().c_str()), 0);
  RemoveEndedRunsUndoFolders();
  const bool kept = named.Exists();
  if (kept) std::rename(named.AbsolutePath().c_str(), folder.AbsolutePath().c_str());
  ASSERT_TRUE(kept);
  Choose("EditUndo");  // without a word: nothing was lost
  EXPECT_EQ(DocumentDiff(start, DocumentState(w)), "");
  Choose("EditRedo");
  EXPECT_EQ(DocumentDiff(cleared, DocumentState(w)), "");

  ASSERT_TRUE(fw::DeleteTree(folder));
  std::string seen;
  zelvotest::Dialogs().ExpectMsgBox(&seen);
  Choose("TableDelAllRow");  // the clearing's snapshot is lost, and the user told
  EXPECT_EQ(seen, kFolderLost);
  EXPECT_EQ(w.ListBox1->ListCount(), 0);
  Choose("EditUndo");
  EXPECT_EQ(DocumentDiff(cleared, DocumentState(w)), "");
  const std::string path = Folder() + "/exported.txt";
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    static_cast<class ListWinExport&>(static_cast<fw::WindowModal&>(d).window).Save.Push();
    d.answered = true;
  });
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileExport");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a,☑b,c\n,false,\n,false,\n,false,\n");
  EXPECT_TRUE(ChooseUntilOff("EditRedo", 10));
  EXPECT_EQ(w.ListBox1->ListCount(), 0);
  ExpectNoRecordWithoutItsSnapshot(w);
  w.wChanged(false);
  w.TryClose();
}

// The lost snapshot belongs to an operation that was undone: Redo cannot bring it back
// and stops before it; what is there stays.
TEST_F(SnapshotFailuresTest, ARemovedUndoFolderEndsTheRedoBeforeTheLostOperation) {
  ListWin& w = NewDoc({"a", "b"}, 3);
  const std::vector<std::string> start = DocumentState(w);
  Choose("TableDelAllRow");
  Choose("EditUndo");
  ASSERT_TRUE(fw::DeleteTree(w.undo->pUndoTempFolder.Item()));
  std::string seen;
  zelvotest::Dialogs().ExpectMsgBox(&seen);
  Choose("EditRedo");
  EXPECT_EQ(seen, kFolderLost);
  EXPECT_EQ(DocumentDiff(start, DocumentState(w)), "");
  EXPECT_FALSE(Enabled("EditRedo"));
  EXPECT_FALSE(Enabled("EditUndo"));

  Choose("TableDelAllRow");
  Choose("EditUndo");
  EXPECT_EQ(DocumentDiff(start, DocumentState(w)), "");
  EXPECT_FALSE(w.Modified());
  w.TryClose();
}

}  // namespace
}  // namespace rowcol
