// Preferences, colour tables and key assignments as far as start-up and quit need them
// today: the defaults the rest of the program reads, and the preferences folder. The
// files "pref" and "shortcut" and the dialogs belong here too and are still to come.
#include "app/App.h"
#include "platform/SpecialFolder.h"
#include "util/Globals.h"

void App::InitColor() {
  gClr[13] = Color(237, 243, 254);  // the row background of new documents
}

void App::InitColorTxt() {}

void App::InitPref() {
  gPref.fill(0);
  gPref[10] = 1;  // caution dialogs beep
  gPrefS.fill("");
}

void App::OpenPref() {
  fw::FolderItem folder = fw::SpecialFolder::Preferences().Child(gPrefName);
  if (!folder.Exists()) folder.CreateAsFolder(0700);
}

void App::SavePref() {}

void App::InitShortCut() {}

void App::OpenShortCut() {}

void App::SaveShortCut() {}

void App::ShowPrefDlg() {}

void App::ShowShortCutDlg() {}
