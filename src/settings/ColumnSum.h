#pragma once
// The exact total of a column's cells. Each cell counts by the number its text starts
// with (0 when there is none), added in decimal so that no binary rounding and no
// overflow can creep in: 0.1 and 0.2 make 0.3, and a million cells of eighteen digits
// still add up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DecimalTotal {
 public:
  void Add(std::string_view cell);
  // The total with three decimals, rounded half away from zero ("-0.500", "0.000").
  std::string ThreeDecimals() const;
  // The total as a whole number when it is one, otherwise with the decimals it needs.
  std::string Plain() const;

 private:
  using Digits = std::vector<uint32_t>;  // base 10^9, least significant first
  // The magnitude with its fraction as decimal digits, scale_ of them after the point.
  std::string Magnitude(bool& negative) const;
  void Rescale(int32_t scale);
  Digits positive_, negative_;
  int32_t scale_ = 0;  // decimals both sums carry
};
