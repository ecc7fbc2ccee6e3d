// The row commands of the Table menu on small documents: where rows go, what each
// records, the count dialog's limits, and the snapshots of the two "delete all" commands.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <functional>
#include <utility>

#include "document/MenusFixture.h"
#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"

namespace rowcol {
namespace {

using RowsTest = DocTest;

// The heights block of a whole-grid snapshot: the document's own list of row heights,
// each as a 32-bit value; no row has a height of its own.
std::string Heights(const std::vector<int>& heights) {
  std::string bytes = std::to_string(heights.size()) + " 0\n";
  for (int32_t h : heights) bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
  return bytes;
}

TEST_F(RowsTest, AddInsertAndRemoveRecordWhereTheRowWent) {
  ListWin& w = NewDoc({"a", "☑b"}, 3);
  ListBoxEx& g = *w.ListBox1;

  Choose("TableAddRow");
  EXPECT_EQ(g.ListCount(), 4);
  EXPECT_EQ(g.Cell(3, 0), "");
  EXPECT_FALSE(g.CellCheck(3, 1));
  EXPECT_EQ(LastRecord(w), Record(kUndoAddRow, {""}));
  EXPECT_EQ(w.StaticText1->Text(), "[0,0] 2列 x 4行");
  EXPECT_TRUE(w.Modified());

  // The undo of a removal passes the row back as text.
  w.ListAddRow(Tabbed({"word", "true"}));
  EXPECT_EQ(g.Cell(4, 0), "word");
  EXPECT_TRUE(g.CellCheck(4, 1));
  w.ListAddRow("1");  // fewer fields than columns; "1" is no "true"
  EXPECT_FALSE(g.CellCheck(5, 1));

  // Inserting while a cell of row 1 is edited puts the row before it.
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
  ASSERT_EQ(w.Focus().PosCellRow(), 1);
  Choose("TableInsRow");
  EXPECT_EQ(Column(w, 0)[1], "");
  EXPECT_EQ(Column(w, 0)[2], "1,0");
  EXPECT_EQ(LastRecord(w), Record(kUndoInsRow, {"1"}));
  EXPECT_EQ(g.myRowHeight.size(), static_cast<size_t>(g.ListCount()));

  // Nothing selected, nothing edited: removing asks for a row and records nothing.
  const int before = Records(w);
  ExpectCaution("削除したい行を選択して下さい。");
  Choose("TableDelRow");
  EXPECT_EQ(Records(w), before);
  EXPECT_EQ(g.ListCount(), 7);

  // The log selects the row it removes or inserts before (the grid's change event
  // would otherwise drop the selection at once).
  auto change = std::exchange(g.Change, nullptr);
  g.SetCellCheck(3, 1, true);
  g.SetListIndex(3);
  Choose("TableDelRow");
  EXPECT_EQ(LastRecord(w), Record(kUndoRemoveRow, {"3", Tabbed({"2,0", "true"})}));
  EXPECT_EQ(g.Cell(3, 0), "");  // the row added first now follows
  EXPECT_EQ(g.myRowHeight.size(), static_cast<size_t>(g.ListCount()));
  g.SetListIndex(0);
  Choose("TableInsRow");
  EXPECT_EQ(LastRecord(w), Record(kUndoInsRow, {"0"}));
  EXPECT_EQ(g.Cell(1, 0), "0,0");
  g.Change = change;

  // Nothing selected, nothing edited: at the end, recorded as an added row.
  g.SetListIndex(-1);
  w.UnselectCell(false);
  Choose("TableInsRow");
  EXPECT_EQ(LastRecord(w), Record(kUndoAddRow, {""}));
  EXPECT_EQ(g.Cell(g.LastIndex(), 0), "");
}

// The grid keeps no row selection of its own, so the row of the cell being edited, or
// the row picked with "行を選択", is the one a user removes.
TEST_F(RowsTest, RemovingTakesTheEditedRowOrTheRowPickedFromTheGridMenu) {
  ListWin& w = NewDoc({"a", "b"}, 4);
  ListBoxEx& g = *w.ListBox1;
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
  ASSERT_EQ(w.Focus().PosCellRow(), 1);
  Choose("TableDelRow");
  EXPECT_EQ(LastRecord(w), Record(kUndoRemoveRow, {"1", Tabbed({"1,0", "1,1"})}));
  EXPECT_EQ(g.ListCount(), 3);
  EXPECT_EQ(g.Cell(1, 0), "2,0");

  // The grid's menu picks the row of the cell clicked in.
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(2) + 4);
  zelvotest::Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) {
    static_cast<fw::ContextMenuRun&>(d).Choose("行を選択");
  });
  zelvotest::RightClick(g, g.ColumnLeft(0) + 6, g.RowTop(2) + 4);
  Choose("TableDelRow");
  EXPECT_EQ(LastRecord(w), Record(kUndoRemoveRow, {"2", Tabbed({"3,0", "3,1"})}));
  EXPECT_EQ(g.ListCount(), 2);
  EXPECT_FALSE(w.Block().Shown());
}

TEST_F(RowsTest, GeneratingTakesOneTo9999Rows) {
  struct Case {
    const char* text;  // null cancels
    int added;
    bool message;
  };
  const Case cases[] = {{"9999", 9999, false}, {"3", 3, false}, {"10000", 0, true}, {"0", 0, true},
                        {"", 0, true},         {"abc", 0, true}, {"-2", 0, false}, {nullptr, 0, false}};
  for (const Case& c : cases) {
    const std::string what = c.text ? c.text : "cancel";
    ListWin& w = NewDoc({"a"}, 1);
    const int before = Records(w);
    AnswerCount(c.text);
    if (c.message) ExpectCaution("一回に作成できる行は1〜9999行です。");
    Choose("TableGenRow");
    EXPECT_EQ(w.ListBox1->ListCount(), 1 + c.added) << what;
    EXPECT_EQ(w.ListBox1->myRowHeight.size(), static_cast<size_t>(1 + c.added)) << what;
    if (c.added) {
      EXPECT_EQ(LastRecord(w), Record(kUndoGenRows, {std::to_string(c.added)})) << what;
    } else {
      EXPECT_EQ(Records(w), before) << what;
    }
    EXPECT_EQ(w.Modified(), c.added > 0) << what;
    EXPECT_FALSE(w.pActiveSheet) << what;
  }
}

TEST_F(RowsTest, DeletingAllRowsOrEverythingKeepsASnapshotFirst) {
  ListWin& w = NewDoc({"a", "b"}, 3);
  const int h = w.ListBox1->DefaultRowHeight();
  Choose("TableDelAllRow");
  EXPECT_EQ(w.ListBox1->ListCount(), 0);
  EXPECT_TRUE(w.ListBox1->myRowHeight.empty());
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.StaticText1->Text(), "[0,0] 2列 x 0行");
  EXPECT_EQ(UndoLog::CodeOf(LastRecord(w)), 28);
  auto in = fw::TextInputStream::Open(fw::FolderItem(UndoLog::Field(LastRecord(w), 2)));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadAll(), "2\n3\n" + Heights({h, h, h}) + "0,0\t0,1\n1,0\t1,1\n2,0\t2,1\n");

  ListWin& v = NewDoc({"a", "☑b"}, 1);
  v.ListBox1->SetCellCheck(0, 1, true);
  SelectColumn(v, 1);
  Choose("TableDelAll");
  EXPECT_EQ(UndoLog::CodeOf(LastRecord(v)), 29);
  in = fw::TextInputStream::Open(fw::FolderItem(UndoLog::Field(LastRecord(v), 2)));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadAll(), "2\n1\n" + Heights({h}) + Tabbed({"100", "0", "0", "false", "0", "0", "0", "false", "false", "false", "0", "a"}) +
                               "\n" + Tabbed({"100", "0", "0", "false", "0", "0", "0", "false", "false", "false", "1", "☑b"}) +
                               "\n" + Tabbed({"0,0", "true"}) + "\n");
  EXPECT_EQ(v.StaticText1->Text(), "[0,0] 0列 x 0行");
  EXPECT_FALSE(v.head->Column);
  EXPECT_EQ(v.ListBox1->ColumnCount(), 1);
  EXPECT_EQ(v.ListBox1->myHeadingIndex, -1);
  EXPECT_TRUE(v.Modified());
  // Only the columns are offered again.
  EXPECT_TRUE(Enabled("TableAddCol"));
  EXPECT_FALSE(Enabled("TableAddRow"));
}

TEST_F(RowsTest, WithoutItsSnapshotNothingIsDeleted) {
  for (const char* item : {"TableDelAllRow", "TableDelAll", "OpClrAll"}) {
    ListWin& w = NewDoc({"a", "b"}, 2);
    // No folder, and none can be made.
    w.undo->pUndoTempFolder.Remove();
    const std::string temporary = std::getenv("TMPDIR");
    setenv("TMPDIR", (temporary + "/missing/deeper").c_str(), 1);
    const int before = Records(w);
    std::string seen;
    zelvotest::Dialogs().ExpectMsgBox(&seen);
    Choose(item);
    setenv("TMPDIR", temporary.c_str(), 1);
    EXPECT_EQ(seen, "Can not Create Temp File.") << item;
    EXPECT_EQ(Records(w), before) << item;
    EXPECT_EQ(w.ListBox1->ListCount(), 2) << item;
    EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"0,1", "1,1"})) << item;
    EXPECT_TRUE(w.head->Column) << item;
    EXPECT_FALSE(w.Modified()) << item;
  }
}

}  // namespace
}  // namespace rowcol
