// Add-on discovery at start-up, the Add-on menu's dispatch and its information dialog.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "platform/Shell.h"
#include "transfer/AddonInfoDlg.h"
#include "transfer/AddonLocation.h"
#include "util/Caution.h"
#include "util/Globals.h"

void App::InitPlugins() {
  const fw::FolderItem folder = AddonFolder();
  if (!folder.Directory()) return;
  // The folder is listed once: what an add-on's query adds to it is not an add-on.
  std::vector<fw::FolderItem> items;
  for (const fw::FolderItem& item : folder.Items()) {
    const std::string name = item.Name();
    if (!name.empty() && name[0] != '.') items.push_back(item);
  }
  // The queries run side by side: add-ons that hang cost the start-up one time-out, not
  // one each. A folder add-on is never run for its line: only an import runs the
  // program inside.
  std::vector<fw::Shell> queries;
  std::vector<size_t> queryOf(items.size(), SIZE_MAX);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Directory()) continue;
    fw::Shell shell;
    shell.Arguments = {items[i].AbsolutePath()};
    shell.TimeoutMs = gAddonTimeouts().queryMs;
    queryOf[i] = queries.size();
    queries.push_back(std::move(shell));
  }
  const std::vector<fw::ShellResult> results = fw::Shell::ExecuteAll(queries);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string line = InitPluginsInfo(items[i], queryOf[i] == SIZE_MAX ? nullptr : &results[queryOf[i]]);
    if (line.empty()) continue;
    fw::MenuItem* entry = pAcnt == 0 ? AddonName(0) : NewArrayElement("AddonName");
    if (!entry) continue;
    entry->Text = items[i].Name();
    entry->TextTag = line;
    ++pAcnt;
  }
  MenuBar1().Changed();
}

std::string App::InitPluginsInfo(const fw::FolderItem& item, const fw::ShellResult* query) {
  if (!query || !query->Started || query->ErrorCode != 0) return AddonFallbackLine(item.Name());
  return AddonFirstLine(query->Output);
}

void App::Plugins(int32_t index) {
  const fw::MenuItem* item = AddonName(index);
  if (!item) return;
  const std::string kind = AddonInfoField(item->TextTag, 3);
  if (kind.find("import") != std::string::npos) {
    PluginsImport(index);
  } else if (kind.find("export") != std::string::npos) {
    const int32_t n = MenuCurrentNo();
    if (n < 0) {
      gCautionDlg1(nullptr, "書類が開かれていない状態では利用できません。", "まず、書類を開いてください。");
      return;
    }
    if (ListWin* doc = gIwinS[gMenuStat[n][0]].get()) doc->PluginsExport(index);
  }
}

void App::ShowAddonInfo() {
  AddonInfoDlg dialog;
  dialog.ShowModal();
  dialog.Close();
}
