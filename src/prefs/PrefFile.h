#pragma once
// The bytes of the preferences file "pref": a Pascal string header, the count of
// numbers and each number as Pascal decimal text, the count of strings, then Pascal
// strings, except entries 17 to 19, which are stored-path records behind an Int32
// byte count. The codec knows nothing of the arrays in memory or of encodings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int kPrefNumbers = 51;
constexpr int kPrefStrings = 21;

inline bool IsPrefRecordEntry(int index) { return index >= 17 && index <= 19; }

// What a file held: an entry is empty where the file ended, or was damaged, before it.
// Entries past the arrays are read over and dropped, so the later ones stay in line.
struct PrefFileEntries {
  std::array<std::optional<int32_t>, kPrefNumbers> numbers;
  std::array<std::optional<std::string>, kPrefStrings> strings;  // bytes as stored
};
PrefFileEntries ReadPrefFile(std::string_view bytes);

// The file for these entries; strings hold the bytes to store (records for 17 to 19).
// Fails, saying why, when a string is longer than its 255-byte entry can hold.
struct PrefFileBytes {
  std::string bytes;
  std::string error;  // empty on success
};
PrefFileBytes WritePrefFile(const std::array<int32_t, kPrefNumbers>& numbers,
                            const std::array<std::string, kPrefStrings>& strings);

// The whole number a stored number text starts with: "-1" is -1, "" and text that
// is no number are 0, values beyond 32 bits stop at the nearest end.
int32_t PrefNumberValue(std::string_view text);
