// The print command: the job's options, the print dialog, the sheets in order with
// their header, heading band, rows and page number, and the end of the job.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Picture.h"
#include "platform/Printing.h"
#include "print/Pagination.h"
#include "print/PrintOptDlg.h"
#include "print/PrintText.h"
#include "util/Globals.h"

using namespace print;

namespace {

constexpr const char* kPaperTooSmall = "用紙が小さすぎるため印刷できません。";
constexpr const char* kPrintFailed = "プリントできませんでした。";

// The job's options as the preferences give them, changed for this job alone when the
// preferences ask for the options dialog. False when the user cancelled it.
bool JobOptions(PrintOptions& options) {
  options = PrintOptionsFromPrefs(gPref[27], gPref[28], gPref[29]);
  if (gPref[30] != 1) return true;
  class PrintOptDlg& dlg = PrintOptDlg();
  dlg.CheckPname.SetValue(options.nameFlag >= 1);
  dlg.CheckPdate.SetValue(options.dateFlag >= 1);
  dlg.CheckPpage.SetValue(options.pageFlag >= 1);
  dlg.CheckPline.SetValue(gPref[28] >= 1);
  if (gPref[29] == 0) dlg.RadioButton7.SetValue(true);
  else dlg.RadioButton8.SetValue(true);
  dlg.ShowModal();
  if (!dlg.pReturn) return false;
  options.nameFlag = dlg.CheckPname.Value() ? 1 : 0;
  options.dateFlag = dlg.CheckPdate.Value() ? 1 : 0;
  options.pageFlag = dlg.CheckPpage.Value() ? 1 : 0;
  options.gridLines = dlg.CheckPline.Value();
  options.mode = dlg.RadioButton7.Value() ? PrintMode::LayoutPriority : PrintMode::QualityPriority;
  return true;
}

void SetHeaderStyle(fw::Graphics& g) {
  g.ForeColor = {0, 0, 0};
  g.TextFont = kPrintFont;
  g.TextSize = kHeaderSize;
  g.Bold = g.Italic = g.Underline = false;
}

}  // namespace

std::vector<Sheet> ListWin::PrintPlan(const SheetGeometry& sheet, PrintMode mode) const {
  const ListBoxEx& grid = *ListBox1;
  // The heights the grid draws with: the screen and the paper break rows alike.
  std::vector<int32_t> heights(grid.ListCount());
  for (int32_t r = 0; r < grid.ListCount(); ++r) heights[r] = grid.RowHeightAt(r);
  const size_t columns = std::min<size_t>(grid.ColumnWidth.size(), static_cast<size_t>(DocColumnCount()));
  std::vector<int32_t> widths(grid.ColumnWidth.begin(), grid.ColumnWidth.begin() + columns);
  return PlanSheets(heights, widths, sheet, mode);
}

bool ListWin::PrintSheets(fw::Graphics& g, const PrintOptions& options, const SheetGeometry& sheet,
                          const std::string& date, const std::function<void()>& nextPage,
                          const std::function<bool(int32_t)>& stop) {
  const std::vector<Sheet> sheets = PrintPlan(sheet, options.mode);
  const int32_t cw = sheet.contentWidth(), ch = sheet.contentHeight();
  for (size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& s = sheets[i];
    if (i > 0) nextPage();
    SetHeaderStyle(g);
    if (options.nameFlag == 1) g.DrawString(Title(), 40, 30);
    // Placed from the right edge, so that it stays on narrow paper.
    if (options.dateFlag == 1) g.DrawString(date, sheet.width - 138, 30);
    const StripStart& at = s.strip;
    if (options.mode == PrintMode::LayoutPriority) {
      auto band = PrintFileLHeader(g, at.firstColumn, at.columnOffset, cw, options.gridLines);
      g.DrawPicture(*band, kBodyLeft, kBandTop, cw, kBandHeight, 0, 0, cw, kBandHeight);
      band.reset();
      auto body = PrintFileLList(g, s.rows.firstRow, s.rows.lastRow, at.firstColumn, at.columnOffset, cw, ch,
                                 options.gridLines);
      g.DrawPicture(*body, kBodyLeft, kBodyTop, cw, ch, 0, 0, cw, ch);
    } else {
      PrintFileQHeader(g, at.firstColumn, at.columnOffset, cw, options.gridLines);
      PrintFileQList(g, s.rows.firstRow, s.rows.lastRow, at.firstColumn, at.columnOffset, cw, ch,
                     options.gridLines);
    }
    if (options.pageFlag == 1) {
      SetHeaderStyle(g);
      g.DrawString("page " + std::to_string(s.page + 1), sheet.width / 2, sheet.height - 14);
    }
    if (stop(static_cast<int32_t>(i + 1))) return false;
  }
  return true;
}

void ListWin::PrintFile() {
  PrintOptions options;
  if (!JobOptions(options)) return;
  fw::PrinterSetup setup;
  if (!gPgSet.empty()) setup.SetSetupString(gPgSet);
  auto job = fw::PrintJob::Open(setup, this);
  if (!job) return;
  if (!job->Started()) {
    pCautionDlg1(this, kPrintFailed, job->Error());
    return;
  }
  // The paper may have changed in the print dialog: the job's own sheet counts.
  const SheetGeometry sheet{job->Width(), job->Height()};
  if (!sheet.Printable()) {
    job->Abort();
    pCautionDlg1(this, kPaperTooSmall, "");
    return;
  }
  const int32_t total = static_cast<int32_t>(PrintPlan(sheet, options.mode).size());
  const bool whole = PrintSheets(
      job->Page(), options, sheet, PrintDateText(fw::Date::Now()), [&] { job->NextPage(); },
      [&](int32_t done) { return job->SheetDone(done, total); });
  if (!whole) {
    job->Abort();
    // Stopped by its file rather than by the user, the job says why.
    if (!job->Error().empty()) pCautionDlg1(this, kPrintFailed, job->Error());
    return;
  }
  if (!job->Finish()) pCautionDlg1(this, kPrintFailed, job->Error());
}
