#pragma once
// Looks for one search text in many texts, letter case ignored as InStr ignores it
// (simple Unicode case folding, character by character). The search text is prepared
// once, so a search over a whole grid makes no allocation per cell: a cell that holds
// no spelling of the search text's first character is passed over at memory-search
// speed.
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TextFinder {
 public:
  explicit TextFinder(std::string_view needle);

  // True when `hay` holds the search text; an empty search text is in no text.
  bool In(std::string_view hay) const;

 private:
  bool MatchesAt(std::string_view hay, size_t at) const;

  std::string needle_;
  bool fold_ = false;
  // The case-folded characters of the search text after its first one.
  std::vector<int> rest_;
  // Every UTF-8 spelling of a character that folds to the search text's first one.
  std::vector<std::string> firsts_;
};

}  // namespace fw
