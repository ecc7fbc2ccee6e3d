/*
 * Implements FolderItem, a file or folder named by an absolute, normalized path, over POSIX calls.
 * Each operation that can fail records errno in lastError_ through Fail or Succeed, whose false or
 * true it returns, so a caller reads the code after a failure. Mac type, creator, a settable
 * creation date and numbered resources are kept as extended attributes in the user namespace. Free
 * functions delete a tree, check folder ownership, copy user attributes and open a file through a
 * launch hook that can replace the desktop's default.
 */
#include "platform/FolderItem.h"
#include "platform/RegularFile.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fw {

namespace {

// Attribute names for type, creator and stored creation date; every name here lies in the user
// namespace, which CopyExtendedAttributes copies.
const char kTypeAttr[] = "user.zelvo.type";
const char kCreatorAttr[] = "user.zelvo.creator";
const char kCreatedAttr[] = "user.zelvo.created";  // nanoseconds since the epoch, decimal

// Expects a non-empty path, which the constructor ensures. With working folder "/home/u",
// "a/./b//c" becomes "/home/u/a/b/c"; "/./" leaves nothing and becomes "/".
std::string Normalize(const std::string& raw) {
  std::string path = raw;
  if (path.front() != '/') {
    // getcwd with a null buffer allocates the result, which is freed below; on failure the root
    // stands in.
    char* cwd = getcwd(nullptr, 0);
    path = std::string(cwd ? cwd : "/") + "/" + path;
    std::free(cwd);
  }
  // Drop empty and "." components; ".." stays, as the file system resolves it.
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string_view part(path.data() + i, j - i);
    if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
    i = j + 1;
  }
  return out.empty() ? "/" : out;
}

// One path component only: no separator, no NUL, and not "." or "..".
bool ValidName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

FileTime FromTimespec(std::int64_t sec, std::int64_t nsec) {
  // The sum is cast to FileTime's own duration, dropping any finer part.
  return FileTime(std::chrono::duration_cast<FileTime::duration>(std::chrono::seconds(sec) +
                                                                 std::chrono::nanoseconds(nsec)));
}

std::int64_t ToNanoseconds(FileTime t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The attribute for resource type "ICON" with id 128 ends in ".ICON.128", one attribute per type
// and id.
std::string ResourceAttr(const std::string& type, int id) {
  return "user.zelvo.rsrc." + type + "." + std::to_string(id);
}

// Empty until SetLaunchHook installs one; LaunchFile checks it first.
LaunchHook& TheLaunchHook() {
  static LaunchHook hook;
  return hook;
}

}  // namespace

FolderItem::FolderItem(const std::string& path) {
  // An empty path or one with an embedded NUL leaves path_ empty, an invalid item every call
  // refuses.
  if (!path.empty() && path.find('\0') == std::string::npos) path_ = Normalize(path);
}

bool FolderItem::Fail(int code) const {
  lastError_ = code;
  return false;
}

bool FolderItem::Succeed() const {
  lastError_ = 0;
  return true;
}

bool FolderItem::Exists() const {
  struct stat st;
  // lstat, so a dangling symbolic link still exists.
  return IsValid() && lstat(path_.c_str(), &st) == 0;
}

bool FolderItem::Directory() const {
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder.
  return IsValid() && stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FolderItem FolderItem::Child(const std::string& name) const {
  if (!IsValid() || !ValidName(name)) return FolderItem();
  // An invalid name gives an invalid item; the root case avoids "//name".
  return FolderItem(path_ == "/" ? "/" + name : path_ + "/" + name);
}

FolderItem FolderItem::Parent() const {
  if (!IsValid() || path_ == "/") return FolderItem();
  size_t slash = path_.rfind('/');
  // "/a" has its slash at 0 and gets "/" as parent; the root has none.
  return FolderItem(slash == 0 ? "/" : path_.substr(0, slash));
}

std::string FolderItem::Name() const {
  if (!IsValid() || path_ == "/") return "";
  return path_.substr(path_.rfind('/') + 1);
}

std::string FolderItem::DisplayName() const {
  if (path_ == "/") return "/";
  std::string name = Name();
  // Bytes that are not valid UTF-8 come back as replacement characters, while Name keeps the raw
  // bytes.
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

std::vector<FolderItem> FolderItem::Items() const {
  std::vector<FolderItem> items;
  if (!IsValid()) return items;
  DIR* dir = opendir(path_.c_str());
  if (!dir) {
    Fail(errno);
    return items;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // "." and ".." are skipped, so only real entries are listed.
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // Sorted by byte value, so the order does not depend on the directory's own.
  std::sort(names.begin(), names.end());
  // Built through Child, so each entry carries a full path.
  for (const auto& name : names) items.push_back(Child(name));
  Succeed();
  return items;
}

bool FolderItem::CreateAsFolder(unsigned mode) {
  if (!IsValid()) return Fail(EINVAL);
  // The mode passes through the process umask as mkdir applies it.
  return mkdir(path_.c_str(), mode) == 0 ? Succeed() : Fail(errno);
}

bool FolderItem::Delete() {
  struct stat st;
  // lstat, so a symbolic link is removed itself and its target stays.
  if (!IsValid() || lstat(path_.c_str(), &st) != 0) return Fail(IsValid() ? errno : EINVAL);
  // rmdir removes only an empty folder; DeleteTree removes contents.
  int rc = S_ISDIR(st.st_mode) ? rmdir(path_.c_str()) : unlink(path_.c_str());
  return rc == 0 ? Succeed() : Fail(errno);
}

bool FolderItem::Rename(const std::string& newName) {
  // An invalid new name yields an invalid target, failing with EINVAL below.
  FolderItem target = Parent().Child(newName);
  if (!IsValid() || !target.IsValid()) return Fail(EINVAL);
  // Renaming to the current name succeeds without touching the disk.
  if (target == *this) return Succeed();
  const char* from = path_.c_str();
  const char* to = target.path_.c_str();
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
    *this = target;
    return Succeed();
  }
  int code = errno;
  // These codes mean the no-replace flag is unsupported; any other failure is final.
  if (code != EINVAL && code != ENOSYS && code != ENOTSUP) return Fail(code);
  // Some file systems lack the no-replace rename. A hard link fails when the name is
  // taken, which gives the same guarantee for files.
  if (link(from, to) == 0) {
    // The new name exists and the old cannot go, so the new link is undone and only the old name
    // remains.
    if (unlink(from) != 0) {
      code = errno;
      unlink(to);
      return Fail(code);
    }
    *this = target;
    return Succeed();
  }
  code = errno;
  // The name is taken, so nothing is renamed.
  if (code == EEXIST) return Fail(code);
  if (!Directory()) return Fail(code);
  // Folders cannot be linked; check first and accept the small window.
  if (target.Exists()) return Fail(EEXIST);
  if (rename(from, to) != 0) return Fail(errno);
  *this = target;
  return Succeed();
}

bool FolderItem::CopyTo(const FolderItem& destination) const {
  if (!IsValid() || !destination.IsValid()) return Fail(EINVAL);
  int in = OpenRegularFile(path_);
  if (in < 0) return Fail(errno);
  struct stat st;
  // A folder opened for reading is refused with EISDIR.
  int statCode = fstat(in, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (statCode) {
    close(in);
    return Fail(statCode);
  }
  // O_EXCL never overwrites an existing destination; the permission bits of the source are kept.
  int out = open(destination.path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                 st.st_mode & 07777);
  if (out < 0) {
    int code = errno;
    close(in);
    return Fail(code);
  }
  int code = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    // A read or write cut short by a signal is retried; short writes loop until the whole chunk is
    // out.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        code = errno;
        break;
      }
      done += w;
    }
    if (code) break;
  }
  if (!code) {
    // Access and modification times are copied only after all data is written.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
  }
  // A failing close counts as failure, since written data may be lost there.
  if (close(out) != 0 && !code) code = errno;
  close(in);
  if (code) {
    // On any failure the partly written destination is removed.
    unlink(destination.path_.c_str());
    return Fail(code);
  }
  // A destination that refuses extended attributes still gets the data.
  CopyExtendedAttributes(path_, destination.path_);
  return Succeed();
}

std::int64_t FolderItem::Length() const {
  struct stat st;
  // Follows links; a missing file gives 0, like an empty one.
  if (!IsValid() || stat(path_.c_str(), &st) != 0) return 0;
  return st.st_size;
}

std::optional<FileTime> FolderItem::CreationDate() const {
  if (!IsValid()) return std::nullopt;
  // A date set by the program wins over the birth time: a birth time cannot be set.
  if (auto stored = GetAttribute(kCreatedAttr)) {
    char* end = nullptr;
    long long ns = std::strtoll(stored->c_str(), &end, 10);
    // The stored text must be a non-empty decimal number with nothing after it; otherwise the file
    // system's time is used.
    if (end && *end == '\0' && !stored->empty())
      return FileTime(std::chrono::duration_cast<FileTime::duration>(std::chrono::nanoseconds(ns)));
  }
  struct statx sx;
  // A failed statx records errno and gives no date.
  if (statx(AT_FDCWD, path_.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
    Fail(errno);
    return std::nullopt;
  }
  // Where the file system keeps no birth time, the modification date stands in.
  if (sx.stx_mask & STATX_BTIME) return FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  return FromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
}

bool FolderItem::SetCreationDate(FileTime when) {
  // Stored as decimal nanoseconds, the form CreationDate reads back.
  return SetAttribute(kCreatedAttr, std::to_string(ToNanoseconds(when)));
}

std::optional<FileTime> FolderItem::ModificationDate() const {
  struct stat st;
  if (!IsValid() || stat(path_.c_str(), &st) != 0) {
    Fail(IsValid() ? errno : EINVAL);
    return std::nullopt;
  }
  return FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

bool FolderItem::SetModificationDate(FileTime when) {
  if (!IsValid()) return Fail(EINVAL);
  std::int64_t ns = ToNanoseconds(when);
  std::int64_t sec = ns / 1000000000;
  std::int64_t rem = ns % 1000000000;
  // Floor division keeps nanoseconds in 0..999999999: -1 ns becomes -1 s plus 999999999 ns.
  if (rem < 0) {
    rem += 1000000000;
    --sec;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(sec);
  times[1].tv_nsec = static_cast<long>(rem);
  return utimensat(AT_FDCWD, path_.c_str(), times, 0) == 0 ? Succeed() : Fail(errno);
}

// A missing attribute reads as "".
std::string FolderItem::MacType() const { return GetAttribute(kTypeAttr).value_or(""); }
std::string FolderItem::MacCreator() const { return GetAttribute(kCreatorAttr).value_or(""); }

bool FolderItem::SetMacType(const std::string& code) {
  // An empty code removes the attribute rather than storing an empty one.
  return code.empty() ? RemoveAttribute(kTypeAttr) : SetAttribute(kTypeAttr, code);
}

bool FolderItem::SetMacCreator(const std::string& code) {
  return code.empty() ? RemoveAttribute(kCreatorAttr) : SetAttribute(kCreatorAttr, code);
}

std::optional<std::string> FolderItem::Resource(const std::string& type, int id) const {
  return GetAttribute(ResourceAttr(type, id));
}

bool FolderItem::SetResource(const std::string& type, int id, const std::string& data) {
  return SetAttribute(ResourceAttr(type, id), data);
}

bool FolderItem::RemoveResource(const std::string& type, int id) {
  return RemoveAttribute(ResourceAttr(type, id));
}

bool FolderItem::Launch() const {
  // A missing file fails with ENOENT; a failed launch is reported as EIO.
  if (!Exists()) return Fail(ENOENT);
  return LaunchFile(path_) ? Succeed() : Fail(EIO);
}

std::optional<std::string> FolderItem::GetAttribute(const std::string& name) const {
  if (!IsValid()) return std::nullopt;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The first call asks only for the size, the second reads into a buffer of that size.
    ssize_t size = getxattr(path_.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) {
      Fail(errno);
      return std::nullopt;
    }
    std::string value(static_cast<size_t>(size), '\0');
    ssize_t got = getxattr(path_.c_str(), name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      Succeed();
      return value;
    }
    // ERANGE means the value grew between the two calls, so the size is asked again, up to three
    // times.
    if (errno != ERANGE) break;  // grew between the two calls: ask again
  }
  Fail(errno);
  return std::nullopt;
}

bool FolderItem::SetAttribute(const std::string& name, const std::string& value) {
  if (!IsValid()) return Fail(EINVAL);
  return setxattr(path_.c_str(), name.c_str(), value.data(), value.size(), 0) == 0 ? Succeed()
                                                                                   : Fail(errno);
}

bool FolderItem::RemoveAttribute(const std::string& name) {
  if (!IsValid()) return Fail(EINVAL);
  // An attribute that is not there counts as removed.
  if (removexattr(path_.c_str(), name.c_str()) == 0 || errno == ENODATA) return Succeed();
  return Fail(errno);
}

namespace {
// Any removal failure returns -1, which stops the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return remove(path) == 0 ? 0 : -1;
}
}  // namespace

bool DeleteTree(const FolderItem& folder) {
  // The root is refused outright.
  if (!folder.IsValid() || folder.AbsolutePath() == "/") return false;
  // FTW_DEPTH visits a folder's contents before the folder, so each folder is empty when removed;
  // FTW_PHYS removes links without following them.
  return nftw(folder.AbsolutePath().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool IsOwnFolder(const FolderItem& folder) {
  struct stat st;
  // lstat, so a link to a folder fails; the owner must be the effective user.
  return folder.IsValid() && lstat(folder.AbsolutePath().c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid();
}

bool CopyExtendedAttributes(const std::string& fromPath, const std::string& toPath) {
  ssize_t size = listxattr(fromPath.c_str(), nullptr, 0);
  // No attributes, or a file system without them, counts as success.
  if (size <= 0) return size == 0 || errno == ENOTSUP;
  std::string names(static_cast<size_t>(size), '\0');
  size = listxattr(fromPath.c_str(), names.data(), names.size());
  if (size < 0) return false;
  names.resize(static_cast<size_t>(size));
  bool ok = true;
  for (size_t i = 0; i < names.size();) {
    // The list holds NUL-separated names; each read stops at the next NUL.
    std::string name = names.c_str() + i;
    i += name.size() + 1;
    // Only user attributes are copied; others are skipped.
    if (name.rfind("user.", 0) != 0) continue;
    ssize_t len = getxattr(fromPath.c_str(), name.c_str(), nullptr, 0);
    if (len < 0) continue;
    std::string value(static_cast<size_t>(len), '\0');
    len = getxattr(fromPath.c_str(), name.c_str(), value.data(), value.size());
    if (len < 0) continue;
    value.resize(static_cast<size_t>(len));
    // One failed write marks the copy as failed but the rest still go on.
    if (setxattr(toPath.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) ok = false;
  }
  return ok;
}

bool LaunchFile(const std::string& path) {
  // An installed hook replaces the desktop's opening of the file entirely.
  if (TheLaunchHook()) return TheLaunchHook()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// An empty hook restores opening through the desktop services.
void SetLaunchHook(LaunchHook hook) { TheLaunchHook() = std::move(hook); }

}  // namespace fw
