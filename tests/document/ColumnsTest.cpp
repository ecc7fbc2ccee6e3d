// The column commands of the Table and Op menus and the header's checkbox items: the
// 64-column limit of each, what they record, and what stays of a column they clear.
#include "document/MenusFixture.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"

namespace rowcol {
namespace {

using ColumnsTest = DocTest;

// Builds n distinct headings h0, h1, and so on, so that a document can start with a chosen column
// count; Names(63) leaves the document one column short of the 64-column limit.
std::vector<std::string> Names(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("h" + std::to_string(i));
  return v;
}

TEST_F(ColumnsTest, AddingAndInsertingStopAt64Columns) {
  ListWin& empty = NewDoc({}, 0);
  Choose("TableAddCol");  // the first column takes the place of the hidden one
  // Adding a column turns the header's Column flag on, and the new column gets width 100 and an
  // empty heading, which its undo record also holds.
  EXPECT_TRUE(empty.head->Column);
  EXPECT_EQ(empty.ListBox1->ColumnCount(), 1);
  EXPECT_EQ(Widths(empty), (std::vector<int>{100}));
  EXPECT_EQ(Headings(empty), (std::vector<std::string>{""}));
  EXPECT_EQ(LastRecord(empty), Record(kUndoAddCol, {""}));
  EXPECT_EQ(empty.StaticText1->Text(), "[0,0] 1列 x 0行");

  ListWin& w = NewDoc(Names(63), 2);
  Choose("TableAddCol");
  EXPECT_EQ(w.ListBox1->ColumnCount(), 64);
  // The records are counted once the 64th column exists, so the two refused commands below must
  // leave the count exactly here.
  const int before = Records(w);
  ExpectCaution("作成できる列は最大64列迄です。");
  Choose("TableAddCol");
  // A column is selected first because inserting without one shows a different caution, the one
  // tested further down, instead of the limit.
  SelectColumn(w, 1);
  ExpectCaution("作成できる列は最大64列迄です。");
  Choose("TableInsCol");
  EXPECT_EQ(w.ListBox1->ColumnCount(), 64);
  EXPECT_EQ(Records(w), before);
}

TEST_F(ColumnsTest, GeneratingColumnsCountsThoseAlreadyThere) {
  struct Case {
    int present;
    const char* text;  // null cancels
    int added;
    bool message;
  };
  // 60 present plus 4 reaches exactly 64 and succeeds, while 60 plus 5 would make 65 and is
  // refused; zero, empty, negative and non-numeric input and 4294967297, which is 2^32+1, all get
  // the caution, and a null answer cancels silently.
  const Case cases[] = {{60, "4", 4, false}, {60, "5", 0, true},   {0, "64", 64, false}, {0, "0", 0, true},
                        {0, "", 0, true},    {0, "-1", 0, true},   {2, "abc", 0, true},  {2, nullptr, 0, false},
                        {2, "4294967297", 0, true}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.present) + "+" + (c.text ? c.text : "cancel");
    ListWin& w = NewDoc(Names(c.present), 1);
    const int before = Records(w);
    AnswerCount(c.text);
    // The caution is expected before the command runs, and its text has full-width digits, unlike
    // the one for adding and inserting.
    if (c.message) ExpectCaution("作成できる列は最大６４列迄です。");
    Choose("TableGenCol");
    EXPECT_EQ(w.DocColumnCount(), c.present + c.added) << what;
    if (c.added) {
      EXPECT_EQ(LastRecord(w), Record(kUndoGenCols, {std::to_string(c.added)})) << what;
    } else {
      EXPECT_EQ(Records(w), before) << what;
    }
    EXPECT_EQ(w.Modified(), c.added > 0) << what;
    // The sheet pointer stays unset whether columns were generated, refused or cancelled.
    EXPECT_FALSE(w.pActiveSheet) << what;
  }
}

TEST_F(ColumnsTest, InsertAndRemoveNeedASelectedColumn) {
  ListWin& w = NewDoc({"a", "b", "c"}, 2);
  // Without a selected column both commands only show a caution, so all three columns remain.
  ExpectCaution("列を指定して下さい。");
  Choose("TableInsCol");
  ExpectCaution("削除したい列を選択して下さい。");
  Choose("TableDelCol");
  EXPECT_EQ(w.DocColumnCount(), 3);

  SelectColumn(w, 1);
  // The new column goes in before selected column 1 with heading 1, and column b moves to index 2
  // with its cells 0,1 and 1,1 unchanged.
  Choose("TableInsCol");
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "1", "b", "c"}));
  EXPECT_EQ(Column(w, 2), (std::vector<std::string>{"0,1", "1,1"}));
  EXPECT_EQ(LastRecord(w), Record(kUndoInsCol, {"1"}));

  SelectColumn(w, 2);
  Choose("TableDelCol");
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "1", "c"}));
  // The removal record holds the column index, its settings with kind 0 and heading b, and its
  // cells joined by tabs.
  EXPECT_EQ(LastRecord(w), Record(kUndoRemoveCol, {"2", Settings(0, "b"), Tabbed({"0,1", "1,1"}), "2"}));
  EXPECT_EQ(w.StaticText1->Text(), "[0,0] 3列 x 2行");

  // A column without rows refuses insertion with a caution of its own.
  ListWin& rowless = NewDoc({"a"}, 0);
  SelectColumn(rowless, 0);
  ExpectCaution("行がないと、挿入はできません。");
  Choose("TableInsCol");
  EXPECT_EQ(rowless.DocColumnCount(), 1);

  // Removing the only column empties the document, rows and all.
  ListWin& one = NewDoc({"☑x"}, 2);
  one.ListBox1->SetCellCheck(1, 0, true);
  SelectColumn(one, 0);
  Choose("TableDelCol");
  // Checkbox cells are saved as text, so with only row 1 checked the record holds false then true.
  EXPECT_EQ(LastRecord(one), Record(kUndoRemoveCol, {"0", Settings(1, "☑x"), Tabbed({"false", "true"}), "2"}));
  // Removing the last column turns the header's Column flag off and removes the rows, so the
  // status reads zero by zero.
  EXPECT_FALSE(one.head->Column);
  EXPECT_EQ(one.ListBox1->ListCount(), 0);
  EXPECT_EQ(one.StaticText1->Text(), "[0,0] 0列 x 0行");
  EXPECT_TRUE(one.Modified());
}

TEST_F(ColumnsTest, ClearingKeepsSettingsAndHeadings) {
  ListWin& w = NewDoc({"a", "☑b"}, 2);
  ListBoxEx& g = *w.ListBox1;
  g.SetCellCheck(0, 1, true);

  SelectColumn(w, 1);
  // Clearing column 1 records its settings and old check states, row 0 checked and row 1 not, then
  // unchecks every cell while both headings stay.
  Choose("OpClrCol");
  EXPECT_EQ(LastRecord(w), Record(kUndoClearCol, {"1", Settings(1, "☑b"), Tabbed({"true", "false"})}));
  EXPECT_FALSE(g.CellCheck(0, 1));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "☑b"}));
  EXPECT_TRUE(w.Modified());

  // Clearing everything ends the cell being typed in; its text is cleared with the rest.
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
  zelvotest::Type(w, "x");  // the caret stands where the click put it
  // The editor still holds the unsaved x here, so the clear first takes in the typed text; the
  // record below shows x1,0, with x before the old text 1,0.
  Choose("OpClrAll");
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(g.ActiveCell(), nullptr);
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "☑b"}));
  EXPECT_EQ(g.ListCount(), 2);
  // Every cell before the clear, as length and bytes, row by row: the typed text too.
  ASSERT_EQ(UndoLog::CodeOf(LastRecord(w)), 46);
  // The record's field 2 names a file that holds the cells, so it is opened and read as a binary
  // stream.
  auto in = fw::BinaryStream::Open(fw::FolderItem(UndoLog::Field(LastRecord(w), 2)));
  ASSERT_TRUE(in);
  std::vector<std::string> saved;
  // Each cell is a 32-bit length followed by that many bytes, giving per row column 0 then column
  // 1: 0,0 and false, then x1,0 and false.
  while (!in->EndOfFile()) {
    int32_t n = in->ReadInt32();
    saved.push_back(in->Read(n));
  }
  EXPECT_EQ(saved, (std::vector<std::string>{"0,0", "false", "x1,0", "false"}));
}

TEST_F(ColumnsTest, TheHeaderSetsOrClearsEveryCheckboxAndRecordsIt) {
  ListWin& w = NewDoc({"a", "☑b"}, 3);
  ListBoxEx& g = *w.ListBox1;
  g.SetCellCheck(1, 1, true);
  SelectColumn(w, 1);
  std::vector<std::string> offered;
  // The context menu is modal, so its handler is registered before the right click; it notes the
  // offered items and then picks check all.
  zelvotest::Dialogs().Expect("ContextMenu", [&](fw::ModalDialog& d) {
    auto& menu = static_cast<fw::ContextMenuRun&>(d);
    for (int i = 0; i < menu.Root.Count(); ++i) offered.push_back(menu.Root.Child(i)->Text);
    menu.Choose("全てチェックする");
  });
  zelvotest::RightClick(*w.head, HeadingX(w, 1), 10);
  EXPECT_EQ(offered, (std::vector<std::string>{"列設定...", "全てチェックする", "全てクリアする"}));
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(g.CellCheck(r, 1)) << r;
  // The record keeps the column, the new state true and each row's state from before, where only
  // row 1 was checked.
  EXPECT_EQ(LastRecord(w), Record(kUndoCheckAll, {"1", "true", Tabbed({"false", "true", "false"})}));
  EXPECT_TRUE(w.Modified());
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "☑b"}));  // the contextual press moves nothing
}

}  // namespace
}  // namespace rowcol
