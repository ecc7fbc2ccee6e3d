#pragma once
// Turning a link cell's text into the address the desktop opens.
#include <optional>
#include <string>

// The address for a link cell's text: unchanged when it starts with one of the four
// schemes a link cell may use, "mailto:" in front when it holds "@", else "http://" in
// front. Nothing for an empty text, for a text that starts with any other scheme
// ("file:", "javascript:"), and for a result that is not a well-formed web or mail
// address, so a cell can never make the desktop open anything else.
std::optional<std::string> LinkAddress(const std::string& cellText);
