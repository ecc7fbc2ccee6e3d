// Finding text in the front document: the find window's buttons, the document's Find
// and Find Next items, and what the user sees after each step.
#include "app/FindWin.h"

#include "document/MenusFixture.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "platform/TextFinder.h"

namespace {

using rowcol::DocTest;
using rowcol::ExpectCaution;

const char* const kNotFound = "検索文字列は、見つかりませんでした。";
const char* const kNoTarget = "対象ウィンドウがみつかりません。";

class FindWinTest : public DocTest {
 protected:
  void TearDown() override {
    FindWin().Close();
    DocTest::TearDown();
  }

  // A document of three columns and three rows, every cell "-" but those given.
  ListWin& Sheet(const std::vector<std::tuple<int, int, std::string>>& cells) {
    ListWin& w = NewDoc({"A", "B", "C"}, 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) w.ListBox1->SetCell(r, c, "-");
    for (const auto& [r, c, text] : cells) w.ListBox1->SetCell(r, c, text);
    return w;
  }

  // Types the search text into the find window, as the user does.
  class FindWin& Search(const std::string& text) {
    Choose("OpFind");
    class FindWin& find = FindWin();
    find.EditField1.SetText("");
    zelvotest::Type(find.EditField1, text);
    return find;
  }

  static std::pair<int, int> Editing(ListWin& w) { return {w.ListBox1->EditRow(), w.ListBox1->EditColumn()}; }
};

TEST_F(FindWinTest, FindsEveryCellHoldingTheTextInOrderIgnoringCaseAndNeverWraps) {
  ListWin& w = Sheet({{0, 1, "Apple pie"}, {1, 0, "APPLE"}, {1, 2, "pineapple apple"}, {2, 0, "apricot"}});
  class FindWin& find = Search("apple");
  EXPECT_TRUE(find.PushButton1.Enabled());
  EXPECT_FALSE(find.PushButton2.Enabled());

  zelvotest::Key(find.EditField1, "Return");  // presses 検索
  EXPECT_EQ(Editing(w), std::make_pair(0, 1));
  EXPECT_EQ(app->FrontWindow(), &w);
  EXPECT_TRUE(gFindNext);
  EXPECT_TRUE(find.PushButton2.Enabled());

  find.PushButton2.Push();
  EXPECT_EQ(Editing(w), std::make_pair(1, 0));
  // From the document's own menu, with the document in front.
  Choose("OpFindNext");
  EXPECT_EQ(Editing(w), std::make_pair(1, 2));

  ExpectCaution(kNotFound);
  Choose("OpFindNext");
  EXPECT_FALSE(gFindNext);
  EXPECT_FALSE(find.PushButton2.Enabled());
  EXPECT_FALSE(Enabled("OpFindNext"));
  // Nothing was found, so the position stays: the same cells are searched again, from
  // the find window's own menu.
  find.Show();
  ExpectCaution(kNotFound);
  Choose("OpFindNext");

  // Find starts over at the first cell; the document is left as it was.
  find.PushButton1.Push();
  EXPECT_EQ(Editing(w), std::make_pair(0, 1));
  EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"Apple pie", "-", "-"}));
  EXPECT_FALSE(w.pChanged);
  EXPECT_EQ(WindowMenu(), (std::vector<std::string>{w.Title()}));
}

TEST_F(FindWinTest, TypingDisablesFindNextAndAnEmptyTextDisablesBoth) {
  Sheet({{0, 0, "abc"}});
  class FindWin& find = Search("b");
  find.PushButton1.Push();
  ASSERT_TRUE(find.PushButton2.Enabled());
  zelvotest::Type(find.EditField1, "c");
  EXPECT_TRUE(find.PushButton1.Enabled());
  EXPECT_FALSE(find.PushButton2.Enabled());
  EXPECT_TRUE(gFindNext);  // typing leaves the document's Find Next alone
  find.EditField1.SetText("");
  EXPECT_FALSE(find.PushButton1.Enabled());
  EXPECT_FALSE(find.PushButton2.Enabled());
}

TEST_F(FindWinTest, AHitInTheLastCellLeavesFindNextOnWhenNothingFollows) {
  ListWin& w = Sheet({{2, 2, "end"}});
  class FindWin& find = Search("END");
  find.PushButton1.Push();
  ASSERT_EQ(Editing(w), std::make_pair(2, 2));
  ExpectCaution(kNotFound);
  find.PushButton2.Push();
  EXPECT_TRUE(gFindNext);
  EXPECT_TRUE(find.PushButton2.Enabled());
}

TEST_F(FindWinTest, TheTargetIsTheFrontDocumentWindow) {
  ListWin& first = Sheet({{1, 1, "x"}});
  ListWin& second = Sheet({{2, 0, "x"}});
  class FindWin& find = Search("x");
  // The find window is in front: the document right behind it is searched.
  find.PushButton1.Push();
  EXPECT_EQ(Editing(second), std::make_pair(2, 0));
  // Another document brought to the front is searched from the stored position on:
  // row 2 from column 1, where it holds nothing.
  first.Show();
  ExpectCaution(kNotFound);
  Choose("OpFindNext");
  find.PushButton1.Push();
  EXPECT_EQ(Editing(first), std::make_pair(1, 1));
  EXPECT_EQ(app->FrontWindow(), &first);
}

TEST_F(FindWinTest, WhileInFrontItHandlesCloseAndFindNextItself) {
  ListWin& w = Sheet({{0, 2, "q"}, {2, 1, "q"}});
  class FindWin& find = Search("q");
  find.PushButton1.Push();
  find.Show();
  ASSERT_EQ(app->FrontWindow(), &find);
  EXPECT_TRUE(Enabled("FileClose"));
  EXPECT_TRUE(Enabled("OpFindNext"));
  EXPECT_FALSE(Enabled("FileSave"));
  zelvotest::Key(find, "g", zelvotest::Ctrl);
  EXPECT_EQ(Editing(w), std::make_pair(2, 1));

  find.Show();
  zelvotest::Key(find, "w", zelvotest::Ctrl);
  EXPECT_TRUE(find.IsClosed());
  EXPECT_FALSE(w.IsClosed());
  EXPECT_TRUE(gFindNext);  // closing keeps it, so the document still offers Find Next
  // which makes a new, empty find window: an empty text is found nowhere.
  ExpectCaution(kNotFound);
  Choose("OpFindNext");
  class FindWin& fresh = FindWin();
  EXPECT_FALSE(fresh.IsClosed());
  EXPECT_EQ(fresh.EditField1.Text(), "");
  EXPECT_FALSE(gFindNext);
}

TEST_F(FindWinTest, AHitOutOfViewIsScrolledIntoView) {
  ListWin& w = NewDoc({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, 300);
  ListBoxEx& grid = *w.ListBox1;
  grid.SetCell(250, 10, "遠く");
  Search("遠く").PushButton1.Push();
  ASSERT_EQ(Editing(w), std::make_pair(250, 10));
  EXPECT_GE(grid.RowTop(250), 0);
  EXPECT_LE(grid.RowTop(250) + grid.RowHeightAt(250), grid.Height());
  EXPECT_GE(grid.ColumnLeft(10), 0);
  EXPECT_LE(grid.ColumnLeft(10) + grid.ColumnWidthPixels(10), grid.Width());
  EXPECT_EQ(w.hscrollbar->Value(), grid.ScrollPositionX());
}

TEST_F(FindWinTest, AnEmptyGridIsNotFoundAndChangesNothing) {
  NewDoc({"A"}, 0);
  class FindWin& find = Search("a");
  gFindNext = true;
  ExpectCaution(kNotFound);
  find.PushButton1.Push();
  EXPECT_TRUE(gFindNext);
}

TEST_F(FindWinTest, WithNoDocumentOpenOnlyTheMissingTargetIsReported) {
  class FindWin& find = FindWin();
  zelvotest::Type(find.EditField1, "a");
  ExpectCaution(kNoTarget);
  find.PushButton1.Push();
  ExpectCaution(kNoTarget);
  find.PushButton2.SetEnabled(true);
  find.PushButton2.Push();
}

TEST(TextFinderTest, FindsTextAsInStrDoesWithLetterCaseIgnored) {
  const struct {
    const char* hay;
    const char* needle;
    bool found;
  } cases[] = {
      {"Hello World", "world", true},
      {"Hello World", "WORLDS", false},
      {"aab", "ab", true},  // a false start on the first letter
      {"東京都庁", "京都", true},
      {"とうきょう", "トウ", false},  // kana are not letter case
      {"ＡＢＣ商事", "ａｂｃ", true},
      {"Ελλάδα", "ΕΛΛΆΔΑ", true},
      {"\u212A", "k", true},  // the Kelvin sign folds to k
      {"1,234", ",", true},
      {"", "a", false},
      {"abc", "", false},
      {"ab\xff" "cd", "CD", true},  // a stray byte does not stop the search
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hay) + " / " + c.needle);
    EXPECT_EQ(fw::TextFinder(c.needle).In(c.hay), c.found);
    EXPECT_EQ(fw::InStr(c.hay, c.needle) > 0, c.found);
  }
}

}  // namespace
