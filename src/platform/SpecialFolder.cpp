#include "platform/SpecialFolder.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// Relative values are ignored, as the desktop's base-directory rules ask.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : "";
}

std::string HomePath() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The configuration, data and state folders may not exist yet on a fresh account; they are
// made private, as the base-directory rules ask.
FolderItem Ensured(const std::string& path) {
  FolderItem folder(path);
  if (!folder.Exists()) {
    std::string partial;
    size_t i = 1;
    while (i <= path.size()) {
      size_t j = path.find('/', i);
      if (j == std::string::npos) j = path.size();
      partial = path.substr(0, j);
      mkdir(partial.c_str(), 0700);
      i = j + 1;
    }
  }
  return folder;
}

// A user folder such as Documents, when the desktop names one; else home.
FolderItem UserFolder(QStandardPaths::StandardLocation location) {
  QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) return SpecialFolder::Home();
  return FolderItem(path.toStdString());
}

}  // namespace

namespace SpecialFolder {

FolderItem Preferences() {
  std::string base = AbsoluteEnv("XDG_CONFIG_HOME");
  return Ensured(base.empty() ? HomePath() + "/.config" : base);
}

FolderItem ApplicationSupport() {
  std::string base = AbsoluteEnv("XDG_DATA_HOME");
  return Ensured(base.empty() ? HomePath() + "/.local/share" : base);
}

FolderItem State() {
  std::string base = AbsoluteEnv("XDG_STATE_HOME");
  return Ensured(base.empty() ? HomePath() + "/.local/state" : base);
}

FolderItem Temporary() {
  std::string base = AbsoluteEnv("TMPDIR");
  return FolderItem(base.empty() ? "/tmp" : base);
}

FolderItem Home() { return FolderItem(HomePath()); }
FolderItem Documents() { return UserFolder(QStandardPaths::DocumentsLocation); }
FolderItem Desktop() { return UserFolder(QStandardPaths::DesktopLocation); }

}  // namespace SpecialFolder

namespace {
// Names in a shared folder must not be guessable, nor contain a "/".
std::string SafePrefix(const std::string& prefix) {
  std::string out;
  for (char c : prefix) out += c == '/' ? '_' : c;
  return out;
}
}  // namespace

FolderItem MakeTemporaryFolder(const std::string& prefix) {
  std::string pattern = SpecialFolder::Temporary().AbsolutePath() + "/" + SafePrefix(prefix) + "XXXXXX";
  if (!mkdtemp(pattern.data())) return FolderItem();
  return FolderItem(pattern);
}

FolderItem MakeTemporaryFile(const std::string& prefix, const FolderItem& folder) {
  FolderItem where = folder.IsValid() ? folder : SpecialFolder::Temporary();
  std::string pattern = where.AbsolutePath() + "/" + SafePrefix(prefix) + "XXXXXX";
  // mkostemp opens with O_CREAT | O_EXCL and mode 0600.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return FolderItem();
  close(fd);
  return FolderItem(pattern);
}

}  // namespace fw
