// The text export command of a document window: its options dialog, the save dialog
// and the writer.
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "transfer/ExportWriter.h"
#include "transfer/GridExportSource.h"
#include "transfer/ListWinExport.h"
#include "util/Globals.h"

namespace {
// pActiveSheet stays set from before the dialog until the file is written, on every way out.
class ActiveSheet {
 public:
  explicit ActiveSheet(ListWin& w) : w_(w) { w_.pActiveSheet = true; }
  ~ActiveSheet() { w_.pActiveSheet = false; }

 private:
  ListWin& w_;
};
}  // namespace

bool ListWin::FileExport_Action() {
  ShowExportDlg();
  return false;
}

void ListWin::ShowExportDlg() {
  ActiveSheet sheet(*this);
  class ListWinExport& dialog = ListWinExport();
  dialog.CheckBox2.SetVisible(false);
  dialog.ShowModal();
  if (dialog.pReturn) {
    ShowExportDlgTxt(dialog.SeparatorKind(), dialog.CheckBox1.Value(), dialog.CheckBoxH.Value(),
                     dialog.CheckBoxR.Value(), dialog.CheckBoxNR.Value(), dialog.SpaceCount().value_or(0),
                     dialog.PopupMenu1.Text());
  }
  dialog.Close();
}

void ListWin::ShowExportDlgTxt(int32_t separatorKind, bool transpose, bool header, bool trailingComma,
                               bool oneLine, int32_t spaceCount, const std::string& encoding) {
  fw::FileDialog save(fw::FileDialogKind::Save);
  save.Title = "テキスト書き出し";
  save.InitialFolder = gPrefS[19];
  save.SuggestedName = Title() + ".txt";
  save.ParentWindow = this;
  fw::Modal::Run(save);
  if (save.Result.empty()) return;

  fw::FolderItem target(save.Result);
  const TextExportOptions options{separatorKind, transpose, header, trailingComma, oneLine, spaceCount, encoding};
  const ExportOutcome outcome = WriteTextExport(GridExportSource(*this), options, target);
  if (!outcome.file) {
    pCautionDlg1(this, "テキストを書き出せませんでした。", target.DisplayName() + ": " + outcome.file.message);
    return;
  }
  // The commit made a new file: its creator goes on after it (silently absent where the
  // file system keeps no attributes).
  target.SetMacCreator(gPrefS[10]);
  if (outcome.lost)
    pCautionDlg1(this, "書き出したエンコーディングにない文字を「?」に置き換えました。",
                 "「" + target.DisplayName() + "」を確かめて下さい。");
}
