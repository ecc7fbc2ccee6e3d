#pragma once
// A colour as the program stores and passes it: three components from 0 to 255. The
// Int32 form red*65536 + green*256 + blue is what preferences, documents and settings
// keep on disk.
#include <cstdint>

struct Color {
  int r = 0, g = 0, b = 0;

  constexpr Color() = default;
  constexpr Color(int red, int green, int blue) : r(red), g(green), b(blue) {}

  // Only the low 24 bits of a stored integer mean anything; whatever a damaged file
  // puts above them is dropped.
  static constexpr Color FromInt(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value) & 0xFFFFFFu;
    return Color(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF),
                 static_cast<int>(v & 0xFF));
  }
  constexpr int32_t ToInt() const { return r * 65536 + g * 256 + b; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};
