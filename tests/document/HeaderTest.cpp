// Gestures on the column header, sent as mouse events to the real header: moving a
// column by dragging its heading, resizing one by its border, and the contextual menu.
#include "document/MenusFixture.h"

namespace rowcol {
namespace {

using HeaderTest = DocTest;
using zelvotest::Move;
using zelvotest::Press;
using zelvotest::Release;

// Drags with the left button from one point of the header to another.
void Drag(ListWin& w, int from, int to) {
  Move(*w.head, from, 10, false);
  Press(*w.head, from, 10);
  Move(*w.head, (from + to) / 2, 10, true);
  Move(*w.head, to, 10, true);
  Release(*w.head, to, 10);
}

TEST_F(HeaderTest, DraggingAHeadingMovesItsColumn) {
  ListWin& w = NewDoc({"c0", "c1", "c2", "c3", "c4"}, 2);
  Drag(w, HeadingX(w, 1), HeadingX(w, 3));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"c0", "c2", "c3", "c1", "c4"}));
  EXPECT_EQ(Column(w, 3), (std::vector<std::string>{"0,1", "1,1"}));
  EXPECT_EQ(LastRecord(w), Record(kUndoMoveCol, {"1", "3"}));
  EXPECT_EQ(w.ListBox1->myHeadingIndex, -1);
  EXPECT_FALSE(w.HeaderDragging());
  EXPECT_TRUE(w.Modified());
  // As the log undoes the move.
  w.ListMoveCol(3, 1);
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4"}));

  // Without rows there is nothing to move.
  ListWin& rowless = NewDoc({"c0", "c1"}, 0);
  const int before = Records(rowless);
  ExpectCaution("行がないと、入れ替えはできません。");
  Drag(rowless, HeadingX(rowless, 0), HeadingX(rowless, 1));
  EXPECT_EQ(Headings(rowless), (std::vector<std::string>{"c0", "c1"}));
  EXPECT_EQ(Records(rowless), before);
}

TEST_F(HeaderTest, ABorderDragRecordsTheWidthsFromBeforeIt) {
  ListWin& w = NewDoc({"a", "b", "c"}, 1);
  Drag(w, 100, 130);  // the border between columns 0 and 1
  EXPECT_EQ(Widths(w), (std::vector<int>{130, 100, 100}));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "b", "c"}));  // nothing moved
  EXPECT_EQ(LastRecord(w), Record(kUndoDragWidths, {Tabbed({"100", "100", "100"}), Tabbed({"130", "100", "100"})}));
  EXPECT_TRUE(w.Modified());

  Drag(w, 230, 200);  // the next border, now further right
  EXPECT_EQ(LastRecord(w), Record(kUndoDragWidths, {Tabbed({"130", "100", "100"}), Tabbed({"130", "70", "100"})}));
  // A press on a border released where it began changes nothing and records nothing.
  const int before = Records(w);
  Drag(w, 200, 200);
  EXPECT_EQ(Records(w), before);

  // As the log undoes the drags.
  w.ResetColWidth3(UndoLog::Field(LastRecord(w), 2));
  EXPECT_EQ(Widths(w), (std::vector<int>{130, 100, 100}));
  EXPECT_EQ(w.ListBox1->ColumnWidths(), "130,100,100");
}

TEST_F(HeaderTest, TheContextualMenuOffersWhatTheColumnTakes) {
  ListWin& w = NewDoc({"a", "b"}, 3);
  w.ListBox1->SetCell(0, 1, "9");
  SelectColumn(w, 1);
  std::vector<std::string> offered;
  zelvotest::Dialogs().Expect("ContextMenu", [&](fw::ModalDialog& d) {
    auto& menu = static_cast<fw::ContextMenuRun&>(d);
    for (int i = 0; i < menu.Root.Count(); ++i) offered.push_back(menu.Root.Child(i)->Text);
    menu.Choose("降順にソート（数値）");
  });
  // Right of the last column the selected column's menu opens.
  zelvotest::RightClick(*w.head, 300, 10);
  EXPECT_EQ(offered, (std::vector<std::string>{"列設定...", "自動挿入...", "列の値を合計", "-", "昇順にソート",
                                               "昇順にソート（数値）", "降順にソート", "降順にソート（数値）"}));
  EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"9", "2,1", "1,1"}));
  EXPECT_EQ(UndoLog::CodeOf(LastRecord(w)), 44);
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"a", "b"}));

  // The menu takes the release of its press; dismissed, the next heading drag still moves.
  zelvotest::Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) { d.answered = true; });
  zelvotest::RightPress(*w.head, HeadingX(w, 1), 10);
  Drag(w, HeadingX(w, 0), HeadingX(w, 1));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"b", "a"}));

  // With no column selected it opens nothing.
  ListWin& v = NewDoc({"a"}, 1);
  zelvotest::RightClick(*v.head, 300, 10);
}

}  // namespace
}  // namespace rowcol
