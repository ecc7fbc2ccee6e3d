// Copy, cut, clear and paste as a user does them through the Edit menu: what the
// clipboard holds afterwards, the document's cells after each command, and what
// Undo and Redo give back.
#include <QTest>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/ClipboardBlock.h"
#include "platform/AtomicFile.h"
#include "platform/Clipboard.h"
#include "platform/KeyCodes.h"

namespace rowcol {
namespace {

using zelvotest::Alt;
using zelvotest::Ctrl;
using zelvotest::Shift;

class ClipboardTest : public DocTest {
 protected:
  static void Highlight(ListWin& w, int r0, int c0, int r1, int c1) {
    ClickCell(w, r0, c0);
    ClickCell(w, r1, c1, Shift);
    ASSERT_TRUE(w.Block().Shown());
  }
  // The document's rows, cells joined by "|", the edited cell as its editor shows it.
  static std::vector<std::string> Rows(ListWin& w) {
    std::vector<std::string> rows;
    for (int r = 0; r < w.ListBox1->ListCount(); ++r) {
      std::string row;
      for (int c = 0; c < w.DocColumnCount(); ++c) {
        const ListBoxEx& g = *w.ListBox1;
        fw::CellEditor* e = g.ActiveCell();
        const std::string cell = g.myCellKind[c] == 1 ? (g.CellCheck(r, c) ? "true" : "false")
                                 : e && g.EditRow() == r && g.EditColumn() == c ? e->Text()
                                                                                : g.Cell(r, c);
        row += (c ? "|" : "") + cell;
      }
      rows.push_back(row);
    }
    return rows;
  }
  static std::string Editor(ListWin& w) {
    fw::CellEditor* e = w.ListBox1->ActiveCell();
    return e ? e->Text() : "-";
  }
  static void Select(ListWin& w, int start, int length) {
    fw::CellEditor* e = w.ListBox1->ActiveCell();
    ASSERT_TRUE(e);
    e->SetSelStart(start);
    e->SetSelLength(length);
  }
  // Another program's text: plain text only.
  static void OtherProgramCopies(const std::string& text) { fw::Clipboard::SetText(text); }
  static bool IsBlock() {
    return fw::Clipboard::HasRawData(kClipboardBlockType) &&
           fw::Clipboard::RawData(kClipboardBlockType) == kClipboardBlockMark;
  }
  // Ctrl+Alt+V, once the menus have been brought up to date as they are before a key.
  void FreePaste(ListWin& w) {
    zelvotest::ProcessEvents();
    zelvotest::Key(w, "V", Ctrl | Alt);
    zelvotest::ProcessEvents();
  }
  void Undo() { Choose("EditUndo"); }
  void Redo() { Choose("EditRedo"); }
  std::string UndoCaption() {
    app->RefreshMenus();
    return MenuBar1().Item("EditUndo")->Text;
  }
};

TEST_F(ClipboardTest, CopyOfABlockGivesItsTextAndMark) {
  ListWin& w = NewDoc({"a", "b", "c", "d"}, 4);
  w.ListBox1->SetCell(1, 2, "x\ry");  // a line break inside a cell travels as LF
  w.ListBox1->SetCell(2, 1, "");
  Highlight(w, 2, 3, 1, 1);  // dragged up and left: the block is the same
  const int records = Records(w);
  Choose("EditCopy");
  EXPECT_EQ(fw::Clipboard::Text(), "1,1\tx\ny\t1,3\r\t2,2\t2,3\r");
  EXPECT_TRUE(IsBlock());
  EXPECT_EQ(w.Block().H(), 1);
  EXPECT_EQ(w.Block().W(), 2);
  EXPECT_FALSE(w.pChanged);
  EXPECT_EQ(Records(w), records);
}

// A 2 x 3 block copied from the top left corner, pasted with its top left at each place.
TEST_F(ClipboardTest, BlockPasteWritesTheCopiedShapeClippedToTheGridAndUndoes) {
  struct Case {
    const char* name;
    int row, column;
    bool caution;  // the block reaches the checkbox column
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"inside", 1, 0, true, {"0,0|false|0,2|0,3", "0,0|false|0,2|1,3", "1,0|false|1,2|2,3", "3,0|false|3,2|3,3"}},
      {"at the right edge", 2, 3, false, {"0,0|false|0,2|0,3", "1,0|false|1,2|1,3", "2,0|false|2,2|0,0", "3,0|false|3,2|1,0"}},
      {"at the bottom", 3, 2, false, {"0,0|false|0,2|0,3", "1,0|false|1,2|1,3", "2,0|false|2,2|2,3", "3,0|false|0,0|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"a", "☑b", "c", "d"}, 4);
    const std::vector<std::string> before = Rows(w);
    Highlight(w, 0, 0, 1, 2);
    Choose("EditCopy");
    ClickCell(w, c.row, c.column);
    ASSERT_TRUE(w.Focus().EditCell());
    if (c.caution) ExpectCaution("ペースト先にCheckBox列が含まれています。");
    Choose("EditPaste2");
    EXPECT_EQ(zelvotest::Dialogs().Pending(), 0u);
    EXPECT_EQ(Rows(w), c.after);
    EXPECT_EQ(w.ListBox1->ListCount(), 4);
    EXPECT_TRUE(w.pChanged);
    EXPECT_EQ(UndoCaption(), "ブロックコピーを取り消す");
    Undo();
    EXPECT_EQ(Rows(w), before);
    Redo();
    EXPECT_EQ(Rows(w), c.after);
  }
}

TEST_F(ClipboardTest, ABlockPastesInAnotherWindowWithItsOwnShape) {
  ListWin& to = NewDoc({"p", "q", "r"}, 3);
  Highlight(to, 0, 0, 2, 2);  // a bigger block copied here before must not widen the paste
  Choose("EditCopy");
  ListWin& from = NewDoc({"a", "b"}, 2);
  from.ListBox1->SetCell(0, 0, "x\ry");
  Highlight(from, 0, 0, 0, 1);
  Choose("EditCopy");
  to.Show();
  ClickCell(to, 1, 1);
  Choose("EditPaste2");
  EXPECT_EQ(Rows(to), (std::vector<std::string>{"0,0|0,1|0,2", "1,0|x\ry|0,1", "2,0|2,1|2,2"}));
  EXPECT_FALSE(to.Focus().EditCell());
}

TEST_F(ClipboardTest, PlainTextOfAnotherProgramPastesWithAnyLineEnd) {
  for (const char* text : {"a\tb\nc\td\n", "a\tb\r\nc\td\r\n", "a\tb\rc\td"}) {
    SCOPED_TRACE(text);
    ListWin& w = NewDoc({"x", "y", "z"}, 3);
    OtherProgramCopies(text);
    ClickCell(w, 1, 1);
    Choose("EditPaste2");  // without the mark and without Alt: the first line into the cell
    EXPECT_EQ(Editor(w), "a\tb1,1");
    EXPECT_EQ(Records(w), 2);  // only the click
    // Alt turns it into a block.
    FreePaste(w);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0|0,1|0,2", "1,0|a|b", "2,0|c|d"}));
  }
}

TEST_F(ClipboardTest, FreePasteTakesEachLinesOwnLength) {
  ListWin& w = NewDoc({"a", "b", "c", "☑d"}, 4);
  OtherProgramCopies("a\tb\rc\r");
  ClickCell(w, 1, 0);
  Choose("EditPaste2");
  FreePaste(w);
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0|0,1|0,2|false", "a|b|1,2|false", "c|2,1|2,2|false",
                                               "3,0|3,1|3,2|false"}));
  // A later line that reaches the checkbox column is skipped without a caution.
  OtherProgramCopies("1\r2\t3\t4\t5\t6\r");
  ClickCell(w, 2, 1);
  FreePaste(w);
  EXPECT_EQ(zelvotest::Dialogs().Pending(), 0u);
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0|0,1|0,2|false", "a|b|1,2|false", "c|1|2,2|false",
                                               "3,0|2|3|false"}));
  Undo();
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0|0,1|0,2|false", "a|b|1,2|false", "c|2,1|2,2|false",
                                               "3,0|3,1|3,2|false"}));
}

// A click into a new window at the spot just clicked in the window before comes from
// Qt as the second half of a double click; it still opens the cell, and Ctrl+Alt+V
// right after it pastes there.
TEST_F(ClipboardTest, FreePasteRightAfterTheFirstClickInANewWindow) {
  ListWin& before = NewDoc({"a", "b"}, 3);
  ClickCell(before, 1, 0);
  ListWin& w = NewDoc({"a", "b"}, 3);
  OtherProgramCopies("p\tq\rr\r");
  const ListBoxEx& g = *w.ListBox1;
  QWidget* viewport = w.ListBox1->Peer()->childAt(g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
  ASSERT_TRUE(viewport);
  QTest::mouseDClick(viewport, Qt::LeftButton, {},
                     viewport->mapFrom(w.ListBox1->Peer(), QPoint(g.ColumnLeft(0) + 6, g.RowTop(1) + 4)));
  ASSERT_TRUE(w.Focus().EditCell());
  zelvotest::Key(w, "V", Ctrl | Alt);
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0|0,1", "p|q", "r|2,1"}));
}

// A block's snapshot is read a piece at a time: values larger than a piece come back
// whole, and a file cut short anywhere, or run on, is refused with the message of every
// unreadable snapshot before any cell changes.
TEST_F(ClipboardTest, BlockSnapshotsComeBackWholeOrNotAtAll) {
  ListWin& w = NewDoc({"a", "b", "c"}, 4);
  const std::string large = std::string(3 << 20, 'x') + "終";
  w.ListBox1->SetCell(1, 1, large);
  const std::vector<std::string> saved = Rows(w);
  const std::string path = w.yyBlockSave(1, 2, 0, 2);
  ASSERT_FALSE(path.empty());
  auto scribble = [&] {
    for (int r = 1; r <= 2; ++r)
      for (int c = 0; c <= 2; ++c) w.ListBox1->SetCell(r, c, "-");
  };
  scribble();
  const std::vector<std::string> scribbled = Rows(w);
  ASSERT_TRUE(w.yyBlockLoad(path));
  EXPECT_TRUE(Rows(w) == saved);

  // Cut inside the head, inside the large value, inside the record of the second row's
  // second value, before the last value, and one byte short; then a byte more.
  std::ifstream in(path, std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), {}};
  const size_t firstRow = 16 + (4 + 3) + (4 + large.size()) + (4 + 3);
  const size_t size = whole.size();
  for (const std::string& bytes : {whole.substr(0, 0), whole.substr(0, 9), whole.substr(0, 16 + 7 + 1000),
                                   whole.substr(0, firstRow + 4 + 4 + 1), whole.substr(0, size - 7),
                                   whole.substr(0, size - 1), whole + "x"}) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes");
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(path), bytes).ok);
    scribble();
    std::string seen;
    zelvotest::Dialogs().ExpectMsgBox(&seen);
    EXPECT_FALSE(w.yyBlockLoad(path));
    EXPECT_EQ(seen, "Can not Open Temp Stream.");
    EXPECT_TRUE(Rows(w) == scribbled);
    if (zelvotest::Dialogs().Pending() > 0) zelvotest::Dialogs().Reset();
  }
}

TEST_F(ClipboardTest, PasteWithoutAnEditedCellOnlyCautions) {
  ListWin& w = NewDoc({"a"}, 2);
  OtherProgramCopies("z");
  w.ListBox1->SetFocus();
  ExpectCaution("ペースト先のセルを選択して下さい。");
  w.EditMenuPaste();
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"0,0", "1,0"}));
  EXPECT_FALSE(w.pChanged);
}

TEST_F(ClipboardTest, EditorCutCopyClearAndPasteWorkOnItsText) {
  ListWin& w = NewDoc({"a", "b"}, 2);
  ClickCell(w, 0, 1);
  w.ListBox1->ActiveCell()->SetText("abcd");
  Select(w, 0, 3);
  zelvotest::Key(w, "c", Ctrl);
  EXPECT_EQ(fw::Clipboard::Text(), "abc");
  Select(w, 2, 2);
  Choose("EditCopy");
  EXPECT_EQ(fw::Clipboard::Text(), "cd");
  EXPECT_EQ(Editor(w), "abcd");
  Select(w, 1, 2);
  Choose("EditCut2");
  EXPECT_EQ(Editor(w), "ad");
  EXPECT_EQ(fw::Clipboard::Text(), "bc");
  EXPECT_FALSE(IsBlock());
  Select(w, 1, 0);
  Choose("EditPaste2");
  EXPECT_EQ(Editor(w), "abcd");
  Undo();  // one text step back
  EXPECT_EQ(Editor(w), "ad");
  Select(w, 0, 1);
  Choose("EditClear");  // the whole text, not the selection
  EXPECT_EQ(Editor(w), "");
  EXPECT_TRUE(w.pChanged);
}

TEST_F(ClipboardTest, BlockCutAndClearEmptyTheBlockAndUndo) {
  struct Case { const char* item; const char* caption; bool copies; };
  for (const Case& c : {Case{"EditCut2", "カットを取り消す", true}, Case{"EditClear", "削除を取り消す", false}}) {
    SCOPED_TRACE(c.item);
    fw::Clipboard::SetText("before");
    ListWin& w = NewDoc({"a", "b", "c"}, 3);
    const std::vector<std::string> before = Rows(w);
    Highlight(w, 1, 1, 2, 2);
    Choose(c.item);
    const std::vector<std::string> emptied{"0,0|0,1|0,2", "1,0||", "2,0||"};
    EXPECT_EQ(Rows(w), emptied);
    EXPECT_EQ(fw::Clipboard::Text(), c.copies ? "1,1\t1,2\r2,1\t2,2\r" : "before");
    EXPECT_EQ(UndoCaption(), c.caption);
    Undo();
    EXPECT_EQ(Rows(w), before);
    Redo();
    EXPECT_EQ(Rows(w), emptied);
    // Pasting back what was cut gives the document back.
    if (c.copies) {
      ClickCell(w, 1, 1);
      Choose("EditPaste2");
      EXPECT_EQ(Rows(w), before);
    }
  }
}

}  // namespace
}  // namespace rowcol
