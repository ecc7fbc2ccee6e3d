// The key assignment file "shortcut": the chords read write a file that reads back as
// the same chords.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prefs/ShortCutFile.h"
#include "support/FuzzShell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = ReadShortCutFile(std::string_view(reinterpret_cast<const char*>(data), size));
  std::array<int32_t, 11> chords{};
  for (size_t i = 0; i < chords.size(); ++i) chords[i] = read[i].value_or(0);
  const auto back = ReadShortCutFile(WriteShortCutFile(chords));
  // The file holds the eight assignable actions; the rest of the table is never stored.
  for (size_t i = 0; i < 8; ++i) fuzz::Check(back[i] == chords[i], "a chord reads back changed");
  return 0;
}
