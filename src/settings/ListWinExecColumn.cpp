// The column settings run of the settings object: fill the dialog from the selected
// column, apply what was saved and record it as one undo entry.
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Strings.h"
#include "settings/ListWinColInfo.h"
#include "settings/ListWinExec.h"
#include "settings/SettingsNumbers.h"
#include "util/Globals.h"

// Looks up the pair in a table using the kinds 0 text, 1 checkbox and 2 url. For example, (0, 2)
// gives 2, while an unchanged kind or any other pair gives 0.
int32_t ListWinExec::ShowRowInfoDlg3(int32_t oldKind, int32_t newKind) {
  static constexpr struct {
    int32_t from, to, code;
  } kChanges[] = {{0, 1, 1}, {0, 2, 2}, {1, 0, 3}, {1, 2, 4}, {2, 0, 5}, {2, 1, 6}};
  for (const auto& change : kChanges)
    if (change.from == oldKind && change.to == newKind) return change.code;
  return 0;
}

void ListWinExec::ShowRowInfoDlg() {
  pDone = false;
  ListBoxEx& grid = *ListBoxS;
  const int32_t column = grid.myHeadingIndex;
  // With no column selected, the method returns before any dialog opens, and pDone stays false.
  if (column < 0 || column >= grid.ColumnCount()) return;
  // The cell being typed in is finished first, as every operation on columns finishes it
  // before it changes them: the dialog may clear this column under an open editor, whose
  // text must not come back over the cleared cell when the edit ends later.
  pListWin->UnselectCell(false);
  ListWinColInfo& dlg = TheListWinColInfo();
  dlg.pListBoxS = &grid;
  dlg.pColNo = column;
  // The cells are captured before the dialog opens, because 保存 may empty the column before control
  // returns here.
  const std::string cellsBefore = pListWin->ListRemoveColUndo3(column);
  dlg.ColNo.SetText(fw::Str(column + 1));
  dlg.EditField1.SetText(grid.Heading(column));
  dlg.EditField3.SetText(fw::Str(grid.ColumnWidth[column]));
  const int32_t kind = grid.myCellKind[column];
  dlg.pEnable = true;
  if (kind == 0) dlg.RadioButton5.SetValue(true);
  if (kind == 1) dlg.RadioButton6.SetValue(true);
  if (kind == 2) dlg.RadioButton7.SetValue(true);
  // A kind without a name leaves pTmpChk as it was. pOrigKind copies it either way, so a later
  // change of kind is measured against it.
  if (!KindName(kind).empty()) dlg.pTmpChk = KindName(kind);
  dlg.pOrigKind = dlg.pTmpChk;
  dlg.pEnable = false;
  fw::RadioButton* aligns[] = {&dlg.RadioButton1, &dlg.RadioButton2, &dlg.RadioButton3, &dlg.RadioButton4};
  const int32_t align = grid.tAlign[column];
  // An alignment outside 0..3 selects no button; saving then stores 0, because no button reads
  // true.
  if (align >= 0 && align <= 3) aligns[align]->SetValue(true);
  dlg.EditField2.SetText(fw::Str(grid.tAlignOff[column]));
  dlg.CheckBox4.SetValue(grid.tAlignOffA[column]);
  dlg.CheckBox1.SetValue(grid.myBold[column]);
  dlg.CheckBox2.SetValue(grid.myItalic[column]);
  dlg.CheckBox3.SetValue(grid.myUnderline[column]);
  dlg.TxtClr.Clr = grid.tColors[column].ToInt();

  dlg.ShowModalWithin(*pListWin);

  if (dlg.pReturn) {
    // The settings before the change are captured here, before any field below is written, and the
    // cells come from before the dialog opened.
    UndoColPrefs record{
        .column = column, .settingsBefore = pListWin->ListRemoveColUndo2(column), .cellsBefore = cellsBefore};
    grid.SetHeading(column, dlg.EditField1.Text());
    // The width goes through ShowRowInfoDlg2, so that totWidth stays equal to the sum of the
    // column widths.
    ShowRowInfoDlg2(column, TextToInt32(dlg.EditField3.Text()));
    if (dlg.RadioButton5.Value())
      grid.myCellKind[column] = 0;
    else if (dlg.RadioButton6.Value())
      grid.myCellKind[column] = 1;
    else if (dlg.RadioButton7.Value())
      grid.myCellKind[column] = 2;
    grid.tAlign[column] = dlg.RadioButton2.Value() ? 1 : dlg.RadioButton3.Value() ? 2 : dlg.RadioButton4.Value() ? 3 : 0;
    grid.tAlignOff[column] = TextToInt32(dlg.EditField2.Text());
    grid.tAlignOffA[column] = dlg.CheckBox4.Value();
    grid.myBold[column] = dlg.CheckBox1.Value();
    grid.myItalic[column] = dlg.CheckBox2.Value();
    grid.myUnderline[column] = dlg.CheckBox3.Value();
    grid.tColors[column] = Color::FromInt(dlg.TxtClr.Clr);
    record.settingsAfter = pListWin->ListRemoveColUndo2(column);
    // When 保存 emptied the column, the cells after the change are stored as an empty string rather
    // than read again.
    const bool cleared = dlg.EffectiveCheck() != 0;
    record.cellsAfter = cleared ? std::string() : pListWin->ListRemoveColUndo3(column);
    pListWin->yyAddUndo(kUndoColPrefs, record.Payload());
    pDone = true;
  }
  dlg.Close();
}

// totWidth is adjusted by the difference instead of being summed again; for example, a total of
// 500 with a column going from 100 to 150 becomes 550. The width text and the scroll are then
// refreshed.
void ListWinExec::ShowRowInfoDlg2(int32_t column, int32_t width) {
  ListBoxEx& grid = *ListBoxS;
  const int32_t old = grid.ColumnWidth[column];
  grid.ColumnWidth[column] = width;
  grid.totWidth = grid.totWidth - old + width;
  grid.SetWidthsText();
  grid.ResetScroll();
}
