#pragma once
// Numbers that files keep as decimal text come back as Int32: the text's leading number
// (empty or other text gives 0), its fraction dropped, held within the Int32 range.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/Strings.h"

inline int32_t StoredInt32(std::string_view text) {
  const double v = std::trunc(fw::Val(text));
  if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}
