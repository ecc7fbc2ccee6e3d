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

}  // namespace

std::optional<std::string> LinkAddress(const std::string& cellText) {
  if (cellText.empty()) return std::nullopt;
  std::string address;
  if (StartsWithNoCase(cellText, "http://") || StartsWithNoCase(cellText, "https://") ||
      StartsWithNoCase(cellText, "ftp://") || StartsWithNoCase(cellText, "mailto:"))
    address = cellText;
  else if (cellText.find('@') != std::string::npos)
    address = "mailto:" + cellText;
  else
    address = "http://" + cellText;
  return fw::CheckedUrl(address, {"http", "https", "ftp", "mailto"});
}
