/*
 * Drives a document window's row menu items through the rowcol fixture and checks the grid, the
 * status line, the modified flag and the undo record each item leaves. MakeDoc builds a fresh
 * window, Menu dispatches an item, and LastRecord and Records read the undo log. A dialog that an
 * item opens must be queued with the modal answerer before the item runs, as ExpectCount does for
 * the count dialog.
 */
#include <gtest/gtest.h>

#include "app/TextInputDlg.h"
#include "platform/Controls.h"
#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"
#include "document/RowColFixture.h"

using namespace rowcol;

namespace {

// Answers the count dialog with a text, or cancels it when text is null.
void ExpectCount(const char* text) {
  // The casts assume that the window-modal dialog shown here is a TextInputDlg; setting answered
  // marks the dialog as handled, as the shell's own answerer does.
  zelvotest::Dialogs().Expect("Window", [text](fw::ModalDialog& d) {
    auto& dlg = static_cast<class TextInputDlg&>(static_cast<fw::WindowModal&>(d).window);
    if (text) {
      dlg.EditField1.SetText(text);
      dlg.PushButton2_Action();
    } else {
      dlg.PushButton1_Action();
    }
    d.answered = true;
  });
}

}  // namespace

TEST(Rows, AddInsertRemoveFillRowsAndRecordEach) {
  auto w = MakeDoc({"a", "☑b"}, 3);
  ListBoxEx& g = *w->ListBox1;

  Menu(*w, "TableAddRow");
  EXPECT_EQ(g.ListCount(), 4);
  EXPECT_EQ(g.Cell(3, 0), "");
  EXPECT_FALSE(g.CellCheck(3, 1));
  // An appended row is recorded as code 21 with one empty field.
  EXPECT_EQ(LastRecord(*w), Record(21, {""}));
  EXPECT_EQ(w->StaticText1->Text(), "[0,0] 2列 x 4行");
  EXPECT_TRUE(w->Modified());

  // Fields are split on gUsep2, and a checkbox column counts only "true" as checked.
  w->ListAddRow(std::string("word") + gUsep2 + "true");  // as the undo of a removal passes it
  EXPECT_EQ(g.Cell(4, 0), "word");
  EXPECT_TRUE(g.CellCheck(4, 1));
  w->ListAddRow("1");  // fewer fields than columns; "1" is no "true"
  EXPECT_FALSE(g.CellCheck(5, 1));

  g.SetListIndex(1);
  Menu(*w, "TableInsRow");
  EXPECT_EQ(g.Cell(1, 0), "");
  // Inserting at selection 1 pushes the old row 1 down to row 2, and record 23 carries the index
  // it inserted at.
  EXPECT_EQ(g.Cell(2, 0), "1,0");
  EXPECT_EQ(LastRecord(*w), Record(23, {"1"}));
  EXPECT_EQ(g.myRowHeight.size(), static_cast<size_t>(g.ListCount()));

  g.SetListIndex(-1);
  // With no selection the insert becomes an append and is recorded as code 21, like TableAddRow.
  Menu(*w, "TableInsRow");  // nothing selected, nothing edited: at the end
  EXPECT_EQ(LastRecord(*w), Record(21, {""}));

  g.SetCellCheck(2, 1, true);
  g.SetListIndex(2);
  Menu(*w, "TableDelRow");
  // Row 2 now holds the old row 1, moved down by the insert; the delete record carries that index
  // and then the row's cells joined by gUsep2, with the check written as "true".
  EXPECT_EQ(LastRecord(*w), Record(24, {std::string("2") + gUsep1 + "1,0" + gUsep2 + "true"}));
  EXPECT_EQ(g.Cell(2, 0), "2,0");

  int before = Records(*w);
  g.SetListIndex(-1);
  std::string seen;
  // With no row selected, the delete only shows this message and writes no record.
  zelvotest::Dialogs().ExpectMessage(2, &seen);
  Menu(*w, "TableDelRow");
  EXPECT_EQ(seen, "削除したい行を選択して下さい。");
  EXPECT_EQ(Records(*w), before);
}

TEST(Rows, GenerateTakesOneTo9999) {
  struct Case { const char* text; int added; bool message; };
  // "-2" adds nothing yet shows no message, and the null text cancels the dialog.
  const Case cases[] = {{"9999", 9999, false}, {"3", 3, false}, {"10000", 0, true}, {"0", 0, true},
                        {"", 0, true},         {"abc", 0, true}, {"-2", 0, false}, {nullptr, 0, false}};
  for (const Case& c : cases) {
    auto w = MakeDoc({"a"}, 1);
    int before = Records(*w);
    ExpectCount(c.text);
    std::string seen;
    if (c.message) zelvotest::Dialogs().ExpectMessage(2, &seen);
    Menu(*w, "TableGenRow");
    EXPECT_EQ(w->ListBox1->ListCount(), 1 + c.added) << (c.text ? c.text : "cancel");
    EXPECT_EQ(Records(*w), before + (c.added ? 1 : 0));
    if (c.added) {
      // A generated batch is one record, code 22, with the count.
      EXPECT_EQ(LastRecord(*w), Record(22, {std::to_string(c.added)}));
    }
    if (c.message) {
      EXPECT_EQ(seen, "一回に作成できる行は1〜9999行です。");
    }
    EXPECT_EQ(w->Modified(), c.added > 0);
    EXPECT_FALSE(w->pActiveSheet);
  }
}

TEST(Rows, DeleteAllRowsAndEverythingKeepASnapshot) {
  auto w = MakeDoc({"a", "b"}, 3);
  Menu(*w, "TableDelAllRow");
  EXPECT_EQ(w->ListBox1->ListCount(), 0);
  EXPECT_EQ(Headings(*w), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w->StaticText1->Text(), "[0,0] 2列 x 0行");
  std::string path = fw::NthField(LastRecord(*w), gUsep1, 2);
  // Field 1 is code 28 and field 2 is the path of a snapshot file; it holds the column count, the
  // row count and one tab-separated line per row, so 2 columns by 3 rows starts "2", "3".
  EXPECT_EQ(fw::NthField(LastRecord(*w), gUsep1, 1), "28");
  auto in = fw::TextInputStream::Open(fw::FolderItem(path));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadAll(), "2\n3\n0,0\t0,1\n1,0\t1,1\n2,0\t2,1\n");

  auto v = MakeDoc({"a", "b"}, 2);
  // The heading index is set to 1 first so that the reset to -1 can be seen; deleting everything
  // leaves the grid with one column while the document counts none.
  v->ListBox1->myHeadingIndex = 1;
  Menu(*v, "TableDelAll");
  EXPECT_EQ(fw::NthField(LastRecord(*v), gUsep1, 1), "29");
  EXPECT_EQ(v->StaticText1->Text(), "[0,0] 0列 x 0行");
  EXPECT_FALSE(v->head->Column);
  EXPECT_EQ(v->ListBox1->ColumnCount(), 1);
  EXPECT_EQ(v->ListBox1->myHeadingIndex, -1);
  EXPECT_TRUE(v->Modified());
}
