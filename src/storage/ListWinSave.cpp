// Save and Save As: which file the document goes to, and the window following it there
// (its file, path, title, Window-menu entry and recent entry). A save that is cancelled
// or fails leaves the window exactly as it was, still bound to its old file and still
// marked changed.
#include <string>

#include "app/App.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/FileStamp.h"
#include "platform/Modal.h"
#include "storage/FileDates.h"
#include "util/FileNames.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {

constexpr const char* kExtension = "zlv";
constexpr const char* kListType = "Zelv";

// The Save dialog of list documents, starting in the document folder; "" when cancelled.
// The extension the preferences add goes onto the name the user gave too, so the file
// keeps its name from the first save on. A file that already has the name so made was
// not the one chosen: it is replaced only when the user says so, as the dialog asks of
// the name it was given, and "no" saves nothing.
std::string AskWhereToSave(ListWin& w, const std::string& suggestedName) {
  fw::FileDialog dialog(fw::FileDialogKind::Save);
  dialog.Title = "保存";
  dialog.InitialFolder = gPrefS[19];
  dialog.SuggestedName = suggestedName;
  dialog.Filter = {FileTypes::pList};
  dialog.FilterCaption = "Zelvo書類";
  fw::Modal::Run(dialog);
  if (dialog.Result.empty()) return "";
  const fw::FolderItem chosen(dialog.Result);
  const std::string name = gFileAddExt(chosen.Name(), kExtension);
  if (name == chosen.Name()) return dialog.Result;
  const fw::FolderItem file = chosen.Parent().Child(name);
  if (!file.IsValid()) return dialog.Result;
  // A folder of that name is not replaced at all: the writer says so.
  if (file.Exists() && !file.Directory()) {
    const int32_t answer = w.pCautionDlg(
        &w, 2, "キャンセル", "置き換える", "",
        "「" + file.DisplayName() + "」はすでに存在します。置き換えますか？",
        "同じ名前のファイルが「" + chosen.Parent().DisplayName() +
            "」にすでにあります。置き換えると、その内容は失われます。");
    if (answer != 1) return "";
  }
  return file.AbsolutePath();
}

// A recent entry that named the file under its old name names it under the new one.
void FollowInRecentFiles(const std::string& oldPath, const std::string& newPath,
                         const std::string& title) {
  bool listed = false;
  for (RecentEntry& entry : App().pRecentDict) {
    if (entry.Path != oldPath) continue;
    entry.Path = newPath;
    listed = true;
  }
  if (listed) App().MenuAddRecent(newPath, title);
}

}  // namespace

bool ListWin::FileSave_Action() {
  SaveDoc(false);
  return false;
}

bool ListWin::FileSaveAs_Action() {
  SaveDoc(true);
  return false;
}

bool ListWin::SaveDoc(bool saveAs) {
  if (!SaveFile(saveAs)) return false;
  SaveFileRscs(true);
  App().MenuRenameDoc(pNo, pDoc.DisplayName());
  return true;
}

bool ListWin::SaveFile(bool saveAs) {
  const std::string oldTitle = Title();
  const fw::FolderItem oldDoc = pDoc;
  const std::string oldPath = pIdxPath;
  // The dialogs may have pointed the window at a new file; a save that did not happen
  // must not leave it there.
  auto keepOld = [&] {
    SetTitle(oldTitle);
    pDoc = oldDoc;
    pIdxPath = oldPath;
    return false;
  };

  const bool hasFile = !pIdxPath.empty() && pDoc.IsValid();
  if (!hasFile || saveAs) {
    const std::string base = hasFile ? pDoc.Name() : Title();
    pActiveSheet = true;
    const std::string chosen = AskWhereToSave(*this, gFileAddExt(base, kExtension));
    pActiveSheet = false;
    if (chosen.empty()) return false;
    const fw::FolderItem file(chosen);
    SetTitle(file.DisplayName());
    pDoc = file;
    pIdxPath = file.AbsolutePath();
    if (!SaveContent(pDoc, false)) return keepOld();
    gFileAddCT(pDoc, kListType);
    pDocStamp = fw::StampAfterOwnChange(pDocStamp, pIdxPath);
    wChanged(false);
    pDateM = WindowDate(pDoc.ModificationDate());
    App().MenuAddRecent(pIdxPath, Title());
    return true;
  }

  if (!SaveContent(pDoc, true)) return keepOld();
  // The document is a list document now, whatever the old file was marked as.
  gFileAddCT(pDoc, kListType);
  const std::string savedPath = pDoc.AbsolutePath();
  if (gFileAddExtF(pDoc, kExtension)) {
    pIdxPath = pDoc.AbsolutePath();
    SetTitle(pDoc.DisplayName());
    FollowInRecentFiles(savedPath, pIdxPath, Title());
  }
  pDocStamp = fw::StampAfterOwnChange(pDocStamp, pDoc.AbsolutePath());
  pDateM = WindowDate(pDoc.ModificationDate());
  wChanged(false);
  return true;
}

namespace {

// Points the window at a file chosen in the Save dialog (the application-modal one of
// the questions below); false when the dialog was cancelled.
bool ChooseAnotherFile(ListWin& w) {
  const std::string chosen = AskWhereToSave(w, w.pDoc.Name());
  if (chosen.empty()) return false;
  const fw::FolderItem file(chosen);
  w.SetTitle(file.DisplayName());
  w.pDoc = file;
  w.pIdxPath = file.AbsolutePath();
  return true;
}

}  // namespace

int32_t ListWin::SaveContentFindFile(bool overwrite) {
  if (!overwrite) return 2;
  if (pDoc.IsValid() && pDoc.Exists()) {
    // Another program put its own version there since the window read or wrote the
    // file: writing over it is the user's choice, and not the one Return makes.
    if (!pDocStamp.IsValid() || fw::StampOfPath(pDoc.AbsolutePath()) == pDocStamp) return 2;
    const int32_t answer = pCautionDlg(
        this, 3, "別名で保存", "キャンセル", "上書き保存",
        "「" + pDoc.DisplayName() + "」は他のアプリケーションで変更されています。別名で保存しますか？",
        "上書き保存を選択すると、他のアプリケーションで加えられた変更は失われます。");
    if (answer == 0) return 2;
    if (answer != 2) return 0;
    return ChooseAnotherFile(*this) ? 1 : 0;
  }
  const int32_t answer =
      pCautionDlg(this, 2, "別名で保存", "キャンセル", "", "ファイルを見失いました。別名で保存しますか？",
                  "別名で保存を選択すると、ファイル保存ダイアログを開きます。");
  if (answer != 2) return 0;
  return ChooseAnotherFile(*this) ? 1 : 0;
}
