// The application's menu enabling: the items that work with any window in front, or
// none. Document items are the document window's business.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "transfer/AddonLocation.h"

void App::Event_EnableMenuItems() {
  for (fw::MenuItem* item : {AppleAbout(), AppleHome(), FileNew(), FileOpen(), FileImport(), FilePageSetup()})
    item->Enabled = true;
  EditSep1()->Visible = false;
  for (fw::MenuItem* item : {EditPref(), EditKey(), AddonInfo()}) item->Enabled = true;
  // An export add-on is a command of the document it reads, which waits while the
  // document is busy with a step of its own (its print job, say).
  const ListWin* doc = MenuCurrentDoc();
  const bool docBusy = doc && doc->Busy();
  for (int32_t i = 0; i < pAcnt; ++i)
    if (fw::MenuItem* addon = AddonName(i))
      addon->Enabled = addon->Text != kNoneCaption &&
                       !(docBusy && AddonInfoField(addon->TextTag, 3).find("export") != std::string::npos);
  for (int32_t i = 0; i < pWcnt; ++i)
    if (fw::MenuItem* doc = WinDoc(i)) doc->Enabled = doc->Text != kNoneCaption;
  const int32_t recent = static_cast<int32_t>(pRecentDict.size());
  FileRecentItem(0)->Visible = recent >= 1;
  for (int32_t i = 0; i < recent; ++i)
    if (fw::MenuItem* entry = FileRecentItem(i)) entry->Enabled = true;
  FileRecentSeparator()->Visible = recent >= 1;
  FileRecentClear()->Enabled = recent >= 1;
}
