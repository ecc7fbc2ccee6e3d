#pragma once
// Looks for one piece of text in many texts, letter case ignored as InStr ignores it
// (simple Unicode case folding, character by character). The piece is prepared once,
// so a search over a whole grid makes no allocation per cell: a cell that lacks every
// spelling of the piece's first character is passed over at memory-search speed.
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TextFinder {
 public:
  explicit TextFinder(std::string_view needle);

  // True when `hay` holds the piece; an empty piece is in no text.
  bool In(std::string_view hay) const;

 private:
  bool MatchesAt(std::string_view hay, size_t at) const;

  std::string needle_;
  bool fold_ = false;
  // The case-folded characters of the piece after its first one.
  std::vector<int> rest_;
  // Every UTF-8 spelling of a character that folds to the piece's first one.
  std::vector<std::string> firsts_;
};

}  // namespace fw
