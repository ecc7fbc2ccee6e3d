// The registry of document windows and its mirror, the Window menu. Slot n is the
// (n+1)-th window registered since the menu was last emptied and owns WinDoc item n;
// gMenuStat[n] holds the window's index in gIwinS and whether it is still open.
#include "app/App.h"
#include "app/DefaultWindow.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "util/Globals.h"

namespace {
bool IsSlot(int32_t slot, int32_t used) { return slot >= 0 && slot < used; }
}  // namespace

void App::MenuAddDoc(const std::string& title, int32_t kind) {
  fw::MenuItem* item = pWcnt == 0 ? WinDoc(0) : NewArrayElement("WinDoc");
  item->Text = title;
  // A long session may register more windows than the table first holds.
  if (static_cast<size_t>(pWcnt) >= gMenuStat.size()) gMenuStat.resize(pWcnt + 1);
  gMenuStat[pWcnt][0] = gIcntS;
  gMenuStat[pWcnt][1] = kind;
  ++pWcnt;
  ++pWEcnt;
  MenuCheckDoc(pWcnt - 1);
  DefaultWindowFollowDocuments();
}

void App::MenuDelDoc(int32_t slot) {
  if (pWEcnt <= 1) {
    // The last open document is closing: every slot is released at once.
    for (int32_t i = pWcnt - 1; i >= 1; --i)
      if (fw::MenuItem* doc = WinDoc(i)) doc->Parent()->Remove(doc);
    fw::MenuItem* first = WinDoc(0);
    first->Visible = true;
    first->Text = kNoneCaption;
    first->Checked = false;
    pWcnt = 0;
    pWEcnt = 0;
    for (auto& row : gMenuStat) row = {0, 0};
    DefaultWindowFollowDocuments();
    return;
  }
  if (!IsSlot(slot, pWcnt)) return;
  WinDoc(slot)->Visible = false;
  gMenuStat[slot][1] = 0;
  --pWEcnt;
}

void App::MenuCheckDoc(int32_t slot) {
  for (int32_t i = 0; i < pWcnt; ++i)
    if (fw::MenuItem* doc = WinDoc(i)) doc->Checked = i == slot;
}

void App::MenuRenameDoc(int32_t slot, const std::string& title) {
  if (IsSlot(slot, pWcnt)) WinDoc(slot)->Text = title;
}

int32_t App::MenuCurrentNo() {
  for (int32_t i = 0; i < pWcnt; ++i) {
    fw::MenuItem* doc = WinDoc(i);
    if (doc && doc->Visible && doc->Checked) return i;
  }
  return -1;
}

ListWin* App::MenuCurrentDoc() {
  const int32_t n = MenuCurrentNo();
  if (n < 0 || n >= static_cast<int32_t>(gMenuStat.size()) || gMenuStat[n][1] != 1) return nullptr;
  const int32_t slot = gMenuStat[n][0];
  return slot >= 0 && slot < static_cast<int32_t>(gIwinS.size()) ? gIwinS[slot].get() : nullptr;
}

bool App::WinDoc_Action(int32_t index) {
  MenuCheckDoc(index);
  if (IsSlot(index, pWcnt) && gMenuStat[index][1] == 1) gIwinS[gMenuStat[index][0]]->Show();
  return false;
}
