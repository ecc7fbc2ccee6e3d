// The preferences file "pref": whatever is read writes a file that reads back as the same
// entries, and writes the same bytes again; a folder record among them decodes to what
// it encodes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prefs/PrefFile.h"
#include "support/FuzzShell.h"
#include "util/Encodings.h"
#include "util/StoredPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PrefFileEntries read = ReadPrefFile(std::string_view(reinterpret_cast<const char*>(data), size));
  std::array<int32_t, kPrefNumbers> numbers{};
  std::array<std::string, kPrefStrings> strings;
  for (int i = 0; i < kPrefNumbers; ++i) numbers[i] = read.numbers[i].value_or(0);
  for (int i = 0; i < kPrefStrings; ++i) {
    strings[i] = read.strings[i].value_or("");
    if (IsPrefRecordEntry(i)) {
      if (auto record = DecodeStoredPath(strings[i])) {
        const auto again = DecodeStoredPath(EncodeStoredPath(*record));
        fuzz::Check(again && again->path == record->path && again->device == record->device &&
                        again->inode == record->inode,
                    "a folder record does not decode to what it encodes");
      }
    } else {
      (void)gEncUTF8(strings[i]);
    }
  }
  const PrefFileBytes written = WritePrefFile(numbers, strings);
  fuzz::Check(written.error.empty(), "entries that were read cannot be written");
  const PrefFileEntries back = ReadPrefFile(written.bytes);
  for (int i = 0; i < kPrefNumbers; ++i)
    fuzz::Check(back.numbers[i] == numbers[i], "a number reads back changed");
  for (int i = 0; i < kPrefStrings; ++i)
    fuzz::Check(back.strings[i] == strings[i], "a string reads back changed");
  fuzz::Check(WritePrefFile(numbers, strings).bytes == written.bytes, "the same entries write other bytes");
  return 0;
}
