/*
 * Decides whether a path fits a FileType: first by its stored Mac type, compared without case,
 * then by the text after the last dot of its name against ExtensionList.
 */
#include "platform/FileType.h"

#include <QString>

#include "platform/FolderItem.h"

namespace fw {

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool FileType::Accepts(const std::string& path) const {
  if (MacType == "????") return true;
  FolderItem file(path);
  if (!MacType.empty()) {
    std::string type = file.MacType();
    if (!type.empty() && SameIgnoringCase(type, MacType)) return true;
  }
  std::string name = file.Name();
  size_t dot = name.rfind('.');
  // "archive.tar.gz" tests only "gz"; a name without a dot never matches by extension.
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  for (const auto& wanted : ExtensionList())
    if (SameIgnoringCase(extension, wanted)) return true;
  return false;
}

}  // namespace fw
