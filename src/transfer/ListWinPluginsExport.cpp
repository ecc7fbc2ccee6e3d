// Running an export add-on on a document window: its options, the output file the user
// names, the comma-separated file the add-on reads on its standard input, and the start.
// The add-on runs on its own; Zelvo never waits for it nor reads what it writes.
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/SpecialFolder.h"
#include "transfer/AddonLocation.h"
#include "transfer/ExportWriter.h"
#include "transfer/GridExportSource.h"
#include "transfer/ListWinExport.h"
#include "util/Convert.h"

namespace {

// Codes 2 and 3 both give "right". Any other code leaves that part of the column entry empty.
std::string AlignmentWord(int alignment) {
  switch (alignment) {
    case 0: return "left";
    case 1: return "center";
    case 2:
    case 3: return "right";
    default: return {};
  }
}

}  // namespace

void ListWin::PluginsExport(int32_t index) {
  class ListWinExport& dialog = ListWinExport();
  // The separator choices and the count label are disabled because the add-on always receives
  // comma-separated input. Close discards these changes along with the form.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&dialog.RadioButton1, &dialog.RadioButton2,
                                                            &dialog.RadioButton3, &dialog.CheckBoxR,
                                                            &dialog.StaticText2})
    c->SetEnabled(false);
  dialog.ShowModal();
  // Every value is read before Close, after which ReusedDialog hands out a fresh form.
  const bool confirmed = dialog.pReturn;
  const bool heading = dialog.CheckBoxH.Value(), transpose = dialog.CheckBox1.Value();
  const bool decorate = dialog.CheckBox2.Value();
  const std::string encoding = dialog.PopupMenu1.Text();
  dialog.Close();
  if (confirmed) PluginsExportExec(index, heading, encoding, transpose, decorate);
}

void ListWin::PluginsExportExec(int32_t index, bool heading, const std::string& encoding, bool transpose,
                                bool decorate) {
  const fw::MenuItem* item = AddonName(index);
  // An index without an add-on menu item ends the export without a message.
  if (!item) return;
  const std::string name = item->Text;
  // A non-empty message from LocateAddon stops the export and is shown together with the add-on's
  // name.
  const AddonProgram addon = LocateAddon(name, /*levelSuffixes=*/false);
  if (!addon.message.empty()) {
    pCautionDlg1(this, addon.message, name);
    return;
  }
  fw::FileDialog save(fw::FileDialogKind::Save);
  save.ParentWindow = this;
  fw::Modal::Run(save);
  if (save.Result.empty()) return;

  AddonRunFolder run;
  // The temporary file is made only in a valid run folder. An invalid FolderItem leads to the same
  // caution as a failed creation.
  const fw::FolderItem input =
      run.Folder().IsValid() ? fw::MakeTemporaryFile("export", run.Folder()) : fw::FolderItem();
  if (!input.IsValid()) {
    pCautionDlg1(this, "アドオン用の一時ファイルを作成できませんでした。", "一時フォルダに書き込めません。");
    return;
  }
  if (std::string why; !PluginsExportOutFile(input, index, heading, transpose, why)) {
    pCautionDlg1(this, "アドオン用の一時ファイルを作成できませんでした。", why);
    return;
  }
  fw::Shell shell;
  // The arguments are the program path, the chosen output path, the dialog's encoding, and "head"
  // or "none". The decoration entries follow as a fifth argument when asked for.
  shell.Arguments = {addon.program.AbsolutePath(), save.Result, encoding, heading ? "head" : "none"};
  if (decorate) {
    const std::string decoration = PluginsExportExec2();
    // PluginsExportExec2 always wraps its result in one quote at each end. Example: no columns
    // gives a size-2 string, and substr(1, 0) passes an empty argument.
    shell.Arguments.push_back(decoration.substr(1, decoration.size() - 2));  // without its quotes
  }
  shell.InputPath = input.AbsolutePath();
  const fw::ShellResult started = shell.Start();
  // Started only says that the process launched. Nothing the add-on does afterwards is reported.
  if (started.Started)
    pCautionDlg1(this, "アドオンを実行しました。", "");
  else
    pCautionDlg1(this, "アドオン・ソフトウェア内でエラーが発生しました。", AddonCodeText(started.ErrorCode));
}

std::string ListWin::PluginsExportExec2() {
  // Builds one entry per column, joined by commas: width;alignment;#colour;b;i;u, with an empty
  // slot for each unset style. Example: a 100-pixel left-aligned plain column gives 100;left;#,
  // then gClrCtoH's text, then ;;;.
  std::string result = "\"";
  const ListBoxEx& grid = *ListBox1;
  const int32_t columns = DocColumnCount();
  for (int32_t c = 0; c < columns; ++c) {
    // A style list shorter than the column count falls back to width 0, alignment 0, a default
    // Color and no styles, so there is one entry per DocColumnCount column.
    auto at = [c](const auto& v, auto fallback) { return c < static_cast<int32_t>(v.size()) ? v[c] : fallback; };
    if (c) result += ",";
    result += std::to_string(at(grid.ColumnWidth, 0)) + ";";
    result += AlignmentWord(at(grid.tAlign, 0)) + ";";
    result += "#" + gClrCtoH(at(grid.tColors, Color{})) + ";";
    result += std::string(at(grid.myBold, false) ? "b" : "") + ";";
    result += std::string(at(grid.myItalic, false) ? "i" : "") + ";";
    result += at(grid.myUnderline, false) ? "u" : "";
  }
  return result + "\"";
}

bool ListWin::PluginsExportOutFile(const fw::FolderItem& file, int32_t index, bool heading, bool transpose,
                                   std::string& why) {
  const fw::MenuItem* item = AddonName(index);
  // The file's encoding comes from field 4 of the add-on's info tag, and the dialog's choice only
  // goes to the add-on as an argument. A missing menu item leaves the encoding empty.
  const std::string encoding = item ? AddonInfoField(item->TextTag, 4) : std::string();
  const ExportOutcome outcome = WriteAddonCsv(GridExportSource(*this), encoding, heading, transpose, file);
  why = outcome.file.message;
  return outcome.file.ok;
}

// Each cell is quoted as AddonCsvField does for the add-on's input file.
std::string ListWin::PluginsExportOutFileComma(const std::string& text) { return AddonCsvField(text); }
