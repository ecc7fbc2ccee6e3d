// Every document window the shell makes comes one road: a request names a document by
// its path ("" for a new untitled one); a window already showing it comes to the front;
// otherwise the head is checked and a new window is created, registered and titled.
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/App.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "storage/ListDocumentReader.h"
#include "util/Caution.h"
#include "util/FileNames.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {

constexpr const char* kNotFound = "指定されたファイルが見つかりません。";
constexpr const char* kUnknownType = "未登録のファイルタイプです。";
constexpr const char* kDocumentsCaption = "Zelvo書類";

// Two spellings of one file (a symbolic link, "./", "..") are one document.
bool SameDocument(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

bool IsListDocument(const fw::FolderItem& item) { return gFileMatch(item, gListCre, "Zelv"); }

// The Open dialog of list documents, starting in the document folder; "" when cancelled.
std::string AskForDocument() {
  fw::FileDialog dialog(fw::FileDialogKind::Open);
  dialog.Title = "開く";
  dialog.Filter = {FileTypes::pList};
  dialog.FilterCaption = kDocumentsCaption;
  dialog.InitialFolder = gPrefS[19];
  fw::Modal::Run(dialog);
  return dialog.Result;
}

}  // namespace

void App::Event_NewDocument() {
  auto openIfFound = [this](const fw::FolderItem& item) {
    if (item.Exists()) GenWinDoc(item.AbsolutePath());
    else gCautionDlg1(nullptr, kNotFound, "");
  };
  switch (gPref[26]) {
    case 1:
      GenWinDoc("");
      break;
    case 2: {
      // The stored document is a path relative to the document folder.
      fw::FolderItem item;
      if (!gPrefS[19].empty() && !gPrefS[14].empty()) item = fw::FolderItem(gPrefS[19] + "/" + gPrefS[14]);
      openIfFound(item);
      break;
    }
    case 3: {
      const std::string chosen = AskForDocument();
      if (!chosen.empty()) openIfFound(fw::FolderItem(chosen));
      break;
    }
    default:
      break;
  }
}

void App::Event_OpenDocument(const std::string& path) {
  if (path.empty()) return;
  fw::FolderItem item(path);
  if (!IsListDocument(item)) {
    gCautionDlg1(nullptr, kUnknownType, "");
    return;
  }
  GenWinDoc(item.AbsolutePath());
}

bool App::FileNew_Action() {
  GenWinDoc("");
  return false;
}

bool App::FileOpen_Action() {
  GenWinOpen();
  return false;
}

void App::GenWinOpen() {
  const std::string chosen = AskForDocument();
  if (chosen.empty()) return;
  fw::FolderItem item(chosen);
  if (!IsListDocument(item)) {
    gCautionDlg1(nullptr, kUnknownType, item.MacCreator() + ":" + item.MacType());
    return;
  }
  GenWinDoc(item.AbsolutePath());
}

void App::GenWinDoc(const std::string& path) {
  const int32_t n = ChkWinOpenS(path);
  if (n >= 0) {
    gIwinS[n]->Show();
    return;
  }
  GenWinDoc2S(path);
}

int32_t App::ChkWinOpenS(const std::string& path) {
  if (path.empty()) return -1;
  for (int32_t s = 0; s < pWcnt; ++s) {
    if (gMenuStat[s][1] != 1 || gMenuStat[s][0] == 0) continue;
    const ListWin& window = *gIwinS[gMenuStat[s][0]];
    // Until it is saved, an imported document has no file of its own: pIdxPath names
    // the text it came from.
    if (window.pImport && !window.pDoc.IsValid()) continue;
    if (SameDocument(window.pIdxPath, path)) return gMenuStat[s][0];
  }
  return -1;
}

void App::GenWinDoc2S(const std::string& path) {
  if (!path.empty() && !GenWinDoc2SHead(path)) return;
  auto window = std::make_shared<ListWin>();
  gIwinS.push_back(window);
  ++gIcntS;
  window->pNo = pWcnt;
  window->pIdxPath = path;
  window->pImport = false;
  // A document that cannot be read gets no window, no Window-menu slot and no recent
  // entry, so that nothing can later save over the file it failed to show.
  if (!window->InitApp()) {
    window->Close();
    return;
  }
  if (!path.empty()) window->SetTitle(fw::FolderItem(path).DisplayName());
  MenuAddDoc(window->Title(), 1);
  if (!path.empty()) MenuAddRecent(path, window->Title());
}

// The head alone decides whether a window is made: a format this version does not read
// is refused, and a multi-line document is opened only when the user says so.
bool App::GenWinDoc2SHead(const std::string& path) {
  const ListDocumentHead head = LoadListDocumentHead(path);
  if (!head) {
    gCautionDlg1(nullptr, ListDocumentErrorMessage(head.error), "");
    return false;
  }
  if (head.linesPerCell != 0) {
    return gCautionDlg(nullptr, 2, "実行", "キャンセル", "", "この書類はマルチラインです。それでも開きますか？",
                       "マルチライン書類をZelvoで開くことは推奨していません。") == 2;
  }
  return true;
}
