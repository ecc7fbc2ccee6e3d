// A cell far longer than a line editor usually holds: clicking into it, leaving it and
// saving keeps every character.
#include <QImage>

#include <string>

#include "document/MenusFixture.h"
#include "platform/Strings.h"

namespace {

using LongCellTest = rowcol::DocTest;

TEST_F(LongCellTest, ClickingLeavingAndSavingKeepsTheWholeText) {
  // The first length is more than a line editor holds by default. The second, in wide
  // characters at the largest font size a document offers, is a width beyond what one
  // measurement of the toolkit holds (2^25 pixels): the least that still shows a caret
  // placed by such a measurement, with a fifth to spare.
  for (const size_t length : {size_t{40000}, size_t{1200000}}) {
    SCOPED_TRACE(length);
    ListWin& w = NewDoc({"長文", "短文"}, 2);
    ListBoxEx& grid = *w.ListBox1;
    // Japanese, a character outside the basic plane and a narrow one, so that the count
    // is in characters, not bytes or UTF-16 units.
    const std::string pattern = "あ漢字かな😀カナ表記一覧a";  // 13 characters
    std::string text;
    for (size_t i = 0; i < length / 13; ++i) text += pattern;
    text.append(length % 13, 'x');
    grid.SetCell(0, 0, text);
    grid.tAlign[0] = 2;  // right: the end of the text shows
    grid.FontSizeDefault = 36;
    grid.DrawList();

    // Clicked at the right edge, the caret goes to the end, a width far beyond what one
    // measurement can hold.
    zelvotest::Click(grid, grid.ColumnLeft(0) + grid.ColumnWidthPixels(0) - 3, grid.RowTop(0) + 4);
    ASSERT_NE(grid.ActiveCell(), nullptr);
    EXPECT_EQ(grid.ActiveCell()->Text().size(), text.size());
    EXPECT_GE(grid.ActiveCell()->SelStart(), static_cast<int>(length) - 3);
    zelvotest::Click(grid, grid.ColumnLeft(1) + 6, grid.RowTop(1) + 4);
    EXPECT_TRUE(grid.Cell(0, 0) == text) << fw::Len(grid.Cell(0, 0)) << " characters";

    const std::string path = Folder() + "/長い" + std::to_string(length) + ".zlv";
    zelvotest::Dialogs().ExpectFile("SaveDialog", path);
    Choose("FileSaveAs");
    Choose("FileClose");
    app->GenWinDoc(path);
    ListWin& reopened = Doc(app->pWcnt - 1);
    EXPECT_TRUE(reopened.ListBox1->Cell(0, 0) == text) << fw::Len(reopened.ListBox1->Cell(0, 0)) << " characters";
    Choose("FileClose");
  }
}

// The grid draws a long cell only as far as it shows; what shows is what its first
// characters would show.
TEST_F(LongCellTest, ALongCellLooksLikeItsBeginning) {
  std::string longText;
  for (int i = 0; longText.size() < 100000; ++i) longText += "表" + std::to_string(i) + "ｶﾅ ";
  std::vector<std::string> grabs;
  for (const std::string& text : {longText, fw::Left(longText, 300)}) {
    ListWin& w = NewDoc({"長文", "短文"}, 2);
    w.ListBox1->SetCell(0, 0, text);
    w.ListBox1->SetCell(1, 1, text);
    w.Show();
    zelvotest::ProcessEvents();
    grabs.push_back(Folder() + "/grid" + std::to_string(grabs.size()) + ".png");
    ASSERT_TRUE(zelvotest::Grab(w, grabs.back()));
    w.wChanged(false);
    Choose("FileClose");
  }
  const QImage whole(QString::fromStdString(grabs[0])), beginning(QString::fromStdString(grabs[1]));
  ASSERT_FALSE(whole.isNull());
  EXPECT_TRUE(whole == beginning);
}

}  // namespace
