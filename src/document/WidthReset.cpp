/*
 * Converts column widths between text and numbers: a typed width is checked strictly, widths are
 * joined with any separator, and a recorded list is laid over the current widths column by column.
 */
#include "document/WidthReset.h"

#include "platform/Strings.h"
#include "util/Globals.h"

const char* const kResetWidthRefused = "列幅は1〜32767の整数で入力して下さい。";

std::optional<int32_t> ParseResetWidth(std::string_view text) {
  std::string trimmed = fw::Trim(text);
  // At most five digits keeps the value under 100000, so the sum below cannot overflow before the
  // range check.
  if (trimmed.empty() || trimmed.size() > 5) return std::nullopt;
  int32_t value = 0;
  for (char ch : trimmed) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value < kResetWidthMin || value > kResetWidthMax) return std::nullopt;
  return value;
}

std::string JoinWidths(const std::vector<int32_t>& widths, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(widths[i]);
  }
  return text;
}

std::vector<int32_t> WidthsFromList(std::string_view list, const std::vector<int32_t>& current) {
  std::vector<int32_t> widths = current;
  std::vector<std::string> fields = fw::Split(list, gUsep2);
  for (size_t i = 0; i < widths.size() && i < fields.size(); ++i) {
    double value = fw::Val(fields[i]);
    // A fraction such as 12.7 is cut to 12.
    if (value >= 1 && value <= kResetWidthMax) widths[i] = static_cast<int32_t>(value);
  }
  return widths;
}
