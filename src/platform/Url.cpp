#include "platform/Url.h"

#include <QString>
#include <QUrl>

#include <algorithm>

namespace fw {

std::optional<std::string> CheckedUrl(const std::string& text,
                                      const std::vector<std::string>& schemes) {
  // Control characters would be percent-encoded by a tolerant parser and could smuggle
  // line breaks or escapes into whatever handles the address; refuse them outright.
  if (std::any_of(text.begin(), text.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; }))
    return std::nullopt;
  QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  const std::string scheme = url.scheme().toLower().toStdString();
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return std::nullopt;
  if (scheme != "mailto" && url.host().isEmpty()) return std::nullopt;
  return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace fw
