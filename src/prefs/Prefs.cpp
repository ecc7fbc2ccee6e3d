// The application preferences: their defaults, the repair of the document defaults
// after a file was read, the two fixed colour tables, and the file "pref".
#include "app/App.h"
#include "platform/BinaryStream.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolder.h"
#include "platform/System.h"
#include "prefs/PrefFile.h"
#include "prefs/PrefFolder.h"
#include "util/Encodings.h"
#include "util/Globals.h"
#include "util/StoredPaths.h"

namespace {

const char* const kDefaultFont = "osaka";
const char* const kNoPrefFile = "初期設定ファイルがありません。デフォルトの設定で起動します。";
const char* const kLocationLost = "必要なファイルの所在が不明なので、処理を続行できません。";

// The defaults new documents take; also what a file without them is repaired to.
void SetDocumentDefaults() {
  gPref[31] = 2;  // dashed horizontal borders
  gPref[32] = 2;  // dashed vertical borders
  gPref[33] = 0;  // no row colouring
  gPref[34] = 0;  // of odd rows
  gPref[35] = gClr[13].ToInt();
  gPref[36] = 0;  // white and grey header
  gPref[37] = 12;
  gPrefS[11] = kDefaultFont;
}

}  // namespace

void App::InitColor() {
  static const int table[21][3] = {
      {0, 0, 0},       {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {0, 255, 0},
      {0, 0, 255},     {0, 255, 255},   {255, 0, 255},   {255, 255, 0},   {0, 0, 0},
      {127, 127, 127}, {154, 154, 154}, {191, 191, 191}, {237, 243, 254}, {0, 0, 0},
      {0, 0, 0},       {255, 200, 200}, {200, 255, 200}, {255, 255, 245}, {0, 0, 0},
      {0, 0, 0}};
  for (int i = 1; i <= 20; ++i) gClr[i] = Color(table[i][0], table[i][1], table[i][2]);
}

void App::InitColorTxt() {
  static const int table[8][3] = {{0, 0, 0},   {255, 100, 2}, {221, 8, 6},   {242, 8, 132},
                                  {2, 171, 234}, {0, 0, 212},  {0, 100, 17}, {86, 44, 5}};
  for (int i = 0; i < 8; ++i) gClrTxt[i] = Color(table[i][0], table[i][1], table[i][2]);
  for (int i = 8; i <= 15; ++i) gClrTxt[i] = Color(255, 255, 255);
}

void App::InitPref() {
  for (int i = 0; i <= 9; ++i) gPref[i] = 0;
  for (int i = 10; i <= 19; ++i) gPref[i] = 1;
  for (int i = 20; i <= 30; ++i) gPref[i] = 0;
  for (int i = 38; i <= 42; ++i) gPref[i] = 0;
  for (int i = 44; i <= 50; ++i) gPref[i] = 0;
  gPrefS.fill("");
  gPrefS[10] = "ttxt";
  SetDocumentDefaults();
  gPref[43] = fw::HighlightColor();
}

void App::OpenPrefDefault() {
  if (gPref[31] == 0) SetDocumentDefaults();
  if (gPref[42] == 0 && gPref[43] == 0) gPref[43] = fw::HighlightColor();
}

void App::OpenPref() {
  fw::FolderItem folder = PrefFolder();
  if (!folder.Exists()) {
    // A first start: the folder is made for the files written at quit, silently.
    fw::FolderItem base = fw::SpecialFolder::Preferences();
    if (!base.Exists()) base.CreateAsFolder(0700);
    folder.CreateAsFolder(0700);
    return;
  }
  fw::FolderItem file = folder.Child("pref");
  if (!file.Exists()) {
    fw::MsgBox(kNoPrefFile);
    return;
  }
  // The program writes a few kilobytes; anything far larger is no file of ours.
  if (file.Length() > kMaxPrefFileBytes) return;
  auto stream = fw::BinaryStream::Open(file);
  if (!stream) return;  // unreadable: the defaults stay, and quit tries to write anew
  const PrefFileEntries entries = ReadPrefFile(stream->Data());
  stream->Close();

  for (int i = 0; i < kPrefNumbers; ++i)
    if (entries.numbers[i]) gPref[i] = *entries.numbers[i];
  for (int i = 0; i < kPrefStrings; ++i) {
    if (!entries.strings[i]) continue;
    // The writer keeps UTF-8 for text Shift-JIS lacks; the guess takes either back.
    gPrefS[i] = IsPrefRecordEntry(i) ? *entries.strings[i] : gEncUTF8(*entries.strings[i]);
  }
  for (int i = 17; i <= 19; ++i) {
    if (gPrefS[i].empty()) continue;
    gPrefS[i] = gAbsPath_dc(gPrefS[i], false);
    if (gPrefS[i].empty()) fw::MsgBox(kLocationLost);
  }
  OpenPrefDefault();
}

void App::SavePref() {
  if (!PrefFolder().Directory()) return;
  std::array<std::string, kPrefStrings> stored;
  for (int i = 0; i < kPrefStrings; ++i) {
    if (IsPrefRecordEntry(i)) stored[i] = gAlsPath_dc(gPrefS[i]);
    else if (i == 20) stored[i] = gPrefS[i];  // a spare entry, kept byte for byte
    else stored[i] = gEncSJIS(gPrefS[i]);
  }
  const PrefFileBytes file = WritePrefFile(gPref, stored);
  if (!file.error.empty()) {
    ShowPrefFileNotSaved("pref", file.error);
    return;
  }
  SavePrefFolderFile("pref", file.bytes);
}
