#pragma once
// The document grid: one array per column attribute beside the list box's cells, the
// document font, the total width of the columns and the selected column, and the
// column operations that keep all of them in step.
#include <string>
#include <vector>

#include "controls/ListBoxC.h"
#include "util/Color.h"

namespace fw { class ScrollBar; }

class ListBoxEx : public ListBoxC {
 public:
  explicit ListBoxEx(fw::Window& owner);

  std::string FontDefault;
  int FontSizeDefault = 0;
  std::vector<Color> tColors{Color{}};
  std::vector<int> tAlign{0};
  std::vector<bool> myBold{false};
  std::vector<bool> myUnderline{false};
  std::vector<bool> myItalic{false};
  std::vector<int> ColumnWidth{0};
  int ResizeBuffer = 0;
  int totWidth = 0;
  fw::ScrollBar* hScroll = nullptr;
  int myHeadingIndex = 0;
  int ColumnWidthDefault = 0;
  int vMargin = 0;
  int hMargin = 0;
  std::vector<int> tAlignOff{0};
  std::vector<bool> tAlignOffA{false};
  std::vector<int> myCellKind{0};
  int CellBorderR = 0;
  int CellBorderB = 0;

  virtual void AddColumn(const std::string& settings, const std::string& cells);
  virtual void DrawList();
  virtual void ResetScroll();
  virtual void CalcColWidth();
  virtual void RemoveColumn(int column);
  virtual void RedimArrays(int rowUpper, int columnUpper);
  virtual void InitApp();
  virtual void AddColumn0(const std::string& settings, const std::string& cells);
  virtual int PeriodOffset(int digits);
  virtual void MoveColumn(int source, int target);
  virtual void MoveColumnUp(int source, int target);
  virtual void MoveColumnDown(int source, int target);
  virtual void SortColumn(int last, const std::vector<int>& order);
  virtual void InsertColumn(int column, const std::string& settings, const std::string& cells);
  virtual void SortColumnR(int last, const std::vector<int>& order);
  virtual void SetColumnPrefs(int column, const std::string& settings, const std::string& cells);
  // The list box's widths text from ColumnWidth.
  void SetWidthsText();

 private:
  // Writes one column's entries from a settings string (fields read as 0, False or
  // empty where missing).
  void ReadSettings(int column, const std::string& settings);
  void SetDefaultEntries(int column);
  void FillCells(int column, const std::string& cells);
  // Grows every column array by one entry, fills it from settings (or the defaults)
  // and puts cells into the last column.
  void AppendColumnEntry(const std::string& settings, const std::string& cells);
  // Every column array takes entry order[k] as entry k (ColumnWidth and headings too).
  void GatherColumns(const std::vector<int>& order);

  std::string measuredFont_;
  int measuredSize_ = -1;
  int digitWidth_ = 0;
};
