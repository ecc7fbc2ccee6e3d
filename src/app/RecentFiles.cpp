// The recent-files list: newest first, shown in the submenu "最近使った項目を開く" and kept
// between runs in the file "recent" of the preferences folder, one path a line.
#include <algorithm>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "platform/TextStream.h"
#include "util/FileNames.h"
#include "util/Globals.h"

namespace {

constexpr size_t kMaxEntries = 10;
// The program writes a few paths; a file far beyond that is not one of ours, and a
// damaged one must not flood the menu.
constexpr int64_t kMaxFileBytes = 256 * 1024;
constexpr size_t kMaxEntriesRead = 100;

fw::FolderItem PrefFolder() { return fw::SpecialFolder::Preferences().Child(gPrefName); }

std::string Body(const std::string& name) {
  std::string body, extension;
  gExtractBodyAndExtn(name, body, extension);
  return body;
}

std::string FolderSuffix(const std::string& path) {
  return " -- " + fw::FolderItem(path).Parent().DisplayName();
}

// Elements 1 and up go; element 0 is built with the bar and stays.
void CloseElementsAfterFirst(size_t count) {
  for (size_t i = count; i-- > 1;)
    if (fw::MenuItem* element = FileRecentItem(static_cast<int>(i))) element->Parent()->Remove(element);
}

void ShowEntries(const std::vector<RecentEntry>& list) {
  FileRecentItem(0)->Text = list.front().Caption();
  for (size_t i = 1; i < list.size(); ++i) NewArrayElement("FileRecentItem")->Text = list[i].Caption();
}

// A path the line format cannot carry whole is not written, so that reading it back
// can never name some other file.
bool FitsOnOneLine(const std::string& path) { return path.find_first_of("\r\n") == std::string::npos; }

}  // namespace

void App::MenuAddRecent(const std::string& path, const std::string& name) {
  CloseElementsAfterFirst(pRecentDict.size());
  auto same = std::find_if(pRecentDict.begin(), pRecentDict.end(), [&](const RecentEntry& e) { return e.Path == path; });
  if (same != pRecentDict.end()) pRecentDict.erase(same);
  pRecentDict.insert(pRecentDict.begin(), RecentEntry{path, Body(name), ""});
  if (pRecentDict.size() > kMaxEntries) pRecentDict.resize(kMaxEntries);
  RecentEntry& newest = pRecentDict.front();
  for (size_t i = 1; i < pRecentDict.size(); ++i) {
    if (pRecentDict[i].Name == newest.Name) {
      newest.Suffix = FolderSuffix(path);
      break;
    }
  }
  ShowEntries(pRecentDict);
}

void App::OpenRecent() {
  OpenRecent2();
  if (pRecentDict.empty()) return;
  // Every name that occurs more than once carries the name of its folder.
  for (size_t i = 0; i + 1 < pRecentDict.size(); ++i) {
    bool repeated = false;
    for (size_t j = i + 1; j < pRecentDict.size(); ++j) {
      if (pRecentDict[i].Name != pRecentDict[j].Name) continue;
      pRecentDict[j].Suffix = FolderSuffix(pRecentDict[j].Path);
      repeated = true;
    }
    if (repeated) pRecentDict[i].Suffix = FolderSuffix(pRecentDict[i].Path);
  }
  ShowEntries(pRecentDict);
}

void App::OpenRecent2() {
  fw::FolderItem file = PrefFolder().Child("recent");
  if (!file.Exists() || file.Length() > kMaxFileBytes) return;
  auto stream = fw::TextInputStream::Open(file);
  if (!stream) return;
  pRecentDict.clear();
  while (!stream->EndOfFile() && pRecentDict.size() < kMaxEntriesRead) {
    const std::string line = stream->ReadLine();
    if (line.empty()) continue;
    // Only documents that are still there come back.
    fw::FolderItem item(line);
    if (!item.IsValid() || !item.Exists() || item.Directory()) continue;
    pRecentDict.push_back(RecentEntry{line, Body(item.DisplayName()), ""});
  }
  stream->Close();
}

void App::SaveRecent() {
  fw::FolderItem folder = PrefFolder();
  if (!folder.Directory()) return;
  fw::FolderItem file = folder.Child("recent");
  if (pRecentDict.empty()) {
    if (file.Exists()) file.Delete();
    return;
  }
  auto stream = fw::TextOutputStream::Create(file);
  if (!stream) return;
  for (const RecentEntry& entry : pRecentDict)
    if (FitsOnOneLine(entry.Path)) stream->WriteLine(entry.Path);
  stream->Close();
}

void App::MenuClearRecent() {
  if (pRecentDict.empty()) return;
  CloseElementsAfterFirst(pRecentDict.size());
  FileRecentItem(0)->Text = kNoneCaption;
  pRecentDict.clear();
}

bool App::FileRecentItem_Action(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= pRecentDict.size()) return true;
  // A copy: opening the document reorders the list under it.
  const std::string path = pRecentDict[index].Path;
  GenWinDoc(path);
  return true;
}

bool App::FileRecentClear_Action() {
  MenuClearRecent();
  return true;
}
