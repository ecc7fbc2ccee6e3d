/*
 * Converts the preferences file to and from entry arrays. ReadPrefFile follows the layout count by
 * count and stops at the first failed read, so every entry after that point stays empty.
 * WritePrefFile writes the same layout from full arrays, and on failure it returns the error text
 * instead of bytes.
 */
#include "prefs/PrefFile.h"

#include <cmath>
#include <limits>

#include "platform/BinaryStream.h"
#include "platform/Strings.h"

namespace {
const std::string kTooLong = "設定の文字列が255バイトを超えています。";
}  // namespace

int32_t PrefNumberValue(std::string_view text) {
  const double value = std::trunc(fw::Val(text));
  // NaN gives 0. The clamps below keep the cast to int32_t in range, so 3e10 becomes 2147483647.
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

PrefFileEntries ReadPrefFile(std::string_view bytes) {
  PrefFileEntries entries;
  fw::BinaryStream in{std::string(bytes)};
  in.ReadPString();  // the header says "pref"; nothing depends on it
  const int32_t numberCount = in.ReadInt32();
  if (in.ReadError()) return entries;
  // Each entry takes at least one byte, so the end of the file bounds every loop.
  for (int64_t i = 0; i < numberCount; ++i) {
    const std::string text = in.ReadPString();
    if (in.ReadError()) return entries;
    // Numbers past kPrefNumbers are still read, so that the string count after them is found in
    // its place.
    if (i < kPrefNumbers) entries.numbers[i] = PrefNumberValue(text);
  }
  const int32_t stringCount = in.ReadInt32();
  if (in.ReadError()) return entries;
  for (int64_t i = 0; i < stringCount; ++i) {
    std::string value;
    if (IsPrefRecordEntry(static_cast<int>(i))) {
      const int32_t length = in.ReadInt32();
      // A negative length, or one longer than the bytes left, ends the read and leaves this string
      // and every later one empty.
      if (in.ReadError() || length < 0 || length > in.Length() - in.Position()) return entries;
      value = in.Read(length);
    } else {
      value = in.ReadPString();
      if (in.ReadError()) return entries;
    }
    if (i < kPrefStrings) entries.strings[i] = std::move(value);
  }
  return entries;
}

PrefFileBytes WritePrefFile(const std::array<int32_t, kPrefNumbers>& numbers,
                            const std::array<std::string, kPrefStrings>& strings) {
  fw::BinaryStream out;
  out.WritePString("pref");
  out.WriteInt32(kPrefNumbers);
  for (int32_t value : numbers) out.WritePString(std::to_string(value));
  out.WriteInt32(kPrefStrings);
  for (int i = 0; i < kPrefStrings; ++i) {
    if (IsPrefRecordEntry(i)) {
      out.WriteInt32(static_cast<int32_t>(strings[i].size()));
      out.Write(strings[i]);
    } else if (!out.WritePString(strings[i])) {
      // A cut text would come back as some other setting.
      return {std::string(), kTooLong};
    }
  }
  // An empty error marks success.
  return {out.Data(), std::string()};
}
