#pragma once
// A document window's settings object: it runs the window's column settings, document
// settings and automatic insertion dialogs, applies what the user saved to the grid and
// the header, records the undo entries, replays an automatic insertion on redo and sums
// a column. It reports to the window through pDone alone. ("Row" in the method names
// stands for a column, as the commands were first named.)
#include <array>
#include <cstdint>
#include <string>

class CanvasHeader;
class ListBoxEx;
class ListWin;
class ListWinColIns;

class ListWinExec {
 public:
  // Set by the window right after making the object; the window outlives it.
  ListBoxEx* ListBoxS = nullptr;
  CanvasHeader* pHead = nullptr;
  ListWin* pListWin = nullptr;
  // True when the last dialog run applied a confirmed result to the document.
  bool pDone = false;
  std::array<std::string, 21> pPrefS{};
  std::array<int32_t, 51> pPref{};

  // Column settings of the column selected in the header.
  void ShowRowInfoDlg();
  // Document settings, on pPref and pPrefS.
  void ShowPrefDlg();
  // Automatic insertion into the selected column over rows first..last (0-based).
  void ShowRowInsDlg(int32_t firstRow, int32_t lastRow);
  // The generators; rows first..last inclusive of one column, nothing when first > last.
  void ShowRowIns1(int32_t column, int32_t firstRow, int32_t lastRow, int32_t start, int32_t step);
  void ShowRowIns2(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& year,
                   const std::string& month, const std::string& separator, const std::string& day, bool pad);
  void ShowRowIns3(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& year,
                   const std::string& separator1, const std::string& month, const std::string& separator2,
                   const std::string& day, bool pad);
  void ShowRowIns4(int32_t column, int32_t firstRow, int32_t lastRow, int32_t weekday, bool suffix);
  void ShowRowIns5(int32_t column, int32_t firstRow, int32_t lastRow, const std::string& text, bool onlyEmpty);
  // Advances a date by one day.
  static void ShowRowIns32(int32_t& year, int32_t& month, int32_t& day);
  // Sums the selected column over all rows, or over the block's rows when useRange.
  void Calc(bool useRange, int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn);
  // Repeats a recorded automatic insertion.
  void ShowRowInsDlgRedo(const std::string& parameters);
  // pPref and pPrefS as one text, in the form of the document settings undo entries.
  std::string ShowPrefDlgU() const;
  // The code of a change of cell kind: 1 text→checkbox, 2 text→url, 3 checkbox→text,
  // 4 checkbox→url, 5 url→text, 6 url→checkbox, 0 anything else.
  static int32_t ShowRowInfoDlg3(int32_t oldKind, int32_t newKind);

 protected:
  void ShowRowInfoDlg2(int32_t column, int32_t width);
  bool ShowRowInsDlg2(int32_t column, int32_t firstRow, int32_t lastRow, bool onlyEmpty);
  std::string ShowRowInsDlgUndo(const ListWinColIns& dlg) const;
};
