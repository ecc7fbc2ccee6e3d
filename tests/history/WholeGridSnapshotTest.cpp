// The operations that keep the whole grid in a snapshot file, undone on a document big
// enough that its snapshot runs over several chunks of the file both as it is written
// and as it is read back, with lines cut at the chunks' ends; rows of their own
// heights, and rows without columns.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "platform/AtomicFile.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

class WholeGridSnapshotTest : public DocTest {
 public:
  // 1,000 rows: names, checkboxes, memos holding the separators of records and
  // snapshot lines, and Japanese notes of up to about 2 KB (about 1.2 MB in all).
  ListWin& LargeDoc() {
    ListWin& w = NewDoc({"名前", "☑済", "メモ", "備考"}, kRows);
    ListBoxEx& g = *w.ListBox1;
    const char* memos[] = {"a\tb", "改\n行", "x\vy\rz", "\x1bt esc", "", "ｶﾀｶﾅ"};
    const char* words[] = {"東京都千代田区", "ｶﾅ", "１２３", "メモ"};
    for (int r = 0; r < kRows; ++r) {
      g.SetCell(r, 0, r % 7 == 0 ? "" : "山田" + std::to_string(r));
      g.SetCellCheck(r, 1, r % 3 == 0);
      g.SetCell(r, 2, memos[r % 6]);
      std::string note;
      for (int i = 0; i < (r * 37) % 230; ++i) note += words[(r + i) % 4];
      g.SetCell(r, 3, note);
    }
    // Rows of their own heights, as a document read from a file has them.
    for (int r = 0; r < kRows; ++r) {
      const int h = r % 5 == 1 ? 40 : r % 7 == 3 ? 22 : g.DefaultRowHeight();
      g.myRowHeight[r] = h;
      if (h != g.DefaultRowHeight()) g.SetRowHeightAt(r, h);
    }
    w.SetDone();
    w.wChanged(false);
    return w;
  }
  static constexpr int kRows = 1000;
};

TEST_F(WholeGridSnapshotTest, UndoBringsBackEveryCellOfALargeDocument) {
  for (const char* item : {"TableDelAllRow", "TableDelAll", "OpClrAll"}) {
    SCOPED_TRACE(item);
    ListWin& w = LargeDoc();
    const std::vector<std::string> before = DocumentState(w);
    Choose(item);
    const std::vector<std::string> after = DocumentState(w);
    ASSERT_NE(after, before);
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    EXPECT_FALSE(w.Modified());
    Choose("EditRedo");
    EXPECT_EQ(DocumentDiff(after, DocumentState(w)), "");
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    w.wChanged(false);
    w.TryClose();
  }
}

// A text typed into a cell reaches the cell only when its editing ends; the snapshot
// has to hold what the user saw.
TEST_F(WholeGridSnapshotTest, TheTextInTheCellEditorIsKept) {
  for (const char* item : {"TableDelAllRow", "OpClrAll"}) {
    SCOPED_TRACE(item);
    ListWin& w = NewDoc({"a", "☑b", "c"}, 3);
    ListBoxEx& g = *w.ListBox1;
    zelvotest::Click(g, g.ColumnLeft(2) + 6, g.RowTop(1) + 4);
    ASSERT_TRUE(g.ActiveCell());
    g.ActiveCell()->SetText("打ちかけ\tの文字");
    Choose(item);
    Choose("EditUndo");
    EXPECT_EQ(g.Cell(1, 2), "打ちかけ\tの文字");
    EXPECT_EQ(g.Cell(1, 0), "1,0");
    EXPECT_EQ(g.Cell(2, 2), "2,2");
    w.wChanged(false);
    w.TryClose();
  }
}

// Deleting all rows, everything, or one row (the second, 40 high) and undoing it.
TEST_F(WholeGridSnapshotTest, UndoBringsBackEachRowsHeight) {
  for (const char* item : {"TableDelAllRow", "TableDelAll", "TableDelRow"}) {
    SCOPED_TRACE(item);
    ListWin& w = NewDoc({"a", "b"}, 6);
    ListBoxEx& g = *w.ListBox1;
    g.myRowHeight = {17, 40, 15, 22, 60, 17};
    for (int r = 0; r < 6; ++r)
      if (g.myRowHeight[r] != g.DefaultRowHeight()) g.SetRowHeightAt(r, g.myRowHeight[r]);
    zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
    const std::vector<std::string> before = DocumentState(w);
    Choose(item);
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    for (int r = 0; r < 6; ++r) EXPECT_EQ(g.RowHeightAt(r), (std::vector<int>{17, 40, 15, 22, 60, 17})[r]);
    w.wChanged(false);
    w.TryClose();
  }
}

// Rows can be made in a document that has no columns yet; deleting everything and
// undoing brings them back like any others. The menu offers 全削除 only with columns,
// so the command runs as its toolbar button runs it.
TEST_F(WholeGridSnapshotTest, RowsOfADocumentWithoutColumnsComeBack) {
  ListWin& w = NewDoc({}, 3);
  ListBoxEx& g = *w.ListBox1;
  g.myRowHeight = {15, 40, 15};
  g.SetRowHeightAt(1, 40);
  w.SetDone();
  w.wChanged(false);
  const std::vector<std::string> before = DocumentState(w);
  w.ListDelAll();
  ASSERT_EQ(g.ListCount(), 0);
  Choose("EditUndo");
  EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
  EXPECT_EQ(g.ListCount(), 3);
  EXPECT_FALSE(w.Modified());
  Choose("EditRedo");
  EXPECT_EQ(g.ListCount(), 0);
  Choose("EditUndo");
  EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
  w.wChanged(false);
  w.TryClose();
}

// The snapshots of clearing all cells, deleting all rows and deleting everything come
// back whole or not at all: cut short anywhere, or with bytes after their last row, they
// are refused with the message of every unreadable snapshot and nothing changes; Undo
// then tells once and stays where it was.
TEST_F(WholeGridSnapshotTest, AWholeGridSnapshotCutShortIsRefusedAndNothingChanges) {
  struct Case {
    const char* item;
    std::function<bool(ListWin&, const std::string&)> load;
  };
  const Case cases[] = {
      {"OpClrAll", [](ListWin& w, const std::string& path) { return w.yyCellLoad(path); }},
      {"TableDelAllRow", [](ListWin& w, const std::string& path) { return w.yyColRowLoad(false, path); }},
      {"TableDelAll", [](ListWin& w, const std::string& path) { return w.yyColRowLoad(true, path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ListWin& w = NewDoc({"a", "☑b", "c"}, 3);
    w.ListBox1->SetCellCheck(1, 1, true);
    const std::vector<std::string> before = DocumentState(w);
    Choose(c.item);
    const std::vector<std::string> emptied = DocumentState(w);
    ASSERT_NE(emptied, before);
    const std::string path = UndoLog::Field(LastRecord(w), 2);
    std::ifstream in(path, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(whole.empty());

    std::vector<std::string> damaged{whole + "x"};
    for (size_t cut = 0; cut < whole.size(); ++cut) damaged.push_back(whole.substr(0, cut));
    const fw::FolderItem file = fw::FolderItem(Folder()).Child("damaged");
    for (const std::string& bytes : damaged) {
      SCOPED_TRACE(std::to_string(bytes.size()) + " of " + std::to_string(whole.size()) + " bytes");
      ASSERT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
      std::string seen;
      zelvotest::Dialogs().ExpectMsgBox(&seen);
      EXPECT_FALSE(c.load(w, file.AbsolutePath()));
      EXPECT_EQ(seen, "Can not Open Temp Stream.");
      EXPECT_EQ(DocumentDiff(emptied, DocumentState(w)), "");
      if (zelvotest::Dialogs().Pending() > 0) zelvotest::Dialogs().Reset();
    }

    std::filesystem::resize_file(path, whole.size() - 3);
    const int index = Records(w);
    std::string seen;
    zelvotest::Dialogs().ExpectMsgBox(&seen);
    Choose("EditUndo");
    EXPECT_EQ(seen, "Can not Open Temp Stream.");
    EXPECT_EQ(zelvotest::Dialogs().Pending(), 0u);
    EXPECT_EQ(DocumentDiff(emptied, DocumentState(w)), "");
    EXPECT_EQ(Records(w), index);

    // The file whole again, Undo gives back every cell.
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(path), whole).ok);
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    w.wChanged(false);
    w.TryClose();
  }
}

}  // namespace
}  // namespace rowcol
