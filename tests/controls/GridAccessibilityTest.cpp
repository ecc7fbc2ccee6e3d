// What a screen reader is told about a document's grid and header: a table of named
// cells under their headings, the cell under a point, and the cell being edited.
#include <QAccessible>
#include <QWidget>

#include "document/MenusFixture.h"

namespace {

using GridAccessibilityTest = rowcol::DocTest;

QString Name(QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name) : QString("(none)"); }

TEST_F(GridAccessibilityTest, TheGridIsATableOfItsCellsUnderTheirHeadings) {
  ListWin& w = NewDoc({"品名", "産地"}, 40);
  w.ListBox1->SetCell(1, 1, "青森");
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.ListBox1->Peer());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->rowCount(), 40);
  EXPECT_EQ(cells->columnCount(), 2);
  EXPECT_EQ(Name(cells->cellAt(1, 1)), "青森");
  EXPECT_EQ(Name(cells->cellAt(39, 0)), "39,0");
  EXPECT_EQ(cells->cellAt(40, 0), nullptr);
  // The same cell is the same object each time it is asked for.
  EXPECT_EQ(cells->cellAt(1, 1), cells->cellAt(1, 1));
  EXPECT_EQ(cells->columnDescription(1), "産地");
  QList<QAccessibleInterface*> headers = cells->cellAt(1, 1)->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(Name(headers[0]), "産地");

  // The children are the headings and the cells of the rows in view, not all 40 rows.
  const int children = table->childCount();
  EXPECT_GT(children, 2 + 2 * 5);
  EXPECT_LT(children, 2 + 2 * 40);
  EXPECT_EQ(Name(table->child(0)), "品名");
  EXPECT_EQ(Name(table->child(2)), "0,0");
  for (int i = 0; i < children; ++i) EXPECT_EQ(table->indexOfChild(table->child(i)), i);

  // The cell under a point of the screen.
  const QRect r = cells->cellAt(2, 1)->rect();
  EXPECT_EQ(Name(table->childAt(r.center().x(), r.center().y())), "2,1");
}

TEST_F(GridAccessibilityTest, TheEditedCellIsFocusedAndReadsWhatIsTyped) {
  ListWin& w = NewDoc({"A"}, 3);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.ListBox1->Peer());
  ASSERT_NE(table, nullptr);
  const QRect r = table->tableInterface()->cellAt(1, 0)->rect();
  const QPoint local = w.ListBox1->Peer()->mapFromGlobal(r.center());
  zelvotest::Click(*w.ListBox1, local.x(), local.y());
  ASSERT_EQ(w.ListBox1->EditRow(), 1);
  zelvotest::Type(w, "x");
  QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
  EXPECT_TRUE(cell->state().focused);
  EXPECT_FALSE(table->tableInterface()->cellAt(0, 0)->state().focused);
  // What is being typed, before the cell itself holds it.
  EXPECT_TRUE(Name(cell).endsWith("x")) << Name(cell).toStdString();
  EXPECT_EQ(w.ListBox1->Cell(1, 0), "1,0");
  QAccessibleInterface* editor = table->focusChild();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->role(), QAccessible::EditableText);
  EXPECT_EQ(editor->text(QAccessible::Value), Name(cell));
  EXPECT_EQ(table->indexOfChild(editor), table->childCount() - 1);
}

TEST_F(GridAccessibilityTest, TheHeaderReadsItsHeadingsWhereTheyAreDrawn) {
  ListWin& w = NewDoc({"品名", "産地", "価格"}, 1);
  SelectColumn(w, 1);
  QAccessibleInterface* header = QAccessible::queryAccessibleInterface(w.head->Peer());
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(header->child(i)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(Name(header->child(2)), "価格");
  EXPECT_TRUE(header->child(1)->state().selected);
  EXPECT_FALSE(header->child(0)->state().selected);
  const QRect r = header->child(1)->rect();
  EXPECT_EQ(Name(header->childAt(r.center().x(), r.center().y())), "産地");
}

TEST_F(GridAccessibilityTest, AGridWithoutRowsStillGivesItsColumnHeadings) {
  ListWin& w = NewDoc({"品名", "産地"}, 0);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.ListBox1->Peer());
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* cells = table->tableInterface();
  EXPECT_EQ(cells->rowCount(), 0);
  // As the desktop's bridge asks for a column's header: through row 0 of the column.
  for (int c = 0; c < 2; ++c) {
    QAccessibleInterface* top = cells->cellAt(0, c);
    ASSERT_NE(top, nullptr) << c;
    ASSERT_NE(top->tableCellInterface(), nullptr);
    const QList<QAccessibleInterface*> headers = top->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(Name(headers[0]), c == 0 ? "品名" : "産地");
  }
  EXPECT_EQ(cells->cellAt(1, 0), nullptr);
  EXPECT_EQ(cells->cellAt(0, 2), nullptr);
  // Rows added later are cells again.
  Choose("TableAddRow");
  EXPECT_EQ(cells->cellAt(0, 1)->role(), QAccessible::Cell);
  EXPECT_EQ(Name(cells->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().value(0)), "産地");
}

}  // namespace
