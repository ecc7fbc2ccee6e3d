// The traffic between the preference arrays and the preferences dialog: every value in,
// the dialog shown, every value back after "保存", and one redraw of each open document
// window. The file "pref" is written only at quit.
#include <memory>

#include "app/App.h"
#include "document/ListWin.h"
#include "platform/KeyCodes.h"
#include "platform/Strings.h"
#include "prefs/PrefDlg.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

void FillPrefDlg(PrefDlg& dlg) {
  // 1, 2: the start-up action and its document.
  switch (gPref[26]) {
    case 0: dlg.RadioButton4.SetValue(true); break;
    case 1: dlg.RadioButton1.SetValue(true); break;
    case 2: dlg.RadioButton2.SetValue(true); break;
    case 3: dlg.RadioButton3.SetValue(true); break;
    default: break;
  }
  dlg.SetDocPopUp2(gPrefS[14]);
  // 3, 4: the document folder.
  dlg.ChkDocFolder.SetValue(gConvIB(gPref[20], true));
  dlg.SetDocPopUp1(gPrefS[19]);
  // 5 to 8: documents.
  (gPref[21] == 0 ? dlg.RadioButton5 : dlg.RadioButton6).SetValue(true);
  dlg.EditCre.SetText(gPrefS[10]);
  dlg.CheckWinPos.SetValue(gConvIB(gPref[22], false));
  dlg.CheckBox3.SetValue(gConvIB(gPref[45], true));
  // 9 to 12: printing; the header and footer items are the digits of one number.
  const int32_t v = gPref[27];
  const int32_t page = v / 100;
  const int32_t date = (v - 100 * page) / 10;
  const int32_t name = v - 10 * (v / 10);
  dlg.CheckPname.SetValue(gConvIB(name, true));
  dlg.CheckPdate.SetValue(gConvIB(date, true));
  dlg.CheckPpage.SetValue(gConvIB(page, true));
  dlg.CheckPline.SetValue(gConvIB(gPref[28], true));
  (gPref[29] == 0 ? dlg.RadioButton7 : dlg.RadioButton8).SetValue(true);
  dlg.CheckPdlg.SetValue(gConvIB(gPref[30], true));
  // 13, 14: the information bar. The form starts on 標準, so selecting it again would
  // not run its handler: it is applied here.
  if (gPref[44] != 0) {
    dlg.RadioButton11.SetValue(true);
    dlg.Slider1.SetValue(gPref[44]);
  } else if (gPref[23] == 0) {
    dlg.RadioButton9.SetValue(true);
    dlg.RadioButton9_Action();
  } else if (gPref[23] == 1) {
    dlg.RadioButton10.SetValue(true);
  }
  dlg.pBarClr = dlg.Slider1.Value();
  dlg.Label2.SetText(fw::Str(dlg.pBarClr));
  // 15, 16: other.
  dlg.CheckBeep.SetValue(gConvIB(gPref[10], true));
  dlg.CheckBox2.SetValue(gConvIB(gPref[11], true));
  // 18: the smaller minimum height is offered only while Alt is held.
  if (fw::Keyboard::IsKeyDown(fw::kVirtualOption)) {
    dlg.OfferSmallHeight();
    dlg.CheckBox1.SetValue(gConvIB(gPref[41], true));
  }
}

void ReadPrefDlg(const PrefDlg& dlg) {
  gPref[26] = dlg.RadioButton1.Value() ? 1 : dlg.RadioButton2.Value() ? 2 : dlg.RadioButton3.Value() ? 3 : 0;
  gPrefS[14] = dlg.pDpath;
  gPref[20] = gConvBI(dlg.ChkDocFolder.Value(), true);
  gPrefS[19] = dlg.pRpath;
  gPref[21] = dlg.RadioButton5.Value() ? 0 : 1;
  gPrefS[10] = dlg.EditCre.Text();
  gPref[22] = gConvBI(dlg.CheckWinPos.Value(), false);
  gPref[45] = gConvBI(dlg.CheckBox3.Value(), true);
  gPref[27] = 100 * gConvBI(dlg.CheckPpage.Value(), true) + 10 * gConvBI(dlg.CheckPdate.Value(), true) +
              gConvBI(dlg.CheckPname.Value(), true);
  gPref[28] = gConvBI(dlg.CheckPline.Value(), true);
  gPref[29] = dlg.RadioButton7.Value() ? 0 : 1;
  gPref[30] = gConvBI(dlg.CheckPdlg.Value(), true);
  if (dlg.RadioButton10.Value()) {
    gPref[23] = 1;
    gPref[44] = 0;
  } else if (dlg.RadioButton11.Value()) {
    gPref[44] = dlg.Slider1.Value();
  } else {
    gPref[23] = 0;
    gPref[44] = 0;
  }
  gPref[10] = gConvBI(dlg.CheckBeep.Value(), true);
  gPref[11] = gConvBI(dlg.CheckBox2.Value(), true);
  if (dlg.pDone) {
    for (int i = 1; i <= 7; ++i) gPref[30 + i] = dlg.pPref[i];
    gPref[42] = dlg.pPref[8];
    gPref[43] = dlg.pPref[9];
    gPrefS[11] = dlg.pPrefS[0];
  }
  // A box the user could not see was not the user's choice: its preference stays.
  if (dlg.pSmallHeightOffered) gPref[41] = gConvBI(dlg.CheckBox1.Value(), true);
}

}  // namespace

void App::ShowPrefDlg() {
  auto dlg = std::make_unique<PrefDlg>();
  FillPrefDlg(*dlg);
  dlg->ShowModal();
  if (dlg->pReturn) {
    ReadPrefDlg(*dlg);
    for (size_t i = 1; i < gIwinS.size(); ++i) {
      const std::shared_ptr<ListWin>& w = gIwinS[i];
      if (w && !w->IsClosed()) w->Timer1.SetMode(fw::Timer::ModeSingle);
    }
  }
  dlg->Close();
}
