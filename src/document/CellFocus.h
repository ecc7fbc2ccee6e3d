#pragma once
// The cell focus of the document window: the cell open for editing or last open (and
// the anchor a shift-click grows a block from), the cell last clicked, the cell under
// the pointer, whether a text cell is being edited or a checkbox cell is current, the
// caret kept while the window is inactive, and the link the contextual menu opens.
// Plain data: the window opens and closes the grid's editor around these calls.
#include <cstdint>

class CellFocus {
 public:
  // A cell opened by a click or a replay: it is the current cell and the anchor.
  void Open(int32_t row, int32_t column) {
    pPosRow = pPosCellRow = row;
    pPosCol = pPosCellCol = column;
  }
  // The current cell moves (the navigation keys, a find step); the anchor stays.
  void MoveTo(int32_t row, int32_t column) {
    pPosCellRow = row;
    pPosCellCol = column;
  }
  // The anchor alone: a paste starts at the cell being edited.
  void SetAnchor(int32_t row, int32_t column) {
    pPosRow = row;
    pPosCol = column;
  }
  // No cell is current.
  void Leave() { pPosRow = pPosCol = pPosCellRow = pPosCellCol = -1; }
  bool HasCell() const { return pPosCellRow >= 0 && pPosCellCol >= 0; }

  // A text cell's editor shows: no checkbox is current and no block toggle is pending.
  void Editing() {
    pCheckBox = false;
    pEditCell = true;
    pMultiCheck = -1;
  }
  void SetEditCell(bool on) { pEditCell = on; }
  void SetCheckBox(bool on) { pCheckBox = on; }
  // The checkbox column of a one-column block, whose boxes a toggle sets alike; -1 none.
  void SetMultiCheck(int32_t column) { pMultiCheck = column; }
  // The grid's editor has the keyboard focus (its focus was recorded).
  void SetCellGefFocus(bool on) { pCellGefFocus = on; }
  // The program, not the user, is writing into the cell editor.
  void SetEditorSync(bool on) { pEditorSync = on; }

  // The cell a click landed on, which "行を選択" and "列を選択" pick from.
  void Clicked(int32_t row, int32_t column) {
    pRow = row;
    pColumn = column;
  }
  // The cell under the pointer, 1-based as the status line shows it; -1 outside.
  void PointAt(int32_t row, int32_t column) {
    pPosY = row;
    pPosX = column;
  }
  // The link the contextual menu's "アクセス" opens: the cell under the pointer when the
  // menu was opened.
  void SetLink(int32_t row, int32_t column) {
    pLinkRow = row;
    pLinkCol = column;
  }

  // The editor's caret and selection, given back when the window is active again.
  void KeepCaret(int32_t start, int32_t length) {
    pCellSst = start;
    pCellSlen = length;
    pEditCellActivate = true;
  }
  void DropKeptCaret() { pEditCellActivate = false; }
  void ResetCaretStart() { pCellSst = 0; }

  int32_t PosRow() const { return pPosRow; }
  int32_t PosCol() const { return pPosCol; }
  int32_t PosCellRow() const { return pPosCellRow; }
  int32_t PosCellCol() const { return pPosCellCol; }
  int32_t PosX() const { return pPosX; }
  int32_t PosY() const { return pPosY; }
  int32_t Row() const { return pRow; }
  int32_t Column() const { return pColumn; }
  bool EditCell() const { return pEditCell; }
  bool CellGefFocus() const { return pCellGefFocus; }
  bool CheckBox() const { return pCheckBox; }
  int32_t MultiCheck() const { return pMultiCheck; }
  int32_t CellSst() const { return pCellSst; }
  int32_t CellSlen() const { return pCellSlen; }
  bool EditCellActivate() const { return pEditCellActivate; }
  bool EditorSync() const { return pEditorSync; }
  int32_t LinkRow() const { return pLinkRow; }
  int32_t LinkCol() const { return pLinkCol; }

 private:
  int32_t pPosRow = -1, pPosCol = -1;
  int32_t pPosCellRow = -1, pPosCellCol = -1;
  int32_t pPosX = 0, pPosY = 0;
  int32_t pRow = 0, pColumn = 0;
  bool pEditCell = false;
  bool pCellGefFocus = false;
  bool pCheckBox = false;
  int32_t pMultiCheck = -1;
  int32_t pCellSst = 0, pCellSlen = 0;
  bool pEditCellActivate = false;
  bool pEditorSync = false;
  int32_t pLinkRow = -1, pLinkCol = -1;
};
