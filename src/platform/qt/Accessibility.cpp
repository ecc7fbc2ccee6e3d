/*
 * Gives Qt's accessibility layer its own view of three kinds of widget it cannot describe well by
 * itself: radio buttons whose groups live in the model, the list box grid, and canvases that draw
 * column headings. Qt asks Factory, installed once by InstallAccessibility, for an interface; it
 * answers with RadioAccess, GridTable or CanvasHeadings, or nullptr to leave Qt's default. Parts
 * that have no widget of their own (grid cells and headings, canvas headings) are made on demand
 * and kept in a PartCache, so asking again for the same part gives the same registered interface.
 * Every part reaches its widget through a QPointer, and once that widget is destroyed its reads
 * give empty or invalid answers.
 */
#include "platform/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "platform/qt/ListBoxView.h"

namespace fw::qt {

namespace {

// Converts the model's std::string texts for Qt; the grid and heading texts all go through here.
QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// Interfaces that stand for no widget of their own (cells, headings) are kept by Qt once
// it has given them an id; asking again for the same part must give the same one.
class PartCache {
 public:
  // Deletes every interface still registered, so an owner's destruction also takes down the cells
  // and headings it handed out.
  ~PartCache() { Clear(); }
  template <typename Make>
  QAccessibleInterface* Get(int key1, int key2, Make make) {
    const auto key = std::make_pair(key1, key2);
    if (auto it = ids_.find(key); it != ids_.end())
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second)) return iface;
    QAccessibleInterface* iface = make();
    // Registering hands the interface to Qt. Because these interfaces return no object(), it stays
    // alive until Clear or the destructor deletes it by id.
    ids_[key] = QAccessible::registerAccessibleInterface(iface);
    return iface;
  }
  void Clear() {
    // Each id is deleted through Qt rather than with delete, since Qt owns the registered
    // interface.
    for (const auto& [key, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    ids_.clear();
  }
  // Counts registered parts; GridTable::childCount uses it to bound its cell cache.
  size_t Size() const { return ids_.size(); }

 private:
  std::map<std::pair<int, int>, QAccessible::Id> ids_;
};

// Reads of a list box that is gone give nothing: its window may close while a client
// still holds one of its cells.
class GridAccess {
 public:
  explicit GridAccess(ListBoxView* view) : view_(view) {}
  // Yields nullptr once the view is gone (the QPointer has turned null). Every caller checks for
  // that before it reads.
  ListBox* Model() const { return view_ ? view_->Model() : nullptr; }
  ListBoxView* View() const { return view_; }
  QWidget* Viewport() const { return view_ ? view_->viewport() : nullptr; }

 private:
  // The QPointer clears itself when the ListBoxView is destroyed, which is how a cell a client
  // still holds learns that its grid has closed.
  QPointer<ListBoxView> view_;
};

// Rows whose top lies inside the viewport: the ones a sighted user sees.
std::pair<int, int> VisibleRows(const ListBox& box, const QWidget* viewport) {
  // A negative scroll position is treated as 0. Starting last at first - 1 makes an empty range
  // count as zero rows.
  const int first = std::max(0, box.ScrollPosition());
  int last = first - 1;
  // Stops at the first row whose top falls at or below the viewport's bottom edge. For example,
  // with scroll position 10, rows 20 pixels high and a viewport 95 high, rows 10 to 14 (tops 0,
  // 20, 40, 60, 80) are counted, giving {10, 14}.
  for (int r = first; r < box.ListCount() && box.RowTop(r) < viewport->height(); ++r) last = r;
  return {first, last};
}

class HeadingCell;

// One cell of the grid, by row and column.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  GridCell(ListBoxView* view, int row, int column) : grid_(view), row_(row), column_(column) {}

  bool isValid() const override {
    const ListBox* box = grid_.Model();
    // Rows or columns removed since the cell was made leave it invalid rather than pointing past
    // the model.
    return box && row_ < box->ListCount() && column_ < box->ColumnCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QWidget* w = grid_.View();
    return w ? w->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return grid_.View() ? QAccessible::queryAccessibleInterface(grid_.View()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    const ListBox* box = grid_.Model();
    if (!box || !isValid()) return {};
    switch (t) {
      case QAccessible::Name:
      case QAccessible::Value:
        // While this very cell is being edited, it reads the editor's live text instead of the
        // stored cell text, so a screen reader hears what is being typed.
        return ToQ(Editing() ? box->ActiveCell()->Text() : box->Cell(row_, column_));
      case QAccessible::Description:
        // The cell's description is its column heading, so a reader can say which column the value
        // belongs to.
        return ToQ(box->Heading(column_));
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const ListBox* box = grid_.Model();
    QWidget* viewport = grid_.Viewport();
    if (!box || !viewport || !isValid()) return {};
    // Row and column positions are in viewport coordinates; Qt wants the cell's rectangle on the
    // screen, hence the mapToGlobal.
    const QPoint topLeft = viewport->mapToGlobal(QPoint(box->ColumnLeft(column_), box->RowTop(row_)));
    return QRect(topLeft, QSize(box->ColumnWidthPixels(column_), box->RowHeightAt(row_)));
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const ListBox* box = grid_.Model();
    if (!box || !isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.focused = Editing();
    // A check-box cell is reported as checkable with its check state instead of editable; every
    // other cell type counts as editable text.
    s.editable = box->CellType(row_, column_) != ListBox::TypeCheckBox;
    if (!s.editable) {
      s.checkable = true;
      s.checked = box->CellCheck(row_, column_);
    }
    QWidget* viewport = grid_.Viewport();
    const QRect local(box->ColumnLeft(column_), box->RowTop(row_), box->ColumnWidthPixels(column_),
                      box->RowHeightAt(row_));
    // A cell scrolled out of the viewport, or a viewport that is gone, is marked offscreen, but
    // the cell stays valid.
    if (!viewport || !viewport->rect().intersects(local)) s.offscreen = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override {
    const ListBox* box = grid_.Model();
    // Selection is by row: every cell of the row at ListIndex reports itself selected.
    return box && box->ListIndex() == row_;
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool Editing() const {
    const ListBox* box = grid_.Model();
    // A cell is editing only while an active cell exists and the edit row and column both match
    // this cell.
    return box && box->ActiveCell() && box->EditRow() == row_ && box->EditColumn() == column_;
  }

  GridAccess grid_;
  int row_, column_;
};

// A column's heading as the grid knows it; its place is the column's strip at the top
// edge of the grid, where the header canvas shows it.
class HeadingCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  HeadingCell(ListBoxView* view, int column) : grid_(view), column_(column) {}

  bool isValid() const override {
    const ListBox* box = grid_.Model();
    return box && column_ < box->ColumnCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QWidget* w = grid_.View();
    return w ? w->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return grid_.View() ? QAccessible::queryAccessibleInterface(grid_.View()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    const ListBox* box = grid_.Model();
    if (!box || !isValid() || t != QAccessible::Name) return {};
    return ToQ(box->Heading(column_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const ListBox* box = grid_.Model();
    QWidget* viewport = grid_.Viewport();
    if (!box || !viewport || !isValid()) return {};
    // The heading occupies the column's width at the viewport's top edge with zero height,
    // matching the strip where the header canvas draws it.
    return QRect(viewport->mapToGlobal(QPoint(box->ColumnLeft(column_), 0)), QSize(box->ColumnWidthPixels(column_), 0));
  }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) s.invalid = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }
  bool isSelected() const override { return false; }
  // A heading is its own column's header: see GridTable::cellAt.
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {const_cast<HeadingCell*>(this)}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  // Row -1 sets headings apart from cells; GridTable::indexOfChild tells them apart by role
  // instead.
  int rowIndex() const override { return -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  GridAccess grid_;
  int column_;
};

// The list box: a table whose children are the headings, then the cells of the rows in
// view (row by row), then the editor while a cell is being edited. The table interface
// reaches every cell, shown or not.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridTable(ListBoxView* view) : QAccessibleWidget(view, QAccessible::Table), grid_(view) {}

  QAccessibleInterface* Heading(int column) const {
    // Headings come from their own cache, so GridCell::columnHeaderCells and child() give the very
    // same interface for a column.
    return headings_.Get(-1, column, [&] { return new HeadingCell(grid_.View(), column); });
  }

  // QAccessibleInterface
  int childCount() const override {
    const ListBox* box = grid_.Model();
    if (!box) return 0;
    // Scrolling through a large document would keep every cell ever read. A client counts
    // the children before it walks them, so this is where those long out of view go.
    if (cells_.Size() > 20000) cells_.Clear();
    const auto [first, last] = VisibleRows(*box, grid_.Viewport());
    // Worked example: 3 columns with rows 10 to 14 in view give 3 headings plus 15 cells, 18
    // children, and 19 while the editor is shown.
    return box->ColumnCount() * (1 + std::max(0, last - first + 1)) + (EditorShown() ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    const ListBox* box = grid_.Model();
    if (!box || index < 0) return nullptr;
    const int columns = box->ColumnCount();
    if (index < columns) return Heading(index);
    index -= columns;
    const auto [first, last] = VisibleRows(*box, grid_.Viewport());
    const int cells = columns * std::max(0, last - first + 1);
    // After the headings are skipped, the index runs row by row through the rows in view. With 3
    // columns and index 7: 7 - 3 = 4, giving row first + 1, column 1.
    if (index < cells) return cellAt(first + index / columns, index % columns);
    // The editor is always the last child, right after the cells, which matches childCount and
    // indexOfChild.
    if (index == cells && EditorShown()) return QAccessible::queryAccessibleInterface(grid_.View()->LineEditor());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const ListBox* box = grid_.Model();
    if (!box || !child) return -1;
    // The editor is a real widget, so it is recognised by its object and given the last index.
    if (EditorShown() && child->object() == grid_.View()->LineEditor()) {
      const auto [first, last] = VisibleRows(*box, grid_.Viewport());
      return box->ColumnCount() * (1 + std::max(0, last - first + 1));
    }
    auto* cell = static_cast<QAccessibleTableCellInterface*>(
        const_cast<QAccessibleInterface*>(child)->interface_cast(QAccessible::TableCellInterface));
    // Only table cells and headings of this grid are indexed; a part of another table, or any
    // other interface, gets -1.
    if (!cell || cell->table() != this) return -1;
    const int columns = box->ColumnCount();
    if (child->role() == QAccessible::ColumnHeader) return cell->columnIndex();
    const auto [first, last] = VisibleRows(*box, grid_.Viewport());
    const int row = cell->rowIndex();
    // A cell scrolled out of view is not a child, though cellAt still reaches it.
    if (row < first || row > last) return -1;
    return columns + (row - first) * columns + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const ListBox* box = grid_.Model();
    QWidget* viewport = grid_.Viewport();
    if (!box || !viewport) return nullptr;
    if (EditorShown()) {
      QLineEdit* line = grid_.View()->LineEditor();
      // The editor lies over its cell, so a hit on it is answered with the editor before any cell
      // is looked up.
      if (QRect(line->mapToGlobal(QPoint(0, 0)), line->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(line);
    }
    const QPoint p = viewport->mapFromGlobal(QPoint(x, y));
    const int row = box->RowFromY(p.y()), column = box->ColumnFromX(p.x());
    // A point outside every row or column hits nothing.
    if (row < 0 || column < 0) return nullptr;
    return cellAt(row, column);
  }
  QAccessibleInterface* focusChild() const override {
    const ListBox* box = grid_.Model();
    if (!box) return nullptr;
    // Only the line editor is ever reported as the focused child; cells report focus through their
    // own state.
    if (EditorShown()) return QAccessible::queryAccessibleInterface(grid_.View()->LineEditor());
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    // When the widget has no accessible name, the table gets a fixed name so a screen reader still
    // has something to announce.
    if (t == QAccessible::Name && text.isEmpty()) text = QStringLiteral("表");
    return text;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const ListBox* box = grid_.Model();
    if (!box || column < 0 || column >= box->ColumnCount()) return nullptr;
    // The desktop's bridge finds a column's header through the column's cell in row 0;
    // without rows that place answers with the heading itself, so the headings are
    // still read.
    if (row == 0 && box->ListCount() == 0) return Heading(column);
    if (row < 0 || row >= box->ListCount()) return nullptr;
    // Each (row, column) keeps a single cell interface until the cache is cleared.
    return cells_.Get(row, column, [&] { return new GridCell(grid_.View(), row, column); });
  }
  // One row is selected at most, so the count is that row's cells: 0, or the number of columns.
  int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> out;
    for (int row : selectedRows())
      for (int c = 0; c < columnCount(); ++c) out.append(cellAt(row, c));
    return out;
  }
  QString columnDescription(int column) const override {
    const ListBox* box = grid_.Model();
    return box && column >= 0 && column < box->ColumnCount() ? ToQ(box->Heading(column)) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override {
    const ListBox* box = grid_.Model();
    return box ? box->ColumnCount() : 0;
  }
  int rowCount() const override {
    const ListBox* box = grid_.Model();
    return box ? box->ListCount() : 0;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    const ListBox* box = grid_.Model();
    // A ListIndex outside the rows, such as -1 for no selection, yields no selected row.
    if (!box || box->ListIndex() < 0 || box->ListIndex() >= box->ListCount()) return {};
    return {box->ListIndex()};
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    const ListBox* box = grid_.Model();
    return box && box->ListIndex() == row && row >= 0;
  }
  // The owner keeps its own selection of cells and blocks; clients may only read it.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // After a model change, every cell interface is deleted and dropped; later reads make fresh
  // cells from the model as it now stands.
  void modelChange(QAccessibleTableModelChangeEvent*) override { cells_.Clear(); }

 private:
  bool EditorShown() const {
    const ListBox* box = grid_.Model();
    // Both conditions are needed: an active cell in the model, and its line editor on screen.
    return box && box->ActiveCell() && grid_.View()->LineEditor()->isVisible();
  }

  GridAccess grid_;
  mutable PartCache cells_;
  mutable PartCache headings_;
};

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
  if (!grid_.View()) return {};
  // Qt may answer with an interface other than a GridTable for the view, and then the cell has no
  // headers. Taking the heading from the table keeps its id the same as the one child() gives.
  auto* table = dynamic_cast<GridTable*>(QAccessible::queryAccessibleInterface(grid_.View()));
  if (!table) return {};
  return {table->Heading(column_)};
}

// One heading drawn by a canvas.
class CanvasHeading : public QAccessibleInterface {
 public:
  CanvasHeading(QWidget* view, int index) : view_(view), index_(index) {}

  // A canvas heading is found by its position in the canvas's current list, so it stays valid only
  // while that many headings exist.
  bool isValid() const override { return Heading().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    const auto heading = Heading();
    return heading && t == QAccessible::Name ? ToQ(heading->Text) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto heading = Heading();
    if (!heading || !view_) return {};
    // The canvas gives heading bounds in its own coordinates, mapped here to the screen.
    return QRect(view_->mapToGlobal(QPoint(heading->Left, heading->Top)), QSize(heading->Width, heading->Height));
  }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const auto heading = Heading();
    if (!heading) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.selected = heading->Selected;
    // A heading that does not meet the canvas's rectangle is reported offscreen.
    if (view_ && !view_->rect().intersects(QRect(heading->Left, heading->Top, heading->Width, heading->Height)))
      s.offscreen = true;
    return s;
  }

  static std::vector<Canvas::AccessibleHeading> HeadingsOf(const QWidget* view) {
    // The Canvas model is found through a pointer kept in the widget's kCanvasModelProperty. A
    // widget without that property, or a canvas without the AccessibleHeadings callback, gives an
    // empty list.
    auto* canvas = view ? static_cast<Canvas*>(view->property(kCanvasModelProperty).value<void*>()) : nullptr;
    return canvas && canvas->AccessibleHeadings ? canvas->AccessibleHeadings()
                                                : std::vector<Canvas::AccessibleHeading>();
  }

 private:
  std::optional<Canvas::AccessibleHeading> Heading() const {
    const auto all = HeadingsOf(view_);
    if (index_ < 0 || index_ >= static_cast<int>(all.size())) return std::nullopt;
    // The list is asked for afresh on every read, so the text, place and selection follow the
    // canvas as it changes.
    return all[static_cast<size_t>(index_)];
  }

  QPointer<QWidget> view_;
  int index_;
};

// A canvas that draws headings: a group of column headings.
class CanvasHeadings : public QAccessibleWidget {
 public:
  explicit CanvasHeadings(QWidget* view) : QAccessibleWidget(view, QAccessible::Grouping) {}

  // Each count calls the canvas's callback again; nothing about the headings is kept between
  // reads.
  int childCount() const override { return static_cast<int>(CanvasHeading::HeadingsOf(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return parts_.Get(0, index, [&] { return new CanvasHeading(widget(), index); });
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The search goes through child(), which compares cached pointers; asking for each index also
    // creates and caches its part on the way.
    for (int i = 0; i < childCount(); ++i)
      if (this->child(i) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    const auto all = CanvasHeading::HeadingsOf(widget());
    for (size_t i = 0; i < all.size(); ++i)
      if (QRect(all[i].Left, all[i].Top, all[i].Width, all[i].Height).contains(p)) return child(static_cast<int>(i));
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) text = QStringLiteral("列見出し");
    return text;
  }

 private:
  mutable PartCache parts_;
};

// A radio button as a screen reader should see it. Our radio buttons keep their groups in
// the model (Qt's grouping by parent would join every group of a dialog), which makes Qt
// present them as check boxes whose Toggle turns one on without turning the others off.
// Here they are radio buttons, and Toggle or Press is the user's click: the button comes
// on and the others of its group go off.
class RadioAccess : public QAccessibleWidget {
 public:
  explicit RadioAccess(QRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {
    // Registers toggled(bool) as a controlling signal, so Qt reports this button as a controller
    // of the objects connected to that signal.
    addControllingSignal(QStringLiteral("toggled(bool)"));
  }
  QString text(QAccessible::Text t) const override {
    // Without a set accessible name, the button's label serves, with every '&' mnemonic marker
    // removed.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text().remove(u'&');
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    // The checked state is read from the button itself, so it follows the model's grouping rather
    // than Qt's.
    s.checked = Button()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    // A disabled button offers neither toggle nor press; the base class's actions follow in either
    // case.
    if (widget()->isEnabled()) names << toggleAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    // Both actions call click(), the same path a mouse click takes, which lets the group logic
    // turn the other buttons off.
    if (name == toggleAction() || name == pressAction()) Button()->click();
    else QAccessibleWidget::doAction(name);
  }

 private:
  QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // Qt asks with the object's class name and then the name of each base class in turn. The grid is
  // therefore caught under its QAbstractScrollArea base and a canvas under QWidget, with a cast
  // confirming the real type each time.
  if (className == QLatin1String("QRadioButton"))
    if (auto* button = qobject_cast<QRadioButton*>(object)) return new RadioAccess(button);
  if (className == QLatin1String("QAbstractScrollArea"))
    if (auto* view = dynamic_cast<ListBoxView*>(object)) return new GridTable(view);
  if (className == QLatin1String("QWidget"))
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->property(kCanvasModelProperty).isValid()) {
      auto* canvas = static_cast<Canvas*>(widget->property(kCanvasModelProperty).value<void*>());
      if (canvas && canvas->AccessibleHeadings) return new CanvasHeadings(widget);
    }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The static local runs its initialiser a single time, so calling InstallAccessibility again
  // never installs the factory twice.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace fw::qt
