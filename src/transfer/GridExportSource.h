#pragma once
// A document window's grid as the export writers read it: only the document's own
// columns (none while the grid shows its placeholder column).
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "transfer/ExportWriter.h"

class GridExportSource : public ExportSource {
 public:
  explicit GridExportSource(const ListWin& window)
      : grid_(*window.ListBox1), columns_(window.DocColumnCount()) {}
  int32_t Columns() const override { return columns_; }
  int32_t Rows() const override { return columns_ ? grid_.ListCount() : 0; }
  std::string_view Heading(int32_t column) const override { return heading_ = grid_.Heading(column); }
  std::string_view Cell(int32_t row, int32_t column) const override { return grid_.CellView(row, column); }
  bool Check(int32_t row, int32_t column) const override { return grid_.CellCheck(row, column); }
  bool IsCheckColumn(int32_t column) const override {
    return column < static_cast<int32_t>(grid_.myCellKind.size()) && grid_.myCellKind[column] == 1;
  }

 private:
  const ListBoxEx& grid_;
  int32_t columns_;
  mutable std::string heading_;  // headings come by value; the view lives until the next one
};
