// A cell far longer than a line editor usually holds: clicking into it, leaving it and
// saving keeps every character.
#include <string>

#include "document/MenusFixture.h"
#include "platform/Strings.h"

namespace {

using LongCellTest = rowcol::DocTest;

TEST_F(LongCellTest, ClickingLeavingAndSavingKeepsTheWholeText) {
  for (const size_t length : {size_t{40000}, size_t{5000000}}) {
    SCOPED_TRACE(length);
    ListWin& w = NewDoc({"長文", "短文"}, 2);
    ListBoxEx& grid = *w.ListBox1;
    // Japanese and a character outside the basic plane, so that the count is in
    // characters, not bytes or UTF-16 units.
    const std::string pattern = "あa😀0123456789";  // 13 characters
    std::string text;
    for (size_t i = 0; i < length / 13; ++i) text += pattern;
    text.append(length % 13, 'x');
    grid.SetCell(0, 0, text);

    zelvotest::Click(grid, grid.ColumnLeft(0) + 6, grid.RowTop(0) + 4);
    ASSERT_NE(grid.ActiveCell(), nullptr);
    EXPECT_EQ(grid.ActiveCell()->Text().size(), text.size());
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

}  // namespace
