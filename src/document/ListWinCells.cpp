// Clicking cells, the cell editor's focus and text, checkbox toggles, ending a cell,
// the editor's alignment and caret, decimal digits after an edit, and link cells.
#include <algorithm>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/LinkAddress.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/ListBox.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "platform/System.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

constexpr int32_t kKindText = 0, kKindCheck = 1, kKindLink = 2;
constexpr int kMaxFractionDigits = 63;

// The cell whose typing is under way gets the focus again without being left: the
// window comes back from a dialog or from behind another one, a find step lands on it,
// or a click brings back its editor. Its edit goes on, with the history it has; a
// record of its focus, or of its typing so far, would be a step that Undo and Redo take
// twice.
bool EditGoesOn(const CellFocus& focus, const TextHistory& history, int32_t row, int32_t column) {
  return focus.CellGefFocus() && history.HasCell() && history.Row() == row && history.Column() == column;
}

}  // namespace

int32_t ListWin::CellKind(int32_t column) const {
  const auto& kinds = ListBox1->myCellKind;
  return column >= 0 && column < static_cast<int32_t>(kinds.size()) ? kinds[column] : -1;
}

bool ListWin::ListBox1_CellClick(int32_t row, int32_t column, int32_t x, int32_t y) {
  ListBoxEx& grid = *ListBox1;
  if (block_.TakePickClick()) return true;
  if (column >= grid.ColumnCount()) return true;
  focus_.Clicked(row, column);
  if (fw::Keyboard::AsyncShiftKey()) {
    SetHighLight(focus_.PosRow(), focus_.PosCol(), row, column);
  } else {
    if (block_.Shown()) {
      block_.Clear();
      ListBox1Refresh(-1, -1, 0, 0);
    }
    switch (CellKind(column)) {
      case kKindText: {
        focus_.SetCheckBox(false);
        const bool goesOn = EditGoesOn(focus_, history_, row, column);
        // EditCell raises the focus event while the text history still holds the
        // previous cell's edit, which it records before yUndoInit starts afresh.
        grid.EditCell(row, column);
        SetCellProp(row, column, x, y);
        focus_.SetEditCell(true);
        focus_.SetMultiCheck(-1);
        if (!goesOn) {
          yUndoInit();
          SetUndoMode(1);
        }
        break;
      }
      case kKindCheck:
        focus_.SetCheckBox(true);
        ListBox1Refresh(-1, -1, 0, 0);
        break;
      case kKindLink:
        focus_.SetCheckBox(false);
        focus_.SetMultiCheck(-1);
        if (fw::Keyboard::AsyncOptionKey()) {
          ExecInetAction(row, column);
        } else {
          const bool goesOn = EditGoesOn(focus_, history_, row, column);
          grid.EditCell(row, column);
          SetCellProp(row, column, x, y);
          focus_.SetEditCell(true);
          // A link is typed like any text: its own history, stepped by Undo and Redo.
          if (!goesOn) {
            yUndoInit();
            SetUndoMode(1);
          }
        }
        break;
      default:
        break;
    }
    hscrollbar->SetValue(grid.ScrollPositionX());
    head->DrawCanvas();
    focus_.Open(row, column);
  }
  grid.SetListIndex(-1);
  return CellKind(column) != kKindCheck;
}

void ListWin::ListBox1_CellGotFocus(int32_t row, int32_t column) {
  if (!UndoReplaying() && !EditGoesOn(focus_, history_, row, column)) {
    // The history of the cell edited before, up to the state it shows now.
    if (history_.HasSteps()) yyAddUndo(kUndoCellText, UndoCellText{yyTextSave(row, column)}.Payload());
    yyAddUndo(kUndoCellFocus, UndoCellFocus{row, column}.Payload());
    // The typing in this cell is a history of its own, whatever opened it: a click or a
    // key starts it again once the caret is placed, a find step does not.
    yUndoInit();
  }
  focus_.SetCellGefFocus(true);
}

void ListWin::ListBox1_CellLostFocus(int32_t row, int32_t column) {
  SetPeriodExpansion(column);
  ListBox1->SetCellType(row, column, fw::ListBox::TypeDefault);
  focus_.SetEditCell(false);
}

void ListWin::ListBox1_CellAction(int32_t row, int32_t column) {
  ListBoxEx& grid = *ListBox1;
  const bool check = CellKind(column) == kKindCheck;
  const bool block = focus_.MultiCheck() == column && block_.ContainsRow(row);
  if (check) {
    const bool state = grid.CellCheck(row, column);
    UndoCellCheck record{.row = row, .column = column, .value = state};
    if (block) {
      // The click sets the whole block: one record holds the block's rows and their
      // boxes before it, so one Undo puts all of them back.
      const int32_t first = std::max(block_.StRow(), 0), last = std::min(block_.EdRow(), grid.ListCount() - 1);
      record.block = true;
      record.first = first;
      record.last = last;
      for (int32_t i = first; i <= last; ++i) record.before.push_back(i == row ? !state : grid.CellCheck(i, column));
    }
    yyAddUndo(kUndoCellCheck, record.Payload());
    wChanged(true);
  }
  ListBox1Refresh(-1, -1, 0, 0);
  // A toggle inside a one-column block of checkboxes is copied to the block's rows once.
  if (block) {
    const bool value = grid.CellCheck(row, column);
    for (int32_t i = std::max(block_.StRow(), 0); i <= block_.EdRow() && i < grid.ListCount(); ++i)
      grid.SetCellCheck(i, column, value);
    wChanged(true);
  }
  focus_.SetMultiCheck(-1);
}

void ListWin::ListBox1_CellTextChange(int32_t row, int32_t column) {
  (void)row;
  (void)column;
  // Text the program puts into the editor (a text step, a replay) is no typing.
  if (focus_.EditorSync()) return;
  if (UndoReplaying()) {
    wChanged(true);
    return;
  }
  if (undo) undo->log.TypedInEditedCell();
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (editor && editor->SelLength() > 0) {
    yUndoAppend();
    yUndo();
  } else if (history_.Enable()) {
    yUndo();
  } else if (fw::Keyboard::KeyScript() != 0) {
    // The text changes under a composition only when its first reading takes away the
    // selection it was begun over. That removal is a state of the composition's own slot,
    // so Undo gives the selection back however the composition ends; the slot stays the
    // composition's, and a commit puts its text there in the same step.
    if (!history_.EnableJ()) yUndoAppend();
    yUndo();
    history_.SetEnableJ(true);
  }
  ChangedUnrecorded();
}

void ListWin::ListBox1_Change() {
  if (!UndoReplaying() && ListBox1->ListIndex() != -1) ListBox1->SetListIndex(-1);
}

void ListWin::ListBox1_Open() { head->mylist = ListBox1.get(); }

void ListWin::SetCellProp(int32_t row, int32_t column, int32_t x, int32_t y) {
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (!editor) return;
  editor->SetAlignment(SetCellAlign(column));
  // The caret goes before the character under the click, measured in the cell's own
  // font with the editor's alignment.
  (void)y;
  editor->SetSelStart(CaretAtX(row, column, x));
  editor->SetSelLength(0);
  SetCellPropClear();
}

int32_t ListWin::CaretAtX(int32_t row, int32_t column, int32_t x) {
  ListBoxEx& grid = *ListBox1;
  const std::string text = grid.Cell(row, column);
  if (text.empty() || x <= 0) return 0;
  fw::Picture scratch(4, 4);
  fw::Graphics& g = scratch.Graphics();
  g.TextFont = grid.TextFont();
  g.TextSize = grid.TextSize();
  const int width = column < static_cast<int32_t>(grid.ColumnWidth.size()) ? grid.ColumnWidth[column] : 100;
  const int margin = grid.hMargin;

  // A cell may hold millions of characters. The text is measured in pieces, whose
  // widths add up in doubles (one measurement of the whole would overflow the
  // toolkit's fixed-point width), and the caret is sought character by character only
  // in the piece the click falls into.
  struct Piece {
    size_t begin, end;
    int32_t chars;
    double width;
  };
  constexpr int32_t kPieceChars = 4096;
  std::vector<Piece> pieces;
  auto nextChar = [&](size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  auto measurePiece = [&](size_t begin) {
    Piece piece{begin, begin, 0, 0};
    while (piece.end < text.size() && piece.chars < kPieceChars) {
      piece.end = nextChar(piece.end);
      ++piece.chars;
    }
    piece.width = g.StringWidth(text.substr(begin, piece.end - begin));
    pieces.push_back(piece);
  };

  double start = margin;
  const int32_t align = SetCellAlign(column);
  if (align == fw::ListBox::AlignCenter || align == fw::ListBox::AlignRight) {
    double full = 0;
    for (size_t at = 0; at < text.size(); at = pieces.back().end) {
      measurePiece(at);
      full += pieces.back().width;
    }
    start = align == fw::ListBox::AlignCenter ? (width - full) / 2 : width - margin - full;
  }
  // The caret goes before the character whose middle lies right of the click.
  int32_t index = 0;
  double left = start;
  for (size_t at = 0, p = 0; at < text.size(); ++p) {
    if (p == pieces.size()) measurePiece(at);
    const Piece piece = pieces[p];
    if (x < left + piece.width) {
      for (size_t c = piece.begin; c < piece.end; ++index) {
        const size_t next = nextChar(c);
        const double w = g.StringWidth(text.substr(c, next - c));
        if (x < left + w / 2) return index;
        left += w;
        c = next;
      }
      return index;
    }
    left += piece.width;
    index += piece.chars;
    at = piece.end;
  }
  return index;
}

int32_t ListWin::SetCellAlign(int32_t column) {
  const auto& align = ListBox1->tAlign;
  const int32_t a = column >= 0 && column < static_cast<int32_t>(align.size()) ? align[column] : -1;
  switch (a) {
    case 0: return fw::ListBox::AlignLeft;
    case 1: return fw::ListBox::AlignCenter;
    case 2: return fw::ListBox::AlignRight;
    case 3: return fw::ListBox::AlignRight;
    default: return fw::ListBox::AlignDefault;
  }
}

void ListWin::SetCellPropClear() {
  DmyField->SetBounds(DmyField->Left(), DmyField->Top(), 12, 10);
  DmyField->SetText("");
  DmyField->SetAlignment(0);
}

void ListWin::SetCurrentCell(int32_t row, int32_t column) { focus_.MoveTo(row, column); }

void ListWin::UnselectCell(bool clearHeading) {
  RecordCellLeave();
  UnselectCell2(clearHeading);
}

void ListWin::RecordCellLeave() {
  if (!focus_.CellGefFocus()) return;
  if (history_.HasSteps() && !UndoReplaying()) {
    yyAddUndo(kUndoCellText, UndoCellText{yyTextSave(focus_.PosCellRow(), focus_.PosCellCol())}.Payload());
    // Recorded: the next cell's focus must not record this history a second time.
    history_.Recorded();
  }
  yyAddUndo(kUndoCellLeave, UndoCellLeave{focus_.PosCellRow(), focus_.PosCellCol()}.Payload());
  focus_.SetCellGefFocus(false);
}

void ListWin::UnselectCell2(bool clearHeading) {
  ListBoxEx& grid = *ListBox1;
  if (clearHeading) {
    grid.myHeadingIndex = -1;
    head->DrawCanvas();
  }
  if (focus_.HasCell()) {
    if (CellKind(focus_.PosCellCol()) != kKindCheck)
      grid.SetCellType(focus_.PosCellRow(), focus_.PosCellCol(), fw::ListBox::TypeDefault);
    focus_.Leave();
    focus_.ResetCaretStart();
  }
  DmyField->SetFocus();
  grid.SetListIndex(-1);
  if (block_.Shown() || focus_.CheckBox()) {
    block_.Clear();
    focus_.SetCheckBox(false);
    grid.xHighLight = -1;
    ListBox1Refresh(-1, -1, 0, 0);
  }
  EnableToolbarItems();
}

void ListWin::SetPeriodExpansion(int32_t column) {
  ListBoxEx& grid = *ListBox1;
  if (column < 0 || column >= static_cast<int32_t>(grid.tAlign.size()) || grid.tAlign[column] != 3)
    return;
  const int32_t before = grid.tAlignOff[column];
  int most = 0;
  for (int32_t r = 0; r < grid.ListCount(); ++r)
    most = std::max(most, FractionBytes(grid.CellView(r, column)));
  if (most > kMaxFractionDigits) {
    pCautionDlg1(this, "小数点以下が63桁を超えたので、左揃えに変更します。", "");
    grid.tAlign[column] = 0;
    grid.tAlignOff[column] = 0;
    grid.DrawList();
    grid.ResetScroll();
    ListBox1Refresh(-1, -1, 0, 0);
  } else if (grid.tAlignOffA[column]) {
    grid.tAlignOff[column] = most;
    grid.DrawList();
    grid.ResetScroll();
    if (most != before) ListBox1Refresh(-1, -1, 0, 0);
  }
}

void ListWin::ExecInetAction(int32_t row, int32_t column) {
  // Only a well-formed web or mail address ever reaches the desktop's opener, which
  // starts no shell.
  const std::string text = ListBox1->Cell(row, column);
  if (text.empty()) return;
  if (auto address = LinkAddress(text)) fw::OpenURL(*address);
  else pCautionDlg1(this, "このリンクは開けません。", "「" + text + "」は、http、https、ftp、mailto のアドレスではありません。");
}
