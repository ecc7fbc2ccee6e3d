#pragma once
// Documents printed onto a recording with fixed text metrics: every character below
// U+0100 is 7 units wide, so positions can be worked out by hand.
#include <string>
#include <vector>

#include "controls/ListBoxEx.h"
#include "document/MenusFixture.h"
#include "platform/Graphics.h"
#include "print/Pagination.h"

namespace printtest {

constexpr int kChar = 7;

class PrintTest : public rowcol::DocTest {
 protected:
  // A document of one row per height and one column per width; cell (r, c) "r,c".
  ListWin& Doc(const std::vector<int>& widths, const std::vector<int>& heights) {
    std::vector<std::string> headings;
    for (size_t c = 0; c < widths.size(); ++c) headings.push_back("H" + std::to_string(c));
    ListWin& w = NewDoc(headings, static_cast<int>(heights.size()));
    ListBoxEx& grid = *w.ListBox1;
    for (size_t c = 0; c < widths.size(); ++c) grid.ColumnWidth[c] = widths[c];
    grid.CalcColWidth();
    for (size_t r = 0; r < heights.size(); ++r) grid.SetRowHeightAt(static_cast<int>(r), heights[r]);
    return w;
  }

  static fw::Recording NewRecording() {
    fw::Recording r;
    r.metrics = fw::FixedMetrics{};
    return r;
  }

  // Every sheet of a job, with a page break between sheets.
  static fw::Recording PrintAll(ListWin& w, const PrintOptions& options, SheetGeometry sheet = {578, 793},
                                const std::string& date = "2026/12/13") {
    fw::Recording r = NewRecording();
    fw::Graphics g(&r, sheet.width, sheet.height);
    w.PrintSheets(g, options, sheet, date, [&] {
      fw::DrawOp pageBreak;
      pageBreak.kind = fw::DrawOp::PageBreak;
      r.ops.push_back(pageBreak);
    },
                  [](int32_t) { return false; });
    return r;
  }

  static std::vector<fw::Recording::VisibleText> TextsOf(const fw::Recording& r, const std::string& text) {
    std::vector<fw::Recording::VisibleText> found;
    for (const auto& t : r.Texts())
      if (t.text == text) found.push_back(t);
    return found;
  }
};

}  // namespace printtest
