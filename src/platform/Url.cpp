#include "platform/Url.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace fw {

namespace {
// A mail link fills in a message for the user to send; a field such as "attach=" would
// have the mail program pick up a local file, so only these few are handed on.
void KeepMailFields(QUrl& url) {
  if (!url.hasQuery()) return;
  static const QStringList kKept = {"subject", "body", "cc", "bcc"};
  const QUrlQuery query(url);
  QUrlQuery kept;
  for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
    if (kKept.contains(key, Qt::CaseInsensitive)) kept.addQueryItem(key, value);
  url.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
}
}  // namespace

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
  if (scheme == "mailto") KeepMailFields(url);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace fw
