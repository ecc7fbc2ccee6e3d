// The editor of the clicked cell shows the cell's text as the grid draws it: at the
// document's font size, or the usual one where the document names none.
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>

#include "document/MenusFixture.h"

namespace {

using CellEditorTest = rowcol::DocTest;

TEST_F(CellEditorTest, TheEditedTextIsAsLargeAsTheGridDrawsIt) {
  const struct {
    int size;   // the document's, 0 where it names none
    int drawn;  // in pixels
  } cases[] = {{0, 12}, {9, 9}, {18, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ListWin& w = NewDoc({"名前"}, 2);
    ListBoxEx& grid = *w.ListBox1;
    grid.FontSizeDefault = c.size;
    grid.DrawList();
    ClickCell(w, 1, 0);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "1,0");
    EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), c.drawn);
    w.wChanged(false);
    Choose("FileClose");
  }
}

}  // namespace
