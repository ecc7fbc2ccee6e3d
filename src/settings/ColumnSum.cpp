/*
 * Keeps an exact signed total of numbers parsed from cell text. Positive and negative cells are
 * summed separately as vectors of base-10^9 limbs, both at one common scale (decimals carried),
 * and that scale only grows. Add rescales both sums when a cell brings more decimals. The
 * formatters subtract the smaller sum from the larger to get the sign and the magnitude, then
 * place the point.
 */
#include "settings/ColumnSum.h"

#include <algorithm>
#include <cmath>

#include "platform/Strings.h"

namespace {

constexpr uint32_t kBase = 1000000000;
// Exponents beyond this are taken at this size; no cell means such a number.
constexpr int32_t kMaxExponent = 400;

using Digits = std::vector<uint32_t>;

void AddTo(Digits& sum, const Digits& add) {
  if (sum.size() < add.size()) sum.resize(add.size(), 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < sum.size(); ++i) {
    uint64_t v = uint64_t{sum[i]} + (i < add.size() ? add[i] : 0) + carry;
    sum[i] = static_cast<uint32_t>(v % kBase);
    carry = v / kBase;
    // Once add's limbs are used up and no carry is left, the higher limbs of sum cannot change.
    if (!carry && i >= add.size()) break;
  }
  if (carry) sum.push_back(static_cast<uint32_t>(carry));
}

void MultiplyPow10(Digits& d, int32_t n) {
  while (n > 0) {
    // At most nine powers of ten per pass keep limb × factor + carry below 2^64.
    const int32_t step = std::min(n, 9);
    uint64_t factor = 1;
    for (int32_t i = 0; i < step; ++i) factor *= 10;
    uint64_t carry = 0;
    for (uint32_t& limb : d) {
      uint64_t v = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(v % kBase);
      carry = v / kBase;
    }
    if (carry) d.push_back(static_cast<uint32_t>(carry));
    n -= step;
  }
}

void Trim(Digits& d) {
  while (!d.empty() && d.back() == 0) d.pop_back();
}

int Compare(Digits a, Digits b) {
  Trim(a);
  Trim(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a - b for a >= b.
Digits Subtract(Digits a, const Digits& b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t v = int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
    borrow = v < 0;
    if (v < 0) v += kBase;
    a[i] = static_cast<uint32_t>(v);
  }
  Trim(a);
  return a;
}

Digits FromDecimal(std::string_view digits) {
  Digits d;
  for (size_t end = digits.size(); end > 0;) {
    // Takes groups of nine digits from the right, so "1234567890" becomes the limbs {234567890,
    // 1}.
    const size_t begin = end >= 9 ? end - 9 : 0;
    uint32_t limb = 0;
    for (size_t i = begin; i < end; ++i) limb = limb * 10 + static_cast<uint32_t>(digits[i] - '0');
    d.push_back(limb);
    end = begin;
  }
  Trim(d);
  return d;
}

std::string ToDecimal(Digits d) {
  Trim(d);
  if (d.empty()) return "0";
  std::string s = std::to_string(d.back());
  for (size_t i = d.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(d[i]);
    s += std::string(9 - limb.size(), '0') + limb;
  }
  return s;
}

// Adds one to a string of decimal digits.
std::string Increment(std::string s) {
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] != '9') {
      ++s[i];
      return s;
    }
    s[i] = '0';
  }
  // Only reached when every digit was 9: "999" becomes "1000".
  return "1" + s;
}

}  // namespace

void DecimalTotal::Rescale(int32_t scale) {
  // The scale never shrinks, so decimals already added stay exact.
  if (scale <= scale_) return;
  MultiplyPow10(positive_, scale - scale_);
  MultiplyPow10(negative_, scale - scale_);
  scale_ = scale;
}

void DecimalTotal::Add(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && s[i] == '&') {
    // "&h", "&o" and "&b" numbers are whole; the framework reads them.
    const double v = fw::Val(s);
    const double magnitude = std::fabs(v);
    // Only nonzero whole magnitudes that fit a uint64 are added, with any fraction truncated;
    // zero, NaN and larger values add nothing.
    if (magnitude > 0 && magnitude < 1e19) {
      const Digits d = FromDecimal(std::to_string(static_cast<uint64_t>(magnitude)));
      Digits scaled = d;
      MultiplyPow10(scaled, scale_);
      AddTo(v < 0 ? negative_ : positive_, scaled);
    }
    return;
  }
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  std::string digits;
  int32_t fraction = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      digits += s[i++];
      ++fraction;
    }
  }
  // Text with no digits before or after a point, such as "abc" or "-.", adds nothing.
  if (digits.empty()) return;
  // The test (s[i] | 0x20) accepts both 'e' and 'E'. An exponent moves the point: "1.5e2" has
  // digits "15" and fraction 1 − 2 = −1, so one zero is appended below, giving 150 with no
  // decimals.
  if (i < s.size() && (s[i] | 0x20) == 'e') {
    size_t j = i + 1;
    bool negativeExp = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExp = s[j++] == '-';
    int32_t exponent = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      // The cap keeps the running exponent from overflowing int32.
      exponent = std::min(kMaxExponent, exponent * 10 + (s[j] - '0'));
      ++j;
    }
    fraction += negativeExp ? exponent : -exponent;
  }
  if (fraction < 0) {
    digits.append(static_cast<size_t>(-fraction), '0');
    fraction = 0;
  }
  Rescale(fraction);
  Digits d = FromDecimal(digits);
  if (d.empty()) return;
  // With scale_ 3, "1.5" has digits 15 and fraction 1, so it is added as 15 × 10^2 = 1500, which
  // is read as 1.500.
  MultiplyPow10(d, scale_ - fraction);
  AddTo(minus ? negative_ : positive_, d);
}

std::string DecimalTotal::Magnitude(bool& negative) const {
  const int c = Compare(positive_, negative_);
  negative = c < 0;
  Digits diff = c >= 0 ? Subtract(positive_, negative_) : Subtract(negative_, positive_);
  std::string s = ToDecimal(diff);
  // Pads so that at least one digit stands before the point: scale 3 and magnitude 5 give "0005",
  // read as 0.005.
  if (static_cast<int32_t>(s.size()) <= scale_) s.insert(0, static_cast<size_t>(scale_) + 1 - s.size(), '0');
  return s;
}

std::string DecimalTotal::ThreeDecimals() const {
  bool negative = false;
  std::string s = Magnitude(negative);
  std::string whole = s.substr(0, s.size() - static_cast<size_t>(scale_));
  std::string fraction = s.substr(s.size() - static_cast<size_t>(scale_));
  // Only the fourth decimal decides. Rounding the magnitude and adding the sign afterwards makes
  // the rounding go half away from zero.
  const bool roundUp = fraction.size() > 3 && fraction[3] >= '5';
  fraction.resize(3, '0');
  std::string kept = whole + fraction;
  // Rounding carries across the point: 0.9995 keeps "0999", which becomes "1000" and prints as
  // 1.000.
  if (roundUp) kept = Increment(kept);
  whole = kept.substr(0, kept.size() - 3);
  fraction = kept.substr(kept.size() - 3);
  // A total that rounds to zero prints without a minus sign.
  const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
  return (negative && !zero ? "-" : "") + whole + "." + fraction;
}

std::string DecimalTotal::Plain() const {
  bool negative = false;
  std::string s = Magnitude(negative);
  std::string whole = s.substr(0, s.size() - static_cast<size_t>(scale_));
  std::string fraction = s.substr(s.size() - static_cast<size_t>(scale_));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const bool zero = whole == "0" && fraction.empty();
  return (negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}
