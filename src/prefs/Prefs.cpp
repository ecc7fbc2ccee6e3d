// Preferences, colour tables and key assignments as far as start-up and quit need them
// today: the defaults the rest of the program reads, and the preferences folder. The
// files "pref" and "shortcut" and the dialogs belong here too and are still to come.
#include "app/App.h"
#include "platform/SpecialFolder.h"
#include "platform/System.h"
#include "util/Globals.h"

void App::InitColor() {
  static const int table[21][3] = {
      {0, 0, 0},       {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {0, 255, 0},
      {0, 0, 255},     {0, 255, 255},   {255, 0, 255},   {255, 255, 0},   {0, 0, 0},
      {127, 127, 127}, {154, 154, 154}, {191, 191, 191}, {237, 243, 254}, {0, 0, 0},
      {0, 0, 0},       {255, 200, 200}, {200, 255, 200}, {255, 255, 245}, {0, 0, 0},
      {0, 0, 0}};
  for (int i = 1; i <= 20; ++i) gClr[i] = Color(table[i][0], table[i][1], table[i][2]);
}

void App::InitColorTxt() {}

void App::InitPref() {
  gPref.fill(0);
  gPref[10] = 1;  // caution dialogs beep
  gPref[11] = 1;  // fast cell copy and paste
  gPref[12] = 1;  // the new import rules
  gPref[31] = 2;  // new documents: dashed horizontal borders
  gPref[32] = 2;  // and dashed vertical ones
  gPref[35] = gClr[13].ToInt();
  gPref[37] = 12;  // font size
  gPref[43] = fw::HighlightColor();
  gPrefS.fill("");
  gPrefS[10] = "ttxt";
  gPrefS[11] = "osaka";
}

void App::OpenPref() {
  fw::FolderItem folder = fw::SpecialFolder::Preferences().Child(gPrefName);
  if (!folder.Exists()) folder.CreateAsFolder(0700);
}

void App::SavePref() {}

void App::InitShortCut() {
  static const struct { const char* name; int32_t chord; } defaults[8] = {
      {"先頭のセルへ移動", 1139},       // Control + Home
      {"先頭行右端のセルへ移動", 3187},  // Control + Option + Home
      {"最終行左端のセルへ移動", 3191},  // Control + Option + End
      {"最後のセルへ移動", 1143},       // Control + End
      {"上のセルへ移動", 4132},         // Shift + Return
      {"下のセルへ移動", 36},           // Return
      {"左のセルへ移動", 4144},         // Shift + Tab
      {"右のセルへ移動", 48}};          // Tab
  for (int i = 0; i < 8; ++i) {
    gKeyItem[i] = defaults[i].name;
    gKeyCode[i] = defaults[i].chord;
  }
  for (int i = 8; i <= 10; ++i) {
    gKeyItem[i].clear();
    gKeyCode[i] = 0;
  }
}

void App::OpenShortCut() {}

void App::SaveShortCut() {}

void App::ShowPrefDlg() {}

void App::ShowShortCutDlg() {}
