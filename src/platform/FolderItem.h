#pragma once
// A file or folder named by its absolute POSIX path. The item is a value: it names a
// place whether or not anything is there, and operations report failure through their
// result and LastErrorCode instead of throwing.
//
// What a Mac file carried beside its data lives in extended attributes here: the type
// and creator codes, the creation date where the file system keeps no birth time, and
// one attribute per resource. A file system that refuses extended attributes simply has
// none of these; setting one then fails and leaves the file as it was.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

using FileTime = std::chrono::system_clock::time_point;

class FolderItem {
 public:
  FolderItem() = default;
  // A relative path is taken from the current folder; trailing slashes are dropped.
  explicit FolderItem(const std::string& path);

  // False for the default-constructed item and for a failed Child or Parent.
  bool IsValid() const { return !path_.empty(); }
  bool Exists() const;
  bool Directory() const;

  FolderItem Child(const std::string& name) const;  // invalid when name holds "/" or is "." / ".."
  FolderItem Parent() const;                        // invalid for "/"
  std::string Name() const;
  // The name as it can be shown: bytes that are not UTF-8 become U+FFFD.
  std::string DisplayName() const;
  const std::string& AbsolutePath() const { return path_; }

  // The folder's entries sorted by name, without "." and "..".
  std::vector<FolderItem> Items() const;

  bool CreateAsFolder(unsigned mode = 0777);
  // A file or an empty folder.
  bool Delete();
  // Renames within the same folder and never replaces an existing item of that name.
  // On success the item names the new place.
  bool Rename(const std::string& newName);
  // Copies the data, permissions and extended attributes of a file to a new file;
  // fails when the destination exists.
  bool CopyTo(const FolderItem& destination) const;

  std::int64_t Length() const;  // 0 when absent

  std::optional<FileTime> CreationDate() const;
  bool SetCreationDate(FileTime when);
  std::optional<FileTime> ModificationDate() const;
  bool SetModificationDate(FileTime when);

  // Four-character codes; "" when the file has none.
  std::string MacType() const;
  std::string MacCreator() const;
  bool SetMacType(const std::string& code);
  bool SetMacCreator(const std::string& code);

  // Resources by type and id; nullopt when the file has no such resource.
  std::optional<std::string> Resource(const std::string& type, int id) const;
  bool SetResource(const std::string& type, int id, const std::string& data);
  bool RemoveResource(const std::string& type, int id);

  // Opens the file with the application the desktop assigns to it.
  bool Launch() const;

  // The errno of the last failed operation, 0 after a success.
  int LastErrorCode() const { return lastError_; }

  friend bool operator==(const FolderItem& a, const FolderItem& b) { return a.path_ == b.path_; }

 private:
  bool Fail(int code) const;
  bool Succeed() const;
  std::optional<std::string> GetAttribute(const std::string& name) const;
  bool SetAttribute(const std::string& name, const std::string& value);
  bool RemoveAttribute(const std::string& name);

  std::string path_;
  mutable int lastError_ = 0;
};

// Removes a folder and everything in it without following symbolic links; meant for
// the program's own temporary folders.
bool DeleteTree(const FolderItem& folder);

// True for a folder itself, not a link to one, that belongs to this user.
bool IsOwnFolder(const FolderItem& folder);

// Copies the "user." extended attributes of one file to another; false when the
// destination refuses any of them.
bool CopyExtendedAttributes(const std::string& fromPath, const std::string& toPath);

// Opens a file with its default application. Tests replace the hook so nothing launches.
using LaunchHook = std::function<bool(const std::string& path)>;
bool LaunchFile(const std::string& path);
void SetLaunchHook(LaunchHook hook);  // an empty hook restores the desktop's launcher

}  // namespace fw
