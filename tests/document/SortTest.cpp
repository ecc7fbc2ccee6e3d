// Row sorts by the selected column and column reordering by heading, chosen from the
// Op menu: whole rows and columns move, numbers compare in full, the record keeps the
// order so that undoing puts back exactly what stood where.
#include "document/MenusFixture.h"

namespace rowcol {
namespace {

using SortTest = DocTest;

const std::vector<std::string> kKeys = {"10", "9", "2.5", "2", "abc", "3000000000", "2000000000", "-3", "B", "a"};

// Column 1 of the rows takes the keys above, row by row.
ListWin& WithKeys(ListWin& w) {
  for (size_t r = 0; r < kKeys.size(); ++r) w.ListBox1->SetCell(static_cast<int>(r), 1, kKeys[r]);
  return w;
}

std::vector<std::string> Pick(const std::vector<int>& order) {
  std::vector<std::string> v;
  for (int i : order) v.push_back(kKeys[i]);
  return v;
}

std::string Joined(const std::vector<int>& order) {
  std::vector<std::string> v;
  for (int i : order) v.push_back(std::to_string(i));
  return Tabbed(v);
}

TEST_F(SortTest, RowSortsMoveWholeRowsAndRecordTheOrder) {
  struct Case {
    const char* item;
    const char* direction;
    const char* text;
    std::vector<int> order;  // old row at each new position
  };
  const Case cases[] = {
      // Letters count as 0; equal keys keep their order.
      {"OpSortAn", "A", "false", {7, 4, 8, 9, 3, 2, 1, 0, 6, 5}},
      {"OpSortDn", "D", "false", {5, 6, 0, 1, 2, 3, 4, 8, 9, 7}},
      // Texts: letter case ignored.
      {"OpSortA", "A", "true", {7, 0, 3, 2, 6, 5, 1, 9, 4, 8}},
      {"OpSortD", "D", "true", {8, 4, 9, 1, 5, 6, 2, 3, 0, 7}},
  };
  for (const Case& c : cases) {
    ListWin& w = WithKeys(NewDoc({"a", "b"}, static_cast<int>(kKeys.size())));
    SelectColumn(w, 1);
    Choose(c.item);
    EXPECT_EQ(Column(w, 1), Pick(c.order)) << c.item;
    // The other cells of each row went with it.
    std::vector<std::string> firsts;
    for (int i : c.order) firsts.push_back(std::to_string(i) + ",0");
    EXPECT_EQ(Column(w, 0), firsts) << c.item;
    EXPECT_EQ(LastRecord(w), Record(kUndoSortRows, {"1", c.direction, c.text, Joined(c.order)})) << c.item;
    EXPECT_TRUE(w.Modified()) << c.item;
  }
}

TEST_F(SortTest, UndoingSortsPutsBackEveryRow) {
  ListWin& w = WithKeys(NewDoc({"a", "b"}, static_cast<int>(kKeys.size())));
  const std::vector<std::string> start = Column(w, 1);
  SelectColumn(w, 1);
  Choose("OpSortAn");
  const std::string first = LastRecord(w);
  const std::vector<std::string> afterFirst = Column(w, 1);
  SelectColumn(w, 0);
  Choose("OpSortD");
  const std::string second = LastRecord(w);
  // As the log undoes them: newest first, with the column and order they recorded.
  w.SortTagRow(std::stoi(UndoLog::Field(second, 2)), UndoLog::Field(second, 5));
  EXPECT_EQ(Column(w, 1), afterFirst);
  w.SortTagRow(std::stoi(UndoLog::Field(first, 2)), UndoLog::Field(first, 5));
  EXPECT_EQ(Column(w, 1), start);
  EXPECT_EQ(Column(w, 0)[4], "4,0");
  // A damaged order moves nothing.
  w.SortTagRow(1, "0\t0\t1");
  EXPECT_EQ(Column(w, 1), start);
}

TEST_F(SortTest, ASortNeedsAColumnAndFinishesTheCellBeingTyped) {
  ListWin& w = NewDoc({"a", "b"}, 3);
  w.ListBox1->myHeadingIndex = -1;
  const int before = Records(w);
  ExpectCaution("列を指定して下さい。");
  w.SortA(true);  // from the toolbar: the menu offers no sort without a column
  EXPECT_EQ(Records(w), before);
  EXPECT_FALSE(Enabled("OpSortA"));

  ListBoxEx& g = *w.ListBox1;
  SelectColumn(w, 0);
  zelvotest::Click(g, g.ColumnLeft(0) + 6, g.RowTop(0) + 4);
  g.ActiveCell()->SetText("9");
  w.ListBox1->myHeadingIndex = 0;  // the click on a cell leaves the column selected
  Choose("OpSortD");
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"9", "2,0", "1,0"}));
  EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"0,1", "2,1", "1,1"}));
}

TEST_F(SortTest, ColumnsReorderByHeading) {
  struct Case {
    const char* item;
    std::vector<std::string> headings;
    std::vector<int> order;
  };
  const std::vector<std::string> start = {"b", "10", "A", "9", "2.5"};
  const Case cases[] = {
      {"OpSortColA", {"10", "2.5", "9", "A", "b"}, {1, 4, 3, 2, 0}},
      {"OpSortColD", {"b", "A", "9", "2.5", "10"}, {0, 2, 3, 4, 1}},
      {"OpSortColAn", {"b", "A", "2.5", "9", "10"}, {0, 2, 4, 3, 1}},
      // Equal keys: the exchange sort is not stable.
      {"OpSortColDn", {"10", "9", "2.5", "b", "A"}, {1, 3, 4, 0, 2}},
  };
  for (const Case& c : cases) {
    ListWin& w = NewDoc(start, 2);
    ListBoxEx& g = *w.ListBox1;
    // The text being typed stays in its column.
    zelvotest::Click(g, g.ColumnLeft(2) + 6, g.RowTop(1) + 4);
    g.ActiveCell()->SetText("typed");
    Choose(c.item);
    EXPECT_EQ(Headings(w), c.headings) << c.item;
    for (int k = 0; k < 5; ++k) {
      const std::string want = c.order[k] == 2 ? "typed" : "1," + std::to_string(c.order[k]);
      EXPECT_EQ(g.Cell(1, k), want) << c.item << " " << k;
    }
    EXPECT_EQ(UndoLog::CodeOf(LastRecord(w)), 42) << c.item;
    EXPECT_EQ(UndoLog::Field(LastRecord(w), 4), Joined(c.order)) << c.item;
    EXPECT_TRUE(w.Modified()) << c.item;

    // Undoing puts every column back; already in order, nothing is recorded.
    w.SortTagCol(UndoLog::Field(LastRecord(w), 4));
    EXPECT_EQ(Headings(w), start) << c.item;
    EXPECT_EQ(g.Cell(1, 2), "typed") << c.item;
    Choose(c.item);
    const int before = Records(w);
    Choose(c.item);
    EXPECT_EQ(Records(w), before) << c.item;
  }
}

}  // namespace
}  // namespace rowcol
