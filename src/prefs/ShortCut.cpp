// The eight cell-navigation actions: their names, default chords and the file
// "shortcut" that keeps the chords between runs.
#include "app/App.h"
#include "platform/BinaryStream.h"
#include "prefs/GetKeyCode.h"
#include "prefs/PrefFolder.h"
#include "prefs/ShortCutFile.h"
#include "util/Globals.h"

namespace {
constexpr int kActions = 8;
}  // namespace

std::array<std::optional<int32_t>, 11> ReadShortCutFile(std::string_view bytes) {
  std::array<std::optional<int32_t>, 11> chords;
  fw::BinaryStream in{std::string(bytes)};
  in.ReadPString();  // the header says "scut"; nothing depends on it
  const int32_t count = in.ReadInt32();
  for (int64_t i = 0; i < count && !in.ReadError(); ++i) {
    const int32_t chord = in.ReadInt32();
    if (in.ReadError()) break;  // past the end the stream gives 0, the A key
    if (i < static_cast<int64_t>(chords.size())) chords[i] = chord;
  }
  return chords;
}

std::string WriteShortCutFile(const std::array<int32_t, 11>& chords) {
  fw::BinaryStream out;
  out.WritePString("scut");
  out.WriteInt32(kActions);
  for (int i = 0; i < kActions; ++i) out.WriteInt32(chords[i]);
  return out.Data();
}

void App::InitShortCut() {
  static const struct { const char* name; int32_t chord; } defaults[kActions] = {
      {"先頭のセルへ移動", 1139},       // Ctrl + Home
      {"先頭行右端のセルへ移動", 3187},  // Ctrl + Alt + Home
      {"最終行左端のセルへ移動", 3191},  // Ctrl + Alt + End
      {"最後のセルへ移動", 1143},       // Ctrl + End
      {"上のセルへ移動", 4132},         // Shift + Return
      {"下のセルへ移動", 36},           // Return
      {"左のセルへ移動", 4144},         // Shift + Tab
      {"右のセルへ移動", 48}};          // Tab
  for (int i = 0; i < kActions; ++i) {
    gKeyItem[i] = defaults[i].name;
    gKeyCode[i] = defaults[i].chord;
  }
  for (int i = kActions; i <= 10; ++i) {
    gKeyItem[i].clear();
    gKeyCode[i] = 0;
  }
}

void App::OpenShortCut() {
  fw::FolderItem file = PrefFolder().Child("shortcut");
  if (!file.Exists() || file.Length() > kMaxPrefFileBytes) return;
  auto stream = fw::BinaryStream::Open(file);
  if (!stream) return;  // the defaults stay
  const auto chords = ReadShortCutFile(stream->Data());
  stream->Close();
  for (size_t i = 0; i < chords.size(); ++i)
    if (chords[i]) gKeyCode[i] = *chords[i];
}

void App::SaveShortCut() {
  if (!PrefFolder().Directory()) return;
  SavePrefFolderFile("shortcut", WriteShortCutFile(gKeyCode));
}

std::string App::ShowShortCutDlgDecode(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(gKeyCode.size()) ? gKeyCodeText(gKeyCode[index]) : "";
}
