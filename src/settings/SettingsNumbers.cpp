/*
 * Turns a double into Int32 by dropping its fraction; NaN gives 0.
 */
#include "settings/SettingsNumbers.h"

#include <cmath>
#include <limits>

#include "platform/Strings.h"

int32_t NumberToInt32(double value) {
  if (std::isnan(value)) return 0;
  value = std::trunc(value);
  // Out-of-range values are held at the ends: 3e9 gives 2147483647.
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t TextToInt32(std::string_view text) { return NumberToInt32(fw::Val(text)); }
