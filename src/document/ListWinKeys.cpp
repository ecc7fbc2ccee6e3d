// Every key pressed in the grid, its editor or the hidden field comes through one
// handler: the eight assignable navigation keys, the chords that never reach a cell,
// and the keystrokes that open a step of the edited cell's text history.
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/ScrollBar.h"
#include "platform/ListBox.h"
#include "prefs/GetKeyCode.h"
#include "util/Globals.h"

namespace {

constexpr int32_t kReturn = 36;

}  // namespace

bool ListWin::Event_OwnsChord(int32_t chord) {
  return FindNavigation(chord, gKeyCode, 0, 0, 1, 1).action >= 0;
}

bool ListWin::ListBox1_CellKeyDown(int32_t row, int32_t column, const std::string& key) {
  return xCellKeyDown("DmyField", key, row, column);
}

bool ListWin::ListBox1_KeyDown(const std::string& key) {
  return xCellKeyDown("DmyField", key, focus_.PosCellRow(), focus_.PosCellCol());
}

bool ListWin::DmyField_KeyDown(const std::string& key) {
  return xCellKeyDown("DmyField", key, focus_.PosCellRow(), focus_.PosCellCol());
}

bool ListWin::xCellKeyDown(const std::string& source, const std::string& key, int32_t row,
                           int32_t column) {
  (void)source;
  ListBoxEx& grid = *ListBox1;
  const int32_t code = gGetKeyCode();
  // A selection in the editor stays for the key: the editor puts what the key types in
  // its place, or removes it for Backspace and Delete, as the desktop's own fields do,
  // and the key's step of the text history holds that change, so one Undo gives the
  // selected text back.
  const bool roman = fw::Keyboard::KeyScript() == 0;
  history_.SetEnable(roman);

  // A Return that commits an input-method conversion is typing, not navigation. The
  // commit fills the composition's slot; a composition that has none (an Undo or a Redo
  // stepped away from it) gets one, so the commit never writes over the state shown.
  if (code == kReturn && key != "\r") {
    if (!history_.EnableJ()) yUndoAppend();
    history_.SetEnable(true);
    history_.SetEnableJ(false);
    return false;
  }

  const int32_t columns = static_cast<int32_t>(grid.ColumnWidth.size());
  const NavTarget nav = FindNavigation(code, gKeyCode, row, column, grid.ListCount(), columns);
  if (nav.action >= 0) {
    if (!nav.moves) return true;
    if (CellKind(nav.col) == 1) {
      // A checkbox cell has no editor whose focus would record the cell being left:
      // the edit ends and is recorded here, before yUndoInit below starts afresh. The
      // hidden field keeps the keyboard so the next navigation key moves on from here.
      grid.CloseEditor();
      RecordCellLeave();
      focus_.MoveTo(nav.row, nav.col);
      DmyField->SetFocus();
      focus_.SetCheckBox(true);
      ListBox1Refresh(-1, -1, 0, 0);
    } else {
      focus_.MoveTo(nav.row, nav.col);
      grid.EditCell(nav.row, nav.col);
      SetCellProp(nav.row, nav.col, 0, 0);
    }
    hscrollbar->SetValue(grid.ScrollPositionX());
    head->DrawCanvas();
    yUndoInit();
    return true;
  }

  int32_t held = 0;
  if (gCheckKeyDown(fw::kVirtualCommand)) held |= fw::kChordMeta;
  if (gCheckKeyDown(fw::kVirtualOption)) held |= fw::kChordAlt;
  // Each composition has a slot of its own: one that ended without a commit (cancelled,
  // its reading erased) may have left the removal of a selection in its slot, which the
  // next composition must not write over.
  const bool composingHasStep = history_.EnableJ() && !fw::Keyboard::CompositionBegins();
  const TypingKey typing = ClassifyTypingKey(code, held, roman, key, composingHasStep);
  if (typing.openStep) yUndoAppend();
  if (typing.txEnable >= 0) history_.SetEnable(typing.txEnable == 1);
  if (typing.txEnableJ >= 0) history_.SetEnableJ(typing.txEnableJ == 1);
  return typing.consumed;
}
