// The text being typed into a cell and the commands that run meanwhile. The editor
// stays open while a menu command or its dialog runs, and its text reaches the cell only
// when the edit ends: a sort, a sum, an export or a column's kind check would otherwise
// see the cell as it was before the typing.
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/ListBox.h"

namespace {
constexpr int32_t kKindCheck = 1;
}  // namespace

ListWin::TypedTextScope::TypedTextScope(ListWin& window) : window_(window) { window_.TakeTypedText(); }

ListWin::TypedTextScope::~TypedTextScope() { window_.ShowCellInEditor(); }

void ListWin::TakeTypedText() {
  ListBoxEx& grid = *ListBox1;
  fw::CellEditor* editor = grid.ActiveCell();
  if (!editor || CellKind(grid.EditColumn()) == kKindCheck) return;
  // The editor stays open with its caret and its text history: the user goes on typing
  // where they were, and ending the edit later finds the cell already holding its text.
  const std::string text = editor->Text();
  if (grid.CellView(grid.EditRow(), grid.EditColumn()) != text) grid.SetCell(grid.EditRow(), grid.EditColumn(), text);
}

void ListWin::ShowCellInEditor() {
  ListBoxEx& grid = *ListBox1;
  fw::CellEditor* editor = grid.ActiveCell();
  if (!editor) return;
  const int32_t row = grid.EditRow(), column = grid.EditColumn();
  // A command that wrote into the edited cell (an automatic insertion, a kind change
  // that cleared the column) is what the cell now holds; ending the edit must not
  // bring the old typing back over it.
  const std::string cell = grid.Cell(row, column);
  if (editor->Text() != cell) {
    focus_.SetEditorSync(true);
    editor->SetText(cell);
    focus_.SetEditorSync(false);
  }
  // A column that became one of checkboxes has no editor.
  if (CellKind(column) == kKindCheck) grid.CloseEditor();
}
