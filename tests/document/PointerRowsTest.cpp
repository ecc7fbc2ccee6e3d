// The pointer over documents whose rows have heights of their own, as documents
// written with a larger font or by another writer have them: the status line and the
// grid menu's アクセス name the row the pointer is on at its top, middle and bottom
// pixel, from the first row shown, however far the grid is scrolled, and the edited
// cell when the pointer comes back over its editor.
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEnterEvent>
#include <QEvent>

#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "storage/ColumnInfoWord.h"
#include "storage/ListDocument.h"
#include "storage/ListDocumentWriter.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;

constexpr int kRows = 30;

// Pointer positions are given to the control, rows are measured inside its border:
// where the rows shown lie in the control.
QRect RowsArea(fw::Control& grid) {
  auto* area = qobject_cast<QAbstractScrollArea*>(grid.Peer());
  if (!area) return {};
  return QRect(area->viewport()->mapTo(area, QPoint(0, 0)), area->viewport()->size());
}

std::string Link(int row) { return "http://example.org/" + std::to_string(row + 1); }

// A link column and a text column; row r holds Link(r) and has heights[r % size].
ListDocument Document(const std::vector<int32_t>& heights) {
  ListDocument doc;
  doc.pref[50] = 12;
  doc.prefS[0] = "Osaka";
  ColumnInfo link, text;
  link.cellKind = 2;
  link.width = 150;
  doc.columns = {{PackColumnInfo(link), "リンク", 0}, {PackColumnInfo(text), "メモ", 0}};
  for (int r = 0; r < kRows; ++r) {
    doc.AppendCell(Link(r));
    doc.AppendCell("行" + std::to_string(r + 1));
    doc.rowHeights.push_back(heights[r % heights.size()]);
  }
  return doc;
}

class PointerRowsTest : public zelvotest::ShellTest {
 protected:
  // Opens the document the way the File menu's Open does once the file was chosen.
  ListWin& Open(const std::vector<int32_t>& heights) {
    const std::string name = "rows" + std::to_string(++opened_) + ".zlv";
    app->GenWinDoc(WriteFile(name, ListDocumentBytes(Document(heights))));
    return *gIwinS.back();
  }

 private:
  int opened_ = 0;
};

TEST_F(PointerRowsTest, TheStatusLineAndAccessNameTheRowUnderThePointer) {
  const struct {
    const char* name;
    std::vector<int32_t> heights;
  } layouts[] = {
      {"all 15", {15}},
      {"all 17", {17}},
      {"all 20", {20}},
      {"mixed", {15, 20, 17, 31, 16, 17}},
  };
  std::vector<std::string> opened;
  fw::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const auto& layout : layouts) {
    ListWin& w = Open(layout.heights);
    ListBoxEx& grid = *w.ListBox1;
    ASSERT_EQ(grid.ListCount(), kRows) << layout.name;
    const QRect rows = RowsArea(grid);
    const QPoint origin = rows.topLeft();
    const int x = grid.ColumnLeft(0) + 6 + origin.x();
    for (const int scroll : {0, kRows}) {
      grid.SetScrollPosition(scroll);  // as far as it goes: the last row shows
      const int first = grid.ScrollPosition();
      int last = first;
      while (last + 1 < kRows && grid.RowTop(last + 1) + grid.RowHeightAt(last + 1) <= rows.height()) ++last;
      // A cell in the pointer's path is edited (a contextual click later opens the cell
      // it falls on): the grid's menu is offered while a cell opened by a click is edited.
      zelvotest::Click(grid, x, grid.RowTop((first + last) / 2) + 4 + origin.y());
      for (int r = first; r <= last; ++r) {
        const int top = grid.RowTop(r), h = grid.RowHeightAt(r);
        for (const int y : {top, top + h / 2, top + h - 1}) {
          const std::string where = std::string(layout.name) + ", first row " + std::to_string(first + 1) +
                                    ", row " + std::to_string(r + 1) + " at y " + std::to_string(y - top);
          zelvotest::Move(grid, x, y + origin.y(), false);
          EXPECT_EQ(w.StaticText1->Text(), "[1," + std::to_string(r + 1) + "] 2列 x 30行") << where;
          // A contextual menu costs as much as all the moves together: it is tried on
          // the second row shown, below the first one's own height, and on the last.
          if (r != first + 1 && r != last) continue;
          bool offered = false;
          Dialogs().Expect("ContextMenu", [&](fw::ModalDialog& d) {
            auto& menu = static_cast<fw::ContextMenuRun&>(d);
            offered = menu.Root.Count() == 3;
            if (offered) menu.Choose("アクセス");
          });
          opened.clear();
          zelvotest::RightClick(grid, x, y + origin.y());
          EXPECT_TRUE(offered) << where;
          EXPECT_EQ(opened, std::vector<std::string>{Link(r)}) << where;
        }
        // Back over the editor, which takes the pointer's moves: the edited cell shows.
        const int edited = grid.EditRow();
        ASSERT_EQ(grid.EditColumn(), 0) << layout.name;
        if (edited == r || edited < first || edited > last) continue;
        zelvotest::Move(grid, x, grid.RowTop(edited) + grid.RowHeightAt(edited) / 2 + origin.y(), false);
        EXPECT_EQ(w.StaticText1->Text(), "[1," + std::to_string(edited + 1) + "] 2列 x 30行")
            << layout.name << ", row " << r + 1 << ", back over the editor of row " << edited + 1;
      }
      // Out of the window and straight back onto the editor, where the pointer was
      // before: a pointer coming from outside the window enters with no move.
      const int over = grid.RowTop(grid.EditRow()) + grid.RowHeightAt(grid.EditRow()) / 2 + origin.y();
      zelvotest::Move(grid, x, over, false);
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(grid.Peer(), &leave);
      EXPECT_EQ(w.StaticText1->Text(), "[-,-] 2列 x 30行") << layout.name;
      QWidget* editor = grid.Peer()->childAt(x, over);
      ASSERT_NE(editor, nullptr);
      const QPointF at = editor->mapFrom(grid.Peer(), QPoint(x, over));
      QEnterEvent enter(at, at, editor->mapToGlobal(at));
      QApplication::sendEvent(editor, &enter);
      EXPECT_EQ(w.StaticText1->Text(), "[1," + std::to_string(grid.EditRow() + 1) + "] 2列 x 30行")
          << layout.name << ", back from outside the grid";
      if (scroll > 0) {
        EXPECT_GT(first, 0) << layout.name;
        EXPECT_EQ(last, kRows - 1) << layout.name;
      }
    }
  }
  fw::SetUrlOpener(nullptr);
}

TEST_F(PointerRowsTest, APressEndsTheCellOnlyBelowTheLastRowAsItIsDrawn) {
  ListWin& w = Open({20, 31, 17});
  ListBoxEx& grid = *w.ListBox1;
  grid.SetScrollPosition(kRows);
  const QPoint origin = RowsArea(grid).topLeft();
  const int x = grid.ColumnLeft(1) + 6 + origin.x();
  const int bottom = grid.RowTop(kRows - 1) + grid.RowHeightAt(kRows - 1) - 1 + origin.y();
  zelvotest::Move(grid, x, bottom, false);
  EXPECT_EQ(w.StaticText1->Text(), "[2,30] 2列 x 30行");
  zelvotest::Move(grid, x, bottom + 1, false);
  EXPECT_EQ(w.StaticText1->Text(), "[-,-] 2列 x 30行");

  // The column picked in the header stays through a press on the last row's lowest
  // pixel, and goes with a press just below it.
  gTic = fw::Ticks() - 4 * fw::DoubleClickTicks();
  zelvotest::Click(*w.head, grid.ColumnLeft(1) + 20, 10);
  ASSERT_EQ(grid.myHeadingIndex, 1);
  zelvotest::Click(grid, x, bottom);
  EXPECT_EQ(grid.myHeadingIndex, 1);
  ASSERT_NE(grid.ActiveCell(), nullptr);
  EXPECT_EQ(grid.EditRow(), kRows - 1);
  zelvotest::Click(grid, x, bottom + 1);
  EXPECT_EQ(grid.myHeadingIndex, -1);
  EXPECT_EQ(grid.ActiveCell(), nullptr);
}

}  // namespace
