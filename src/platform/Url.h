#pragma once
// Checking an address before it goes to the desktop's opener.
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The address in its encoded form when a strict URL parser accepts it, it holds no
// control character and its scheme is one of `schemes` (lower case); nothing otherwise.
std::optional<std::string> CheckedUrl(const std::string& text,
                                      const std::vector<std::string>& schemes);

}  // namespace fw
