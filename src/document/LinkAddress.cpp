#include "document/LinkAddress.h"

#include <cctype>

#include "platform/Url.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Whether the text names a scheme of its own: ASCII letters, then ":" and a "/" or a
// letter ("file:", "javascript:", "smb://"). A host with a port ("localhost:8080") or
// a dotted name before the colon ("example.com:8080/x") names none.
bool HasOwnScheme(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
  if (i == 0 || i + 1 >= text.size() || text[i] != ':') return false;
  const unsigned char next = static_cast<unsigned char>(text[i + 1]);
  return next == '/' || std::isalpha(next);
}

}  // namespace

std::optional<std::string> LinkAddress(const std::string& cellText) {
  if (cellText.empty()) return std::nullopt;
  std::string address;
  if (StartsWithNoCase(cellText, "http://") || StartsWithNoCase(cellText, "https://") ||
      StartsWithNoCase(cellText, "ftp://") || StartsWithNoCase(cellText, "mailto:"))
    address = cellText;
  else if (HasOwnScheme(cellText))
    return std::nullopt;  // prefixing "http://" would open something else than it names
  else if (cellText.find('@') != std::string::npos)
    address = "mailto:" + cellText;
  else
    address = "http://" + cellText;
  return fw::CheckedUrl(address, {"http", "https", "ftp", "mailto"});
}
