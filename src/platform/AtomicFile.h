#pragma once
// Replaces a file so that a reader sees either the old contents or all of the new:
// the new bytes go to a fresh file beside the target and are renamed over it only when
// every write and the sync succeeded. A failure leaves the old file and says why.
//
// The new file keeps the old one's "user." extended attributes and creation date; the
// caller rewrites its own attributes after the commit. A file the user may not write is
// refused, not replaced. A file reached through one of several hard links becomes a
// file of its own: the old contents stay whole under the other names.
//
// The temporary file is locked from its making until it has the target's name, so a
// later write to the same target can tell the leftovers of a killed one from the file
// of a write still going on. One that may outlive its writer is noted (see
// LeftoverNotes.h) for the next write to the target or a later start to remove.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileStamp.h"
#include "platform/FolderItem.h"
#include "platform/LeftoverNotes.h"

namespace fw {

struct FileResult {
  bool ok = true;
  int code = 0;         // errno of the step that failed
  std::string message;  // what failed and why, for the user
  explicit operator bool() const { return ok; }
  static FileResult Failure(int code, const std::string& step);
};

class AtomicFile {
 public:
  // A target that is a symbolic link is followed: the real file gets replaced and the
  // link stays. A link that the kernel would not follow for the user (MayFollowLink)
  // is refused: Open reports it and nothing is written.
  explicit AtomicFile(const FolderItem& target);
  ~AtomicFile();  // an uncommitted file is abandoned
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FileResult Open();
  // After a failure every later write and the commit report that first failure.
  FileResult Write(std::string_view bytes);
  FileResult Commit();
  void Abandon();
  // For a scratch file of no use after a crash (a session's undo snapshots): the commit
  // still replaces the target whole, but does not wait for the disk. Call before Open.
  void SkipSync() { sync_ = false; }
  // For a write that a kill may end (a print job, a document's save): its temporary
  // file is noted from its making until it has the target's name or is gone, so that
  // the start after a kill, or the next write to the target, finds it. Call before Open.
  void NoteUntilDone() { noteWhileWriting_ = true; }

  // The file that will be replaced, symbolic links resolved.
  const FolderItem& Target() const { return target_; }
  const std::string& TemporaryPath() const { return tempPath_; }
  // The file as the commit left it under the target's name; invalid before.
  const FileStamp& Written() const { return written_stamp_; }

  // Removes what writes to the same target left when they were killed: the noted
  // temporary files beside it (see NoteUntilDone) that no live writer holds. A file
  // of like name that no note names is the user's and stays. Returns how many went.
  // Call before Open.
  int RemoveNotedTemporaries();

  // Open, one write, commit.
  static FileResult WriteFile(const FolderItem& target, std::string_view bytes);

 private:
  FileResult Remember(FileResult result);
  bool MakeTemporary(const std::string& base);
  void DropNote();

  FolderItem target_;
  std::string tempPath_;
  FileStamp temp_;        // which file the temporary is
  std::optional<NotedIdentity> tempIdentity_;  // how its note names it; none when it could not be looked at
  std::string notePath_;  // its note, while it has one
  bool noteWhileWriting_ = false;
  int fd_ = -1;
  bool committed_ = false;
  static constexpr uint64_t kWriteBehind = uint64_t{8} << 20;
  uint64_t written_ = 0, flushed_ = 0;
  bool sync_ = true;
  FileResult failure_;
  FileStamp written_stamp_;
};

// What became of the file a failed write was to replace, in a sentence for the user:
// `before` is the file as the write found it. A failed write never touches it, but the
// user may have removed it meanwhile, its folder with it, or another program put a file
// of its own there. Empty when there was none, or when another file stands there now.
std::string OldFileAfterFailure(const FileStamp& before, const std::string& path);

// A name of the writer's temporary files, whatever their target: a dot, the target's
// name, a dot and ten letters or digits.
bool IsTemporaryFileName(std::string_view name);

// Where a symbolic link lies: the mode and owner of its folder, and its own owner.
struct LinkPlace {
  unsigned folderMode = 0;
  std::uint32_t folderOwner = 0;
  std::uint32_t linkOwner = 0;
};

// The rule the kernel applies to opening through a link (fs.protected_symlinks): in a
// sticky folder that everyone may write, a link is followed only for its owner or when
// it belongs to the folder's owner. Anywhere else every link is followed. Saving keeps
// to it whatever the system's setting, since the writer resolves links itself and the
// kernel never sees them.
bool MayFollowLink(const LinkPlace& place, std::uint32_t user);

// Tests play a second user by changing the owners the writer found for a link; an
// empty hook leaves them as the file system says.
using LinkPlaceHook = std::function<void(const std::string& linkPath, LinkPlace& place)>;
void SetLinkPlaceHook(LinkPlaceHook hook);

}  // namespace fw
