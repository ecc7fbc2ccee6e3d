// Running an import add-on: its options, the file it converts, and its output opened as
// a new untitled document. The output lives in a private temporary folder under the
// name the document is titled after, and goes with the folder whatever happens.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/SpecialFolder.h"
#include "transfer/AddonLocation.h"
#include "transfer/ListWinImport.h"
#include "transfer/TextImport.h"
#include "util/Caution.h"
#include "util/FileNames.h"

void App::PluginsImport(int32_t index) {
  // The import dialog in the add-on's shape: every option of the old rule, which the
  // add-on's output is read with, but the separator stays the comma.
  class ListWinImport& dialog = ListWinImport();
  dialog.ShowOldRuleShape();
  dialog.BevelButton1.SetVisible(false);
  for (fw::RadioButton* r : {&dialog.RadioButton1, &dialog.RadioButton2, &dialog.RadioButton3}) r->SetEnabled(false);
  dialog.ShowModal();
  const bool confirmed = dialog.pReturn;
  const int32_t separator = dialog.SeparatorCode();
  const bool head = dialog.CheckBox1.Value(), cutD = dialog.CheckBox2.Value(), cutZ = dialog.CheckBox3.Value();
  const bool bsc = dialog.CheckBox4.Value();
  const std::string encoding = dialog.PopupMenu1.Text();
  dialog.Close();
  if (confirmed) PluginsImportExec(index, separator, head, encoding, cutD, cutZ, bsc);
}

void App::PluginsImportExec(int32_t index, int32_t separator, bool head, const std::string& encoding, bool cutD,
                            bool cutZ, bool bsc) {
  const fw::MenuItem* item = AddonName(index);
  if (!item) return;
  const std::string name = item->Text;
  const AddonProgram addon = LocateAddon(name, /*levelSuffixes=*/true);
  if (!addon.message.empty()) {
    gCautionDlg1(nullptr, addon.message, name);
    return;
  }
  fw::FileDialog open(fw::FileDialogKind::Open);
  fw::Modal::Run(open);
  if (open.Result.empty()) return;
  const fw::FolderItem input(open.Result);

  AddonRunFolder run;
  if (!run.Folder().IsValid()) {
    gCautionDlg1(nullptr, "アドオン用の一時ファイルを作成できませんでした。", "一時フォルダに書き込めません。");
    return;
  }
  std::string body, extension;
  gExtractBodyAndExtn(input.Name(), body, extension);
  const fw::FolderItem output = run.Folder().Child(body + ".txt");

  fw::Shell shell;
  shell.Arguments = {addon.program.AbsolutePath(), input.AbsolutePath(), encoding};
  shell.OutputPath = output.AbsolutePath();
  shell.TimeoutMs = gAddonTimeouts().importMs;
  shell.ProgressText = "「" + name + "」を実行しています…";
  const fw::ShellResult result = shell.Execute();
  if (result.OutputFailed) {
    gCautionDlg1(nullptr, "アドオンの出力を保存できませんでした。", result.Why);
    return;
  }
  if (result.Cancelled) return;
  if (!result.Started || result.ErrorCode != 0) {
    gCautionDlg1(nullptr, "アドオン・ソフトウェア内でエラーが発生しました。", AddonCodeText(result.ErrorCode));
    return;
  }
  PluginsImportOut(index, output, separator, head, cutD, cutZ, bsc, input.Name());
}

void App::PluginsImportOut(int32_t index, const fw::FolderItem& output, int32_t separator, bool head, bool cutD,
                           bool cutZ, bool bsc, const std::string& inputName) {
  (void)inputName;  // the output file already carries the name the document is titled after
  const fw::MenuItem* item = AddonName(index);
  TextImportSettings settings;
  settings.pImportSep = separator;
  settings.pImportHead = head;
  settings.pEnc = item ? AddonInfoField(item->TextTag, 4) : std::string();
  settings.pCutD = cutD;
  settings.pCutZ = cutZ;
  settings.pBsc = bsc;
  settings.pImportMode = 0;  // an add-on's output is always read under the old rule
  ImportTextIntoNewWindow(output.AbsolutePath(), std::move(settings));
}
