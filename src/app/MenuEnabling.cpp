// The application's menu enabling: the items that work with any window in front, or
// none. Document items are the document window's business.
#include "app/App.h"
#include "app/MenuBar1.h"

void App::Event_EnableMenuItems() {
  for (fw::MenuItem* item : {AppleAbout(), AppleHome(), FileNew(), FileOpen(), FileImport(), FilePageSetup()})
    item->Enabled = true;
  EditSep1()->Visible = false;
  for (fw::MenuItem* item : {EditPref(), EditKey(), AddonInfo()}) item->Enabled = true;
  for (int32_t i = 0; i < pAcnt; ++i)
    if (fw::MenuItem* addon = AddonName(i)) addon->Enabled = addon->Text != kNoneCaption;
  for (int32_t i = 0; i < pWcnt; ++i)
    if (fw::MenuItem* doc = WinDoc(i)) doc->Enabled = doc->Text != kNoneCaption;
  const int32_t recent = static_cast<int32_t>(pRecentDict.size());
  FileRecentItem(0)->Visible = recent >= 1;
  for (int32_t i = 0; i < recent; ++i)
    if (fw::MenuItem* entry = FileRecentItem(i)) entry->Enabled = true;
  FileRecentSeparator()->Visible = recent >= 1;
  FileRecentClear()->Enabled = recent >= 1;
}
