#pragma once
// Under the old import rules the user may tick any of comma, tab and space as
// separators. These turn one line into a line with a single separator, which the
// import then cuts plainly; only the characters 44, 9 and 32 ever separate.
#include <array>
#include <string>
#include <string_view>

// Flags: [0] comma, [1] tab, [2] space. `separator` is set whenever a flag is on and
// left alone otherwise. With `escapedComma`, "＼," "\," and "¥," become "¥，", which
// holds no comma, before anything else.
std::string gReduceSpace(std::string_view line, const std::array<bool, 3>& flags, std::string& separator,
                         bool escapedComma);
// Runs of spaces collapsed to one, leading and trailing spaces gone.
std::string gReduceSpace2(std::string_view text);
// Every escaped comma replaced by "¥，".
std::string gReduceSpaceES(std::string_view text);
